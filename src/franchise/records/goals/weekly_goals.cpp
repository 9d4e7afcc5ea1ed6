/*
 * Keeps the goals of this week and last week in fixed slots, moves them to and from the WKGL
 * table, and turns them into display text, progress figures and screen links. The live goals of a
 * side are its first counts[side] slots, and the adding methods reach the next free one through
 * Append. What a goal's data bytes mean depends on its kind, so the methods that write them and
 * those that build texts and links have to agree on the layout. The category methods work from the
 * user's team and the calendar instead of the list. The cache methods at the end answer from one
 * shared copy, which WeeklyGoalsCacheLoad must fill first and which saving another list leaves as
 * it was.
 */
#include "franchise/records/goals/weekly_goals.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/milestones.h"
#include "franchise/season/text_template.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace franchise {

namespace {

constexpr size_t kGoalTextCapacity = 192;
constexpr uint32_t kNoStaffPost = 0;
// Posts are numbered from 1, so this last number is also the size of the staff text table.
constexpr uint32_t kLastStaffPost = 11;
// An inclusive last index: groups 0 to 9 have a text, ten in all.
constexpr uint32_t kLastGroupText = 9;

// An empty optional means not loaded, which differs from a loaded list that holds no goals.
struct GoalCache {
    std::optional<WeeklyGoalList> list;
};

// The function-local static is built on first use and then shared by all the cache methods, so
// loading or freeing affects each of them.
GoalCache& Cache()
{
    static GoalCache cache;
    return cache;
}

[[nodiscard]] constexpr uint32_t KindNumber(GoalKind kind)
{
    return static_cast<uint32_t>(kind);
}

// Both ends are included. The range checks of the adders and of the link lookup rest on the
// numeric order of GoalKind, so moving an enumerator changes which goals they accept.
[[nodiscard]] constexpr bool KindBetween(GoalKind kind, GoalKind first, GoalKind last)
{
    return KindNumber(kind) >= KindNumber(first) && KindNumber(kind) <= KindNumber(last);
}

[[nodiscard]] constexpr size_t SideIndex(GoalSide side)
{
    return static_cast<size_t>(side);
}

constexpr size_t kCurrent = SideIndex(GoalSide::Current);

/// The text ids of kinds 0..29 and 31..33; the staff and group goals pick theirs by their first word.
constexpr std::array<std::string_view, kLastGoalKind + 1> kKindTextIds{
    "WG13", "WG26", "",     "WG14", "WG15", "WG16", "WG27", "WG28", "WG29", "WG05", "WG05", "WG05",
    "WG18", "WG19", "WG20", "WG10", "WG23", "WG08", "WG21", "WG12", "WG25", "WG09", "WG22", "WG11",
    "WG24", "WG04", "WG17", "WG01", "WG03", "WG02", "",     "WG42", "WG41", "WG43", ""};

/// Long position names by depth slot, and by roster position.
constexpr std::array<std::string_view, kDepthSlotCount> kSlotNameIds{
    "GP24", "GP66", "GP25", "GP27", "GP28", "GP29", "GP30", "GP31", "GP32", "GP33", "GP35", "GP36", "GP34",
    "GP39", "GP38", "GP37", "GP40", "GP42", "GP41", "GP43", "GP44", "GP45", "GP46", "GP70", "GP71", "GP72"};
// Roster positions are numbered differently from depth slots: number 8 is GP52 here but GP32 in
// the slot table above. An index from one numbering must not be used in the other table.
constexpr std::array<std::string_view, kRosterPositionCount> kRosterNameIds{
    "GP24", "GP26", "GP25", "GP27", "GP28", "GP48", "GP50", "GP31", "GP52",
    "GP34", "GP54", "GP38", "GP40", "GP42", "GP41", "GP43", "GP44"};

/// Link ids of the matchup, injury-cover and play-mix kinds, from kind 3 on.
constexpr std::array<int32_t, 27> kPlainLinks{121, 151, 152, 103, 153, 154, 104, 155, 156, 120, 149, 150, 109, 105,
                                              106, 108, 118, 115, 116, 117, 111, 110, 113, 112, 107, 119, 114};
// Re-sign links are the position numbers 0 to 22 themselves, so the fixed link ids further down
// have to stay above that range.
constexpr int32_t kResignLinkLast = 22;
// The 17 roster names give links 122 to 138, and the groups follow at once with 139 to 148. A
// further roster position would run into the group links.
constexpr int32_t kRosterLinkBase = 122;
constexpr int32_t kGroupLinkBase = 139;
constexpr uint32_t kLinkedGroups = 10;
constexpr int32_t kStarOffenceLink = 102;
constexpr int32_t kStarDefenceLink = 158;
constexpr int32_t kWeakOffenceLink = 101;
constexpr int32_t kWeakDefenceLink = 157;

// Gives an empty id for a number outside its table, which WeeklyGoalText treats as no source text.
// Staff and group goals are handled first because their entries in the kind table are empty.
[[nodiscard]] std::string_view TextIdOf(const WeeklyGoal& goal)
{
    const uint32_t kind = KindNumber(goal.kind);
    if (goal.kind == GoalKind::HireStaff) {
        static constexpr std::array<std::string_view, kLastStaffPost> kStaffIds{
            "WG30", "WG31", "WG32", "WG33", "WG34", "WG35", "WG36", "WG37", "WG38", "WG39", "WG40"};
        const uint32_t post = goal.Word(0);
        // Post 1 gives WG30 and post 11 gives WG40; post 0 means none and has no text.
        return post > kNoStaffPost && post <= kLastStaffPost ? kStaffIds[post - 1] : std::string_view{};
    }
    if (goal.kind == GoalKind::BuildGroup) {
        static constexpr std::array<std::string_view, kLastGroupText + 1> kGroupIds{
            "WG50", "WG51", "WG52", "WG53", "WG54", "WG55", "WG56", "WG57", "WG58", "WG59"};
        const uint32_t group = goal.Word(0);
        return group <= kLastGroupText ? kGroupIds[group] : std::string_view{};
    }
    return kind <= kLastGoalKind ? kKindTextIds[kind] : std::string_view{};
}

[[nodiscard]] bool IsOneOf(GoalKind kind, std::initializer_list<GoalKind> kinds)
{
    return std::ranges::find(kinds, kind) != kinds.end();
}

// Which form of a player's name a text token asks for; NamePartOf chooses it and PlayerNameText
// carries it out.
enum class NamePart { Short, Full, First, Last };

/// The name tokens after their prefix ("PLAYER", "INJPLAYER", "UNINJPLAYER").
[[nodiscard]] std::optional<NamePart> NamePartOf(std::string_view rest)
{
    struct NameToken {
        std::string_view suffix;
        NamePart part;
    };
    static constexpr std::array<NameToken, 5> kNameTokens{{{"NAME", NamePart::Short},
                                                           {"ABBREVNAME", NamePart::Short},
                                                           {"FULLNAME", NamePart::Full},
                                                           {"FIRSTNAME", NamePart::First},
                                                           {"LASTNAME", NamePart::Last}}};
    // The whole remainder has to match, so a known prefix with an unknown ending yields nothing
    // instead of a near match.
    for (const NameToken& token : kNameTokens) {
        if (rest == token.suffix)
            return token.part;
    }
    return std::nullopt;
}

[[nodiscard]] std::string PlayerNameText(const PlayRow& row, PlayerId player, NamePart part)
{
    switch (part) {
    case NamePart::Short:
        return row.ShortName(player);
    case NamePart::Full:
        return row.FullName(player);
    case NamePart::First:
        return row.FirstName(player);
    case NamePart::Last:
        return row.LastName(player);
    }
    return {};
}

// Picks the name table by kind, because player goals hold a depth slot while roster and draft
// goals hold a roster position. Other kinds, and numbers past the end of the table, give an empty
// string.
[[nodiscard]] std::string PositionLongName(const WeeklyGoal& goal)
{
    if (IsOneOf(goal.kind, {GoalKind::StarStarter, GoalKind::WeakStarter, GoalKind::InjuryCover, GoalKind::Resign})) {
        const uint32_t slot = goal.Position();
        return slot < kSlotNameIds.size() ? LookupUiText(kSlotNameIds[slot]) : std::string{};
    }
    if (IsOneOf(goal.kind, {GoalKind::FillRoster, GoalKind::DraftPosition})) {
        const uint32_t position = goal.Word(0);
        return position < kRosterNameIds.size() ? LookupUiText(kRosterNameIds[position]) : std::string{};
    }
    return {};
}

[[nodiscard]] std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Supplies the replacement for one token of a goal's text. A token that is unknown, or does not
// fit the goal's kind, becomes an empty string, so nothing is read from data bytes that mean
// something else for that kind.
[[nodiscard]] std::string GoalToken(const WeeklyGoal& goal, const PlayRow& row, std::string_view rawToken)
{
    // Token names are compared in capitals, so their spelling in the text may use either case.
    const std::string token = Upper(rawToken);
    const bool playerGoal = IsOneOf(goal.kind, {GoalKind::StarStarter, GoalKind::WeakStarter, GoalKind::Resign});
    if (token == "POSITION" || token == "POSITIONLONG")
        return PositionLongName(goal);
    if (token == "POSITIONSHORT") {
        const uint32_t slot = goal.Position();
        // The kind has to be checked as well as the range: a roster position could pass as a slot
        // number and give the wrong abbreviation.
        if (!playerGoal || slot >= kDepthSlotCount)
            return {};
        return std::string(PosAbbrev(static_cast<Position>(slot)));
    }
    if (token == "NUMBER")
        return goal.kind == GoalKind::FillRoster ? std::to_string(goal.Target()) : std::string{};
    // With a target of 3, NUMBER gives "3" and this gives "S"; with a target of 1 the ending is
    // empty. A target of 0 takes the plural too.
    if (token == "NUMBERPLURAL")
        return goal.kind == GoalKind::FillRoster && goal.Target() != 1 ? "S" : "";
    struct PlayerPrefix {
        std::string_view prefix;
        size_t playerIndex;
        bool injuryCover;
    };
    // Longest first, so that "UNINJPLAYER" is not read as "INJPLAYER".
    static constexpr std::array<PlayerPrefix, 3> kPrefixes{
        {{"UNINJPLAYER", 1, true}, {"INJPLAYER", 0, true}, {"PLAYER", 0, false}}};
    for (const PlayerPrefix& prefix : kPrefixes) {
        if (!token.starts_with(prefix.prefix))
            continue;
        // For UNINJPLAYERLASTNAME the prefix is cut off and LASTNAME remains, which selects the
        // last name of player 1, the replacement. INJPLAYERLASTNAME selects player 0, the injured
        // one.
        const std::optional<NamePart> part = NamePartOf(std::string_view(token).substr(prefix.prefix.size()));
        const bool kindFits = prefix.injuryCover ? goal.kind == GoalKind::InjuryCover : playerGoal;
        if (!part || !kindFits)
            return {};
        return PlayerNameText(row, goal.PlayerAt(prefix.playerIndex), *part);
    }
    return {};
}

/// Appends a zeroed goal of that kind to this week, or none when the week is full.
[[nodiscard]] WeeklyGoal* Append(WeeklyGoalList& list, GoalKind kind)
{
    // A reference, so that the increment below changes the list's own count.
    uint32_t& count = list.counts[kCurrent];
    if (count >= kGoalsPerSide)
        return nullptr;
    WeeklyGoal& goal = list.slots[kCurrent][count++];
    // The slot may still hold an old goal, since WeeklyGoalsSetCount can lower the count without
    // clearing anything. Resetting it makes the new goal start with no progress, not achieved, and
    // with zeroes in the data bytes its kind does not set.
    goal = WeeklyGoal{};
    goal.kind = kind;
    return &goal;
}

}  // namespace

