// Matching an interaction request against the paired-animation catalogue and turning a match into commands: the
// participant filters, the reach and facing check, the matcher with its randomised scan, and the starters of a
// paired action (16 and 17), of a mutual pair (32 both ways) and of a preview that the caller plays himself.
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/contact/loose_balls.h"
#include "match/assign/contact/tackles.h"
#include "match/assign/coverage/spy_turn_getoff.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/interaction.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// Carries an InteractionRequest from a list of handles to scripted commands. Prepare filters the
// participants, tests distance and facing, settles mirroring and then has MatchWithRoles scan the
// catalogue; the order counts, since later steps read what earlier ones wrote into the request. A
// match rewrites request.participants in role order and fills a MatchResult, so that
// participants[k] plays partnerRoles[k]. The starters turn each role into a field spot, a pending
// animation and an assignment command, while the preview stops at the spots. The state kept
// between calls is the bound catalogue and the forced variant.
constexpr uint8_t kOpRunWithBall = 1;
constexpr uint8_t kOpRush = 2;
constexpr uint8_t kOpDive = 12;
constexpr uint8_t kOpPairedAction = 16;
constexpr uint8_t kOpPairedPartner = 17;
constexpr uint8_t kOpPocket = 18;
constexpr uint8_t kOpPairedBlock = 32;
constexpr uint8_t kOpFieldBall = 57;
constexpr uint8_t kOpStumble = 92;
constexpr std::array<uint8_t, 6> kCoverageOpcodes = {22, 37, 38, 39, 40, 84};
constexpr std::array<uint8_t, 5> kNeverJoin = {10, 17, 50, 72, 91};
constexpr std::array<uint8_t, 11> kNeverJoinPair = {10, 11, 12, 15, 16, 17, 36, 50, 55, 72, 91};
constexpr uint16_t kAnyClassReach = 30;
constexpr uint16_t kForcedMissClass = 164;
constexpr std::array<uint16_t, 8> kForceableClasses = {94, 267, 93, 268, 95, 269, 96, 270};
constexpr uint32_t kPairedRunningFlag = 1u << 3;
constexpr uint32_t kInInteractionFlag = 1u << 21;
constexpr int32_t kReplayCarrierPaired = 21;
constexpr float kUprightStance = 1.2f;
constexpr uint8_t kDiveActionLow = 8;
constexpr uint8_t kDiveActionHigh = 9;
constexpr uint8_t kRoleSpecialStance = 2;
constexpr uint8_t kRoleUprightDive = 3;
constexpr int32_t kKindSpecialLow = 12;
constexpr int32_t kKindSpecialHigh = 11;
constexpr int32_t kKindAnyApproach = 10;
constexpr float kTopSpeedInverse = 5.6422014f;
// Exclusive upper limits as fractions of top speed. They must stay in ascending order, because
// SpeedClass takes the first limit that lies above the fraction.
constexpr std::array<float, 4> kSpeedClassLimits = {0.14678898f, 0.46f, 0.8f, 1.0f};
// Angles split a full turn into 2^24 = 16777216 steps, so 45 degrees is 16777216 / 8 = 2097152.
// The windows and bands here are written in those steps.
constexpr core::Angle kApproachWindow = 4147700;  // 89 degrees
constexpr core::Angle kLeftBandLow = 9320675;     // 200 degrees
constexpr core::Angle kLeftBandHigh = 15845148;   // 340 degrees
constexpr uint8_t kApproachAhead = 1;
constexpr uint8_t kApproachBehind = 2;
constexpr uint8_t kApproachSide = 3;
constexpr uint8_t kHeavierPartner = 1;
constexpr uint8_t kLighterPartner = 2;
constexpr float kHeavier = 1.1f;
constexpr float kLighter = 0.9f;
// A stored variant keeps its id in the low 15 bits and the mirror mark in the top bit: id 0x0123
// played mirrored is held as 0x8123.
constexpr uint16_t kVariantMask = 0x7FFF;
constexpr uint16_t kMirroredBit = 0x8000;
constexpr int32_t kMirrorHand = 1;
constexpr float kPairBlend = 1.0f;
constexpr core::Angle kLooseAngle = 2097152;  // 45 degrees
constexpr float kLooseSpot = 0.8f;

/// The variant that a tester may force onto the next tackle of a play; no match code sets it.
struct ForcedVariant {
    uint16_t classId = kNoInteractionClass;
    uint16_t variant = kNoInteractionClass;
    // Set once a match with the forced variant succeeds; from then on ForcedVariantApplies answers
    // false.
    bool used = false;
};
ForcedVariant forced;
/// The catalogue that the animation interface bound as its banks loaded; empty until then.
PairCatalogue bound;

uint8_t Head(const FieldPlayer& player)
{
    // Bits outside the opcode mask are dropped, so the result can be compared directly with the
    // kOp constants.
    return static_cast<uint8_t>(player.script[0].Opcode() & kAssignOpcodeMask);
}

