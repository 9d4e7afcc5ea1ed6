/*
 * Supplies the office's scrolling lists with rows and acts on the row the user picks. The natives
 * in the table at the end find the calling list's controller by its path, give it a data provider
 * on first use and pass the call on. The expected order is InitializeData, which sets the
 * provider's state and reads its rows, then the counts and GetData for single cells, then
 * OnSelect, and at last ShutdownData. Cells are addressed by entry (row) and listing (column) and
 * are returned as text, numbers included. One selection is shared by all lists: the team list
 * writes the team into it whose players the person list reads next.
 */
#include "ui/widgets/office/scroll_item_box.h"
#include "ui/trade/trade_flow.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/rows/trade_offers.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/conversation_steps.h"
#include "franchise/season/tasks/interview_answers.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/skivors/staff_model.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "tdb/query.h"
#include "ui/screens/generic_popup.h"
#include "ui/script/frame_listeners.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_controller.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/office/conversation_natives.h"
#include "ui/widgets/office/office_widget_natives.h"

namespace ui {

ScrollListController::ScrollListController(ControllerKind kind, std::string path)
    : WidgetController(kind, std::move(path))
{}

ScrollListController::~ScrollListController() = default;

namespace {

/// Whether a read that finds no row is a failure: for a listed person's own row it is, for an agent a player may
/// not have it is not.
enum class NoRowIs : uint8_t { Failure, Normal };

/// A read of a list line's figures that fails is told, and the line shows what could be read.
void ReadReported(tdb::DbResult result, const char* what, NoRowIs noRow = NoRowIs::Failure)
{
    // Only NoRow can be excused, and only when the caller says so; any other result that is not Ok
    // is printed even for an optional row.
    if (result == tdb::DbResult::Ok || (noRow == NoRowIs::Normal && result == tdb::DbResult::NoRow))
        return;
    const std::string_view name = tdb::ToString(result);
    // The result's name is a string_view, which need not end in a NUL, so its length is passed
    // along with the pointer.
    std::fprintf(stderr, "The lists could not read %s (%.*s).\n", what, static_cast<int>(name.size()), name.data());
}

using franchise::Slot;
using franchise::TaskType;
using namespace tdb::literals;
using W = WidgetClass;

constexpr size_t kPathLimit = 256;
// Longest text in bytes that the Data native returns; longer text is cut there.
constexpr size_t kDataLimit = 251;
// This number and kPlayerList serve both as a provider's state and as the kind in the shared
// selection, so the two uses have to stay equal.
constexpr int32_t kSkivorList = 2;
constexpr int32_t kPlayerList = 4;
constexpr int32_t kConversationListings = 1;
// Listings 0 to 6 of SkivorData and PlayerData; a new column needs a case in both and a higher
// count here.
constexpr int32_t kPersonListings = 7;
constexpr int32_t kCalendarListings = 2;
constexpr int32_t kTeamListings = 4;
constexpr int32_t kHireTopic = 825;
/// What a team's owner says when the user calls him while his head skivor is made.
constexpr int32_t kOwnerCallTopic = 1220;
/// A general manager taking the user's call about a trade.
constexpr int32_t kTradeCallTopic = 593;
constexpr int32_t kRosterLimit = 55;
// Logo shown beside the skivors in state 2, in place of the one from their team's row.
constexpr int32_t kFreeAgentLogo = 15;
// Lowest overall for a post that counts as strong when CallHeadSkivor picks its topic; 75 itself
// is enough.
constexpr int32_t kStrongCandidate = 75;

// One instance for all lists, so it outlives each provider. listTeam has to be set before a person
// list is initialized in state 4, because that read uses it.
ScrollSelection selection;

std::string Upper(std::string text)
{
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Number(int32_t value)
{
    return std::to_string(value);
}

/// The name as a list shows it: "FIRST LAST", or "F. LAST" when that is long, cut with "..." when still too long.
std::string ListName(const std::string& first, const std::string& last)
{
    // Both limits are compared with >=. First and last names of 8 and 6 letters make 15 with the
    // space, so they are shortened to the initial; a last name of 15 letters makes a short form of
    // 18, which gets the dots. The result is at most 21 characters: 18 and the three dots.
    constexpr size_t kLongName = 15;
    constexpr size_t kCutAt = 18;
    std::string name = franchise::FormatText("%s %s", first, last);
    if (name.size() >= kLongName) {
        // Indexing an empty first name would give a NUL character in the middle of the text, so a
        // blank stands in for it.
        name = franchise::FormatText("%c. %s", first.empty() ? ' ' : first[0], last);
        if (name.size() >= kCutAt)
            name = franchise::FormatText("%.18s...", name);
    }
    return Upper(name);
}

// Returns true after it has told the user, so a caller only has to leave without changing
// anything. During the skivor creation it never refuses, whatever the current task's state.
bool RefusedBecauseTaskIsDone()
{
    if (franchise::InSkivorCreation() || !franchise::CurrentTaskIsComplete())
        return false;
    GenPopShowInfo("DP15");
    return true;
}

// Shared by the person list and the team list's state 2. With an offer pending it shows a popup
// and leaves the selection, the caller and the candidate as they were.
void CallSkivor(franchise::SkivorId skivor)
{
    if (franchise::Session().HasPending(skivor)) {
        GenPopShowCustom(GenPopKind::OneButton, franchise::LookupUiText("PD05"), franchise::LookupUiText("SC33"), "OK",
                         nullptr, 0, 0);
        return;
    }
    selection.kind = kSkivorList;
    selection.id = skivor;
    // Caller and candidate are set before the topic starts, so the conversation never opens with
    // those of an earlier call.
    franchise::TheConversation().SetCallerPerson(franchise::TalkerKind::Skivor, skivor);
    // The call may end in an interview; he is the candidate whom it would interview.
    franchise::InterviewSetCandidate(skivor);
    franchise::ConversationStartTopic(kHireTopic, franchise::ReplyMode::Call);
}

// Conversation replies.

class ConversationChoiceProvider final : public ScrollDataProvider {
public:
    explicit ConversationChoiceProvider(std::string path) : path_(std::move(path)) {}
    // The replies are read from the session at each call and nothing is copied here, so the list
    // follows the talk without being initialized again.
    int32_t NumEntries() override { return franchise::TheConversation().ResponseCount(0); }
    int32_t NumListings() override { return kConversationListings; }
    std::string GetData(int32_t entry, int32_t) override
    {
        return franchise::TheConversation().ResponseText(entry, 0).value_or(std::string());
    }
    void OnSelect(int32_t, int32_t reply) override
    {
        franchise::ConversationSession& session = franchise::TheConversation();
        // The index comes from the movie and may be out of date: the talk can be over, or the
        // present line can have fewer replies than the one on display. The check also makes the
        // cast to size_t below valid.
        if (!session.IsBusy() || reply < 0 || reply >= session.ResponseCount(0))
            return;
        // Has to come before the answer step. With the flag lowered first, a raised flag
        // afterwards can only mean that this reply brought a new line.
        session.ClearLinePending();
        franchise::ConversationAnswerStep(static_cast<size_t>(reply), 0);
        // A reply that ends the talk brings no new line, and the pane keeps what it shows.
        if (!session.LinePending())
            return;
        if (const std::optional<std::string> pane = ConversationPanePath()) {
            // Kept in a named string because the argument array holds only a pointer into it,
            // which must stay valid until the call returns.
            const std::string text = ConversationCurrentLine();
            const std::array<const char*, 1> line{text.c_str()};
            (void)UiMovieTarget(*pane).Call("OnRefresh", line);  // the movie's answer is of no use
        }
        // On the phone the caller's message field shows the line.
        PhoneMessageRefresh();
        const std::array<const char*, 2> refresh{"5", "0"};
        (void)UiMovieTarget(path_).Call("OnRefresh", refresh);  // the movie's answer is of no use
    }

private:
    std::string path_;
};

// Free-agent skivors and a team's players.

struct RatingRow {
    const char* code;  ///< the SKVR column, read in this order
    const char* textId;
};
// Must stay in the order of the columns in the position query of Strongest: the value at index i
// there takes its text id from row i here.
constexpr RatingRow kPositionRatings[] = {
    {"CRQB", "GP24"}, {"CRRB", "PS02"}, {"CROL", "PS04"}, {"CRDB", "PS05"}, {"CRDL", "PS06"},
    {"CRLB", "PS07"}, {"CRWR", "GP27"}, {"CHTE", "GP28"}, {"CHST", "QS12"},
};

// Lists the free-agent skivors in state 2 and the players of selection.listTeam in state 4; in any
// other state it is empty.
class PersonListProvider final : public ScrollDataProvider {
public:
    int32_t NumEntries() override { return static_cast<int32_t>(ids_.size()); }
    int32_t NumListings() override { return kPersonListings; }
    void Initialize() override
    {
        // Cleared first, so a second initialization replaces the rows instead of adding them
        // again, and a state that is not handled leaves no old ones.
        ids_.clear();
        // Bound to the scan as its output: each Next puts the row's id here, and the loop copies
        // it away before the next step.
        int32_t id = 0;
        if (state == kSkivorList) {
            tdb::DbScan rows("select CCID into ? from SKVR where TGID = ? order by COPS"_q, &id,
                             franchise::kFreeAgentTeam);
            while (rows.Next())
                ids_.push_back(id);
            // The loop ends the same way for the last row and for an error, so the result is
            // checked after it. Rows read before an error stay in the list.
            Report(rows.Result());
        } else if (state == kPlayerList) {
            const bool freeAgents = selection.listTeam == franchise::kFreeAgentTeam;
            tdb::DbScan rows("select PGID into ? from PLAY where TGID = ? order by PPOS, POVR desc"_q, &id,
                             selection.listTeam);
            while (rows.Next()) {
                // An unsigned draft pick is his team's to sign: the other teams' picks are nobody's to call.
                if (freeAgents && !OwnOrFree(RightsHolder(id)))
                    continue;
                ids_.push_back(id);
            }
            Report(rows.Result());
        }
    }
    void Shutdown() override { ids_.clear(); }
    std::string GetData(int32_t entry, int32_t listing) override
    {
        // The entry comes from the movie, so it is checked before it indexes the vector; an entry
        // out of range gives an empty cell.
        if (entry < 0 || entry >= NumEntries())
            return {};
        const int32_t id = ids_[static_cast<size_t>(entry)];
        return state == kSkivorList ? SkivorData(id, listing) : PlayerData(id, listing);
    }
    // Takes the person's id, the number that listing 4 returns, and not the row's position. The
    // first argument is not used.
    void OnSelect(int32_t, int32_t id) override
    {
        if (RefusedBecauseTaskIsDone())
            return;
        if (state == kSkivorList) {
            CallSkivor(id);
            return;
        }
        // A negative topic means that there is nothing to discuss with this player. The popup then
        // depends on the user's own team: with 54 players it shows PD73, with 55 or more RO72.
        if (franchise::PlayerTalkTopic(id) < 0) {
            const int32_t players = tdb::DbCount("select * from PLAY where TGID = ?"_q, franchise::FranUserTeamId());
            GenPopShowInfo(players < kRosterLimit ? "PD73" : "RO72", "GN15");
            return;
        }
        // Written only once the call is certain to go ahead, so a refused pick leaves the earlier
        // selection in place.
        selection.kind = kPlayerList;
        selection.id = id;
        // The topic was found above, so the agent always has something to talk about.
        (void)franchise::TheConversation().AgentCallAboutPlayer(id);
    }

private:
    static void Report(tdb::DbResult result)
    {
        if (result != tdb::DbResult::Ok)
            std::fprintf(stderr, "A list of people cannot be read (%.*s).\n",
                         static_cast<int>(tdb::ToString(result).size()), tdb::ToString(result).data());
    }

    /// The text id and value of the skivor's strongest rating.
    static std::pair<std::string, int32_t> Strongest(int32_t skivor)
    {
        std::array<int32_t, 4> general{};
        ReadReported(tdb::DbExec("select CMOT into ?, CHSG into ?, CETH into ?, CHPE into ? from SKVR where CCID = ?"_q,
                                 &general[0], &general[1], &general[2], &general[3], skivor),
                     "a skivor's general ratings");
        std::array<int32_t, std::size(kPositionRatings)> positions{};
        ReadReported(tdb::DbExec("select CRQB into ?, CRRB into ?, CROL into ?, CRDB into ?, CRDL into ?, CRLB into ?, "
                                 "CRWR into ?, CHTE into ?, CHST into ? from SKVR where CCID = ?"_q,
                                 &positions[0], &positions[1], &positions[2], &positions[3], &positions[4],
                                 &positions[5], &positions[6], &positions[7], &positions[8], skivor),
                     "a skivor's position ratings");
        // Starts below 0 so that a first rating of 0 already replaces it and the text id does not
        // stay empty.
        std::pair<std::string, int32_t> best{"", -1};
        for (size_t i = 0; i < positions.size(); ++i)
            if (positions[i] > best.second)
                best = {kPositionRatings[i].textId, positions[i]};
        // Parallel to the general array, so it has to follow the column order of the first query.
        constexpr std::array<const char*, 4> kGeneralIds{"CA12", "CA13", "CA14", "CA01"};
        const int32_t top = std::max(*std::max_element(general.begin(), general.end()), best.second);
        // Runs over the general ratings before falling back to best, which is what gives them the
        // tie. If all ratings are 0, the first general id is returned with 0.
        for (size_t i = 0; i < general.size(); ++i)
            if (general[i] == top)
                return {kGeneralIds[i], general[i]};
        return best;
    }

    static std::string SkivorData(int32_t skivor, int32_t listing)
    {
        std::string first;
        std::string last;
        int32_t role = 0;
        ReadReported(tdb::DbExec("select CRFN into ?, CRLN into ?, COPS into ? from SKVR where CCID = ?"_q, &first,
                                 &last, &role, skivor),
                     "a listed skivor");
        // Listing 3 has no meaning for a skivor and gives an empty text, though NumListings counts
        // it; PlayerData uses it for the contract.
        switch (listing) {
        case 0:
            return ListName(first, last);
        case 1:
            // This cell and the next both call Strongest, so label and number belong to the same
            // rating, at the price of two more queries for each cell.
            return franchise::LookupUiText(Strongest(skivor).first);
        case 2:
            return Number(Strongest(skivor).second);
        case 4:
            return Number(skivor);
        case 5:
            return std::string(franchise::StaffPostAbbreviation(static_cast<franchise::StaffPost>(role)));
        case 6:
            return "1";
        default:
            return {};
        }
    }

    /// The team that holds the unsigned player's draft rights; kNoTeam for a player whose rights nobody holds, or
    /// whose rights cannot be read (reported).
    static franchise::TeamId RightsHolder(int32_t player)
    {
        // Since a failed read ends as kNoTeam, OwnOrFree accepts the player and he stays in the
        // free-agent list instead of vanishing from it.
        franchise::TeamId holder = franchise::kNoTeam;
        const tdb::DbResult result = franchise::DraftRightsHolder(player, holder);
        Report(result);
        return result == tdb::DbResult::Ok ? holder : franchise::kNoTeam;
    }

    static bool OwnOrFree(franchise::TeamId holder)
    {
        return holder == franchise::kNoTeam || holder == franchise::FranUserTeamId();
    }

    /// What the list says of a free agent: "FA", or for the user's own unsigned pick the round he was drafted in.
    static std::string FreeAgentMark(int32_t player)
    {
        if (RightsHolder(player) != franchise::FranUserTeamId())
            return "FA";
        // The stored round is shown as it is: a PDRO of 3 gives "ROUND 3 PICK".
        const int32_t round = tdb::DbValueOr(0, "select PDRO from PLAY where PGID = ?"_q, player);
        return franchise::FormatText("ROUND %d PICK", round);
    }

    static std::string PlayerData(int32_t player, int32_t listing)
    {
        std::string first;
        std::string last;
        int32_t agent = 0;
        int32_t years = 0;
        int32_t position = 0;
        ReadReported(
            tdb::DbExec("select PFNA into ?, PLNA into ?, AGID into ?, PCYL into ?, PPOS into ? from PLAY where "
                        "PGID = ?"_q,
                        &first, &last, &agent, &years, &position, player),
            "a listed player");
        // These keep their initial values when the player has no agent; listing 1 is then a blank
        // initial with its full stop, and listing 2 is "0".
        std::string agentFirst;
        std::string agentLast;
        int32_t trust = 0;
        ReadReported(tdb::DbExec("select PAFN into ?, PALN into ?, TRUS into ? from AGNT where AGID = ?"_q, &agentFirst,
                                 &agentLast, &trust, agent),
                     "a listed player's agent", NoRowIs::Normal);
        switch (listing) {
        case 0:
            return ListName(first, last);
        case 1:
            // The initial and the last name read apart, as every other short name of the office's lists does.
            return Upper(franchise::FormatText("%c. %s", agentFirst.empty() ? ' ' : agentFirst[0], agentLast));
        case 2:
            return Number(trust);
        case 3:
            // Decided by the team the list was opened for and not by the player's own row, so
            // listTeam must not change while the list is shown.
            if (selection.listTeam == franchise::kFreeAgentTeam)
                return FreeAgentMark(player);
            // Only exactly one year is singular: 1 gives "1 YR", while 0 gives "0 YRS" and 3 gives
            // "3 YRS".
            return franchise::FormatText("%d YR%s", years, years != 1 ? "S" : "");
        case 4:
            return Number(player);
        case 5:
            return std::string(franchise::PosAbbrev(static_cast<franchise::Position>(position)));
        case 6:
            // The same test as in OnSelect: "0" marks a player whose pick would end in a popup
            // instead of a call.
            return franchise::PlayerTalkTopic(player) >= 0 ? "1" : "0";
        default:
            return {};
        }
    }

    // Filled by Initialize in display order; an entry number is an index into it.
    std::vector<int32_t> ids_;
};

// The task types that fit into a free calendar slot.

class CalendarSlotProvider final : public ScrollDataProvider {
public:
    // The path is kept because the provider has to ask its own movie which time slot is selected.
    explicit CalendarSlotProvider(std::string path) : path_(std::move(path)) {}
    int32_t NumEntries() override { return static_cast<int32_t>(types_.size()); }
    int32_t NumListings() override { return kCalendarListings; }
    void Initialize() override
    {
        // Without the slot that the screen has selected there is no time to fill: the list stays empty, rather than
        // offering the tasks of the calendar's first slot and placing one there.
        slotKnown_ = false;
        free_ = 0;
        types_.clear();
        // Zeroed, and read below as a C string up to its first NUL.
        std::array<char, 32> answer{};
        if (!UiMovieTarget(path_).CallResult("GetSelectedTimeSlot", answer)) {
            std::fprintf(stderr, "The selected time slot cannot be read.\n");
            return;
        }
        int32_t slot = 0;
        const std::string_view text(answer.data());
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), slot);
        // The whole answer has to be one number. "12" passes; an empty text, "12a" and "-1" do
        // not. The upper limit keeps the cast to Slot below from changing the value.
        if (error != std::errc{} || end != text.data() + text.size() || slot < 0 ||
            slot > std::numeric_limits<Slot>::max()) {
            std::fprintf(stderr, "The selected time slot \"%.*s\" is not a slot.\n", static_cast<int>(text.size()),
                         text.data());
            return;
        }
        slot_ = static_cast<Slot>(slot);
        slotKnown_ = true;
        // The time left runs from the selected slot to the end of the row that covers it: a row
        // ending at 40 and slot 36 leave 4. With no such row it stays 0.
        if (const std::optional<franchise::TaskRow> row = franchise::Season().TaskCovering(slot_))
            free_ = static_cast<Slot>(row->End() - slot_);
        types_ = franchise::PlannerCandidates(free_, slot_);
    }
    std::string GetData(int32_t entry, int32_t listing) override
    {
        if (entry < 0 || entry >= NumEntries())
            return {};
        const TaskType type = types_[static_cast<size_t>(entry)];
        // Listing 0 is the name to show; any other listing gives the type's number, which is what
        // OnSelect takes as its second argument.
        return listing == 0 ? franchise::TaskTypeName(type) : Number(static_cast<int32_t>(type));
    }
    void OnSelect(int32_t, int32_t type) override
    {
        // Without a slot from the last Initialize, slot_ is either its initial 0 or left from an
        // earlier one, and a task would be placed at a time nobody chose.
        if (!slotKnown_)
            return;
        const auto chosen = static_cast<TaskType>(type);
        // From here on free_ holds the chosen task's length and no longer the time left; the next
        // Initialize sets it anew.
        free_ = franchise::TaskDefOf(chosen).length;
        if (franchise::Season().PlaceTaskInFreeTime(chosen, slot_, free_, 0) != franchise::DbResult::Ok)
            std::fprintf(stderr, "The task cannot be placed at that time.\n");
    }

private:
    std::string path_;
    bool slotKnown_ = false;
    Slot slot_ = 0;
    Slot free_ = 0;
    std::vector<TaskType> types_;
};

// Teams and skivors to call.

class TeamAgentListProvider final : public ScrollDataProvider {
public:
    // State 0 lists the free agents and all 32 teams, state 1 teams, state 2 free-agent skivors,
    // state 3 the skivors in post 0 of the teams. States 1 and 3 leave out the user's own team,
    // which makes 31, except in the skivor creation. The team counts are fixed; a place that the
    // league's order does not reach gives empty cells.
    int32_t NumEntries() override
    {
        switch (state) {
        case 0:
            return kLeagueTeams + 1;
        case 1:
        case 3:
            return franchise::InSkivorCreation() ? kLeagueTeams : kLeagueTeams - 1;
        case 2:
            return static_cast<int32_t>(freeSkivors_.size());
        default:
            return 0;
        }
    }
    int32_t NumListings() override { return kTeamListings; }
    void Initialize() override
    {
        ReadLeagueOrder();
        // Only an idle or player selection takes over this list's state; a selection of another
        // kind keeps its kind, though its id is reset below.
        if (selection.kind == kScrollIdle || selection.kind == kPlayerList)
            selection.kind = state;
        selection.id = 0;
        freeSkivors_.clear();
        if (state == kSkivorList) {
            int32_t id = 0;
            // In the order of the skivors' rows: the staff list beside it, by post, gives each one's post.
            tdb::DbScan rows("select CCID into ? from SKVR where TGID = ? and COPS != 0 and CCYL = 0"_q, &id,
                             franchise::kFreeAgentTeam);
            while (rows.Next())
                freeSkivors_.push_back(id);
        }
    }
    std::string GetData(int32_t entry, int32_t listing) override
    {
        const std::optional<int32_t> id = EntryId(entry);
        if (!id)
            return {};
        if (state == 0 || state == 1)
            return TeamData(*id, listing);
        return SkivorData(*id, listing);
    }
    // The action follows the kind that the movie passes, numbered like the states, and not the
    // provider's own state.
    void OnSelect(int32_t kind, int32_t id) override
    {
        if (RefusedBecauseTaskIsDone())
            return;
        switch (kind) {
        case 0:
            // Hands the team to the person list, which reads it at its next initialization in
            // state 4.
            selection.listTeam = id;
            selection.kind = kPlayerList;
            selection.id = id;
            // This popup only informs: the selection made above stands whether it is shown or not.
            if (franchise::CalNowInPeriod(franchise::Period::Resigning) && id != franchise::FranUserTeamId())
                GenPopShowInfo("PN10");
            break;
        case 1:
            SelectTeam(id);
            break;
        case 2:
            CallSkivor(id);
            break;
        case 3:
            CallHeadSkivor(id);
            break;
        default:
            break;
        }
    }

private:
    static constexpr int32_t kLeagueTeams = 32;