// Players are packed as two bytes each, low byte first: player 300 is stored as 44, 1 and read
// back as 44 + 1 * 256. Players 0 and 1 fill bytes 0 to 3, the same bytes as Word(0), so a goal
// can use only one of the two readings there.
PlayerId WeeklyGoal::PlayerAt(size_t index) const
{
    return static_cast<PlayerId>(data[index * 2] | data[index * 2 + 1] << 8);
}

void WeeklyGoal::SetPlayerAt(size_t index, PlayerId player)
{
    data[index * 2] = static_cast<uint8_t>(player);
    data[index * 2 + 1] = static_cast<uint8_t>(player >> 8);
}

// Word(1) covers bytes 4 to 7, just behind the first two players, which lets a goal hold two
// players and a position together. The index is not checked, so it has to stay within the data.
uint32_t WeeklyGoal::Word(size_t index) const
{
    uint32_t value = 0;
    // Copying the bytes avoids reading a uint32_t through a pointer into a byte array, which need
    // not be aligned for it.
    std::memcpy(&value, &data[index * 4], sizeof value);  // the stored bytes are little-endian, as is the host
    return value;
}

void WeeklyGoal::SetWord(size_t index, uint32_t value)
{
    std::memcpy(&data[index * 4], &value, sizeof value);
}

