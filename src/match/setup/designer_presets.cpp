/*
 * Builds the menus of ready-made assignments offered to a player in the play designer, and the
 * four-byte command scripts behind each option. The two menu builders choose a set from the
 * player's position, his group and the play category; helpers then add entries whose scripts come
 * from packed bytes or from the shared geometry in LeadLeg and RouteScript. DesignerFindOption
 * picks an option out of a built list by name. The script that matches a hand-off for the
 * quarterback and the depth values of the deep defenders are computed separately. The code keeps
 * no mutable state, so each result depends on its arguments alone.
 */
#include "match/setup/designer_presets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace match {
namespace {

constexpr uint8_t kEnd = kAssignLastMark;
// Angle units per degree, a full turn being 2^24 units. The value lies slightly above 2^24 / 360,
// so 90 degrees truncates to 4194304 and not to one unit less; AssignEncode's shift by 17 then
// gives 32, where 4194303 would give 31.
constexpr double kAnglePerDegree = 46603.37890625;
constexpr core::Angle kAngleMask = 0xFFFFFF;
constexpr float kInside = 3.5f;
constexpr float kWide = 5.0f;
constexpr float kLineDepth = -1.5f;
constexpr float kBackfieldDepth = -3.0f;
constexpr float kShallowBack = 4.5f;

// Values for the first byte of a command, which is ORed with the end mark on the last command of a
// script. The other three bytes change meaning with the opcode: a leg holds distance, direction
// and amount, a pass block holds a time, a zone or man command holds small selectors.
// HandOffQuarterbackScript also writes opcode 4, which has no name here.
enum Opcode : uint8_t {
    kRunWithBall = 1,
    kPassRush = 2,
    kMoveTo = 3,
    kPassPlay = 18,
    kRouteLeg = 19,
    kRouteCut = 20,
    kGetOpen = 21,
    kManCoverage = 22,
    kPitchTo = 25,
    kHandOffTo = 26,
    kTakeHandOff = 27,
    kBlitzLeg = 30,
    kPassBlock = 31,
    kRunBlock = 33,
    kFlatZone = 37,
    kHookZone = 38,
    kCurlFlatZone = 39,
    kDeepZone = 40,
    kMoveToPoint = 47,
    kBlitzWait = 48,
    kHold = 51,
    kRunStyle = 52,
    kTakePitch = 67,
    kQbSpy = 84,
    kLookBackLeg = 90,
};

AssignmentCommand Raw(uint8_t b0, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0)
{
    return AssignmentCommand{{b0, b1, b2, b3}};
}

// Degrees grow from 0 on the +x side through 90 straight upfield to 180 on the -x side. Five yards
// at 90 degrees become the bytes 40, 32 and 255 after the opcode.
AssignmentCommand Leg(float yards, double degrees)
{
    return AssignEncode(kRouteLeg, yards, DesignerDegrees(degrees), 1.0f);
}

AssignmentCommand Cut(uint8_t side, uint8_t kind)
{
    return Raw(kRouteCut, side, kind, 0);
}

AssignmentCommand HoldCommand()
{
    return Raw(kHold, 64, 0, 0);
}

// Carries the end mark itself, so it must be the last command of a script, and a script that
// closes with it needs no call to Ended.
AssignmentCommand Open()
{
    return Raw(kGetOpen | kEnd);
}

/// The script's last command carries the end mark.
DesignerScript Ended(DesignerScript script)
{
    // Calling back() on an empty vector is undefined, so an empty script is returned as it came,
    // without an end mark.
    if (!script.empty())
        script.back().bytes[0] |= kEnd;
    return script;
}

// The text is cut to 31 characters if a label grows longer. The format must hold a floating-point
// conversion; integer labels go through FormatInt, because printf-style arguments must match their
// conversion exactly.
std::string Format(const char* format, double value)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

std::string FormatInt(const char* format, int32_t value)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

DesignerMenuEntry QuarterbackMenu(DesignerCategory category)
{
    DesignerMenuEntry entry{"QB Move", {}, false};
    entry.options.push_back({"Sneak", {Raw(kMoveTo, 8, 32, 255), Raw(kRunWithBall | kEnd)}});
    if (category == DesignerCategory::Pass) {
        // The distance byte counts eighths of a yard, so drops of 1, 2 and 3 yards give 8, 16 and
        // 24. Direction 96 is three quarters of the 128-step turn, which is straight back.
        for (const int32_t d : {1, 2, 3})
            entry.options.push_back({Format("Drop %.0f Yards", d),
                                     {Raw(kMoveTo, static_cast<uint8_t>(d * 8), 96, 255), Raw(kPassPlay | kEnd)}});
    }
    return entry;
}

// The index doubles as the hole number passed to LeadLeg, where even holes lie at positive x and
// odd ones at negative x. Reordering these labels, or kRunLabels, would attach them to scripts
// that run elsewhere.
constexpr std::array<const char*, 10> kLeadLabels = {
    "Lead Rt",     "Lead Lt",         "Lead Wide Rt",    "Lead Wide Lt", "Lead Off Rt",
    "Lead Off Lt", "Lead Outside Rt", "Lead Outside Lt", "Lead Far Rt",  "Lead Far Lt",
};

DesignerMenuEntry BlockEntry(const DesignerPlayer& player)
{
    DesignerMenuEntry entry{"Block", {}, false};
    entry.options.push_back({"Run Block", {Raw(kRunBlock | kEnd)}});
    entry.options.push_back({"Pass Block", {Raw(kPassBlock | kEnd)}});
    if (player.x < -kWide || player.x > kWide || player.y <= kLineDepth) {
        float x = player.x;
        float y = player.y;
        // LeadLeg gives nothing beyond 3.5 yards from the middle, so such a player borrows the
        // path of a back at (0, -4.5). This keeps the lead scripts from coming out empty for him.
        if (x < -kInside || x > kInside) {
            x = 0.0f;
            y = -4.5f;
        }
        for (int32_t k = 0; k < static_cast<int32_t>(kLeadLabels.size()); ++k) {
            DesignerScript script;
            if (const std::optional<AssignmentCommand> leg = LeadLeg(x, y, k)) {
                AssignmentCommand first = *leg;
                first.bytes[0] = kMoveToPoint;
                script.push_back(first);
                // Holes 4 and up take a second leg from a deep enough spot, aimed at the next hole
                // inward on the same side: hole 6 is followed by hole 4. Both legs are computed
                // from the starting spot, not from where the first one ends.
                if (k > 3 && y < -3.0f) {
                    if (const std::optional<AssignmentCommand> second = LeadLeg(x, y, k - 2)) {
                        AssignmentCommand next = *second;
                        next.bytes[0] = kMoveToPoint;
                        script.push_back(next);
                    }
                }
            }
            entry.options.push_back({kLeadLabels[static_cast<size_t>(k)], Ended(script)});
        }
        return entry;
    }
    entry.options.push_back(
        {"Pull Lt", {Raw(kMoveToPoint, 16, 74, 255), Raw(kMoveToPoint, 72, 62, 255), Raw(kRunBlock | kEnd)}});
    entry.options.push_back(
        {"Pull Rt", {Raw(kMoveToPoint, 16, 117, 255), Raw(kMoveToPoint, 72, 1, 255), Raw(kRunBlock | kEnd)}});
    entry.options.push_back({"Screen Lt",
                             {Raw(kPassBlock, 16, 2, 0), Raw(kMoveToPoint, 16, 74, 255), Raw(kMoveToPoint, 72, 62, 255),
                              Raw(kMoveToPoint | kEnd, 8, 32, 255)}});
    entry.options.push_back({"Screen Rt",
                             {Raw(kPassBlock, 16, 2, 0), Raw(kMoveToPoint, 16, 117, 255), Raw(kMoveToPoint, 72, 1, 255),
                              Raw(kMoveToPoint | kEnd, 8, 32, 255)}});
    return entry;
}

// One route family with its three lengths in yards. The cut and type columns are passed to
// RouteScript; backfield players use backName and backType, which differ from the plain columns
// for Streak/Go and Curl/Hook.
struct RouteRow {
    const char* name;
    const char* backName;
    std::array<int32_t, 3> distances;
    int32_t cut;
    int32_t type;
    int32_t backType;
};
constexpr std::array<RouteRow, 6> kRoutes = {{
    {"Post", "Post", {5, 10, 15}, 1, 0, 0},
    {"Corner", "Corner", {5, 10, 15}, 1, 1, 1},
    {"Streak", "Go", {10, 15, 20}, 0, 2, 2},
    {"Curl", "Hook", {4, 8, 12}, 0, 3, 4},
    {"In", "In", {5, 10, 15}, 2, 0, 0},
    {"Out", "Out", {5, 10, 15}, 2, 1, 1},
}};

void AddBlockThenRelease(std::vector<DesignerMenuEntry>& menus)
{
    const auto entry = [&](const char* name, const char* label, auto build) {
        DesignerMenuEntry e{name, {}, false};
        for (const float b : {1.5f, 2.5f}) {
            // The pass block's first operand counts 1/32 seconds: 1.5 seconds become 48 and 2.5
            // become 80. A byte holds just under 8 seconds, so a longer block would not fit.
            const auto blockByte = static_cast<uint8_t>(b * 32.0f);
            e.options.push_back({Format(label, b), build(blockByte)});
        }
        menus.push_back(std::move(e));
    };
    entry("Block/Swing Rt", "%.1f sec - Swing", [](uint8_t t) {
        return DesignerScript{Raw(kPassBlock, t), Raw(kRouteLeg, 48, 59, 204), Cut(2, 11), HoldCommand(), Open()};
    });
    entry("Block/Swing Lt", "%.1f sec - Swing", [](uint8_t t) {
        return DesignerScript{Raw(kPassBlock, t), Raw(kRouteLeg, 48, 4, 204), Cut(1, 11), HoldCommand(), Open()};
    });
    entry("Block/Flat Rt", "%.1f sec - Flat", [](uint8_t t) {
        return DesignerScript{Raw(kMoveTo, 24, 16, 255), Raw(kPassBlock, t), Raw(kLookBackLeg, 96, 56, 2),
                              Raw(kRouteLeg, 96, 64, 255), Open()};
    });
    entry("Block/Flat Lt", "%.1f sec - Flat", [](uint8_t t) {
        return DesignerScript{Raw(kMoveTo, 24, 48, 255), Raw(kPassBlock, t), Raw(kLookBackLeg, 96, 56, 2),
                              Raw(kRouteLeg, 96, 0, 255), Open()};
    });
    entry("Block/Screen Rt", "%.1f sec - Screen", [](uint8_t t) {
        return DesignerScript{Raw(kMoveTo, 24, 16, 255), Raw(kPassBlock, t), Raw(kLookBackLeg, 96, 56, 2), Open()};
    });
    entry("Block/Screen Lt", "%.1f sec - Screen", [](uint8_t t) {
        return DesignerScript{Raw(kMoveTo, 24, 48, 255), Raw(kPassBlock, t), Raw(kLookBackLeg, 96, 56, 2), Open()};
    });
    entry("Block/Streak", "%.1fsec - Streak", [](uint8_t t) {
        return DesignerScript{Raw(kPassBlock, t, 2), Raw(kRouteLeg, 120, 32, 255), Open()};
    });
}

void AddDoubleMoves(std::vector<DesignerMenuEntry>& menus, float x)
{
    const bool right = x >= 0.0f;
    // Takes the opening leg by value and appends the cut, 20 yards straight upfield and the
    // closing command, so both double moves share one ending.
    const auto upAfter = [&](DesignerScript script) {
        script.push_back(Raw(kRouteCut, 0, right ? 2 : 1, 0));
        script.push_back(Leg(20, 90));
        script.push_back(Open());
        return script;
    };
    DesignerMenuEntry outUp{"Out and Up", {}, false};
    DesignerMenuEntry slantGo{"Slant and Go", {}, false};
    for (const int32_t d : {5, 10}) {
        const std::string label = FormatInt("%d yards", d);
        outUp.options.push_back({label, upAfter({Leg(static_cast<float>(d), right ? 0 : 180)})});
        slantGo.options.push_back({label, upAfter({Leg(static_cast<float>(d), right ? 45 : 135)})});
    }
    menus.push_back(std::move(outUp));
    menus.push_back(std::move(slantGo));
    for (const int32_t r : {1, 2}) {
        DesignerMenuEntry entry{r == 1 ? "Curl and Go Rt" : "Curl and Go Lt", {}, false};
        // The three short legs turn by h and back again. For the Lt entry h is 45, which gives
        // 135, 180 and 135 degrees before the final leg goes upfield at 90.
        const double h = r == 1 ? 315.0 : 45.0;
        for (const int32_t d : {5, 10}) {
            entry.options.push_back({FormatInt("%d yards", d),
                                     {Leg(static_cast<float>(d), 90), Leg(2, h + 90), Leg(2, 2 * h + 90),
                                      Leg(2, h + 90), Cut(static_cast<uint8_t>(3 - r), 1), Leg(20, 90), Open()}});
        }
        menus.push_back(std::move(entry));
    }
}

// Builds a first leg of d yards, a middle leg of 4 and a last leg of 7, each leaning 45 degrees to
// one side. u picks the side of the first leg (1 for 45 degrees, 2 for 135), while v settles where
// the last one goes: 1 away from the middle, 0 towards it, whichever side the player stands on.
DesignerScript ZigScript(float x, float d, int32_t u, int32_t v)
{
    double a = u == 1 ? 45.0 : 135.0;
    const int32_t e = (u == 1 && x >= 0.0f) || (u == 2 && x < 0.0f) ? 1 : 0;
    DesignerScript script{Leg(d, a)};
    // e is 1 when the first leg leads away from the middle. The last leg always leans opposite to
    // the middle one, so when e already equals v an extra cut is needed first. With x = 5, u = 1
    // and v = 1 the legs run at 45, 135 and 45 degrees; with x = -5 there is no extra cut and they
    // run at 45, 45 and 135.
    if (e == v) {
        if (u == 2) {
            u = 1;
            a = 45.0;
        } else {
            u = 2;
            a = 135.0;
        }
        script.push_back(Cut(static_cast<uint8_t>(u), 2));
    }
    script.push_back(Leg(4, a));
    const uint8_t w = u == 2 ? 1 : 2;
    const double b = u == 2 ? 45.0 : 135.0;
    script.push_back(Cut(w, 2));
    script.push_back(Leg(7, b));
    script.push_back(Open());
    return script;
}

void AddZigMoves(std::vector<DesignerMenuEntry>& menus, float x)
{
    struct ZigRow {
        const char* name;
        int32_t u;
        int32_t v;
    };
    constexpr std::array<ZigRow, 4> kZigs = {
        {{"Whip/Zig Out", 1, 1}, {"Whip/Zig In", 2, 0}, {"Flag-Post", 1, 0}, {"Fade-Post", 2, 1}}};
    for (const ZigRow& row : kZigs) {
        DesignerMenuEntry entry{row.name, {}, false};
        for (const int32_t d : {3, 5})
            entry.options.push_back({FormatInt("%d yards", d), ZigScript(x, static_cast<float>(d), row.u, row.v)});
        menus.push_back(std::move(entry));
    }
}

void AddReceiverSet(std::vector<DesignerMenuEntry>& menus, const DesignerPlayer& player, bool backForm)
{
    menus.push_back(BlockEntry(player));
    for (const RouteRow& row : kRoutes) {
        DesignerMenuEntry entry{backForm ? row.backName : row.name, {}, false};
        for (const int32_t d : row.distances)
            entry.options.push_back(
                {FormatInt("%d Yards", d),
                 RouteScript(player.x, player.y, static_cast<float>(d), row.cut, backForm ? row.backType : row.type)});
        menus.push_back(std::move(entry));
    }
    AddBlockThenRelease(menus);
    AddDoubleMoves(menus, player.x);
    AddZigMoves(menus, player.x);
}

void AddBackExtras(std::vector<DesignerMenuEntry>& menus, const DesignerPlayer& player)
{
    menus.push_back({"Flats",
                     {{"Flats Lt", {Leg(1.5f, 105), Leg(1, 135), Leg(6, 170), Open()}},
                      {"Flats Lt Cut Up", {Leg(2, 135), Leg(5, 175), Leg(2, 135), Leg(15, 90), Open()}},
                      {"Flats Rt", {Leg(1.5f, 80), Leg(1, 45), Leg(6, 10), Open()}},
                      {"Flats Rt Cut Up", {Leg(2, 45), Leg(5, 5), Leg(2, 45), Leg(15, 90), Open()}}},
                     false});
    menus.push_back({"Swing",
                     {{"Swing Lt", {Leg(5, 180), Leg(4, 140), Leg(2, 120), Open()}},
                      {"Swing Rt", {Leg(2, 15), Leg(6, 10), Leg(2, 40), Open()}}},
                     false});
    menus.push_back({"Screen",
                     {{"Screen Lt", {Leg(6.5f, 175), Cut(1, 11), HoldCommand(), Open()}},
                      {"Screen Rt", {Leg(6.5f, 5), Cut(2, 11), HoldCommand(), Open()}}},
                     false});
    menus.push_back({"Vertical",
                     {{"15 yard Post", RouteScript(player.x, player.y, 15, 1, 0)},
                      {"15 yard Corner", RouteScript(player.x, player.y, 15, 1, 1)},
                      {"Streak", RouteScript(player.x, player.y, 20, 0, 2)}},
                     false});
}

constexpr std::array<const char*, 10> kRunLabels = {
    "Dive Rt",       "Dive Lt",    "Sprint Rt",  "Sprint Lt", "Off Tackle Rt",
    "Off Tackle Lt", "Outside Rt", "Outside Lt", "Sweep Rt",  "Sweep Lt",
};

// Three LeadLeg results are reused with some bytes replaced: the opening command keeps the
// direction but holds the run style p in place of a distance, and the taking command keeps the
// whole path under opcode q. Beyond 3.5 yards from the middle these steps drop out;
// DesignerBuildOffenseMenus offers the runs to inside backs only.
DesignerScript RunPathScript(const DesignerPlayer& player, int32_t j, uint8_t p, uint8_t q, bool delay, bool backStep)
{
    DesignerScript script;
    if (delay) {
        script.push_back(Raw(kHold, 24, 0, 0));
    } else if (const std::optional<AssignmentCommand> style = LeadLeg(player.x, player.y, j)) {
        AssignmentCommand first = *style;
        first.bytes[0] = kRunStyle;
        first.bytes[1] = p;
        script.push_back(first);
    }
    // Only the two dives get the extra step, a quarter yard (2 eighths) towards the next hole out
    // on the same side, before the path turns to hole j.
    if (backStep && (j == 0 || j == 1)) {
        if (const std::optional<AssignmentCommand> step = LeadLeg(player.x, player.y, j + 2)) {
            AssignmentCommand second = *step;
            second.bytes[1] = 2;
            script.push_back(second);
        }
    }
    if (const std::optional<AssignmentCommand> take = LeadLeg(player.x, player.y, j)) {
        AssignmentCommand path = *take;
        path.bytes[0] = q;
        script.push_back(path);
    }
    script.push_back(Raw(kRunWithBall | kEnd));
    return script;
}

void AddRunSet(std::vector<DesignerMenuEntry>& menus, const DesignerPlayer& player)
{
    menus.push_back(BlockEntry(player));
    // A back no more than 4.5 yards behind the quarterback loses some inside runs: Back Step then
    // starts at Sprint Rt and Delay at Outside Rt. With the quarterback at -1 and the back at -5
    // the gap is 4, so he counts as shallow.
    const bool shallow = player.quarterbackY - player.y <= kShallowBack;
    struct RunRow {
        const char* name;
        uint8_t p;
        uint8_t q;
        int32_t start;
        bool delay;
        bool backStep;
    };
    const std::array<RunRow, 6> rows = {{
        {"Receive Pitch", 6, kTakePitch, 4, false, false},
        {"Counter Step", 3, kTakeHandOff, 4, false, false},
        {"Shuffle Step", 0, kTakeHandOff, 0, false, false},
        {"Back Step", 1, kTakeHandOff, shallow ? 2 : 0, false, true},
        {"Hop Step", 2, kTakeHandOff, 0, false, false},
        {"Delay", kHold, kTakeHandOff, shallow ? 6 : 0, true, false},
    }};
    for (const RunRow& row : rows) {
        DesignerMenuEntry entry{row.name, {}, false};
        for (int32_t j = row.start; j < static_cast<int32_t>(kRunLabels.size()); ++j)
            entry.options.push_back(
                {kRunLabels[static_cast<size_t>(j)], RunPathScript(player, j, row.p, row.q, row.delay, row.backStep)});
        menus.push_back(std::move(entry));
    }
}

// The mask folds the angle into one turn of 24 bits, so a negative angle becomes its positive
// equivalent and AssignEncode's shift yields 0 to 127.
core::Angle DirectionOf(float dx, float dy)
{
    return core::AngleAtan2(dy, dx) & kAngleMask;
}

}  // namespace

