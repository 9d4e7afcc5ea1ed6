// The two draft days in the war room. The task keeps the draft's clock: each computer team picks when its clock runs
// down, the user has five hours for his pick, and a day that passes without him is drafted through at once. Which
// player a team takes, and whether a pick stands, is the draft's business; the draft screen reaches the task of the
// day through DraftDay().
#pragma once

#include "franchise/season/tasks/office_task.h"
#include "franchise/staff/draft/draft.h"

#include <optional>
#include <string>
#include <string_view>

namespace franchise {

class DraftDayTask final : public SceneTask {
public:
    using SceneTask::SceneTask;

    int32_t GetSceneId() const override { return kEnteringScene; }
    CharacterSetup GetCharacterSetup() const override;
    void Load(StateReader& in) override;
    /// The user has taken the board's candidate: the pick is made at the next tick, as when his time runs out.
    void GoOn() override;

    /// The draft screen's pick for the user's team. A pick that the commissioner turns down leaves the user on the
    /// clock, with a fresh clock, and tells him why.
    DbResult UserPicks(PlayerId player);
    /// Brings up the draft board over the war room, or takes it down. While it is up a computer team on the clock
    /// picks at once; the user's team on the clock, the day's end or the user's dismissal takes it down.
    void ShowBoard(bool shown);
    [[nodiscard]] bool BoardShown() const { return boardShown_; }
    /// While the user is on the clock, the player whom his staff would take; else the last player picked.
    [[nodiscard]] PlayerId CandidateId() const;
    /// The staff's question about the team's candidate is put: the HUD prompts for the pick, and the prompt goes
    /// again once the clock has run a while without the board.
    void PromptForPick();
    /// Asks the draft screen to redraw the ticker of picks.
    void UpdateTicker() const;
    /// "02:45": what is left of the clock of the team that is on it.
    [[nodiscard]] std::string ClockText() const;

    /// Where the day's draft stands: starting, the analyst's word, a computer team or the user on the clock, done.
    enum class Clock : int32_t { Start, Analyst, Cpu, User, Done };
    [[nodiscard]] Clock ClockState() const { return clock_; }

protected:
    DbResult OnBegin(const TaskRow& row) override;
    DbResult OnResume() override;
    DbResult OnTick() override;
    DbResult OnFinish() override;
    DbResult OnEnd(const TaskRow& row) override;
    DbResult OnSimulate(const TaskRow& row) override;

private:
    template <class Done, class Between>
    DbResult PickUntil(Done done, Between between);
    void SetUpWarRoom();
    DbResult StartDraft();
    DbResult Finish();
    DbResult MakePick();
    [[nodiscard]] bool CandidateStands(TeamId team) const;
    [[nodiscard]] std::string PickLine(PlayerId player) const;
    void ResetClock();
    DbResult PutNextTeamOnClock();
    DbResult UserOnClock();
    void CpuOnClock();
    DbResult TickStart();
    DbResult TickAnalyst();
    DbResult TickCpuClock();
    DbResult TickUserClock();
    DbResult TickDone();

    Clock clock_ = Clock::Start;
    int32_t elapsed_ = 0;
    int32_t cpuDelay_ = 0;
    bool firstDay_ = true;
    bool finished_ = false;
    bool active_ = false;
    bool boardShown_ = false;
    bool moviePending_ = false;
    bool prompting_ = false;
    bool simulating_ = false;
    bool loaded_ = false;
    int32_t undrafted_ = 0;
    PlayerId lastPicked_ = kNoPlayer;
    /// The day's row while the user has left the war room and its picks are made for everybody: the first of his
    /// picks that a run reports is headed by the day's task line, so that it stands under the draft day's date.
    std::optional<TaskRow> unheadedDay_;
    PlayerId candidate_ = kNoPlayer;
    DraftPickKind candidateKind_ = DraftPickKind::None;
    int32_t candidatePick_ = kNoPick;  ///< the pick for which the scouts named their candidate
};

/// The draft day's task object, which exists for as long as the task definitions do.
[[nodiscard]] DraftDayTask& DraftDay();

/// Keeps the draft screen's movie path, up to 128 characters, for the ticker's calls.
void DraftSetScreenPath(std::string_view path);
[[nodiscard]] const std::string& DraftScreenPath();

// What the draft screen shows of the running draft.

/// The round of the pick on the clock, from 0.
[[nodiscard]] int32_t DraftCurrentRound();
/// The prospects nobody has taken yet.
[[nodiscard]] int32_t DraftPoolCount();
/// The city of the team on the clock; kNoCityOnClock when there is none.
inline constexpr int32_t kNoCityOnClock = 999;
[[nodiscard]] int32_t DraftCityOnClock();
/// The team of the pick that many picks after the one on the clock; 0 is the team on the clock.
[[nodiscard]] TeamId DraftTeamOnClock(int32_t pickOffset);
[[nodiscard]] int32_t DraftCurrentPick();

}  // namespace franchise
