/*
 * Hands out and checks jersey numbers by position, and lengthens initials until short names
 * differ. The number functions work from the set that TeamJerseysInUse reads and from the ranges
 * in kNumberRules, which hold one pair for numbers given automatically and another for those the
 * user chooses. TeamShortNames works in memory on the whole team and writes back only the initials
 * that changed.
 */
#include "franchise/records/roster/jerseys.h"

#include "franchise/personnel/players/positions.h"
#include "franchise/records/exchange_sort.h"
#include "franchise/season/fran_random.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace franchise {
namespace {

struct NumberRange {
    int32_t first = 0;
    int32_t end = 0;

    [[nodiscard]] constexpr bool Holds(int32_t number) const { return number >= first && number < end; }
};

struct NumberRanges {
    NumberRange primary;
    NumberRange secondary{};
};

constexpr NumberRange kAnyNumber{1, kHighestJersey + 1};
constexpr NumberRange kSingles{1, 20};
constexpr NumberRange kTeens{10, 20};
constexpr NumberRange kBackfield{20, 50};
constexpr NumberRange kFifties{50, 60};
constexpr NumberRange kLine{60, 80};
constexpr NumberRange kEighties{80, 90};
constexpr NumberRange kNineties{90, 100};

struct NumberRule {
    Position last;  ///< the rule holds from the position after the previous rule's up to this one
    NumberRanges given;
    NumberRanges chosen;  ///< by the user
};

// Must stay sorted by `last`, because RuleOf searches it by halves. In a pair the first range is
// preferred and the second is a reserve.
constexpr NumberRule kNumberRules[] = {
    {Position::QB, {kSingles}, {kSingles}},
    {Position::FB, {kBackfield}, {kBackfield}},
    {Position::WR, {kEighties, kTeens}, {kEighties, kTeens}},
    {Position::TE, {kEighties, kTeens}, {kEighties}},
    {Position::LG, {kLine}, {kLine}},
    {Position::C, {kLine, kFifties}, {kFifties, kLine}},
    {Position::RT, {kLine}, {kLine, kNineties}},
    {Position::DT, {kNineties, kLine}, {kLine, kNineties}},
    {Position::ROLB, {kFifties, kNineties}, {kFifties, kNineties}},
    {Position::SS, {kBackfield}, {kBackfield}},
    {Position::P, {kSingles}, {kSingles}},
};

constexpr int32_t kRandomTries = 3;
constexpr size_t kMaxInitials = 7;

// Takes the first rule whose `last` is not before the position. A position beyond the final rule
// gets empty ranges, which hold no number.
NumberRule RuleOf(Position position)
{
    const auto rule = std::ranges::lower_bound(kNumberRules, position, {}, &NumberRule::last);
    return rule == std::end(kNumberRules) ? NumberRule{} : *rule;
}

std::optional<int32_t> FirstFree(NumberRange range, const JerseySet& taken)
{
    for (int32_t number = range.first; number < range.end; ++number) {
        if (!taken[number])
            return number;
    }
    return std::nullopt;
}

struct ShortName {
    PlayerId player{};
    std::string first;
    std::string last;
    size_t storedInitials = 0;
    size_t initials = 0;

    [[nodiscard]] std::string Text() const { return first.substr(0, initials) + ' ' + last; }
};

// The limit is seven letters or the whole first name, whichever is shorter: "John" stops at 4.
// This bound is also what brings the loop in TeamShortNames to an end.
[[nodiscard]] bool CanLengthen(const ShortName& name)
{
    return name.initials < std::min(kMaxInitials, name.first.size());
}

/// One pass over the names in order: the players of each run of equal short names get one more letter, and the walk
/// goes on from the run's last player with his new name, so that it can meet the next run in the same pass. False
/// when nobody took a letter.
bool LengthenClashes(std::vector<ShortName>& names)
{
    std::vector<std::string> texts;
    for (const ShortName& name : names)
        texts.push_back(name.Text());
    // The order is sorted once from the texts as they were at the start of the pass, while the
    // comparisons below use the names as already lengthened. John and Jim Smith, both "J Smith",
    // become "Jo Smith" and "Ji Smith", and the next pass finds no clash.
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t{0});
    ExchangeSort(order, [&texts](size_t a, size_t b) { return texts[a] < texts[b]; });

    bool changed = false;
    for (size_t place = 0; place + 1 < order.size();) {
        const std::string key = names[order[place]].Text();
        size_t sharers = 0;
        while (place + sharers + 1 < order.size() && names[order[place + sharers + 1]].Text() == key)
            ++sharers;
        if (sharers == 0) {
            ++place;
            continue;
        }
        for (size_t each = place; each <= place + sharers; ++each) {
            ShortName& name = names[order[each]];
            if (CanLengthen(name)) {
                ++name.initials;
                changed = true;
            }
        }
        place += sharers;
    }
    return changed;
}

}  // namespace