void WeeklyGoalsClear(WeeklyGoalList& list)
{
    for (uint32_t side = 0; side < kGoalSideCount; ++side)
        WeeklyGoalsClearSide(list, side);
}

// Blanks all the slots and not only the counted ones, because WeeklyGoalsSlot can reach those
// beyond the count. An unknown side is ignored.
void WeeklyGoalsClearSide(WeeklyGoalList& list, uint32_t side)
{
    if (side >= kGoalSideCount)
        return;
    list.slots[side].fill(WeeklyGoal{});
    list.counts[side] = 0;
}

// The copy has to come before the clearing, or last week's goals would be replaced by blanks. What
// the previous side held until now is lost, so a second call in a row leaves both sides empty.
void WeeklyGoalsRollOver(WeeklyGoalList& list)
{
    list.slots[SideIndex(GoalSide::Previous)] = list.slots[kCurrent];
    list.counts[SideIndex(GoalSide::Previous)] = list.counts[kCurrent];
    WeeklyGoalsClearSide(list, kCurrent);
}

uint32_t WeeklyGoalsCount(const WeeklyGoalList& list, uint32_t side)
{
    return side < kGoalSideCount ? list.counts[side] : 0;
}

// Changes the count alone. Raising it makes whatever the extra slots hold count as goals, so they
// should be filled through WeeklyGoalsSlot; a count or side out of range changes nothing.
void WeeklyGoalsSetCount(WeeklyGoalList& list, uint32_t count, uint32_t side)
{
    if (count <= kGoalsPerSide && side < kGoalSideCount)
        list.counts[side] = count;
}

