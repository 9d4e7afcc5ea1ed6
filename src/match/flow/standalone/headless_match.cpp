#include "match/flow/standalone/headless_match.h"

#include "anim/bank_table.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/contact/field_injuries.h"
#include "match/assign/contact/static_collision.h"
#include "match/assign/crew/scene_selection.h"
#include "match/assign/presnap/snap.h"
#include "match/camera/camera_block.h"
#include "match/control/side_control.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/blocking/snap_pressure.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/coverage/reactions.h"
#include "match/engine/environment.h"
#include "match/engine/kicking/kick_launch.h"
#include "match/engine/kicking/kick_meter.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/motivation.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/game_info_copy.h"
#include "match/flow/records/match_records.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/people/play_by_play.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/setup/game_options.h"
#include "match/setup/match_bringup.h"
#include "match/setup/match_teams.h"
#include "match/setup/playbook_loader.h"
#include "match/setup/stadium_statics.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/collision.h"
#include "match/world/contact/goal_posts.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/contact/tackle_measures.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/match_services.h"
#include "match/world/people/feel.h"
#include "match/world/presnap/critical_moments.h"
#include "match/world/presnap/game_intf.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/strategies.h"
#include "match/world/presnap/substitutions.h"
#include "pending/match.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "core/state/tick_clock.h"
#include "franchise/data/game_state.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/personnel/players/player_records.h"
#include "franchise/staff/owner/owner_match_state.h"
#include "tdb/query.h"

#include <optional>
#include <string>
#include <utility>