DbResult TeamJerseysInUse(TeamId team, JerseySet& taken)
{
    taken.reset();
    int32_t number = 0;
    DbScan players("select PJEN into ? from PLAY where TGID = ?"_q, &number, team);
    while (players.Next()) {
        // Numbers outside 1 to 99 are left out, since std::bitset::set throws on a position that
        // it doesn't have. A stored 0 or kNoJersey thus takes up nothing.
        if (kAnyNumber.Holds(number))
            taken.set(number);
    }
    return players.Result();
}

DbResult TeamStoreJerseysInUse(TeamId team)
{
    JerseySet taken;
    DB_TRY(TeamJerseysInUse(team, taken));
    std::array<uint8_t, kHighestJersey / CHAR_BIT + 1> bytes{};
    // Eight numbers go into each byte, the lowest in the lowest bit: number 10 sets bit 2 of byte
    // 1. The 100 bits need 13 bytes.
    for (size_t number = 0; number < taken.size(); ++number)
        bytes[number / CHAR_BIT] |= taken[number] << number % CHAR_BIT;
    return DbExec("update TEAM set JJNM = ? where TGID = ?"_q, std::span<const uint8_t>(bytes), team);
}

int32_t PickJerseyNumber(Position position, int32_t current, const JerseySet& taken)
{
    // The bounds are tested first because the set's index operator doesn't check them.
    if (current >= 0 && current <= kHighestJersey && !taken[current])
        return current;

    const NumberRanges ranges = RuleOf(position).given;
    // A few random draws from the preferred range come first; when they all hit taken numbers, the
    // search below takes the lowest free one instead.
    for (int32_t attempt = 0; attempt < kRandomTries && IsPlayerPosition(position); ++attempt) {
        if (const int32_t number = FranRandom(ranges.primary.first, ranges.primary.end); !taken[number])
            return number;
    }
    // For a quarterback with 1 to 19 all taken, the empty second range yields nothing and the last
    // range gives the lowest free number from 20 up.
    for (const NumberRange range : {ranges.primary, ranges.secondary, kAnyNumber}) {
        if (const auto number = FirstFree(range, taken))
            return *number;
    }
    return kNoJersey;
}

bool JerseyRangeAllows(Position position, int32_t number)
{
    const NumberRanges ranges = RuleOf(position).chosen;
    // Only receivers may use their second range at once. For the others JerseyAllowedMask opens it
    // when the first is full.
    return ranges.primary.Holds(number) || (position == Position::WR && ranges.secondary.Holds(number));
}

DbResult JerseyAllowedMask(Position position, TeamId team, JerseySet& barred)
{
    // Everything starts out barred, so a failed query leaves no number to choose.
    barred.set();
    JerseySet taken;
    DB_TRY(TeamJerseysInUse(team, taken));
    const NumberRanges ranges = RuleOf(position).chosen;
    // A center may choose from 50 to 59, and from 60 to 79 only once all ten of those are taken.
    // Number 0 lies in none of the ranges and stays barred.
    const bool primaryFull = !FirstFree(ranges.primary, taken);
    for (int32_t number = 0; number <= kHighestJersey; ++number) {
        const bool allowed = JerseyRangeAllows(position, number) || (primaryFull && ranges.secondary.Holds(number));
        barred[number] = taken[number] || !allowed;
    }
    return DbResult::Ok;
}

DbResult TeamShortNames(TeamId team, FourCc table)
{
    std::vector<ShortName> names;
    ShortName name;
    // Sorting by PGID last settles the order of players who agree in all else, so the same data
    // give the same initials.
    DbScan players("select PGID into ?, PFNA into ?, PLNA into ?, PJTY into ? from PLAY where TGID = ? "
                   "order by PLNA asc, PFNA asc, PJTY asc, PGID asc"_q,
                   &name.player, &name.first, &name.last, &name.storedInitials, team);
    while (players.Next()) {
        name.initials = std::min(name.storedInitials, kMaxInitials);
        names.push_back(name);
    }
    DB_TRY(players.Result());

    while (LengthenClashes(names)) {
    }
    for (const ShortName& each : names) {
        // The names come from PLAY but the initials go to `table`, where a player may have no row;
        // that is not an error.
        if (each.initials != each.storedInitials)
            DB_TRY(AllowNoRow(DbExec("update ? set PJTY = ? where PGID = ?"_q, table, each.initials, each.player)));
    }
    return DbResult::Ok;
}

}  // namespace franchise
