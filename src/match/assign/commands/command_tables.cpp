/*
 * Builds, at compile time, one array of handler rows for each of five kinds of scripted people and
 * wraps each array in a table whose rows are indexed by opcode. The player rows go through R and
 * Slot, which turn nullptr into the shared answer for that slot, while the other four arrays spell
 * their handlers out or reuse a named row. A table holds its row count, a script slot count and a
 * pointer to its rows, so the arrays must live as long as the tables do. The accessors return the
 * same static objects that the install functions register, so both routes see the same rows. No
 * handler is called here, and no table changes once it is built.
 */
#include "match/assign/commands/command_tables.h"

#include "match/assign/commands/face_commands.h"
#include "match/assign/commands/player_commands.h"
#include "match/assign/contact/knock_downs.h"
#include "match/assign/contact/loose_balls.h"
#include "match/assign/contact/tackles.h"
#include "match/assign/coverage/man_coverage.h"
#include "match/assign/coverage/spy_turn_getoff.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/assign/crew/referee_commands.h"
#include "match/assign/crew/sideline_crew_commands.h"
#include "match/assign/crew/staff_commands.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/assign/presnap/moves.h"
#include "match/assign/rush/pass_rush.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/steps/carrier/carrier_moves.h"
#include "match/steps/carrier/carrier_run.h"
#include "match/steps/carrier/hand_offs.h"
#include "match/steps/check_handlers.h"
#include "match/steps/coverage/man_coverage.h"
#include "match/steps/coverage/zone_coverage.h"
#include "match/steps/line/pass_block.h"
#include "match/steps/line/pass_rush.h"
#include "match/steps/line/pulling.h"
#include "match/steps/line/run_block.h"
#include "match/steps/passing/pass_action.h"
#include "match/steps/passing/pass_play.h"
#include "match/steps/passing/passing_input.h"
#include "match/steps/receiving/catch_steps.h"
#include "match/steps/receiving/routes.h"
#include "match/steps/receiving/scramble_drill.h"
#include "match/steps/snap_kick/kick_fielding.h"
#include "match/steps/snap_kick/kicking_steps.h"
#include "match/steps/snap_kick/snap_steps.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

// The meaning of a nonzero answer depends on the slot: from start or update the command is done,
// from interrupt it agrees to give way, and from check it holds. This row therefore starts, runs
// on without finishing, yields when asked and ignores events. It is also the filler from which
// every array below begins.
constexpr AssignHandlerRow kNoCommand = {.start = AssignReturnFalse,
                                         .interrupt = AssignReturnTrue,
                                         .update = AssignReturnFalse,
                                         .check = AssignReturnFalse,
                                         .event = AssignEventIgnore};
/// A command that never ends by itself and gives way when asked.
constexpr AssignHandlerRow kHeld = kNoCommand;
/// A command that never ends by itself and refuses to give way.
constexpr AssignHandlerRow kHeldRefusing = {.start = AssignReturnFalse,
                                            .interrupt = AssignReturnFalse,
                                            .update = AssignReturnFalse,
                                            .check = AssignReturnFalse,
                                            .event = AssignEventIgnore};
// Start already answers done, and update gives the same answer, so neither path can keep the
// command running.
constexpr AssignHandlerRow kDoneAtOnce = {.start = AssignReturnTrue,
                                          .interrupt = AssignReturnTrue,
                                          .update = AssignReturnTrue,
                                          .check = AssignReturnFalse,
                                          .event = AssignEventIgnore};

constexpr AssignHandlerRow WithPrepare(AssignHandlerRow row, AssignPrepareHandler prepare)
{
    row.prepare = prepare;
    return row;
}

using Row = AssignHandlerRow;

/// A handler slot of a row: the handler given, or for nullptr the shared answer of no command. Chosen by overload
/// rather than by comparing addresses, which a sanitizing build cannot do in a constant expression.
template <typename Handler, Handler kNoCommand>
struct Slot {
    // Inside this template kNoCommand is the template parameter, a single handler function, and
    // hides the row constant of the same name.
    Handler handler;
    // Left implicit so that a bare nullptr can stand in an argument list of R. The fallback comes
    // from the slot's type, so the same nullptr means "refuse to finish" in the update slot but
    // "agree to give way" in the interrupt slot.
    constexpr Slot(std::nullptr_t) : handler(kNoCommand) {}
    // A null pointer that already has the type Handler selects this overload and stays null in the
    // row. Only the literal nullptr brings in the shared answer.
    constexpr Slot(Handler given) : handler(given) {}
};