// Packs a move into bytes: distance in eighths of a yard, direction in 128 steps a turn, amount as
// a fraction of 255. Out-of-range distances and amounts are clamped, not wrapped, so anything from
// 31.875 yards up is stored as 255. Fractions are cut off: 3.04 yards become 24, which is 3 yards.
AssignmentCommand AssignEncode(uint8_t opcode, float distance, core::Angle angle, float amount)
{
    const float eighths = std::clamp(std::trunc(distance * 8.0f), 0.0f, 255.0f);
    const float scaled = amount < 0.0f ? 0.0f : amount > 1.0f ? 255.0f : std::trunc(amount * 255.0f);
    return Raw(opcode, static_cast<uint8_t>(eighths), static_cast<uint8_t>((angle >> 17) & 0xFF),
               static_cast<uint8_t>(scaled));
}

core::Angle DesignerDegrees(double degrees)
{
    return static_cast<core::Angle>(std::trunc(degrees * kAnglePerDegree));
}

// Aims from the player's spot at a hole, at half his depth. Even holes lie at 0.5, 2, 3.5, 5 and
// 6.5 yards, odd ones at -1, -2, -3, -4 and -5. From (0, -6) to hole 0 the offset is (0.5, 3),
// about 3.04 yards long; the length is held between 1.5 and 4 yards. Callers must handle the empty
// result for a player outside 3.5 yards.
std::optional<AssignmentCommand> LeadLeg(float x, float y, int32_t hole)
{
    if (x < -kInside || x > kInside)
        return std::nullopt;
    const float k = static_cast<float>(hole);
    const float tx = hole % 2 == 0 ? 0.75f * k + 0.5f : -0.5f * k - 0.5f;
    const float ty = 0.5f * y;
    const float dx = tx - x;
    const float dy = ty - y;
    const float length = std::clamp(std::sqrt(dx * dx + dy * dy), 1.5f, 4.0f);
    return AssignEncode(kRouteLeg, length, DirectionOf(dx, dy), 1.0f);
}

