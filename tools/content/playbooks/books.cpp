/*
 * Compiles the text of playbooks and formation sets into playbook databases, refusing input that
 * breaks the checks made here. ReadSets parses the sets file into a map by id; BuildBook parses
 * one book into nested families, formations, plays and assignments, then hands both to a
 * BookBuilder. The builder walks that tree once, writes a set's rows when a formation first uses
 * it, turns menu choices into command scripts and numbers rows from running counters. Order
 * matters: written design ids are reserved before automatic ones are given, and audibles are
 * resolved after the plays exist. Errors carry the file and, where it is known, the line.
 */
#include "content/playbooks/books.h"

#include "content/database/builder.h"
#include "core/four_cc.h"
#include "match/assign/commands/command_tables.h"
#include "match/setup/designer_presets.h"
#include "match/setup/playbook_db.h"
#include "tdb/value.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>

namespace content::playbooks {
namespace {

using namespace core::literals;
using core::FourCc;
using match::AssignmentCommand;
using match::DesignerScript;

// Set on the first byte of a script's last command and masked off again by BookBuilder::Opcode. A
// single pass block (31) is therefore stored as 31 | 128 = 159.
constexpr uint8_t kEndMark = 0x80;
// Exclusive bound: the last list id is 2046. Every play takes one list for each of its eleven
// slots, so a book holds at most 186 plays (186 * 11 = 2046), well before the bound on play ids is
// reached.
constexpr int32_t kMaxListId = 2047;
// Exclusive bound shared by ids written with `design` and ids given automatically, so both stop at
// 4094.
constexpr int32_t kMaxDesignId = 4095;
/// How far from the ball a set may place a player: across, behind it and beyond it.
constexpr float kMostSetX = 26.0f;
// Depth is negative y, so a place 40 behind the ball (y = -40) still passes and y = -41 does not.
constexpr float kMostSetDepth = 40.0f;
constexpr float kMostSetReach = 70.0f;
/// The names of the defence's pre-snap adjustments that a set may give its defenders spots for.
constexpr std::array<std::string_view, 11> kShiftNames = {"DL_P", "DL_S", "DL_L", "DL_R", "LB_P", "LB_S",
                                                          "LB_L", "LB_R", "Blit", "Tigh", "Loos"};
/// A set's variants besides its own spots ("Norm"), and a player's: the room the match's set record has for them.
constexpr size_t kMostSetVariants = 12;
constexpr size_t kMostPlayerVariants = 10;

// A position's name in the sets file and the number stored for it in DPos. Rules below also
// compare bare numbers (0 to 2 for the ball handlers, 10 to 12 for the defensive line), so a
// changed code must be followed there too.
struct RoleName {
    const char* name;
    uint8_t code;
};
constexpr std::array<RoleName, 26> kRoles = {{
    {"QB", 0},  {"HB", 1},  {"FB", 2},  {"WR", 3},  {"TE", 4},    {"LT", 5},   {"LG", 6},    {"C", 7},     {"RG", 8},
    {"RT", 9},  {"LE", 10}, {"RE", 11}, {"DT", 12}, {"LOLB", 13}, {"MLB", 14}, {"ROLB", 15}, {"CB", 16},   {"FS", 17},
    {"SS", 18}, {"K", 19},  {"P", 20},  {"KR", 21}, {"PR", 22},   {"KOS", 23}, {"LS", 24},   {"3DRB", 25},
}};
/// Role codes the slot order is checked by.
constexpr uint8_t kQuarterback = 0;
// IsInteriorLineman tests the span from this code to the right tackle's, which works because LT,
// LG, C, RG and RT are numbered 5 to 9 without a gap.
constexpr uint8_t kLeftTackle = 5;
constexpr uint8_t kCenter = 7;
constexpr uint8_t kRightTackle = 9;
constexpr uint8_t kKicker = 19;
constexpr uint8_t kPunter = 20;
constexpr uint8_t kLongSnapper = 24;
/// The first of the five slots an offense set gives its interior line.
constexpr size_t kFirstLineSlot = 6;
// A word's index is the code written to EPos, so the order is part of the stored data: `tight`
// gives 2. Reordering the words would change every set.
constexpr std::array<const char*, 5> kEligibility = {"none", "wide", "tight", "back", "passer"};
/// The route type that a play's slot row gives the man on it (PLRR): the family of the designer route he runs, which
/// the computer's defenders remember receivers by. The match reads each type as one or two route kinds: a family's
/// types share a kind (the streaks, and the corner with the flag-post), and a double move carries the kind of its
/// stem beside that of the go. A block, a run, the passer's moves and commands written out run no route: type 0.
struct RouteFamily {
    std::string_view entry;
    std::string_view option;  ///< "" for every option of the entry
    int32_t type;
};
// The first matching row wins. An entry whose type depends on the option, such as Vertical, needs
// one row for each option; a row with an empty option placed ahead of those would hide them.
constexpr std::array<RouteFamily, 29> kRouteFamilies = {{
    {"Post", "", 2},
    {"Corner", "", 4},
    {"Flag-Post", "", 21},
    {"Streak", "", 5},
    {"Go", "", 10},
    {"Block/Streak", "", 27},
    {"Fade-Post", "", 28},
    {"Curl", "", 6},
    {"Hook", "", 8},
    {"In", "", 12},
    {"Out", "", 14},
    {"Flats", "", 16},
    {"Block/Flat Rt", "", 16},
    {"Block/Flat Lt", "", 16},
    {"Swing", "", 18},
    {"Block/Swing Rt", "", 18},
    {"Block/Swing Lt", "", 18},
    {"Screen", "", 20},
    {"Block/Screen Rt", "", 20},
    {"Block/Screen Lt", "", 20},
    {"Out and Up", "", 23},
    {"Slant and Go", "", 23},
    {"Curl and Go Rt", "", 23},
    {"Curl and Go Lt", "", 23},
    {"Whip/Zig Out", "", 25},
    {"Whip/Zig In", "", 26},
    {"Vertical", "15 yard Post", 2},
    {"Vertical", "15 yard Corner", 4},
    {"Vertical", "Streak", 5},
}};

// Both names must match exactly. ("Curl", anything) gives 6 and ("Vertical", "Streak") gives 5,
// while a Vertical option that is not in the table falls through to 0, as does any entry that is
// no route.
int32_t RouteTypeOf(std::string_view entry, std::string_view option)
{
    for (const RouteFamily& family : kRouteFamilies) {
        if (family.entry == entry && (family.option.empty() || family.option == option))
            return family.type;
    }
    return 0;
}

// A label's index is the hole number stored in PLRD, and its parity gives the side: even indexes
// run right, odd ones left. AddPlay sets its direction flag from that parity, so new labels must
// come in right and left pairs.
constexpr std::array<const char*, 10> kRunLabels = {
    "Dive Rt",       "Dive Lt",    "Sprint Rt",  "Sprint Lt", "Off Tackle Rt",
    "Off Tackle Lt", "Outside Rt", "Outside Lt", "Sweep Rt",  "Sweep Lt",
};

// Values of a command's first byte without the end mark. They have to stay below 128, because the
// top bit is taken by kEndMark.
enum Opcode : uint8_t {
    kPassPlay = 18,
    kTakeHandOff = 27,
    kPassBlock = 31,
    kRunBlock = 33,
    kDeepZone = 40,
    kMoveToPoint = 47,
    kSpike = 65,
    kKneel = 66,
    kTakePitch = 67,
    kPullRun = 71,
};

// The match is exact and case-sensitive. Fail has to throw, since no value is returned after the
// loop; the same holds for EligibilityCode.
uint8_t RoleCode(TextLine& line, const std::string& word)
{
    for (const RoleName& role : kRoles) {
        if (word == role.name)
            return role.code;
    }
    line.Fail("unknown role `" + word + "`");
}

uint8_t EligibilityCode(TextLine& line, const std::string& word)
{
    for (size_t i = 0; i < kEligibility.size(); ++i) {
        if (word == kEligibility[i])
            return static_cast<uint8_t>(i);
    }
    line.Fail("unknown eligibility `" + word + "` (none, wide, tight, back or passer)");
}

// The long snapper counts as a lineman although his code, 24, lies outside the tackle-to-tackle
// span. Tight ends (4) do not count.
bool IsInteriorLineman(uint8_t role)
{
    return (role >= kLeftTackle && role <= kRightTackle) || role == kLongSnapper;
}

/// An offense set that snaps the ball keeps the match's slot order: its passer in slot 0 (the punter when it has no
/// quarterback, the kicker of a place kick), the five men who may go out for a pass in slots 1 to 5, and the five
/// interior linemen, the snapper among them, in slots 6 to 10. The match reads slots 1 to 5 as a run play's receivers,
/// the pass buttons name them and the re-seat of a mirrored line-up and the re-placing between plays walk slots 0 to 5;
/// a lineman there would be covered man to man and moved off his stance. An empty answer means the order holds.
std::string SlotOrderFault(const FormationSet& set)
{
    const auto& p = set.positions;
    // A set with neither a center nor a long snapper, such as a defense, snaps no ball and is
    // exempt from the order. Kick sets qualify through their long snapper.
    const bool snaps =
        std::ranges::any_of(p, [](const SetPosition& s) { return s.role == kCenter || s.role == kLongSnapper; });
    if (!snaps)
        return {};
    // A place kick's kicker waits in slot 0 for the signal of his holder, who stands in slot 1.
    if (p[0].role == kKicker) {
        if (p[1].role != kQuarterback)
            return "slot 1 (`" + p[1].label + "`) must be the kicker's holder";
    } else {
        // The punter is expected in slot 0 only when no slot holds a quarterback; a punt formation
        // that also lists a QB must put the QB first.
        const bool hasQuarterback = std::ranges::any_of(p, [](const SetPosition& s) { return s.role == kQuarterback; });
        const uint8_t first = hasQuarterback ? kQuarterback : kPunter;
        if (p[0].role != first)
            return "slot 0 (`" + p[0].label + "`) must be the set's " + (hasQuarterback ? "quarterback" : "punter");
    }
    // The test works both ways: a center in slot 3 is refused as well as a tight end in slot 7.
    // Slot 0 was settled above, so the loop starts at 1.
    for (size_t slot = 1; slot < kSlots; ++slot) {
        const bool line = slot >= kFirstLineSlot;
        if (IsInteriorLineman(p[slot].role) != line)
            return "slot " + std::to_string(slot) + " (`" + p[slot].label + "`) must be " +
                   (line ? "an interior lineman" : "a back, end or wide out");
    }
    return {};
}

// Types 1 to 6 are passes. A pass play must name `reads`, gets a PLPD row and may carry a special
// code.
bool IsPass(int32_t type)
{
    return type >= 1 && type <= 6;
}

// Types 11 to 19 and 41 are runs. A run gets a PLRD row and goes through the hand-off rule.
bool IsRun(int32_t type)
{
    return (type >= 11 && type <= 19) || type == 41;
}

// Decides which kind of book a play may stand in. Types 21, 37 and 38 belong to the offense but
// are neither pass nor run, so they get no PLPD or PLRD row; every type not accepted here is
// treated as defense.
bool IsOffenseType(int32_t type)
{
    return IsPass(type) || IsRun(type) || type == 21 || type == 37 || type == 38;
}

/// The facing of an alignment in 1/256 of a turn.
int32_t FacingByte(int32_t degrees)
{
    // The % operator keeps the sign of its left side, so a mirrored facing can be negative: 180 -
    // 270 = -90, and -90 + 360 = 270. The second modulo brings angles that were already positive
    // back below 360.
    const int32_t wrapped = ((degrees % 360) + 360) % 360;
    // Integer division rounds down, which keeps the result within a byte: 90 gives 64, 270 gives
    // 192 and 359 gives 255.
    return wrapped * 256 / 360;
}

// What one player does in a play, in one of two forms. With `raw` set, `commands` holds the
// finished script; otherwise `entry` and `option` name a designer menu choice that
// BookBuilder::Preset looks up once the set and the play type are known.
struct Assignment {
    std::string label;
    std::string entry;
    std::string option;
    DesignerScript commands;
    bool raw = false;
    // Kept because labels and menu choices are checked only while building, long after the text
    // line is gone; the error still points at the right place.
    size_t line = 0;
};

/// One of a play's pre-snap motion choices: the player, the chance in 100 that he goes, and the direction 0-4 (0
/// always to the right, 4 always to the left, between them a lean to the left of that many quarters).
struct MotionChoice {
    std::string label;
    int32_t weight = 0;
    int32_t direction = 0;
};

// One play as written, with players still named by label. Labels become slots only in the builder,
// because the same label may stand in different slots of different sets.
struct Play {
    std::string name;
    int32_t type = 0;
    bool flip = false;
    // 0 means no id was written and the builder picks the next free one.
    int32_t design = 0;
    int32_t special = 0;
    // Pairs of group number and weight.
    std::vector<std::pair<int32_t, int32_t>> ai;
    // Pairs of player label and weight, in the order written. The first one is the play's key
    // receiver, so the order carries meaning.
    std::vector<std::pair<std::string, int32_t>> reads;
    std::vector<MotionChoice> motions;
    std::vector<Assignment> assignments;
    size_t line = 0;
};

struct Formation {
    std::string name;
    // Key into the map that ReadSets returns; whether it exists there is checked in SetOf.
    int32_t set = 0;
    std::vector<Play> plays;
    size_t line = 0;
};

struct Family {
    std::string name;
    int32_t kind = 0;
    // Set ids for the family's audibles. 255 stands in all four when the book line has no
    // `audibles`, and lies above the highest id a set can have, 254.
    std::array<int32_t, 4> audibles{255, 255, 255, 255};
    std::vector<Formation> formations;
};

// The parsed book, untouched while building. Nesting holds the file's order, and that order
// becomes the `ord_` columns and the id numbering, so moving a line in the text renumbers rows.
struct Book {
    bool offense = true;
    std::string name;
    std::vector<int32_t> items;
    std::vector<Family> families;
    // Pairs of audible slot and play name. Names are resolved after all plays are added, so an
    // audible may stand before the play it calls.
    std::vector<std::pair<int32_t, std::string>> audibles;
    std::filesystem::path file;
};

// Consumes the rest of the line, so nothing can follow the items. `3 7-9` gives 3, 7, 8, 9; the
// written order and any duplicates are kept.
std::vector<int32_t> ReadItems(TextLine& line)
{
    std::vector<int32_t> items;
    while (!line.AtEnd()) {
        const std::string& word = line.Word("an item");
        const size_t dash = word.find('-');
        try {
            if (dash == std::string::npos) {
                items.push_back(std::stoi(word));
            } else {
                const int32_t first = std::stoi(word.substr(0, dash));
                const int32_t last = std::stoi(word.substr(dash + 1));
                // Refuses reversed ranges and caps the length, so a mistyped number cannot produce
                // a huge list. The ends may differ by 200: 1-201 passes with 201 items, 1-202 does
                // not.
                if (last < first || last - first > 200)
                    line.Fail("bad item range `" + word + "`");
                for (int32_t i = first; i <= last; ++i)
                    items.push_back(i);
            }
        } catch (const std::logic_error&) {
            // std::stoi throws invalid_argument for text and out_of_range for too large a number;
            // both derive from logic_error. A word such as `-5` also lands here, because the part
            // before its dash is empty.
            line.Fail("`" + word + "` is not an item number or range");
        }
    }
    return items;
}

// Splits at the first `=`: `HB=40` gives {"HB", 40}. An empty name is refused, but the number's
// range is left to the caller, as reads, groups and motions allow different ones.
std::pair<std::string, int32_t> ReadPair(TextLine& line, const std::string& word)
{
    const size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
        line.Fail("expected NAME=NUMBER, not `" + word + "`");
    try {
        return {word.substr(0, equals), std::stoi(word.substr(equals + 1))};
    } catch (const std::logic_error&) {
        line.Fail("`" + word + "` has no number after =");
    }
}

// Reads the rest of a `play` line, whose first word ReadBook has already taken. The assignments
// come from the lines that follow. Only what can be judged from this line is checked here; labels
// wait until the set is known.
Play ReadPlayHead(TextLine& line)
{
    Play play;
    play.line = line.Number();
    play.name = line.Word("the play's name");
    line.Expect("type");
    play.type = line.Integer("the play type", 1, 63);
    // The list that is open now: `ai`, `reads` or `motion`. Words that are no option keyword are
    // parsed as its members, so in `reads WR1=60 TE=40 flip` the two pairs go to reads and `flip`
    // closes the list. A pair after `flip` would then be an unknown option.
    std::string list;
    while (!line.AtEnd()) {
        const std::string word = line.Word("a play option");
        if (word == "flip") {
            play.flip = true;
            list.clear();
        } else if (word == "design") {
            // The limit is one less than kMaxDesignId because the design counter never hands out
            // the bound itself.
            play.design = line.Integer("the design id", 1, kMaxDesignId - 1);
            list.clear();
        } else if (word == "special") {
            play.special = line.Integer("the special code", 1, 255);
            if (play.special != 8 && play.special != 21 && play.special != 36)
                line.Fail("a special code is 8 or 36 (a trick pass for the line to gain) or 21 (the throw into the end "
                          "zone)");
            if (!IsPass(play.type))
                line.Fail("only a pass play has a special code");
            list.clear();
        } else if (word == "ai" || word == "reads" || word == "motion") {
            // Opening a list does not empty what it already holds, so the same keyword may appear
            // twice on a line and its pairs add up.
            list = word;
        } else if (list == "motion") {
            // LABEL=WEIGHT@DIRECTION
            const size_t at = word.find('@');
            if (at == std::string::npos)
                line.Fail("a motion choice is LABEL=WEIGHT@DIRECTION, not `" + word + "`");
            // The part before the @ has the ordinary NAME=NUMBER form. `WR1=30@4` is cut into
            // `WR1=30`, giving label WR1 and weight 30, and direction 4.
            const auto [label, weight] = ReadPair(line, word.substr(0, at));
            int32_t direction = -1;
            try {
                direction = std::stoi(word.substr(at + 1));
            } catch (const std::logic_error&) {
                line.Fail("`" + word + "` has no direction after @");
            }
            if (weight < 1 || weight > 100 || direction < 0 || direction > 4)
                line.Fail("a motion choice's weight is 1-100 and its direction 0-4");
            play.motions.push_back({label, weight, direction});
        } else if (list == "ai") {
            // ReadPair returns the group as text, so it needs its own conversion. A weight of 0 is
            // accepted here, unlike a motion choice's, which starts at 1.
            const auto [group, weight] = ReadPair(line, word);
            int32_t g = 0;
            try {
                g = std::stoi(group);
            } catch (const std::logic_error&) {
                line.Fail("`" + group + "` is not a group number");
            }
            if (g < 1 || g > 255 || weight < 0 || weight > 255)
                line.Fail("a group and its weight are 1-255 and 0-255");
            play.ai.emplace_back(g, weight);
        } else if (list == "reads") {
            const auto read = ReadPair(line, word);
            if (read.second < 0 || read.second > 100)
                line.Fail("a read weight is 0-100");
            play.reads.push_back(read);
        } else {
            line.Fail("unknown play option `" + word + "`");
        }
    }
    // The PLPD row has columns for five receivers; a sixth would have nowhere to go.
    if (play.reads.size() > 5)
        line.Fail("a play has at most five receivers");
    // The PLCM row has five groups of player, weight and direction columns.
    if (play.motions.size() > 5)
        line.Fail("a play has at most five motion choices");
    int32_t motionWeight = 0;
    for (const MotionChoice& choice : play.motions)
        motionWeight += choice.weight;
    // The chances are drawn out of 100: more would leave the last choices out.
    if (motionWeight > 100)
        line.Fail("a play's motion choices weigh more than 100");
    return play;
}

// Reads one player's line after his label. `cmd` introduces commands written out byte by byte, any
// number of them on the line up to ten; anything else is a menu entry with an optional option
// name.
Assignment ReadAssignment(TextLine& line, const std::string& label)
{
    Assignment assignment;
    assignment.label = label;
    assignment.line = line.Number();
    // Peek leaves the word in place, so the loop below can accept the first `cmd` in the same way
    // as the later ones.
    if (line.Peek() == "cmd") {
        assignment.raw = true;
        while (line.Accept("cmd")) {
            AssignmentCommand command;
            for (uint8_t& byte : command.bytes)
                byte = static_cast<uint8_t>(line.Integer("a command byte", 0, 255));
            assignment.commands.push_back(command);
        }
        line.ExpectEnd();
        if (assignment.commands.empty() || assignment.commands.size() > 10)
            line.Fail("a player's commands are 1 to 10");
        // Marks the end for the author, who writes plain opcodes: in `cmd 47 1 2 0 cmd 31 0 0 0`
        // only the 31 becomes 159. The count check above guarantees there is a last command.
        assignment.commands.back().bytes[0] |= kEndMark;
        return assignment;
    }
    assignment.entry = line.Word("a menu entry");
    // Without an option the name stays empty and is passed on like that. Whether the menu has such
    // a choice depends on the player's spot and the play type, so it is judged in Preset.
    if (!line.AtEnd())
        assignment.option = line.Word("an option");
    line.ExpectEnd();
    return assignment;
}

// Reads a book line by line. Nesting comes from order alone: each statement attaches to the latest
// family, formation or play. The first line must be the `book` head, and a first word that is no
// keyword is taken as a player's label.
Book ReadBook(const std::filesystem::path& file)
{
    Book book;
    book.file = file;
    std::vector<TextLine> lines = ReadLines(file);
    // Must come before lines.front(), which is undefined on an empty vector.
    if (lines.empty())
        throw Error(file, "the book is empty");
    TextLine& head = lines.front();
    head.Expect("book");
    const std::string kind = head.Word("offense or defense");
    if (kind != "offense" && kind != "defense")
        head.Fail("a book is `offense` or `defense`");
    book.offense = kind == "offense";
    book.name = head.Word("the book's name");
    head.Expect("items");
    book.items = ReadItems(head);
    for (size_t i = 1; i < lines.size(); ++i) {
        TextLine& line = lines[i];
        const std::string& word = line.Word("a statement");
        if (word == "family") {
            Family family;
            family.name = line.Word("the family's name");
            line.Expect("kind");
            family.kind = line.Integer("the family kind", 1, 13);
            // Optional as a whole, but once the word is there all four set ids must follow.
            if (line.Accept("audibles")) {
                for (int32_t& set : family.audibles)
                    set = line.Integer("an audible set", 1, 255);
            }
            line.ExpectEnd();
            book.families.push_back(std::move(family));
        } else if (word == "formation") {
            // Guards the call to back() below, which needs at least one family; the play branch
            // does the same for formations.
            if (book.families.empty())
                line.Fail("a formation comes after its family");
            Formation formation;
            formation.line = line.Number();
            formation.name = line.Word("the formation's name");
            line.Expect("set");
            formation.set = line.Integer("the set", 1, 254);
            line.ExpectEnd();
            book.families.back().formations.push_back(std::move(formation));
        } else if (word == "play") {
            if (book.families.empty() || book.families.back().formations.empty())
                line.Fail("a play comes after its formation");
            book.families.back().formations.back().plays.push_back(ReadPlayHead(line));
        } else if (word == "audible") {
            const int32_t slot = line.Integer("the audible slot", 1, 5);
            book.audibles.emplace_back(slot, line.Word("the play"));
            line.ExpectEnd();
        } else {
            // A label belongs to the last play of the last formation. A new family has no
            // formation yet and a new formation no play, so an assignment directly after either is
            // refused. A misspelt keyword ends up here as well and is reported as a misplaced
            // assignment, or taken as a label and refused later by SlotOf.
            Formation* formation = book.families.empty() || book.families.back().formations.empty()
                                       ? nullptr
                                       : &book.families.back().formations.back();
            if (formation == nullptr || formation->plays.empty())
                line.Fail("`" + word + "`: a player's assignment comes after its play");
            formation->plays.back().assignments.push_back(ReadAssignment(line, word));
        }
    }
    return book;
}

/// Ids of a table, counted from 1 and bounded by the table's id range.
class IdCounter {
public:
    IdCounter(const char* what, int32_t bound) : what_(what), bound_(bound) {}
    // Increments before testing, so ids start at 1 and the bound itself is never given: with a
    // bound of 4095 the last id is 4094. The file is passed in because set rows and book rows
    // report against different files.
    int32_t Next(const std::filesystem::path& file)
    {
        if (++last_ >= bound_)
            throw Error(file, std::string("the book has more ") + what_ + " than its ids allow");
        return last_;
    }
    // Reserves an id for NextFree; plain Next ignores reservations. It has to be called before the
    // id could be handed out, since it cannot take one back.
    void Skip(int32_t id) { taken_.insert(id); }
    // With 1 and 2 reserved, the first call gives 3. Skipped ids are used up, so the counter moves
    // forward only and still stops at the bound.
    int32_t NextFree(const std::filesystem::path& file)
    {
        int32_t id = Next(file);
        while (taken_.contains(id))
            id = Next(file);
        return id;
    }

private:
    const char* what_;
    int32_t bound_;
    int32_t last_ = 0;
    std::set<int32_t> taken_;
};

// Builds one database from one book. It keeps references to the sets and the book, so both must
// outlive it, and its counters and tables accumulate, so an object serves a single Build.
class BookBuilder {
public:
    BookBuilder(const Schema& schema, const std::map<int32_t, FormationSet>& sets, const Book& book)
        : sets_(sets), book_(book), db_(schema, Place::Playbook)
    {}

