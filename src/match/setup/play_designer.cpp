/*
 * Runs one editing session on a playbook: it lists formations and plays from the database, loads
 * the chosen one, and lets a caller move players, swap positions, rename and hand out assignments.
 * DesignerOpenSide builds the session in the shared state, and the editing functions reach it
 * through CurrentDesigner. Players are held twice, as whole columns and rows in spots and as field
 * coordinates in formation.grid; ReadGrid derives the spots after a load, and WriteGrid goes the
 * other way after an accepted change. Assignments need an order of calls: DesignerSelectPlayer,
 * DesignerBuildMenus, DesignerSelectEntry, then DesignerApplyOption, which also adjusts other
 * players to suit.
 */
#include "match/setup/play_designer.h"

#include "franchise/data/text/ui_text.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_name_tokens.h"
#include "match/setup/playbook_db.h"
#include "match/setup/playbook_loader.h"
#include "pending/match_people.h"
#include "tdb/database.h"
#include "tdb/query.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using tdb::DbResult;

constexpr std::string_view kPlaceStatus = "place your players...";
constexpr std::string_view kPersonnelStatus = "player personnel set...";
constexpr std::string_view kDefenderStatus = "player is set...";
constexpr std::string_view kOnlyPasserStatus = "only the QB can be placed here.";
constexpr std::string_view kCreatePlay = "Create Play";
constexpr std::string_view kNoFreeName = "failed to create formation";
// Put in front of the names DesignerFreeFormationName offers and taken off where a formation name
// is shown, so a search for a taken name must try it with and without the mark.
constexpr char kCustomMark = '*';
constexpr int32_t kFreeNameTries = 20;
// Typed names are cut to these lengths before their trailing spaces go.
constexpr size_t kFormationNameLength = 17;
constexpr size_t kPlayNameLength = 24;

// Matched against PBFM.FTYP, so the kind decides which formation families a session lists.
constexpr int32_t kOffenseKind = 1;
constexpr int32_t kDefenseKind = 11;
// The grid has 21 columns, -10 to 10 with 0 in the middle. Offense rows count down from 0 to -6
// and defense rows up from 0 to 6.
constexpr int32_t kLeftColumn = -10;
constexpr int32_t kRightColumn = 10;
constexpr int32_t kDeepestOffenseRow = -6;
constexpr int32_t kDeepestDefenseRow = 6;
constexpr int32_t kLineRow = 0;
// One grid cell is 1.5 field units, so the reading side multiplies by 2 / 3 and truncates: an x of
// 4.5 is column 3.
constexpr float kStep = 1.5f;
constexpr float kHalfStep = 0.75f;
// Keeps a written row clear of the cell edge so that it reads back unchanged. Row 2 is written as
// 2 * 1.5 + 1.625 = 4.625 and read as (4.625 - 0.75) * 2 / 3 = 2.58, which truncates to 2.
constexpr float kDefenceRowOffset = 1.625f;
// Taken off an offense row's y, which must stay under one step or the row would change on the next
// read. In row -3 the passer stands at -4.6 and a back at -5.4; these scale to -3.07 and -3.6, and
// both truncate to -3.
constexpr float kPasserDepth = 0.1f;
constexpr float kBackDepth = 0.9f;
constexpr core::Angle kQuarterTurn = 0x400000;

/// Groups of the offense's positions, and of the defense's line.
constexpr uint8_t kPasserGroup = 0;
constexpr uint8_t kFirstBackGroup = 1;
constexpr uint8_t kLastBackGroup = 2;
constexpr uint8_t kFirstLineGroup = 5;
constexpr uint8_t kCenterGroup = 7;
constexpr uint8_t kLastLineGroup = 9;
constexpr uint8_t kLastDefensiveLineGroup = 12;
// Seven on the line with three on either side leaves one man at column 0.
constexpr int32_t kLinePlayers = 7;
constexpr int32_t kLinePlayersASide = 3;

/// The defense's position categories and their counters.
constexpr uint8_t kLineCategory = 8;
constexpr uint8_t kLinebackerCategory = 5;
constexpr uint8_t kBackCategory = 6;

/// Opcodes the rules look for in a script.
constexpr uint8_t kTakeHandOff = 27;
constexpr uint8_t kTakePitch = 67;
constexpr uint8_t kRunBlock = 0x21;
// A script whose last opcode is one of these belongs to a blocker, and ReceiverRule takes his
// share away. The 33 is the same opcode as kRunBlock.
constexpr std::array<uint8_t, 3> kBlockerEnds = {31, 33, 47};
// Ending in this opcode keeps a player from being made the first read, but unlike kBlockerEnds it
// does not clear a share he already holds.
constexpr uint8_t kStaysHome = 71;
constexpr uint8_t kDeepZone = 40;
constexpr uint8_t kGetOpen = 21;
// The share of the first read and of the other receivers; a share of 0 leaves a receiver out of
// the reads.
constexpr uint8_t kPrimaryShare = 20;
constexpr uint8_t kOtherShare = 15;

// The row index is the position number stored in DesignerSpot, so the order matters: row 0 must
// stay the passer for DesignerSetPosition, and rows 13, 15, 17, 19 and 21 are the linemen
// SetFixedOffenseSpots names. Each row gives name, group, number within the group, category and
// stance.
constexpr std::array<DesignerPosition, kDesignerPositions> kOffensePositions = {{
    {"QB", 0, 1, 1, 91},  {"HB1", 1, 1, 2, 85}, {"HB2", 1, 2, 2, 85}, {"FB1", 2, 1, 2, 86}, {"FB2", 2, 2, 2, 86},
    {"WR1", 3, 1, 3, 85}, {"WR2", 3, 2, 3, 85}, {"WR3", 3, 3, 3, 85}, {"WR4", 3, 4, 3, 85}, {"WR5", 3, 5, 3, 85},
    {"TE1", 4, 1, 3, 85}, {"TE2", 4, 2, 3, 85}, {"TE3", 4, 3, 3, 85}, {"LT1", 5, 1, 4, 86}, {"LT2", 5, 2, 4, 86},
    {"LG1", 6, 1, 4, 86}, {"LG2", 6, 2, 4, 86}, {"C1", 7, 1, 4, 86},  {"C2", 7, 2, 4, 86},  {"RG1", 8, 1, 4, 86},
    {"RG2", 8, 2, 4, 86}, {"RT1", 9, 1, 4, 86}, {"RT2", 9, 2, 4, 86},
}};
// Groups go on from 10, so they don't overlap the offense's 0 to 9. The line has to keep the
// lowest ones, 10 to 12, because WriteDefenseEntry tells a lineman by an upper bound alone.
constexpr std::array<DesignerPosition, kDesignerPositions> kDefensePositions = {{
    {"LE1", 10, 1, 8, 86},   {"LE2", 10, 2, 8, 86},   {"RE1", 11, 1, 8, 86},  {"RE2", 11, 2, 8, 86},
    {"DT1", 12, 1, 8, 86},   {"DT2", 12, 2, 8, 86},   {"DT3", 12, 3, 8, 86},  {"LOLB1", 13, 1, 5, 85},
    {"LOLB2", 13, 2, 5, 85}, {"MLB1", 14, 1, 5, 85},  {"MLB2", 14, 2, 5, 85}, {"MLB3", 14, 3, 5, 85},
    {"ROLB1", 15, 1, 5, 85}, {"ROLB2", 15, 2, 5, 85}, {"CB1", 16, 1, 6, 85},  {"CB2", 16, 2, 6, 85},
    {"CB3", 16, 3, 6, 85},   {"CB4", 16, 4, 6, 85},   {"FS1", 17, 1, 6, 85},  {"FS2", 17, 2, 6, 85},
    {"SS1", 18, 1, 6, 85},   {"SS2", 18, 2, 6, 85},   {"SS3", 18, 3, 6, 85},
}};