// Works like LeadLeg but starts its targets at 0.75 and -1.25 yards, has no limit on x and never
// gives a leg under 2.5 yards. From (0, 10) with kind 0 the distance is about 5.06 yards, which is
// cut to 4.
DesignerScript BlitzLeg(float x, float y, int32_t kind)
{
    const float k = static_cast<float>(kind);
    const float tx = kind % 2 == 0 ? 0.75f * k + 0.75f : -0.5f * k - 0.75f;
    const float ty = 0.5f * y;
    const float dx = tx - x;
    const float dy = ty - y;
    const float length = std::clamp(std::sqrt(dx * dx + dy * dy), 2.5f, 4.0f);
    DesignerScript script;
    // A wait comes first only for a rusher who is both outside 3.5 yards and more than half a yard
    // from depth 1.625. Its value shrinks with depth: 22 at y = 8, and at most 50.
    if (std::fabs(y - 1.625f) > 0.5f && std::fabs(x) > kInside)
        script.push_back(Raw(kBlitzWait, static_cast<uint8_t>(std::min(std::trunc(30.0f - y), 50.0f)), 0, 0));
    script.push_back(AssignEncode(kBlitzLeg, length, DirectionOf(dx, dy), 1.0f));
    script.push_back(Raw(kPassRush | kEnd));
    return script;
}