    BuiltBook Build()
    {
        // Reserves every written design id first. If the first play has none and the second says
        // `design 1`, the first play gets 2; without this pass it would take 1 and the two designs
        // would share an id.
        for (const Family& family : book_.families) {
            for (const Formation& formation : family.formations) {
                for (const Play& play : formation.plays) {
                    if (play.design != 0)
                        designs_.Skip(play.design);
                }
            }
        }
        for (const Family& family : book_.families)
            AddFamily(family);
        // Needs playIds_, which AddPlay fills.
        AddAudibles();
        BuiltBook built;
        built.image = db_.Image();
        built.items = book_.items;
        built.offense = book_.offense;
        built.playIds = playIds_;
        built.groups = groups_;
        return built;
    }

private:
    [[noreturn]] void Fail(size_t line, const std::string& what) const { throw Error(book_.file, line, what); }

    // Finds a formation's set and makes sure its rows are in the database. Sets that no formation
    // of the book uses are left out.
    const FormationSet& SetOf(const Formation& formation)
    {
        const auto found = sets_.find(formation.set);
        if (found == sets_.end())
            Fail(formation.line, "no set " + std::to_string(formation.set) + " in the sets file");
        AddSet(found->second);
        return found->second;
    }

    // Writes a set once for each book: its SETL row, the "Norm" variant, and for every slot a SETP
    // row with its SETG alignment. Formations that share a set point at the same rows.
    void AddSet(const FormationSet& set)
    {
        // insert reports whether the id was new; a repeated set returns here, before any id is
        // spent.
        if (!addedSets_.insert(set.id).second)
            return;
        db_.AddRow("SETL"_cc, {{"SETL"_cc, set.id},
                               {"SLF_"_cc, set.flip ? 1 : 0},
                               {"SETT"_cc, set.type},
                               {"poso"_cc, 0},
                               {"name"_cc, set.name}});
        // The variant of the players' own spots, and the only one marked as default. Its id is
        // needed by each alignment row below.
        const int32_t variant = variants_.Next(set.file);
        db_.AddRow(match::kVariantTable,
                   {{"SGF_"_cc, variant}, {"SETL"_cc, set.id}, {"name"_cc, "Norm"}, {"dflt"_cc, 1}});
        // Position ids by slot, kept so that the motion and shift spots can refer to the same SETP
        // rows.
        std::array<int32_t, kSlots> positionIds{};
        for (size_t slot = 0; slot < kSlots; ++slot) {
            const SetPosition& p = set.positions[slot];
            const int32_t position = positions_.Next(set.file);
            positionIds[slot] = position;
            db_.AddRow("SETP"_cc, {{"SETP"_cc, position},
                                   {"SETL"_cc, set.id},
                                   {"DPos"_cc, p.role},
                                   {"EPos"_cc, p.eligibility},
                                   {"poso"_cc, static_cast<int32_t>(slot)},
                                   {"tabo"_cc, p.order},
                                   {"flas"_cc, 0},
                                   {"SGT_"_cc, 0}});
            // Every alignment holds the spot and its mirror image: x changes sign, y stays and the
            // facing becomes 180 minus itself. A player at x = 5 facing 30 is stored as 5 and 21,
            // mirrored as -5 and 106 (150 degrees).
            db_.AddRow("SETG"_cc, {{"SETG"_cc, alignments_.Next(set.file)},
                                   {"SETP"_cc, position},
                                   {"SGF_"_cc, variant},
                                   {"x___"_cc, p.x},
                                   {"y___"_cc, p.y},
                                   {"fx__"_cc, -p.x},
                                   {"fy__"_cc, p.y},
                                   {"dir_"_cc, FacingByte(p.facing)},
                                   {"fdir"_cc, FacingByte(180 - p.facing)},
                                   {"anm_"_cc, p.stance},
                                   {"fanm"_cc, p.stance},
                                   {"SF__"_cc, 0}});
        }
        AddMotionSpots(set, positionIds);
    }