// Checked against the capacity and not the count, so a caller can fill a slot before it is
// counted. WeeklyGoalsEntry is the one to use for reading live goals.
WeeklyGoal* WeeklyGoalsSlot(WeeklyGoalList& list, uint32_t index, uint32_t side)
{
    if (index >= kGoalsPerSide || side >= kGoalSideCount)
        return nullptr;
    return &list.slots[side][index];
}

const WeeklyGoal* WeeklyGoalsEntry(const WeeklyGoalList& list, uint32_t index, uint32_t side)
{
    // The side is tested first because it indexes counts in the second test.
    if (side >= kGoalSideCount || index >= list.counts[side])
        return nullptr;
    return &list.slots[side][index];
}

// Looks at this week only and returns the first match; several goals may share a kind. The pointer
// leads into the list, so clearing, reordering or rolling over the list changes what it shows.
const WeeklyGoal* WeeklyGoalsFindKind(const WeeklyGoalList& list, GoalKind kind)
{
    for (uint32_t i = 0; i < list.counts[kCurrent]; ++i) {
        if (list.slots[kCurrent][i].kind == kind)
            return &list.slots[kCurrent][i];
    }
    return nullptr;
}

GoalKind WeeklyGoalsKindAt(const WeeklyGoalList& list, uint32_t index, uint32_t side)
{
    const WeeklyGoal* goal = WeeklyGoalsEntry(list, index, side);
    return goal != nullptr ? goal->kind : GoalKind::Empty;
}

// True for goals settled by a deal: a hiring, a re-signing or a draft pick. A missing entry reads
// as Empty, which is not among them.
bool WeeklyGoalsIsTransaction(const WeeklyGoalList& list, uint32_t index, uint32_t side)
{
    return IsOneOf(WeeklyGoalsKindAt(list, index, side),
                   {GoalKind::HireStaff, GoalKind::Resign, GoalKind::DraftPosition});
}

uint8_t WeeklyGoalsProgressAt(const WeeklyGoalList& list, uint32_t index, uint32_t side)
{
    const WeeklyGoal* goal = WeeklyGoalsEntry(list, index, side);
    return goal != nullptr ? goal->progress : 0;
}

// The division drops the fraction: progress of 100, 50 and 25 sums to 175 and gives 58.
uint32_t WeeklyGoalsAverageProgress(const WeeklyGoalList& list, uint32_t side)
{
    const uint32_t count = WeeklyGoalsCount(list, side);
    // A week without goals counts as fully done, which also avoids dividing by zero. An unknown
    // side has a count of 0 and ends here too.
    if (count == 0)
        return kGoalComplete;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += list.slots[side][i].progress;
    return sum / count;
}

// Counts the value 1 exactly, while WeeklyGoalsOpenCount counts 0 exactly. The two add up to the
// number of goals only as long as the field holds nothing else.
uint32_t WeeklyGoalsAchievedCount(const WeeklyGoalList& list, uint32_t side)
{
    const uint32_t count = WeeklyGoalsCount(list, side);
    uint32_t achieved = 0;
    for (uint32_t i = 0; i < count; ++i)
        achieved += list.slots[side][i].achieved == 1;
    return achieved;
}