    /// The league's teams in the order of the lists, and the user's place among them. The order is read as ranks,
    /// whatever number the first place is stored with, so that no league team is left out of the list and no other
    /// team joins it.
    void ReadLeagueOrder()
    {
        leagueOrder_.clear();
        userPlace_ = -1;
        int32_t team = 0;
        tdb::DbScan league("select TGID into ? from TEAM where TGID <= ? order by TORD"_q, &team,
                           franchise::kLastLeagueTeam);
        while (league.Next())
            leagueOrder_.push_back(team);
        if (league.Result() != tdb::DbResult::Ok)
            std::fprintf(stderr, "The league's teams cannot be listed in their order.\n");
        // In the skivor creation userPlace_ stays -1, and so ListedTeam leaves nobody out; this
        // goes together with the 32 entries of NumEntries.
        if (franchise::InSkivorCreation())
            return;
        const auto user = std::ranges::find(leagueOrder_, franchise::FranUserTeamId());
        if (user != leagueOrder_.end())
            userPlace_ = static_cast<int32_t>(user - leagueOrder_.begin());
    }

    /// The team at a place of the league's order, counted from 0.
    std::optional<int32_t> TeamAtPlace(int32_t place) const
    {
        if (place < 0 || place >= static_cast<int32_t>(leagueOrder_.size()))
            return std::nullopt;
        return leagueOrder_[static_cast<size_t>(place)];
    }