    /// Each motion spot name and each shift name of the set is a variant of it, which holds the spots of the players
    /// who go there.
    void AddMotionSpots(const FormationSet& set, const std::array<int32_t, kSlots>& positionIds)
    {
        constexpr int32_t kPreferredSpot = 1;
        // Variant ids by name, for this set alone. If two players both have an M1ri spot, they
        // share one variant row and get an alignment row each.
        std::map<std::string, int32_t> variants;
        const auto add = [&](size_t slot, const std::string& name, float x, float y, bool preferred) {
            const SetPosition& p = set.positions[slot];
            // The 0 is a placeholder that is replaced at once for a new name. An id is drawn only
            // then, so repeated names use up no variant ids.
            auto [found, added] = variants.try_emplace(name, 0);
            if (added) {
                found->second = variants_.Next(set.file);
                db_.AddRow(match::kVariantTable,
                           {{"SGF_"_cc, found->second}, {"SETL"_cc, set.id}, {"name"_cc, name}, {"dflt"_cc, 0}});
            }
            db_.AddRow("SETG"_cc, {{"SETG"_cc, alignments_.Next(set.file)},
                                   {"SETP"_cc, positionIds[slot]},
                                   {"SGF_"_cc, found->second},
                                   {"x___"_cc, x},
                                   {"y___"_cc, y},
                                   {"fx__"_cc, -x},
                                   {"fy__"_cc, y},
                                   {"dir_"_cc, FacingByte(p.facing)},
                                   {"fdir"_cc, FacingByte(180 - p.facing)},
                                   {"anm_"_cc, p.stance},
                                   {"fanm"_cc, p.stance},
                                   {"SF__"_cc, preferred ? kPreferredSpot : 0}});
        };
        // Goes through slots in order and motions before shifts, so the ids are the same on every
        // run. Shift spots have no preferred mark and pass false.
        for (size_t slot = 0; slot < kSlots; ++slot) {
            for (const MotionSpot& spot : set.positions[slot].motions)
                add(slot, spot.name, spot.x, spot.y, spot.preferred);
            for (const ShiftSpot& spot : set.positions[slot].shifts)
                add(slot, spot.name, spot.x, spot.y, false);
        }
    }