uint32_t WeeklyGoalsOpenCount(const WeeklyGoalList& list, uint32_t side)
{
    const uint32_t count = WeeklyGoalsCount(list, side);
    uint32_t open = 0;
    for (uint32_t i = 0; i < count; ++i)
        open += list.slots[side][i].achieved == 0;
    return open;
}

// The kind is tested before Append, so a refused kind leaves the list unchanged. False means
// either a wrong kind or a full week.
bool WeeklyGoalsAddPlayer(WeeklyGoalList& list, GoalKind kind, PlayerId player, uint32_t position)
{
    if (!KindBetween(kind, GoalKind::StarStarter, GoalKind::WeakStarter))
        return false;
    WeeklyGoal* goal = Append(list, kind);
    if (goal == nullptr)
        return false;
    goal->SetPlayerAt(0, player);
    // Word 1 starts at byte 4 and so leaves the player in bytes 0 and 1 untouched. Resign goals
    // use the same layout, which lets the text code treat both alike.
    goal->SetWord(1, position);
    return true;
}

bool WeeklyGoalsAddMatchup(WeeklyGoalList& list, GoalKind kind, const std::array<PlayerId, kMatchupPlayers>& players)
{
    if (!KindBetween(kind, GoalKind::Unused, GoalKind::LastMatchup))
        return false;
    WeeklyGoal* goal = Append(list, kind);
    if (goal == nullptr)
        return false;
    for (size_t i = 0; i < players.size(); ++i)
        goal->SetPlayerAt(i, players[i]);
    return true;
}

bool WeeklyGoalsAddInjuryCover(WeeklyGoalList& list, PlayerId injured, PlayerId replacement, uint32_t position)
{
    WeeklyGoal* goal = Append(list, GoalKind::InjuryCover);
    if (goal == nullptr)
        return false;
    // The order matters to GoalToken, which reads player 0 for the INJPLAYER tokens and player 1
    // for the UNINJPLAYER ones.
    goal->SetPlayerAt(0, injured);
    goal->SetPlayerAt(1, replacement);
    goal->SetWord(1, position);
    return true;
}

bool WeeklyGoalsAddPlain(WeeklyGoalList& list, GoalKind kind)
{
    // The kind test comes first and short-circuits, so a kind outside the range never takes up a
    // slot. These goals carry no data beyond their kind.
    return KindBetween(kind, GoalKind::RunPlays, GoalKind::PassPlays) && Append(list, kind) != nullptr;
}

// The post is stored as given; one outside 1 to 11 still takes a slot but gets no text.
bool WeeklyGoalsAddStaff(WeeklyGoalList& list, uint32_t staffPost)
{
    WeeklyGoal* goal = Append(list, GoalKind::HireStaff);
    if (goal != nullptr)
        goal->SetWord(0, staffPost);
    return goal != nullptr;
}

bool WeeklyGoalsAddResign(WeeklyGoalList& list, PlayerId player, uint32_t position)
{
    WeeklyGoal* goal = Append(list, GoalKind::Resign);
    if (goal == nullptr)
        return false;
    goal->SetPlayerAt(0, player);
    goal->SetWord(1, position);
    return true;
}

bool WeeklyGoalsAddRoster(WeeklyGoalList& list, uint32_t rosterPosition, uint8_t target)
{
    WeeklyGoal* goal = Append(list, GoalKind::FillRoster);
    if (goal == nullptr)
        return false;
    goal->SetWord(0, rosterPosition);
    // The target is a single byte right behind word 0, which holds the roster position.
    goal->data[4] = target;
    return true;
}

bool WeeklyGoalsAddDraft(WeeklyGoalList& list, uint32_t rosterPosition)
{
    WeeklyGoal* goal = Append(list, GoalKind::DraftPosition);
    if (goal != nullptr)
        goal->SetWord(0, rosterPosition);
    return goal != nullptr;
}

bool WeeklyGoalsAddGroup(WeeklyGoalList& list, uint32_t group)
{
    WeeklyGoal* goal = Append(list, GoalKind::BuildGroup);
    if (goal != nullptr)
        goal->SetWord(0, group);
    return goal != nullptr;
}