namespace match {
namespace {

constexpr uint8_t kBalls = 3;

/// A season's games on the field: their seeds' base, and why the last one could not be played.
struct FieldGames {
    uint32_t seed = 1;
    /// The quarters of every game on the field in place of the league's option, for a career played quickly.
    std::optional<int32_t> quarterOption;
    BetweenPlaysClock betweenPlays = BetweenPlaysClock::AsGameOption;
    std::string failure;
};
FieldGames fieldGames;

/// The match being played: what its start steps take from its options, and what it keeps as it goes.
struct MatchRun {
    /// The quarter length that the clock starts with, from the game option of the match.
    int32_t quarterLength = kModuleQuarterLength;
    BetweenPlaysClock betweenPlays = BetweenPlaysClock::AsGameOption;
    /// The play-by-play lines of the match, as they are written and retold.
    std::optional<PlayByPlayTranscript> transcript;
    /// Whether the match made the angle tables (a program that made them already keeps them).
    bool ownAngleTables = false;
    /// Why a start step that reads a data item refused it.
    std::string startFault;
    /// Whether the match's group counted as running before this match set it, which its end gives back.
    bool inGameBefore = false;
};
MatchRun run;

struct StartStep {
    const char* what;
    bool (*start)();
};

void KeepPlayByPlayLine(PlayByPlayNote note, std::string_view line)
{
    if (run.transcript)
        run.transcript->Note(note, line);
}

/// The tick clock counts the match's frames, as a watched match's does: each feeds it one tick and takes one step.
constexpr int32_t kFrameTicksPerStep = 1;

bool StartRandom(uint32_t seed)
{
    return core::CreateRandomStreams(core::kRandomStreamCount, seed) != nullptr;
}

/// The match's own blocks and the on-field world's, in the order in which the match's modules start.
const StartStep kStartSteps[] = {
    // The count of frames that stamps a ball's release and alternates the blocking passes; first, so that no
    // module reads a clock left from a match before.
    {"the tick clock", [] { return core::TickClockRegister(kFrameTicksPerStep) != nullptr; }},
    // The motion and the animation turn through the angle tables; a second start (the program made them already)
    // only reports that they are there.
    {"the angle tables",
     [] {
         run.ownAngleTables = core::AngleMathInit() == core::ErrorCode::Ok;
         return core::AngleSin(core::kQuarterTurn) == 1.0f;
     }},
    {"the game options",
     [] {
         OptgTableBuild();
         if (run.betweenPlays == BetweenPlaysClock::RunsOn)
             OptgSet(kAcceleratedClockOption, 1);
         return OptgReady();
     }},
    // The player-skill sliders of the game options shape both sides' contests as they do in a watched match: a
    // match between computers plays by the computer's set. The route memory starts empty, so that a match learns
    // nothing from the one played before it in the same run.
    {"the custom AI sliders", [] { return CustomAiStart(); }},
    {"the computer's route memory",
     [] {
         RouteMemoryReset();
         return true;
     }},
    {"the command tables",
     [] {
         AssignTablesCreate(kAssignKindCount);
         return true;
     }},
    {"the in-play event list", [] { return IGStateCreateList(); }},
    {"the play-by-play",
     [] {
         SetPlayByPlaySink(KeepPlayByPlayLine);
         PlayByPlayInit();
         return true;
     }},
    // The animation interface goes before the people, whose handler tables it gives their callbacks.
    {"the animation interface", [] { return AnimintfStart(); }},
    // The people's moods after each play come from the feel table of the animation data file.
    {"the feel table", [] { return FeelInit(anim::AnimBankResContext(), run.startFault); }},
    // Each kind of collision object gets its number of primitives before any object of the kind is made: a ball
    // made without its primitive is never touched by a hand.
    {"the collision kinds",
     [] {
         CldKindsRegister();
         return true;
     }},
    // As the ball module starts in a watched match: the block, then ball 0 made the current ball.
    {"the balls",
     [] {
         if (!BallArrayRegister(kBalls))
             return false;
         BallModuleStart();
         return true;
     }},
    // The goal posts and their nets stand in the stadium's static set, which a kicked ball meets.
    {"the static collision set",
     [] {
         GoalPostsRegister();
         return ScolRegister() != nullptr;
     }},
    // Each population's module installs its command table and animation handlers with its block; the chain gang and
    // the ball boys start their sideline scripts as they register, so their tables go in first.
    {"the players", StartFieldPlayers},
    {"the referees", StartReferees},
    {"the chain gang", StartChainGang},
    {"the ball boys", StartBallBoys},
    {"the teams", [] { return TeamDbLoad() == franchise::DbResult::Ok; }},
    // The owner's upgrades of the home stadium and the teams' trainers, when the game is played in owner mode.
    {"the owner mode's match state", [] { return franchise::OwnerModeStateInit(); }},
    // The game day's weather: its wind carries the kicks, the stadium's sky and surface follow it, and rain or a dome
    // changes how the balls grip and bounce.
    {"the game day's weather",
     [] {
         if (!BuildGameWeather(0))
             return false;
         BallsApplyWeather();
         return true;
     }},
    // Each side's head skivor stands on his sideline as he does in a watched match, bound to his team's row, so that
    // the talks, the coin toss, the reviews and the moods after a play find him; a drill brings the first side's
    // alone.
    {"the sideline staff", BuildMatchStaff},
    // The home team's stadium, which the scene shows and the match keeps.
    {"the stadium statics", [] { return StadiumStaticsSetup() == franchise::DbResult::Ok; }},
    {"the game clock", [] { return ClockInit(run.quarterLength, kModuleClockTick) != nullptr; }},
    // The players' fatigue through the match, which wears their ratings down and makes a tired man easier to hurt.
    {"the fatigue",
     [] {
         FatigueRegister();
         return GetFatigueState() != nullptr;
     }},
    // The game's skill level, which shapes the ratings and contests of a side that a person plays.
    {"the skill levels",
     [] {
         GameSkillRegister();
         return GetGameSkillState() != nullptr;
     }},
    // The match's injuries: without the block no hit can injure anybody, and none reaches the franchise.
    {"the injuries", [] { return InjuryRegister() != nullptr; }},
    // The play engine's per-play records: without them its steps write to a scratch record that each read starts
    // afresh, and a fall, a block or a catch under way is forgotten from one call to the next.
    {"the play engine's records",
     [] {
         RegisterPlayerPlayStates();
         RegisterBlockState();
         RegisterCatchState();
         return RegisterPlayEngineRecords();
     }},
    // The kick meter's power and aim are the kicking play's; without its block a kick reads the meter that the last
    // kick of the match before left behind.
    {"the kick meter", [] { return KickMeterRegister() && KickLaunchRegister(); }},
    // The players' motivation, loaded from their rows, fades through the match and goes on their ratings each play.
    {"the motivation",
     [] {
         RegisterMotivationState();
         return GetMotivationState() != nullptr;
     }},
    {"the critical moments", [] { return CritInit(); }},
    // The replay's events are read by the rules, for a play's yards and the scenes after it: the recorder keeps them
    // as it does in a watched match, though no frames are captured.
    {"the replay recorder", [] { return ReplayModuleStart(); }},
    // The post-play sequence of scenes and the instant replay; it starts the actor scenes when the host has bound
    // them (SetCelebrationHooks).
    {"the celebrations", [] { return CelebrationRegister() != nullptr; }},
    {"the substitutions",
     [] {
         SubstitutionsInit();
         return true;
     }},
    {"the man in motion", [] { return MotionManRegister(); }},
    // The sideline instructions start clear, with the game-long ones a practice kept in STGY.
    {"the sideline strategies", [] { return StrategyModuleInit() == franchise::DbResult::Ok; }},
    // The scripts that a side changes between the call and the snap: the defence's audibles, which its coverage list
    // stores, and the offense's hot routes, which the computer converts at the snap.
    {"the hot routes and audibles", [] { return HotRtModuleStart(); }},
    {"the scrimmage rules", [] { return ScrimRulesModuleStart(); }},
    {"the penalties", [] { return PenaltyInit() != nullptr; }},
    {"the play information", [] { return PlayInfoInit() != nullptr; }},
    // The defence's pursuit roles and orders, which send each defender after the carrier by his own technique:
    // without the block every defender takes the first technique and nobody contains, trails or chases.
    {"the pursuit",
     [] {
         PursuitRegister(kPursuitCount);
         return PursuitBlock() != nullptr;
     }},
    // The big hits that the computer's defenders and carriers try: without the block no attempt starts and none
    // forces a tackle, a break or a whiff.
    {"the big hits", [] { return RamholdInit(); }},
    {"the playbooks block", StartMatchPlaybookBlock},
    {"the play selection", [] { return RegisterPlaySelection(); }},
    // The option routes that a receiver's read of the defence before the snap chooses from, and the custom hot routes.
    {"the route options", [] { return LoadRouteOptions(); }},
    {"the playbooks",
     [] {
         if (AttachPlaybooksOfGameInfo())
             return true;
         run.startFault = PlaybookAttachFault();
         return false;
     }},
    {"the game cameras", [] { return CameraBlockRegister(0) != nullptr; }},
    {"the side control slots", [] { return SideControlStart() != nullptr; }},
    // The pass mode that a user's passer holds; nobody holds it in a match of two computers, but the pocket and the
    // vision cone read it.
    {"the game interface", [] { return GameIntfRegister() != nullptr; }},
    {"the play engine's match-long memories",
     [] {
         if (!RegisterMatchMemories())
             return false;
         ResetMatchMemories();
         return true;
     }},
    {"the play phases", [] { return GamePlayPhasesStart(); }},
};

/// What tells a match that moves from one that stands still: its phase, quarter, game-clock second and plays.
class MatchProgress {
public:
    /// True once nothing of it has changed for `frames` frames.
    bool Stalled(const HeadlessMatchOutcome& outcome, int64_t frames)
    {
        const std::array<int64_t, 4> now{static_cast<int64_t>(CurrentPlayPhase()), ClockQuarter(),
                                         ClockTimerCount(ClockTimer::GameClock), outcome.plays};
        if (now != last_) {
            last_ = now;
            since_ = outcome.frames;
        }
        return outcome.frames - since_ >= frames;
    }

private:
    std::array<int64_t, 4> last_{-1, -1, -1, -1};
    int64_t since_ = 0;
};

/// The points of each quarter from the scoring log: each entry holds both scores after it.
void QuarterPoints(HeadlessMatchOutcome& outcome)
{
    std::array<int32_t, 2> before{};
    int32_t quarter = 1;
    for (const ScoringLogEntry& entry : ScoringLogEntries()) {
        quarter = std::clamp<int32_t>(entry.quarter, 1, 5);
        const std::array<int32_t, 2> after{entry.scoreSide0, entry.scoreSide1};
        for (size_t side = 0; side < 2; ++side) {
            outcome.quarterPoints[side][static_cast<size_t>(quarter - 1)] += after[side] - before[side];
            before[side] = after[side];
        }
    }
    // Points the log does not hold (a try scored after the log was full) count in the last quarter.
    for (size_t side = 0; side < 2; ++side)
        outcome.quarterPoints[side][static_cast<size_t>(quarter - 1)] += outcome.finalScore[side] - before[side];
}

void TearDown()
{
    ReleaseMatchStaff();
    BallModuleStop();
    CelebrationStop();
    ReplayModuleStop();
    SetOffenseCallChoice(nullptr);
    SetAnimCleanStop(true);
    AnimintfStop();
    FeelShutdown();
    StaticsRelease();
    EnvShutdown();
    franchise::OwnerModeStateShutdown();
    ScolForget();
    CldKindsUnregister();
    SubstitutionsShutdown();
    HotRtModuleStop();
    if (std::exchange(run.ownAngleTables, false))
        (void)core::AngleMathShutdown();
    AssignTablesDestroy();
    OptgReadyClear();
    CustomAiStop();
    RouteMemoryReset();
    GamePlayPhasesStop();
    SideControlStop();
    GameIntfRelease();
    CameraBlockRelease();
    PlayInfoRelease();
    PursuitUnregister();
    DetachMatchPlaybooks();
    ForgetPlaySelection();
    PlaybookBlockRelease();
    FreeRouteOptions();
    PenaltyRelease();
    ScrimmageRelease();
    PlayHistory::Destroy();
    IGStateFreeList();
    MatchStateDestroy();
    IGStateReleaseRegistry();
    TeamDbClear();
    PlayByPlayRelease();
    SetPlayByPlaySink(nullptr);
    run.transcript.reset();
    // What the franchise answered during the match (its game mode, its week) was kept for the match alone.
    franchise::ResetGameStateCaches();
    franchise::SetInGameRunning(run.inGameBefore);
}

}  // namespace

HeadlessMatchOutcome PlayHeadlessMatch(const HeadlessMatchOptions& options)
{
    HeadlessMatchOutcome outcome;
    run.inGameBefore = franchise::IsInGameRunning();
    const auto fail = [&](const std::string& why) {
        outcome.stopReason = why;
        TearDown();
        return outcome;
    };
    if (franchise::GameInfoSetTeam(franchise::MatchSide::Home, options.homeTeam) != franchise::DbResult::Ok ||
        franchise::GameInfoSetTeam(franchise::MatchSide::Away, options.awayTeam) != franchise::DbResult::Ok)
        return fail("the game-info row could not take the two teams");
    // A headless match is a fresh game: the game-info row's unplayed scores would otherwise start it at 255 each.
    if (franchise::GameInfoSetScore(franchise::MatchSide::Home, 0) != franchise::DbResult::Ok ||
        franchise::GameInfoSetScore(franchise::MatchSide::Away, 0) != franchise::DbResult::Ok)
        return fail("the game-info row could not take the opening scores");
    if (options.setUpBy == MatchSetUpBy::Match) {
        bool ready = false;
        const franchise::MatchRequest request{franchise::GameStart::Fresh, franchise::MatchVenue::Field};
        if (franchise::MatchSetUp(request, ready) != franchise::DbResult::Ok || !ready)
            return fail("the franchise could not set the match up");
        // Its points by quarter start afresh too: the rows of an earlier match of the same game number would be
        // counted as quarters of this one, and fill the table.
        if (const tdb::DbResult cleared = QuarterScoresClearGame(); cleared != tdb::DbResult::Ok)
            return fail("the quarter scores of an earlier play of the game could not be removed: " +
                        std::string(tdb::ToString(cleared)));
    }
    // From here the match's group counts as running, as the watched match's does once its modules start: the staff
    // stand on the sideline and the franchise reads its game-day tables.
    franchise::SetInGameRunning(true);
    franchise::ResetGameStateCaches();
    run.quarterLength = QuarterLengthFromOption(options.quarterOption);
    run.betweenPlays = options.betweenPlays;
    if (MatchStateCreate() == nullptr)
        return fail("the match's state arena could not be made");
    run.transcript.emplace(outcome.playByPlay);
    if (!StartRandom(options.seed))
        return fail("the match's random streams could not be made");
    run.startFault.clear();
    for (const StartStep& step : kStartSteps)
        if (!step.start()) {
            const std::string& fault = !run.startFault.empty() ? run.startFault : AnimBanksFault();
            return fail(std::string(step.what) + " could not start" + (fault.empty() ? "" : ": " + fault));
        }
    StartMatchLogs();
    SetOffenseCallChoice(options.offenseCall);
    MatchPhasesBegin();
    MatchProgress progress;
    while (CurrentPlayPhase() != PlayPhase::None && outcome.frames < options.frameLimit) {
        if (progress.Stalled(outcome, options.stallFrames))
            break;
        const PlayPhase before = CurrentPlayPhase();
        // A headless frame is one tick of the frame clock; the match's step makes it two ticks of a sixtieth of a
        // second, or one in a critical play's slow motion.
        core::TickClockAddTime(kFrameTicksPerStep);
        (void)core::TickClockStep();
        (void)UpdatePlayPhaseFrame(MatchTimeStep());
        SoundDirectorFrame(kSoundDirectorTimeStep);
        if (before != PlayPhase::DuringPlay && CurrentPlayPhase() == PlayPhase::DuringPlay)
            ++outcome.plays;
        ++outcome.frames;
        if (options.observer)
            options.observer(outcome.frames);
    }
    outcome.finalScore = {ScrimScore(0), ScrimScore(1)};
    outcome.scoring.assign(ScoringLogEntries().begin(), ScoringLogEntries().end());
    QuarterPoints(outcome);
    outcome.checksum = MatchStateChecksum();
    if (const tdb::DbResult lost = QuarterScoresFailure(); lost != tdb::DbResult::Ok) {
        outcome.recordResult = lost;
        outcome.recordFailure = "the points of quarter " + std::to_string(QuarterScoresFailedQuarter()) +
                                " could not be written to TWQS: " + std::string(tdb::ToString(lost));
    }
    if (const tdb::DbResult lost = InjuryAgingFailure(); lost != tdb::DbResult::Ok && outcome.recordFailure.empty()) {
        outcome.recordResult = lost;
        outcome.recordFailure = "the match's injuries could not be aged in IGAM or read with their players: " +
                                std::string(tdb::ToString(lost));
    }
    if (const tdb::DbResult lost = LineUpLoadFailure(); lost != tdb::DbResult::Ok && outcome.recordFailure.empty()) {
        outcome.recordResult = lost;
        outcome.recordFailure = "a side's players could not be read for a line-up: " + std::string(tdb::ToString(lost));
    }
    if (const tdb::DbResult lost = PresetMatchupsLoadFailure();
        lost != tdb::DbResult::Ok && outcome.recordFailure.empty()) {
        outcome.recordResult = lost;
        outcome.recordFailure =
            "the defence's preset matchups could not be read from MLAS: " + std::string(tdb::ToString(lost));
    }
    if (const tdb::DbResult lost = KickerRatingFailure(); lost != tdb::DbResult::Ok && outcome.recordFailure.empty()) {
        outcome.recordResult = lost;
        outcome.recordFailure =
            "the offense's kicker could not be read from DCHT and PLAY: " + std::string(tdb::ToString(lost));
    }
    if (const tdb::DbResult lost = StatWriteFailure(); lost != tdb::DbResult::Ok && outcome.recordFailure.empty()) {
        outcome.recordResult = lost;
        outcome.recordFailure = "a statistic of the match could not be written (" + StatWriteFailedWhat() +
                                "): " + std::string(tdb::ToString(lost));
    }
    if (const tdb::DbResult lost = GameInfoCopyFailure(); lost != tdb::DbResult::Ok && outcome.recordFailure.empty()) {
        outcome.recordResult = lost;
        outcome.recordFailure = "the match could not keep " + core::ToString(GameInfoCopyFailedField()) +
                                " of GINF in step: " + std::string(tdb::ToString(lost));
    }
    outcome.finished = CurrentPlayPhase() == PlayPhase::None;
    // The match's end as the franchise keeps it, while the match is still there to read.
    const MatchRecordsKept kept = MatchRecordsEnd();
    if (kept.quarters != tdb::DbResult::Ok && outcome.recordResult == tdb::DbResult::Ok) {
        outcome.recordResult = kept.quarters;
        outcome.recordFailure = "the quarter rows could not be completed: " + std::string(tdb::ToString(kept.quarters));
    }
    if (kept.log != tdb::DbResult::Ok)
        outcome.gameLogFailure = "the game log could not be written: " + std::string(tdb::ToString(kept.log));
    if (!outcome.finished)
        outcome.stopReason =
            (outcome.frames < options.frameLimit
                 ? "the match stood still for " + std::to_string(options.stallFrames) + " frames"
                 : "the match did not reach its end in " + std::to_string(options.frameLimit) + " frames") +
            " (it stood in phase " + std::to_string(static_cast<int32_t>(CurrentPlayPhase())) + ", quarter " +
            std::to_string(ClockQuarter()) + ", " + std::to_string(ClockTimerCount(ClockTimer::GameClock)) +
            " s on the game clock, after " + std::to_string(outcome.plays) + " plays)";
    TearDown();
    return outcome;
}

}  // namespace match