/// The eligibility a saved position gives the match: 4 the passer, 3 a back, 1 a wide out, 2 a tight end.
constexpr std::array<uint8_t, 5> kEligibilityOfGroup = {4, 3, 3, 1, 2};

// The one session of the whole module. CurrentDesigner gives out the designer only while mode is
// not Closed, so the two are set and cleared together.
struct DesignerState {
    DesignerMode mode = DesignerMode::Closed;
    std::unique_ptr<PlayDesigner> designer;
    uint32_t checkFlags = 0;
    uint32_t changeFlags = 0;
    uint32_t openedListCount = 0;
    // Set before opening and used up by OpenCommon. DesignerClose leaves it alone, since
    // DesignerOpenSide closes the old session first and would otherwise lose the request.
    bool playListRequest = false;
};
DesignerState state;

const std::array<DesignerPosition, kDesignerPositions>& PositionsOf(const PlayDesigner& d)
{
    return d.defense ? kDefensePositions : kOffensePositions;
}

// Stops at the first zero or at the end of the span, so a name that fills its whole field without
// a terminator is still read within bounds.
std::string Text(std::span<const char> text)
{
    return std::string(text.data(), strnlen(text.data(), text.size()));
}

// Zeroes the whole field first and copies at most N - 1 characters, so the result is terminated
// and no tail of a longer earlier name remains.
template <size_t N>
void SetText(std::array<char, N>& out, std::string_view text)
{
    out.fill('\0');
    std::memcpy(out.data(), text.data(), std::min(text.size(), N - 1));
}

// Takes off one leading mark at most; a second one would stay as part of the name.
std::string WithoutMark(std::string name)
{
    if (!name.empty() && name.front() == kCustomMark)
        name.erase(name.begin());
    return name;
}

// The cut comes before the trim, so a space that becomes last because of the cut is dropped too. A
// name made only of spaces comes back empty.
std::string TrimmedName(std::string_view name, size_t length)
{
    std::string text(name.substr(0, std::min(name.size(), length)));
    TrimTrailingChar(text, ' ');
    return text;
}

/// The grid row of a player.
DesignerSpot& PlayerSpot(PlayDesigner& d, size_t player)
{
    return d.defense ? d.spots[player] : d.spots[kFixedOffenseSpots + player];
}

// An index outside the table gives nullptr, which callers use as the test for a player without a
// position.
const DesignerPosition* PositionOf(const PlayDesigner& d, int32_t position)
{
    return position >= 0 && position < static_cast<int32_t>(kDesignerPositions)
               ? &PositionsOf(d)[static_cast<size_t>(position)]
               : nullptr;
}

const DesignerPosition* PlayerPosition(PlayDesigner& d, size_t player)
{
    return PositionOf(d, PlayerSpot(d, player).position);
}

// Finds the lowest slot holding the group, so with two players of one group the second is not
// seen.
std::optional<size_t> PlayerWithGroup(PlayDesigner& d, uint8_t group)
{
    for (size_t player = 0; player < kFormationPositions; ++player) {
        const DesignerPosition* position = PlayerPosition(d, player);
        if (position && position->group == group)
            return player;
    }
    return std::nullopt;
}

// Gives every leg the same single get open command, marked as the last of its script, and starts
// both counters at 1.
void ResetRouteLegs(PlayDesigner& d)
{
    for (RouteLegSlot& leg : d.routeLegs)
        leg = {AssignmentCommand{{static_cast<uint8_t>(kGetOpen | kAssignLastMark), 0, 0, 0}}, "get open", 0};
    d.routeLegCounters = {1, 1};
}

// Fills 26 entries in a row: 5 linemen, then columns -1 to -10, then columns 0 to 10 of the
// deepest row. PlayerSpot counts the offense's players from behind this block, so its length must
// agree with kFixedOffenseSpots.
void SetFixedOffenseSpots(PlayDesigner& d)
{
    // The interior line, tackle to tackle, then the free spots of the deepest row.
    constexpr std::array<int8_t, 5> kLinePositions = {13, 15, 17, 19, 21};
    for (int8_t c = -2; c <= 2; ++c)
        d.spots[static_cast<size_t>(c + 2)] = {c, kLineRow, kLinePositions[static_cast<size_t>(c + 2)], 0};
    size_t row = kLinePositions.size();
    for (int8_t c = -1; c >= kLeftColumn; --c)
        d.spots[row++] = {c, kDeepestOffenseRow, DesignerSpot::kNoDesignerPosition, 0};
    for (int8_t c = 0; c <= kRightColumn; ++c)
        d.spots[row++] = {c, kDeepestOffenseRow, DesignerSpot::kNoDesignerPosition, 0};
}

// Turns a play's type code into the category that picks its menus and rules. The same code can
// differ by side: 14 is a run on offense, while on defense it matches nothing and the current
// category stays.
int32_t CategoryOfPlay(const PlayDesigner& d, int32_t type)
{
    if (!d.defense) {
        if ((type >= 1 && type <= 6) || type == 11 || type == 19 || type == 21 || type == 37 || type == 38)
            return static_cast<int32_t>(DesignerCategory::Pass);
        if (type >= 12 && type <= 18)
            return static_cast<int32_t>(DesignerCategory::Run);
    }
    if (type == 31 || (d.defense && type == 33))
        return static_cast<int32_t>(DesignerCategory::ZoneDefense);
    if (type == 34 || type == 36 || type == 42)
        return static_cast<int32_t>(DesignerCategory::ManDefense);
    return d.category;
}

/// The number of the player's position, given by the order of the players of its group in slot order: the books
/// keep only the group of a position.
int8_t PositionIndexOf(const PlayDesigner& d, uint8_t group, uint8_t number)
{
    const auto& table = PositionsOf(d);
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].group == group && table[i].number == number)
            return static_cast<int8_t>(i);
    }
    return DesignerSpot::kNoDesignerPosition;
}

/// Gives the player the position by the side's personnel rule, as the grid read does.
void GivePosition(PlayDesigner& d, size_t player, int8_t position)
{
    PlayerSpot(d, player).position = position;
    if (!d.defense)
        return;
    const DesignerPosition* given = PositionOf(d, position);
    if (!given)
        return;
    // The order here is the order of the counters in categoryCounts. They only grow, so whoever
    // gives positions to the whole side must zero them first, as ReadDefenseGrid and
    // DesignerSetPosition do.
    constexpr std::array<uint8_t, 3> kCategories = {kLineCategory, kLinebackerCategory, kBackCategory};
    for (size_t c = 0; c < kCategories.size(); ++c) {
        if (given->category == kCategories[c])
            ++d.categoryCounts[c];
    }
}