template <size_t N>
bool OneOf(uint8_t value, const std::array<uint8_t, N>& values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

FieldPlayer* PlayerOf(uint32_t handle)
{
    // Handle 0 marks an empty participant entry and gives nullptr, which is why the loops over
    // participants test for null and skip.
    return handle != 0 ? AsPlayer(EntityFromHandle(handle)) : nullptr;
}

uint16_t AnimSetOf(const FieldPlayer& player)
{
    return player.trackList.set;
}

bool PairedBlockHeld(const FieldPlayer& player)
{
    return player.work.pairedBlock.started != 0 && player.work.pairedBlock.done == 0;
}

/// Whether a person may take part in a paired action (16 and 17).
bool InteractionMayJoin(FieldPlayer& person)
{
    const uint8_t op = Head(person);
    // A man already in a paired action can be drawn into another just while his running flag is
    // set and his tackle stage is below 2. InteractionStartInitiator raises that stage by one for
    // each further tackle.
    if (op == kOpPairedAction)
        return (person.flags & kPairedRunningFlag) != 0 && TackleStageBelow2(person);
    if (op == kOpPairedBlock) {
        // A man in a paired block gets through in two ways: both men are Engaged and each names
        // the other as his partner, or he is LinkedB and his block has started but is not done. An
        // engagement that the partner does not return fails the first test.
        const EngagementState state = PlayerEngagementState(person);
        const FieldPlayer* partner = EngagementPartner(person);
        if (state == EngagementState::Engaged && partner != nullptr &&
            PlayerEngagementState(*partner) == EngagementState::Engaged && EngagementPartner(*partner) == &person)
            return true;
        return state == EngagementState::LinkedB && PairedBlockHeld(person);
    }
    if (OneOf(op, kNeverJoin))
        return false;
    if (op == kOpStumble)
        return GetOffHold(person) != 0;
    return true;
}

/// Whether a person may take part in a mutual pair (32).
bool InteractionMayJoinPair(FieldPlayer& person)
{
    const uint8_t op = Head(person);
    // Narrower than InteractionMayJoin: two men engaged with each other are refused here, and just
    // the LinkedB case with a running block passes. Opcode 16, which has its own test there, is
    // simply on the refusal list here.
    if (op == kOpPairedBlock)
        return PlayerEngagementState(person) == EngagementState::LinkedB && PairedBlockHeld(person);
    if (OneOf(op, kNeverJoinPair))
        return false;
    // A player still fielding a ball is not pulled into a pair until he has it.
    if (op == kOpFieldBall)
        return FieldingDone(person);
    if (op == kOpStumble)
        return GetOffHold(person) != 0;
    return true;
}

using JoinTest = bool (*)(FieldPlayer&);

/// The initiator is nobody's partner: a request that names him among its participants loses that entry.
void DropInitiatorFromParticipants(InteractionRequest& request)
{
    auto& list = request.participants;
    // Removal closes the gap, so the next man moves up to first place: with initiator A, {A, B, C}
    // becomes {B, C, 0}. The tail has to be zeroed because std::remove leaves old handles behind
    // the new end.
    const auto end = std::remove(list.begin(), list.end(), request.initiator);
    std::fill(end, list.end(), 0u);
}

/// The initiator and the first participant must pass; a later one that fails leaves the request.
bool FilterParticipants(InteractionRequest& request, JoinTest test)
{
    DropInitiatorFromParticipants(request);
    FieldPlayer* initiator = PlayerOf(request.initiator);
    FieldPlayer* first = PlayerOf(request.participants[0]);
    if (initiator == nullptr || first == nullptr || !test(*initiator) || !test(*first))
        return false;
    // Entry 0 has already passed, so packing starts behind it: {B, X, C} with X refused becomes
    // {B, C, 0}. The write position never runs ahead of the read position, so no entry is
    // overwritten before it has been tested.
    size_t kept = 1;
    for (size_t i = 1; i < request.participants.size(); ++i) {
        FieldPlayer* person = PlayerOf(request.participants[i]);
        if (person != nullptr && test(*person))
            request.participants[kept++] = request.participants[i];
    }
    std::fill(request.participants.begin() + static_cast<std::ptrdiff_t>(kept), request.participants.end(), 0u);
    return true;
}

bool InteractionInReach(const InteractionRequest& request)
{
    const FieldPlayer* initiator = PlayerOf(request.initiator);
    const FieldPlayer* partner = PlayerOf(request.participants[0]);
    if (initiator == nullptr || partner == nullptr)
        return false;
    const float dx = partner->position.x - initiator->position.x;
    const float dy = partner->position.y - initiator->position.y;
    // Squared lengths avoid a square root. A partner exactly at the reach is refused, and the
    // negated comparison also refuses a distance that is not a number.
    if (!(dx * dx + dy * dy < request.reach * request.reach))
        return false;
    // The partner must face the initiator: measured along v itself, a tackler running at the carrier would never
    // qualify.
    const core::Angle toInitiator = core::AngleAtan2(-dy, -dx);
    // The facing test is waived for a partner who is already in some engagement and for class 30;
    // the distance test above is not waived for anyone.
    return core::AngleDistance(partner->heading, toInitiator) < request.facingWindow ||
           PlayerEngagementState(*partner) != EngagementState::None || request.classId == kAnyClassReach;
}

bool InBand(core::Angle angle, core::Angle low, core::Angle high, bool inclusive)
{
    // The angle is masked into one turn first, since sums and differences of angles may run past
    // it. Low must lie below high: a band that crosses zero degrees cannot be expressed this way.
    const core::Angle a = angle & core::kAngleMask;
    return inclusive ? a >= low && a <= high : a > low && a < high;
}

/// The approach-side code of the initiator for an entry of the kind; 0 when an entry of kind 2 cannot be used.
uint8_t ApproachCode(const FieldPlayer& initiator, int32_t kind)
{
    // Facing f is compared with direction of movement d. Facing 0 and moving 0 gives ahead, moving
    // 180 gives behind, and moving 90 lies outside both 89-degree sectors and gives side. Facing
    // 270 and moving 350 is still a forward move, but the facing lies in the 200 to 340 band while
    // the movement does not: kinds 1 and 9 read it as side, kind 5 as ahead.
    const core::Angle f = initiator.heading;
    const core::Angle d = initiator.movementDirection;
    if (core::AngleDistance(d, f) <= kApproachWindow) {
        if (kind == 2 && InBand(f, kLeftBandLow, kLeftBandHigh, true))
            return 0;
        const bool left = InBand(f, kLeftBandLow, kLeftBandHigh, false);
        if (left && (InBand(d, kLeftBandLow, kLeftBandHigh, false) || kind == 1 || kind == 2 || kind == 9))
            return kApproachSide;
        return kApproachAhead;
    }
    // Beyond the forward sector: moving backward against the facing, or in the bands between.
    return core::AngleDistance(d, f + core::kHalfTurn) <= kApproachWindow ? kApproachBehind : kApproachSide;
}

uint8_t SpeedClass(const FieldPlayer& person)
{
    // Classes run from 1 to 5. A speed of 0.1 gives a fraction of about 0.56, which is past 0.46
    // but under 0.8, so class 3; a fraction of 1.0 or more passes every limit and gives class 5.
    const float fraction = person.speed * kTopSpeedInverse;
    for (size_t i = 0; i < kSpeedClassLimits.size(); ++i) {
        if (fraction < kSpeedClassLimits[i])
            return static_cast<uint8_t>(i + 1);
    }
    return static_cast<uint8_t>(kSpeedClassLimits.size() + 1);
}

bool SpecialStance(const InteractionRequest& request, const FieldPlayer& person, int32_t kind)
{
    // Just a man whose head command is opcode 12 can qualify, and then only if the request asks
    // for the upright test. Kind 12 wants his stance height below 1.2, kind 11 wants it at 1.2 or
    // above, and other kinds give false.
    if (request.uprightTest == 0 || Head(person) != kOpDive)
        return false;
    const float height = EntityStanceHeight(person);
    return (kind == kKindSpecialLow && height < kUprightStance) ||
           (kind == kKindSpecialHigh && height >= kUprightStance);
}

bool InteractionAngleFits(const FieldPlayer& initiator, const FieldPlayer& person, const PairAnimRole& role,
                          core::Angle tolerance, bool mirrored)
{
    // Orientations are 16-bit turns relative to the initiator, and the shift by 8 brings them to
    // the 24-bit scale: 0x4000 becomes 4194304, or 90 degrees. With the initiator facing 20 and
    // the partner 100, the difference of 80 misses that by 10. Mirrored, the wanted turn is 270
    // and the miss is 170. One fitting orientation is enough.
    const core::Angle difference = person.heading - initiator.heading;
    for (const uint16_t orientation : role.orientations) {
        core::Angle want = static_cast<core::Angle>(orientation) << 8;
        if (mirrored)
            want = -want;
        if (core::AngleDistance(difference, want) <= tolerance)
            return true;
    }
    return false;
}

bool InteractionSpotFits(const InteractionRequest& request, const FieldPlayer& initiator, const FieldPlayer& person,
                         const PairAnimRole& role, float tolerance)
{
    // Turns the offset into the initiator's own frame, x ahead of him and y across. An initiator
    // at (10, 5) heading 90 degrees with a partner at (10, 7) has dx = 0 and dy = 2, which gives x
    // = 2 and y = 0: two units straight ahead. The tolerance applies to each axis separately, so
    // the accepted area is a square around the role's spot.
    const core::SinCos way = core::AngleSinCos(initiator.heading);
    const float dx = person.position.x - initiator.position.x;
    const float dy = person.position.y - initiator.position.y;
    const float x = dx * way.cos + dy * way.sin;
    float y = dy * way.cos - dx * way.sin;
    if (request.mirrored != 0)
        y = -y;
    if (std::fabs(x - role.x) > tolerance || std::fabs(y - role.y) > tolerance)
        return false;
    // With the order test on, a partner who stands nearer to the initiator than the role's own
    // spot is refused even inside the tolerance.
    return request.spotOrderTest == 0 || x * x + y * y >= role.x * role.x + role.y * role.y;
}

/// The initiator's role and the partner roles of a variant, in role order.
struct RoleOrder {
    int32_t initiator = -1;
    std::array<int32_t, kInteractionParticipants> partners{};
    int32_t partnerCount = 0;
};

RoleOrder OrderRoles(std::span<const PairAnimRole> roles)
{
    RoleOrder order;
    int32_t unflagged = 0;
    for (const PairAnimRole& role : roles)
        unflagged += role.initiator == 0 ? 1 : 0;
    // With two or more partner roles the slot numbers decide the order, and the initiator role
    // must carry slot 1. With one partner the slots are ignored and the first initiator role in
    // the list is taken. If none qualifies, initiator stays -1 and the matcher passes over the
    // entry.
    const bool bySlot = unflagged >= 2;
    for (size_t i = 0; i < roles.size(); ++i) {
        const PairAnimRole& role = roles[i];
        if (role.initiator != 0) {
            if (order.initiator < 0 && (!bySlot || role.slot == 1))
                order.initiator = static_cast<int32_t>(i);
        } else if (order.partnerCount < kInteractionParticipants && !bySlot) {
            order.partners[static_cast<size_t>(order.partnerCount++)] = static_cast<int32_t>(i);
        }
    }
    if (bySlot) {
        // Partner slots are looked up as 1, 2, 3 and so on, and the search ends at the first gap:
        // slots 1, 2 and 4 yield two partners, and the role in slot 4 is left out.
        for (int32_t k = 0; k < unflagged && k < kInteractionParticipants; ++k) {
            const auto it = std::find_if(roles.begin(), roles.end(), [k](const PairAnimRole& role) {
                return role.initiator == 0 && role.slot == k + 1;
            });
            if (it == roles.end())
                break;
            order.partners[static_cast<size_t>(order.partnerCount++)] = static_cast<int32_t>(it - roles.begin());
        }
    }
    return order;
}

bool InitiatorFits(const InteractionRequest& request, const FieldPlayer& initiator, const PairAnimRole& role)
{
    // Role type 3 and a diving initiator belong together. A diver fits no other type and must also
    // have the upright test requested, a stance height of at least 1.2 and action 8 or 9; an
    // initiator who is not diving fits all types except 3.
    if (Head(initiator) == kOpDive) {
        const uint8_t action = ActionByte(initiator);
        return request.uprightTest != 0 && EntityStanceHeight(initiator) >= kUprightStance &&
               (action == kDiveActionLow || action == kDiveActionHigh) && role.type == kRoleUprightDive;
    }
    return role.type != kRoleUprightDive;
}

/// The live checks of one assigned role: the partner's speed class, the approach side and the weight condition.
bool LiveRoleChecks(const PairAnimEntry& entry, const FieldPlayer& initiator, const FieldPlayer& person,
                    uint8_t approach, bool& codeMatchedBefore, int32_t rolesAfter)
{
    const uint8_t kind = entry.categories[static_cast<size_t>(PairCategory::Kind)];
    const uint8_t wantSpeed = entry.categories[static_cast<size_t>(PairCategory::SpeedClass)];
    const uint8_t wantSide = entry.categories[static_cast<size_t>(PairCategory::Approach)];
    const uint8_t weight = entry.categories[static_cast<size_t>(PairCategory::Weight)];
    if (approach == 0)
        return false;  // a side-on entry of kind 2 never serves an initiator facing that band
    // Side values 3, 4 and 5, and kind 10 whatever its side value, accept every non-zero approach
    // code. Values 1 and 2 ask for exactly that code.
    const bool anySide = wantSide == 3 || wantSide == 4 || wantSide == 5 || kind == kKindAnyApproach;
    const bool codeMatches = anySide || approach == wantSide;
    // The wanted speed class is a minimum: 3 accepts classes 3 to 5, and 0 asks for nothing.
    bool passes = (wantSpeed == 0 || SpeedClass(person) >= wantSpeed) && codeMatches;
    if (!codeMatches && !codeMatchedBefore && rolesAfter >= 3)
        passes = true;
    if (codeMatches)
        codeMatchedBefore = true;
    const float mass = person.weight;
    const float initiatorMass = initiator.weight;
    // Weights are compared with the initiator's. For an initiator of 100, a heavier partner needs
    // about 110 or more and a lighter one about 90 or less, so a partner of 105 satisfies neither
    // condition.
    if (weight == kHeavierPartner && mass < initiatorMass * kHeavier)
        passes = false;
    if (weight == kLighterPartner && mass > initiatorMass * kLighter)
        passes = false;
    return passes;
}

/// The priority of the first option that accepts the entry; -1 when none does.
int32_t CandidatePriority(const InteractionRequest& request, const PairAnimEntry& entry, int32_t& optionIndex)
{
    // Options are tried in the caller's order and the first that fits wins, even if a later one
    // has a higher priority. Filter f is held against category f; 255 in the filter or 0 in the
    // entry matches anything, so filter 3 takes codes 3 and 0 but not 4.
    for (int32_t i = 0; i < request.optionCount; ++i) {
        const InteractionOption& option = request.options[static_cast<size_t>(i)];
        bool fits = true;
        for (size_t f = 0; f < option.filters.size(); ++f) {
            const int32_t filter = option.filters[f];
            const uint8_t code = entry.categories[f];
            fits = fits && (filter == 255 || filter == code || code == 0);
        }
        if (fits) {
            optionIndex = i;
            return option.priority;
        }
    }
    return -1;
}

/// Fills the variant's partner roles from the participants; false when a role finds nobody or the checks fail.
bool AssignRoles(const InteractionRequest& request, const PairAnimEntry& entry, std::span<const PairAnimRole> roles,
                 const RoleOrder& order, int32_t optionIndex, InteractionMatchMode mode, bool forcedVariant,
                 std::array<uint32_t, kInteractionParticipants>& assigned)
{
    const FieldPlayer* initiator = PlayerOf(request.initiator);
    const InteractionOption& option = request.options[static_cast<size_t>(optionIndex)];
    // Works on a copy, so an entry that fails halfway leaves request.participants as it was for
    // the next one.
    std::array<uint32_t, kInteractionParticipants> pool = request.participants;
    assigned.fill(0);
    const uint8_t approach = ApproachCode(*initiator, entry.categories[0]);
    const bool live = mode == InteractionMatchMode::Live && !forcedVariant;
    bool codeMatchedBefore = false;
    bool lastPassed = true;
    for (int32_t k = 0; k < order.partnerCount; ++k) {
        const PairAnimRole& role = roles[static_cast<size_t>(order.partners[static_cast<size_t>(k)])];
        bool found = false;
        for (uint32_t& handle : pool) {
            const FieldPlayer* person = PlayerOf(handle);
            if (person == nullptr)
                continue;
            // A forced variant skips the stance, angle and spot tests, so each role simply takes
            // the next person left in the pool. Otherwise a role of type 2 takes only people in
            // the special stance, and other roles take only people who are not in it.
            if (!forcedVariant) {
                const bool special = SpecialStance(request, *person, option.filters[0]);
                if ((role.type == kRoleSpecialStance) != special)
                    continue;
                if (!InteractionAngleFits(*initiator, *person, role, option.angleTolerance, request.mirrored != 0) ||
                    !InteractionSpotFits(request, *initiator, *person, role, option.spotTolerance))
                    continue;
            }
            // Clearing the pool entry keeps one person from filling two roles. The choice is not
            // undone: if a later role finds nobody, the whole entry fails rather than trying
            // another distribution.
            assigned[static_cast<size_t>(k)] = handle;
            handle = 0;
            found = true;
            if (live)
                lastPassed =
                    LiveRoleChecks(entry, *initiator, *person, approach, codeMatchedBefore, order.partnerCount - k - 1);
            break;
        }
        if (!found)
            return false;
    }
    // The request is about its first participant, so an entry whose roles could be filled without
    // him is refused. He need not get the first role.
    const bool firstPlaced = std::find(assigned.begin(), assigned.end(), request.participants[0]) != assigned.end();
    return firstPlaced && lastPassed;
}

bool ForcedVariantApplies(const InteractionRequest& request)
{
    return forced.classId != kNoInteractionClass && forced.variant != kNoInteractionClass && !forced.used &&
           std::find(kForceableClasses.begin(), kForceableClasses.end(), request.classId) != kForceableClasses.end();
}

int32_t HighestPriority(const InteractionRequest& request)
{
    // Gives the scan its stopping point: once an entry with this priority has matched, no other
    // could beat it.
    int32_t highest = -1;
    for (int32_t i = 0; i < request.optionCount; ++i)
        highest = std::max(highest, request.options[static_cast<size_t>(i)].priority);
    return highest;
}

/// Decides whether the pair plays mirrored: asked of the caller when he may say, else by the initiator's hand.
void DecideMirror(InteractionRequest& request)
{
    // With mayMirror set, request.mirrored stays as the caller filled it. Otherwise the old value
    // is overwritten, whatever it was.
    if (request.mayMirror != 0)
        return;
    const FieldPlayer* initiator = PlayerOf(request.initiator);
    request.mirrored = initiator != nullptr && initiator->handedness == kMirrorHand ? 1 : 0;
}

/// What was matched: the entry and its roles in the order the participants now stand.
struct MatchResult {
    PairAnimEntry entry{};
    std::array<PairAnimRole, kInteractionParticipants> partnerRoles{};
    PairAnimRole initiatorRole{};
};

bool MatchWithRoles(InteractionRequest& request, InteractionMatchMode mode, const PairCatalogue& catalogue,
                    MatchResult* result)
{
    const FieldPlayer* initiator = PlayerOf(request.initiator);
    if (initiator == nullptr || catalogue.classList == nullptr || catalogue.variantRoles == nullptr)
        return false;
    const bool forcedVariant = ForcedVariantApplies(request);
    if (forcedVariant && request.classId == kForcedMissClass)
        return false;
    // The initiator's animation set selects both the class list and the variant roles; the
    // partners' sets are not consulted.
    const uint16_t set = AnimSetOf(*initiator);
    const std::span<const PairAnimEntry> list = catalogue.classList(set, request.classId);
    if (list.empty() || request.optionCount == 0)
        return false;
    const size_t count = list.size();
    // The random start spreads the choice among entries of equal priority. A list of one entry
    // makes no draw from the Game stream.
    const size_t start =
        count >= 2 ? static_cast<size_t>(core::RandomInRange(core::RandomStream::Game, static_cast<int32_t>(count)))
                   : 0;
    const int32_t highest = HighestPriority(request);
    int32_t best = -1;
    // Wraps around the list once: with 5 entries and start 3 the order is 3, 4, 0, 1, 2. A later
    // entry replaces an earlier match just with a strictly higher priority, so among equals the
    // first one met stays.
    for (size_t n = 0; n < count && best < highest; ++n) {
        const PairAnimEntry& entry = list[(start + n) % count];
        int32_t optionIndex = 0;
        const int32_t priority = CandidatePriority(request, entry, optionIndex);
        if (priority < 0 || priority <= best)
            continue;
        const uint16_t variantId =
            forcedVariant ? forced.variant : static_cast<uint16_t>(entry.variantId & kVariantMask);
        const std::span<const PairAnimRole> roles = catalogue.variantRoles(variantId, set);
        const RoleOrder order = OrderRoles(roles);
        if (order.initiator < 0)
            continue;
        if (!forcedVariant && !InitiatorFits(request, *initiator, roles[static_cast<size_t>(order.initiator)]))
            continue;
        std::array<uint32_t, kInteractionParticipants> assigned{};
        if (!AssignRoles(request, entry, roles, order, optionIndex, mode, forcedVariant, assigned))
            continue;
        // Participants are replaced by the people who were placed, in role order; anyone without a
        // role drops out. Code after the match must therefore read participants[0] afresh, as it
        // can be a different man from the one requested.
        best = priority;
        request.participants = assigned;
        request.chosenOption = optionIndex;
        request.matched = 1;
        if (result != nullptr) {
            result->entry = entry;
            // Keeps the id that is really played: the masked one, or the forced one in place of
            // the entry's own.
            result->entry.variantId = variantId;
            result->initiatorRole = roles[static_cast<size_t>(order.initiator)];
            for (int32_t k = 0; k < order.partnerCount; ++k)
                result->partnerRoles[static_cast<size_t>(k)] = roles[static_cast<size_t>(order.partners[k])];
        }
    }
    if (best >= 0 && forcedVariant)
        forced.used = true;
    return best >= 0;
}

AssignmentCommand PairCommand(uint8_t opcode, uint16_t classId, const FieldPlayer& other)
{
    // The class id is split into high and low byte: 267 is 0x010B and is sent as 1 and 11. The
    // last byte names the other man by his index.
    return {{opcode, static_cast<uint8_t>(classId >> 8), static_cast<uint8_t>(classId & 0xFF), other.index}};
}

/// What one person plays of the match: where on the field his role starts and which way it faces, from the
/// initiator's spot and heading, mirrored across his heading when the pair plays mirrored.
InteractionAction ActionOf(const InteractionRequest& request, const MatchResult& match, const PairAnimRole& role,
                           uint8_t slot)
{
    const FieldPlayer* initiator = PlayerOf(request.initiator);
    const bool mirrored = request.mirrored != 0;
    // Mirroring flips the sideways offset and the turn together, matching the sign changes in
    // InteractionSpotFits and InteractionAngleFits. If just one were flipped, the pair would be
    // matched on one side and placed on the other.
    const float roleY = mirrored ? -role.y : role.y;
    // The first orientation sets the facing, even when InteractionAngleFits accepted the person on
    // another one.
    core::Angle turn = static_cast<core::Angle>(role.orientations[0]) << 8;
    if (mirrored)
        turn = -turn;
    InteractionAction action;
    if (initiator != nullptr) {
        // The inverse of the rotation in InteractionSpotFits, from the initiator's frame back to
        // the field. For an initiator at (10, 5) heading 90 degrees, a role at (2, 1) lands on (9,
        // 7), and mirrored on (11, 7).
        const core::SinCos way = core::AngleSinCos(initiator->heading);
        action.x = initiator->position.x + role.x * way.cos - roleY * way.sin;
        action.y = initiator->position.y + role.x * way.sin + roleY * way.cos;
        action.alignment = (initiator->heading + turn) & core::kAngleMask;
    }
    action.animationId = match.entry.animationId;
    action.partnerSlot = slot;
    // Only the low 8 bits of the variant fit here; StartPendingAction stores the full id
    // separately.
    action.value = static_cast<uint8_t>(match.entry.variantId & 0xFF);
    return action;
}

void StartPendingAction(FieldPlayer& player, const InteractionRequest& request, const MatchResult& match,
                        const PairAnimRole& role, uint8_t slot, bool mirrored)
{
    InteractionAction action = ActionOf(request, match, role, slot);
    InteractionSetPendingAction(player, action, mirrored);
    // Must follow the call above, which has just stored a variant built from the 8-bit
    // action.value. Without this line, variant 0x0123 would remain as 0x23.
    player.pairActionVariant =
        static_cast<uint16_t>((match.entry.variantId & kVariantMask) | (mirrored ? kMirroredBit : 0));
}

/// The initiator of a paired action: 16 pushed, or, for a ball holder, in place of his script with his run or pocket
/// to follow.
void InteractionStartInitiator(FieldPlayer& initiator, const InteractionRequest& request, const MatchResult& match,
                               const FieldPlayer& first)
{
    StartPendingAction(initiator, request, match, match.initiatorRole, 0, request.mirrored != 0);
    // A man already being tackled carries his tackle on into the new one: its count grows by one (so that a third
    // tackler cannot join), and the zone and force of the hardest hit so far stay with him.
    const bool retackled = Head(initiator) == kOpPairedAction;
    // Stage, zone and force are read before any command is assigned, and carryOver writes them
    // back afterwards, so the old values are what stands once the new command is in place.
    const uint8_t stage = retackled ? TackleStageGet(initiator) : 0;
    const int32_t zone = retackled ? TackleZoneGet(initiator) : 0;
    const float force = retackled ? TackleForceGet(initiator) : 0.0f;
    const auto carryOver = [&] {
        if (!retackled)
            return;
        TackleStageSet(initiator, static_cast<uint8_t>(stage + 1));
        TackleZoneSet(initiator, zone);
        TackleForceSet(initiator, force);
    };
    const AssignmentCommand command = PairCommand(kOpPairedAction, request.classId, first);
    AssignEntity entity = AssignEntityOf(initiator);
    AssignmentCommand* script = initiator.script.data();
    // Without the ball the new command is pushed and the script is kept. A ball holder's script is
    // cleared instead, and what he does next is appended explicitly.
    if (BallHeldBy(&initiator) == nullptr) {
        AssignPush(AssignKind::Player, script, command, entity);
        carryOver();
        return;
    }
    // The run's third byte and the pocket state have to be read before AssignAbortAll clears the
    // script. A holder running with {1, 0, 40, 0} ends up with the paired action followed by {1,
    // 0, 40, 0}; with no run command in the script the byte becomes 0.
    const uint16_t run = AssignFind(AssignKind::Player, script, kOpRunWithBall, 0);
    const uint8_t amount = run != kAssignNotFound ? script[run].bytes[2] : 0;
    // He goes back to the pocket command if he is still in the pocket, or if he has left it while
    // PlanCachePass holds; otherwise he runs.
    const bool pocket = BallHolderInPocket(initiator) || (BallHolderLeftPocket(initiator) && PlanCachePass());
    AssignAbortAll(AssignKind::Player, script, entity);
    AssignReplace(AssignKind::Player, script, command, entity);
    const AssignmentCommand follow =
        pocket ? AssignmentCommand{{kOpPocket, 0, 0, 0}} : AssignmentCommand{{kOpRunWithBall, 0, amount, 0}};
    AssignAppend(AssignKind::Player, script, follow, entity);
    carryOver();
    (void)RecordReplayEvent(CurrentReplayRecorder(), kReplayCarrierPaired, &initiator, &initiator.position);
}

/// Whether the script holds a coverage command, and the first slot that holds one.
bool HoldsCoverage(const FieldPlayer& player, uint16_t& at)
{
    at = kAssignNotFound;
    // Taking the minimum finds the earliest coverage slot, not the first opcode in the list: 22 at
    // slot 3 and 38 at slot 1 give 1. This relies on kAssignNotFound being greater than any real
    // slot.
    for (const uint8_t op : kCoverageOpcodes)
        at = std::min(at, AssignFind(AssignKind::Player, player.script.data(), op, 0));
    return at != kAssignNotFound;
}

/// Each participant: 17 in place of his script, or ahead of the coverage he goes back to afterwards.
void InteractionStartParticipants(FieldPlayer& initiator, const InteractionRequest& request, const MatchResult& match)
{
    const bool holder = BallHeldBy(&initiator) != nullptr;
    for (size_t k = 0; k < request.participants.size(); ++k) {
        FieldPlayer* person = PlayerOf(request.participants[k]);
        if (person == nullptr)
            continue;
        // Slot 0 is the initiator, so partner k plays slot k + 1.
        StartPendingAction(*person, request, match, match.partnerRoles[k], static_cast<uint8_t>(k + 1),
                           request.mirrored != 0);
        const AssignmentCommand command = PairCommand(kOpPairedPartner, request.classId, initiator);
        AssignEntity entity = AssignEntityOf(*person);
        AssignmentCommand* script = person->script.data();
        uint16_t coverageAt = kAssignNotFound;
        // Against a ball holder even a coverage player gives up his script and is left with the
        // pair and then a rush. Coverage survives just when the initiator does not have the ball.
        if (holder || !HoldsCoverage(*person, coverageAt)) {
            AssignAbortAll(AssignKind::Player, script, entity);
            AssignReplace(AssignKind::Player, script, command, entity);
            AssignAppend(AssignKind::Player, script, {{kOpRush, 0, 0, 0}}, entity);
            continue;
        }
        // The coverage goes on after the pair: a coverage head that the pair displaces goes back in behind it, and
        // one further down the script is still there.
        const AssignmentCommand oldHead = script[0];
        AssignForceHead(AssignKind::Player, script, command, entity);
        if (coverageAt == 0)
            AssignInsertAfterHead(AssignKind::Player, script, oldHead, entity);
    }
}

void InteractionStartMutual(FieldPlayer& initiator, const InteractionRequest& request, const MatchResult& match)
{
    FieldPlayer* partner = PlayerOf(request.participants[0]);
    if (partner == nullptr)
        return;
    // Each man's command names the other, so both directions are built from one loop. Only
    // participants[0] takes part; further participants get no command.
    const std::array<std::pair<FieldPlayer*, FieldPlayer*>, 2> pairs = {{{&initiator, partner}, {partner, &initiator}}};
    for (size_t i = 0; i < pairs.size(); ++i) {
        FieldPlayer& person = *pairs[i].first;
        const PairAnimRole& role = i == 0 ? match.initiatorRole : match.partnerRoles[0];
        StartPendingAction(person, request, match, role, static_cast<uint8_t>(i), request.mirrored != 0);
        const AssignmentCommand command = PairCommand(kOpPairedBlock, request.classId, *pairs[i].second);
        AssignEntity entity = AssignEntityOf(person);
        // A man whose head is already a paired block has that command replaced, so that two of
        // them do not stack up in his script.
        if (Head(person) == kOpPairedBlock)
            AssignReplaceHead(AssignKind::Player, person.script.data(), command, entity);
        else
            AssignPush(AssignKind::Player, person.script.data(), command, entity);
    }
}

/// Filters, checks and matches; on a match the result holds the entry and the roles.
bool Prepare(InteractionRequest& request, JoinTest test, InteractionMatchMode mode, MatchResult& result)
{
    // Filtering comes first because the reach test reads participants[0], and mirroring is settled
    // before the scan because the fit tests read it. A false result can still leave the request
    // with filtered participants.
    if (!FilterParticipants(request, test) || !InteractionInReach(request))
        return false;
    DecideMirror(request);
    return MatchWithRoles(request, mode, InteractionCatalogue(), &result);
}

std::span<const PairAnimEntry> CatalogueClassList(uint16_t set, uint16_t classId)
{
    return PairAnimClassList(set, classId);
}

std::span<const PairAnimRole> CatalogueVariantRoles(uint16_t variantId, uint16_t set)
{
    return PairAnimVariant(variantId, set);
}

}  // namespace

