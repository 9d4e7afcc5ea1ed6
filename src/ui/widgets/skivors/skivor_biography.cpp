/*
 * Turns a skivor's career into the few text lines of a biography and hands them to scripts through
 * two natives. The controller's constructor does the gathering: a subject with a prepared text
 * stops there, and for the others Gather reads the career, fills BiographyFacts and picks the kind
 * of story. Line later builds one line on request from the stored facts, joining table sentences
 * chosen by counts and by kind. LineCount and the switches of the line builders have to agree,
 * since Line rejects an index at or past the count. Facts stay as they were at construction, while
 * sentence texts are looked up anew on each request.
 */
#include "ui/widgets/skivors/skivor_biography.h"

#include <algorithm>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/rows/team_rows.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using franchise::CareerCount;
using franchise::FormatArg;
using franchise::SkivorCareerRecord;
using franchise::SkivorId;

constexpr size_t kPathLimit = 256;
constexpr size_t kFirstNameLimit = 11;
constexpr size_t kLastNameLimit = 14;
constexpr size_t kTeamNameLimit = 16;
constexpr size_t kDisplayNameLimit = 18;
// Bounds the sentence as looked up, before its values are filled in; kLineLimit bounds the joined
// result.
constexpr size_t kSentenceLimit = 256;
constexpr size_t kLineLimit = 1400;
constexpr int32_t kPercent = 100;

/// The subjects of the league's past that have one prepared text.
struct FixedSubject {
    int32_t subject;
    std::string_view text;
};
// Searched from the front by the controller's constructor. A subject found here gets one line and
// none of his career is read.
constexpr FixedSubject kFixedSubjects[] = {
    {8, "BO65"},   {339, "BO67"}, {340, "BO69"}, {341, "BO68"}, {342, "BO70"}, {343, "BO71"}, {344, "BO72"},
    {345, "BO73"}, {346, "BO74"}, {347, "BO82"}, {348, "BO83"}, {349, "BO76"}, {350, "BO78"}, {351, "BO79"},
    {673, "BO84"}, {674, "BO75"}, {675, "BO85"}, {676, "BO88"}, {677, "BO86"}, {678, "BO64"}, {679, "BO62"},
};

// The index is the number itself, so the order matters. CountWord takes its upper bound from the
// size of this array.
constexpr std::array<std::string_view, 11> kNumberWords{"ZERO", "ONE",   "TWO",   "THREE", "FOUR", "FIVE",
                                                        "SIX",  "SEVEN", "EIGHT", "NINE",  "TEN"};

// The limit counts bytes and a shorter text passes unchanged. The text is taken by value so that a
// temporary can be trimmed in place.
std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Yields the ending for a counted noun: nothing for exactly 1, "S" for everything else, 0
// included. It is passed as a value of its own next to the count word.
std::string_view Plural(int32_t n)
{
    return n == 1 ? "" : "S";
}

// Integer division drops the fraction: 10 of 16 gives 1000 / 16 = 62. A whole of zero gives 0,
// which keeps a career without playoff games from dividing by zero.
int32_t PercentOf(int32_t part, int32_t whole)
{
    return whole == 0 ? 0 : part * kPercent / whole;
}

BiographyTeam TeamOf(franchise::TeamId team)
{
    const franchise::TeamRow row;
    return {team, Cut(row.LongName(team), kTeamNameLimit), Cut(row.DisplayName(team), kDisplayNameLimit)};
}

/// A line made of sentences: each is looked up, filled with its values and joined to the line by one blank. The texts
/// come from the table, so only the values given can reach their specifiers.
class Line {
public:
    // Returns the line itself so that calls can be chained. The values, including temporaries such
    // as a CountWord result, live until the end of the calling expression, which covers the
    // formatting done here.
    Line& Add(std::string_view id, std::initializer_list<FormatArg> values = {})
    {
        const std::string sentence =
            franchise::FormatTextList(franchise::LookupUiText(id, kSentenceLimit), {values.begin(), values.size()});
        // An empty sentence is skipped before the blank is added, so it leaves no double or
        // trailing blank.
        if (sentence.empty())
            return *this;
        if (!text_.empty())
            text_ += ' ';
        text_ += sentence;
        return *this;
    }
    [[nodiscard]] std::string Text() const { return Cut(text_, kLineLimit); }

private:
    std::string text_;
};

