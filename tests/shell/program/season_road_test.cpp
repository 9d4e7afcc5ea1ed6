// A user's road through the first weeks of a season in the real program, with nothing but keys: a career that the
// career driver saved at its start-of-year meeting is continued from the main menu; the owner is heard out, the
// task is ended on the office's question, open time is left with `]`, the weekly staff meeting is held in the meeting
// room with the staff member who has something to say, and the calendar runs the season ahead to the team's first
// game. Each step reads what the screen shows, and the end checks the database.

#include "driver_career.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/ui_text.h"
#include "program_home.h"
#include "season_hand.h"
#include "shell/app/entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace season_road;

class SeasonRoad : public ProgramHome {};

TEST_F(SeasonRoad, TheOwnerAndTheStaffAreHeardWhereTheyMeetAndTheCalendarRunsTheSeasonToTheFirstGamesResult)
{
    using franchise::TaskType;
    SaveDriverCareer(home_);
    SeasonHand hand;
    RunToFirstGame run;
    run.Bind(hand);
    // The staff meeting's first-time help as its popup shows it, in capitals, read while the texts are loaded.
    std::string help;
    const auto shown = [](std::string_view id) {
        std::string text = franchise::LookupUiText(id);
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    const auto tick = [&] {
        if (help.empty() && franchise::LookupUiText("HP52") != "HP52")
            help = "popup " + shown("HP52") + " [OK] " + shown("HP53");
        hand.Tick();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    std::string road;
    for (const std::string& step : hand.trace)
        road += "\n  " + step;
    ASSERT_FALSE(hand.hung) << "the road stopped; it went:" << road;

    // Each task runs where it is held: the owner's in the user's office, the staff's in the meeting room.
    const auto roomOf = [&](TaskType task) {
        const auto found = std::ranges::find(hand.rooms, task, &std::pair<TaskType, office::RoomIndex>::first);
        return found == hand.rooms.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(roomOf(TaskType::StartOfYearMeeting), office::RoomIndex::Office);
    EXPECT_EQ(roomOf(TaskType::WeeklyStaffMeeting), office::RoomIndex::MeetingRoom);
    EXPECT_EQ(roomOf(TaskType::OpenTime), office::RoomIndex::Office) << "the meeting over, the user is back";
    // Somebody at each meeting had something to say, and said it where the meeting is held.
    const auto talkAt = [&](TaskType task) { return std::ranges::find(hand.talks, task, &SeasonHand::Talk::task); };
    ASSERT_NE(talkAt(TaskType::StartOfYearMeeting), hand.talks.end());
    ASSERT_NE(talkAt(TaskType::WeeklyStaffMeeting), hand.talks.end()) << "the staff member who waits is heard";
    EXPECT_EQ(talkAt(TaskType::WeeklyStaffMeeting)->room, office::RoomIndex::MeetingRoom);
    EXPECT_FALSE(talkAt(TaskType::WeeklyStaffMeeting)->line.empty());
    // The staff meeting opens, the first time, with its help, which OK puts away.
    EXPECT_NE(std::ranges::find(hand.trace, help), hand.trace.end()) << "the staff meeting's first-time help";
    // Once all is said, the office asks whether the user is done, and his YES moves the day on.
    EXPECT_NE(std::ranges::find(hand.askedDone, TaskType::StartOfYearMeeting), hand.askedDone.end());
    EXPECT_NE(std::ranges::find(hand.askedDone, TaskType::WeeklyStaffMeeting), hand.askedDone.end());

    run.ExpectTheGamesResult(hand);
}

// A user who answers NO when the office asks whether he is done with the owner's meeting stays in it, with the owner
// gone and nothing left to say. The meeting cannot be skipped, so the office must ask again: once he has sat in the
// chair and been told there is nothing new, the question comes back, and his YES moves the day on.
TEST_F(SeasonRoad, AMeetingDeclinedAtItsEndIsOfferedAgainOnceTheUserHasPutDownWhatHeTookUp)
{
    using franchise::TaskType;
    constexpr int32_t kMostChairVisits = 2;
    SaveDriverCareer(home_);
    SeasonHand hand;
    hand.declines = 1;
    const auto meetingAsked = [](const SeasonHand& seen) {
        return std::ranges::count(seen.askedDone, TaskType::StartOfYearMeeting);
    };
    hand.toChair = [&](const SeasonHand& seen) {
        return Task() == TaskType::StartOfYearMeeting && meetingAsked(seen) == 1 && seen.chairVisits < kMostChairVisits;
    };
    hand.stopAfter = [&](const SeasonHand& seen) {
        return meetingAsked(seen) > 0 && Task() != TaskType::StartOfYearMeeting;
    };
    const int code =
        shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { hand.Tick(); }});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    std::string road;
    for (const std::string& step : hand.trace)
        road += "\n  " + step;
    ASSERT_FALSE(hand.hung) << "the road stopped; it went:" << road;
    EXPECT_EQ(hand.declines, 0) << "the meeting's end was offered at all" << road;
    EXPECT_GE(hand.chairVisits, 1) << road;
    EXPECT_EQ(meetingAsked(hand), 2) << "asked once, declined, and asked once more after the chair" << road;
    ASSERT_FALSE(hand.rooms.empty());
    EXPECT_NE(hand.rooms.back().first, TaskType::StartOfYearMeeting) << "the second answer ended the meeting" << road;
}

// With automatic saving chosen, the season saves the career as the day turns: the save screens come up while the
// career is written over the file it was loaded from, and the day goes on in the office to its next task.
TEST_F(SeasonRoad, WithAutomaticSavingTheCareerIsSavedOverItsFileAsTheDayTurns)
{
    using franchise::TaskType;
    using namespace core::literals;
    constexpr int32_t kSaveBackdrop = 104;
    constexpr int32_t kBackdropLevel = 1;
    SaveDriverCareer(home_);
    const std::filesystem::path career = home_ / "strandel" / "Saved" / "Career1" / "Career1";
    ASSERT_TRUE(std::filesystem::exists(career));
    const std::filesystem::file_time_type savedAt = std::filesystem::last_write_time(career);
    SeasonHand hand;
    bool optionSet = false;
    bool saveScreens = false;
    hand.watch = [&] {
        // The user turns it on in the office, as the options there do: the career's load brings its own options.
        if (!optionSet && InQuietOffice())
            optionSet = franchise::SettingsWriteInt(franchise::kSystemOptions, "OASA"_cc, 1) == tdb::DbResult::Ok;
        saveScreens = saveScreens || ScreenShown(kSaveBackdrop, kBackdropLevel);
    };
    hand.stopAfter = [](const SeasonHand&) { return Task() == TaskType::WeeklyStaffMeeting; };
    const int code =
        shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { hand.Tick(); }});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    std::string road;
    for (const std::string& step : hand.trace)
        road += "\n  " + step;
    ASSERT_FALSE(hand.hung) << "the road stopped; it went:" << road;
    EXPECT_TRUE(optionSet);
    EXPECT_TRUE(saveScreens) << "the save screens show while the career is written" << road;
    EXPECT_NE(std::filesystem::last_write_time(career), savedAt) << "the career is written over its file";
    ASSERT_FALSE(hand.rooms.empty());
    EXPECT_EQ(hand.rooms.back(), std::pair(TaskType::WeeklyStaffMeeting, office::RoomIndex::MeetingRoom))
        << "after the save the day goes on in its room" << road;
}

}  // namespace