// Assembles a route as an optional lead step, a straight stem and a break. Side 1 breaks towards
// positive x and side 2 towards negative x; type 1 breaks away from the middle, the others towards
// it, with x = 0 counted as positive. Thus (10, 0) with distance 15, cut 1 and type 0 gives 15
// yards upfield, a cut, 10 yards at 135 degrees and the closing command.
DesignerScript RouteScript(float x, float y, float distance, int32_t cut, int32_t type)
{
    const uint8_t side = type == 1 ? (x >= 0.0f ? 1 : 2) : (x >= 0.0f ? 2 : 1);
    const float breakLength = type == 2 ? 0.0f : 10.0f;
    DesignerScript script;
    // Passing side as the hole sends the step opposite to the break: side 1 aims at -1 and side 2
    // at 2. Players wider than 3.5 yards start straight with the stem.
    const auto lead = [&] {
        if (const std::optional<AssignmentCommand> leg = LeadLeg(x, y, side))
            script.push_back(*leg);
    };
    const auto stem = [&] {
        if (distance > 0.0f)
            script.push_back(Leg(distance, 90));
    };
    if (type == 3) {
        lead();
        stem();
        script.push_back(Cut(side, 5));
        script.push_back(HoldCommand());
        script.push_back(Open());
        return script;
    }
    // The backfield form of the curl skips the lead step and puts a short leg on each side of the
    // hold.
    if (type == 4) {
        const double h = side == 1 ? 315.0 : 45.0;
        stem();
        script.push_back(Cut(side, 5));
        script.push_back(Leg(2, h + 90));
        script.push_back(HoldCommand());
        script.push_back(Leg(2, 3 * h + 90));
        script.push_back(Open());
        return script;
    }
    lead();
    stem();
    if (breakLength > 0.0f) {
        script.push_back(Cut(side, static_cast<uint8_t>(cut)));
        const double a = side == 2 ? (cut != 2 ? 135.0 : 180.0) : (cut != 2 ? 45.0 : 0.0);
        script.push_back(Leg(breakLength, a));
    }
    script.push_back(Open());
    return script;
}