/// The seasons of his career in which the test holds, counted with the first and last such year.
template <class Test>
SeasonCount CountSeasons(const std::vector<SkivorCareerRecord>& seasons, Test test)
{
    SeasonCount counted;
    for (const SkivorCareerRecord& season : seasons) {
        if (!test(season))
            continue;
        if (counted.count++ == 0)
            counted.firstYear = season.year;
        counted.lastYear = season.year;
    }
    return counted;
}

// Carries the chosen kind and the facts out of Gather together, because the kind decides which of
// the facts the line builders read.
struct Gathered {
    BiographyKind kind = BiographyKind::FirstSeason;
    BiographyFacts facts;
};

/// A skivor without a past: a first season with his current team, and nothing to count.
Gathered WithoutPast(SkivorId skivor, BiographyFacts facts)
{
    const int32_t year = franchise::CalCalendarYear();
    const BiographyTeam team = TeamOf(franchise::FranSkivorTeam(skivor));
    facts.seasons = 1;
    facts.firstYear = facts.lastYear = year;
    facts.firstTeam = facts.latestTeam = facts.stintTeam = team;
    facts.latestFirstYear = facts.latestLastYear = year;
    facts.stintFirstYear = facts.stintLastYear = year;
    return {BiographyKind::FirstSeason, std::move(facts)};
}

void GatherRecord(const SkivorCareerRecord& career, BiographyFacts& facts)
{
    facts.wins = career[CareerCount::RegularWins];
    facts.losses = career[CareerCount::RegularLosses];
    facts.ties = career[CareerCount::RegularTies];
    // Ties count as games and so lower the win percentage: 10 wins, 5 losses and 1 tie are 62
    // percent, not 66.
    facts.games = facts.wins + facts.losses + facts.ties;
    facts.winPercent = PercentOf(facts.wins, facts.games);
    facts.playoffWins = career[CareerCount::PlayoffWins];
    facts.playoffLosses = career[CareerCount::PlayoffLosses];
    facts.playoffGames = facts.playoffWins + facts.playoffLosses;
    facts.playoffPercent = PercentOf(facts.playoffWins, facts.playoffGames);
    facts.divisionTitles = career[CareerCount::DivisionTitles];
    // The two conferences are counted separately in the record; their sum is what the sentences
    // test.
    facts.conferenceTitles = career[CareerCount::FirstConferenceWins] + career[CareerCount::SecondConferenceWins];
}

// Expects at least one season and facts.lastYear already set, since both serve as the fallback.
// Without a best stint the run becomes the last season alone, with that season's team.
void GatherStint(SkivorId skivor, const std::vector<SkivorCareerRecord>& seasons, BiographyFacts& facts)
{
    const std::optional<franchise::CareerStint> stint = franchise::FranCareerBestStint(skivor);
    const franchise::TeamId team = stint ? stint->team : seasons.back().team;
    const franchise::YearRange years = stint ? stint->years : franchise::YearRange{facts.lastYear, facts.lastYear};
    facts.stintTeam = TeamOf(team);
    facts.stintFirstYear = years.first;
    facts.stintLastYear = years.last;
    // Summed over the run's years, so the title games told in the biography are those of the run
    // and not of the whole career.
    const SkivorCareerRecord run = franchise::FranCareerRecordSum(skivor, years);
    facts.stintTitleWins = run[CareerCount::ChampionshipWins];
    facts.stintTitleLosses = run[CareerCount::ChampionshipLosses];
    facts.stintTitleGames = facts.stintTitleWins + facts.stintTitleLosses;
    facts.stintTitleSeasons = CountSeasons(seasons, [team](const SkivorCareerRecord& season) {
        return season.team == team && season[CareerCount::ChampionshipWins] > 0;
    });
}