    /// Entry n of the team lists, passing over the user's own team outside the skivor creation.
    std::optional<int32_t> ListedTeam(int32_t entry) const
    {
        // Entries before the user's place map to themselves, later ones move up by one. With the
        // user at place 5, entry 4 is place 4, entry 5 is place 6 and the last entry, 30, is place
        // 31.
        int32_t place = entry;
        if (userPlace_ >= 0 && place >= userPlace_)
            ++place;
        return TeamAtPlace(place);
    }

    std::optional<int32_t> EntryId(int32_t entry) const
    {
        // NumEntries is not const in the provider's interface, but this override changes nothing,
        // so the cast is harmless. The check also covers the unchecked index into freeSkivors_
        // below.
        if (entry < 0 || entry >= const_cast<TeamAgentListProvider*>(this)->NumEntries())
            return std::nullopt;
        switch (state) {
        case 0:
            // Entry 0 is the free-agent team, so the league's places start at entry 1. The user's
            // own team is not passed over here.
            return entry == 0 ? std::optional<int32_t>(franchise::kFreeAgentTeam) : TeamAtPlace(entry - 1);
        case 1:
            return ListedTeam(entry);
        case 2:
            return freeSkivors_[static_cast<size_t>(entry)];
        case 3: {
            const std::optional<int32_t> team = ListedTeam(entry);
            int32_t head = 0;
            // Run anew for each cell. A team with nobody in post 0 yields no id, and its row stays
            // blank while the rows after it keep their places.
            if (!team || tdb::DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &head, *team) !=
                             tdb::DbResult::Ok)
                return std::nullopt;
            return head;
        }
        default:
            return std::nullopt;
        }
    }

