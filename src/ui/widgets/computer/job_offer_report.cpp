/*
 * Builds the pages of the job offer letters and the job security figures that script movies ask
 * for, and carries out the acceptance of an offer. JobOfferNative hands out the handlers by widget
 * class and name. OfferUpdate prepares the shared report state, composes one page and selects that
 * offer's goals; OfferSelect remembers an offer and opens a question, whose answer comes back
 * through OfferReportAnswer and may lead to Accept. The security handlers expect SecurityInit
 * first, to load the report and enter the goal state, and SecurityShutdown last, to leave it.
 */
#include "ui/widgets/computer/job_offer_report.h"

#include "ui/office/skivor_report_card.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/yearly_goal_rows.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/job_offers.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/task_texts.h"
#include "franchise/season/season_manager.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/office_views.h"
#include "office/rooms/team_colours.h"
#include "tdb/query.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/shell_hooks.h"

namespace ui {

namespace {

using namespace tdb::literals;
using W = WidgetClass;

// The limits count char units of a std::string, not characters on screen.
constexpr size_t kPageLimit = 512;
constexpr size_t kDateLineLimit = 32;
constexpr size_t kUserNameLimit = 31;
constexpr size_t kTeamNameLimit = 64;
constexpr size_t kGoalTextLimit = 255;
constexpr int32_t kOfficeScreen = 41;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kAcceptAnswer = 1;
constexpr int32_t kMoneyCentsPerUnit = 100;
constexpr int32_t kPluralYears = 2;
/// The owner's goals are shown with their long texts.
constexpr franchise::GoalState kGoalsModelState = franchise::GoalState::LongTexts;

/// The templates of the four pages for each kind of offer (its kind count 0, 1 or 2).
struct PageTemplates {
    // Six texts serve four pages: letter and terms together make page 0, list is page 1, value is
    // page 2, and closingList with closing frames the players on page 3.
    const char* letter;
    const char* terms;
    const char* list;
    const char* value;
    const char* closingList;
    const char* closing;
};
// The row is the offer's variant. The codes do not run on evenly: the value texts of the second
// and third rows are OL17 and OL18, so a code cannot be worked out from the row number.
constexpr std::array<PageTemplates, 3> kTemplates{{
    {"OL01", "OL02", "OL03", "OL04", "OL05", "OL06"},
    {"OL07", "OL08", "OL09", "OL17", "OL10", "OL11"},
    {"OL12", "OL13", "OL14", "OL18", "OL15", "OL16"},
}};

// State that outlives a single script call. The unread marks are indexed by the offer's place from
// 0, while the chosen offer keeps the id, which counts from 1. OfferReportReset puts all of it
// back to these defaults.
struct ReportState {
    std::string dateLine;
    std::array<bool, franchise::kMostJobOffers> unread{};
    bool prepared = false;
    std::optional<ChosenOffer> chosen;
    bool goalsOpened = false;
};
ReportState report;

std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

struct UserName {
    std::string first;
    std::string last;
};

UserName UserNames()
{
    UserName name;
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    // A failed read is only logged; the letter is still composed with whatever the two names hold
    // then.
    if (tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &name.first, &name.last, user) !=
        tdb::DbResult::Ok)
        std::fprintf(stderr, "The user's name cannot be read for the offer letters.\n");
    return {Cut(name.first, kUserNameLimit), Cut(name.last, kUserNameLimit)};
}

std::string TeamName(const franchise::JobOfferTeam& offer)
{
    return Cut(offer.placeName + " " + offer.nickname, kTeamNameLimit);
}

std::string LetterPage(const franchise::JobOfferTeam& offer, const PageTemplates& texts)
{
    // The letter's own words come upper-cased from the text table; the names put into them follow suit.
    const UserName user = UserNames();
    const std::string team = franchise::UpperCased(TeamName(offer));
    const std::string place = franchise::UpperCased(offer.placeName);
    const std::string nickname = franchise::UpperCased(offer.nickname);
    const std::string first = franchise::UpperCased(user.first);
    const std::string last = franchise::UpperCased(user.last);
    // The arguments are matched to the template by position, which is why several names appear
    // more than once. Changing their order or number means changing the letter texts of all three
    // rows as well.
    std::string page =
        franchise::FormatText(franchise::LookupUiText(texts.letter), place, nickname, team,
                              franchise::UpperCased(report.dateLine), last, first, last, nickname, team, nickname);
    // The plural starts at two: a length of 1 gives YEAR, 2 or more gives YEARS.
    page += franchise::FormatText(franchise::LookupUiText(texts.terms), static_cast<double>(offer.amount),
                                  static_cast<int32_t>(offer.length), offer.length >= kPluralYears ? "YEARS" : "YEAR");
    return page;
}

std::string ListPage(const franchise::JobOfferTeam& offer, const PageTemplates& texts)
{
    std::string page = franchise::LookupUiText(texts.list);
    for (size_t i = 0; i < offer.goalTexts.size(); ++i) {
        // The comma goes before each goal but the first, so the list ends cleanly with the full
        // stop; without goals the stop follows the heading text directly.
        if (i > 0)
            page += ", ";
        // Each goal is cut on its own first. Two goals of 255 with the separator already come to
        // 512, so the page limit in OfferPageText can still drop the tail.
        page += franchise::UpperCased(Cut(offer.goalTexts[i], kGoalTextLimit));
    }
    return page + ".";
}

std::string ClosingPage(const franchise::JobOfferTeam& offer, const PageTemplates& texts)
{
    std::string page = franchise::LookupUiText(texts.closingList);
    // Empty places among the best players are skipped, so they leave no blank lines.
    for (const std::string& player : offer.bestPlayers)
        if (!player.empty())
            page += "\n" + player;
    page += franchise::FormatText(franchise::LookupUiText(texts.closing), franchise::UpperCased(TeamName(offer)),
                                  static_cast<double>(offer.amount), static_cast<int32_t>(offer.length));
    return page;
}

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

bool Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index) != nullptr;
}

