#include "content/league/players.h"

#include <algorithm>

namespace content::league {
namespace {

enum class CareerPhase { Improving, Peak, Declining };

constexpr int kLowestAttribute = 5;
constexpr int kWeightBase = 160;
constexpr int kNeverHeldOut = -30;
constexpr int kNeitherStyle = 2;
constexpr int kNeutralDevelopment = 16;
constexpr int kWidestScoutingGrade = 30;

/// The looks that tell players apart, and how many there are of each.
constexpr std::pair<FourCc, int> kLooks[] = {
    {"PFEx"_cc, 40}, {"PSKI"_cc, 3}, {"PHCL"_cc, 6}, {"PHED"_cc, 8}, {"PFMK"_cc, 8}, {"PHLM"_cc, 3},
};

/// The figure's body shape: sixteen signed percentages of the stock body, in the order the figure takes them. They
/// follow from a player's height and weight alone, so that no draw of the league's dice is spent on them: a heavy man
/// for his height carries more fat, bulk and pad, a light one is leaner than stock, and a tall one has bigger feet.
struct BodyShape {
    FourCc field;
    double perMass;   ///< percent for each mass unit above the stock build
    double leanMass;  ///< percent for each mass unit below it
};
constexpr BodyShape kBodyShapes[] = {
    {"PSBS"_cc, 55, 45}, {"PMAS"_cc, 30, 25}, {"PFAS"_cc, 45, 20}, {"PMTS"_cc, 30, 25}, {"PUTS"_cc, 40, 30},
    {"PFTS"_cc, 70, 25}, {"PQTS"_cc, 20, 15}, {"PCHS"_cc, 40, 30}, {"PTSS"_cc, 35, 25}, {"PWSS"_cc, 20, 15},
    {"PFGS"_cc, 55, 20}, {"PMHS"_cc, 30, 25}, {"PFHS"_cc, 50, 20}, {"PMCS"_cc, 20, 20}, {"PFCS"_cc, 35, 15},
};
constexpr FourCc kShoeSize = "PLSS"_cc;
/// The stock body's mass index (pounds per square inch of height, times 703) and the index one mass unit spans.
constexpr double kStockMassIndex = 29;
constexpr double kMassUnit = 8;
constexpr int kStockHeight = 74;
constexpr double kShoePercentPerInch = 6;
constexpr int kBodyPercentLimit = 100;

/// A signed percentage as the unsigned byte that holds it.
int BodyByte(double percent)
{
    constexpr int kByteRange = 256;
    const int clamped = std::clamp(Round(percent), -kBodyPercentLimit, kBodyPercentLimit);
    return clamped < 0 ? clamped + kByteRange : clamped;
}

Row BodyBytes(int heightInches, int pounds)
{
    constexpr double kMassIndexScale = 703;
    const double height = std::max(heightInches, 1);
    const double mass = (pounds * kMassIndexScale / (height * height) - kStockMassIndex) / kMassUnit;
    Row row;
    for (const BodyShape& shape : kBodyShapes)
        row.emplace_back(shape.field, BodyByte(mass * (mass >= 0 ? shape.perMass : shape.leanMass)));
    row.emplace_back(kShoeSize, BodyByte((heightInches - kStockHeight) * kShoePercentPerInch));
    return row;
}

/// A line through the [place, overall] points of the draft board.
double BoardOverall(const Setting& board, int place)
{
    const Setting* before = &board.Items().at(0);
    for (const Setting& point : board.Items()) {
        if (place <= point.Low() && point.Low() > before->Low()) {
            const double along = static_cast<double>(place - before->Low()) / (point.Low() - before->Low());
            return before->High() + along * (point.High() - before->High());
        }
        before = &point;
    }
    return before->High();
}

CareerPhase PhaseOf(const Player& player)
{
    const int improving = player.position->ImprovingSeasons();
    if (player.seasons < improving)
        return CareerPhase::Improving;
    return player.seasons < improving + player.position->PeakSeasons() ? CareerPhase::Peak : CareerPhase::Declining;
}

/// Other teams know an old hand well and a newcomer hardly. Grades are even.
int VeteranScoutingGrade(Dice& dice, int seasons)
{
    const int widest = std::max(kWidestScoutingGrade / 3 - seasons / 2, 2);
    return 2 * dice.Between(widest / 2, widest);
}

/// The first ten prospects are known to everybody; after them each round is known less well.
int ProspectScoutingGrade(Dice& dice, const Player& player)
{
    constexpr int kFamousPlaces = 10;
    constexpr int kPerRound = 4;
    if (player.draftRound == 1 && player.draftPlace <= kFamousPlaces)
        return 0;
    return std::min(kPerRound * player.draftRound + 2 * dice.Between(-1, 2), kWidestScoutingGrade);
}

}  // namespace

Attributes Player::AtBest() const
{
    Attributes best{};
    std::ranges::transform(attributes, potential, best.begin(), std::plus{});
    return best;
}

Attributes PlayerMaker::AttributesFor(Dice& dice, const Position& position, int overall) const
{
    const Setting& rules = figures_["attributes"];
    std::array<double, kAttributes.size()> own{};
    for (size_t i = 0; i < own.size(); ++i)
        own[i] = position.typical[i] + dice.Bell(rules["noise"].Real());

    const double physicalShare = rules["physical_share"].Real();
    const auto shifted = [&](double shift) {
        Attributes attributes{};
        for (size_t i = 0; i < own.size(); ++i) {
            const double share = position.weighting.weights[i] == 0 ? 0 : positions_.IsPhysical(i) ? physicalShare : 1;
            attributes[i] = std::clamp(Round(own[i] + shift * share), kLowestAttribute, kTopRating);
        }
        return attributes;
    };

    // The overall rises with the shift, so halving finds the least shift that reaches it.
    constexpr int kHalvings = 14;
    double low = -kTopRating;
    double high = kTopRating;
    for (int i = 0; i < kHalvings; ++i) {
        const double middle = (low + high) / 2;
        (position.weighting.Overall(shifted(middle)) < overall ? low : high) = middle;
    }
    return shifted(high);
}

Row PlayerMaker::Traits(Dice& dice, const Player& player) const
{
    constexpr double kAmbitionBelowOverall = 18;
    constexpr double kAmbitionSpread = 14;
    const Setting& build = figures_["build"];
    const double taller = dice.Bell(build["height_spread"].Real());
    const double heavier = taller * build["pounds_per_inch"].Real() + dice.Bell(build["weight_spread"].Real());

    // A braced list is evaluated from left to right, so the order of these draws is fixed.
    Row row = {
        {"PHGT"_cc, player.position->Figure("height") + Round(taller)},
        {"PWGT"_cc, std::max(player.position->Figure("weight") + Round(heavier) - kWeightBase, 0)},
        {"PAGE"_cc, dice.Between(figures_["talent"]["seasons"]["entry_age"]) + player.seasons},
        {"PHAN"_cc, dice.Unit() < build["left_handed"].Real()},
        {"PCOL"_cc, dice.Between(0, static_cast<int>(recipe_.colleges.size()) - 1)},
        {"SCPK"_cc, dice.Between(figures_["draft"]["scouting_packs"])},
        {"PLPL"_cc,
         std::clamp(Round(player.overall - kAmbitionBelowOverall + dice.Bell(kAmbitionSpread)), 1, kTopRating)},
    };
    for (const auto& [field, count] : kLooks)
        row.emplace_back(field, dice.Between(0, count - 1));
    const int height = player.position->Figure("height") + Round(taller);
    const int pounds = kWeightBase + std::max(player.position->Figure("weight") + Round(heavier) - kWeightBase, 0);
    row += BodyBytes(height, pounds);

    // The agents are listed best first, and the best players go to the best of them.
    const int lastAgent = static_cast<int>(figures_["agents"]["grades"].Items().size()) - 1;
    const Setting& range = figures_["talent"]["range"];
    const double standing = static_cast<double>(range.High() - player.overall) / (range.High() - range.Low());
    row.emplace_back("AGID"_cc, std::clamp(Round(standing * lastAgent + dice.Bell(2)), 0, lastAgent));
    return row;
}

Player PlayerMaker::Make(Dice& dice, const Position& position, int slot, double overall, int seasons)
{
    const Setting& range = figures_["talent"]["range"];
    Player player{.id = nextId_++, .position = &position, .slot = slot, .name = names_.Next(dice), .seasons = seasons};
    player.attributes = AttributesFor(dice, position, std::clamp(Round(overall), range.Low(), range.High()));
    player.overall = position.weighting.Overall(player.attributes);
    const Setting& potential = figures_["attributes"]["potential"];
    for (size_t i = 0; i < kAttributes.size(); ++i)
        player.potential[i] = std::min(dice.Between(potential), kTopRating - player.attributes[i]);
    player.traits = Traits(dice, player);
    return player;
}

void PlayerMaker::PlaceInDraft(Player& player, int place) const
{
    if (place >= figures_["options"]["FNDR"].Int() * kTeamCount)
        return;
    player.draftRound = place / kTeamCount + 1;
    player.draftPlace = place % kTeamCount + 1;
}

Player PlayerMaker::Veteran(Dice& dice, const Position& position, int slot, std::string_view kind, double lift)
{
    const Setting& talent = figures_["talent"];
    const int longest =
        std::min(talent["seasons"]["most"].Int(), position.ImprovingSeasons() + position.PeakSeasons() + 3);
    const int seasons = std::min(std::abs(Round(dice.Bell(talent["seasons"][kind]))), longest);
    const double handicap = std::max(position.ImprovingSeasons() - seasons, 0) * talent["rookie_handicap"].Real();
    Player player = Make(dice, position, slot, dice.Bell(talent[kind]) + lift - handicap, seasons);
    player.scoutingGrade = VeteranScoutingGrade(dice, seasons);

    // He was picked about where the board puts what he was then.
    constexpr double kGrowthSinceDraft = 8;
    constexpr double kLuck = 6;
    const double then = player.overall + handicap - kGrowthSinceDraft + dice.Bell(kLuck);
    int place = 0;
    while (place < figures_["draft"]["prospects"].Int() && BoardOverall(figures_["draft"]["board"], place + 1) > then)
        ++place;
    PlaceInDraft(player, place + dice.Between(0, kTeamCount / 4));
    return player;
}

std::vector<const Position*> PlayerMaker::PositionMix(Dice& dice, int count, std::string_view share) const
{
    std::vector<const Position*> roster;
    for (const Position& position : positions_.All()) {
        const Setting* own = position.setting->Find(share);
        roster.insert(roster.end(), own ? own->Int() : position.Figure("roster"), &position);
    }

    // Whole rosters, each shuffled, spread every position over the list.
    std::vector<const Position*> mix;
    while (std::ssize(mix) < count) {
        dice.Shuffle(roster);
        mix.insert(mix.end(), roster.begin(), roster.end());
    }
    mix.resize(count);
    return mix;
}

std::vector<Player> PlayerMaker::FreeAgents(Dice& dice)
{
    std::vector<Player> players;
    for (const Position* position : PositionMix(dice, figures_["talent"]["free_agents"].Int(), "pool")) {
        const int slot = dice.Pick(position->slots);
        players.push_back(Veteran(dice, *position, slot, "free_agent", 0));
        players.back().jersey = dice.Between((*position->setting)["jerseys"].Items().at(0));
    }
    return players;
}

std::vector<Player> PlayerMaker::DraftClass(Dice& dice)
{
    const Setting& draft = figures_["draft"];
    std::vector<const Position*> mix = PositionMix(dice, draft["prospects"].Int(), "roster");
    const auto isEarlyPick = [](const Position* position) { return !position->setting->Flag("specialist"); };

    std::vector<Player> players;
    for (int place = 0; place < std::ssize(mix); ++place) {
        if (place < draft["specialists_from"].Int()) {
            const auto next = std::find_if(mix.begin() + place, mix.end(), isEarlyPick);
            if (next != mix.end())
                std::iter_swap(mix.begin() + place, next);
        }
        const int slot = dice.Pick(mix[place]->slots);
        const double overall = BoardOverall(draft["board"], place + 1) + dice.Bell(draft["misjudgement"].Real());
        Player player = Make(dice, *mix[place], slot, overall, 0);
        player.team = franchise::kDraftPoolTeam;
        PlaceInDraft(player, place);
        player.scoutingGrade = ProspectScoutingGrade(dice, player);
        players.push_back(std::move(player));
    }
    return players;
}

Row PlayerMaker::RowOf(const Player& player) const
{
    Row row = {
        {"PGID"_cc, player.id},
        {"POID"_cc, player.id},
        {"TGID"_cc, player.team},
        {"PPTI"_cc, player.team},
        {"PFNA"_cc, player.name.given},
        {"PLNA"_cc, player.name.family},
        {"PPOS"_cc, player.slot},
        {"PJEN"_cc, player.jersey},
        {"PYRP"_cc, player.seasons},
        {"PYWT"_cc, player.seasonsWithTeam},
        {"PCPH"_cc, static_cast<int>(PhaseOf(player))},
        {"PDRO"_cc, player.draftRound},
        {"PDPI"_cc, player.draftPlace},
        {"POVR"_cc, player.overall},
        {"PORR"_cc, player.position->weighting.Overall(player.AtBest()) - player.overall},
        {"PIMP"_cc, player.importance},
        {"PICN"_cc, player.overall >= figures_["talent"]["star"].Int()},
        {"PTEN"_cc, kNeitherStyle},
        {"SCRG"_cc, player.scoutingGrade},
        {"PLHY"_cc, kNeverHeldOut},
    };
    for (size_t i = 0; i < kAttributes.size(); ++i) {
        row.emplace_back(kAttributes[i].value, player.attributes[i]);
        row.emplace_back(kAttributes[i].rangeAbove, player.potential[i]);
        row.emplace_back(Numbered("PP00"_cc, i + 1), kNeutralDevelopment);
    }
    return row + player.contract.Cells() + player.traits;
}

}  // namespace content::league
