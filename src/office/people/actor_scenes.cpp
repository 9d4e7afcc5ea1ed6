#include "office/people/actor_scenes.h"

#include "core/four_cc.h"
#include "core/math/angle.h"
#include "franchise/data/game_state.h"
#include "match/assign/crew/referee_commands.h"
#include "match/assign/crew/scene_events.h"
#include "match/assign/crew/scene_selection.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/penalties.h"
#include "match/people/entity.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/game_options.h"
#include "match/setup/props.h"
#include "match/world/ball/ball.h"
#include "office/people/match_members.h"
#include "pending/match.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace office {
namespace {

using namespace core::literals;
using match::AssignHandlerKind;
using match::AssignmentCommand;

constexpr float kCastingRadius = 30.0f;
constexpr float kWideCastingRadius = 100000.0f;
/// The match's play phases that the scenes look at: the play call, and the time after a play.
/// Situations from this one on are scenes after the play; row 4's ball carriers then stand where they are.
constexpr uint8_t kFirstPostPlaySituation = 4;
constexpr int32_t kCelebrationRow = 3;
constexpr int32_t kBallCarrierRow = 4;
/// The binary angle of a thousandth of a degree, times a thousand.
constexpr float kAnglePerDegree = 46603.38f;
constexpr float kThousandths = 0.001f;
constexpr int32_t kOriginMarkObject = 27;
constexpr int32_t kOriginMarkKind = 0;
constexpr int32_t kOriginMarkType = 7;

/// The prop of the match's prop block that a scene's prop code stands for: the trophy, the bucket and the dry-erase
/// board; none for every other code.
std::optional<int32_t> BlockPropOf(core::FourCc code)
{
    constexpr int32_t kTrophy = 8;
    constexpr int32_t kBucket = 9;
    constexpr int32_t kDryEraseBoard = 10;
    if (code == "TPHY"_cc)
        return kTrophy;
    if (code == "BUCK"_cc)
        return kBucket;
    if (code == "DRYE"_cc)
        return kDryEraseBoard;
    return std::nullopt;
}

bool InMatch()
{
    return franchise::IsInGameRunning();
}

bool InFrontEnd()
{
    const ActorSlotHooks& hooks = ActorSlotsHooks();
    return hooks.frontEnd != nullptr && hooks.frontEnd();
}

const ActorSceneInfo* SceneOf(const ActorSlotRecord& slot)
{
    if (slot.request.scene < 0 || slot.request.row < 0)
        return nullptr;
    return ActorResourceScene(static_cast<uint32_t>(slot.request.scene), static_cast<uint8_t>(slot.request.row));
}

size_t MemberCount(const ActorSceneInfo& scene)
{
    return std::min(scene.entries.size(), kActorMembers);
}

float Distance2(const std::array<float, 3>& a, float x, float y)
{
    return std::hypot(a[0] - x, a[1] - y);
}

/// A team-mate or opponent role ('TMK0'..'TMK9', 'TMO0'..'TMO9'): cast in the second pass, once the others stand.
bool IsTeamRole(uint32_t role)
{
    const uint32_t prefix = role & 0xFFFFFF00u;
    const auto digit = static_cast<char>(role & 0xFFu);
    constexpr uint32_t kTeamMatePrefix = static_cast<uint32_t>("TMK0"_cc) & 0xFFFFFF00u;
    constexpr uint32_t kOpponentPrefix = static_cast<uint32_t>("TMO0"_cc) & 0xFFFFFF00u;
    return (prefix == kTeamMatePrefix || prefix == kOpponentPrefix) && digit >= '0' && digit <= '9';
}

bool AlreadyCast(const ActorRequest& request, const ActorMember* candidate)
{
    return std::ranges::find(request.members, candidate) != request.members.end();
}

/// The nearest of the people at hand who answers to the roles, is not in the cast and is nearer than the radius;
/// the first of equal distances wins.
ActorMember* NearestCandidate(const ActorRequest& request, uint32_t role, uint32_t partner, float x, float y,
                              float radius)
{
    const ActorSlotHooks& hooks = ActorSlotsHooks();
    if (hooks.candidates == nullptr)
        return nullptr;
    ActorMember* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (ActorMember* candidate : hooks.candidates()) {
        if (candidate == nullptr || AlreadyCast(request, candidate) || !candidate->PassesRole(role) ||
            (partner != 0 && !candidate->PassesRole(partner)))
            continue;
        const float distance = Distance2(candidate->Spot().position, x, y);
        const bool official = candidate->Kind() == ActorMemberKind::Official;
        if (!official && distance >= radius)
            continue;
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest;
}

/// The first of the people at hand who answers to the lead's role; with an origin given he must stand within the
/// radius of it.
ActorMember* FirstLead(const ActorRequest& request, uint32_t role, float radius)
{
    const ActorSlotHooks& hooks = ActorSlotsHooks();
    if (hooks.candidates == nullptr)
        return nullptr;
    const std::array<float, 3>& origin = request.origin.position;
    for (ActorMember* candidate : hooks.candidates()) {
        if (candidate == nullptr || AlreadyCast(request, candidate) || !candidate->PassesRole(role))
            continue;
        if (request.originGiven == 0 || Distance2(candidate->Spot().position, origin[0], origin[1]) < radius)
            return candidate;
    }
    return nullptr;
}

bool CastMembers(ActorRequest& request, const ActorSceneInfo& scene, const ActorMember& lead, float radius)
{
    const std::array<float, 3> at = lead.Spot().position;
    for (const bool teamPass : {false, true}) {
        for (size_t entry = 1; entry < MemberCount(scene); ++entry) {
            const ActorSceneEntry& part = scene.entries[entry];
            if (IsTeamRole(part.role) != teamPass || request.members[entry] != nullptr)
                continue;
            // The stored offsets' first two, added unturned: near enough to find the right people.
            const float x = at[0] + part.offset[1];
            const float y = at[1] + part.offset[2];
            ActorMember* cast =
                NearestCandidate(request, part.role, entry == 1 ? request.partnerRole : 0, x, y, radius);
            if (cast == nullptr)
                return false;
            request.members[entry] = cast;
        }
    }
    return true;
}

/// A player's commands that a scene must not break.
bool PlayerBusy(const ActorMember& member, uint32_t requestFlags)
{
    constexpr uint8_t kBusyCommands[] = {5, 10, 11, 12, 16, 17, 28, 35, 57, 66, 73, 87, 92};
    constexpr uint8_t kCarryCommand = 32;
    const uint8_t head = member.HeadCommand();
    if (std::ranges::find(kBusyCommands, head) != std::end(kBusyCommands))
        return true;
    const bool carrier = (requestFlags & kActorBallCarrier) != 0;
    if (head == kCarryCommand)
        return !carrier;  // a carrier's own run: his contact does not count
    return member.Engaged();
}

bool StaffBusy(const ActorMember& member)
{
    constexpr uint8_t kBusyCommands[] = {1, 3, 5};
    return std::ranges::find(kBusyCommands, member.HeadCommand()) != std::end(kBusyCommands);
}

}  // namespace

match::AssignKind ActorMember::ScriptKind() const
{
    switch (Kind()) {
    case ActorMemberKind::Player:
        return match::AssignKind::Player;
    case ActorMemberKind::Official:
        return match::AssignKind::Referee;
    case ActorMemberKind::Staff:
        return match::AssignKind::Staff;
    }
    return match::AssignKind::Staff;
}

uint8_t ActorMember::SceneCommand() const
{
    switch (Kind()) {
    case ActorMemberKind::Player:
        return kPlayerSceneCommand;
    case ActorMemberKind::Official:
        return kOfficialSceneCommand;
    case ActorMemberKind::Staff:
        return kStaffSceneCommand;
    }
    return kStaffSceneCommand;
}

namespace {

/// An official takes the scene command only when it would become his head command; his animation then starts over
/// and the command goes in by its priority.
bool OfficialTakesCommand(ActorMember& member, const AssignmentCommand& command)
{
    constexpr uint8_t kNoBudget = 255;
    if (member.person == nullptr || match::RefereeQueuePosition(*member.person, command, kNoBudget) != 0)
        return false;
    match::EntityResetAnimation(*member.person);
    return match::RefereeQueueCommandTimed(*member.person, command, kNoBudget);
}

/// The match's tests before a scene begins: no player injured on the play in the cast, the ball in the hands that
/// the scene gives it, and officials who are free to act (a busy one is replaced). The flags and the officials that
/// the tests change are kept in the slot.
bool MatchChecksPass(uint8_t index, ActorSlotRecord& slot)
{
    match::SceneRequest request = MatchSceneRequestOf(slot.request, index);
    const std::span<const match::SceneEntryView> entries = MatchSceneEntries(request.scene, request.resourceRow);
    const bool pass = match::ActorSlotInjuryCheck(request) && match::ActorSlotBallCheck(request, entries) &&
                      match::ActorSlotSwapOfficials(request);
    MatchSceneRequestApply(request, slot.request);
    return pass;
}

/// Whether the end of the play lets a match's scene begin now. A ball carrier's scene waits a few frames for his
/// ball to settle in his hands (longer when the scene does not take the ball); a scene of the play's end waits for
/// the spot to stand: at once while the result may still change, else after the post-play's first second unless the
/// post-play holds, and never while a ruling, a fourth-down choice or the game's end is pending.
bool ReadyAfterPlay(const ActorSlotRecord& slot)
{
    constexpr int32_t kBallSceneFrames = 6;
    constexpr int32_t kNoBallSceneFrames = 20;
    constexpr int32_t kSpotStandsFrames = 60;
    constexpr uint8_t kKickPostPlayA = 2;
    constexpr uint8_t kKickPostPlayB = 3;
    const ActorRequest& request = slot.request;
    const int32_t elapsed = match::PostPlayElapsed();
    const ActorMember* lead = request.members[0];
    if (request.row == kBallCarrierRow && (request.flags & kActorBallCarrier) != 0 && lead != nullptr &&
        lead->person != nullptr && match::BallHeldBy(lead->person) != nullptr) {
        const ActorSceneInfo* scene = SceneOf(slot);
        const bool ballEntry = scene != nullptr && std::ranges::any_of(scene->entries, [](const ActorSceneEntry& e) {
                                   return e.prop == static_cast<uint32_t>("BALL"_cc);
                               });
        if (elapsed < (ballEntry ? kBallSceneFrames : kNoBallSceneFrames))
            return false;
    }
    if (request.situation < kFirstPostPlaySituation || match::PostPlayScenesBarred() || match::PenaltyCount() != 0)
        return true;
    if (!match::PostPlayUsesPreviousSpot())
        return false;
    if (!match::PostPlayResultFinal())
        return true;
    const uint8_t kind = match::PostPlayKind();
    return kind != kKickPostPlayA && kind != kKickPostPlayB && elapsed >= kSpotStandsFrames && !match::PostPlayHeld();
}

/// What a match's scene does as it begins: the ball goes where the scene wants it, the scene joins its casting
/// group's recent ones, the game camera may look at it, and a scene of several people stops the replay's recording.
void MatchSceneBegun(uint8_t index, const ActorSlotRecord& slot)
{
    constexpr int32_t kReplayStopRecording = 3;
    const match::SceneRequest request = MatchSceneRequestOf(slot.request);
    match::ActorSlotHandOffBall(request, MatchSceneEntries(request.scene, request.resourceRow));
    if (request.resourceRow == kCelebrationRow || request.resourceRow == kBallCarrierRow)
        match::SceneRecentAdd(request.castingGroup, request.scene, request.resourceRow);
    if (slot.request.sceneCamera != 0)
        pending::MatchSceneCamera(index);
    const ActorSceneInfo* scene = SceneOf(slot);
    if (scene != nullptr && MemberCount(*scene) > 1 && match::GetSetupOption92() == 0)
        match::ReplayRecorder::Signal(match::CurrentReplayRecorder(), kReplayStopRecording);
}

}  // namespace

bool ActorSlotCastLead(uint8_t, ActorSlotRecord& slot)
{
    ActorRequest& request = slot.request;
    const ActorSceneInfo* scene = SceneOf(slot);
    if (scene == nullptr || scene->entries.empty())
        return false;
    // The match casts from its own players, staff and officials, by its own role tests.
    if (InMatch()) {
        match::SceneRequest cast = MatchSceneRequestOf(request);
        if (!match::ActorSlotCastLead(cast, 0))
            return false;
        MatchSceneRequestApply(cast, request);
        return true;
    }
    const float radius = (request.flags & kActorWideCasting) != 0 ? kWideCastingRadius : kCastingRadius;
    if (request.members[0] == nullptr) {
        request.members[0] = FirstLead(request, scene->entries[0].role, radius);
        if (request.members[0] == nullptr)
            return false;
    }
    return CastMembers(request, *scene, *request.members[0], radius);
}

bool ActorSlotReady(uint8_t, const ActorSlotRecord& slot)
{
    const ActorRequest& request = slot.request;
    for (const ActorMember* member : request.members) {
        if (member == nullptr)
            continue;
        if (member->Kind() == ActorMemberKind::Player && PlayerBusy(*member, request.flags))
            return false;
        if (member->Kind() == ActorMemberKind::Staff && StaffBusy(*member))
            return false;
    }
    if ((request.flags & kActorNotReady) != 0)
        return false;
    if (!InMatch() || match::CurrentPlayPhase() != match::PlayPhase::PostPlay)
        return true;
    return ReadyAfterPlay(slot);
}

bool ActorSlotCheckProps(uint8_t index, ActorSlotRecord& slot)
{
    slot.propWait = 1;
    const ActorSceneInfo* scene = SceneOf(slot);
    if (scene == nullptr)
        return false;
    bool requested = false;
    for (size_t place = 0; place < MemberCount(*scene); ++place) {
        const auto prop = static_cast<core::FourCc>(scene->entries[place].prop);
        if (prop == "HELM"_cc)
            requested = pending::SceneHelmetRequest(index, place) || requested;
        else if (const std::optional<int32_t> blockProp = BlockPropOf(prop))
            requested = match::PropRequest(*blockProp) || requested;
    }
    return requested;
}

ActorOrigin ActorSceneOrigin(const ActorSlotRecord& slot)
{
    const ActorRequest& request = slot.request;
    if (request.originGiven != 0)
        return request.origin;
    const ActorSceneInfo* scene = SceneOf(slot);
    const ActorMember* lead = request.members[0];
    if (scene == nullptr || lead == nullptr)
        return request.origin;
    const auto mark = std::ranges::find_if(scene->effects, [](const ActorEffectDescriptor& effect) {
        return effect.enabled && effect.kind == kOriginMarkKind && effect.type == kOriginMarkType;
    });
    if (mark != scene->effects.end()) {
        if (const std::optional<std::array<float, 3>> object = pending::StadiumObjectPosition(kOriginMarkObject)) {
            const auto turn =
                static_cast<core::Angle>(static_cast<float>(mark->angles[2]) * kThousandths * kAnglePerDegree) -
                core::kQuarterTurn;
            const core::SinCos sc = core::AngleSinCos(turn);
            const float x = -mark->first;
            const float y = -mark->second;
            return {{(*object)[0] + x * sc.cos - y * sc.sin, (*object)[1] + x * sc.sin + y * sc.cos, (*object)[2]},
                    turn & core::kAngleMask};
        }
    }
    const ActorSpot leadSpot = lead->Spot();
    if (!InFrontEnd())
        return {leadSpot.position, leadSpot.facing};
    auto angle =
        static_cast<core::Angle>(scene->entries.empty() ? 0.0f : scene->entries[0].facing * core::kAnglePerRadian);
    if (((scene->flags & kSceneMirrorX) != 0 && leadSpot.position[0] < 0.0f) ||
        ((scene->flags & kSceneMirrorY) != 0 && leadSpot.position[1] < 0.0f))
        angle = -angle - core::kHalfTurn;
    return {leadSpot.position, angle & core::kAngleMask};
}

void ActorSlotPlaceMembers(ActorSlotRecord& slot)
{
    const ActorSceneInfo* scene = SceneOf(slot);
    if (scene == nullptr || (slot.request.row == kBallCarrierRow && slot.request.situation >= kFirstPostPlaySituation))
        return;
    const ActorOrigin origin = ActorSceneOrigin(slot);
    for (size_t index = 0; index < MemberCount(*scene); ++index) {
        ActorMember* member = slot.request.members[index];
        if (member == nullptr)
            continue;
        if ((scene->flags & kSceneMarksMembers) != 0)
            member->EntityFlags() |= kInSceneFlag;
        member->Place(ActorMemberSpot(*scene, index, origin));
        if (index > 0 && (slot.request.flags & kActorBallCarrier) == 0)
            slot.request.flags |= kActorMovesMembers;
    }
}

bool ActorSlotGiveMemberCommands(uint8_t index, ActorSlotRecord& slot)
{
    constexpr uint8_t kTackledCommand = 72;
    const uint8_t officeFlag = ActorResourceOfficeFlag(static_cast<uint8_t>(slot.request.row));
    bool taken = true;
    for (size_t place = 0; place < kActorMembers; ++place) {
        ActorMember* member = slot.request.members[place];
        if (member == nullptr)
            continue;
        const AssignmentCommand command{{member->SceneCommand(), index, static_cast<uint8_t>(place), officeFlag}};
        const match::AssignKind kind = member->ScriptKind();
        switch (member->Kind()) {
        case ActorMemberKind::Player:
            member->EntityFlags() &= ~kSceneClearedFlag;
            if (member->HeadCommand() == kTackledCommand) {
                match::AssignPush(kind, member->script, command, *member);
            } else {
                match::AssignReplaceHead(kind, member->script, command, *member);
                if (member->HeadCommand() != kPlayerSceneCommand) {
                    match::AssignClear(kind, member->script);
                    match::AssignReplaceHead(kind, member->script, command, *member);
                }
            }
            break;
        case ActorMemberKind::Official:
            // The answer is the last official's: an earlier refusal is made good by a later taker.
            taken = OfficialTakesCommand(*member, command);
            break;
        case ActorMemberKind::Staff:
            member->StopSceneTracks(false);
            match::AssignPush(kind, member->script, command, *member);
            break;
        }
    }
    return taken;
}

bool ActorSlotAttachProps(uint8_t index, ActorSlotRecord& slot)
{
    const ActorSceneInfo* scene = SceneOf(slot);
    if (scene == nullptr)
        return false;
    for (size_t place = 0; place < MemberCount(*scene); ++place) {
        const auto prop = static_cast<core::FourCc>(scene->entries[place].prop);
        ActorMember* member = slot.request.members[place];
        if (prop == "BALL"_cc && !InMatch()) {
            if (ActorMember* lead = slot.request.members[0])
                lead->flags |= kHoldsSceneBall;
            continue;
        }
        if (prop == "BALL"_cc) {
            // In a match the member takes the ball only when his entry's prop keys have it in hand at the scene's
            // start; the scene files keep no timed prop keys, so he starts without it and takes no prop.
            continue;
        }
        if (const std::optional<int32_t> blockProp = BlockPropOf(prop)) {
            match::PropRecord* record = match::PropAt(*blockProp);
            if (record == nullptr || member == nullptr || member->person == nullptr)
                return false;
            match::PropAttach(record, member->person);
            slot.request.memberProps[place] = static_cast<uint32_t>(*blockProp) + 1;
            continue;
        }
        if (prop != "HELM"_cc)
            continue;
        if (member == nullptr)
            return false;
        const uint32_t handle = pending::SceneHelmetBind(index, place);
        if (handle == 0)
            return false;
        slot.request.memberProps[place] = handle;
    }
    return true;
}

void ActorSlotBegin(uint8_t index, ActorSlotRecord& slot)
{
    if (slot.stage != ActorStage::Ready)
        return;
    // A scene that the match's checks (an injured cast, the ball, the officials) refuse ends as one whose members
    // or props fail: a scene left waiting here would hold its slot for the rest of the match.
    if (!InMatch() || MatchChecksPass(index, slot)) {
        ActorSlotPlaceMembers(slot);
        if (ActorSlotGiveMemberCommands(index, slot) && ActorSlotAttachProps(index, slot)) {
            slot.stage = ActorStage::Playing;
            if (InMatch())
                MatchSceneBegun(index, slot);
        }
    }
    if (slot.stage != ActorStage::Playing) {
        slot.stage = ActorStage::Done;
        ActorSlotEndMemberCommands(index, slot);
    }
}

bool ActorSlotMembersBusy(const ActorSlotRecord& slot)
{
    return std::ranges::any_of(slot.request.members, [](const ActorMember* member) {
        return member != nullptr && member->HeadCommand() == member->SceneCommand();
    });
}

void ActorSlotStopMembers(ActorSlotRecord& slot)
{
    const ActorSceneInfo* scene = SceneOf(slot);
    for (ActorMember* member : slot.request.members) {
        if (member == nullptr)
            continue;
        if (scene != nullptr && (scene->flags & kSceneMarksMembers) != 0)
            member->EntityFlags() &= ~kInSceneFlag;
        member->StopSceneTracks(member->Kind() != ActorMemberKind::Staff || InFrontEnd());
    }
}

void ActorSlotEndMemberCommands(uint8_t index, ActorSlotRecord& slot)
{
    if ((slot.request.flags & kActorInjuredCast) != 0)
        return;
    for (ActorMember* member : slot.request.members) {
        if (member == nullptr || member->HeadCommand() != member->SceneCommand() || member->Head().bytes[1] != index)
            continue;
        const match::AssignKind kind = member->ScriptKind();
        (void)match::AssignDispatch(kind, member->script, AssignHandlerKind::Interrupt, 0, *member);
        match::AssignRemoveOpcode(kind, member->script, member->SceneCommand());
        (void)match::AssignDispatch(kind, member->script, AssignHandlerKind::Start, 0, *member);
    }
}

void ActorSlotReleaseProps(uint8_t index, ActorSlotRecord& slot)
{
    const ActorSceneInfo* scene = SceneOf(slot);
    if (scene == nullptr)
        return;
    for (size_t place = 0; place < MemberCount(*scene); ++place) {
        const uint32_t code = scene->entries[place].prop;
        const auto prop = static_cast<core::FourCc>(code);
        if (prop == "BALL"_cc) {
            if (InMatch()) {
                // The ball that the scene keeps for the member (its index + 1), while somebody still holds it as the
                // scene ends, is let go to lie loose, unless it is the spotted ball or the next play is being set up.
                constexpr int32_t kBallSpotted = 9;
                constexpr int32_t kBallLoose = 5;
                const uint32_t kept = slot.request.memberProps[place];
                match::BallRecord* ball = match::BallsExist() && kept != 0 && kept <= match::kBallCount
                                              ? &match::BallAt(static_cast<uint8_t>(kept - 1))
                                              : nullptr;
                if (ball != nullptr && match::BallHolder(ball) != nullptr &&
                    match::BallStateNumber(ball) != kBallSpotted &&
                    match::CurrentPlayPhase() != match::PlayPhase::PrePlay)
                    match::BallReleaseToState(*ball, kBallLoose, 0);
            } else if (ActorMember* lead = slot.request.members[0]) {
                lead->flags &= ~kHoldsSceneBall;
            }
            continue;
        }
        // The trophy and the bucket are given back; the board is let go, and unloaded when the scene came as far as
        // asking for its props (a scene that ended sooner asked for none, and the board may be another scene's).
        if (const std::optional<int32_t> blockProp = BlockPropOf(prop)) {
            if (prop != "DRYE"_cc) {
                match::PropRelease(*blockProp);
            } else {
                match::PropAttach(match::PropAt(*blockProp), nullptr);
                if (slot.propWait != 0)
                    match::PropRelease(*blockProp);
            }
        } else if (const uint32_t handle = slot.request.memberProps[place]; handle != 0 && prop == "HELM"_cc) {
            pending::SceneHelmetRelease(index, handle);
        }
        slot.request.memberProps[place] = 0;
    }
}

void ActorSlotReleaseObjects(uint8_t index, ActorSlotRecord& slot)
{
    if (slot.lists.objectCount > 0 || slot.lists.effectCount > 0)
        pending::SceneObjectsRelease(index);
    slot.lists = {};
}

void ActorSlotClearMemberFlags(ActorSlotRecord& slot)
{
    slot.memberPropFlags.fill(0);
}

namespace {

/// The scene is over: the end sound, and the caller releases the slot.
bool Finish(ActorSlotRecord& slot)
{
    slot.stage = ActorStage::Done;
    if (const ActorSlotHooks& hooks = ActorSlotsHooks(); hooks.soundEvent != nullptr)
        hooks.soundEvent(kSceneEndSound);
    return false;
}

bool BankReady(const ActorSlotRecord& slot)
{
    const AnimBankServices bank = ActorSlotsBank();
    return bank.ready(slot.request.bank & ~kStreamedBankBit);
}

/// The scene's camera needs a clip of the scene; the scene files carry none, so the request is dropped.
void ChooseCameraClip(ActorSlotRecord& slot)
{
    if (slot.request.sceneCamera == 0)
        return;
    slot.request.clipGroup = -1;
    slot.request.clipIndex = -1;
    slot.request.sceneCamera = 0;
}

}  // namespace

bool ActorSlotStep(uint8_t index)
{
    ActorSlotRecord* slot = ActorSlotGet(index);
    if (slot == nullptr)
        return false;
    ActorRequest& request = slot->request;
    // Each stage falls through to the next unless it must wait.
    switch (slot->stage) {
    case ActorStage::Wait:
        if ((request.flags & kActorWaitForPostPlay) != 0 && match::CurrentPlayPhase() != match::PlayPhase::PlayCall)
            return true;
        slot->stage = ActorStage::Load;
        [[fallthrough]];
    case ActorStage::Load:
        if (!BankReady(*slot))
            return true;
        slot->stage = ActorStage::Cast;
        [[fallthrough]];
    case ActorStage::Cast:
        if (!ActorSlotCastLead(index, *slot))
            return Finish(*slot);
        slot->stage = ActorStage::Props;
        [[fallthrough]];
    case ActorStage::Props:
        slot->stage = ActorSlotCheckProps(index, *slot) ? ActorStage::WaitProps : ActorStage::Effects;
        [[fallthrough]];
    case ActorStage::WaitProps:
        if (slot->stage == ActorStage::WaitProps) {
            if (!match::PropsLoaded())
                return true;
            slot->stage = ActorStage::Effects;
        }
        [[fallthrough]];
    case ActorStage::Effects:
        slot->stage = ActorSlotCollectEffects(index) ? ActorStage::Spawn : ActorStage::Hold;
        [[fallthrough]];
    case ActorStage::Spawn:
        if (slot->stage == ActorStage::Spawn) {
            if (!pending::SceneObjectsSpawn(index))
                return true;
            slot->stage = ActorStage::Hold;
        }
        [[fallthrough]];
    case ActorStage::Hold:
        if ((request.flags & kActorHold) != 0)
            return true;
        slot->stage = ActorStage::Ready;
        [[fallthrough]];
    case ActorStage::Ready:
        if ((request.flags & kActorEndBeforeStart) != 0)
            return Finish(*slot);
        if (!ActorSlotReady(index, *slot))
            return true;
        ChooseCameraClip(*slot);
        ActorSlotBegin(index, *slot);
        if (slot->stage == ActorStage::Done)
            return Finish(*slot);
        return true;
    case ActorStage::Playing:
        if (ActorSlotMembersBusy(*slot))
            return true;
        return Finish(*slot);
    case ActorStage::Done:
        return Finish(*slot);
    }
    return true;  // a stage past the last stays
}

bool ActorSlotIsActive(uint8_t slot)
{
    return ActorSlotGet(slot) != nullptr;
}

bool ActorSlotIsHolding(uint8_t slot)
{
    const ActorSlotRecord* record = ActorSlotGet(slot);
    return record != nullptr && record->stage == ActorStage::Playing;
}

bool ActorSlotIsDone(uint8_t slot)
{
    const ActorSlotRecord* record = ActorSlotGet(slot);
    return record != nullptr && record->stage == ActorStage::Done;
}

bool ActorSlotBankReady(uint8_t slot)
{
    const ActorSlotRecord* record = ActorSlotGet(slot);
    return record != nullptr && BankReady(*record);
}

uint32_t ActorSlotAnimSpan(uint8_t slot)
{
    const ActorSlotRecord* record = ActorSlotGet(slot);
    if (record == nullptr || record->request.members[0] == nullptr)
        return 0;
    return record->request.members[0]->SceneTrackSpan();
}

std::optional<std::pair<uint8_t, size_t>> ActorSlotFindMember(const ActorMember* member)
{
    if (member == nullptr)
        return std::nullopt;
    for (uint8_t slot = 0; slot < ActorSlotCount(); ++slot) {
        const ActorSlotRecord* record = ActorSlotGet(slot);
        if (record == nullptr)
            continue;
        const auto found = std::ranges::find(record->request.members, member);
        if (found != record->request.members.end())
            return std::pair{slot, static_cast<size_t>(found - record->request.members.begin())};
    }
    return std::nullopt;
}

void ActorSlotMarkEnding(const ActorMember* member)
{
    for (uint8_t slot = 0; slot < ActorSlotCount(); ++slot) {
        ActorSlotRecord* record = ActorSlotGet(slot);
        if (record == nullptr || record->stage != ActorStage::Playing ||
            std::ranges::find(record->request.members, member) == record->request.members.end())
            continue;
        record->request.flags |= kActorMemberAskedEnd;
        return;
    }
}

bool ActorSlotTrackStart(ActorMember& member, bool restart)
{
    if (restart)
        return true;
    const ActorSlotRecord* record = ActorSlotGet(member.sceneSlot);
    const ActorSceneInfo* scene = record != nullptr ? SceneOf(*record) : nullptr;
    if (scene == nullptr || member.sceneEntry >= MemberCount(*scene) ||
        record->request.members[member.sceneEntry] != &member)
        return false;
    const ActorSceneEntry& entry = scene->entries[member.sceneEntry];
    const std::optional<float> length = member.StartSceneTrack({.bank = record->request.bank & ~kStreamedBankBit,
                                                                .model = member.ModelId(),
                                                                .animation = entry.animation,
                                                                .oppositeSide = entry.oppositeSide,
                                                                .enabled = entry.startEnabled});
    if (!length)
        return false;
    member.sceneDuration = *length;
    return true;
}

}  // namespace office