kiv::KivValue* List(std::vector<kiv::KivValue*> items)
{
    return kiv::KivNewArray(items);
}

/// An offer's id, which its letter carries as its mark and the movie passes back to choose it: its place from 1.
int32_t OfferId(size_t index)
{
    return static_cast<int32_t>(index) + 1;
}

const franchise::JobOfferTeam* OfferOfId(int32_t id)
{
    // The id comes from the script, so it is tested before the cast: 0 or a negative id never
    // becomes a huge index. With three offers the valid ids are 1 to 3, which become places 0 to
    // 2.
    if (id < 1 || static_cast<size_t>(id) > std::min(franchise::JobOfferCount(), franchise::kMostJobOffers))
        return nullptr;
    return franchise::JobOfferAt(static_cast<size_t>(id - 1));
}

// The script passes the offer's place and the page, both counted from 0. The reply is a list in
// fixed order: number of offers, number of pages, the offer's id or 0, the page text, and 1 or 0
// for whether there is a page.
kiv::KivValue* OfferUpdate(kiv::KivValue*, int32_t)
{
    if (!Present(1) || !Present(2))
        return Undefined();
    // This must come before the page is composed: it sets the date line that the letter prints,
    // and its first run marks every offer unread, which would undo the read mark if it came
    // afterwards.
    OfferReportPrepare();
    const int32_t offer = GameScriptObject::GetParamInt(1);
    const std::optional<std::string> page = OfferPageText(offer, GameScriptObject::GetParamInt(2));
    const franchise::JobOfferTeam* record = offer >= 0 ? franchise::JobOfferAt(static_cast<size_t>(offer)) : nullptr;
    // The letter on show is the offer whose owner's goals the goal screens list.
    if (page && record && franchise::JobOffersSelected() != record->team) {
        const franchise::DbResult selected = franchise::JobOffersSelect(record->team);
        if (selected != franchise::DbResult::Ok)
            std::fprintf(stderr, "The goals of the offer cannot be listed (%d).\n", static_cast<int32_t>(selected));
    }
    return List({kiv::KivNewInteger(static_cast<int32_t>(franchise::JobOfferCount())), kiv::KivNewInteger(kOfferPages),
                 kiv::KivNewInteger(record ? OfferId(static_cast<size_t>(offer)) : 0),
                 kiv::KivNewString(page.value_or("")), kiv::KivNewInteger(page ? 1 : 0)});
}