    static std::string TeamData(int32_t team, int32_t listing)
    {
        std::string name;
        int32_t logo = 0;
        ReadReported(tdb::DbExec("select TDNA into ?, TLGL into ? from TEAM where TGID = ?"_q, &name, &logo, team),
                     "a listed team");
        switch (listing) {
        case 0:
            return name;
        case 1:
            return Number(logo);
        case 2:
            return Number(team);
        default:
            return "0";
        }
    }

    std::string SkivorData(int32_t skivor, int32_t listing) const
    {
        std::string first;
        std::string last;
        int32_t team = 0;
        ReadReported(tdb::DbExec("select CRFN into ?, CRLN into ?, TGID into ? from SKVR where CCID = ?"_q, &first,
                                 &last, &team, skivor),
                     "a listed skivor");
        int32_t logo = 0;
        int32_t highlighted = 0;
        ReadReported(
            tdb::DbExec("select TLGL into ?, THIG into ? from TEAM where TGID = ?"_q, &logo, &highlighted, team),
            "a listed skivor's team");
        switch (listing) {
        case 0:
            // Always the short form, neither cut nor in capitals, unlike ListName in the person
            // list.
            return franchise::FormatText("%c. %s", first.empty() ? ' ' : first[0], last);
        case 1:
            return Number(state == kSkivorList ? kFreeAgentLogo : logo);
        case 2:
            return Number(skivor);
        default:
            // Only the list in state 3 can give "1" here, and only when the team's THIG is not 0.
            return state == 3 && highlighted != 0 ? "1" : "0";
        }
    }