// Replaces whatever the list held. A failure can leave it empty or partly filled, so the result
// has to be checked before the goals are used.
DbResult WeeklyGoalsLoad(WeeklyGoalList& list)
{
    WeeklyGoalsClear(list);
    uint32_t kind = 0;
    uint32_t achieved = 0;
    uint32_t progress = 0;
    uint32_t side = 0;
    std::array<uint8_t, kGoalDataSize> data{};
    DbScan rows("select WGID into ?, WGCO into ?, WGPE into ?, WGDA into ?, WGPD into ? from WKGL"_q, &kind, &achieved,
                &progress, std::span<uint8_t>(data), &side);
    while (rows.Next()) {
        // Rows with an unknown side or kind, and rows beyond a full side, are skipped and the scan
        // goes on. The side test has to stand before the count test, which uses it as an index.
        if (side >= kGoalSideCount || kind > kLastGoalKind || list.counts[side] >= kGoalsPerSide)
            continue;
        WeeklyGoal& goal = list.slots[side][list.counts[side]++];
        goal.kind = static_cast<GoalKind>(kind);
        goal.data = data;
        goal.progress = static_cast<uint8_t>(progress);
        goal.achieved = static_cast<uint8_t>(achieved);
        // Empties the shared buffer once the goal has its copy, so the next row does not start
        // with this goal's bytes.
        data.fill(0);
    }
    return rows.Result();
}

// Writes the whole table anew from both sides of the list. A list with only this week's goals
// would therefore erase last week's rows, so callers start from a loaded list.
DbResult WeeklyGoalsSave(const WeeklyGoalList& list)
{
    // The inserts only add rows, so without this the goals stored earlier would stay beside the
    // new ones.
    DB_TRY(DbExec("delete from WKGL"_q));
    for (uint32_t side = 0; side < kGoalSideCount; ++side) {
        for (uint32_t i = 0; i < list.counts[side]; ++i) {
            const WeeklyGoal& goal = list.slots[side][i];
            DB_TRY(DbExec("insert into WKGL set WGID = ?, WGCO = ?, WGPE = ?, WGDA = ?, WGPD = ?"_q,
                          KindNumber(goal.kind), goal.achieved, goal.progress, std::span<const uint8_t>(goal.data),
                          side));
        }
    }
    return DbResult::Ok;
}

// Looks up the text of the goal's kind, replaces its tokens through GoalToken and puts the result
// in capitals. The replaced values, player names included, are capitalised as well, since that
// happens last.
std::string WeeklyGoalText(const WeeklyGoalList& list, uint32_t index, uint32_t side)
{
    const WeeklyGoal* goal = WeeklyGoalsEntry(list, index, side);
    if (goal == nullptr)
        return {};
    const std::string_view textId = TextIdOf(*goal);
    const std::string source = textId.empty() ? std::string{} : LookupUiText(textId, kGoalTextCapacity);
    const PlayRow row;
    std::string text;
    const SplitResult split = SplitTokens(source, text, kGoalTextCapacity,
                                          [&](std::string_view token) { return GoalToken(*goal, row, token); });
    (void)split;  // a text cut short by a token too long shows what was made of it
    return Upper(text);
}

std::string WeeklyGoalNumberText(const WeeklyGoalList& list, uint32_t index, uint32_t side)
{
    if (WeeklyGoalsEntry(list, index, side) == nullptr)
        return {};
    // Goals are numbered from 1 for the user, so index 0 shows as 1.
    return FormatUiText("GP76", index + 1);
}

