#include "content/anim/templates/people_clips.h"

#include <array>
#include <initializer_list>

namespace content {
namespace {

constexpr uint8_t kAny = anim::kClipAnyAttribute;

/// How a clip of the tables moves.
enum class Form : uint8_t {
    Stance,   ///< a held crouch that loops; with `ready` it raises the ready event as it settles
    Idle,     ///< a loop of standing weight shifts
    Action,   ///< a one-shot: the arms reach out and back, the act-now event at the middle, the end at the last key
    Fall,     ///< a one-shot to the ground: down event, a ground pose state, the end
    GetUp,    ///< a one-shot from the ground: up event, pose state 1, the end
    Stagger,  ///< a one-shot stumble that stays on the feet
    Kneel,    ///< a one-shot down onto one knee: the down event as the knee touches, the end at the last key
};

struct ClipRow {
    uint16_t id;
    const char* name;
    Form form;
    float amount;  ///< crouch of a stance, reach of an action, lean of a stagger
    uint32_t keys;
    bool ready = false;
    bool release = false;  ///< an action whose hand lets go of the ball at its moment
};

constexpr ClipRow kPlayerRows[] = {
    {21, "two-point stance", Form::Stance, 0.35f, 24, true},
    {85, "three-point stance", Form::Stance, 0.7f, 24, true},
    {86, "down stance", Form::Stance, 0.85f, 24, true},
    {91, "set for the cadence", Form::Stance, 0.4f, 24, true},
    {38, "kneel in the set", Form::Stance, 1.0f, 24, true},
    {90, "kneel", Form::Kneel, 1.0f, 32},
    {22, "catch", Form::Action, 60, 24},
    {24, "leap", Form::Action, 40, 30},
    {35, "brace", Form::Action, 20, 20},
    {36, "drop the ball", Form::Action, 30, 20},
    {47, "snap turn", Form::Action, 20, 20},
    {76, "long toss", Form::Action, 80, 26, false, true},
    {83, "cadence gesture", Form::Action, 40, 30},
    {87, "side step", Form::Action, 10, 18},
    {92, "scripted stand", Form::Action, 10, 30},
    {93, "rush move", Form::Action, 40, 22},
    {96, "rush swim", Form::Action, 60, 22},
    {98, "flinch", Form::Stagger, 10, 16},
    {103, "quarterback slide", Form::Fall, 0, 36},
    {104, "point at the offender", Form::Action, 90, 40},
    {110, "break", Form::Action, 20, 20},
    {111, "spot the ball", Form::Action, 40, 30, false, true},
    {116, "pitch", Form::Action, 60, 20, false, true},
    {155, "closing turn", Form::Action, 20, 20},
    {165, "scene", Form::Action, 30, 40},
    {167, "set the feet and shed", Form::Action, 30, 20},
    {171, "man turn", Form::Action, 10, 18},
    {180, "get off on defense", Form::Action, 20, 16},
    {182, "read pause", Form::Action, 5, 20},
    {183, "lineman reaction", Form::Stagger, 8, 16},
    {184, "fullback reaction", Form::Stagger, 8, 16},
    {185, "back reaction", Form::Stagger, 8, 16},
    {186, "release wait", Form::Action, 10, 20},
    {266, "get off on offense", Form::Action, 20, 16},
    {271, "settle", Form::Action, 5, 18},
    {300, "slide", Form::Fall, 0, 36},
    {42, "get up slowly", Form::GetUp, 0, 60},
    {99, "get up quickly", Form::GetUp, 0, 36},
    {43, "knock-down", Form::Fall, 0, 40},
    {44, "stumble", Form::Stagger, 25, 30},
    {68, "stagger", Form::Stagger, 18, 26},
    {70, "hit reaction", Form::Stagger, 20, 24},
    {80, "drop and fall", Form::Fall, 0, 36},
    {97, "lie down", Form::Fall, 0, 30},
};

constexpr ClipRow kOfficialRows[] = {
    {21, "stand at the marker", Form::Idle, 0, 48},
    {23, "stand with the chain", Form::Idle, 0, 48},
    {27, "stand", Form::Idle, 0, 48},
    {22, "signal", Form::Action, 90, 40},
    {26, "wave", Form::Action, 60, 30},
    {28, "walk start", Form::Action, 10, 16},
    {29, "throw the ball", Form::Action, 60, 24},
    {31, "plant", Form::Action, 20, 20},
    {33, "signal first down", Form::Action, 90, 40},
    {34, "wait at the spot", Form::Idle, 0, 48},
    {36, "gesture", Form::Action, 70, 30},
    {37, "signal", Form::Action, 90, 40},
    {39, "pick up the marker", Form::Action, 70, 30},
    {40, "gesture", Form::Action, 50, 30},
    {41, "gesture", Form::Action, 50, 30},
    {42, "post-play signal", Form::Action, 90, 40},
    {43, "first gesture", Form::Action, 50, 30},
    {50, "react", Form::Action, 40, 30},
    {54, "turn away", Form::Action, 10, 24},
};

void ArmsReach(ClipVariant& v, float degrees)
{
    v.curves.push_back({"rshoulder", 0, CurveShape::Wave, -degrees, 0, 0.5f, 0});
    v.curves.push_back({"lshoulder", 0, CurveShape::Wave, -degrees * 0.8f, 0, 0.5f, 0});
    v.curves.push_back({"relbow", 0, CurveShape::Hold, -25});
    v.curves.push_back({"lelbow", 0, CurveShape::Hold, -25});
}

ClipVariant FormVariant(const ClipRow& row)
{
    ClipVariant v;
    v.keys = row.keys;
    const uint32_t last = row.keys - 1;
    // The ticks over which a clip played through the turn callback (a pivot, a snap turn, a pitch, a settle) spreads
    // the turn still to make: its length, a key a tick. Left at one tick, the whole turn was made again on every tick
    // of the clip, and a quarterback pivoting to hand off spun round several times before he settled.
    v.data.factor = static_cast<float>(last) * static_cast<float>(v.period) / 16.0f;
    switch (row.form) {
    case Form::Stance:
        v.loop = true;
        AddCrouch(v, row.amount);
        v.curves.push_back({"mid_torso", 0, CurveShape::Wave, 1.0f, 0, 1, 0});
        if (row.ready)
            v.events.push_back(Event(2, kClipReady));
        // kind 1 scores on every normal down, chance class 1 is always in, group 1.
        v.data.attributes = {1, kAny, 0, 1};
        v.data.group = 1;
        break;
    case Form::Idle:
        v.loop = true;
        AddCrouch(v, row.amount);
        v.curves.push_back({"low_torso", 2, CurveShape::Wave, 1.5f, 0, 1, 0});
        v.curves.push_back({"head", 1, CurveShape::Wave, 4, 0, 1, 0.25f});
        break;
    case Form::Action:
        AddCrouch(v, 0.15f);
        ArmsReach(v, row.amount);
        v.events.push_back(Event(last / 2, kClipActNow));
        if (row.release)
            v.events.push_back(Event(last / 2, kClipRelease));
        v.events.push_back(Event(last, kClipEnd));
        break;
    case Form::Fall:
        v.height = 0.98f;
        v.heightTo = 0.2f;
        v.forward = 1.0f;
        v.curves.push_back({"low_torso", 0, CurveShape::Ease, 0, 80});
        v.curves.push_back({"lhip", 0, CurveShape::Ease, 0, -40});
        v.curves.push_back({"rhip", 0, CurveShape::Ease, 0, -40});
        v.events.push_back(Event(last * 3 / 5, kClipDown));
        v.events.push_back(Event(last, kClipPoseState, {2}));
        v.events.push_back(Event(last, kClipEnd));
        break;
    case Form::GetUp:
        v.height = 0.2f;
        v.heightTo = 0.98f;
        v.curves.push_back({"low_torso", 0, CurveShape::Ease, 80, 0});
        v.curves.push_back({"lknee", 0, CurveShape::Ease, 100, 5});
        v.curves.push_back({"rknee", 0, CurveShape::Ease, 100, 5});
        v.events.push_back(Event(last * 2 / 3, kClipUp));
        v.events.push_back(Event(last, kClipPoseState, {1}));
        v.events.push_back(Event(last, kClipEnd));
        break;
    case Form::Kneel:
        // The knee on the ground makes the ball carrier down, which ends a kneel-down play.
        AddCrouch(v, row.amount);
        v.height = 0.98f;
        v.heightTo = 0.55f;
        v.events.push_back(Event(last * 2 / 3, kClipDown));
        v.events.push_back(Event(last, kClipEnd));
        break;
    case Form::Stagger:
        v.forward = -0.8f;
        AddStride(v, 1, 18);
        v.curves.push_back({"low_torso", 0, CurveShape::Wave, row.amount, 0, 0.5f, 0});
        v.events.push_back(Event(last, kClipEnd));
        break;
    }
    return v;
}

template <size_t N>
void AddRows(ClipBook& book, ClipSet set, const ClipRow (&rows)[N])
{
    for (const ClipRow& row : rows)
        book.Add(set, row.id, row.name).variants.push_back(FormVariant(row));
}

/// The reactions of a player who waits in the huddle or after the whistle: weight shifts, a tired man's hands on his
/// knees, and taunts for one who has a man to taunt. Each carries its reaction entry: the kind that weighs it, a
/// condition (3: only a tired player), the code it leaves and whether it holds its pose.
void AddHuddleReactions(ClipBook& book)
{
    constexpr uint8_t kIdleClass = 1;
    constexpr uint8_t kTauntClass = 4;
    constexpr uint8_t kTiredOnly = 3;
    constexpr uint8_t kHolds = 2;
    struct Reaction {
        uint8_t reactionClass;
        float crouch;
        float sway;  ///< degrees of the torso's sway
        float arms;  ///< degrees of an arm's raise, 0 for arms at rest
        anim::ClipReaction entry;
    };
    constexpr Reaction kReactions[] = {
        {kIdleClass, 0.25f, 1.5f, 0, {1, 0, 1, 1, 0}},
        {kIdleClass, 0.25f, 3.0f, 0, {2, 0, 1, 2, 0}},
        {kIdleClass, 0.55f, 0.5f, 0, {1, kTiredOnly, 1, 3, kHolds}},
        {kTauntClass, 0.15f, 2.0f, 70, {1, 0, 1, 4, 0}},
        {kTauntClass, 0.1f, 4.0f, 120, {3, 0, 1, 5, 0}},
    };
    ClipDef& def = book.Add(ClipSet::Players, 82, "huddle stance");
    for (const Reaction& r : kReactions) {
        ClipVariant v = FormVariant({82, "huddle stance", Form::Idle, r.crouch, 48});
        v.curves.push_back({"mid_torso", 2, CurveShape::Wave, r.sway, 0, 1, 0});
        if (r.arms != 0)
            v.curves.push_back({"rshoulder", 0, CurveShape::Wave, -r.arms, 0, 2, 0});
        v.data.attributes = {r.reactionClass, kAny, kAny, kAny};
        v.data.reactions = {r.entry};
        def.variants.push_back(v);
    }
}

/// The official who places the ball: the ball point lies ahead of his hands and he steps back to his end point.
void AddPlaceBall(ClipBook& book)
{
    ClipRow row{38, "place the ball", Form::Action, 70, 40};
    ClipVariant v = FormVariant(row);
    v.data.points = {{0.0f, 0.6f}, {0.0f, -1.0f}};
    v.data.endAngle = 0;
    book.Add(ClipSet::Officials, row.id, row.name).variants.push_back(v);
}

/// The ball carrier's spin, one variant for each way round: the move picks the variant of its type (4) and direction
/// (3 or 6) whose window holds the turn still to make, from 135 degrees to a whole turn, and turns him the rest of
/// the way while it plays.
void AddSpin(ClipBook& book)
{
    constexpr uint8_t kSpinType = 4;
    const ClipRow row{154, "spin", Form::Action, 20, 24};
    ClipDef& clip = book.Add(ClipSet::Players, row.id, row.name);
    for (const uint8_t direction : {uint8_t{3}, uint8_t{6}}) {
        ClipVariant v = FormVariant(row);
        v.data.attributes = {kSpinType, direction, kAny, kAny};
        v.data.turnMin = BinaryAngle(135);
        v.data.turnMax = BinaryAngle(360);
        clip.variants.push_back(v);
    }
}

/// The quarterback's pivot to hand off: a turn on the spot whose root turns him by the clip's own 140 degrees,
/// clockwise for the pivot of variant 6, and for variant 3 either way, the short way to the pivot's heading. The turn
/// handler paces the clip by its own turn against the pivot's: the pivot of 220 degrees plays it that much slower and
/// turns at the pace of the 140-degree one. With no turn of its own the clip took every pivot in the same 19 ticks,
/// and the longer one turned the quarterback half as fast again.
void AddPivot(ClipBook& book)
{
    constexpr float kPivotDegrees = 140.0f;
    struct Way {
        uint8_t variant;
        float degrees;
    };
    constexpr std::array<Way, 3> kWays = {{{6, -kPivotDegrees}, {3, kPivotDegrees}, {3, -kPivotDegrees}}};
    const ClipRow row{189, "pivot", Form::Action, 20, 20};
    ClipDef& clip = book.Add(ClipSet::Players, row.id, row.name);
    for (const Way& way : kWays) {
        ClipVariant v = FormVariant(row);
        v.turnDegrees = way.degrees;
        v.data.attributes = {way.variant, kAny, kAny, kAny};
        v.data.ownTurn = BinaryAngle(way.degrees);
        v.data.turnMin = BinaryAngle(way.degrees < 0 ? -180.0f : 0.0f);
        v.data.turnMax = BinaryAngle(way.degrees < 0 ? 0.0f : 180.0f);
        clip.variants.push_back(v);
    }
}

/// Setting the feet, which a defender plays on the line for three things, each keyed by its own first byte: settling
/// into his stance (the stance's kind, 1 or 8: the feet set where he stands), the step of a shift from one point to
/// the other (the side of the step, 3 to his left or 6 to his right, and 1), and the shuffle in his stance (the side
/// of the step, and 5 or 6 for the side of the ball he stands on). Only the shuffle carries him: a side step of just
/// under a yard over a quarter second. The shuffle plays it at its strength over that yard (a full push of the stick,
/// or the yards to his spot, up to 1.4 times as quick), so it is the step that makes up a lineman's slide of a gap.
void AddSetTheFeet(ClipBook& book)
{
    constexpr uint8_t kToHisLeft = 3;
    constexpr uint8_t kToHisRight = 6;
    constexpr float kShuffleReach = 0.975f;  // yards, at its own pace
    const ClipRow row{28, "set the feet", Form::Action, 10, 16};
    ClipDef& clip = book.Add(ClipSet::Players, row.id, row.name);
    for (const uint8_t kind : {uint8_t{1}, uint8_t{8}}) {
        ClipVariant v = FormVariant(row);
        v.data.attributes = {kind, kAny, kAny, kAny};
        clip.variants.push_back(v);
    }
    for (const uint8_t side : {kToHisLeft, kToHisRight}) {
        ClipVariant v = FormVariant(row);
        v.data.attributes = {side, 1, kAny, kAny};
        clip.variants.push_back(v);
    }
    const float seconds = static_cast<float>(row.keys - 1) / 60.0f;  // a key a tick
    for (const uint8_t side : {kToHisLeft, kToHisRight})
        for (const uint8_t ballSide : {uint8_t{5}, uint8_t{6}}) {
            ClipVariant v = FormVariant(row);
            v.data.attributes = {side, ballSide, kAny, kAny};
            v.side = (side == kToHisLeft ? kShuffleReach : -kShuffleReach) / seconds;
            clip.variants.push_back(v);
        }
}

}  // namespace

void AddPeopleClips(ClipBook& book)
{
    AddRows(book, ClipSet::Players, kPlayerRows);
    AddRows(book, ClipSet::Officials, kOfficialRows);
    AddPlaceBall(book);
    AddHuddleReactions(book);
    AddSpin(book);
    AddPivot(book);
    AddSetTheFeet(book);
}

}  // namespace content