// The order of the tests matters: the quarterback leaves first, then backs, then inside linemen,
// and whoever remains gets the receiver set. Runs are offered only to groups 1 and 2 in a run
// play; other backs get routes in their backfield form plus the extras. Categories other than pass
// and run give an empty list.
std::vector<DesignerMenuEntry> DesignerBuildOffenseMenus(const DesignerPlayer& player, DesignerCategory category)
{
    std::vector<DesignerMenuEntry> menus;
    if (category != DesignerCategory::Pass && category != DesignerCategory::Run)
        return menus;
    if (player.group == kDesignerQuarterback) {
        menus.push_back(QuarterbackMenu(category));
        return menus;
    }
    const bool inside = player.x >= -kInside && player.x <= kInside;
    const bool backfield = player.y <= player.quarterbackY && player.y < kBackfieldDepth && inside;
    if (backfield) {
        if (category == DesignerCategory::Run && (player.group == 1 || player.group == 2)) {
            AddRunSet(menus, player);
        } else {
            AddReceiverSet(menus, player, true);
            AddBackExtras(menus, player);
        }
        return menus;
    }
    if (inside && player.y > kLineDepth) {
        menus.push_back(BlockEntry(player));
        return menus;
    }
    AddReceiverSet(menus, player, false);
    return menus;
}