/// A row of the players' table; the slots not given take the shared answers of no command.
constexpr Row R(Slot<AssignHandler, AssignReturnFalse> start, Slot<AssignHandler, AssignReturnTrue> interrupt,
                Slot<AssignHandler, AssignReturnFalse> update, Slot<AssignHandler, AssignReturnFalse> check,
                Slot<AssignEventHandler, AssignEventIgnore> event = nullptr, AssignPrepareHandler prepare = nullptr)
{
    // The values are positional and must follow the field order of the row type. For example,
    // R(StanceAnimStart, nullptr, AssignReturnTrue, nullptr) yields StanceAnimStart,
    // AssignReturnTrue, AssignReturnTrue, AssignReturnFalse, AssignEventIgnore and a null prepare.
    // Prepare is a plain pointer, not a Slot, so unlike the other five it stays null when not
    // given.
    return {start.handler, interrupt.handler, update.handler, check.handler, event.handler, prepare};
}

// The player rows, from the command routines and the step handlers.
constexpr std::array<AssignHandlerRow, kPlayerOpcodes> PlayerRows()
{
    std::array<AssignHandlerRow, kPlayerOpcodes> rows{};
    // Gives every opcode a full set of callable handlers before the real rows go in, so one left
    // without an assignment below would still answer as no command.
    rows.fill(kNoCommand);
    // Opcode 0 of the players is more than the filler row: it keeps the shared start and interrupt
    // answers but has an update and a check of its own. The other four tables leave their row 0 as
    // the plain filler.
    rows[0] = R(nullptr, nullptr, AfterPlayCheckOnly, CheckPlayerInput);
    // A copy by value, so row 0 has to be set first, and a change made to it further down would
    // not reach row 95. The same holds for rows 14 and 98, which copy 13 and 97.
    rows[95] = rows[0];
    rows[1] = R(RunWithBallStart, RunWithBallInterrupt, RunWithBallUpdate, RunWithBallCheck, RunWithBallEvent);
    rows[2] = R(RushStart, RushInterrupt, RushUpdate, CheckRushInput, RushFlipEvent);
    rows[3] = R(MoveByStart, MoveLegInterrupt, MoveByUpdate, CheckPlayerInput, MoveByMirror, DirectionMirror);
    // Differs from opcode 3 only in update and check. Start, interrupt, event and prepare are
    // shared, so a change to any of those handlers affects both commands.
    rows[4] = R(MoveByStart, MoveLegInterrupt, MoveByStraightUpdate, CheckCarrierInput, MoveByMirror, DirectionMirror);
    rows[5] = R(StaggerStart, StaggerInterrupt, StaggerUpdate, PollUserControl);
    rows[6] = R(FaceStart, nullptr, FaceUpdate, nullptr);
    rows[7] = R(LineUpStart, nullptr, LineUpUpdate, LineUpCheck, WalkerMirror);
    // With AssignReturnTrue as its update, the command ends at its first update if start has not
    // already ended it; the work lies in start. Opcode 9 follows the same pattern without a check.
    rows[8] = R(Reaction68Start, nullptr, AssignReturnTrue, CheckCarrierInput);
    rows[9] = R(StanceAnimStart, nullptr, AssignReturnTrue, nullptr);
    // The refusal to be interrupted has to be written out as AssignReturnFalse, because nullptr in
    // this slot would mean the opposite. Opcodes 11, 12, 88 and 89 do the same, so each of them
    // runs until its own start or update reports that it is done.
    rows[10] = R(KnockDownStart, AssignReturnFalse, KnockDownUpdate, KnockDownCheck);
    rows[11] = R(GetUpStart, AssignReturnFalse, GetUpUpdate, GetUpCheck);
    rows[12] = R(DiveStart, AssignReturnFalse, DiveUpdate, DiveCheck);
    rows[13] = R(HuddleStart, nullptr, MoveToSpotUpdate, nullptr, WalkerMirror);
    rows[14] = rows[13];
    rows[15] = R(PassActionStart, PassActionInterrupt, PassActionUpdate, PassActionCheck);
    rows[16] = R(TackledStart, TackledInterrupt, TackledUpdate, TackledCheck);
    rows[17] = R(TacklerStart, TacklerInterrupt, TacklerUpdate, CheckInputUnlessHolder);
    rows[18] = R(PassPlayStart, PassPlayInterrupt, PassPlayUpdate, PassInputCheck, nullptr, PassPlayPrepare);
    // A leg keeps the bearing move's state, so a field that turns in mid-leg (a kick changing hands) turns its end too;
    // so does the look-back leg (90).
    rows[19] = R(RouteLegStart, RouteLegInterrupt, RouteLegUpdate, CheckPlayerInput, MoveByMirror, DirectionMirror);
    rows[20] = R(RouteCutStart, nullptr, RouteCutUpdate, CheckPlayerInput, nullptr, RouteCutPrepare);
    rows[21] = R(ScrambleStart, nullptr, ScrambleUpdate, CheckPlayerInput);
    rows[22] = R(ManCoverageStart, nullptr, ManCoverUpdate, CheckCoverageInput, nullptr, ManCoverPrepare);
    rows[23] = R(FieldKickStart, nullptr, FieldKickUpdate, CheckPlayerInput);
    rows[24] = R(BallReactStart, nullptr, BallReactUpdate, CheckDefenderInput);
    rows[25] = R(PitchStart, PitchInterrupt, PitchUpdate, nullptr, nullptr, PitchPrepare);
    // Borrows the update of opcode 0 but has no check, so the player input check made there does
    // not happen through this row.
    rows[26] = R(HandOffPlanStart, nullptr, AfterPlayCheckOnly, nullptr, nullptr, HandOffPlanPrepare);
    rows[27] = R(TakeHandOffStart, nullptr, TakeHandOffUpdate, nullptr, nullptr, DirectionMirror);
    rows[28] = R(CatchMoveStart, CatchMoveInterrupt, CatchMoveUpdate, CheckDefenderSwitch);
    rows[29] = R(DropFallStart, nullptr, DropFallUpdate, nullptr);
    rows[30] = R(BlitzLegStart, nullptr, BlitzLegUpdate, CheckCoverageInput, nullptr, DirectionMirror);
    rows[31] = R(PassBlockStart, PassBlockInterrupt, PassBlockUpdate, PassBlockCheck);
    rows[32] = R(PairedBlockStart, PairedBlockInterrupt, PairedBlockUpdate, PairedBlockCheck);
    // Interrupt and check are those of opcode 31, so RunBlockStart must leave the entity in a
    // state that the pass block handlers can work with. Opcodes 47 and 71 borrow the same
    // interrupt.
    rows[33] = R(RunBlockStart, PassBlockInterrupt, RunBlockUpdate, PassBlockCheck);
    rows[34] = R(JukeStart, nullptr, JukeUpdate, JukeCheck);
    rows[35] = R(SpinStart, SpinInterrupt, SpinUpdate, SpinCheck);
    rows[36] = R(LeapStart, LeapInterrupt, LeapUpdate, nullptr);
    // Opcodes 37 to 40 have one shape: their own start, update and prepare, with
    // CheckCoverageInput as the common check. That check also serves opcodes 22, 30 and 84, so
    // changing it reaches beyond the zones.
    rows[37] = R(ZoneFlatStart, nullptr, FlatZoneUpdate, CheckCoverageInput, nullptr, ZoneFlatPrepare);
    rows[38] = R(ZoneHookStart, nullptr, HookZoneUpdate, CheckCoverageInput, nullptr, ZoneHookPrepare);
    rows[39] = R(ZoneCurlFlatStart, nullptr, CurlFlatZoneUpdate, CheckCoverageInput, nullptr, ZoneCurlFlatPrepare);
    rows[40] = R(ZoneDeepStart, nullptr, DeepZoneUpdate, CheckCoverageInput, nullptr, ZoneDeepPrepare);
    rows[41] = R(PressStart, RouteJumpInterrupt, PressUpdate, PressCheck);
    rows[42] = R(AlignStart, DefensiveSetInterrupt, AlignUpdate, DefensiveSetUserSteer);
    rows[43] = R(ArmMoveStart, ArmMoveInterrupt, ArmMoveUpdate, ApplyUserInput);
    rows[44] = R(KickerSetStart, KickerSetInterrupt, KickerSetUpdate, nullptr);
    // Opcodes 45, 54 and 55 differ only in their start; KickInterrupt and KickUpdate serve all
    // three. Whatever sets one kind of kick apart from another must therefore be put in place by
    // its start.
    rows[45] = R(KickOffStart, KickInterrupt, KickUpdate, nullptr);
    rows[46] = R(ReturnKickStart, ReturnKickInterrupt, ReturnKickUpdate, ReturnKickCheck);
    rows[47] = R(PullStart, PassBlockInterrupt, PullUpdate, nullptr, nullptr, PullPrepare);
    rows[48] = kDoneAtOnce;
    rows[49] = R(AfterWhistleStart, AfterWhistleInterrupt, AfterWhistleUpdate, nullptr);
    rows[50] = R(ScriptedAnimStart, ScriptedAnimInterrupt, ScriptedAnimUpdate, nullptr);
    rows[51] = R(WaitThenBlockStart, nullptr, WaitThenBlockUpdate, WaitThenBlockCheck);
    rows[52] = R(TakeSnapStart, nullptr, TakeSnapUpdate, nullptr, nullptr, TakeSnapPrepare);
    rows[53] = R(HolderStart, nullptr, HolderUpdate, nullptr);
    rows[54] = R(PlaceKickStart, KickInterrupt, KickUpdate, nullptr);
    rows[55] = R(PuntStart, KickInterrupt, KickUpdate, nullptr);
    rows[56] = R(CatchTossStart, nullptr, CatchTossUpdate, nullptr);
    rows[57] = R(FieldBallStart, FieldBallInterrupt, FieldBallUpdate, FieldBallCheck);
    // Runs the same update as opcode 10 but, with nullptr as its interrupt, gives way when asked,
    // where opcode 10 refuses. KnockDownUpdate thus has to cope with the state left by either
    // start.
    rows[58] = R(StumbleStart, nullptr, KnockDownUpdate, CheckDefenderSwitch);
    rows[59] = R(TightropeStart, TightropeInterrupt, TightropeUpdate, TightropeCheck);
    rows[60] = R(BraceStart, nullptr, BraceUpdate, PollUserControl);
    rows[61] = R(FormationWalkStart, nullptr, FormationWalkUpdate, nullptr);
    rows[62] = R(AfterPlayReactionStart, AfterPlayReactionInterrupt, AfterPlayReactionUpdate, nullptr);
    rows[63] = R(MoveToPointStart, nullptr, MoveToPointUpdate, nullptr, WalkerMirror);
    // Start is the only handler of its own. Since the shared update never finishes, the command
    // can end by itself only if SetFlagStart answers done; otherwise it holds until it is
    // interrupted.
    rows[64] = R(SetFlagStart, nullptr, nullptr, nullptr);
    rows[65] = R(SpikeStart, nullptr, SpikeUpdate, nullptr);
    rows[66] = R(TakeKneeStart, TakeKneeInterrupt, TakeKneeUpdate, nullptr);
    rows[67] = R(CarryPathStart, MoveLegInterrupt, CarryPathUpdate, nullptr, nullptr, DirectionMirror);
    rows[68] = R(SetStanceStart, SetStanceInterrupt, SetStanceUpdate, nullptr);
    rows[69] = R(CadenceStart, CadenceInterrupt, CadenceUpdate, nullptr);
    // No start of its own, so the shared answer lets it run straight on to its update. Opcodes 78
    // and 88 begin in the same way, and their updates cannot count on any setup from a start
    // handler.
    rows[70] = R(nullptr, WaitOutInterrupt, WaitOutUpdate, nullptr);
    // Same row as opcode 47 apart from the start, so PullUpdate and PullPrepare serve both
    // commands.
    rows[71] = R(PullOrStay, PassBlockInterrupt, PullUpdate, nullptr, nullptr, PullPrepare);
    rows[72] = R(InjuredStart, InjuredInterrupt, InjuredUpdate, PollUserControl);
    rows[73] = R(GoDownStart, GoDownInterrupt, GoDownUpdate, nullptr);
    // No slot of this row ever reports done and its interrupt refuses, so neither the command
    // itself nor a request to give way ends it.
    rows[74] = kHeldRefusing;
    // kHeld equals the filler row, so this loop leaves the values as they were and marks these six
    // as held commands. The list passes over 78 and 79, which have handlers of their own just
    // below.
    for (uint8_t op : {75, 76, 77, 80, 81, 82})
        rows[op] = kHeld;
    rows[78] = R(nullptr, ScriptedStandInterrupt, ScriptedStandUpdate, nullptr);
    rows[79] = R(SpotBallStart, SpotBallInterrupt, SpotBallUpdate, nullptr, WalkerMirror);
    rows[83] = R(SnapperStart, nullptr, WaitForSignalUpdate, nullptr);
    rows[84] = R(QbSpyStart, nullptr, SpyUpdate, CheckCoverageInput);
    rows[85] = R(ArmSwitchStart, nullptr, ArmSwitchUpdate, ArmSwitchCheck);
    rows[86] = R(StanceStart, nullptr, StanceUpdate, FormationStanceCheck);
    rows[87] = R(CatchWindowStart, nullptr, CatchWindowUpdate, CatchWindowCheck);
    // Start runs on, interrupt refuses and only ClearBehindUpdate can report the end, so the
    // command lasts until that update says so.
    rows[88] = R(nullptr, AssignReturnFalse, ClearBehindUpdate, CheckPlayerInput);
    rows[89] = R(ReactionCodeStart, AssignReturnFalse, HoldBeforeGetUpUpdate, nullptr);
    // Takes the mirror event of the moves at opcodes 3, 4 and 19, but prepares with its own
    // LookRoutePrepare instead of DirectionMirror.
    rows[90] = R(LookRouteStart, LookRouteInterrupt, LookRouteUpdate, CheckPlayerInput, MoveByMirror, LookRoutePrepare);
    rows[91] = R(ManTurnStart, ManTurnInterrupt, ManTurnUpdate, CheckPlayerInput);
    rows[92] = R(GetOffStart, GetOffInterrupt, GetOffUpdate, CheckInputUnlessHolder);
    rows[93] = R(ReadPauseStart, ReadPauseInterrupt, ReadPauseUpdate, CheckDefenderInput);
    rows[94] = R(PreSnapReadStart, nullptr, PreSnapReadUpdate, CheckPlayerInput, nullptr, PreSnapReadPrepare);
    // Shares ExchangeInterrupt with opcodes 97 and 98, so the interrupt has to handle an entity
    // set up by either PivotStart or ExchangeStart.
    rows[96] = R(PivotStart, ExchangeInterrupt, PivotUpdate, nullptr, nullptr, PivotPrepare);
    rows[97] = R(ExchangeStart, ExchangeInterrupt, ExchangeUpdate, ExchangeCheck, nullptr, ExchangePrepare);
    rows[98] = rows[97];
    rows[99] = R(QuickHandOffStart, nullptr, QuickHandOffUpdate, nullptr);
    return rows;
}