// Derives spots from the loaded coordinates. A player's number within his group comes from slot
// order: the second entry of group 3 gets number 2, which is WR2, position 6.
void ReadOffenseGrid(PlayDesigner& d)
{
    d.status = kPlaceStatus;
    std::array<uint8_t, kLastLineGroup + 1> numbers{};
    for (size_t c = 0; c < kFormationPositions; ++c) {
        d.spotCount = static_cast<uint8_t>(kFixedOffenseSpots + 1 + c);
        const AlignmentEntry& entry = d.formation.grid[0][c];
        float x = entry.x;
        // A small sideways offset would truncate to column 0 and put the player in the middle, so
        // it is first widened to a full step: 0.5 becomes 1.5 and lands in column 1, -0.5 in
        // column -1.
        if (x != 0 && std::fabs(x) < kStep)
            x = std::copysign(kStep, x);
        int32_t column = static_cast<int32_t>(std::trunc(x * 2 / 3));
        int32_t row = static_cast<int32_t>(std::trunc(entry.y * 2 / 3));
        // Everything deeper than row -5 shares the last row; a y of -12 scales to -8 and becomes
        // -6.
        if (row < kDeepestOffenseRow + 1)
            row = kDeepestOffenseRow;
        DesignerSpot& spot = PlayerSpot(d, c);
        spot.position = DesignerSpot::kNoDesignerPosition;
        const uint8_t group = entry.depth;
        // Counts up before use, so numbers start at 1 as in the position tables. A group beyond
        // the array gets 1 without being counted, and then finds no row in the offense's table.
        const uint8_t number = group < numbers.size() ? ++numbers[group] : 1;
        const int8_t position = PositionIndexOf(d, group, number);
        // A player whose group and number match no row keeps his former column and row, and has no
        // position.
        if (position == DesignerSpot::kNoDesignerPosition)
            continue;
        // Brings a place outside the grid back in: column 12 becomes 10, and a row of 2, on the
        // wrong side of the line, is mirrored to -2.
        if (column < kLeftColumn || column > kRightColumn || row > kLineRow || row < kDeepestOffenseRow) {
            column = std::clamp(column, kLeftColumn, kRightColumn);
            row = -std::abs(row);
            row = std::max(row, kDeepestOffenseRow);
        }
        // Pulls a deep passer one row nearer the line, so row -5 becomes -4.
        if (group == kPasserGroup && row < -3)
            ++row;
        spot.column = static_cast<int8_t>(column);
        spot.row = static_cast<int8_t>(row);
        GivePosition(d, c, position);
    }
}

// Unlike the offense, places a player even if his group and number match no position. The counters
// start from zero because GivePosition adds to them.
void ReadDefenseGrid(PlayDesigner& d)
{
    d.categoryCounts = {};
    d.spotCount = 0;
    std::array<uint8_t, 19> numbers{};
    for (size_t c = 0; c < kFormationPositions; ++c) {
        const AlignmentEntry& entry = d.formation.grid[0][c];
        // The half step comes off before truncating, and values in front of row 0 are clamped to
        // it. A y of 1.625 gives 0.58, so row 0.
        const int32_t row =
            std::clamp(static_cast<int32_t>(std::trunc((entry.y - kHalfStep) * 2 / 3)), kLineRow, kDeepestDefenseRow);
        // Undoes the half step WriteDefenseEntry takes off, moving away from the middle on either
        // side. An x of -2.25 becomes -3.0 and gives column -2; an x of 0 gives 0.5 and stays in
        // column 0.
        const int32_t column =
            static_cast<int32_t>(std::trunc((entry.x >= 0 ? entry.x + kHalfStep : entry.x - kHalfStep) * 2 / 3));
        DesignerSpot& spot = PlayerSpot(d, c);
        spot.column = static_cast<int8_t>(std::clamp(column, kLeftColumn, kRightColumn));
        spot.row = static_cast<int8_t>(row);
        const uint8_t group = entry.depth;
        const uint8_t number = group < numbers.size() ? ++numbers[group] : 1;
        GivePosition(d, c, PositionIndexOf(d, group, number));
        ++d.spotCount;
    }
}

void ReadGrid(PlayDesigner& d)
{
    if (d.defense)
        ReadDefenseGrid(d);
    else
        ReadOffenseGrid(d);
}

// Writes one player's position, order and place into the formation. Without a position the old
// group, stance and eligibility fields stay as they were.
void WriteOffenseEntry(PlayDesigner& d, size_t i)
{
    AlignmentEntry& entry = d.formation.grid[0][i];
    const DesignerSpot& spot = PlayerSpot(d, i);
    const DesignerPosition* position = PositionOf(d, spot.position);
    if (position) {
        entry.depth = position->group;
        entry.depth2 = position->group;
        entry.position2 = position->number;
        entry.group = position->category;
        entry.position = position->group < kEligibilityOfGroup.size() ? kEligibilityOfGroup[position->group] : 0;
        entry.stanceAnim = position->stance;
        entry.secondStanceAnim = position->stance;
    }
    entry.variantId = kNoAlignmentVariant;
    entry.spotFlags = 0;
    entry.order = static_cast<uint8_t>(i + 1);
    entry.spot = static_cast<uint8_t>(i);
    const int32_t row = std::max<int32_t>(spot.row, kDeepestOffenseRow);
    // A player without a position counts as a lineman here, so his coordinates are left alone.
    const uint8_t group = position ? position->group : kFirstLineGroup;
    const bool lineman = group >= kFirstLineGroup && group <= kLastLineGroup;
    // Linemen keep the coordinates the formation was loaded with, which may be finer than the grid
    // can express.
    if (!lineman) {
        entry.x = spot.column * kStep;
        entry.y = row * kStep - (group == kPasserGroup ? kPasserDepth : kBackDepth);
    }
    // Flipping the play leaves the passer and the line where they are and moves the others to the
    // far side: a receiver at column 4 has x 6 and mirrored x -6.
    entry.mirroredX = group == kPasserGroup || lineman ? entry.x : -entry.x;
    entry.mirroredY = entry.y;
    entry.facing = kQuarterTurn;
    entry.mirroredFacing = kQuarterTurn;
}

// Places one defender from his spot; this is the inverse of the arithmetic in ReadDefenseGrid.
void WriteDefenseEntry(PlayDesigner& d, size_t i)
{
    AlignmentEntry& entry = d.formation.grid[0][i];
    const DesignerSpot& spot = PlayerSpot(d, i);
    const DesignerPosition* position = PositionOf(d, spot.position);
    // Off the middle, a column is pulled half a step inward: column 2 gives 3.0 - 0.75 = 2.25 and
    // column -2 gives -2.25. Column 0 must skip this, as copysign would shift it to one side.
    float x = spot.column * kStep;
    if (x != 0)
        x -= std::copysign(kHalfStep, x);
    entry.x = x;
    entry.y = spot.row * kStep + kDefenceRowOffset;
    // Linemen stay put when the formation is mirrored; linebackers and backs change sides, as does
    // a defender without a position.
    const bool line = position && position->group <= kLastDefensiveLineGroup;
    entry.mirroredX = line ? x : -x;
    entry.mirroredY = entry.y;
    if (position) {
        entry.depth = position->group;
        entry.depth2 = position->group;
        entry.position2 = position->number;
        entry.group = position->category;
        entry.stanceAnim = position->stance;
        entry.secondStanceAnim = position->stance;
    }
}

/// After every accepted change: the grid's spots and positions go into the formation, and the art is redrawn.
void WriteGrid(PlayDesigner& d)
{
    for (size_t i = 0; i < kFormationPositions; ++i) {
        if (d.defense)
            WriteDefenseEntry(d, i);
        else
            WriteOffenseEntry(d, i);
    }
    pending::PlayArtRebuild(d.art, d.formation, !d.defense);
}