const PairCatalogue& InteractionCatalogue()
{
    static const PairCatalogue standIn{CatalogueClassList, CatalogueVariantRoles};
    // A bound catalogue counts only when both functions are set. Otherwise the lookups go to
    // PairAnimClassList and PairAnimVariant.
    return bound.classList != nullptr && bound.variantRoles != nullptr ? bound : standIn;
}

void InteractionCatalogueBind(const PairCatalogue& catalogue)
{
    bound = catalogue;
}

bool InteractionMatch(InteractionRequest& request, InteractionMatchMode mode, const PairCatalogue& catalogue,
                      PairAnimEntry* matched)
{
    // Runs the scan alone: joining rules, reach and mirroring are not applied here, so the caller
    // must have settled them in the request. The entry is written to matched only on success.
    MatchResult result;
    if (!MatchWithRoles(request, mode, catalogue, &result))
        return false;
    if (matched != nullptr)
        *matched = result.entry;
    return true;
}

bool InteractionStart(InteractionRequest& request)
{
    MatchResult match;
    if (!Prepare(request, InteractionMayJoin, InteractionMatchMode::Live, match))
        return false;
    FieldPlayer* initiator = PlayerOf(request.initiator);
    FieldPlayer* first = PlayerOf(request.participants[0]);
    if (initiator == nullptr || first == nullptr)
        return false;
    // Comes after the match, so the flag is cleared on the man who now holds the first role.
    first->flags &= ~kInInteractionFlag;
    InteractionStartInitiator(*initiator, request, match, *first);
    InteractionStartParticipants(*initiator, request, match);
    return true;
}