std::vector<DesignerMenuEntry> DesignerBuildDefenseMenus(const DesignerPlayer& player, DesignerCategory category)
{
    std::vector<DesignerMenuEntry> menus;
    if (category != DesignerCategory::ZoneDefense && category != DesignerCategory::ManDefense)
        return menus;
    menus.push_back({"Flat Zone",
                     {{"Flat Rt", {Raw(kFlatZone | kEnd, 9, 1, 0)}}, {"Flat Lt", {Raw(kFlatZone | kEnd, 10, 2, 0)}}},
                     false});
    const auto hookByte = static_cast<uint8_t>((DirectionOf(player.x, player.y) >> 17) & 0xFF);
    menus.push_back({"Hook Zone", {{"", {Raw(kHookZone | kEnd, 0, hookByte, 0)}}}, true});
    menus.push_back({"Curl Flat Zone",
                     {{"Curl Flat Rt", {Raw(kCurlFlatZone | kEnd, 11, 1, 0)}},
                      {"Curl Flat Lt", {Raw(kCurlFlatZone | kEnd, 12, 2, 0)}}},
                     false});
    menus.push_back({"Deep Zone", {{"", {Raw(kDeepZone | kEnd, 3, 0, 0)}}}, true});
    menus.push_back({"QB Spy", {{"", {Raw(kQbSpy | kEnd)}}}, true});
    DesignerMenuEntry man{"Man Coverage", {}, false};
    // Divides the field into bands 11 yards wide: x = -10 gives 1, x = 0 gives 2 and x = 10 gives
    // 3. Results outside 1 to 3 fall back to the middle band, as for x = 20, which computes to 4.
    const int32_t zone = static_cast<int32_t>(std::trunc((player.x + 15.0f) / 11.0f)) + 1;
    const auto z = static_cast<uint8_t>(zone >= 1 && zone <= 3 ? zone : 2);
    for (uint8_t i = 0; i <= 5; ++i)
        man.options.push_back(
            {i == 0 ? std::string("Deepest Man") : FormatInt("Man WR%d", i), {Raw(kManCoverage | kEnd, i, 3, z)}});
    menus.push_back(std::move(man));
    // The blitz paths start from the fixed spot (0, 10), not from the player's own, so they are
    // the same for every defender and hold no wait.
    menus.push_back(
        {"Blitz",
         {{"Blitz Middle", BlitzLeg(0, 10, 0)}, {"Blitz Lt", BlitzLeg(0, 10, 6)}, {"Blitz Rt", BlitzLeg(0, 10, 7)}},
         false});
    return menus;
}