// Maps a goal to the number by which the screens refer to it. The ranges do not overlap: 0 to 22
// for re-signings, 101, 102, 157 and 158 for starters, 122 to 138 for roster positions, 139 to 148
// for groups, and the rest of 103 to 156 for the plain table. WeeklyGoalsFindByLink relies on this
// to tell kinds apart.
int32_t WeeklyGoalLinkId(const WeeklyGoal& goal)
{
    const uint32_t kind = KindNumber(goal.kind);
    switch (goal.kind) {
    case GoalKind::Resign: {
        const int32_t position = static_cast<int32_t>(goal.Position());
        // A stored number too large for int32_t turns negative in the cast, so the lower bound
        // catches it.
        if (position < 0 || position > kResignLinkLast)
            return kNoGoalLink;
        // The screens number the defensive end and tackle, and the two safeties, the other way round.
        static constexpr std::array<std::pair<int32_t, int32_t>, 4> kSwapped{{{11, 12}, {12, 11}, {17, 18}, {18, 17}}};
        for (const auto& [from, to] : kSwapped) {
            // Returning at the first match keeps a swap from being undone: 11 becomes 12 and is
            // not then compared with the pair that turns 12 into 11.
            if (position == from)
                return to;
        }
        return position;
    }
    case GoalKind::FillRoster:
        return goal.Word(0) < kRosterPositionCount ? kRosterLinkBase + static_cast<int32_t>(goal.Word(0)) : kNoGoalLink;
    case GoalKind::BuildGroup:
        return goal.Word(0) < kLinkedGroups ? kGroupLinkBase + static_cast<int32_t>(goal.Word(0)) : kNoGoalLink;
    case GoalKind::StarStarter:
    case GoalKind::WeakStarter: {
        const bool star = goal.kind == GoalKind::StarStarter;
        // Starter goals have one link per unit and not per position, so two star starters on
        // offence share link 102. A position in neither unit has no link.
        const TeamUnit unit = PosUnit(PosRef(PosScheme::Player, static_cast<int32_t>(goal.Position())));
        if (unit == TeamUnit::Offence)
            return star ? kStarOffenceLink : kWeakOffenceLink;
        if (unit == TeamUnit::Defence)
            return star ? kStarDefenceLink : kWeakDefenceLink;
        return kNoGoalLink;
    }
    default:
        break;
    }
    if (KindBetween(goal.kind, GoalKind::FirstMatchup, GoalKind::PassPlays))
        return kPlainLinks[kind - KindNumber(GoalKind::FirstMatchup)];
    return kNoGoalLink;
}

const WeeklyGoal* WeeklyGoalsFindByLink(const WeeklyGoalList& list, int32_t link)
{
    // Goals without a link all report kNoGoalLink, so searching for it would wrongly return the
    // first of them.
    if (link == kNoGoalLink)
        return nullptr;
    for (uint32_t i = 0; i < list.counts[kCurrent]; ++i) {
        if (WeeklyGoalLinkId(list.slots[kCurrent][i]) == link)
            return &list.slots[kCurrent][i];
    }
    return nullptr;
}

bool WeeklyGoalsDropResign(WeeklyGoalList& list, int32_t link)
{
    if (link == kNoResignLink)
        return false;
    auto& goals = list.slots[kCurrent];
    uint32_t& count = list.counts[kCurrent];
    const auto end = goals.begin() + count;
    // The partition has to be stable so that the remaining goals keep their order. With four goals
    // of which the second matches, the others move to slots 0 to 2, slot 3 is blanked and the
    // count becomes 3.
    const auto kept = std::stable_partition(goals.begin(), end, [&](const WeeklyGoal& goal) {
        return goal.kind != GoalKind::Resign || WeeklyGoalLinkId(goal) != link;
    });
    const uint32_t removed = static_cast<uint32_t>(end - kept);
    // After the partition the dropped goals lie between kept and the old end; blanking them keeps
    // stale goals out of the uncounted slots.
    std::fill(kept, end, WeeklyGoal{});
    count -= removed;
    return removed > 0;
}

// Sorts the current moment into one kind of goal week. The tests run in order and the first match
// wins, so a user without a team gets NoTeam at any time of the year. An offseason moment that
// fits none of the listed parts gives None.
GoalCategory WeeklyGoalCategory()
{
    if (FranUserTeamId() == kFreeAgentTeam)
        return GoalCategory::NoTeam;
    if (CalNowInPeriod(Period::Offseason)) {
        if (CalNowInEventRange(Milestone::OffseasonStart, Milestone::ResigningStart))
            return GoalCategory::StaffWeek;
        if (CalNowInPeriod(Period::Restricted))
            return GoalCategory::Resigning;
        if (CalNowInPeriod(Period::Draft))
            return GoalCategory::Draft;
        // Free agency is one calendar period here, divided by whether the draft has ended.
        if (CalNowInPeriod(Period::FreeAgency))
            return CalEventPassed(Milestone::DraftEnd) ? GoalCategory::LateFreeAgency : GoalCategory::FreeAgency;
        if (CalNowInPeriod(Period::TrainingCamp))
            return GoalCategory::TrainingCamp;
        return GoalCategory::None;
    }
    if (CalNowInPeriod(Period::Preseason) || CalNowInPeriod(Period::RegularSeason) ||
        CalNowInPeriod(Period::Postseason))
        return GoalCategory::GameWeek;
    return GoalCategory::None;
}