    // In the skivor creation the pick calls the team's owner; otherwise it calls the general
    // manager, provided that the trade window is open.
    static void SelectTeam(int32_t team)
    {
        if (franchise::InSkivorCreation()) {
            // The conversation knows an owner by his team; he answers the phone about the job he has to offer.
            franchise::TheConversation().SetCallerPerson(franchise::TalkerKind::Owner, team);
            franchise::ConversationStartTopic(kOwnerCallTopic, franchise::ReplyMode::Call);
            return;
        }
        if (!TradeWindowOpen()) {
            TradeWindowMessage();
            return;
        }
        // The caller's text, "TEAM GM: FIRST LAST", comes from the general manager's row.
        const franchise::SkivorId manager =
            franchise::FranSkivorByTeamRole(team, franchise::StaffPost::GeneralManager).value_or(franchise::kNoSkivor);
        franchise::TheConversation().SetCallerPerson(franchise::TalkerKind::GeneralManager, manager);
        TradeCallManager(team, manager);
        // A team that has sent the user an offer speaks of it first; any other asks what he has in mind, and a deal is
        // put together on the trade screen.
        if (franchise::FranTradeOfferCheck(team, static_cast<uint16_t>(franchise::CalNow())))
            TradeOtherTeamOffer();
        else
            franchise::ConversationStartTopic(kTradeCallTopic, franchise::ReplyMode::Call);
    }