// A direct entry answers with its first option and ignores the label asked for. The result points
// into menus, so it is valid only while that vector lives and stays unchanged; null means nothing
// matched.
const DesignerMenuOption* DesignerFindOption(const std::vector<DesignerMenuEntry>& menus, std::string_view entry,
                                             std::string_view option)
{
    for (const DesignerMenuEntry& e : menus) {
        if (e.name != entry)
            continue;
        if (e.direct)
            return e.options.empty() ? nullptr : &e.options[0];
        for (const DesignerMenuOption& o : e.options) {
            if (o.label == option)
                return &o;
        }
    }
    return nullptr;
}

// Any opcode other than the pitch is treated as a hand-off. An odd direction gives 2 and an even
// one 1, the same split that separates Lt from Rt in the run labels. Pass the opcode the back's
// own script uses, so that both players perform the same exchange.
DesignerScript HandOffQuarterbackScript(uint8_t backSlot, uint8_t takeOpcode, int32_t direction)
{
    DesignerScript script;
    if (takeOpcode == kTakePitch)
        script.push_back(Raw(kPitchTo, backSlot, 2, 0));
    else
        script.push_back(Raw(kHandOffTo, backSlot, 0, direction % 2 != 0 ? 2 : 1));
    script.push_back(Raw(4 | kEnd, 24, 96, 127));
    return script;
}