void GatherCounts(SkivorId skivor, const std::vector<SkivorCareerRecord>& seasons, BiographyFacts& facts)
{
    // A TopUnit season counts for defence and for offence alike. The two totals can therefore
    // differ only through seasons with a pass count and no TopUnit.
    facts.defenceLed = CountSeasons(seasons, [](const SkivorCareerRecord& season) {
        return season[CareerCount::TopUnit] > 0 || season[CareerCount::TopPassDefence] > 0;
    });
    facts.offenceLed = CountSeasons(seasons, [](const SkivorCareerRecord& season) {
        return season[CareerCount::TopUnit] > 0 || season[CareerCount::TopPassOffence] > 0;
    });
    facts.skivorOfYear =
        CountSeasons(seasons, [](const SkivorCareerRecord& season) { return season[CareerCount::Awards] > 0; });
    // Just the number is kept here; the sentences about all-star seasons name no years.
    facts.allStarSeasons =
        CountSeasons(seasons, [](const SkivorCareerRecord& season) { return season[CareerCount::AllStars] > 0; }).count;
    facts.honours = franchise::FranChliCount(skivor);
    for (const SkivorCareerRecord& season : seasons) {
        // Each comparison adds 0 or 1. A season with as many wins as losses adds to neither total.
        facts.losingSeasons += season[CareerCount::Wins] < season[CareerCount::Losses];
        facts.winningSeasons += season[CareerCount::Wins] > season[CareerCount::Losses];
    }
}

// Gathers in a fixed order: names first, because WithoutPast needs them too, then the span of
// years, then the record, stint and counts. The kind is decided last, from the finished years.
Gathered Gather(SkivorId skivor)
{
    BiographyFacts facts;
    const franchise::SkvrRow row;
    facts.firstName = Cut(row.FirstName(skivor), kFirstNameLimit);
    facts.lastName = Cut(row.LastName(skivor), kLastNameLimit);
    const std::vector<SkivorCareerRecord> seasons = franchise::FranCareerSeasons(skivor);
    // Has to come before front() and back(), which are undefined on an empty vector.
    if (seasons.empty())
        return WithoutPast(skivor, std::move(facts));
    facts.seasons = static_cast<int32_t>(seasons.size());
    facts.firstYear = seasons.front().year;
    facts.lastYear = seasons.back().year;
    facts.firstTeam = TeamOf(seasons.front().team);
    facts.latestTeam = TeamOf(seasons.back().team);
    facts.latestFirstYear = franchise::FranCareerFirstYearWithTeam(skivor, seasons.back().team);
    facts.latestLastYear = franchise::FranCareerLastYearWithTeam(skivor, seasons.back().team);
    GatherRecord(franchise::FranCareerRecordSum(skivor), facts);
    GatherStint(skivor, seasons, facts);
    GatherCounts(skivor, seasons, facts);

    // The calendar year, which runs one ahead of the season played once the season is over: a skivor who left his
    // team after its last game has a former career, not an active one.
    const int32_t thisYear = franchise::CalCalendarYear();
    // Tested before the check for an active career, so a single recorded year makes a first season
    // whether or not he still has a team. With 2020 as his one year and 2021 on the calendar, the
    // kind is still FirstSeason.
    if (facts.firstYear == facts.lastYear)
        return {BiographyKind::FirstSeason, std::move(facts)};
    if (facts.lastYear == thisYear || franchise::TeamIsLeagueType(franchise::FranSkivorTeam(skivor))) {
        // Moved up to the calendar year only now, because GatherStint has already used the
        // recorded last year for its fallback. The number of seasons is not raised with it.
        facts.lastYear = thisYear;
        return {BiographyKind::Active, std::move(facts)};
    }
    return {BiographyKind::Former, std::move(facts)};
}

// Asked for when the run holds exactly one title game, so anything but one win means that game was
// lost.
std::string WonOrLost(int32_t titleWins)
{
    return titleWins == 1 ? "WON" : "LOST";
}

// The lines of a first season.

