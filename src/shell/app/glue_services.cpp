/*
 * Shapes stick values, keeps a list of random picks, carries the load prompt's answer to its
 * callback, sums up a team's players and staff, and puts the databases in order after a load. The
 * picks, the stored answer and the pending callback share one object, so they last from call to
 * call until overwritten or cleared. The prompt registers its callback, the choice handler stores
 * the answer and runs that callback, and `ReturnAfterLoad` later reads the stored answer to choose
 * what it resets. Failed database steps on these return paths are logged and do not stop the steps
 * after them.
 */
#include "shell/app/glue_services.h"

#include "core/random/random_streams.h"
#include "core/real24.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/user_db.h"
#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/franchise_open.h"
#include "match/flow/standalone/front_end_db.h"
#include "pending/match.h"
#include "shell/app/program.h"
#include "tdb/database.h"
#include "tdb/query.h"
#include "ui/saves/save_load_state.h"
#include "ui/screens/generic_popup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

namespace shell {
namespace {

constexpr float kUnitRange = 16777216.0f;  // 2^24
constexpr uint32_t kUnitMask = 0xFFFFFF;
constexpr float kStickNoise = 1.0f / 8388608.0f;  // 2^-23
constexpr float kStickStep = 1.0f / 7.0f;

// The ids of the office's random picks.
constexpr int32_t kPickIds[] = {23, 3, 18, 9, 31, 24, 32, 19, 20, 27};

// The last button has index 3 but is reported as 4, so a callback never receives 3.
constexpr int32_t kClosedAnswer = 4;
constexpr int32_t kLastButton = 3;
constexpr int32_t kAnsweredArgument = 2;
constexpr int32_t kOptionWithHeadSkivor = 3;
constexpr int32_t kOffenceAnswer = 0;
constexpr int32_t kDefenceAnswer = 1;

struct Glue {
    // Picks gather over calls and across both pools; only `PickListClear` empties them, so a fresh
    // draw needs that call first.
    std::vector<int32_t> picks;
    int32_t loadAnswer = 0;
    LoadResultCallback pending = nullptr;
    int32_t argument = 0;
};
Glue glue;

// The target is the size of the whole list, not the number of ids to add. With an empty list, the
// ten fixed ids, 23 excluded and a target of 12, nine are available and the target drops to 9.
// That bound holds for a pool of distinct ids, since the count takes every entry separately.
void PickFrom(std::span<const int32_t> pool, int32_t excluded, int32_t target)
{
    const auto available = static_cast<int32_t>(std::ranges::count_if(pool, [excluded](int32_t id) {
        return id != excluded && std::ranges::find(glue.picks, id) == glue.picks.end();
    }));
    const int32_t reachable = static_cast<int32_t>(glue.picks.size()) + available;
    target = std::min(target, reachable);
    while (static_cast<int32_t>(glue.picks.size()) < target) {
        // An excluded or already picked id is dropped and drawn again, so the number of draws from
        // the Scene stream varies from call to call.
        const int32_t id = pool[static_cast<size_t>(
            core::RandomInRange(core::RandomStream::Scene, static_cast<int32_t>(pool.size())))];
        if (id != excluded && std::ranges::find(glue.picks, id) == glue.picks.end())
            glue.picks.push_back(id);
    }
}

}  // namespace

uint32_t StickToUnit24(float x)
{
    const float clamped = std::clamp(x, -1.0f, 1.0f);
    // The clamp has to come first, because converting a negative float to an unsigned type is
    // undefined. A centred stick gives 0.5 × 2^24 = 8388608, and -1 gives 0.
    return static_cast<uint32_t>((clamped + 1.0f) / 2.0f * kUnitRange) & kUnitMask;
}

float StickDeadZone(float x)
{
    // Noise is tested before the sign, or a resting stick's jitter would be pushed out to a full
    // seventh. So 0.1 becomes about 0.143, while 0.5 passes unchanged.
    if (std::fabs(x) < kStickNoise)
        return 0.0f;
    if (x > 0.0f && x < kStickStep)
        return kStickStep;
    if (x < 0.0f && x > -kStickStep)
        return -kStickStep;
    return x;
}

void PickRandomIds(int32_t excluded, int32_t target)
{
    PickFrom(kPickIds, excluded, target);
}

void PickRandomTeams(std::span<const int32_t> teams, int32_t excluded, int32_t target)
{
    if (!teams.empty())
        PickFrom(teams, excluded, target);
}

void PickListClear()
{
    glue.picks.clear();
}

int32_t PickListCount()
{
    return static_cast<int32_t>(glue.picks.size());
}

std::optional<int32_t> PickListAt(int32_t index)
{
    if (index < 0 || index >= PickListCount())
        return std::nullopt;
    return glue.picks[static_cast<size_t>(index)];
}

std::optional<int32_t> PickListFind(int32_t id)
{
    if (glue.picks.empty())
        return std::nullopt;
    const auto found = std::ranges::find(glue.picks, id);
    // An id that is not in the list yields the first pick, so a caller must compare the result
    // with its id to know whether it was found.
    return found == glue.picks.end() ? glue.picks.front() : *found;
}

void LoadAnswerSet(int32_t answer)
{
    glue.loadAnswer = answer;
}

int32_t LoadAnswerGet()
{
    return glue.loadAnswer;
}

void LoadResultPromptKeep(LoadResultCallback callback, int32_t argument)
{
    glue.pending = callback;
    glue.argument = argument;
}

void OnLoadResultChoice(int32_t choice)
{
    // The last button sends 4 to the callback but leaves the stored answer as it was; only 0, 1
    // and 2 are stored.
    const int32_t answer = choice == kLastButton ? kClosedAnswer : choice;
    if (choice >= 0 && choice < kLastButton)
        glue.loadAnswer = choice;
    if (glue.pending == nullptr)
        return;
    const LoadResultCallback callback = glue.pending;
    // Cleared before the call, so a further choice finds nothing pending and returns instead of
    // running the same callback twice.
    glue.pending = nullptr;
    callback(answer, glue.argument);
    glue.argument = kAnsweredArgument;
}

void LoadResultPrompt(LoadResultCallback callback, int32_t argument)
{
    // Registered before the popup is shown, so that the choice handler has a callback to find. The
    // popup's lambda captures nothing and relies on this shared state.
    LoadResultPromptKeep(callback, argument);
    // The order of the buttons fixes their meaning: the first two are the answers
    // `ReturnAfterLoad` treats as coordinator posts, and the fourth is the one reported as 4.
    const std::string buttons = franchise::LookupUiText("CC51") + "|" + franchise::LookupUiText("CC52") + "|" +
                                franchise::LookupUiText("CC53") + "|" + franchise::LookupUiText("GN06");
    const auto option = static_cast<uint8_t>(franchise::FranHasUserSkivor() ? kOptionWithHeadSkivor : 0);
    ui::GenPopShowCustom(
        ui::GenPopKind::YesNo, franchise::LookupUiText("CS05"), franchise::LookupUiText("OS00"), buttons,
        [](uint8_t answer) { OnLoadResultChoice(answer); }, 0, option);
}

std::vector<std::string> TeamTopPlayers(int32_t team, int32_t count, size_t length)
{
    using namespace tdb::literals;
    std::vector<std::string> names;
    std::string first;
    std::string last;
    // Each successful `Next` refills `first` and `last`, which must therefore outlive the scan.
    tdb::DbScan players("select PFNA into ?, PLNA into ? from PLAY where TGID = ? order by POVR desc"_q, &first, &last,
                        team);
    // The count is tested first, so a count of zero or less reads no row.
    while (static_cast<int32_t>(names.size()) < count && players.Next()) {
        std::string name = first + " " + last;
        // `toupper` is undefined for negative values other than EOF, hence the unsigned char
        // parameter.
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // The cut counts the space too: "JOHN SMITH" at length 6 becomes "JOHN S". A shorter name
        // is not padded.
        name.resize(std::min(name.size(), length));
        names.push_back(std::move(name));
    }
    return names;
}

StaffRatings TeamStaffRatings(int32_t team)
{
    using franchise::StaffPost;
    // An empty result marks a vacant post, which lets the average leave it out while the
    // coordinators turn it into 0.
    const auto rating = [team](StaffPost post) -> std::optional<int32_t> {
        const std::optional<franchise::SkivorId> skivor = franchise::FranSkivorByTeamRole(team, post);
        if (!skivor)
            return std::nullopt;
        franchise::SkvrRow rows;
        return rows.OverallForRole(*skivor, post);
    };
    StaffRatings ratings;
    ratings.offensiveCoordinator = rating(StaffPost::OffensiveCoordinator).value_or(0);
    ratings.defensiveCoordinator = rating(StaffPost::DefensiveCoordinator).value_or(0);
    int32_t sum = 0;
    int32_t filled = 0;
    // Walks the posts by their numeric values, so any post placed between these two in the enum
    // joins the average.
    for (auto post = static_cast<int32_t>(StaffPost::SpecialTeams);
         post <= static_cast<int32_t>(StaffPost::DefensiveBacks); ++post) {
        if (const std::optional<int32_t> value = rating(static_cast<StaffPost>(post))) {
            sum += *value;
            ++filled;
        }
    }
    // Assistants rated 70 and 75, with the other posts vacant, give 145 / 2 = 72.
    ratings.assistantsAverage = filled > 0 ? sum / filled : 0;
    return ratings;
}

int32_t FrameFlagA()
{
    return 0;
}

uint32_t FrameFlagB(uint32_t word)
{
    constexpr uint32_t kLowByte = 0xFF;
    // For example, 0x1234 gives 0x1200.
    return word & ~kLowByte;
}

int32_t ToHundredths(float x)
{
    constexpr float kHundred = 100.0f;
    return core::TruncateTo<int32_t>(x * kHundred);
}

namespace {

/// A step of the way back that failed: the way goes on, and the note tells what is missing.
void Keep(std::string_view what, franchise::DbResult result)
{
    if (result != franchise::DbResult::Ok)
        LogNote(std::string(what) + " (" + std::string(tdb::ToString(result)) + ")");
}

}  // namespace

// The records are reset even when the row cannot be opened; the result returned is that of the
// opening alone.
franchise::DbResult ResetUserSkivor(int32_t mode)
{
    franchise::SkvrRow row;
    const franchise::DbResult opened =
        row.OpenTeamStaff(franchise::kFreeAgentTeam, static_cast<franchise::StaffPost>(mode));
    row.Close();
    franchise::FranUserSkivorReset();
    return opened;
}

int32_t ReturnAfterLoad()
{
    // The menus' franchise, which has no user's skivor, gives way to a fresh copy of its template for the career
    // that begins; a career that is open has his skivor and lives only in memory, so it is kept as it stands.
    if (match::FrontEndDbIsOpen() && !franchise::FranHasUserSkivor())
        Keep("the menus' franchise could not be closed", match::FrontEndDbClose());
    // Settings that are already attached are not read again, and a failed attach skips the
    // reading.
    if (!tdb::DbIsOpen(franchise::kSettingsDb)) {
        Keep("the settings could not be attached", franchise::SettDbAttach());
        if (tdb::DbIsOpen(franchise::kSettingsDb))
            Keep("the settings could not be read", franchise::LoadSettingsResetDate());
    }
    if (!tdb::DbIsOpen(franchise::kUserDb))
        Keep("the user's profile could not be attached", franchise::UsrDbAttach());
    // With a career open, opening the template over it would lose it, so the menus' franchise waits until the
    // career is closed.
    if (franchise::FranGetOpenMode() == franchise::FranOpenMode::Closed)
        Keep("the menus' franchise could not be opened", match::FrontEndDbOpen(match::FrontEndDbMode::Resume));
    ui::GetSaveLoadState().ClearLists();
    const int32_t answer = LoadAnswerGet();
    if (answer == kOffenceAnswer || answer == kDefenceAnswer) {
        // The post is the answer plus one: 0 opens post 1, and 1 opens post 2.
        Keep("the user's skivor could not be read afresh", ResetUserSkivor(answer + 1));
        return 0;
    }
    // Answer 2 gives 1, and 4 would give 3.
    return answer - 1;
}

void YearMessageBox()
{
    ui::GenPopShowInfoTo("MM15", "MM03", [](uint8_t) { OnYearMessageClosed(); });
}

void OnYearMessageClosed()
{
    if (match::FrontEndDbIsOpen())
        Keep("the front end's database could not be closed", match::FrontEndDbClose());
    // Checked after the close above, so the test sees the state which that close leaves behind.
    if (!tdb::DbIsOpen(franchise::kLeagueDb))
        Keep("the league database could not be attached again", franchise::LeagDbAttach(core::MemHeapId::Db));
    // The load screens that follow offer the year's exports.
    ui::GetSaveLoadState().SetSelection(ui::FileType::Export);
}

}  // namespace shell