// Ranks the deep defenders by x and returns one value for each, in the order of the input. Fewer
// than two all get 3, and that early return also keeps n - 2 below from wrapping around.
std::vector<uint8_t> DeepZoneDepths(const std::vector<float>& deepXs)
{
    const size_t n = deepXs.size();
    std::vector<uint8_t> depths(n, 3);
    if (n < 2)
        return depths;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    // A player counts as after another when his x is more than half a yard greater; equal ones keep slot order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < n; ++i) {
            // Only neighbours are compared, and closeness within half a yard does not carry along
            // a chain: 0.8, 0.4 and 0 stay as they are. Such a comparison is no strict weak
            // ordering, so std::sort could not be given it.
            if (deepXs[order[i]] > deepXs[order[i + 1]] + 0.5f) {
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
        }
    }
    // Two players get 0 and 1, three get 2 to 4, four get 5 to 8, and a fifth starts again at 5.
    // For x values 10, -10 and 0 the order is slots 1, 2, 0, so the result is 4, 2, 3.
    const size_t k = std::min<size_t>(n - 2, 2);
    constexpr std::array<uint8_t, 3> kBase = {0, 2, 5};
    for (size_t i = 0; i < n; ++i)
        depths[order[i]] = static_cast<uint8_t>(kBase[k] + i % (k + 2));
    return depths;
}

}  // namespace match