    // Writes the family, then its formations and their plays, each child row carrying its parent's
    // id.
    void AddFamily(const Family& family)
    {
        // The id counts all families, while `ord_` counts within a kind: families of kinds 1, 2, 1
        // get ids 1, 2, 3 and orders 1, 1, 2. A kind seen for the first time starts at 0 in the
        // map and is raised to 1.
        const int32_t id = ++familyCount_;
        db_.AddRow("PBFM"_cc, {{"PBFM"_cc, id},
                               {"FTYP"_cc, family.kind},
                               {"ord_"_cc, ++familyOrder_[family.kind]},
                               {"name"_cc, family.name},
                               {"FAU1"_cc, family.audibles[0]},
                               {"FAU2"_cc, family.audibles[1]},
                               {"FAU3"_cc, family.audibles[2]},
                               {"FAU4"_cc, family.audibles[3]}});
        int32_t order = 0;
        for (const Formation& formation : family.formations) {
            const FormationSet& set = SetOf(formation);
            const int32_t formationId = formations_.Next(book_.file);
            db_.AddRow("PBST"_cc, {{"PBST"_cc, formationId},
                                   {"PBFM"_cc, id},
                                   {"SETL"_cc, set.id},
                                   {"name"_cc, formation.name},
                                   {"ord_"_cc, ++order}});
            // Restarts for each formation, so a play's order is its place in the formation,
            // counted from 1.
            int32_t playOrder = 0;
            for (const Play& play : formation.plays)
                AddPlay(play, set, formationId, ++playOrder);
        }
    }