std::string FirstSeasonLine(const BiographyFacts& f, int32_t index)
{
    Line line;
    switch (index) {
    case 0:
        line.Add("BO01", {f.firstName, f.lastName}).Add("BO02", {f.firstTeam.name});
        break;
    case 1: {
        line.Add("BO03", {f.lastName, f.wins, f.losses, f.ties, f.winPercent});
        // Without a title game the first sentence is taken; otherwise a single title win is enough
        // for the winning one. All three get the same values in the same order, so a changed list
        // affects each of them.
        const std::string_view finals = f.stintTitleGames == 0 ? "BO06" : f.stintTitleWins > 0 ? "BO04" : "BO05";
        line.Add(finals, {f.playoffWins, f.playoffLosses, f.lastName});
        if (f.divisionTitles == 0)
            line.Add("BO09", {f.lastName});
        else
            line.Add(f.conferenceTitles > 0 ? "BO07" : "BO08", {f.firstName, f.lastName, f.latestTeam.displayName});
        break;
    }
    case 2:
        // A tie goes to BO10: with 2 and 2 the defence count is not larger. With both at zero the
        // sentence is left out.
        if (f.defenceLed.count > 0 || f.offenceLed.count > 0)
            line.Add(f.defenceLed.count > f.offenceLed.count ? "BO11" : "BO10", {f.lastName});
        if (f.skivorOfYear.count > 0)
            line.Add("BO12", {f.lastName});
        else
            line.Add("BO13", {f.lastName});
        if (f.honours == 1)
            line.Add("BO14", {f.lastName});
        else if (f.honours > 1)
            line.Add("BO15", {f.lastName, CountWord(f.honours)});
        break;
    default:
        break;
    }
    return line.Text();
}

// The lines of an active and of a former career share their shape; the sentences differ.

struct CareerSentences {
    std::string_view record, titleRun, titleRunPlayoffs;
    std::string_view titleSeason;              ///< the title run when its titles fall in one season
    std::array<std::string_view, 3> playoffs;  ///< by title games: none, one, more
    std::array<std::string_view, 3> honours;   ///< all-star seasons; one honour; more honours
    std::array<std::string_view, 3> losing;    ///< losing seasons: none, one, more
};
// Filled by position, and the first four members share a type: swapping two ids still compiles and
// tells the wrong sentence. The order is record, titleRun, titleRunPlayoffs, titleSeason, then the
// three arrays.
constexpr CareerSentences kActive{
    "BO43", "BO52", "BO93", "BO98", {"BO44", "BO45", "BO46"}, {"BO55", "BO94", "BO56"}, {"BO57", "BO58", "BO59"}};
constexpr CareerSentences kFormer{
    "BO21", "BO32", "BO92", "BO99", {"BO22", "BO23", "BO24"}, {"BO35", "BO95", "BO36"}, {"BO37", "BO38", "BO39"}};

// A former career is told by its best run alone. An active one starts from the latest team and
// adds the run when that was with another team.
void OpeningLine(const BiographyFacts& f, BiographyKind kind, Line& line)
{
    if (kind == BiographyKind::Former) {
        line.Add("BO19", {f.firstName, f.lastName, f.seasons});
        // A run of one season is told by its year, not as the years from it to itself.
        if (f.stintFirstYear == f.stintLastYear)
            line.Add("BO97", {f.stintTeam.displayName, f.stintFirstYear});
        else
            line.Add("BO20", {f.stintTeam.displayName, f.stintFirstYear, f.stintLastYear});
        return;
    }
    line.Add("BO40", {f.firstName, f.lastName, f.seasons});
    // Compared by team id, not by name, as the names have been cut to a length. When both are the
    // same team, one sentence covers them and the run's years are not told.
    if (f.latestTeam.team == f.stintTeam.team) {
        line.Add("BO41", {f.latestTeam.name, f.latestTeam.displayName, f.latestFirstYear});
        return;
    }
    // Both end years count: 2019 to 2021 is 3 years.
    const int32_t yearsThere = f.latestLastYear - f.latestFirstYear + 1;
    if (f.stintFirstYear == f.stintLastYear)
        line.Add("BO96", {f.latestTeam.name, f.latestTeam.displayName, CountWord(yearsThere), Plural(yearsThere),
                          f.stintTeam.displayName, f.stintFirstYear});
    else
        line.Add("BO91", {f.latestTeam.name, f.latestTeam.displayName, CountWord(yearsThere), Plural(yearsThere),
                          f.stintTeam.displayName, f.stintFirstYear, f.stintLastYear});
}