// Looks through a script up to and including the command marked as last, and reports the first
// opcode that matches. The mark shares the opcode's byte and must be masked off before comparing.
// The found argument is untouched when nothing matches.
bool HasOpcode(const std::array<AssignmentCommand, kPlayListCommands>& script, std::initializer_list<uint8_t> opcodes,
               uint8_t& found)
{
    for (const AssignmentCommand& command : script) {
        const auto opcode = static_cast<uint8_t>(command.bytes[0] & ~kAssignLastMark);
        if (std::ranges::find(opcodes, opcode) != opcodes.end()) {
            found = opcode;
            return true;
        }
        if ((command.bytes[0] & kAssignLastMark) != 0)
            break;
    }
    return false;
}

// The opcode a script ends on, which tells a blocker from a receiver. An empty command ends the
// search as the mark does, so an empty script gives 0.
uint8_t LastOpcode(const std::array<AssignmentCommand, kPlayListCommands>& script)
{
    uint8_t last = 0;
    for (const AssignmentCommand& command : script) {
        if (command.Empty())
            break;
        last = static_cast<uint8_t>(command.bytes[0] & ~kAssignLastMark);
        if ((command.bytes[0] & kAssignLastMark) != 0)
            break;
    }
    return last;
}

// Clears the old script before copying, so that commands of a longer one don't linger behind the
// new end. Commands past the room of a player's list are dropped.
void SetScript(std::array<AssignmentCommand, kPlayListCommands>& script, const DesignerScript& commands)
{
    script = {};
    for (size_t i = 0; i < std::min(commands.size(), script.size()); ++i) {
        script[i] = commands[i];
        if ((commands[i].bytes[0] & kAssignLastMark) != 0)
            break;
    }
}

// Turns everyone who takes the ball, other than the excepted slot, into a run blocker, so that two
// players can't both take it.
void ResetHandOffs(PlayDesigner& d, size_t except)
{
    for (size_t p = 0; p < kFormationPositions; ++p) {
        uint8_t found = 0;
        if (p != except && HasOpcode(d.play.players[p].commands, {kTakeHandOff, kTakePitch}, found))
            SetScript(d.play.players[p].commands, {AssignmentCommand{{kRunBlock | kAssignLastMark, 0, 0, 0}}});
    }
}

/// Run plays: who takes the ball from the quarterback, and where the play runs.
bool HandOffRule(PlayDesigner& d, size_t player, int32_t option)
{
    if (d.category != static_cast<int32_t>(DesignerCategory::Run))
        return false;
    const DesignerPosition* position = PlayerPosition(d, player);
    if (!position)
        return false;
    // A new script for the passer no longer matches an earlier hand off, so whoever was due to
    // take the ball goes back to blocking.
    if (position->group == kPasserGroup) {
        ResetHandOffs(d, player);
        return true;
    }
    if (position->group < kFirstBackGroup || position->group > kLastBackGroup)
        return false;
    // The chosen option is recorded for a back even when his new script doesn't take the ball; the
    // steps below apply only when it does.
    d.play.typeData[0] = static_cast<uint8_t>(option);
    uint8_t take = 0;
    if (!HasOpcode(d.play.players[player].commands, {kTakeHandOff, kTakePitch}, take))
        return true;
    // On a run this field holds the ball carrier's slot; ReceiverRule uses the same field for the
    // first read of a pass.
    d.play.verticalPosition = static_cast<uint8_t>(player);
    ResetHandOffs(d, player);
    // The passer's script has to fit the back's, so it is rebuilt from the carrier's slot, the
    // kind of exchange found and the option. A formation without a passer leaves the rest of the
    // change in place.
    if (const std::optional<size_t> passer = PlayerWithGroup(d, kPasserGroup))
        SetScript(d.play.players[*passer].commands,
                  HandOffQuarterbackScript(static_cast<uint8_t>(player), take, option));
    return true;
}

/// Pass plays: blockers are not read, and a new receiver becomes the first read.
void ReceiverRule(PlayDesigner& d, size_t player)
{
    if (d.category != static_cast<int32_t>(DesignerCategory::Pass))
        return;
    // The type data of a pass is a list of four byte records, with the player's slot in byte 0 and
    // his share in byte 1.
    auto& t = d.play.typeData;
    const auto slotOf = [&](size_t n) -> uint8_t& { return t[n * 4]; };
    const auto shareOf = [&](size_t n) -> uint8_t& { return t[n * 4 + 1]; };
    bool listedBefore = false;
    for (size_t n = 0; n < kReceiverSlots; ++n)
        listedBefore = listedBefore || (slotOf(n) == player && shareOf(n) != 0);
    for (size_t n = 0; n < kReceiverSlots; ++n) {
        // The range test comes first because the slot number is then used as an index into the
        // players.
        if (slotOf(n) < kFormationPositions &&
            std::ranges::find(kBlockerEnds, LastOpcode(d.play.players[slotOf(n)].commands)) != kBlockerEnds.end())
            shareOf(n) = 0;
    }
    const DesignerPosition* position = PlayerPosition(d, player);
    const uint8_t last = LastOpcode(d.play.players[player].commands);
    const bool blocks = std::ranges::find(kBlockerEnds, last) != kBlockerEnds.end() || last == kStaysHome;
    // Taken when a player other than the passer had no share and now has a script that doesn't
    // block. With shares 20, 15, 0 and the third player given a route, they become 15, 15, 20 and
    // he is the first read.
    if ((!position || position->group != kPasserGroup) && !listedBefore && !blocks) {
        for (size_t n = 0; n < kReceiverSlots; ++n) {
            if (shareOf(n) != 0)
                shareOf(n) = kOtherShare;
        }
        for (size_t n = 0; n < kReceiverSlots; ++n) {
            if (slotOf(n) == player) {
                shareOf(n) = kPrimaryShare;
                d.play.verticalPosition = static_cast<uint8_t>(player);
                break;
            }
        }
        return;
    }
    // The remaining case matters only if the changed player was the first read. If he turns to
    // blocking in 20, 15, 15, his share is already 0, and the next listed receiver is raised to
    // give 0, 20, 15.
    if (d.play.verticalPosition != player)
        return;
    for (size_t n = 0; n < kReceiverSlots; ++n) {
        if (shareOf(n) != 0) {
            shareOf(n) = kPrimaryShare;
            d.play.verticalPosition = slotOf(n);
            return;
        }
    }
}

/// Deep zones share the deep field: each deep defender's depth by his place across it.
void CoverageDepthRule(PlayDesigner& d)
{
    std::vector<size_t> deep;
    std::vector<float> xs;
    for (size_t p = 0; p < kFormationPositions; ++p) {
        const AssignmentCommand& first = d.play.players[p].commands[0];
        // Only the opening command decides whether a defender counts as deep. His slot and x are
        // pushed together so that the two lists stay in step.
        if ((first.bytes[0] & ~kAssignLastMark) == kDeepZone) {
            deep.push_back(p);
            xs.push_back(d.formation.grid[0][p].x);
        }
    }
    // Depths come back in the order of xs, so index i belongs to deep[i]. All deep defenders are
    // rewritten, since one more or one fewer changes how the others divide the field.
    const std::vector<uint8_t> depths = DeepZoneDepths(xs);
    for (size_t i = 0; i < deep.size(); ++i)
        d.play.players[deep[i]].commands[0].bytes[1] = depths[i];
}