    // Turns a label into a slot. ReadSets refuses duplicate labels within a set, so the first
    // match is the only one. The line is the one to blame in the error: the assignment's, or the
    // play's for reads and motions.
    size_t SlotOf(const FormationSet& set, const std::string& label, size_t line) const
    {
        for (size_t slot = 0; slot < kSlots; ++slot) {
            if (set.positions[slot].label == label)
                return slot;
        }
        Fail(line, "set \"" + set.name + "\" has no player `" + label + "`");
    }

    // The category decides which menus the designer code builds. Among defense types, 34 gives man
    // coverage and the others zone.
    match::DesignerCategory CategoryOf(int32_t type) const
    {
        if (IsPass(type))
            return match::DesignerCategory::Pass;
        if (IsRun(type))
            return match::DesignerCategory::Run;
        return type == 34 ? match::DesignerCategory::ManDefense : match::DesignerCategory::ZoneDefense;
    }

    // Returns the script behind a menu choice by building the same menus the designer offers for
    // this player. They depend on his spot, his role, the quarterback's depth and the play's
    // category, so a choice can exist in one set and be missing in another.
    DesignerScript Preset(const FormationSet& set, size_t slot, const Play& play, const Assignment& assignment)
    {
        // Stays at -1 when the set has no quarterback, as in a defense.
        float quarterbackY = -1.0f;
        for (const SetPosition& p : set.positions) {
            if (p.role == 0)
                quarterbackY = p.y;
        }
        const SetPosition& p = set.positions[slot];
        // The designer tells apart quarterback, halfback and fullback (0 to 2); all other roles go
        // in as 3, so a tackle (5) and a wide receiver (3) look alike here.
        match::DesignerPlayer player{p.x, p.y, p.role <= 2 ? static_cast<int32_t>(p.role) : 3, quarterbackY};
        const match::DesignerCategory category = CategoryOf(play.type);
        const std::vector<match::DesignerMenuEntry> menus = IsOffenseType(play.type)
                                                                ? match::DesignerBuildOffenseMenus(player, category)
                                                                : match::DesignerBuildDefenseMenus(player, category);
        const match::DesignerMenuOption* option = match::DesignerFindOption(menus, assignment.entry, assignment.option);
        if (option == nullptr)
            Fail(assignment.line, "the menus of `" + assignment.label + "` in \"" + set.name + "\" have no \"" +
                                      assignment.entry + "\" / \"" + assignment.option + "\"");
        return option->script;
    }

    // The opcode without the end mark: 159 & 127 = 31. Comparing the raw byte would miss a command
    // that happens to be the last one.
    static uint8_t Opcode(const AssignmentCommand& command) { return command.bytes[0] & 0x7F; }

    // Returns the first command in script order whose opcode is in the list, or null. The pointer
    // leads into the script, so it is good only while that script is unchanged.
    static const AssignmentCommand* Find(const DesignerScript& script, std::initializer_list<uint8_t> opcodes)
    {
        for (const AssignmentCommand& command : script) {
            if (std::find(opcodes.begin(), opcodes.end(), Opcode(command)) != opcodes.end())
                return &command;
        }
        return nullptr;
    }

    // The script of a player the play does not mention, chosen by play type and by whether he is
    // the quarterback. AddPlay has already refused the cases where nobody may be left out.
    DesignerScript DefaultFor(const Play& play, const SetPosition& position) const
    {
        // The single command is also the last one, so it carries the end mark.
        const auto one = [](uint8_t opcode) {
            return DesignerScript{AssignmentCommand{{uint8_t(opcode | kEndMark), 0, 0, 0}}};
        };
        const bool quarterback = position.role == 0;
        if (IsPass(play.type) || play.type == 38) {
            if (quarterback && play.type == 38)
                return one(kSpike);
            // Two commands, of which only the second has the end mark. This must come after the
            // test for type 38, whose quarterback spikes the ball instead.
            if (quarterback)
                return {AssignmentCommand{{3, 24, 96, 255}}, AssignmentCommand{{kPassPlay | kEndMark, 0, 0, 0}}};
            return one(kPassBlock);
        }
        if (play.type == 37)
            return quarterback ? one(kKneel) : one(kRunBlock);
        // Reached on defense only by roles 10 to 12, the linemen, because AddPlay demands an
        // assignment for the other defenders.
        constexpr uint8_t kPassRush = 2;
        if (!IsOffenseType(play.type))
            return one(kPassRush);
        return one(kRunBlock);
    }

