#include "content/anim/templates/catch_clips.h"

#include "anim/figure_skeleton.h"
#include "anim/pose.h"
#include "anim/skeleton.h"
#include "content/anim/bank_writer.h"
#include "content/anim/pose_measure.h"
#include "core/math/angle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

namespace content {
namespace {

constexpr uint16_t kCatchClip = 67;
constexpr uint16_t kAlternateCatchClip = 40;
constexpr uint16_t kRouteCutClip = 153;
constexpr uint32_t kCatchKey = 16;
constexpr uint32_t kKickCatchKey = 20;
/// The catch keys of a kick's moves. A high kick falls about 0.4 yards a tick as it reaches the hands, more than a
/// move's height window spans in the two ticks between frames, so moves a key apart take the ball at heights half a
/// frame apart: whatever height it passes the hands at on one frame or the next, one of them meets it.
constexpr std::array<uint32_t, 2> kKickCatchKeys = {kKickCatchKey, kKickCatchKey + 1};
/// The catch keys of a pass's moves: the search commits to a move only when the ball is its catch time away, so
/// moves of several lengths give a receiver who reaches the ball's line late a quicker pair of hands, and one who is
/// there early a longer reach. A clip's variants are chosen by an 8-bit index, so the bank stays below 256 moves.
constexpr std::array<uint32_t, 2> kPassCatchKeys = {10, kCatchKey};
constexpr size_t kMostCatchMoves = 256;
constexpr uint32_t kFollowThroughKeys = 8;
constexpr uint8_t kBothHands = 2;
constexpr float kStandHeight = 0.98f;
/// Yards a second through a running catch: a receiver easing under the ball and one at full stride.
constexpr std::array<float, 2> kRunSpeeds = {5.5f, 9.0f};

enum class Reach : uint8_t { Low, Chest, Head, Jump };
/// Where the ball comes from, seen from the catcher: in front, from the front left, from the left, from behind on the
/// left (the mirrored copies take the right), and straight over his shoulder as he runs away from the passer.
enum class Direction : uint8_t { Front, Left, Side, Back, Behind };

/// One catch direction: the turn from the facing to where the ball comes from, how far off it may come, and where the
/// hands meet it (forward and to the left of the chest).
struct DirectionShape {
    float turn;
    float tolerance;
    float handsForward;
    float handsLeft;
};

constexpr DirectionShape ShapeOf(Direction direction)
{
    switch (direction) {
    case Direction::Front:
        return {0, 50, 0.45f, 0};
    case Direction::Left:
        return {50, 35, 0.3f, 0.4f};
    case Direction::Side:
        return {95, 35, 0.1f, 0.45f};
    case Direction::Back:
        // Wide enough to meet its mirrored copy straight behind: a ball over the shoulder at chest height passes
        // beside the body.
        return {140, 45, 0.1f, 0.45f};
    case Direction::Behind:
        // Over the shoulder: the hands go up beside the head, so that a ball dropping from behind passes it.
        return {0, 70, 0.3f, 0.35f};
    }
    return {};
}

/// One geometry of a catch: how high the hands go, to which side, standing or running (and how fast), and whether it
/// fields a kick.
struct CatchShape {
    Reach reach;
    Direction direction;
    bool running;
    bool kick;
    float runSpeed = 0;
    uint32_t catchKey = kCatchKey;
    bool giving = false;  ///< he gives a half step back as the ball comes, so that a ball thrown at his body is his
};

/// The key at which the hands meet the ball.
uint32_t CatchKeyOf(const CatchShape& shape)
{
    return shape.catchKey;
}

/// Where the hands are sent, in the figure's frame (forward, left, up), before the pose is measured.
struct HandAim {
    float forward;
    float left;
    float up;
};

/// Where the hands meet the ball, from the body at the catch moment.
HandAim HandsOf(const CatchShape& shape)
{
    static constexpr std::array<float, 4> kUp = {0.6f, 1.3f, 1.9f, 2.45f};
    const DirectionShape direction = ShapeOf(shape.direction);
    HandAim aim{direction.handsForward, direction.handsLeft, kUp[static_cast<size_t>(shape.reach)]};
    if (shape.kick)
        aim = {0.35f, 0.0f, 1.1f};
    return aim;
}

/// Yards a standing catcher steps toward the ball in the longest pass catch before it meets his hands; the quicker
/// moves step at the same pace. The search's reach and the timing's stretch of a move grow with the body's travel to
/// the catch: a move without a step would reach no farther than the arms, and a pass a yard off the chest would go by.
constexpr float kStandingStep = 1.5f;
/// Yards a waiting catcher gives back from where his hands go. The search reaches about a move's catch point by a
/// share of the body's travel, so that a move which steps toward the ball only takes one that comes down a yard or
/// more in front of him; giving back, he takes one thrown at his body.
constexpr float kGivingStep = 0.75f;
/// Yards a returner waiting under a kick steps into it. He waits a little beyond where it comes down through his
/// hands' height, so that it drops just in front of him: the search's reach about the catch point must hold that
/// spot, which a full stride would carry past.
constexpr float kKickStandingStep = 0.5f;

/// The body's travel from the move's start to the catch moment, yards a second (forward, left): a standing catcher
/// steps toward where his hands go, a running one keeps his stride.
std::array<float, 2> TravelOf(const CatchShape& shape)
{
    if (shape.running)
        return {shape.runSpeed, 0.0f};
    const HandAim hands = HandsOf(shape);
    const float length = std::hypot(hands.forward, hands.left);
    const uint32_t catchKey = shape.kick ? kKickCatchKey : kCatchKey;
    const float step = shape.kick ? kKickStandingStep : kStandingStep;
    float perSecond = step / (static_cast<float>(catchKey) / 60.0f);  // the pace, whatever the key
    if (shape.giving)
        perSecond = -kGivingStep / (static_cast<float>(CatchKeyOf(shape)) / 60.0f);
    if (length <= 0.0f)
        return {perSecond, 0.0f};
    return {hands.forward / length * perSecond, hands.left / length * perSecond};
}

uint8_t TypeOf(const CatchShape& shape)
{
    if (shape.kick)
        return 4;
    switch (shape.reach) {
    case Reach::Low:
        return 5;
    case Reach::Jump:
        return 3;
    default:
        return shape.running ? 1 : 4;
    }
}

int32_t Binary(float degrees)
{
    return static_cast<int32_t>(degrees * 46603.38f) & 0xFFFFFF;
}

/// The arms' swing and spread at the shoulders, with the elbows' bend and the chest's turn that carries both hands
/// to one side.
struct ArmAngles {
    float swing = 0;
    float spread = 0;
    float elbow = 0;
    float twist = 0;
};

void PushArms(std::vector<BoneCurve>& curves, const ArmAngles& from, const ArmAngles& to)
{
    for (const auto& [bone, mirror] : {std::pair{"lshoulder", 1.0f}, std::pair{"rshoulder", -1.0f}}) {
        curves.push_back({bone, 0, CurveShape::Ease, from.swing, to.swing, 0, 0});
        curves.push_back({bone, 2, CurveShape::Ease, from.spread * mirror, to.spread * mirror, 0, 0});
    }
    curves.push_back({"lelbow", 0, CurveShape::Ease, from.elbow, to.elbow, 0, 0});
    curves.push_back({"relbow", 0, CurveShape::Ease, from.elbow, to.elbow, 0, 0});
    curves.push_back({"up_torso", 1, CurveShape::Ease, from.twist, to.twist, 0, 0});
}

/// The arms' angles that bring the ball between the hands nearest the aim at the key, found on the pose itself so
/// that the record is measured, not assumed: a coarse search of the shoulders' two swings.
ArmAngles AimArms(const ClipVariant& v, const HandAim& aim, uint32_t key, float elbow, float twist)
{
    float best = 1e9f;
    ArmAngles chosen{0, 0, elbow, twist};
    for (float swing = -180.0f; swing <= 180.0f; swing += 7.5f) {
        for (float spread = -60.0f; spread <= 60.0f; spread += 7.5f) {
            const ArmAngles trial{swing, spread, elbow, twist};
            ClipVariant probe = v;
            PushArms(probe.curves, trial, trial);
            float gap = 0;
            const core::Vec3T at = BallPointAtKey(probe, key, &gap);
            const float miss = std::hypot(at.x - aim.left, at.y - aim.up, at.z - aim.forward) + gap;
            if (miss < best) {
                best = miss;
                chosen = trial;
            }
        }
    }
    return chosen;
}

/// The share of an eased curve's way that it has gone at a key.
float EaseAt(const ClipVariant& v, uint32_t key)
{
    const float t = static_cast<float>(key) / static_cast<float>(v.keys - 1);
    return (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
}

/// The end of an eased curve from `from` that passes `at` when it has gone `share` of its way: the arms reach the
/// catch at the catch key and go on in the same swing after it.
ArmAngles EasedTo(const ArmAngles& from, const ArmAngles& at, float share)
{
    const auto beyond = [share](float a, float b) { return a + (b - a) / share; };
    return {beyond(from.swing, at.swing), beyond(from.spread, at.spread), beyond(from.elbow, at.elbow),
            beyond(from.twist, at.twist)};
}

/// The sign of the chest's turn about the spine that carries the hands to the figure's left.
constexpr float kTwistToLeft = 1.0f;

/// The hands ready in front of the chest as the move starts.
constexpr HandAim kReadyHands{0.4f, 0.0f, 1.15f};

ClipVariant CatchVariant(const CatchShape& shape, uint8_t heightClass)
{
    ClipVariant v;
    const uint32_t catchKey = CatchKeyOf(shape);
    // The hands meet the ball at the catch key and follow through for a few keys more, so that a ball that comes a
    // little late still finds the catch playing when it touches them; the move ends after the follow-through.
    v.keys = catchKey + kFollowThroughKeys + 1;
    v.rootMotion = true;
    v.height = shape.reach == Reach::Low ? 0.8f : kStandHeight;
    v.heightTo = shape.reach == Reach::Jump ? 1.45f : v.height;
    const std::array<float, 2> travel = TravelOf(shape);
    v.forward = travel[0];
    v.side = travel[1];
    if (shape.reach == Reach::Low)
        AddCrouch(v, 0.35f);
    // The classes differ in how far the arms are bent: a secure catch into the body (class 1) to arms out (class 3).
    static constexpr std::array<float, 4> kElbows = {0.0f, -35.0f, -20.0f, -5.0f};
    const ArmAngles ready = AimArms(v, kReadyHands, 0, -35.0f, 0.0f);
    // The hands are aimed from where the body has got to at the catch key.
    const core::Vec3T body = VariantRootAt(v, catchKey);
    const HandAim hands = HandsOf(shape);
    // The chest turns toward the side the ball comes to, so that both hands meet it there and not before the body.
    const float twist = std::atan2(hands.left, hands.forward) * 180.0f / std::numbers::pi_v<float> * kTwistToLeft;
    const ArmAngles reach =
        AimArms(v, {hands.forward + body.z, hands.left + body.x, hands.up}, catchKey, kElbows[heightClass], twist);
    PushArms(v.curves, ready, EasedTo(ready, reach, EaseAt(v, catchKey)));
    v.events.push_back(Event(catchKey, kClipActNow));
    v.events.push_back(Event(v.keys - 1, kClipEnd));
    return v;
}

constexpr std::array<Reach, 4> kReaches = {Reach::Low, Reach::Chest, Reach::Head, Reach::Jump};
// Standing, he turns to a ball from behind; running, he takes it over either shoulder.
constexpr std::array<Direction, 3> kStandingDirections = {Direction::Front, Direction::Left, Direction::Side};
constexpr std::array<Direction, 5> kRunningDirections = {Direction::Front, Direction::Left, Direction::Side,
                                                         Direction::Back, Direction::Behind};

/// The catches of a bank in the order of their variants, with the height class of each.
struct BankMove {
    CatchShape shape;
    uint8_t heightClass;
};

std::vector<BankMove> BankMoves(bool withKicks)
{
    std::vector<BankMove> moves;
    for (const uint32_t key : kPassCatchKeys) {
        for (const Reach reach : kReaches) {
            for (const Direction direction : kStandingDirections) {
                for (uint8_t heightClass = 1; heightClass <= 3; ++heightClass)
                    moves.push_back({{reach, direction, false, false, 0, key}, heightClass});
            }
        }
        // The quick moves keep to the standing catches, so that the bank stays within a variant byte.
        if (key != kCatchKey)
            continue;
        for (const Reach reach : kReaches) {
            for (const Direction direction : kStandingDirections) {
                for (uint8_t heightClass = 1; heightClass <= 3; ++heightClass)
                    moves.push_back({{reach, direction, false, false, 0, key, true}, heightClass});
            }
        }
        for (const float speed : kRunSpeeds) {
            for (const Reach reach : kReaches) {
                for (const Direction direction : kRunningDirections) {
                    // A ball from straight behind below the head would meet the back before the hands.
                    if (direction == Direction::Behind && (reach == Reach::Low || reach == Reach::Chest))
                        continue;
                    for (uint8_t heightClass = 1; heightClass <= 3; ++heightClass)
                        moves.push_back({{reach, direction, true, false, speed, key}, heightClass});
                }
            }
        }
    }
    if (withKicks) {
        for (const uint32_t key : kKickCatchKeys) {
            for (const bool running : {false, true}) {
                for (uint8_t heightClass = 1; heightClass <= 3; ++heightClass)
                    moves.push_back({{Reach::Chest, Direction::Front, running, true, kRunSpeeds[0], key}, heightClass});
            }
        }
    }
    return moves;
}

/// The record of a move, measured on its variant.
match::CatchMoveRecord RecordOf(const BankMove& move, const ClipVariant& v)
{
    const uint32_t catchKey = CatchKeyOf(move.shape);
    match::CatchMoveRecord r{};
    r.type = TypeOf(move.shape);
    // A pass is taken in both hands, so either hand's touch makes the catch; a kick is fielded as any catch is.
    r.handCode = move.shape.kick ? 0 : kBothHands;
    r.diveFlag = 0;
    r.heightClass = move.heightClass;
    // Both offsets are taken in the frame of the move's start: the catch offset is where the ball sits between the
    // hands at the catch key, the start offset how far the body has travelled by then. The search reaches about the
    // first by a share of the second, and the timing solution stretches the body's travel to the ball while the
    // arms keep their own reach beyond it.
    const core::Vec3T catchAt = BallPointAtKey(v, catchKey, nullptr);
    const core::Vec3T body = VariantRootAt(v, catchKey);
    r.catchOffset = {catchAt.z, catchAt.x, catchAt.y};
    r.startOffset = {body.z, body.x};
    r.jumpHeight = body.y;
    // A catch plays one key a catch frame, whatever the clip's own period: the catch time in frames is the key.
    r.catchTime = static_cast<float>(catchKey);
    const DirectionShape direction = ShapeOf(move.shape.direction);
    const bool twoSided = move.shape.direction == Direction::Front;
    r.side = twoSided ? 2 : 0;
    r.turnAngle = Binary(direction.turn);
    r.extraAngle = move.shape.direction == Direction::Behind ? Binary(180.0f) : 0;
    r.tolerance = Binary(move.shape.kick ? 60.0f : direction.tolerance);
    // A pass comes in nearly level; a kick drops steeply onto the hands.
    r.descentAngle = Binary(move.shape.kick ? -55.0f : -10.0f);
    r.descentWindow = Binary(move.shape.kick ? 35.0f : 45.0f);
    return r;
}

void AddCatchBank(ClipBook& book, uint16_t id, std::string_view name, bool withKicks)
{
    ClipDef& clip = book.Add(ClipSet::Players, id, name);
    const std::vector<BankMove> moves = BankMoves(withKicks);
    // The player's variant choice names a variant by one byte: a move beyond it could never play.
    if (moves.size() > kMostCatchMoves)
        throw std::runtime_error("catch clip " + std::to_string(id) + " has more moves than a variant byte can name");
    for (const BankMove& move : moves) {
        ClipVariant v = CatchVariant(move.shape, move.heightClass);
        // A catch attempt names its move by the bank entry's two parameters, the clip and the variant, which become
        // the catcher's link bytes: the variant that carries them as its attributes is the one that plays.
        const auto index = static_cast<uint16_t>(clip.variants.size());
        v.data.attributes = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8),
                             static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>(index >> 8)};
        clip.variants.push_back(v);
    }
}

/// A cut: how far it turns, how long it takes, and yards a second through it; a cut that does not say runs on at
/// 7 yards a second less 3 for a full turn back.
struct CutShape {
    uint8_t kind;
    float degrees;
    uint32_t keys;
    float forward = -1.0f;
};
/// The kinds that the books' routes and the scramble drill's improvised breaks name. The first is the table's fallback.
/// 0, 3 and 4 are the drill's drifts and breaks short of a right angle; 5 is the curl and hook, which plants and turns
/// back toward the passer, so that the lead of a throw on the way to it stops where he sits down; 11 is a back's
/// swing turning up the field.
constexpr std::array<CutShape, 9> kCuts = {{{1, 45.0f, 10},
                                            {2, 90.0f, 14},
                                            {7, 135.0f, 18},
                                            {12, 180.0f, 22},
                                            {0, 8.0f, 6},
                                            {3, 22.0f, 8},
                                            {4, 67.0f, 12},
                                            {5, 160.0f, 20, 1.5f},
                                            {11, 100.0f, 15}}};
constexpr uint8_t kClockwise = 1;
constexpr uint8_t kCounterClockwise = 2;
constexpr uint8_t kAnyCutByte = anim::kClipAnyAttribute;
/// Degrees either side of a cut's own turn that its window takes in.
constexpr float kCutWindow = 22.5f;

ClipVariant CutVariant(const CutShape& cut, uint8_t side)
{
    ClipVariant v;
    v.keys = cut.keys;
    v.rootMotion = true;
    v.height = 0.95f;
    v.heightTo = 0.95f;
    // The receiver plants and comes out of the break slower the sharper it is.
    v.forward = cut.forward >= 0.0f ? cut.forward : 7.0f - 3.0f * cut.degrees / 180.0f;
    v.turnDegrees = side == kCounterClockwise ? cut.degrees : -cut.degrees;
    // The cut command names its move by its side and kind, which become the receiver's first two link bytes; the
    // root's turn is the whole of the cut's, so the turn's handler has none left to add, and a wanted turn near it
    // falls within its window.
    v.data.attributes = {side, cut.kind, kAnyCutByte, kAnyCutByte};
    v.data.ownTurn = BinaryAngle(v.turnDegrees);
    v.data.turnMin = BinaryAngle(std::max(v.turnDegrees - kCutWindow, -180.0f));
    v.data.turnMax = BinaryAngle(std::min(v.turnDegrees + kCutWindow, 180.0f));
    // What is left of a wanted turn off the root's is spread over the cut's length, a key a tick: at one tick it was
    // all made in the cut's first frame.
    v.data.factor = static_cast<float>(v.keys - 1) * static_cast<float>(v.period) / 16.0f;
    AddStride(v, 1.0f, 30.0f);
    v.curves.push_back({"low_torso", 2, CurveShape::Ease, 0, side == kCounterClockwise ? 12.0f : -12.0f, 0, 0});
    v.events.push_back(Event(v.keys - 1, kClipEnd));
    return v;
}

/// The toss catch (37): a back's or kicker's hands meet a short toss, a long snap or a ball handed over close by.
constexpr uint16_t kTossCatchClip = 37;
constexpr uint32_t kTossCatchKeys = 22;
constexpr uint32_t kTossCatchKey = 10;

/// A toss catch: the catch variant and second variant it serves (the link bytes the catcher's step sets), how far the
/// arms reach forward and how low he sinks for it.
struct TossCatchShape {
    uint8_t variant;
    uint8_t second;
    float reach;  ///< degrees the shoulders swing forward at the catch
    float crouch;
};
/// 1 takes a ball handed over at arm's length, 2 a toss at the chest, 3 a long snap out in front; each serves any
/// second variant.
constexpr std::array<TossCatchShape, 3> kTossCatches = {{
    {1, anim::kClipAnyAttribute, 50, 0.15f},
    {2, anim::kClipAnyAttribute, 50, 0.15f},
    {3, anim::kClipAnyAttribute, 80, 0.25f},
}};

ClipVariant TossCatchVariant(const TossCatchShape& shape)
{
    ClipVariant v;
    v.keys = kTossCatchKeys;
    AddCrouch(v, shape.crouch);
    v.curves.push_back({"rshoulder", 0, CurveShape::Wave, -shape.reach, 0, 0.5f, 0});
    v.curves.push_back({"lshoulder", 0, CurveShape::Wave, -shape.reach * 0.8f, 0, 0.5f, 0});
    v.curves.push_back({"relbow", 0, CurveShape::Hold, -25});
    v.curves.push_back({"lelbow", 0, CurveShape::Hold, -25});
    v.data.attributes = {shape.variant, shape.second, anim::kClipAnyAttribute, anim::kClipAnyAttribute};
    v.events.push_back(Event(kTossCatchKey, kClipActNow));
    v.events.push_back(Event(kTossCatchKeys - 1, kClipEnd));
    return v;
}

/// The toss catch's rule record says where the hands meet the ball and when, measured on the variant's own pose at
/// its catch key: (forward, left) and (height, catch frame), from where the catcher stood as it started, facing +x.
void PlaceTossCatch(ClipVariant& v)
{
    const core::Vec3T at = BallPointAtKey(v, kTossCatchKey, nullptr);
    const float frames = static_cast<float>(kTossCatchKey) * static_cast<float>(v.period) / 16.0f;
    v.data.points = {{at.z, at.x}, {at.y, frames}};
}

void AddTossCatch(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kTossCatchClip, "toss catch");
    for (const TossCatchShape& shape : kTossCatches) {
        ClipVariant& v = clip.variants.emplace_back(TossCatchVariant(shape));
        PlaceTossCatch(v);
    }
}

}  // namespace