// Loads the listed formation and derives the grid from it. Item 0 is the placeholder at the head
// of the list, so it is refused like an index out of range, and a failed query leaves the session
// as it was.
void LoadFormationItem(PlayDesigner& d, int32_t item)
{
    if (item < 1 || item >= static_cast<int32_t>(d.items.size()))
        return;
    const int32_t formation = d.items[static_cast<size_t>(item)];
    int32_t family = 0;
    int32_t order = 0;
    int32_t familyOrder = 0;
    {
        tdb::DbUseScope use(d.database);
        if (use.Result() != DbResult::Ok ||
            tdb::DbExec("select PBFM into ?, ord_ into ? from PBST where PBST = ?"_q, &family, &order, formation) !=
                DbResult::Ok ||
            tdb::DbExec("select ord_ into ? from PBFM where PBFM = ?"_q, &familyOrder, family) != DbResult::Ok)
            return;
    }
    d.formationId = formation;
    d.formationOrder = order;
    // The flag belongs to the shared playbook state, so its former value is remembered and it is
    // cleared afterwards only if it was off before.
    const bool allVariants = (PlaybookFlags() & kLoadAllVariants) != 0;
    PlaybookFlagsSet(kLoadAllVariants);
    FormationRecord record;
    // The menu item fills the record first and LoadFormation works on the same record. The stored
    // orders start at 1 and the loader's at 0, hence the subtraction in both calls.
    if (PlaybookTableMenuItem(d.database, d.kind, familyOrder - 1, record) == DbResult::Ok &&
        LoadFormation(d.database, family, order - 1, record) == DbResult::Ok)
        d.formation = record;
    if (!allVariants)
        PlaybookFlagsClear(kLoadAllVariants);
    SetText(d.formation.name, WithoutMark(Text(d.formation.name)));
    // Both steps read formation.grid, so they have to come after the new record is in place.
    d.columnOrder = SortPlayersByColumn(d.formation.grid[0]);
    ReadGrid(d);
}

// Loads a play of the current formation, so LoadFormationItem must have set formationId before.
// The session's play, index and category change together, and only when loading succeeded.
void LoadPlayItem(PlayDesigner& d, int32_t item)
{
    if (item < 1 || item >= static_cast<int32_t>(d.items.size()))
        return;
    const int32_t design = d.items[static_cast<size_t>(item)];
    int32_t order = 0;
    {
        tdb::DbUseScope use(d.database);
        if (use.Result() != DbResult::Ok || tdb::DbExec("select ord_ into ? from PBPL where PBST = ? and PLYL = ?"_q,
                                                        &order, d.formationId, design) != DbResult::Ok)
            return;
    }
    const bool assignments = (PlaybookFlags() & kLoadAssignments) != 0;
    PlaybookFlagsSet(kLoadAssignments);
    // Read back after being set, to learn whether the flag took hold at all.
    const bool listsRead = (PlaybookFlags() & kLoadAssignments) != 0;
    PlayRecord record;
    DbResult loaded = LoadPlay(d.database, d.formationId, order - 1, record);
    if (!assignments)
        PlaybookFlagsClear(kLoadAssignments);
    // Without the match's playbook block there are no flags to ask the loader for the lists, so they are read here.
    if (loaded == DbResult::Ok && !listsRead)
        loaded = LoadAssignmentLists(d.database, record.designId, record, false);
    if (loaded != DbResult::Ok)
        return;
    d.play = record;
    d.playIndex = item;
    d.category = CategoryOfPlay(d, d.play.typeCode);
}

// The formations of the session's kind, ordered by family name and then by formation name. Entry 0
// is a placeholder, so real entries start at 1; if the database can't be used, the placeholder is
// all there is.
std::vector<int32_t> FormationItems(const PlayDesigner& d)
{
    std::vector<int32_t> items{0};
    tdb::DbUseScope use(d.database);
    if (use.Result() != DbResult::Ok)
        return items;
    // The families are gathered in full before the formations are queried, so the first scan has
    // ended when the next begins.
    std::vector<int32_t> families;
    int32_t family = 0;
    std::string name;
    {
        tdb::DbScan rows("select PBFM into ?, name into ? from PBFM where FTYP = ? order by name"_q, &family, &name,
                         d.kind);
        while (rows.Next()) {
            if (name != kSpecialTeamsFamily)
                families.push_back(family);
        }
    }
    for (const int32_t f : families) {
        int32_t formation = 0;
        tdb::DbScan rows("select PBST into ? from PBST where PBFM = ? order by name"_q, &formation, f);
        // The room is tested before the next row is fetched, and once the list is full the
        // remaining families add nothing.
        while (items.size() < kItemCapacity && rows.Next())
            items.push_back(formation);
    }
    return items;
}

// The plays of the current formation by name, again behind a placeholder. The list stays empty
// otherwise if the formation's family is of another kind or is the special teams family.
std::vector<int32_t> PlayItems(const PlayDesigner& d)
{
    std::vector<int32_t> items{0};
    tdb::DbUseScope use(d.database);
    if (use.Result() != DbResult::Ok)
        return items;
    int32_t family = 0;
    int32_t kind = 0;
    std::string familyName;
    if (tdb::DbExec("select PBFM into ? from PBST where PBST = ?"_q, &family, d.formationId) != DbResult::Ok ||
        tdb::DbExec("select FTYP into ?, name into ? from PBFM where PBFM = ?"_q, &kind, &familyName, family) !=
            DbResult::Ok ||
        kind != d.kind || familyName == kSpecialTeamsFamily)
        return items;
    int32_t design = 0;
    tdb::DbScan rows("select PLYL.PLYL into ? from PLYL inner join PBPL on PBPL.PLYL = PLYL.PLYL where PBPL.PBST = ? "
                     "order by PLYL.name"_q,
                     &design, d.formationId);
    while (items.size() < kItemCapacity && rows.Next())
        items.push_back(design);
    return items;
}

// Always rebuilds the list for the current mode. Without reload the loaded formation or play and
// the current item stay; with it, item 1 becomes current and is loaded if the list has one.
void ReloadList(PlayDesigner& d, bool reload)
{
    d.items = d.listMode == DesignerList::Formations ? FormationItems(d) : PlayItems(d);
    if (!reload)
        return;
    d.currentItem[static_cast<size_t>(d.listMode)] = 1;
    if (d.items.size() <= 1)
        return;
    if (d.listMode == DesignerList::Formations)
        LoadFormationItem(d, 1);
    else
        LoadPlayItem(d, 1);
}

// A stored name starting with a percent sign is a token and is expanded to the text to show. A
// failed query gives an empty name.
std::string DesignName(const PlayDesigner& d, int32_t design)
{
    std::string name;
    tdb::DbUseScope use(d.database);
    if (use.Result() != DbResult::Ok ||
        tdb::DbExec("select name into ? from PLYL where PLYL = ?"_q, &name, design) != DbResult::Ok)
        return {};
    if (!name.empty() && name.front() == '%')
        ExpandPlayNameToken(name, kPlayNameRoom);
    return name;
}

std::string FormationItemName(const PlayDesigner& d, int32_t formation)
{
    tdb::DbUseScope use(d.database);
    std::string name;
    std::string familyName;
    int32_t family = 0;
    if (use.Result() != DbResult::Ok ||
        tdb::DbExec("select name into ?, PBFM into ? from PBST where PBST = ?"_q, &name, &family, formation) !=
            DbResult::Ok ||
        tdb::DbExec("select name into ? from PBFM where PBFM = ?"_q, &familyName, family) != DbResult::Ok)
        return {};
    return WithoutMark(FormationDisplayName(familyName, name));
}