// Being constexpr, the array is filled by the compiler, and an index beyond kPlayerOpcodes - 1,
// such as 100, fails to compile instead of writing past the end. Its static storage is also what
// lets the table below take its address as a constant.
constexpr auto kPlayerRows = PlayerRows();
/// Face a heading, opcode 1 of every kind but the players: it finishes at its first update.
constexpr AssignHandlerRow kFace = {FaceStart, AssignReturnTrue, FaceUpdate, AssignReturnFalse, AssignEventIgnore};

// Every check slot here is AssignReturnFalse, so no referee command holds through its check. Only
// opcodes 13, 14, 16 and 17 bring an interrupt handler; the others agree to give way at once.
// These rows bypass R, so each slot needs a real handler: a nullptr would stay null.
constexpr std::array<AssignHandlerRow, kRefereeOpcodes> kRefereeRows = [] {
    std::array<AssignHandlerRow, kRefereeOpcodes> rows{};
    rows.fill(kNoCommand);
    rows[1] = kFace;
    rows[2] = {RefereeDelayedAnimationStart, AssignReturnTrue, RefereeDelayedAnimation, AssignReturnFalse,
               AssignEventIgnore};
    rows[3] = {RefereeSignalStart, AssignReturnTrue, RefereeSignal, AssignReturnFalse, RefereeSignalEvent};
    // One row for opcodes 4 to 8, both ends included. The five rows are identical and carry
    // nothing that tells the opcodes apart, so any difference must come from what the handlers
    // read elsewhere.
    constexpr AssignHandlerRow position = {RefereePositionStart, AssignReturnTrue, RefereePositionUpdate,
                                           AssignReturnFalse, AssignEventIgnore};
    for (size_t opcode = 4; opcode <= 8; ++opcode)
        rows[opcode] = position;
    rows[9] = {RefereeFetchBallStart, AssignReturnTrue, RefereeFetchBallUpdate, AssignReturnFalse, AssignEventIgnore};
    rows[10] = {RefereeSpotWalkStart, AssignReturnTrue, RefereeSpotWalk, AssignReturnFalse, AssignEventIgnore};
    rows[11] = {RefereeSpotBallStart, AssignReturnTrue, RefereeSpotBall, AssignReturnFalse, AssignEventIgnore};
    rows[12] = {RefereeThrowToPointStart, AssignReturnTrue, RefereeThrowToPoint, AssignReturnFalse, AssignEventIgnore};
    rows[13] = {RefereeThrowToOfficialStart, RefereeThrowToOfficialInterrupt, RefereeThrowToOfficial, AssignReturnFalse,
                AssignEventIgnore};
    rows[14] = {RefereeFlagStart, RefereeFlagInterrupt, RefereeFlagUpdate, AssignReturnFalse, RefereeFlagMirror};
    // Shares the update RefereeReceive with opcode 19; the two commands differ only in how they
    // start.
    rows[15] = {RefereeReceiveStart, AssignReturnTrue, RefereeReceive, AssignReturnFalse, AssignEventIgnore};
    rows[16] = {RefereeSignalScene, RefereeSignalSceneInterrupt, RefereeSignalStep, AssignReturnFalse,
                AssignEventIgnore};
    // The same three handlers as player opcode 50, so they must work for an entity of either kind.
    rows[17] = {ScriptedAnimStart, ScriptedAnimInterrupt, ScriptedAnimUpdate, AssignReturnFalse, AssignEventIgnore};
    rows[18] = {RefereeWalkGestureStart, AssignReturnTrue, RefereeWalkGesture, AssignReturnFalse, AssignEventIgnore};
    rows[19] = {RefereeReceiveWaitStart, AssignReturnTrue, RefereeReceive, AssignReturnFalse, AssignEventIgnore};
    rows[20] = {RefereeGoalPostSignalStart, AssignReturnTrue, RefereeGoalPostSignal, AssignReturnFalse,
                AssignEventIgnore};
    // The same row as opcode 3, written out again, so a change to one has to be made in both
    // places if they are to stay alike.
    rows[21] = {RefereeSignalStart, AssignReturnTrue, RefereeSignal, AssignReturnFalse, RefereeSignalEvent};
    return rows;
}();
// Every row here agrees to an interrupt, holds nothing through its check and ignores events, so
// start and update carry all the behaviour.
constexpr std::array<AssignHandlerRow, kBallBoyOpcodes> kBallBoyRows = [] {
    std::array<AssignHandlerRow, kBallBoyOpcodes> rows{};
    rows.fill(kNoCommand);
    rows[1] = kFace;
    rows[2] = {BallBoyStandStart, AssignReturnTrue, BallBoyStandUpdate, AssignReturnFalse, AssignEventIgnore};
    rows[3] = {BallBoyFetchStart, AssignReturnTrue, BallBoyFetchUpdate, AssignReturnFalse, AssignEventIgnore};
    rows[4] = {BallBoyBringStart, AssignReturnTrue, BallBoyBringUpdate, AssignReturnFalse, AssignEventIgnore};
    // The TwoPartGesture pair is shared across kinds: it is opcode 5 here and for the staff, but
    // opcode 4 for the chain gang. Opcode numbers therefore have no common meaning between tables.
    rows[5] = {TwoPartGestureStart, AssignReturnTrue, TwoPartGesture, AssignReturnFalse, AssignEventIgnore};
    return rows;
}();
// As with the ball boys, no row has an interrupt, check or event handler of its own, so each of
// these commands can be cut off at any point between its start and its end.
constexpr std::array<AssignHandlerRow, kChainGangOpcodes> kChainGangRows = [] {
    std::array<AssignHandlerRow, kChainGangOpcodes> rows{};
    rows.fill(kNoCommand);
    rows[1] = kFace;
    rows[2] = {ChainTakePositionStart, AssignReturnTrue, ChainTakePositionUpdate, AssignReturnFalse, AssignEventIgnore};
    rows[3] = {ChainPlantStart, AssignReturnTrue, ChainPlantUpdate, AssignReturnFalse, AssignEventIgnore};
    rows[4] = {TwoPartGestureStart, AssignReturnTrue, TwoPartGesture, AssignReturnFalse, AssignEventIgnore};
    rows[5] = {ChainPickUpStart, AssignReturnTrue, ChainPickUpUpdate, AssignReturnFalse, AssignEventIgnore};
    return rows;
}();
constexpr std::array<AssignHandlerRow, kStaffOpcodes> kStaffRows = [] {
    std::array<AssignHandlerRow, kStaffOpcodes> rows{};
    rows.fill(kNoCommand);
    rows[1] = kFace;
    // Has no setup of its own: the shared start answer lets it run, and StaffIdle does the work
    // and decides whether it ever finishes.
    rows[2] = {AssignReturnFalse, AssignReturnTrue, StaffIdle, AssignReturnFalse, AssignEventIgnore};
    rows[3] = {StaffSceneStart, StaffSceneInterrupt, StaffSceneUpdate, AssignReturnFalse, AssignEventIgnore};
    // The only staff row that reacts to events, through StaffPaceMirror; the others ignore them.
    rows[4] = {StaffPaceStart, StaffPaceInterrupt, StaffPaceUpdate, AssignReturnFalse, StaffPaceMirror};
    rows[5] = {TwoPartGestureStart, AssignReturnTrue, TwoPartGesture, AssignReturnFalse, AssignEventIgnore};
    rows[6] = {StaffReactStart, AssignReturnTrue, StaffReactUpdate, AssignReturnFalse, AssignEventIgnore};
    rows[7] = {StaffTurnAwayStart, AssignReturnTrue, StaffTurnAwayUpdate, AssignReturnFalse, AssignEventIgnore};
    return rows;
}();