    // Writes one play in three stages: turn the assignments into scripts, complete and check the
    // scripts, then write the rows. Nothing is written before the scripts pass, and the order of
    // the middle steps matters, as each relies on the one before.
    void AddPlay(const Play& play, const FormationSet& set, int32_t formationId, int32_t order)
    {
        // Audibles find a play by its name, so a name must be unique in the whole book, not just
        // in its formation.
        if (playIds_.contains(play.name))
            Fail(play.line, "the book has a play \"" + play.name + "\" already");
        const bool offense = IsOffenseType(play.type);
        if (offense != book_.offense)
            Fail(play.line, "play type " + std::to_string(play.type) + " does not belong in this book");
        // An empty optional means no script yet. That state detects a second assignment, tells the
        // hand-off rule whether the quarterback is free, and shows which slots need a default.
        std::array<std::optional<DesignerScript>, kSlots> scripts;
        std::array<int32_t, kSlots> optionIndex{};
        std::array<int32_t, kSlots> routeTypes{};
        // -1 means that no run label was chosen. The flags need this apart from 0, which is the
        // real hole "Dive Rt".
        int32_t hole = -1;
        int32_t keySlot = 0;
        for (const Assignment& assignment : play.assignments) {
            const size_t slot = SlotOf(set, assignment.label, assignment.line);
            if (scripts[slot])
                Fail(assignment.line, "`" + assignment.label + "` is given two assignments");
            scripts[slot] = assignment.raw ? assignment.commands : Preset(set, slot, play, assignment);
            // Players with written commands, defenders and players without an assignment keep type
            // 0.
            if (!assignment.raw && offense)
                routeTypes[slot] = RouteTypeOf(assignment.entry, assignment.option);
            if (!assignment.raw && IsRun(play.type)) {
                // A menu option that equals a run label gives the play its hole; if several
                // assignments do, the last one counts.
                for (size_t j = 0; j < kRunLabels.size(); ++j) {
                    if (assignment.option == kRunLabels[j])
                        hole = static_cast<int32_t>(j);
                }
                optionIndex[slot] = OptionIndex(set, slot, play, assignment);
            }
        }
        // Runs after all assignments, since the quarterback's line may come before or after the
        // back's, and before the defaults, which would otherwise fill his slot and block the
        // hand-off script.
        ApplyHandOffRule(play, set, scripts, optionIndex, keySlot);
        for (size_t slot = 0; slot < kSlots; ++slot) {
            if (scripts[slot])
                continue;
            const uint8_t role = set.positions[slot].role;
            const bool lineman = role == 10 || role == 11 || role == 12;
            // Type 21 plays must give all eleven players something to do, and a defense everyone
            // but its ends and tackles (10, 11, 12). Other offense plays may leave anyone to the
            // defaults.
            if (play.type == 21 || (!offense && !lineman))
                Fail(play.line, "play \"" + play.name + "\" gives `" + set.positions[slot].label + "` nothing to do");
            scripts[slot] = DefaultFor(play, set.positions[slot]);
        }
        // Changes script bytes, so it must come before the check, which has to see what will be
        // stored.
        if (!offense)
            ApplyCoverageDepthRule(set, scripts);
        CheckScripts(play, set, scripts);

        // A written id was reserved in Build, so NextFree cannot have given it to another play.
        const int32_t design = play.design != 0 ? play.design : designs_.NextFree(book_.file);
        const int32_t playId = plays_.Next(book_.file);
        playIds_[play.name] = playId;
        uint32_t flags = play.flip ? 1u : 0u;
        // Odd holes go left and set 0x80, even ones right and set 0x200: "Sweep Lt" is 9 and gives
        // 0x80. With no hole neither bit is set.
        if (IsRun(play.type) && hole >= 0)
            flags |= hole % 2 != 0 ? 0x80u : 0x200u;
        std::vector<std::pair<size_t, int32_t>> reads;
        for (const auto& [label, weight] : play.reads)
            reads.emplace_back(SlotOf(set, label, play.line), weight);
        if (IsPass(play.type)) {
            if (reads.empty())
                Fail(play.line, "a pass play names its receivers with `reads`");
            // In a pass the key player is the first receiver in `reads`; the hand-off rule leaves
            // passes alone, so nothing is overwritten.
            keySlot = static_cast<int32_t>(reads.front().first);
            // The side on which the first receiver lines up: x below 0 sets 0x2, anything else,
            // the middle included, sets 0x8.
            flags |= set.positions[reads.front().first].x < 0 ? 0x2u : 0x8u;
        }
        db_.AddRow("PLYL"_cc, {{"PLYL"_cc, design},
                               {"name"_cc, play.name},
                               {"motn"_cc, play.motions.empty() ? 0 : 1},
                               {"vpos"_cc, keySlot},
                               {"PLF_"_cc, flags},
                               {"PLYT"_cc, play.type},
                               {"SETL"_cc, set.id},
                               {"SITT"_cc, play.special}});
        db_.AddRow("PBPL"_cc, {{"PBPL"_cc, playId},
                               {"PLYL"_cc, design},
                               {"PBST"_cc, formationId},
                               {"ord_"_cc, order},
                               {"Flag"_cc, play.flip ? 1 : 0},
                               {"name"_cc, play.name}});
        for (size_t slot = 0; slot < kSlots; ++slot) {
            // Each slot gets a list of its own even when two scripts are equal. This makes lists
            // the resource a large book exhausts first.
            const int32_t list = lists_.Next(book_.file);
            db_.AddRow("PLYS"_cc, {{"PLYL"_cc, design},
                                   {"poso"_cc, static_cast<int32_t>(slot)},
                                   {"ARTL"_cc, 0},
                                   {"PSAL"_cc, list},
                                   {"PLRR"_cc, routeTypes[slot]}});
            const DesignerScript& script = *scripts[slot];
            // Steps count from 0 and keep the script's order, with the end mark on the first byte
            // of the final step.
            for (size_t step = 0; step < script.size(); ++step) {
                const std::array<uint8_t, 4>& b = script[step].bytes;
                db_.AddRow("PSAL"_cc, {{"PSAL"_cc, list},
                                       {"step"_cc, static_cast<int32_t>(step)},
                                       {"code"_cc, b[0]},
                                       {"val1"_cc, b[1]},
                                       {"val2"_cc, b[2]},
                                       {"val3"_cc, b[3]}});
            }
        }
        // A run without a label has hole -1, stored as 0.
        if (IsRun(play.type))
            db_.AddRow("PLRD"_cc, {{"hole"_cc, std::max(hole, 0)}, {"PLYL"_cc, design}});
        if (IsPass(play.type)) {
            tdb::DbValueList row{{"PLYL"_cc, design}};
            constexpr std::array<FourCc, 5> kReceivers = {"rcv1"_cc, "rcv2"_cc, "rcv3"_cc, "rcv4"_cc, "rcv5"_cc};
            constexpr std::array<FourCc, 5> kWeights = {"per1"_cc, "per2"_cc, "per3"_cc, "per4"_cc, "per5"_cc};
            for (size_t n = 0; n < kReceivers.size(); ++n) {
                // 255 marks an unused receiver column, because 0 is itself a slot number. Its
                // weight is 0.
                row.Add(kReceivers[n], n < reads.size() ? static_cast<int32_t>(reads[n].first) : 255);
                row.Add(kWeights[n], n < reads.size() ? reads[n].second : 0);
            }
            db_.AddRow("PLPD"_cc, row);
        }
        if (!play.motions.empty())
            AddMotionChoices(set, play, design);
        // Each weight goes into the book's own PBAI table and also into groups_, which Build
        // returns so that a caller can use the groups without reading the image.
        for (const auto& [group, weight] : play.ai) {
            db_.AddRow("PBAI"_cc, {{"AIGR"_cc, group}, {"prct"_cc, weight}, {"PBPL"_cc, playId}});
            groups_[group].emplace_back(playId, weight);
        }
    }