// Shared opening of both sides. It relies on defense and kind being set already, since the list
// query filters by kind and the grid is read by side.
void OpenCommon(PlayDesigner& d, FourCc playbook)
{
    d.database = playbook;
    d.target = playbook;
    SetTargetPlaybookDb(playbook);
    ResetRouteLegs(d);
    d.listMode = DesignerList::Formations;
    // The formations come first even when plays were asked for, because the play list is built
    // from the formation this loads.
    ReloadList(d, true);
    if (state.playListRequest) {
        if (d.database != FourCc{}) {
            d.listMode = DesignerList::Plays;
            ReloadList(d, true);
        }
    } else {
        // The first formation is loaded, yet neither list has a current item until the caller
        // picks one.
        d.currentItem = {};
        d.playIndex = 0;
    }
    state.playListRequest = false;
}

}  // namespace

// The fixed spots are laid down before OpenCommon loads a formation, which places the players
// behind them.
OffenseDesigner::OffenseDesigner(FourCc playbook)
{
    defense = false;
    kind = kOffenseKind;
    spotCount = kFixedOffenseSpots;
    status = kPlaceStatus;
    SetFixedOffenseSpots(*this);
    OpenCommon(*this, playbook);
}

DefenseDesigner::DefenseDesigner(FourCc playbook)
{
    defense = true;
    kind = kDefenseKind;
    categoryCounts = {};
    spotCount = 0;
    OpenCommon(*this, playbook);
}

const std::array<DesignerPosition, kDesignerPositions>& DesignerPositionTable(DesignerMode side)
{
    return side == DesignerMode::Defense ? kDefensePositions : kOffensePositions;
}

void DesignerOpenSide(DesignerMode side, FourCc playbook)
{
    // Ends a running session first, so its target and override are put back before the new ones
    // are set. Asking for Closed stops there.
    DesignerClose();
    if (side == DesignerMode::Closed)
        return;
    // While the designer is up, every playbook of the match's block is the edited one.
    SetPlaybookOverride(playbook);
    state.mode = side;
    if (side == DesignerMode::Offense)
        state.designer = std::make_unique<OffenseDesigner>(playbook);
    else
        state.designer = std::make_unique<DefenseDesigner>(playbook);
    state.openedListCount = static_cast<uint32_t>(state.designer->items.size());
}

void DesignerClose()
{
    // The side and the database are read from the designer, so this has to happen before it is
    // destroyed. A defense session returns the target to the fixed book below, an offense session
    // to its own.
    if (state.designer) {
        constexpr FourCc kFirstDefenseBook = "PBD1"_cc;
        SetTargetPlaybookDb(state.designer->defense ? kFirstDefenseBook : state.designer->database);
    }
    state.designer.reset();
    SetPlaybookOverride(std::nullopt);
    state.checkFlags = 0;
    state.changeFlags = 0;
    state.openedListCount = 0;
    state.mode = DesignerMode::Closed;
}

DesignerMode CurrentDesignerMode()
{
    return state.mode;
}

PlayDesigner* CurrentDesigner()
{
    return state.mode == DesignerMode::Closed ? nullptr : state.designer.get();
}

uint32_t FormationCheckFlags()
{
    return state.checkFlags;
}

uint32_t DesignerChangeFlags()
{
    return state.changeFlags;
}

// Returns the former setting, so a caller can put it back.
bool DesignerRequestPlayList(bool on)
{
    return std::exchange(state.playListRequest, on);
}

void DesignerListReload(bool reload)
{
    if (PlayDesigner* d = CurrentDesigner())
        ReloadList(*d, reload);
}

void DesignerLoadFormation(int32_t item)
{
    if (PlayDesigner* d = CurrentDesigner())
        LoadFormationItem(*d, item);
}

void DesignerLoadPlay(int32_t item)
{
    if (PlayDesigner* d = CurrentDesigner())
        LoadPlayItem(*d, item);
}

// Entry 0 has no database row: in the play list it stands for making a new play, in the formation
// list it has no name.
std::string DesignerItemName(int32_t item)
{
    PlayDesigner* d = CurrentDesigner();
    if (!d || item < 0 || item >= static_cast<int32_t>(d->items.size()))
        return {};
    if (item == 0)
        return d->listMode == DesignerList::Plays ? std::string(kCreatePlay) : std::string{};
    const int32_t id = d->items[static_cast<size_t>(item)];
    return d->listMode == DesignerList::Formations ? FormationItemName(*d, id) : DesignName(*d, id);
}

std::string DesignerFormationName()
{
    const PlayDesigner* d = CurrentDesigner();
    return d ? WithoutMark(Text(d->formation.name)) : std::string{};
}

std::string DesignerPlayName()
{
    const PlayDesigner* d = CurrentDesigner();
    return d ? Text(d->play.name) : std::string{};
}

// Changes the name in the session only. The comparison is made without the mark, so typing Form 3
// over *Form 3 counts as unchanged. With no session open the answer is Empty, the same as for a
// blank name.
DesignerRename DesignerRenameFormation(std::string_view name)
{
    PlayDesigner* d = CurrentDesigner();
    if (!d)
        return DesignerRename::Empty;
    const std::string wanted = TrimmedName(name, kFormationNameLength);
    if (wanted.empty())
        return DesignerRename::Empty;
    if (wanted == DesignerFormationName())
        return DesignerRename::Unchanged;
    // The name search looks in the target book, so the target is switched for the two lookups and
    // put back before any result is returned.
    const FourCc previous = SetTargetPlaybookDb(d->target);
    const bool taken =
        FormationFamilyNameExists(wanted) || FormationFamilyNameExists(std::string(1, kCustomMark) + wanted);
    SetTargetPlaybookDb(previous);
    if (taken)
        return DesignerRename::Taken;
    SetText(d->formation.name, wanted);
    state.changeFlags |= kChangedName;
    return DesignerRename::Set;
}

// A play's name must be unique within its formation only, so it is compared with the names as
// listed, tokens expanded.
DesignerRename DesignerSetPlayName(std::string_view name)
{
    PlayDesigner* d = CurrentDesigner();
    if (!d)
        return DesignerRename::Empty;
    const std::string wanted = TrimmedName(name, kPlayNameLength);
    if (wanted.empty())
        return DesignerRename::Empty;
    if (wanted == Text(d->play.name))
        return DesignerRename::Unchanged;
    const std::vector<int32_t> plays = PlayItems(*d);
    for (size_t item = 1; item < plays.size(); ++item) {
        // The play being edited is skipped by its design id, or its own stored name would count as
        // taken.
        if (plays[item] != d->play.designId && DesignName(*d, plays[item]) == wanted)
            return DesignerRename::Taken;
    }
    SetText(d->play.name, wanted);
    return DesignerRename::Set;
}

// Tries *Form 0 to *Form 19 and returns the first not in use, mark included. When all are taken or
// no session is open it returns a message instead of an empty string, so callers can't test for
// empty.
std::string DesignerFreeFormationName()
{
    PlayDesigner* d = CurrentDesigner();
    if (!d)
        return std::string(kNoFreeName);
    const FourCc previous = SetTargetPlaybookDb(d->target);
    std::string found(kNoFreeName);
    for (int32_t n = 0; n < kFreeNameTries; ++n) {
        const std::string name = std::string(1, kCustomMark) + "Form " + std::to_string(n);
        if (!FormationFamilyNameExists(name)) {
            found = name;
            break;
        }
    }
    SetTargetPlaybookDb(previous);
    return found;
}

bool DesignerIsCustomPlay()
{
    const PlayDesigner* d = CurrentDesigner();
    constexpr uint32_t kSavedByUser = 0x20;
    return d && (d->play.listFlags & kSavedByUser) != 0;
}