core::Vec3T BallPointAtKey(const ClipVariant& variant, uint32_t key, float* handGap)
{
    const AngleTablesHeld tables;
    const std::array<core::Vec3T, anim::kFigureBoneCount> points = VariantBonePointsAt(variant, key);
    const core::Vec3T l = points[anim::kBoneLeftHold];
    const core::Vec3T r = points[anim::kBoneRightHold];
    if (handGap != nullptr)
        *handGap = std::hypot(l.x - r.x, l.y - r.y, l.z - r.z);
    return {(l.x + r.x) / 2, (l.y + r.y) / 2, (l.z + r.z) / 2};
}

void AddCatchClips(ClipBook& book)
{
    const AngleTablesHeld tables;
    AddCatchBank(book, kCatchClip, "catch moves", true);
    AddCatchBank(book, kAlternateCatchClip, "catch moves of the kicking drill", false);
    AddTossCatch(book);
    ClipDef& cuts = book.Add(ClipSet::Players, kRouteCutClip, "route cuts");
    for (const CutShape& cut : kCuts) {
        for (const uint8_t side : {kClockwise, kCounterClockwise})
            cuts.variants.push_back(CutVariant(cut, side));
    }
}

std::vector<CatchMoveDesc> CatchMovesOf(const ClipBook& book, uint16_t clip)
{
    const AngleTablesHeld tables;
    const ClipDef* def = book.Find(ClipSet::Players, clip);
    if (def == nullptr)
        return {};
    const std::vector<BankMove> moves = BankMoves(clip == kCatchClip);
    if (moves.size() != def->variants.size())
        throw std::runtime_error("catch clip " + std::to_string(clip) + " has other variants than its moves");
    std::vector<CatchMoveDesc> out;
    for (size_t i = 0; i < moves.size(); ++i)
        out.push_back({clip, static_cast<uint16_t>(i), RecordOf(moves[i], def->variants[i])});
    return out;
}