    static void CallHeadSkivor(int32_t skivor)
    {
        franchise::TheConversation().SetCallerPerson(franchise::TalkerKind::Skivor, skivor);
        int32_t team = 0;
        ReadReported(tdb::DbExec("select TGID into ? from SKVR where CCID = ?"_q, &team, skivor),
                     "the called skivor's team");
        // 0 means no call. A pending mark on the team outranks the vacancies on the user's staff,
        // and with neither a mark nor a vacancy no topic starts. With both posts open, overalls of
        // 80 and 70 give 400, since both have to reach 75; with only the offensive post open, 80
        // gives 390.
        int32_t topic = 0;
        const franchise::TeamId user = franchise::FranUserTeamId();
        const bool firstOpen = franchise::StaffSlotOpen(user, franchise::StaffPost::OffensiveCoordinator);
        const bool secondOpen = franchise::StaffSlotOpen(user, franchise::StaffPost::DefensiveCoordinator);
        const franchise::SkvrRow skivors;
        const auto strongFor = [&](franchise::StaffPost post) {
            return skivors.OverallForRole(skivor, post) >= kStrongCandidate;
        };
        constexpr auto kOffence = franchise::StaffPost::OffensiveCoordinator;
        constexpr auto kDefence = franchise::StaffPost::DefensiveCoordinator;
        if (franchise::Session().PendingMarksTeam(team))
            topic = 385;
        else if (firstOpen && secondOpen)
            topic = strongFor(kOffence) && strongFor(kDefence) ? 399 : 400;
        else if (firstOpen)
            topic = strongFor(kOffence) ? 390 : 391;
        else if (secondOpen)
            topic = strongFor(kDefence) ? 397 : 398;
        if (topic != 0)
            franchise::ConversationStartTopic(topic, franchise::ReplyMode::Call);
    }

