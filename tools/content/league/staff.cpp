/*
 * Makes the people around the teams: staff and an owner for each team, spares without a team, and
 * agents, with the tables of weights and pay that belong to the posts. AddTeam draws a quality,
 * lets MakeSkivor build the person, adds the contract and, for the head post, the record from the
 * history. It then passes the assistants' pay to AddOwner, whose funding must cover it. These
 * methods share dice_ and names_, so the order of calls and of draws decides the result, and an
 * added draw changes the people made later. AddReferenceTables draws nothing.
 */
#include "content/league/staff.h"

#include <algorithm>

namespace content::league {
namespace {

// Also the step between the teams' ids in AddTeam, and the exact number of `post` entries that the
// figures must have.
constexpr size_t kPostCount = 14;
constexpr size_t kHeadPost = 0;
constexpr size_t kLastAssistantPost = 11;
constexpr size_t kGeneralManagerPost = 12;

/// The game gives the skivors that it makes ids below 497, and the all-star teams' the next two. Spares lie above.
constexpr franchise::SkivorId kFirstSpareId = 500;

constexpr int kLowestRating = 20;
constexpr int kNeutral = 50;
constexpr int kNoVoice = 31;
constexpr int kPercent = 100;
constexpr int kNoHat = 0;  ///< the clothing table's key of no hat at all

/// Season 0, the one that has just ended, is the league's season of this year; CHCA counts years from 1900.
constexpr int kLastSeasonYear = 2005;
constexpr int kCareerYearBase = 1900;

/// A conference final's counters in CHCA, by the conference: the first conference's, then the second's.
constexpr std::array<std::array<FourCc, 2>, kTeamCount / kConferenceSize> kConferenceFinalFields{{
    {"CCNW"_cc, "CCNL"_cc},
    {"CCAW"_cc, "CCAL"_cc},
}};

// Ties a rating's key in a post's weights to the field that holds it in a person's row and the
// field that holds its weight in CECI. Ratings walks the list with one draw for each entry and
// each echo, so inserting or reordering entries changes the draws that follow.
const struct StaffRating {
    std::string_view name;  ///< in league.toml
    FourCc field;
    FourCc weight;
    std::vector<FourCc> echoes;  ///< further ratings that follow this one
} kRatings[] = {
    {"motivation", "CMOT"_cc, "CMWT"_cc, {"CCHM"_cc}},
    {"strategy", "CHSG"_cc, "CSWT"_cc, {"CKNW"_cc}},
    {"evaluation", "CHPE"_cc, "CPEW"_cc},
    {"ethic", "CETH"_cc, "CWEW"_cc},
    {"quarterbacks", "CRQB"_cc, "CQKW"_cc, {"COFF"_cc}},
    {"backs", "CRRB"_cc, "CRKW"_cc},
    {"receivers", "CRWR"_cc, "CWKW"_cc},
    {"tight_ends", "CHTE"_cc, "CTKW"_cc},
    {"offensive_line", "CROL"_cc, "COKW"_cc},
    {"defensive_line", "CRDL"_cc, "CDLW"_cc},
    {"linebackers", "CRLB"_cc, "CLKW"_cc, {"CDEF"_cc}},
    {"secondary", "CRDB"_cc, "CDKW"_cc, {"CRSA"_cc}},
    {"special_teams", "CHST"_cc, "CSKW"_cc, {"CRKS"_cc, "CRPS"_cc}},
};

/// The computer does every job of everybody until the user takes one over.
Row ComputerControl()
{
    Row row;
    for (const FourCc task : {"CFRP"_cc, "CFFA"_cc, "CFDA"_cc, "CFDP"_cc, "CFRR"_cc, "CFFR"_cc, "CFEX"_cc, "CFCO"_cc})
        row.emplace_back(task, 1);
    return row;
}

// The caller chooses the fields of the given and family name, since agents keep them in PAFN and
// PALN but skivors and owners in CRFN and CRLN. The short form goes to CLNA for all three.
Row NameCells(const Name& name, FourCc given, FourCc family)
{
    return {{given, name.given}, {family, name.family}, {"CLNA"_cc, name.Short()}};
}

// The pay of a post, written in the figures as exactly three numbers: lowest, typical, highest.
// They must be in rising order, because MakeSkivor clamps between the outer two.
struct SalaryRange {
    explicit SalaryRange(const Setting& post)
        : lowest(post["salary"].Items(3)[0].Int()), typical(post["salary"].Items(3)[1].Int()),
          highest(post["salary"].Items(3)[2].Int())
    {}