std::vector<std::byte> WriteCatchBanks(const ClipBook& book)
{
    std::vector<std::byte> out;
    const auto put16 = [&](uint16_t value) {
        out.push_back(static_cast<std::byte>(value & 0xFF));
        out.push_back(static_cast<std::byte>(value >> 8));
    };
    put16(2);
    for (const uint16_t clip : {kCatchClip, kAlternateCatchClip}) {
        const std::vector<CatchMoveDesc> moves = CatchMovesOf(book, clip);
        put16(clip);
        put16(static_cast<uint16_t>(moves.size()));
        for (const CatchMoveDesc& move : moves) {
            put16(move.clip);
            put16(move.variant);
            const auto* bytes = reinterpret_cast<const std::byte*>(&move.record);
            out.insert(out.end(), bytes, bytes + sizeof(move.record));
        }
    }
    return out;
}

std::vector<match::RouteCutMove> RouteCutMovesOf(const ClipBook& book)
{
    const ClipDef* def = book.Find(ClipSet::Players, kRouteCutClip);
    std::vector<match::RouteCutMove> out;
    if (def == nullptr)
        return out;
    size_t at = 0;
    for (const CutShape& cut : kCuts) {
        for (const uint8_t side : {kClockwise, kCounterClockwise}) {
            const ClipVariant& v = def->variants[at++];
            const core::Vec3T end = VariantRootAt(v, v.keys - 1);
            match::RouteCutMove move{};
            move.side = side;
            move.kind = cut.kind;
            move.turn = static_cast<int32_t>(v.turnDegrees * 46603.38f);
            move.duration = static_cast<float>(v.keys - 1) * static_cast<float>(v.period) / 16.0f;
            move.endOffset = {end.z, end.x};
            out.push_back(move);
        }
    }
    return out;
}

std::vector<std::byte> WriteRouteCuts(const ClipBook& book)
{
    const std::vector<match::RouteCutMove> cuts = RouteCutMovesOf(book);
    std::vector<std::byte> out;
    const auto put = [&](const void* value, size_t size) {
        const auto* bytes = static_cast<const std::byte*>(value);
        out.insert(out.end(), bytes, bytes + size);
    };
    const auto count = static_cast<uint16_t>(cuts.size());
    put(&count, sizeof count);
    for (const match::RouteCutMove& cut : cuts) {
        const std::array<uint8_t, 4> head{cut.side, cut.kind, 0, 0};
        put(head.data(), head.size());
        put(&cut.turn, sizeof cut.turn);
        put(&cut.duration, sizeof cut.duration);
        put(&cut.endOffset.x, sizeof cut.endOffset.x);
        put(&cut.endOffset.y, sizeof cut.endOffset.y);
    }
    return out;
}

}  // namespace content