kiv::KivValue* OfferSelect(kiv::KivValue*, int32_t)
{
    if (!Present(1))
        return Undefined();
    const int32_t id = GameScriptObject::GetParamInt(1);
    const franchise::JobOfferTeam* offer = OfferOfId(id);
    if (!offer)
        return Undefined();
    // The popup's callback receives nothing but the answer, so the choice has to be stored before
    // the question opens. An unknown id has returned by now and leaves an earlier choice in place.
    report.chosen = ChosenOffer{id, offer->variant};
    const std::string body =
        franchise::FormatText(franchise::LookupUiText("CC01"), franchise::UpperCased(TeamName(*offer)));
    const std::string buttons = franchise::LookupUiText("GN04") + "|" + franchise::LookupUiText("GN03");
    GenPopShowCustom(GenPopKind::YesNo, franchise::LookupUiText("GN08"), body, buttons, OfferReportAnswer, 0, 0);
    return Undefined();
}

// The job security display.

int32_t Importance(int32_t kind)
{
    // Both weights belong to goal status numbers: 2 and 3 give 100, 4 and 5 give 255, anything
    // else gives 0. Renumbering the status values would silently shift these weights.
    constexpr int32_t kImportant = 100;
    constexpr int32_t kVital = 255;
    switch (kind) {
    case 2:
    case 3:
        return kImportant;
    case 4:
    case 5:
        return kVital;
    default:
        return 0;
    }
}

kiv::KivValue* SecurityInit(kiv::KivValue*, int32_t)
{
    SkivorReportLoad();
    // The result is kept so that SecurityShutdown leaves the goal state only if it was really
    // entered.
    report.goalsOpened = franchise::GoalStateEnter(kGoalsModelState) == franchise::DbResult::Ok;
    return List({kiv::KivNewBoolean(true)});
}

// The list is flat, two items to a goal: goal 0 has its text at 0 and its weight at 1, goal 1 at 2
// and 3. Three goals thus give six items, and no goals give an empty list.
kiv::KivValue* SecurityGoals(kiv::KivValue*, int32_t)
{
    std::vector<kiv::KivValue*> items;
    for (int32_t goal = 0; goal < franchise::GoalsCount(); ++goal) {
        items.push_back(kiv::KivNewString(Cut(franchise::FranGoalLongText(goal), kGoalTextLimit)));
        items.push_back(kiv::KivNewInteger(Importance(static_cast<int32_t>(franchise::GoalStatus(goal)))));
    }
    return kiv::KivNewArray(items);
}

kiv::KivValue* SecurityTrust(kiv::KivValue*, int32_t)
{
    // The trust is read from the report that SecurityInit loads; the second item is a constant 0.
    return List({kiv::KivNewInteger(SkivorReportCurrent().OwnerTrust()), kiv::KivNewInteger(0)});
}

kiv::KivValue* SecurityShutdown(kiv::KivValue*, int32_t)
{
    if (report.goalsOpened) {
        if (const franchise::DbResult left = franchise::GoalStateLeave(); left != franchise::DbResult::Ok)
            std::fprintf(stderr, "The goals of the job offers could not be let go (%.*s).\n",
                         static_cast<int>(tdb::ToString(left).size()), tdb::ToString(left).data());
    }
    // Cleared even when leaving failed, so a second shutdown does not try again.
    report.goalsOpened = false;
    return List({kiv::KivNewBoolean(true)});
}