    int lowest;
    int typical;
    int highest;
};

}  // namespace

StaffMaker::StaffMaker(const Recipe& recipe, const History& history, NameGiver& names, Tables& tables)
    : recipe_(recipe), figures_(recipe.figures), history_(history), names_(names), tables_(tables),
      dice_(recipe.DiceFor(Dice::Stream::Staff)), wardrobe_(recipe.DiceFor(Dice::Stream::Wardrobe))
{}

// Spreads a person's ratings around his quality. A rating that the post gives a weight is centred
// on the quality itself, the others lower by `off_speciality`: with quality 75 and 10 off, they
// centre on 65. The presence of the weight decides this, not its size. Results are kept within
// kLowestRating and kTopRating.
Row StaffMaker::Ratings(const Setting& post, double quality)
{
    const Setting& staff = figures_["staff"];
    const auto around = [&](double mean) {
        return std::clamp(Round(mean + dice_.Bell(staff["noise"].Real())), kLowestRating, kTopRating);
    };
    Row row;
    for (const StaffRating& rating : kRatings) {
        const int value =
            around(post["weights"].Find(rating.name) ? quality : quality - staff["off_speciality"].Real());
        row.emplace_back(rating.field, value);
        // An echo is drawn around the finished rating, already rounded and clamped, and not around
        // the quality. It stays close to the rating it follows but has noise of its own.
        for (const FourCc echo : rating.echoes)
            row.emplace_back(echo, around(value));
    }
    return row;
}

Row StaffMaker::Looks(Wearer wearer, int64_t id)
{
    constexpr int kEyeColours = 4;
    constexpr int kFirstHeadType = 5;
    constexpr int kLastHeadType = 23;
    // Indexed by the value of Wearer, so the order here must match that enumeration.
    static constexpr std::string_view kShirts[] = {"skivor_shirts", "owner_shirts", "agent_shirts"};
    const LooksCatalogue& catalogue = recipe_.looks;
    // The staff stream gives the face, the colours, the head and the build, one draw each and in this order, which
    // the draws of everybody made after him rest on.
    const int fat = dice_.Between(0, kPercent - 1);
    const int face = dice_.Pick(wearer == Wearer::Owner ? catalogue.ownerFaces : catalogue.faces);
    const int hairColour = dice_.Between(0, catalogue.hairColours - 1);
    const int eyeColour = dice_.Between(0, kEyeColours - 1);
    const int headType = dice_.Between(kFirstHeadType, kLastHeadType);
    // What fat leaves over is the limit for muscle: with 30 fat it is 0 to 70, so the two add up
    // to at most 100.
    const int muscle = dice_.Between(0, kPercent - fat);
    // Hair and eyebrows come from the person's own stream, which nothing else draws from.
    Dice own = recipe_.DiceFor(Dice::Stream::Looks, static_cast<uint32_t>(wearer), static_cast<uint32_t>(id));
    const int hair = own.Pick(catalogue.hairKeys);
    const int eyebrows = own.Pick(catalogue.eyebrowKeys);
    Row row = {
        {"CHFC"_cc, face},       {"CSKI"_cc, catalogue.skinOfFace.at(face)},
        {"CHHC"_cc, hairColour}, {"CHEC"_cc, eyeColour},
        {"CHHT"_cc, headType},   {"CBFL"_cc, fat},
        {"CBML"_cc, muscle},     {"CHHR"_cc, hair},
        {"CHEB"_cc, eyebrows},
    };
    // The clothes come from a stream of their own, so that the wardrobe can change without moving any other draw.
    const Setting& wardrobe = figures_["wardrobe"];
    const auto wear = [&](std::string_view list) {
        const Setting& garments = wardrobe[list];
        // Checked before the draw, so that an empty list is reported with its place in the file.
        if (garments.Items().empty())
            garments.Fail("must name at least one garment");
        return wardrobe_.Pick(garments.Items()).Int();
    };
    row.emplace_back("COSH"_cc, wear(kShirts[static_cast<size_t>(wearer)]));
    row.emplace_back("COLE"_cc, wear("trousers"));
    row.emplace_back("COSO"_cc, wear("shoes"));
    row.emplace_back("CHTY"_cc, kNoHat);
    return row;
}

// Builds a person's whole row except for contract and record, which AddTeam adds; spares go
// without them. Salary and playbooks are also returned on their own, because AddTeam needs them
// for the payroll and the team's row.
StaffMaker::Skivor StaffMaker::MakeSkivor(franchise::SkivorId id, franchise::TeamId team, size_t post, double quality)
{
    constexpr int kOffensivePhilosophies = kPhilosophyCount / 2;
    constexpr int kFourLinemen = 95;
    constexpr int kThreeLinemen = 5;
    constexpr int kLeaning = 15;
    const Setting& setting = figures_["post"].Items(kPostCount)[post];
    const std::vector<Setting>& philosophies = figures_["philosophy"].Items(kPhilosophyCount);
    // The list of philosophies has the offensive ones in its first half and the defensive ones in
    // its second. Both draws are indices into the whole list, so a new entry has to go into the
    // right half.
    const int offence = dice_.Between(0, kOffensivePhilosophies - 1);
    const int defence = dice_.Between(kOffensivePhilosophies, kPhilosophyCount - 1);

    const SalaryRange range(setting);
    // Percent above or below the typical salary. With a mean of 70 and 2 per point, quality 80
    // gives 20, so a typical 1000000 becomes 1200000 before it is clamped to the post's range and
    // turned into the pay scale's units.
    const double merit =
        (quality - figures_["staff"]["quality"]["mean"].Real()) * figures_["staff"]["salary_per_point"].Real();
    Skivor skivor;
    skivor.salary = PayScale(figures_).Units(
        std::clamp(Round(range.typical * (1 + merit / kPercent)), range.lowest, range.highest));
    skivor.offensivePlaybook = dice_.Between(philosophies[offence]["playbooks"]);
    skivor.defensivePlaybook = dice_.Between(philosophies[defence]["playbooks"]);
    // The draws among these cells happen from top to bottom, as a braced list is evaluated in
    // order. Moving a cell that draws therefore changes the values of the others.
    skivor.row = {
        {"CCID"_cc, id},
        {"TGID"_cc, team},
        {"COPS"_cc, post},
        {"CLCT"_cc, team},
        {"CLTF"_cc, franchise::kNoTeam},
        {"CLTR"_cc, franchise::kNoTeam},
        {"CAGE"_cc, dice_.Between(setting["age"])},
        {"CHGT"_cc, dice_.Between(68, 77)},
        {"CHSD"_cc, kNoVoice},
        {"TRUS"_cc, kNeutral},
        {"AUQQ"_cc, offence},
        {"AUQB"_cc, defence},
        {"CPID"_cc, skivor.offensivePlaybook},
        {"CDID"_cc, skivor.defensivePlaybook},
        {"CDTY"_cc, philosophies[defence].Flag("three_linemen") ? kThreeLinemen : kFourLinemen},
        {"COTR"_cc, philosophies[offence]["passing"].Int()},
        {"CDTR"_cc, philosophies[defence]["passing"].Int()},
        {"COTA"_cc, kNeutral + dice_.Between(-kLeaning, kLeaning)},
        {"CDTA"_cc, kNeutral + dice_.Between(-kLeaning, kLeaning)},
        {"CRBT"_cc, dice_.Between(65, 90)},
    };
    skivor.row += NameCells(names_.Next(dice_), "CRFN"_cc, "CRLN"_cc);
    skivor.row += Ratings(setting, quality);
    skivor.row += Looks(Wearer::Skivor, id) + ComputerControl();
    return skivor;
}

// Sums up a head's past from his team's results, as if he had led it for the latest `seasons`
// seasons. The history begins with the latest season, so its front supplies the single-season
// fields and its first `seasons` entries the career's. `seasons` must not exceed the length of the
// history.
Row StaffMaker::HeadRecord(int slot, int seasons) const
{
    Tally career;
    Tally playOffs;
    // Looking up a finish that did not occur adds it with 0, so the cells below need no test. CCPM
    // counts the seasons not missed: 5 seasons with 2 missed give 3.
    std::map<Finish, int> finishes;
    for (const Season& season : std::span(history_.Seasons()).first(seasons)) {
        const TeamSeason& team = season.teams[slot];
        career += team.all;
        playOffs += team.playOffs;
        ++finishes[team.finish];
    }
    constexpr int kSecurityWhenWinless = 35;
    constexpr int kSecurityPerWin = 4;
    const TeamSeason& last = history_.Seasons().front().teams[slot];
    // The first cell grows with last season's wins: none give 35, and 10 give 35 + 4 x 10 = 75.
    return {
        {"CRAT"_cc, kSecurityWhenWinless + kSecurityPerWin * last.all.wins},
        {"CSWI"_cc, last.all.wins},
        {"CSLO"_cc, last.all.losses},
        {"CSPF"_cc, last.all.pointsFor},
        {"CSPA"_cc, last.all.pointsAgainst},
        {"CSWM"_cc, last.widestWin},
        {"CSLM"_cc, last.widestLoss},
        {"CSWS"_cc, last.longestWinStreak},
        {"CBWM"_cc, last.widestWin},
        {"CBLM"_cc, last.widestLoss},
        {"CCWS"_cc, last.longestWinStreak},
        {"CCWI"_cc, career.wins},
        {"CCLO"_cc, career.losses},
        {"CCPR"_cc, career.pointsFor},
        {"CPAG"_cc, career.pointsAgainst},
        {"CCPM"_cc, seasons - finishes[Finish::Missed]},
        {"CCPW"_cc, playOffs.wins},
        {"CCPL"_cc, playOffs.losses},
        {"CSBW"_cc, finishes[Finish::Champion]},
        {"CSBL"_cc, finishes[Finish::RunnerUp]},
    };
}

// One CHCA row for one season of a head. The year is stored as an offset, so season 0 becomes 2005
// - 1900 = 105. `all` does not include the play-offs, which is why CHWI and CHLO add them: 12 wins
// and 2 more in the play-offs give CHWI 14, CCRW 12 and CHPW 2.
Row StaffMaker::HeadSeason(franchise::SkivorId id, int slot, const Season& season)
{
    const TeamSeason& team = season.teams[slot];
    Row row = {
        {"CCID"_cc, id},
        {"CCYR"_cc, kLastSeasonYear + season.year - kCareerYearBase},
        {"TGID"_cc, TeamOf(slot)},
        {"CHWI"_cc, team.all.wins + team.playOffs.wins},
        {"CHLO"_cc, team.all.losses + team.playOffs.losses},
        {"CCRW"_cc, team.all.wins},
        {"CCRL"_cc, team.all.losses},
        {"CHPW"_cc, team.playOffs.wins},
        {"CHPL"_cc, team.playOffs.losses},
        {"CCSW"_cc, team.finish == Finish::Champion},
        {"CCSL"_cc, team.finish == Finish::RunnerUp},
        {"CCFD"_cc, team.divisionRank == 0},
    };
    // A team that played its conference's final won it when it went on to the league's final.
    if (team.reached == WeekType::Conference || team.reached == WeekType::Final) {
        // Slot 20 is in conference 1, so it gets CCAW when it reached the final and CCAL when it
        // stopped one round earlier. Other teams' rows carry none of the four fields.
        const auto& [won, lost] = kConferenceFinalFields[static_cast<size_t>(ConferenceOf(slot))];
        row.emplace_back(team.reached == WeekType::Final ? won : lost, 1);
    }
    return row;
}

// Makes a team's staff and then its owner, and returns the cells for the team's own row: the
// head's two playbooks and the assistants' payroll. The owner has to come last, as his funding
// depends on the finished payroll.
Row StaffMaker::AddTeam(int slot)
{
    Row team;
    int assistantsPayroll = 0;
    for (size_t post = 0; post < kPostCount; ++post) {
        // Ids run on from team to team: slot 2, post 3 is 2 x 14 + 3 = 31. They have to stay below
        // kFirstSpareId.
        const auto id = static_cast<franchise::SkivorId>(slot * kPostCount + post);
        Skivor skivor = MakeSkivor(id, TeamOf(slot), post, dice_.Bell(figures_["staff"]["quality"]));
        const int years = dice_.Between(figures_["post"].Items()[post]["years"]);
        // At least 1 and at most the length of the history, which the calls of `first(seasons)`
        // below rely on.
        const int seasons = dice_.Between(1, static_cast<int>(history_.Seasons().size()));
        // CCYL is drawn between the contract's length less the seasons served, but at least 1, and
        // its full length. A contract of 5 years gives 3 to 5 after 2 seasons and 1 to 5 after 6.
        skivor.row += {{"CSAL"_cc, skivor.salary},
                       {"CCLN"_cc, years},
                       {"CCYL"_cc, dice_.Between(std::max(years - seasons, 1), years)},
                       {"CIGM"_cc, post == kGeneralManagerPost}};
        if (post == kHeadPost) {
            skivor.row += HeadRecord(slot, seasons);
            // His seasons one by one, as the game keeps them for the ranking of the league's skivors and its hall.
            for (const Season& season : std::span(history_.Seasons()).first(seasons))
                tables_["CHCA"_cc].push_back(HeadSeason(id, slot, season));
            team = {{"TOPB"_cc, skivor.offensivePlaybook}, {"TDPB"_cc, skivor.defensivePlaybook}};
        } else if (post <= kLastAssistantPost) {
            // Posts 1 to 11 count towards the payroll. The head, the general manager and the last
            // post do not.
            assistantsPayroll += skivor.salary;
        }
        tables_["SKVR"_cc].push_back(skivor.row);
        // Years count back from 0, the latest season: 3 seasons give the rows -2, -1 and 0, all
        // with the present team and post.
        for (int year = 1 - seasons; year <= 0; ++year)
            tables_["OCIS"_cc].push_back(
                {{"CCID"_cc, id}, {"TGID"_cc, TeamOf(slot)}, {"COPS"_cc, post}, {"SEYR"_cc, year}});
    }
    AddOwner(slot, assistantsPayroll);
    return team + Row{{"TCSA"_cc, assistantsPayroll}};
}

// Draws an owner whose funding level pays for the assistants. The level is random but is raised as
// far as the payroll demands, so a costly staff brings a more generous owner.
void StaffMaker::AddOwner(int slot, int assistantsPayroll)
{
    constexpr int kMostFunding = 4;
    constexpr int kTemperaments = 3;
    const Setting& budget = figures_["staff"]["budget"];
    const auto covers = [&](int funding) {
        // The level picks one of five evenly spaced budgets: from 8000000 to 16000000, level 1
        // stands for 10000000 and level 4 for 16000000. The amount is converted before the
        // comparison because the payroll is already in the pay scale's units.
        const int dollars = budget.Low() + (budget.High() - budget.Low()) / kMostFunding * funding;
        return PayScale(figures_).Units(dollars) >= assistantsPayroll;
    };
    // This test is what lets the loop below end, at level 4 at the latest. The draw itself stops
    // at 3, so level 4 occurs only where the payroll forces it.
    if (!covers(kMostFunding))
        budget.Fail("does not cover a team's assistants");
    int funding = dice_.Between(0, kMostFunding - 1);
    while (!covers(funding))
        ++funding;

    Row row = {
        {"OWID"_cc, slot},
        {"TGID"_cc, TeamOf(slot)},
        {"CAGE"_cc, dice_.Between(figures_["owners"]["age"])},
        {"OWNM"_cc, dice_.Between(0, kTemperaments - 1)},
        {"OWNF"_cc, funding},
        {"TRUS"_cc, kNeutral},
        {"OOSC"_cc, 1},
    };
    row += NameCells(names_.Next(dice_), "CRFN"_cc, "CRLN"_cc);
    tables_["OWNR"_cc].push_back(row + Looks(Wearer::Owner, slot) + ComputerControl());
}

// Adds the same number of people without a team for each post, with a quality from a spread of
// their own. Two spares per post take the ids 500 to 527. They get no contract, no CHCA seasons
// and no OCIS rows.
void StaffMaker::AddSpareSkivors()
{
    franchise::SkivorId id = kFirstSpareId;
    for (size_t post = 0; post < kPostCount; ++post) {
        for (int i = 0; i < figures_["staff"]["spares"].Int(); ++i) {
            const double quality = dice_.Bell(figures_["staff"]["spare_quality"]);
            tables_["SKVR"_cc].push_back(MakeSkivor(id++, franchise::kFreeAgentTeam, post, quality).row);
        }
    }
}

// Makes one agent for each entry of `grades`, with his id counting the entries. The agencies are
// shuffled in a copy and dealt in turn, so none repeats until all have been used: with 3 agencies,
// agent 4 gets the same one as agent 1.
void StaffMaker::AddAgents(Tables& reference)
{
    std::vector<std::string> agencies = recipe_.agencies;
    dice_.Shuffle(agencies);
    size_t id = 0;
    for (const Setting& grade : figures_["agents"]["grades"].Items()) {
        Row row = {
            {"AGID"_cc, id},
            {"TGID"_cc, TeamOf(dice_.Between(0, kTeamCount - 1))},
            {"AGNM"_cc, agencies[id % agencies.size()]},
            {"CAGE"_cc, dice_.Between(figures_["agents"]["age"])},
            {"SGEN"_cc, grade.Int()},
            {"TRUS"_cc, kNeutral},
        };
        row += NameCells(names_.Next(dice_), "PAFN"_cc, "PALN"_cc);
        reference["AGNT"_cc].push_back(row + Looks(Wearer::Agent, static_cast<int64_t>(id)));
        ++id;
    }
}

// Writes the weights and the pay range of each post. The pay goes out as the figures state it,
// while the salaries in SKVR have passed through PayScale.
void StaffMaker::AddReferenceTables(Tables& reference) const
{
    const Setting& scale = figures_["staff"]["scale"];
    for (size_t post = 0; post < kPostCount; ++post) {
        const Setting& setting = figures_["post"].Items(kPostCount)[post];
        Row weights = {{"COPS"_cc, post}, {"CRLO"_cc, scale.Low()}, {"CRDH"_cc, scale.High()}};
        for (const Setting& weight : setting["weights"].Items()) {
            // This is where a misspelt weight comes to light. Ratings looks up known names only
            // and would treat the rating as one without a weight.
            const auto* rating = std::ranges::find(kRatings, weight.Key(), &StaffRating::name);
            if (rating == std::end(kRatings))
                weight.Fail("is not one of a skivor's ratings");
            weights.emplace_back(rating->weight, weight.Int());
        }
        reference["CECI"_cc].push_back(weights);

        const SalaryRange range(setting);
        reference["SACP"_cc].push_back(
            {{"COPS"_cc, post}, {"SMID"_cc, range.lowest}, {"SIDO"_cc, range.typical}, {"SMAD"_cc, range.highest}});
    }
}

}  // namespace content::league