// The count must be the size of the very array that the pointer refers to, since the pointer alone
// carries no length. Using the same constant for both keeps them in step when an opcode is added.
// Players have their own script slot count, while the other four kinds share one.
constexpr AssignTable kPlayerTable = {kPlayerOpcodes, kPlayerScriptSlots, kPlayerRows.data()};
constexpr AssignTable kRefereeTable = {kRefereeOpcodes, kOtherScriptSlots, kRefereeRows.data()};
constexpr AssignTable kBallBoyTable = {kBallBoyOpcodes, kOtherScriptSlots, kBallBoyRows.data()};
constexpr AssignTable kChainGangTable = {kChainGangOpcodes, kOtherScriptSlots, kChainGangRows.data()};
constexpr AssignTable kStaffTable = {kStaffOpcodes, kOtherScriptSlots, kStaffRows.data()};

}  // namespace

// The reference stays valid for the whole run, and as the table is a compile-time constant it can
// be used even while other static objects are being initialised.
const AssignTable& PlayerCommandTable()
{
    return kPlayerTable;
}

const AssignTable& RefereeCommandTable()
{
    return kRefereeTable;
}

const AssignTable& BallBoyCommandTable()
{
    return kBallBoyTable;
}

const AssignTable& ChainGangCommandTable()
{
    return kChainGangTable;
}

const AssignTable& StaffCommandTable()
{
    return kStaffTable;
}

// Passes the address of the static table, not a copy, so nothing has to be freed later. The kind
// is taken as given and not compared with the table: a wrong value would register the player rows
// under another kind.
void AssignInstallPlayerTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kPlayerTable);
}

void AssignInstallRefereeTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kRefereeTable);
}

void AssignInstallBallBoyTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kBallBoyTable);
}

void AssignInstallChainGangTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kChainGangTable);
}

void AssignInstallStaffTable(AssignKind kind)
{
    AssignRegisterTable(kind, &kStaffTable);
}

// Names only the kind, not the table, so it acts on whatever kind the caller passes and nothing
// ties it to the staff rows. The table itself is static and remains available through
// StaffCommandTable, ready to be installed again.
void AssignRemoveStaffTable(AssignKind kind)
{
    AssignUnregisterTable(kind);
}

}  // namespace match