bool InteractionStartPair(InteractionRequest& request)
{
    // Same path as InteractionStart with the stricter joining test, and both men get opcode 32
    // instead of 16 and 17.
    MatchResult match;
    if (!Prepare(request, InteractionMayJoinPair, InteractionMatchMode::Live, match))
        return false;
    FieldPlayer* initiator = PlayerOf(request.initiator);
    if (initiator == nullptr)
        return false;
    InteractionStartMutual(*initiator, request, match);
    return true;
}

bool InteractionStartPairLoose(InteractionRequest& request)
{
    // Overwrites the tolerances of all options in the caller's request, so they remain at 45
    // degrees and 0.8 after the call.
    for (InteractionOption& option : request.options) {
        option.angleTolerance = kLooseAngle;
        option.spotTolerance = kLooseSpot;
    }
    return InteractionStartPair(request);
}

bool InteractionPreview(InteractionRequest& request, InteractionAction& actionA, InteractionAction& actionB)
{
    // Preview mode leaves out the speed, approach and weight checks. No command or animation is
    // started, but the request is still rewritten, and both actions stay untouched when nothing
    // matches.
    MatchResult match;
    if (!Prepare(request, InteractionMayJoin, InteractionMatchMode::Preview, match))
        return false;
    actionA = ActionOf(request, match, match.initiatorRole, 0);
    actionB = ActionOf(request, match, match.partnerRoles[0], 1);
    return true;
}

void InteractionSetPendingAction(FieldPlayer& player, const InteractionAction& action, bool mirrored)
{
    player.pairActionId = action.animationId;
    player.pairActionVariant = static_cast<uint16_t>((action.value & kVariantMask) | (mirrored ? kMirroredBit : 0));
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), action.animationId, kPairBlend,
                               &player);
}

void InteractionPendingAction(const FieldPlayer& player, uint16_t& id, uint16_t& variant, bool& mirrored)
{
    // Splits the stored variant again: 0x8123 comes back as id 0x0123 with mirrored true.
    id = player.pairActionId;
    variant = static_cast<uint16_t>(player.pairActionVariant & kVariantMask);
    mirrored = (player.pairActionVariant & kMirroredBit) != 0;
}

}  // namespace match
