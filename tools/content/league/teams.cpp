/*
 * Builds the rows for the league's teams, conferences, divisions, cities, stadiums, uniforms and
 * colours out of the recipe's settings. The constructor flattens the nested conferences and
 * divisions into one list, and a team's position there, its slot, then serves as the number of its
 * logo, city and stadium. AddTeam and AddSpecialTeams write to the tables given to the
 * constructor, while AddLeague puts conferences, divisions and colours into a separate reference
 * set and the open cities into the shared one. Stadium ages and seats come from one dice stream,
 * so the order of the calls that add stadiums decides which draws each one gets.
 */
#include "content/league/teams.h"

#include <algorithm>

namespace content::league {
namespace {

enum class TeamType { League = 0, FreeAgents = 1, Selection = 16 };

constexpr size_t kConferenceCount = kTeamCount / kConferenceSize;
constexpr size_t kDivisionsPerConference = kConferenceSize / kDivisionSize;
constexpr int kNoConference = 3;
constexpr int kNoDivision = 31;
constexpr int kNoPlace = 7;
constexpr int kNoDeal = 127;
/// STPR of a stadium that a match may be given to.
constexpr int kMatchVenue = 1;
constexpr int kNoPromotion = 511;
constexpr int kNoRemark = 511;
constexpr size_t kRemarkCount = 5;
constexpr int kPercent = 100;

/// A team's city and stadium have the number of its slot; the all-star game's come next.
constexpr int kAllStarSite = kTeamCount;

// Listed in the order of the recipe's seat_percent: AddStadium pairs the two by index, so
// reordering one means reordering the other.
constexpr std::array kSeatClasses = {"SCUL"_cc, "SCUE"_cc, "SCML"_cc, "SCLL"_cc, "SCCS"_cc, "SCLB"_cc};

using ColourFields = std::array<FourCc, 3>;

/// A colour written as 0xRRGGBB; a `light` below 0 mixes in that share of black, above 0 of white.
Row ColourCells(int rgb, const ColourFields& fields, double light = 0)
{
    constexpr int kFull = 255;
    Row row;
    // The shift starts at the red byte and drops by 8 per field, so the fields must come in the
    // order red, green, blue.
    int shift = 16;
    for (const FourCc field : fields) {
        const int value = rgb >> shift & kFull;
        // The share works on the distance to black or to white, so the result stays within 0 to
        // 255 while light is within -1 to 1. A value of 200 at -0.45 becomes 200 - 90 = 110; a
        // value of 55 at 0.3 becomes 55 + 60 = 115.
        row.emplace_back(field, Round(value + light * (light < 0 ? value : kFull - value)));
        shift -= 8;
    }
    return row;
}

/// CPLI is 8 bits wide.
constexpr int kLastPaletteNumber = 255;

Row PaletteRow(size_t index, int rgb)
{
    return Row{{"CPLI"_cc, index}} + ColourCells(rgb, {"CPRD"_cc, "CPGR"_cc, "CPBU"_cc}) +
           ColourCells(rgb, {"CSRD"_cc, "CSGR"_cc, "CSBU"_cc}, -0.45) +
           ColourCells(rgb, {"CMRD"_cc, "CMGR"_cc, "CMBL"_cc}, -0.2) +
           ColourCells(rgb, {"CHRD"_cc, "CHGR"_cc, "CHBL"_cc}, 0.3);
}

struct Identity {
    franchise::TeamId id;
    TeamType type;
    int index;  ///< of its logo, and of its item in db_teams.dat
    int site;
    std::string place;
    std::string name;
    std::string abbreviation;
};

Row IdentityCells(const Identity& team)
{
    Row row = {
        {"TGID"_cc, team.id},           {"TOID"_cc, team.id},   {"TTYP"_cc, static_cast<int>(team.type)},
        {"TLNA"_cc, team.place},        {"TDNA"_cc, team.name}, {"TMNC"_cc, team.name},
        {"TSNA"_cc, team.abbreviation}, {"CYID"_cc, team.site}, {"SGID"_cc, team.site},
        {"OWFI"_cc, kNoPromotion},
    };
    for (const FourCc art : {"TDRI"_cc, "TLGL"_cc, "FRID"_cc, "TMFL"_cc, "TCDO"_cc, "TFTL"_cc, "TEZ1"_cc})
        row.emplace_back(art, team.index);
    for (size_t remark = 0; remark < kRemarkCount; ++remark)
        row.emplace_back(Numbered("OAC1"_cc, remark), kNoRemark);
    return row;
}

}  // namespace

// Keeps pointers into the recipe's settings, so the recipe must outlive this object and its lists
// must not change. The push order fixes the slots: each run of kDivisionSize slots is one
// division, and a conference's divisions follow one another.
TeamMaker::TeamMaker(const Recipe& recipe, Tables& tables)
    : recipe_(recipe), tables_(tables), dice_(recipe.DiceFor(Dice::Stream::Teams))
{
    for (const Setting& conference : recipe.teams["conference"].Items(kConferenceCount)) {
        for (const Setting& division : conference["division"].Items(kDivisionsPerConference)) {
            for (const Setting& team : division["teams"].Items(kDivisionSize))
                teams_.push_back(&team);
        }
    }
}

std::vector<int> TeamMaker::Zones() const
{
    std::vector<int> zones;
    for (const Setting* team : teams_)
        zones.push_back((*team)["zone"].Int());
    return zones;
}

// Turns the address of the colour found by name into its position in the list. AddLeague numbers
// the team colours in the same order, so with a palette that starts empty this index is also the
// colour's CPLI.
size_t TeamMaker::ColourIndex(const Setting& name) const
{
    const Setting& colours = recipe_.teams["colours"];
    const Setting* colour = colours.Find(name.Text());
    if (!colour)
        name.Fail("names an unknown colour, '" + name.Text() + "'");
    return colour - colours.Items().data();
}

void TeamMaker::AddCity(int id, const Setting& place, CityKind kind)
{
    // CTMD is one point per 80,000 people, held within 1 to 100: 2,000,000 people give 25, 50,000
    // divide to 0 and are raised to 1, and from 8,000,000 on it stays at 100.
    constexpr int kPeoplePerSizePoint = 80'000;
    tables_["CITY"_cc].push_back(Row{
                                     {"CYID"_cc, id},
                                     {"CYNM"_cc, place["city"].Text()},
                                     {"CTIZ"_cc, place["zone"].Int()},
                                     {"CPOP"_cc, place["people"].Int()},
                                     {"CTMD"_cc, std::clamp(place["people"].Int() / kPeoplePerSizePoint, 1, kPercent)},
                                     {"CYOM"_cc, kind == CityKind::Open},
                                     {"OROT"_cc, franchise::kNoTeam},
                                 } +
                                 ClimateCells(place));
}

Row TeamMaker::ClimateCells(const Setting& place) const
{
    const Setting& climate = recipe_.figures["climates"][place["climate"].Text()];
    return {
        {"CYAS"_cc, climate["start"].Int()},   {"CYAJ"_cc, climate["end"].Int()},
        {"CYTV"_cc, climate["spread"].Int()},  {"CYFW"_cc, climate["wet_start"].Int()},
        {"CYWW"_cc, climate["wet_end"].Int()},
    };
}

/// The stadium's haze and light for each light condition.
void TeamMaker::AddStadiumLight(int id)
{
    // Conditions are numbered by their position in the list, so its order matters; each stadium
    // gets the full set again under its own SGID.
    int condition = 0;
    for (const Setting& light : recipe_.figures["stadium_light"]["conditions"].Items()) {
        const std::vector<Setting>& haze = light["haze"].Items(2);
        const std::vector<Setting>& colour = light["colour"].Items(3);
        const std::vector<Setting>& tint = light["tint"].Items(3);
        tables_["FOGT"_cc].push_back({
            {"SGID"_cc, id},
            {"FGCN"_cc, condition++},
            {"FOGA"_cc, static_cast<float>(haze[0].Real())},
            {"FOGB"_cc, static_cast<float>(haze[1].Real())},
            {"FGRD"_cc, colour[0].Int()},
            {"FGGR"_cc, colour[1].Int()},
            {"FGBL"_cc, colour[2].Int()},
            {"FTRD"_cc, tint[0].Int()},
            {"FTGN"_cc, tint[1].Int()},
            {"FTBL"_cc, tint[2].Int()},
        });
    }
}

void TeamMaker::AddStadium(int id, const Setting& place, const std::string& teamName)
{
    const Setting& rules = recipe_.figures["stadiums"];
    const std::string& name = place["stadium"].Text();
    // The name alone decides: one that ends in "Dome", in that spelling, sets the roof fields and
    // the sky under the roof, whatever the climate.
    const bool domed = name.ends_with("Dome");
    const int age = dice_.Between(rules["age"]);
    // The sky over the field: the roof's, the wide country's of the climates that have one, else the open sky.
    enum SkyKind { OpenSky = 0, WideSky = 1, UnderTheRoof = 2 };
    const std::vector<Setting>& wide = rules["wide_sky_climates"].Items();
    const bool wideCountry = std::ranges::any_of(
        wide, [&place](const Setting& climate) { return climate.Text() == place["climate"].Text(); });
    const int sky = domed ? UnderTheRoof : (wideCountry ? WideSky : OpenSky);
    Row row = {
        {"SGID"_cc, id},          {"CYID"_cc, id},
        {"SNAM"_cc, name},        {"TMNA"_cc, teamName},
        {"STRY"_cc, domed},       {"SKTY"_cc, sky},
        {"STYP"_cc, domed},       {"SGRT"_cc, domed},
        {"SRES"_cc, id},          {"SUTf"_cc, 1},
        {"SYRO"_cc, age},         {"SSID"_cc, kNoDeal},
        {"SSI1"_cc, kNoDeal},     {"SSI2"_cc, kNoDeal},
        {"SSI3"_cc, kNoDeal},     {"SRAT"_cc, Round(rules["rating_when_new"].Real() - age * rules["decay"].Real())},
        {"STPR"_cc, kMatchVenue},
    };
    const int planned = dice_.Between(rules["seats"]);
    int capacity = 0;
    for (size_t i = 0; i < kSeatClasses.size(); ++i) {
        // Multiplying before dividing keeps the precision, and the division drops fractions: 25
        // percent of 70,001 gives 17,500. Capacity is summed from the classes rather than taken
        // from the planned number, so that SCAP agrees with the seat fields.
        const int seats = planned * rules["seat_percent"].Items(kSeatClasses.size())[i].Int() / kPercent;
        row.emplace_back(kSeatClasses[i], seats);
        capacity += seats;
    }
    tables_["STAD"_cc].push_back(row + Row{{"SCAP"_cc, capacity}});
    AddStadiumLight(id);
}

/// A dark uniform for home, a light one for away and a dark alternate.
Row TeamMaker::AddUniforms(franchise::TeamId team, const Setting& colours)
{
    enum Uniform { Home, Away, Alternate };
    for (const int uniform : {Home, Away, Alternate}) {
        // The id is the row's position in UNIF, so ids run on across teams, and the size must be
        // read before the push.
        const size_t id = tables_["UNIF"_cc].size();
        tables_["UNIF"_cc].push_back({{"UFID"_cc, id}, {"ULTF"_cc, uniform == Away}, {"UFAD"_cc, uniform == Home}});
        tables_["TUNI"_cc].push_back({{"TGID"_cc, team}, {"TUCO"_cc, uniform}, {"UFID"_cc, id}});
    }
    const Setting& palette = recipe_.teams["colours"];
    const size_t first = ColourIndex(colours.Items(2).front());
    const size_t second = ColourIndex(colours.Items(2).back());
    // These cells belong to the team's TEAM row, so they are returned for the caller to add. COL3
    // is white for each team, which is why the recipe's colours must include that name.
    const Row row = {{"TUHO"_cc, int{Home}},
                     {"TUAW"_cc, int{Away}},
                     {"COL1"_cc, first},
                     {"COL2"_cc, second},
                     {"COL3"_cc, &palette["white"] - palette.Items().data()}};
    return row + ColourCells(palette.Items()[first].Int(), {"TBCR"_cc, "TBCG"_cc, "TBCB"_cc}) +
           ColourCells(palette.Items()[second].Int(), {"TB2R"_cc, "TB2G"_cc, "TB2B"_cc});
}

void TeamMaker::AddTeam(int slot, const Row& more)
{
    const Setting& team = *teams_[slot];
    const std::string& name = team["name"].Text();
    // Counting the names that sort earlier gives a zero-based alphabetical rank for TORD: the
    // third name gets 2, and equal names would share a rank.
    const auto listedBefore = [&name](const Setting* other) { return (*other)["name"].Text() < name; };
    const Row place = {
        {"CGID"_cc, ConferenceOf(slot)}, {"DGID"_cc, DivisionOf(slot)}, {"DISN"_cc, slot % kDivisionSize}};

    Row row =
        IdentityCells({TeamOf(slot), TeamType::League, slot, slot, team["city"].Text(), name, team["short"].Text()});
    row += {{"TORD"_cc, std::ranges::count_if(teams_, listedBefore)}, {"TVIS"_cc, 1}};
    // Flipping low bits of the slot reaches the other teams of the division, and not the team
    // itself since rival starts at 1. With divisions of four, slot 5 gets 4, 7 and 6. This holds
    // only while kDivisionSize is a power of two.
    for (int rival = 1; rival < kDivisionSize; ++rival)
        row.emplace_back(Numbered("TRV0"_cc, rival), TeamOf(slot ^ rival));
    tables_["TEAM"_cc].push_back(row + place + AddUniforms(TeamOf(slot), team["colours"]) + more);

    constexpr int kAllTeamDataTables = (1 << 26) - 1;
    tables_["STTM"_cc].push_back(place + Row{{"SLNU"_cc, slot},
                                             {"TGID"_cc, TeamOf(slot)},
                                             {"TOID"_cc, TeamOf(slot)},
                                             {"TDRI"_cc, slot},
                                             {"UGID"_cc, -1},
                                             {"UNID"_cc, -1},
                                             {"TDMA"_cc, kAllTeamDataTables},
                                             {"TLLD"_cc, 1}});
    AddCity(slot, team, CityKind::Taken);
    AddStadium(slot, team, name);
}

void TeamMaker::AddSpecialTeams()
{
    int index = kTeamCount;
    for (const franchise::TeamId id : kSpecialTeams) {
        // Starts as the draft pool's identity, the one case that the branches below leave alone.
        // The index is read here before TORD increments it, so both get the same number, running
        // on from the league's slots in the order of kSpecialTeams.
        Identity team{id, TeamType::Selection, index, kAllStarSite, "Draft", "Prospects", "DRFT"};
        Row row = {{"TORD"_cc, index++}, {"DGID"_cc, kNoDivision}, {"DISN"_cc, kNoPlace}};
        for (int rival = 1; rival < kDivisionSize; ++rival)
            row.emplace_back(Numbered("TRV0"_cc, rival), franchise::kNoTeam);

        int conference = kNoConference;
        if (id == franchise::kFreeAgentTeam) {
            team = {id, TeamType::FreeAgents, team.index, kAllStarSite, "Unsigned", "Free Agents", "FA"};
        } else if (id != franchise::kDraftPoolTeam) {
            // Takes the all-star teams' ids to be consecutive and in the order of the recipe's
            // conferences. Of the special teams only these get uniforms.
            conference = id - franchise::kFirstAllStarTeam;
            const Setting& setting = recipe_.teams["conference"].Items()[conference];
            team.place = team.abbreviation = setting["name"].Text();
            team.name = team.place + " All-Stars";
            row += AddUniforms(id, setting["colours"]);
        }
        tables_["TEAM"_cc].push_back(IdentityCells(team) + row + Row{{"CGID"_cc, conference}});
    }
    AddCity(kAllStarSite, recipe_.teams["all_star"], CityKind::Taken);
    AddStadium(kAllStarSite, recipe_.teams["all_star"], "All-Stars");
}

void TeamMaker::AddLeague(Tables& reference)
{
    for (const Setting& conference : recipe_.teams["conference"].Items()) {
        const size_t id = reference["CONF"_cc].size();
        const std::string& name = conference["name"].Text();
        reference["CONF"_cc].push_back({{"CGID"_cc, id}, {"CNAM"_cc, name}});
        for (const Setting& division : conference["division"].Items()) {
            std::vector<Row>& divisions = reference["DIVI"_cc];
            // The id is the table's size before the push, so divisions are numbered on across
            // conferences instead of restarting at 0 in each.
            divisions.push_back(
                {{"DGID"_cc, divisions.size()}, {"CGID"_cc, id}, {"DNAM"_cc, name + " " + division["name"].Text()}});
        }
    }
    // The increment comes before the use, so the first open city gets kTeamCount + 1, just past
    // the all-star site.
    int city = kAllStarSite;
    for (const Setting& place : recipe_.teams["open"]["cities"].Items())
        AddCity(++city, place, CityKind::Open);

    std::vector<Row>& palette = reference["CPAL"_cc];
    for (const Setting& colour : recipe_.teams["colours"].Items())
        palette.push_back(PaletteRow(palette.size(), colour.Int()));
    // The clothing colours stand at fixed numbers past the teams' own.
    const size_t teamColours = palette.size();
    for (const Setting& colour : recipe_.teams["clothing_colours"].Items()) {
        const int number = colour["number"].Int();
        // The lower bound is the size taken before this loop, since the palette grows with each
        // push. With 40 team colours, 40 to 255 are accepted.
        if (number < static_cast<int>(teamColours) || number > kLastPaletteNumber)
            colour["number"].Fail("must be past the team colours and at most " + std::to_string(kLastPaletteNumber));
        palette.push_back(PaletteRow(static_cast<size_t>(number), colour["colour"].Int()));
    }
}

}  // namespace content::league