// With a title won, the playoff record and the titles are two sentences. Otherwise one sentence
// from the playoffs array covers both, chosen by the number of title games in the run: 0, 1 or
// more.
void RecordLine(const BiographyFacts& f, const CareerSentences& s, Line& line)
{
    line.Add(s.record, {f.wins, f.losses, f.ties, f.winPercent});
    if (f.stintTitleSeasons.count > 0) {
        line.Add(s.titleRunPlayoffs, {f.playoffWins, f.playoffLosses, f.playoffPercent});
        const SeasonCount& titles = f.stintTitleSeasons;
        // Compares the years of the winning seasons. Titles in 2003 and 2005 take titleRun with
        // both years, while a title in 2003 alone takes titleSeason with that year.
        if (titles.firstYear == titles.lastYear)
            line.Add(s.titleSeason, {f.lastName, f.stintTeam.name, CountWord(f.stintTitleWins), titles.firstYear});
        else
            line.Add(s.titleRun,
                     {f.lastName, f.stintTeam.name, CountWord(f.stintTitleWins), titles.firstYear, titles.lastYear});
        return;
    }
    if (f.stintTitleGames == 0)
        line.Add(s.playoffs[0], {f.playoffWins, f.playoffLosses, f.playoffPercent, f.lastName});
    else if (f.stintTitleGames == 1)
        line.Add(s.playoffs[1], {f.playoffWins, f.playoffLosses, f.playoffPercent, f.lastName, f.stintTeam.displayName,
                                 WonOrLost(f.stintTitleWins)});
    else
        line.Add(s.playoffs[2], {f.playoffWins, f.playoffLosses, f.playoffPercent, f.lastName,
                                 CountWord(f.stintTitleGames), CountWord(f.stintTitleWins)});
}

// Tells whichever side led in more seasons, with a tie going to offence, and then the award.
// Either part is left out at zero, so the line can come out empty.
void LeadersLine(const BiographyFacts& f, BiographyKind kind, Line& line)
{
    const SeasonCount& defence = f.defenceLed;
    const SeasonCount& offence = f.offenceLed;
    const SeasonCount& award = f.skivorOfYear;
    if (kind == BiographyKind::Active) {
        if (defence.count > 0 || offence.count > 0) {
            // The larger count belongs to the side whose sentence is picked: defence 3 and offence
            // 1 give BO51 with "THREE" and "S".
            const int32_t larger = std::max(defence.count, offence.count);
            line.Add(defence.count > offence.count ? "BO51" : "BO50", {f.lastName, CountWord(larger), Plural(larger)});
        }
        if (award.count == 1)
            line.Add("BO53", {award.firstYear});
        else if (award.count > 1)
            line.Add("BO54", {CountWord(award.count)});
        return;
    }
    // A larger defence count is at least 1, so this branch needs no test for zero; the offence
    // branch does, because a tie at 0 reaches it.
    if (defence.count > offence.count)
        line.Add(defence.count == 1 ? "BO30" : "BO31",
                 {defence.count == 1 ? FormatArg(defence.firstYear) : FormatArg(CountWord(defence.count))});
    else if (offence.count > 0)
        line.Add(offence.count == 1 ? "BO28" : "BO29",
                 {offence.count == 1 ? FormatArg(offence.firstYear) : FormatArg(CountWord(offence.count))});
    if (award.count == 1)
        line.Add("BO33", {award.firstYear});
    else if (award.count > 1)
        line.Add("BO34", {CountWord(award.count)});
}

void HonoursLine(const BiographyFacts& f, BiographyKind kind, const CareerSentences& s, Line& line)
{
    // All-star seasons and honours are separate counts, so the line may hold both sentences, one
    // or none.
    if (f.allStarSeasons > 0) {
        if (kind == BiographyKind::Active)
            line.Add(s.honours[0], {f.lastName, CountWord(f.allStarSeasons), Plural(f.allStarSeasons)});
        else
            line.Add(s.honours[0], {CountWord(f.allStarSeasons)});
    }
    if (f.honours == 1)
        line.Add(s.honours[1], {f.lastName});
    else if (f.honours > 1)
        line.Add(s.honours[2], {CountWord(f.honours)});
}

// Each of the three cases adds a sentence, so a career without losing seasons still gets its last
// line.
void LosingLine(const BiographyFacts& f, const CareerSentences& s, Line& line)
{
    const std::string seasons = CountWord(f.seasons);
    if (f.losingSeasons == 0)
        line.Add(s.losing[0], {seasons, f.lastName});
    else if (f.losingSeasons == 1)
        line.Add(s.losing[1], {seasons, f.lastName});
    else
        line.Add(s.losing[2], {seasons, f.lastName, CountWord(f.losingSeasons)});
}