DesignerSpotView DesignerSpotInfo(int32_t index)
{
    PlayDesigner* d = CurrentDesigner();
    if (!d || index < 0)
        return {};
    if (d->defense) {
        if (index >= d->spotCount || index >= static_cast<int32_t>(kFormationPositions))
            return {};
        const DesignerSpot& spot = d->spots[static_cast<size_t>(index)];
        return {spot.column, spot.row, spot.position, DesignerPositionName(spot.position)};
    }
    // Until an offense formation has been read, spotCount covers just the fixed spots and there
    // are no players to show.
    if (d->spotCount <= kFixedOffenseSpots)
        return {};
    // The first indices are the players, though their spots are stored last; higher indices lead
    // to the fixed spots, which are given without a name.
    if (index < static_cast<int32_t>(kFormationPositions)) {
        const DesignerSpot& spot = PlayerSpot(*d, static_cast<size_t>(index));
        return {spot.column, spot.row, spot.position, DesignerPositionName(spot.position)};
    }
    const auto fixed = static_cast<size_t>(index - static_cast<int32_t>(kFormationPositions) + 1);
    if (fixed >= kFixedOffenseSpots)
        return {};
    const DesignerSpot& spot = d->spots[fixed];
    return {spot.column, spot.row, spot.position, {}};
}

// Tests the bounds of the grid alone; whether the spot is taken or the formation stays legal is
// left to DesignerMovePlayer.
bool DesignerIsSpotAllowed(int32_t, int32_t column, int32_t row)
{
    const PlayDesigner* d = CurrentDesigner();
    if (!d || std::abs(column) > kRightColumn)
        return false;
    return d->defense ? row >= kLineRow && row <= kDeepestDefenseRow : row >= kDeepestOffenseRow && row <= kLineRow;
}

// Checks the offense's line and the space before the passer; a defense passes untested. With a
// receiver moved off the left of a good line, six men and two on the left remain, so both the too
// few on line and too few left flags go up.
bool DesignerCheckFormation()
{
    PlayDesigner* d = CurrentDesigner();
    if (!d || d->defense)
        return true;
    const std::optional<size_t> passer = PlayerWithGroup(*d, kPasserGroup);
    const std::optional<size_t> center = PlayerWithGroup(*d, kCenterGroup);
    // With no passer the deepest row stands in, so any other man at column 0 above that row is
    // reported, the center aside.
    const int32_t passerRow = passer ? PlayerSpot(*d, *passer).row : kDeepestOffenseRow;
    int32_t line = 0;
    int32_t left = 0;
    int32_t right = 0;
    uint32_t flags = 0;
    for (size_t p = 0; p < kFormationPositions; ++p) {
        const DesignerSpot& spot = PlayerSpot(*d, p);
        if (spot.column == 0 && p != center && spot.row > passerRow)
            flags |= kCheckInFrontOfPasser;
        if (spot.row != kLineRow)
            continue;
        ++line;
        left += spot.column < 0 ? 1 : 0;
        right += spot.column > 0 ? 1 : 0;
    }
    if (line != kLinePlayers)
        flags |= line > kLinePlayers ? kCheckTooManyOnLine : kCheckTooFewOnLine;
    if (right != kLinePlayersASide)
        flags |= right > kLinePlayersASide ? kCheckTooManyRight : kCheckTooFewRight;
    if (left != kLinePlayersASide)
        flags |= left > kLinePlayersASide ? kCheckTooManyLeft : kCheckTooFewLeft;
    // Flags are added to those already raised, such as a taken spot, while the result reflects
    // this check alone. DesignerMovePlayer clears them at the start of a move.
    state.checkFlags |= flags;
    return flags == 0;
}

// Moves a player on the grid. On defense a shared spot raises a flag but the move stands; on
// offense the formation and the art change only if the spot is free and the formation passes the
// check.
bool DesignerMovePlayer(int32_t player, int32_t column, int32_t row)
{
    PlayDesigner* d = CurrentDesigner();
    if (!d || player < 0)
        return false;
    state.checkFlags = 0;
    if (d->defense) {
        if (player >= static_cast<int32_t>(kFormationPositions))
            return false;
        const auto moved = static_cast<size_t>(player);
        bool taken = false;
        for (size_t p = 0; p < kFormationPositions; ++p)
            taken = taken || (p != moved && d->spots[p].column == column && d->spots[p].row == row);
        if (taken)
            state.checkFlags |= kCheckSpotTaken;
        d->spots[moved].column = static_cast<int8_t>(column);
        d->spots[moved].row = static_cast<int8_t>(row);
        state.changeFlags |= kChangedFormation;
        WriteGrid(*d);
        return taken;
    }
    // Numbers 0 to 10 are the players and sit behind the fixed spots; 12 means fixed spot 2. This
    // matches the numbering of DesignerSpotInfo.
    const size_t index =
        player > 10 ? static_cast<size_t>(player - 10) : kFixedOffenseSpots + static_cast<size_t>(player);
    if (index >= d->spotCount)
        return false;
    bool taken = false;
    // The fixed spots are compared too, so while they stand where SetFixedOffenseSpots put them, a
    // player can't be moved to column 1 of the line.
    for (size_t r = 0; r < d->spotCount; ++r)
        taken = taken || (r != index && d->spots[r].column == column && d->spots[r].row == row);
    if (taken)
        state.checkFlags |= kCheckSpotTaken;
    // The check reads the spots, so the new place has to be stored before it runs.
    d->spots[index].column = static_cast<int8_t>(column);
    d->spots[index].row = static_cast<int8_t>(row);
    if (taken || !DesignerCheckFormation())
        return false;
    state.changeFlags |= kChangedFormation;
    WriteGrid(*d);
    return true;
}

// Gives the selected player a position by swapping, so that no position is held twice. Returns 0
// when done and 1 when refused.
int32_t DesignerSetPosition(int32_t position)
{
    PlayDesigner* d = CurrentDesigner();
    if (!d || d->selectedPlayer < 0 || d->selectedPlayer >= static_cast<int32_t>(kFormationPositions) ||
        !PositionOf(*d, position))
        return 1;
    const auto player = static_cast<size_t>(d->selectedPlayer);
    const int8_t old = PlayerSpot(*d, player).position;
    if (d->defense) {
        const DesignerPosition* wanted = PositionOf(*d, position);
        // A defender may change only within his category, which keeps the count of linemen,
        // linebackers and backs as it was. One without a position may take any.
        const DesignerPosition* held = PositionOf(*d, old);
        if (held && held->category != wanted->category)
            return 1;
        d->status = kDefenderStatus;
    } else {
        d->status = kPersonnelStatus;
        // Slot 0 is kept for the passer, position 0.
        if (player == 0 && position != 0) {
            d->status = kOnlyPasserStatus;
            return 1;
        }
    }
    // Whoever holds the wanted position gets the selected player's old one; this must run before
    // the new one is stored.
    for (size_t p = 0; p < kFormationPositions; ++p) {
        if (p != player && PlayerSpot(*d, p).position == position)
            PlayerSpot(*d, p).position = old;
    }
    PlayerSpot(*d, player).position = static_cast<int8_t>(position);
    // Counted afresh from zero by giving every player his own position again.
    if (d->defense) {
        d->categoryCounts = {};
        for (size_t p = 0; p < kFormationPositions; ++p)
            GivePosition(*d, p, PlayerSpot(*d, p).position);
    }
    state.changeFlags |= kChangedFormation;
    WriteGrid(*d);
    return 0;
}