    /// The play's motion choices, each a player of the set who has somewhere to go in motion.
    void AddMotionChoices(const FormationSet& set, const Play& play, int32_t design)
    {
        constexpr std::array<FourCc, 5> kPlayers = {"ply1"_cc, "ply2"_cc, "ply3"_cc, "ply4"_cc, "ply5"_cc};
        constexpr std::array<FourCc, 5> kWeights = {"per1"_cc, "per2"_cc, "per3"_cc, "per4"_cc, "per5"_cc};
        constexpr std::array<FourCc, 5> kDirections = {"dir1"_cc, "dir2"_cc, "dir3"_cc, "dir4"_cc, "dir5"_cc};
        tdb::DbValueList row{{"PLYL"_cc, design}};
        for (size_t n = 0; n < kPlayers.size(); ++n) {
            // The row has a fixed shape, so unused choices are filled with zeros rather than left
            // out.
            if (n >= play.motions.size()) {
                row.Add(kPlayers[n], 0);
                row.Add(kWeights[n], 0);
                row.Add(kDirections[n], 0);
                continue;
            }
            const MotionChoice& choice = play.motions[n];
            const size_t slot = SlotOf(set, choice.label, play.line);
            // The player needs a motion spot in the set, or the choice would send him nowhere.
            // Shift spots do not count.
            if (set.positions[slot].motions.empty())
                Fail(play.line, "`" + choice.label + "` has no motion spot in set \"" + set.name + "\"");
            row.Add(kPlayers[n], static_cast<int32_t>(slot));
            row.Add(kWeights[n], choice.weight);
            row.Add(kDirections[n], choice.direction);
        }
        db_.AddRow("PLCM"_cc, row);
    }

    // Place of the chosen option within its menu entry, counted from 0, which the hand-off script
    // is built with. The menus are built from the same inputs as in Preset, which has already
    // accepted the choice; the two must stay alike.
    int32_t OptionIndex(const FormationSet& set, size_t slot, const Play& play, const Assignment& assignment) const
    {
        float quarterbackY = -1.0f;
        for (const SetPosition& p : set.positions) {
            if (p.role == 0)
                quarterbackY = p.y;
        }
        const SetPosition& p = set.positions[slot];
        const match::DesignerPlayer player{p.x, p.y, p.role <= 2 ? static_cast<int32_t>(p.role) : 3, quarterbackY};
        for (const match::DesignerMenuEntry& entry : match::DesignerBuildOffenseMenus(player, CategoryOf(play.type))) {
            if (entry.name != assignment.entry)
                continue;
            for (size_t i = 0; i < entry.options.size(); ++i) {
                if (entry.options[i].label == assignment.option)
                    return static_cast<int32_t>(i);
            }
        }
        return 0;
    }

    /// A back who takes the ball gets the quarterback's hand-off or pitch, and is the play's key player.
    void ApplyHandOffRule(const Play& play, const FormationSet& set,
                          std::array<std::optional<DesignerScript>, kSlots>& scripts,
                          const std::array<int32_t, kSlots>& optionIndex, int32_t& keySlot)
    {
        if (!IsRun(play.type))
            return;
        // kSlots stands for no quarterback, being one past the last slot.
        size_t quarterback = kSlots;
        for (size_t slot = 0; slot < kSlots; ++slot) {
            if (set.positions[slot].role == 0)
                quarterback = slot;
        }
        for (size_t slot = 0; slot < kSlots; ++slot) {
            const uint8_t role = set.positions[slot].role;
            // Only halfbacks and fullbacks with a script of their own qualify. Other roles that
            // take the ball are passed over, as are backs without an assignment.
            if (!scripts[slot] || (role != 1 && role != 2))
                continue;
            const AssignmentCommand* take = Find(*scripts[slot], {kTakeHandOff, kTakePitch});
            if (take == nullptr)
                continue;
            // Set even when the quarterback already has a script: the key player follows from the
            // back alone.
            keySlot = static_cast<int32_t>(slot);
            // A quarterback's written assignment takes precedence. Otherwise his script is built
            // to match how the back takes the ball, by hand-off or by pitch.
            if (quarterback < kSlots && !scripts[quarterback])
                scripts[quarterback] =
                    match::HandOffQuarterbackScript(static_cast<uint8_t>(slot), Opcode(*take), optionIndex[slot]);
            // The lowest slot wins when two backs have a take command.
            return;
        }
    }

    // Sets the depth byte of the deep zone defenders as a group, since it depends on where all of
    // them line up. Only a script that starts with the deep zone command counts, and the byte is
    // replaced even in commands written out by hand.
    void ApplyCoverageDepthRule(const FormationSet& set, std::array<std::optional<DesignerScript>, kSlots>& scripts)
    {
        std::vector<size_t> deep;
        std::vector<float> xs;
        for (size_t slot = 0; slot < kSlots; ++slot) {
            if (scripts[slot] && !scripts[slot]->empty() && Opcode(scripts[slot]->front()) == kDeepZone) {
                deep.push_back(slot);
                xs.push_back(set.positions[slot].x);
            }
        }
        // Takes the x positions in slot order; the answer is read back by the same index, so
        // `deep` and `xs` must stay in step.
        const std::vector<uint8_t> depths = match::DeepZoneDepths(xs);
        for (size_t i = 0; i < deep.size(); ++i)
            (*scripts[deep[i]])[0].bytes[1] = depths[i];
    }

    // Runs the match's own load check on each script, so that a refusal shows up while compiling.
    // Every slot must already hold a script, because the optionals are read without a test.
    void CheckScripts(const Play& play, const FormationSet& set,
                      const std::array<std::optional<DesignerScript>, kSlots>& scripts) const
    {
        for (size_t slot = 0; slot < kSlots; ++slot) {
            const DesignerScript& script = *scripts[slot];
            // Has to precede the copy, which would otherwise write past the ten-entry array. Menu
            // and default scripts are first measured here; written ones were limited on reading.
            if (script.size() > 10)
                Fail(play.line, "`" + set.positions[slot].label + "` has more than 10 commands");
            // Starts all zero, so entries after the script's end are zero in the check.
            std::array<AssignmentCommand, 10> commands{};
            std::copy(script.begin(), script.end(), commands.begin());
            const match::AssignLoadCheck check = match::AssignCheckStoredAssignment(commands);
            if (check != match::AssignLoadCheck::Ok)
                Fail(play.line, "play \"" + play.name + "\": the commands of `" + set.positions[slot].label +
                                    "` would be refused as the book loads (" + std::to_string(static_cast<int>(check)) +
                                    ")");
        }
    }

    // Links audible slots to plays by name. The error names no line, since the book keeps only
    // slot and name.
    void AddAudibles()
    {
        for (const auto& [slot, name] : book_.audibles) {
            const auto found = playIds_.find(name);
            if (found == playIds_.end())
                throw Error(book_.file, "audible " + std::to_string(slot) + " names no play \"" + name + "\"");
            db_.AddRow("PBAU"_cc, {{"PBAU"_cc, slot}, {"FTYP"_cc, book_.offense ? 1 : 11}, {"PBPL"_cc, found->second}});
        }
    }