    std::vector<int32_t> leagueOrder_;
    int32_t userPlace_ = -1;  ///< in the league's order; -1 while the user's team is listed with the others
    std::vector<int32_t> freeSkivors_;
};

// Only the two providers that call back into their movie are given the path. A controller of any
// other kind gets none, and its natives then return undefined.
std::unique_ptr<ScrollDataProvider> MakeProvider(const ScrollListController& list)
{
    switch (list.Kind()) {
    case ControllerKind::ConversationScrollList:
        return std::make_unique<ConversationChoiceProvider>(list.Path());
    case ControllerKind::StaffScrollList:
        return std::make_unique<PersonListProvider>();
    case ControllerKind::CalendarScrollList:
        return std::make_unique<CalendarSlotProvider>(list.Path());
    case ControllerKind::TeamScrollList:
        return std::make_unique<TeamAgentListProvider>();
    default:
        return nullptr;
    }
}

// Parameter 0 of every list native is the widget's path. The provider is stored in the controller,
// so the rows read by InitializeData are still there for later calls. Null means that no scroll
// list has that path or that its kind has no provider.
ScrollDataProvider* CallingProvider()
{
    auto* list =
        dynamic_cast<ScrollListController*>(WidgetInstanceController(W::SkivorScrollItemBox, TextParam(0, kPathLimit)));
    if (!list)
        return nullptr;
    if (!list->provider)
        list->provider = MakeProvider(*list);
    return list->provider.get();
}