namespace match {

void SetFieldGameSeed(uint32_t seed)
{
    fieldGames.seed = seed;
}

void SetFieldGameQuarterOption(std::optional<int32_t> quarterOption)
{
    fieldGames.quarterOption = quarterOption;
}

void SetFieldGameBetweenPlays(BetweenPlaysClock betweenPlays)
{
    fieldGames.betweenPlays = betweenPlays;
}

franchise::DbResult PlayFieldGame()
{
    using namespace core::literals;
    using namespace tdb::literals;
    int32_t home = 0;
    int32_t away = 0;
    int32_t game = 0;
    int32_t quarterOption = HeadlessMatchOptions{}.quarterOption;
    DB_TRY(franchise::GameInfoField("GHTG"_cc, home));
    DB_TRY(franchise::GameInfoField("GATG"_cc, away));
    DB_TRY(franchise::GameInfoField("SGNM"_cc, game));
    if (fieldGames.quarterOption)
        quarterOption = *fieldGames.quarterOption;
    else if (franchise::DbExec("select OQLN into ? from GOPT"_q, &quarterOption) != franchise::DbResult::Ok)
        quarterOption = HeadlessMatchOptions{}.quarterOption;
    HeadlessMatchOptions options;
    options.homeTeam = home;
    options.awayTeam = away;
    options.seed = fieldGames.seed + static_cast<uint32_t>(game);
    options.quarterOption = quarterOption;
    options.setUpBy = MatchSetUpBy::Season;
    options.betweenPlays = fieldGames.betweenPlays;
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    if (!outcome.finished) {
        // Named so that the match can be played again alone, with the same teams, seed and quarters.
        fieldGames.failure = outcome.stopReason + "; teams " + std::to_string(home) + " and " + std::to_string(away) +
                             ", seed " + std::to_string(options.seed) + ", quarter option " +
                             std::to_string(quarterOption);
        return franchise::DbResult::ResourceMissing;
    }
    if (!outcome.recordFailure.empty()) {
        fieldGames.failure = outcome.recordFailure + "; teams " + std::to_string(home) + " and " +
                             std::to_string(away) + ", seed " + std::to_string(options.seed);
        return outcome.recordResult;
    }
    DB_TRY(franchise::GameInfoSetScore(franchise::MatchSide::Home, outcome.finalScore[0]));
    DB_TRY(franchise::GameInfoSetScore(franchise::MatchSide::Away, outcome.finalScore[1]));
    return franchise::GameInfoSetField("GQTR"_cc, franchise::kQuarterMatchOver);
}

const std::string& FieldGameFailure()
{
    return fieldGames.failure;
}

}  // namespace match