// Maps indexes 0 to 4 to their builders. A further line needs a case here and a higher number in
// LineCount. Any kind but Active takes the former sentences.
std::string CareerLine(const BiographyFacts& f, BiographyKind kind, int32_t index)
{
    const CareerSentences& s = kind == BiographyKind::Active ? kActive : kFormer;
    Line line;
    switch (index) {
    case 0:
        OpeningLine(f, kind, line);
        break;
    case 1:
        RecordLine(f, s, line);
        break;
    case 2:
        LeadersLine(f, kind, line);
        break;
    case 3:
        HonoursLine(f, kind, s, line);
        break;
    case 4:
        LosingLine(f, s, line);
        break;
    default:
        break;
    }
    return line.Text();
}

// Finds the controller through the path in parameter 0. The cast gives null when no controller was
// found or it is of another type, so both natives test the result.
BiographyController* Calling()
{
    return dynamic_cast<BiographyController*>(
        WidgetInstanceController(WidgetClass::SkivorBiographyService, TextParam(0, kPathLimit)));
}

kiv::KivValue* NativeLineCount(kiv::KivValue*, int32_t)
{
    const BiographyController* biography = Calling();
    // Without a controller the count is 0, and a script that loops up to the count asks for no
    // lines.
    return GameScriptObject::MakeInteger(biography ? biography->LineCount() : 0);
}

kiv::KivValue* NativeLine(kiv::KivValue*, int32_t count)
{
    const BiographyController* biography = Calling();
    // Parameter 0 is the path and parameter 1 the line index, so both must be present before the
    // index is read. Too few of them give undefined, whereas an index out of range gives an empty
    // string from Line.
    if (!biography || count < 2)
        return GameScriptObject::Undefined();
    return GameScriptObject::MakeString(biography->Line(GameScriptObject::GetParamInt(1)));
}

}  // namespace

// A fixed subject returns early and leaves facts_ at its defaults; Line does not read them for
// that kind. For all others the career is read here once, so a later change to it does not show in
// this controller's lines.
BiographyController::BiographyController(ControllerKind kind, std::string path, int32_t subject)
    : WidgetController(kind, std::move(path)), subject_(subject)
{
    for (const FixedSubject& fixed : kFixedSubjects) {
        if (fixed.subject == subject_) {
            story_ = BiographyKind::Fixed;
            fixedText_ = fixed.text;
            return;
        }
    }
    Gathered gathered = Gather(subject_);
    story_ = gathered.kind;
    facts_ = std::move(gathered.facts);
}

int32_t BiographyController::LineCount() const
{
    // There is no default case, which lets a compiler warn when a new kind is added without a
    // count.
    switch (story_) {
    case BiographyKind::FirstSeason:
        return 3;
    case BiographyKind::Active:
    case BiographyKind::Former:
        return 5;
    case BiographyKind::Fixed:
        return 1;
    }
    return 0;
}

std::string BiographyController::Line(int32_t index) const
{
    // The bound comes from LineCount, so this also turns away every index but 0 for a fixed text.
    if (index < 0 || index >= LineCount())
        return {};
    switch (story_) {
    case BiographyKind::FirstSeason:
        return FirstSeasonLine(facts_, index);
    case BiographyKind::Active:
    case BiographyKind::Former:
        return CareerLine(facts_, story_, index);
    case BiographyKind::Fixed:
        // The lookup gets the limit of a whole line because this one text is the entire biography,
        // not one sentence of it.
        return Cut(franchise::LookupUiText(fixedText_, kLineLimit), kLineLimit);
    }
    return {};
}

// Words cover 0 to 10, digits the rest: 10 gives "TEN" and 11 gives "11". The lower bound is
// tested first because a negative number would turn into a huge index when cast.
std::string CountWord(int32_t n)
{
    if (n >= 0 && n < static_cast<int32_t>(kNumberWords.size()))
        return std::string(kNumberWords[static_cast<size_t>(n)]);
    return std::to_string(n);
}

// Null covers both another widget class and an unknown native name. The names are compared
// exactly, case included.
kiv::KivHostFunction BiographyNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorBiographyService)
        return nullptr;
    if (native == "RetrieveBioLineCount")
        return NativeLineCount;
    if (native == "RetrieveBioLine")
        return NativeLine;
    return nullptr;
}

}  // namespace ui