bool Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index) != nullptr;
}

// Tells a missing argument from a given 0, so optional parameters can have a default.
int32_t IntOr(int32_t index, int32_t fallback)
{
    return Present(index) ? GameScriptObject::GetParamInt(index) : fallback;
}

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* InitializeData(kiv::KivValue*, int32_t)
{
    if (ScrollDataProvider* provider = CallingProvider()) {
        // Set before Initialize, which chooses what to read by the state.
        provider->state = IntOr(1, 0);
        provider->Initialize();
    }
    return Undefined();
}

kiv::KivValue* EntryCount(kiv::KivValue*, int32_t)
{
    ScrollDataProvider* provider = CallingProvider();
    // Without a provider the answer is undefined and not 0, so it differs from that of an empty
    // list.
    return provider ? kiv::KivNewInteger(provider->NumEntries()) : Undefined();
}

kiv::KivValue* ListingCount(kiv::KivValue*, int32_t)
{
    ScrollDataProvider* provider = CallingProvider();
    return provider ? kiv::KivNewInteger(provider->NumListings()) : Undefined();
}

kiv::KivValue* Data(kiv::KivValue*, int32_t)
{
    ScrollDataProvider* provider = CallingProvider();
    if (!provider)
        return Undefined();
    std::string text = provider->GetData(IntOr(1, 0), IntOr(2, 0));
    // Cuts by bytes, so a character of several bytes at the limit can be split.
    if (text.size() > kDataLimit)
        text.resize(kDataLimit);
    return kiv::KivNewString(text);
}

kiv::KivValue* ShutdownData(kiv::KivValue*, int32_t)
{
    if (ScrollDataProvider* provider = CallingProvider()) {
        // Drops the provider's data but not the provider, which the next InitializeData uses
        // again.
        provider->Shutdown();
        provider->state = kScrollIdle;
    }
    return Undefined();
}

kiv::KivValue* Select(kiv::KivValue*, int32_t)
{
    ScrollDataProvider* provider = CallingProvider();
    // Both arguments are required here, while Data defaults to 0: 0 is a valid kind and index, so
    // a default would pick something the user did not.
    if (provider && Present(1) && Present(2))
        provider->OnSelect(GameScriptObject::GetParamInt(1), GameScriptObject::GetParamInt(2));
    return Undefined();
}

kiv::KivValue* Over(kiv::KivValue*, int32_t)
{
    ScrollDataProvider* provider = CallingProvider();
    if (!provider || !Present(1))
        return Undefined();
    // None of the providers here overrides OnOver, so the base class handles it.
    provider->OnOver(GameScriptObject::GetParamInt(1));
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* TextBoxInit(kiv::KivValue*, int32_t)
{
    return kiv::KivNewString("");
}

struct ScrollNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
// Ties script names to handlers; a handler without a row here cannot be found by
// ScrollItemBoxNative. The names have to match exactly, case included.
constexpr ScrollNative kScrollNatives[] = {
    {W::SkivorScrollItemBox, "InitializeData", InitializeData},
    {W::SkivorScrollItemBox, "GetNumDataEntries", EntryCount},
    {W::SkivorScrollItemBox, "GetNumDataListings", ListingCount},
    {W::SkivorScrollItemBox, "GetData", Data},
    {W::SkivorScrollItemBox, "ShutdownData", ShutdownData},
    {W::SkivorScrollItemBox, "OnSelect", Select},
    {W::SkivorScrollItemBox, "OnOver", Over},
    {W::SkivorScrollableTextBox, "OnInit", TextBoxInit},
};

}  // namespace

// Gives out the shared object itself and not a copy, so a change made by the caller is seen by
// every list.
ScrollSelection& OfficeScrollSelection()
{
    return selection;
}

// Both the class and the name have to match; a null result means that this table has no handler
// for the pair, and the caller has to expect it.
kiv::KivHostFunction ScrollItemBoxNative(WidgetClass widgetClass, std::string_view native)
{
    for (const ScrollNative& row : kScrollNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