    const std::map<int32_t, FormationSet>& sets_;
    const Book& book_;
    DatabaseBuilder db_;
    // Ids of the sets already written, which makes AddSet harmless to repeat.
    std::set<int32_t> addedSets_;
    int32_t familyCount_ = 0;
    std::map<int32_t, int32_t> familyOrder_;
    IdCounter formations_{"formations", 4095};
    IdCounter plays_{"plays", 32767};
    // Numbered with NextFree rather than Next, because plays may bring their own design ids.
    IdCounter designs_{"designs", kMaxDesignId};
    IdCounter lists_{"assignment lists", kMaxListId};
    IdCounter positions_{"set positions", 2047};
    IdCounter variants_{"set variants", 2047};
    // Counts the spots of all sets in the book: eleven for each set, plus one for every motion and
    // shift spot.
    IdCounter alignments_{"alignments", 4095};
    std::map<std::string, int32_t> playIds_;
    // Plays by AI group, as pairs of play id and weight.
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> groups_;
};

}  // namespace

namespace {

// Reads what follows the word `motion`: name, x, y and an optional `preferred`. Other options may
// follow on the same line.
MotionSpot ReadMotionSpot(TextLine& line)
{
    MotionSpot spot;
    spot.name = line.Word("the motion spot's name");
    // The length is tested first, so the indexing and substr that follow stay within the name.
    // M3le passes; M6ri and M1up do not.
    const bool known = spot.name.size() == 4 && spot.name[0] == 'M' && spot.name[1] >= '1' && spot.name[1] <= '5' &&
                       (spot.name.substr(2) == "ri" || spot.name.substr(2) == "le");
    if (!known)
        line.Fail("a motion spot is M1ri to M5ri or M1le to M5le, not `" + spot.name + "`");
    spot.x = line.Real("the motion spot's x");
    spot.y = line.Real("the motion spot's y");
    spot.preferred = line.Accept("preferred");
    // Motion happens at or behind the ball, so y runs from -40 to 0, with both ends allowed.
    if (std::fabs(spot.x) > kMostSetX || spot.y < -kMostSetDepth || spot.y > 0)
        line.Fail("the motion spot lies off the field or beyond the ball");
    return spot;
}

ShiftSpot ReadShiftSpot(TextLine& line)
{
    ShiftSpot spot;
    spot.name = line.Word("the shift's name");
    if (std::find(kShiftNames.begin(), kShiftNames.end(), spot.name) == kShiftNames.end())
        line.Fail("a shift is DL_P, DL_S, DL_L, DL_R, LB_P, LB_S, LB_L, LB_R, Blit, Tigh or Loos, not `" + spot.name +
                  "`");
    spot.x = line.Real("the shift spot's x");
    spot.y = line.Real("the shift spot's y");
    // The opposite side from a motion spot: y must be above 0, and 0 itself is refused.
    if (std::fabs(spot.x) > kMostSetX || spot.y <= 0 || spot.y > kMostSetReach)
        line.Fail("the shift spot lies off the field or on the offense's side of the ball");
    return spot;
}

/// The set's variant names besides its own spots, each once.
size_t VariantNameCount(const FormationSet& set)
{
    std::set<std::string> names;
    for (const SetPosition& p : set.positions) {
        for (const MotionSpot& spot : p.motions)
            names.insert(spot.name);
        for (const ShiftSpot& spot : p.shifts)
            names.insert(spot.name);
    }
    return names.size();
}

}  // namespace

// Reads the sets file into a map by id. A `set` line opens a set and the eleven lines after it
// fill its slots in order, so a player's line number within the set is his slot. Checks on the
// whole set wait until the next `set` or the end of the file.
std::map<int32_t, FormationSet> ReadSets(const std::filesystem::path& file)
{
    std::map<int32_t, FormationSet> sets;
    // Points into the map. That holds while sets are added, because std::map never moves its
    // elements on insertion.
    FormationSet* current = nullptr;
    size_t filled = 0;
    // Closes the current set, if there is one. A wrong player count is reported at the line where
    // the next set starts, or at the set's own line when the file has ended.
    const auto finish = [&](const TextLine* at) {
        if (current != nullptr && filled != kSlots) {
            if (at != nullptr)
                at->Fail("set \"" + current->name + "\" has " + std::to_string(filled) + " players, not 11");
            throw Error(file, current->line,
                        "set \"" + current->name + "\" has " + std::to_string(filled) + " players, not 11");
        }
        if (current != nullptr) {
            // Reads all eleven slots, so it has to follow the count check.
            const std::string fault = SlotOrderFault(*current);
            if (!fault.empty())
                throw Error(file, current->line, "set \"" + current->name + "\": " + fault);
            if (VariantNameCount(*current) > kMostSetVariants)
                throw Error(file, current->line,
                            "set \"" + current->name + "\" names more than " + std::to_string(kMostSetVariants) +
                                " motion spots and shifts");
        }
    };
    for (TextLine& line : ReadLines(file)) {
        if (line.Accept("set")) {
            // Must run before `current` moves on, or the previous set would go unchecked.
            finish(&line);
            const int32_t id = line.Integer("the set id", 1, 254);
            if (sets.contains(id))
                line.Fail("set " + std::to_string(id) + " is given twice");
            FormationSet set;
            set.id = id;
            set.name = line.Word("the set's name");
            set.file = file;
            set.line = line.Number();
            while (!line.AtEnd()) {
                if (line.Accept("flip"))
                    set.flip = true;
                else if (line.Accept("type"))
                    set.type = line.Integer("the set type", 0, 255);
                else
                    line.Fail("unknown set option `" + line.Word("") + "`");
            }
            current = &sets.emplace(id, std::move(set)).first->second;
            filled = 0;
            continue;
        }
        if (current == nullptr)
            line.Fail("expected `set`");
        // Stops a twelfth player before positions[filled] would reach past the array.
        if (filled == kSlots)
            line.Fail("set \"" + current->name + "\" has more than 11 players");
        SetPosition& p = current->positions[filled];
        p.label = line.Word("the player's label");
        // SlotOf finds players by label and would never reach the second of two equal ones.
        for (size_t i = 0; i < filled; ++i) {
            if (current->positions[i].label == p.label)
                line.Fail("two players of the set are `" + p.label + "`");
        }
        p.role = RoleCode(line, line.Word("the role"));
        p.eligibility = EligibilityCode(line, line.Word("the eligibility"));
        p.x = line.Real("x");
        p.y = line.Real("y");
        p.stance = line.Integer("the stance", 1, 6);
        // Options come in any order, and `motion` and `shift` may be repeated; a repeated `order`
        // or `facing` replaces the earlier value.
        while (!line.AtEnd()) {
            if (line.Accept("order"))
                p.order = line.Integer("the order", 1, 11);
            else if (line.Accept("facing"))
                p.facing = line.Integer("the facing", 0, 359);
            else if (line.Accept("motion"))
                p.motions.push_back(ReadMotionSpot(line));
            else if (line.Accept("shift"))
                p.shifts.push_back(ReadShiftSpot(line));
            else
                line.Fail("unknown player option `" + line.Word("") + "`");
        }
        // One name may give a player one spot only, since a variant holds a single place for him.
        // Motions and shifts share this set, and its size is then the player's variant count.
        std::set<std::string> named;
        for (const MotionSpot& spot : p.motions)
            if (!named.insert(spot.name).second)
                line.Fail("the player has two `" + spot.name + "` spots");
        for (const ShiftSpot& spot : p.shifts)
            if (!named.insert(spot.name).second)
                line.Fail("the player has two `" + spot.name + "` spots");
        if (named.size() > kMostPlayerVariants)
            line.Fail("a player has at most " + std::to_string(kMostPlayerVariants) + " motion spots and shifts");
        // Spots are taken from the ball; a kick-off's returners wait some 60 yards beyond the tee.
        if (std::fabs(p.x) > kMostSetX || p.y < -kMostSetDepth || p.y > kMostSetReach)
            line.Fail("the player stands off the field");
        // Raised last, so the duplicate search above looks only at earlier players.
        ++filled;
    }
    // No further `set` line closes the last set, so it is done here.
    finish(nullptr);
    return sets;
}

// The parsed book is a local that the builder refers to, so building must finish before this
// returns; the result holds its own values.
BuiltBook BuildBook(const Schema& schema, const std::map<int32_t, FormationSet>& sets,
                    const std::filesystem::path& file)
{
    const Book book = ReadBook(file);
    return BookBuilder(schema, sets, book).Build();
}

}  // namespace content::playbooks
