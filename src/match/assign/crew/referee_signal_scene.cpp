// Command 16: the scripted signal scene, in which an official walks to his mark, turns, plays the signal's scene
// and lets it go.
#include "match/assign/crew/referee_commands.h"

#include "match/assign/crew/referee_moves.h"
#include "match/assign/crew/scene_selection.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/penalties.h"
#include "match/setup/game_options.h"

namespace match {

using namespace match::referee_moves;

namespace {

constexpr float kSceneMarkX = 11.666666f;
constexpr uint8_t kNoSlot = 255;
constexpr uint8_t kLastSignalKind = 18;
constexpr uint16_t kAnimReadyStance = 27;
constexpr int32_t kSoundSignal = 24;
constexpr int32_t kSoundLastSignal = 38;
// A thirty-sixth of a full turn is 10 degrees, twice the 5 degrees of one turn step; whatever is
// left below that is not corrected before the scene starts.
constexpr core::Angle kSceneTurnTolerance = core::kFullTurn / 36;

/// How far an official turns toward a scene's heading in a frame: a half turn takes him a little over half a second.
constexpr core::Angle kSceneTurnStep = core::kFullTurn / 72;

/// The actor scene of each signal kind.
constexpr std::array<uint8_t, kLastSignalKind + 1> kSignalScenes = {1, 3, 10, 10, 7,  15, 11, 0, 2, 16,
                                                                    5, 4, 13, 17, 12, 14, 6,  8, 9};

constexpr int32_t kSceneReplayStop = 3;

enum SceneStage : uint16_t {
    kSceneWalking = 0,
    kSceneTurning = 1,
    kSceneStarting = 2,
    kSceneLoading = 3,
    kScenePlaying = 4,
    kSceneReleasing = 5,
    kSceneEnding = 6,
};

}  // namespace

// Sets up the state that RefereeSignalStep works through, from the command's bytes: 1 is the
// signal kind, 2 the side used for mirroring, 3 the actor slot, or 255 while none is held.
uint8_t RefereeSignalScene(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    const AssignmentCommand& command = entity.script[0];
    RefereeState& state = official.work.referee;
    // The reset has to come first, since the fields below are written into the cleared state.
    state = RefereeState{};
    state.counter = command.bytes[1];
    state.delay = command.bytes[2];
    const float x = official.position.x < 0 ? -kSceneMarkX : kSceneMarkX;
    state.target = {x, official.position.y};
    state.heading = ScrimFieldMirrored() ? core::kHalfTurn : 0;
    if (official.kind == EntityKind::Referee) {
        auto& referee = static_cast<RefereeRecord&>(official);
        if (RefereeFlagState(referee) == PenaltyFlagState::InHand)
            RefereeFlagSet(referee, PenaltyFlagState::None);
    }
    // A slot already in byte 3 means this command started its scene before being set up again, so
    // the step goes straight to releasing that slot instead of taking a second one.
    state.stage = command.bytes[3] != kNoSlot ? kSceneReleasing : kSceneWalking;
    return 0;
}

// Runs one stage per call and returns 1 only from the ending stage; 0 means the command still has
// work to do.
uint8_t RefereeSignalStep(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    AssignmentCommand& command = entity.script[0];
    RefereeState& state = official.work.referee;
    // Kinds above 18 are treated as 18, which keeps the index inside the 19 entries of
    // kSignalScenes.
    const auto kind = static_cast<uint8_t>(std::min<int32_t>(state.counter, kLastSignalKind));
    switch (state.stage) {
    case kSceneWalking:
        if (!Walk(official, {state.target[0], state.target[1]}, state.heading))
            return 0;
        // Posted once, because the stage moves on in the same call.
        if (GetSetupOption92() == 0)
            ReplayRecorder::Signal(CurrentReplayRecorder(), kSceneReplayStop);
        state.stage = kSceneTurning;
        return 0;
    case kSceneTurning: {
        // The step itself turns him toward the heading, a share each frame: a standing request never turns an
        // official, and the scene, and the foul decision that waits on it, would never come.
        RequestSteer(official, 0, state.heading, state.heading, 0.0f);
        // The two shifts copy bit 23 into the sign, so he turns the shorter way round: a masked
        // difference of 0xFFFF00 becomes -256 rather than nearly a full turn.
        const int32_t turn = static_cast<int32_t>(((state.heading - official.heading) & core::kAngleMask) << 8) >> 8;
        const int32_t step =
            std::clamp(turn, -static_cast<int32_t>(kSceneTurnStep), static_cast<int32_t>(kSceneTurnStep));
        official.heading = (official.heading + step) & core::kAngleMask;
        // The heading was written directly, so the matrices must be rebuilt to match it.
        EntityUpdateMatrices(official);
        if (core::AngleDistance(official.heading, state.heading) < kSceneTurnTolerance)
            state.stage = kSceneStarting;
        return 0;
    }
    case kSceneStarting: {
        // The two reasons to mirror cancel out: the scene is mirrored when either the command's
        // side is the defense or the field is mirrored, but not when both hold.
        const bool mirrored = (state.delay == ScrimDefenseSide()) != ScrimFieldMirrored();
        const uint8_t slot = SignalSceneStart(kSignalScenes[kind], official, mirrored);
        // Without a slot there is nothing to play or release, so the command skips to its end and
        // byte 3 stays 255.
        if (slot == kNoSlot) {
            state.stage = kSceneEnding;
            return 0;
        }
        // Kept in the command rather than in the state, because RefereeSignalScene clears the
        // state and then relies on this byte to find the slot again.
        command.bytes[3] = slot;
        SoundEventPostValue(kind == kLastSignalKind ? kSoundLastSignal : kSoundSignal,
                            static_cast<int32_t>(official.Handle()));
        state.stage = kSceneLoading;
        return 0;
    }
    case kSceneLoading:
        if (ActorSlotBankReady(command.bytes[3]))
            state.stage = kScenePlaying;
        return 0;
    case kScenePlaying:
        if (!ActorSlotStep(command.bytes[3]))
            state.stage = kSceneReleasing;
        return 0;
    case kSceneReleasing:
        ActorSlotRelease(command.bytes[3]);
        // Clearing the byte marks the slot as given back, so a new setup of this command would not
        // release it twice.
        command.bytes[3] = kNoSlot;
        state.stage = kSceneEnding;
        return 0;
    default:
        // Every kind but the last holds the official here until the shared presentation value is
        // no longer -1; kind 18 ends at once.
        if (kind != kLastSignalKind && pending::SharedPresentationValue() == -1)
            return 0;
        Idle(official);
        return 1;
    }
}

uint8_t RefereeSignalSceneInterrupt(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    // While a scene slot is held the pose is left alone; otherwise he is put into the ready
    // stance. Both ways return 1.
    if (entity.script[0].bytes[3] != kNoSlot)
        return 1;
    official.links = {1, 0xFF, 0xFF, 0xFF};
    StartAnim(official, kAnimReadyStance);
    return 1;
}

void ReleaseSignalSlotOnPenalty(FieldEntity& official)
{
    const AssignmentCommand* script = official.Script();
    // A ScriptedAnim command carries its actor slot in byte 1, unlike the signal scene above,
    // which uses byte 3.
    if (script == nullptr || script[0].Opcode() != static_cast<uint8_t>(RefereeOpcode::ScriptedAnim))
        return;
    const bool foulShown = PenaltyCount() > 0 && pending::SharedPresentationValue() != -1;
    if (foulShown || CurrentPlayPhase() == PlayPhase::ChallengeReview)
        ActorSlotRelease(script[0].bytes[1]);
}

}  // namespace match