// Both free agency categories share one title; a category that is not in the table, such as None,
// gives an empty string.
std::string WeeklyGoalCategoryTitleOf(GoalCategory category)
{
    struct CategoryTitle {
        GoalCategory category;
        std::string_view textId;
    };
    static constexpr std::array<CategoryTitle, 8> kTitles{{{GoalCategory::StaffWeek, "KV00"},
                                                           {GoalCategory::Resigning, "KV01"},
                                                           {GoalCategory::FreeAgency, "KV02"},
                                                           {GoalCategory::Draft, "KV03"},
                                                           {GoalCategory::LateFreeAgency, "KV02"},
                                                           {GoalCategory::TrainingCamp, "KV04"},
                                                           {GoalCategory::GameWeek, "KV05"},
                                                           {GoalCategory::NoTeam, "KV06"}}};
    for (const CategoryTitle& title : kTitles) {
        if (title.category == category)
            return LookupUiText(title.textId);
    }
    return {};
}

std::string WeeklyGoalCategoryTitle()
{
    return WeeklyGoalCategoryTitleOf(WeeklyGoalCategory());
}

int32_t WeeklyGoalCategoryEvent(GoalCategory category)
{
    const int32_t number = static_cast<int32_t>(category);
    // The next event closes a category, hence the + 1: category number 0 gives index 1, which
    // WeeklyGoalEventSlot reads as ResigningStart. Categories after TrainingCamp have no closing
    // event.
    return number >= 0 && number <= static_cast<int32_t>(GoalCategory::TrainingCamp) ? number + 1 : kNoGoalEvent;
}

Slot WeeklyGoalEventSlot(int32_t eventIndex)
{
    // The order ties in with the GoalCategory numbers through WeeklyGoalCategoryEvent, so an event
    // inserted here shifts the end of the categories that point past it.
    static constexpr std::array kGoalEvents{
        Milestone::OffseasonStart, Milestone::ResigningStart,    Milestone::FreeAgencyStart, Milestone::DraftStart,
        Milestone::DraftEnd,       Milestone::TrainingCampStart, Milestone::PreseasonStart};
    if (eventIndex < 0 || static_cast<size_t>(eventIndex) >= kGoalEvents.size())
        return kNoGoalEventSlot;
    return CalEventSlot(kGoalEvents[static_cast<size_t>(eventIndex)]);
}

Slot WeeklyGoalCategoryEndSlot()
{
    return WeeklyGoalEventSlot(WeeklyGoalCategoryEvent(WeeklyGoalCategory()));
}

// Does nothing once the cache is filled, so changes stored since then show up only after
// WeeklyGoalsCacheFree and another load.
DbResult WeeklyGoalsCacheLoad()
{
    GoalCache& cache = Cache();
    if (cache.list)
        return DbResult::Ok;
    // Loading into a local list keeps a failed read out of the cache, so the next call tries again
    // instead of serving half a list.
    WeeklyGoalList list;
    DB_TRY(WeeklyGoalsLoad(list));
    cache.list = list;
    return DbResult::Ok;
}

void WeeklyGoalsCacheFree()
{
    Cache().list.reset();
}

// Without a loaded cache this gives 0, the same as for a week without goals. The other cache
// getters likewise fall back to empty, 0 or false, so a forgotten load shows as missing goals and
// not as an error.
uint32_t WeeklyGoalsCacheCount()
{
    return Cache().list ? WeeklyGoalsCount(*Cache().list, kCurrent) : 0;
}

uint32_t WeeklyGoalsCacheAchieved()
{
    return Cache().list ? WeeklyGoalsAchievedCount(*Cache().list, kCurrent) : 0;
}

std::string WeeklyGoalsCacheText(uint8_t index)
{
    return Cache().list ? WeeklyGoalText(*Cache().list, index, kCurrent) : std::string{};
}

uint8_t WeeklyGoalsCacheProgress(uint8_t index)
{
    return Cache().list ? WeeklyGoalsProgressAt(*Cache().list, index, kCurrent) : 0;
}

bool WeeklyGoalsCacheIsAchieved(uint8_t index)
{
    if (!Cache().list)
        return false;
    const WeeklyGoal* goal = WeeklyGoalsEntry(*Cache().list, index, kCurrent);
    return goal != nullptr && goal->achieved == 1;
}

bool WeeklyGoalsCacheIsTransaction(uint8_t index)
{
    return Cache().list && WeeklyGoalsIsTransaction(*Cache().list, index, kCurrent);
}

}  // namespace franchise