void Accept(const ChosenOffer& chosen)
{
    // The order is turned round here: the flag, which holds the offer's variant, goes first and
    // the id second.
    Shell().ChosenJobOfferStore({chosen.flag, chosen.id});
    if (franchise::InSkivorCreation()) {
        // The first day signs the kept offer once the mail is read and the in-tray asked; taken before that, the
        // user is told so, and the letters give way to the room, where the computer waits.
        if (office::OfficeIntroStep() < office::kIntroAskOffers)
            GenPopShowInfoTo("OL20", "OL19", [](uint8_t) { office::OfficeEndInteraction(); });
        // During creation nothing is signed yet: the stored choice is all that remains, and
        // neither the offers nor the office are touched.
        return;
    }
    const franchise::JobOfferTeam* offer = OfferOfId(chosen.id);
    // Without a current team, or when the id no longer finds an offer, the else branch only
    // requests the office screen and rebuilds the office.
    if (franchise::FranUserTeamId() != franchise::kNoTeam && offer) {
        // The skivor moves to the new team at the year's end, on the offer's salary and length.
        franchise::Session().SetOffer(offer->team, static_cast<int32_t>(offer->amount * kMoneyCentsPerUnit),
                                      offer->length);
        // The search is over: no letter waits in the in-tray any more, and a reload brings none back.
        franchise::JobOffersClear(franchise::JobOfferSaveClear::Clear);
        franchise::Office().TodoClear(franchise::TodoTree::InTray);
        (void)ScreenRequestSubmit(kOfficeScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
        franchise::SeasonManager& season = franchise::Season();
        // He takes the job: the days that he would have spent looking for one are days off again. A calendar with
        // neither a career end nor a year-end meeting has nothing to clear.
        const franchise::DbResult cleared = franchise::Session().StaffOfficeTeamRefresh();
        // NoRow counts as success, since there may be nothing to clear; other failures go to the
        // consistency check.
        franchise::CheckConsistency(cleared == franchise::DbResult::Ok || cleared == franchise::DbResult::NoRow,
                                    "JOB ACCEPTANCE ROWS NOT SETTLED");
        // Without such a task the simulation target stays as it is, and BeginTask still runs. The
        // target has to be set before that call.
        if (const std::optional<franchise::TaskRow> next = season.FindTaskAfter(franchise::TaskType::NextSeason))
            (void)season.SetSimTarget(next->id);
        office::OfficeRebuildForUserTeam();
        season.BeginTask();
    } else {
        (void)ScreenRequestSubmit(kOfficeScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
        office::OfficeRebuildForUserTeam();
    }
    OfficeActivateFocusedView();
}

struct JobNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr JobNative kJobNatives[] = {
    {W::SkivorApprovalReport, "OnUpdate", OfferUpdate},
    {W::SkivorApprovalReport, "OnSelect", OfferSelect},
    {W::SkivorJobSecurityDisplay, "OnInit", SecurityInit},
    {W::SkivorJobSecurityDisplay, "GetGoalData", SecurityGoals},
    {W::SkivorJobSecurityDisplay, "GetOwnerTrust", SecurityTrust},
    {W::SkivorJobSecurityDisplay, "OnShutdown", SecurityShutdown},
};

}  // namespace

kiv::KivHostFunction JobOfferNative(WidgetClass widgetClass, std::string_view native)
{
    // Both the class and the name must match, so equal native names in different widgets stay
    // apart. A null result tells the caller that no handler here serves the call.
    for (const JobNative& row : kJobNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

void OfferReportPrepare()
{
    // The date line is renewed on every call, as the next task may have changed; the unread marks
    // are filled only on the first call after a reset, so letters already opened stay read.
    report.dateLine = Cut(franchise::InSkivorCreation() ? franchise::LookupUiText("HD38") : franchise::NextTaskDate(),
                          kDateLineLimit);
    if (!report.prepared)
        report.unread.fill(true);
    report.prepared = true;
}

void OfferReportReset()
{
    report = {};
}

int32_t OfferReportUnreadCount()
{
    // The count is capped at the size of the unread array, so the end of the range below stays
    // inside it. With three offers and one opened the result is 2; before the first preparation it
    // is 0.
    const size_t offers = std::min(franchise::JobOfferCount(), franchise::kMostJobOffers);
    return static_cast<int32_t>(std::count(report.unread.begin(), report.unread.begin() + offers, true));
}

std::optional<std::string> OfferPageText(int32_t offer, int32_t page)
{
    if (offer < 0 || static_cast<size_t>(offer) >= std::min(franchise::JobOfferCount(), franchise::kMostJobOffers))
        return std::nullopt;
    const franchise::JobOfferTeam* record = franchise::JobOfferAt(static_cast<size_t>(offer));
    // The variant picks the row of templates, so a value beyond the table gives no page instead of
    // reading past its end.
    if (!record || record->variant >= kTemplates.size())
        return std::nullopt;
    // Opening any one page is enough to mark the whole letter as read.
    report.unread[static_cast<size_t>(offer)] = false;
    const PageTemplates& texts = kTemplates[record->variant];
    std::string text;
    switch (page) {
    case 0:
        text = LetterPage(*record, texts);
        break;
    case 1:
        text = ListPage(*record, texts);
        break;
    case 2:
        text = franchise::FormatText(franchise::LookupUiText(texts.value), record->lastWins);
        break;
    case 3:
        text = ClosingPage(*record, texts);
        break;
    default:
        return std::nullopt;
    }
    return Cut(text, kPageLimit);
}

std::optional<ChosenOffer> OfferReportChosen()
{
    return report.chosen;
}

void OfferReportAnswer(uint8_t answer)
{
    // Any other answer does nothing and leaves the choice stored until the next selection or a
    // reset.
    if (answer == kAcceptAnswer && report.chosen)
        Accept(*report.chosen);
}

}  // namespace ui