std::string DesignerPositionName(int32_t position)
{
    const PlayDesigner* d = CurrentDesigner();
    const DesignerPosition* row = d ? PositionOf(*d, position) : nullptr;
    return row ? std::string(row->name) : std::string{};
}

std::string DesignerCheckText()
{
    struct CheckText {
        uint32_t flag;
        std::string_view textId;
    };
    // Ordered by priority, since only the first raised flag is shown: with too few on the line and
    // too few on the left, the text is the one about the line.
    static constexpr std::array<CheckText, 6> kTexts = {{{kCheckInFrontOfPasser, "PD79"},
                                                         {kCheckTooManyOnLine, "PD75"},
                                                         {kCheckTooFewOnLine, "PD76"},
                                                         {kCheckTooFewLeft, "PD77"},
                                                         {kCheckTooFewRight, "PD78"},
                                                         {kCheckSpotTaken, "PD80"}}};
    for (const CheckText& text : kTexts) {
        if ((state.checkFlags & text.flag) != 0)
            return franchise::LookupUiText(text.textId);
    }
    return {};
}

void DesignerRefreshArt()
{
    if (PlayDesigner* d = CurrentDesigner())
        pending::PlayArtRebuild(d->art, d->formation, !d->defense);
}

// Keeps a copy of the player's script, so DesignerRestorePlayer can undo the options tried on him
// since. Selecting again replaces the copy.
void DesignerSelectPlayer(int32_t player)
{
    PlayDesigner* d = CurrentDesigner();
    if (!d || player < 0 || player >= static_cast<int32_t>(kFormationPositions))
        return;
    d->selectedPlayer = player;
    d->savedScript = d->play.players[static_cast<size_t>(player)].commands;
}

void DesignerRestorePlayer()
{
    PlayDesigner* d = CurrentDesigner();
    if (d && d->selectedPlayer >= 0 && d->selectedPlayer < static_cast<int32_t>(kFormationPositions))
        d->play.players[static_cast<size_t>(d->selectedPlayer)].commands = d->savedScript;
}

// Builds the assignment menus for the selected player and returns how many there are. The old ones
// are dropped first, so a selected entry from before has to be checked against the new size, as
// the functions below do.
int32_t DesignerBuildMenus()
{
    PlayDesigner* d = CurrentDesigner();
    if (!d)
        return 0;
    d->menus.clear();
    ResetRouteLegs(*d);
    if (d->selectedPlayer < 0 || d->selectedPlayer >= static_cast<int32_t>(kFormationPositions))
        return 0;
    const auto player = static_cast<size_t>(d->selectedPlayer);
    const AlignmentEntry& entry = d->formation.grid[0][player];
    const DesignerPosition* position = PlayerPosition(*d, player);
    // The menus depend on where the player stands on the field, so this takes formation
    // coordinates rather than grid spots. Group 3 and a passer at y -1 stand in when these can't
    // be found.
    DesignerPlayer who{entry.x, entry.y, position ? position->group : 3, -1.0f};
    if (const std::optional<size_t> passer = PlayerWithGroup(*d, kPasserGroup))
        who.quarterbackY = d->formation.grid[0][*passer].y;
    const auto category = static_cast<DesignerCategory>(d->category);
    // A play's category can belong to the other side, as type 31 gives zone defense even on
    // offense; no menus are offered then.
    const bool offered = d->defense
                             ? category == DesignerCategory::ZoneDefense || category == DesignerCategory::ManDefense
                             : category == DesignerCategory::Pass || category == DesignerCategory::Run;
    if (offered)
        d->menus = d->defense ? DesignerBuildDefenseMenus(who, category) : DesignerBuildOffenseMenus(who, category);
    return static_cast<int32_t>(d->menus.size());
}

void DesignerSelectEntry(int32_t entry)
{
    PlayDesigner* d = CurrentDesigner();
    if (d && entry >= 0 && entry < static_cast<int32_t>(d->menus.size()))
        d->selectedEntry = entry;
}

// A direct entry reports 0 although it may hold a script, because there is nothing to choose from;
// DesignerApplyOption takes it with option 0.
int32_t DesignerOptionCount()
{
    const PlayDesigner* d = CurrentDesigner();
    if (!d || d->selectedEntry < 0 || d->selectedEntry >= static_cast<int32_t>(d->menus.size()))
        return 0;
    const DesignerMenuEntry& entry = d->menus[static_cast<size_t>(d->selectedEntry)];
    return entry.direct ? 0 : static_cast<int32_t>(entry.options.size());
}

std::string DesignerOptionLabel(int32_t option)
{
    const PlayDesigner* d = CurrentDesigner();
    if (!d || option < 0 || option >= DesignerOptionCount())
        return {};
    return d->menus[static_cast<size_t>(d->selectedEntry)].options[static_cast<size_t>(option)].label;
}

std::string DesignerEntryName(int32_t entry)
{
    const PlayDesigner* d = CurrentDesigner();
    if (!d || entry < 0 || entry >= static_cast<int32_t>(d->menus.size()))
        return {};
    return d->menus[static_cast<size_t>(entry)].name;
}

// Gives the selected player the chosen script and fits the rest of the play to it. Returns 0 when
// applied and 1 when the player, entry or option is out of range.
int32_t DesignerApplyOption(int32_t option)
{
    PlayDesigner* d = CurrentDesigner();
    if (!d || d->selectedPlayer < 0 || d->selectedPlayer >= static_cast<int32_t>(kFormationPositions) ||
        d->selectedEntry < 0 || d->selectedEntry >= static_cast<int32_t>(d->menus.size()))
        return 1;
    const DesignerMenuEntry& entry = d->menus[static_cast<size_t>(d->selectedEntry)];
    const bool ownScript = entry.direct && option == 0 && !entry.options.empty();
    if (!ownScript && (option < 0 || option >= DesignerOptionCount()))
        return 1;
    const auto player = static_cast<size_t>(d->selectedPlayer);
    // The rules below read the player's new script to see whether he takes the ball, blocks or
    // drops deep, so it has to be stored first.
    SetScript(d->play.players[player].commands, entry.options[static_cast<size_t>(option)].script);
    if (d->defense) {
        CoverageDepthRule(*d);
    } else {
        // Each rule acts in its own category, runs for the first and passes for the second, so at
        // most one of them changes the play.
        if (!HandOffRule(*d, player, option))
            ReceiverRule(*d, player);
        ResetRouteLegs(*d);
    }
    state.changeFlags |= kChangedAssignment;
    WriteGrid(*d);
    return 0;
}

// Returns slot numbers from left to right without moving the entries; players at the same x are
// ordered nearest the line first. With places (3, -5), (-2, 0) and (3, -1) in slots 0 to 2, the
// order is 1, 2, 0.
std::array<uint8_t, kFormationPositions>
SortPlayersByColumn(const std::array<AlignmentEntry, kFormationPositions>& entries)
{
    std::array<uint8_t, kFormationPositions> order{};
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint8_t>(i);
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < order.size(); ++i) {
            const AlignmentEntry& a = entries[order[i]];
            const AlignmentEntry& b = entries[order[i + 1]];
            // Both comparisons are strict, so two players at the same place are not swapped;
            // otherwise the loop would never come to rest.
            if (a.x > b.x || (a.x == b.x && std::fabs(a.y) > std::fabs(b.y))) {
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
        }
    }
    return order;
}

}  // namespace match
