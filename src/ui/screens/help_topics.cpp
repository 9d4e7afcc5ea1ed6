/*
 * Serves help texts in two ways: a browser that walks from a root list to a group and on to a
 * topic, and popups that introduce a topic until its seen bit is set. Both take text ids from
 * constant tables and keep their progress in one shared state. HelpBrowserReset has to run before
 * the browser lists anything, because the initial group has no children. The seen bits of topics
 * and screens are saved and restored together as one record. An idle counter in the same state
 * starts the attract playback.
 */
#include "ui/screens/help_topics.h"

#include "franchise/data/text/ui_text.h"
#include "match/flow/phases/play_phase.h"
#include "ui/input/attract_mode.h"
#include "ui/screens/generic_popup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace ui {
namespace {

// Both members are text ids, not texts; they are resolved when something is shown, so the tables
// can stay constant.
struct HelpTopic {
    std::string_view title;
    std::string_view body;
};

// The topics of each group of the help tree, in the order the browser lists them.
constexpr HelpTopic kControlsTopics[] = {{"CR36", "TU43"}, {"TU58", "TU45"}, {"HD11", "TU65"}, {"CR34", "TU49"},
                                         {"TU59", "TU44"}, {"HD15", "TU46"}, {"HD17", "TU47"}, {"HD21", "TU50"},
                                         {"HD23", "TU51"}, {"HD25", "TU53"}, {"HD27", "TU52"}, {"HD29", "TU54"},
                                         {"HD31", "TU55"}, {"HD33", "TU56"}, {"HD35", "TU57"}, {"HD19", "TU48"}};
constexpr HelpTopic kHudTopics[] = {{"HD01", "TU31"}, {"HD07", "TU33"}, {"HD03", "TU32"},
                                    {"HD09", "TU34"}, {"TU60", "TU66"}, {"SR01", "TU67"}};
constexpr HelpTopic kRosterTopics[] = {{"TU61", "TU35"}, {"RO41", "TU36"}, {"TU63", "TU68"},
                                       {"TU64", "TU37"}, {"CR15", "TU38"}, {"CL02", "TU39"},
                                       {"DT03", "TU40"}, {"LS07", "TU41"}, {"NS08", "TU42"}};
constexpr HelpTopic kPhilosophyTopics[] = {{"PH01", "CC68"}, {"PH06", "CC75"}, {"PH02", "CC69"},
                                           {"PH04", "CC73"}, {"PH05", "CC74"}, {"PH07", "CC63"},
                                           {"PH08", "CC64"}, {"PH09", "CC65"}, {"PH11", "CC67"}};
constexpr HelpTopic kGameTopics[] = {
    {"GA01", "TU69"}, {"GA02", "TU70"}, {"GA03", "TU71"}, {"GA04", "TU72"}, {"GA05", "TU73"}, {"GA06", "TU74"},
    {"GA07", "TU77"}, {"GA08", "TU78"}, {"GA09", "TU79"}, {"GA10", "TU80"}, {"GA11", "TU81"}, {"GA12", "TU94"},
    {"GA13", "TU82"}, {"GA14", "TU83"}, {"GA15", "TU84"}, {"GA16", "TU75"}, {"GA17", "TU76"}, {"GA18", "TU85"},
    {"GA19", "TU86"}, {"GA20", "TU87"}, {"GA21", "TU88"}, {"GA22", "TU89"}, {"GA23", "TU90"}, {"GA24", "TU91"},
    {"GA25", "TU92"}, {"GA26", "TU93"}, {"GA28", "TU96"}, {"GA29", "TU97"}, {"GA30", "TU98"}, {"GA31", "TU99"},
    {"GA32", "TU00"}};
constexpr HelpTopic kOfficeTopics[] = {
    {"HP52", "HP53"}, {"HP54", "HP55"}, {"HP56", "29TU"}, {"HP58", "HP59"}, {"HP60", "HP61"}, {"02HP", "03HP"},
    {"HP62", "HP63"}, {"HP66", "HP67"}, {"HP68", "HP69"}, {"HP70", "HP71"}, {"HP72", "HP73"}, {"HP78", "HP79"},
    {"HP80", "HP81"}, {"HP82", "HP83"}, {"HP84", "HP85"}, {"HP86", "HP87"}, {"HP88", "HP89"}, {"HP90", "HP91"},
    {"HP92", "HP93"}, {"HP94", "HP95"}, {"HP98", "HP99"}, {"00HP", "01HP"}, {"04HP", "05HP"}};
constexpr HelpTopic kSeasonTopics[] = {{"TU19", "TU25"}, {"TU20", "TU26"}, {"TU21", "TU27"}, {"TU22", "TU28"},
                                       {"TU23", "TU29"}, {"TU24", "TU30"}, {"30TU", "31TU"}, {"00TU", "01TU"}};
constexpr HelpTopic kCareerTopics[] = {{"02TU", "03TU"}, {"CA13", "04TU"}, {"CA12", "05TU"}, {"06TU", "07TU"}};
constexpr HelpTopic kQuestionTopics[] = {
    {"08TU", "09TU"}, {"10TU", "11TU"}, {"12TU", "13TU"}, {"HP64", "15TU"}, {"16TU", "17TU"}};

// The span lets groups of different lengths share one type; it points at the static arrays above.
struct HelpGroup {
    HelpTopic link;  ///< the link's title and body, as the root group lists it
    std::span<const HelpTopic> topics;
};
// The position here is the group number that HelpSelectChild stores, so a root index and its group
// must stay in step: index 3 opens kPhilosophyTopics.
constexpr std::array<HelpGroup, 9> kHelpGroups{{
    {{"TU17", "18TU"}, kControlsTopics},
    {{"TU12", "19TU"}, kHudTopics},
    {{"TU14", "20TU"}, kRosterTopics},
    {{"TU16", "21TU"}, kPhilosophyTopics},
    {{"TU18", "22TU"}, kGameTopics},
    {{"TU13", "23TU"}, kOfficeTopics},
    {{"TU15", "24TU"}, kSeasonTopics},
    {{"TU03", "25TU"}, kCareerTopics},
    {{"PQ00", "26TU"}, kQuestionTopics},
}};

// CellOf finds a row by its number, not its position, so topics without texts, such as 3 and 14,
// need no row.
struct FirstHelpCell {
    int32_t topic;
    HelpTopic texts;
};
/// The topics that have texts; every other cell of the table is empty.
constexpr FirstHelpCell kFirstHelpCells[] = {
    {2, {"HP78", "HP79"}},   {4, {"HP66", "HP67"}},   {5, {"HP70", "HP71"}},   {6, {"HP52", "HP53"}},
    {7, {"HP54", "HP55"}},   {8, {"HP58", "HP59"}},   {9, {"HP56", "HP57"}},   {10, {"HP60", "HP61"}},
    {11, {"HP62", "HP63"}},  {12, {"02HP", "03HP"}},  {13, {"HP84", "HP85"}},  {15, {"HP86", "HP87"}},
    {16, {"HP80", "HP81"}},  {17, {"HP82", "HP83"}},  {18, {"HP64", "HP65"}},  {19, {"HP76", "HP77"}},
    {20, {"HP74", "HP75"}},  {21, {"00HP", "01HP"}},  {22, {"HP98", "HP99"}},  {23, {"04HP", "05HP"}},
    {25, {"HP92", "HP93"}},  {26, {"HP94", "HP95"}},  {27, {"HP96", "HP97"}},  {30, {"06HP", "07HP"}},
    {44, {"HP50", "HP51"}},  {60, {"HP72", "HP73"}},  {62, {"HP88", "HP89"}},  {63, {"HP68", "HP69"}},
    {80, {"27HP", "28HP"}},  {154, {"35HP", "36HP"}}, {156, {"31HP", "29HP"}}, {157, {"25HP", "26HP"}},
    {165, {"08HP", "09HP"}}, {166, {"28CR", "43HP"}},
};

/// The first-time topic of each topic kind; other kinds have none.
constexpr std::array<int32_t, 8> kKindTopics{25, 24, 21, 26, 23, kNoFirstHelpTopic, 27, 22};

// The help value is a bit position in screenSeen, so it has to stay within 0..31, and two rows
// with the same value would share one bit. Renumbering also changes what already saved bits mean.
struct ScreenHelpRow {
    int32_t screen;
    int32_t help;
};
constexpr ScreenHelpRow kScreenHelps[] = {{18, 2},  {19, 5},  {22, 18},  {24, 12},  {25, 15}, {27, 17},
                                          {29, 10}, {30, 1},  {31, 7},   {37, 13},  {39, 6},  {50, 19},
                                          {61, 22}, {80, 3},  {81, 4},   {82, 11},  {83, 21}, {84, 20},
                                          {89, 8},  {90, 14}, {100, 23}, {101, 16}, {114, 24}};

/// Topics 158..164 share the texts and the seen bits of topics 21..27.
constexpr int32_t kFoldedFirst = 158;
constexpr int32_t kFoldedLast = 164;
constexpr int32_t kFoldOffset = 137;
constexpr std::string_view kOkButton = "GN05";
constexpr int32_t kAttractIdleFrames = 900;

// Zero and above index kHelpGroups; the two negative values are states outside that table and must
// never be used as an index.
constexpr int32_t kNoGroup = -2;
constexpr int32_t kRootGroup = -1;
// 21 bytes hold 168 bits, for topics 0..167. The limit in ValidTopic must not go beyond that, or
// MarkTopic would write past the array.
constexpr size_t kTopicBitBytes = 21;

struct HelpState {
    int32_t group = kNoGroup;
    bool inGroup = false;
    bool topicShown = false;
    std::string title;
    std::string body;
    int32_t extra = 0;
    uint8_t textsChanged = 0;
    // Topic 26 is bit 2 of byte 3, as 26 / 8 is 3 with 2 left over.
    std::array<uint8_t, kTopicBitBytes> topicSeen{};
    uint32_t screenSeen = 0;
    // The popup's callback receives only the answer, so the topic it belongs to waits here.
    // FirstHelpAsk has its own slot, so neither path overwrites the other's topic.
    int32_t pendingTopic = kNoFirstHelpTopic;
    int32_t askedTopic = kNoFirstHelpTopic;
    int32_t attractIdle = 0;
};
HelpState help;

bool ValidTopic(int32_t topic)
{
    return topic >= 0 && topic < kFirstHelpTopicCount;
}

// Topic 160 becomes 23. Numbers outside the folded range pass unchanged, invalid ones too, so
// callers still need ValidTopic afterwards.
int32_t Fold(int32_t topic)
{
    return topic >= kFoldedFirst && topic <= kFoldedLast ? topic - kFoldOffset : topic;
}

// A topic without a row yields two empty ids, which FirstHelpShowTopic takes as having no help.
HelpTopic CellOf(int32_t topic)
{
    for (const FirstHelpCell& cell : kFirstHelpCells) {
        if (cell.topic == topic)
            return cell.texts;
    }
    return {};
}

void MarkTopic(int32_t topic)
{
    if (ValidTopic(topic))
        help.topicSeen[static_cast<size_t>(topic) / 8] |= static_cast<uint8_t>(1u << (topic % 8));
}

int32_t ChildCountOf(int32_t group)
{
    if (group == kRootGroup)
        return static_cast<int32_t>(kHelpGroups.size());
    if (group >= 0)
        return static_cast<int32_t>(kHelpGroups[static_cast<size_t>(group)].topics.size());
    // kNoGroup ends here. The zero makes Child refuse every index, so -2 never reaches the table.
    return 0;
}

/// The child's title and body; nothing for an index outside the current group.
std::optional<HelpTopic> Child(int32_t index)
{
    if (index < 0 || index >= ChildCountOf(help.group))
        return std::nullopt;
    const auto i = static_cast<size_t>(index);
    if (help.group == kRootGroup)
        return kHelpGroups[i].link;
    return kHelpGroups[static_cast<size_t>(help.group)].topics[i];
}

// The lookup limits are one below the byte limits of the two text getters, which leaves room for
// the terminator that CopyOut adds.
void WriteOutput(const HelpTopic& texts)
{
    help.title = franchise::LookupUiText(texts.title, kHelpTitleBytes - 1);
    help.body = franchise::LookupUiText(texts.body, kHelpBodyBytes - 1);
    help.extra = 0;  // no topic of the tree carries an item number
    help.textsChanged = 1;
}

// Cuts by bytes and always terminates: ten characters into an eight-byte buffer give seven and a
// zero. The limit must be at least 1, since limit - 1 is unsigned; FileTypeLabel passes the buffer
// size as limit and relies on the empty check for zero.
void CopyOut(std::string_view text, std::span<char> buffer, size_t limit)
{
    if (buffer.empty())
        return;
    const size_t count = std::min({text.size(), buffer.size() - 1, limit - 1});
    std::memcpy(buffer.data(), text.data(), count);
    buffer[count] = '\0';
}

void MarkPendingTopic(uint8_t)
{
    MarkTopic(help.pendingTopic);
}

// Turns the sentinel into an empty optional, so that it can't end up as a shift count.
std::optional<int32_t> ScreenHelpOf(int32_t screenId)
{
    const int32_t index = ScreenHelpIndex(screenId);
    if (index == kNoScreenHelp)
        return std::nullopt;
    return index;
}

}  // namespace

bool HelpBrowserReset()
{
    help.group = kRootGroup;
    help.inGroup = false;
    help.topicShown = false;
    return true;
}

int32_t HelpBrowserChildCount()
{
    return ChildCountOf(help.group);
}

// Goes up one step per call. With a topic of group 2 shown, the first call returns to the group's
// list, the second to the root, and the third returns false and changes nothing.
bool HelpBrowserBack()
{
    if (help.topicShown) {
        help.topicShown = false;
    } else {
        if (help.group < 0)
            return false;
        help.group = kRootGroup;
    }
    // Also set on the way back to the root, so this flag alone does not tell that a group is open.
    help.inGroup = true;
    return true;
}

std::string HelpChildText(int32_t index, size_t size)
{
    const std::optional<HelpTopic> child = Child(index);
    // The size includes the terminator; zero has to be caught here because size - 1 would wrap to
    // a huge limit.
    if (!child || size == 0)
        return {};
    return franchise::LookupUiText(child->title, size - 1);
}

// Writes the child's texts without moving the browser, so at the root it gives the description of
// a group's link.
void HelpShowChild(int32_t index)
{
    if (const std::optional<HelpTopic> child = Child(index))
        WriteOutput(*child);
}

// The same index means a group at the root and a topic inside a group. After a reset, selecting 1
// and then 2 opens kHudTopics and writes the texts of HD03 and TU32. Opening a group leaves the
// output texts as they were.
void HelpSelectChild(int32_t index)
{
    const std::optional<HelpTopic> child = Child(index);
    if (!child)
        return;
    if (help.group == kRootGroup) {
        help.group = index;
        help.inGroup = true;
        help.topicShown = false;
        return;
    }
    WriteOutput(*child);
    help.inGroup = false;
    help.topicShown = true;
}

bool HelpBrowserInGroup()
{
    return help.inGroup;
}

bool HelpTopicShown()
{
    return help.topicShown;
}

void TutorialBodyText(std::span<char> buffer)
{
    CopyOut(help.body, buffer, kHelpBodyBytes);
}

void TutorialTitleText(std::span<char> buffer)
{
    CopyOut(help.title, buffer, kHelpTitleBytes);
}

int32_t TutorialItemNumber()
{
    return help.extra;
}

// Reading does not clear the flag; it stays 1 until TutorialSetTextChanged resets it.
uint8_t TutorialTextChanged()
{
    return help.textsChanged;
}

void TutorialSetTextChanged(uint8_t changed)
{
    help.textsChanged = changed;
}

// Kind 0 gives 25, while kind 5 has no topic in the table and kind 8 lies past its end, so both
// give kNoFirstHelpTopic.
int32_t FirstHelpKindTopic(int32_t kind)
{
    if (kind < 0 || static_cast<size_t>(kind) >= kKindTopics.size())
        return kNoFirstHelpTopic;
    return kKindTopics[static_cast<size_t>(kind)];
}

int32_t ScreenHelpIndex(int32_t screenId)
{
    for (const ScreenHelpRow& row : kScreenHelps) {
        if (row.screen == screenId)
            return row.help;
    }
    return kNoScreenHelp;
}

// The number is used as given; callers that accept 158..164 fold it first.
bool FirstHelpTopicSeen(int32_t topic)
{
    if (!ValidTopic(topic))
        return false;
    return (help.topicSeen[static_cast<size_t>(topic) / 8] >> (topic % 8)) & 1u;
}

// The topic counts as seen only once the popup is answered, so one that is withdrawn or taken away
// unanswered can come up again.
void FirstHelpShowTopic(int32_t topic)
{
    topic = Fold(topic);
    if (!ValidTopic(topic) || FirstHelpTopicSeen(topic))
        return;
    const HelpTopic cell = CellOf(topic);
    // A topic with no help would be an empty popup.
    if (cell.title.empty() && cell.body.empty())
        return;
    GenPopShowInfoTo(cell.body, cell.title, MarkPendingTopic);
    // Setting this after the request is early enough: the request only stores the callback, which
    // runs when the popup is answered later.
    help.pendingTopic = topic;
}

// The callback belongs to the caller here, so the topic is marked as soon as the popup is
// requested, and it stays marked even if no answer comes.
void FirstHelpShowTopicOnce(int32_t topic, GenPopResultCallback listener)
{
    topic = Fold(topic);
    if (!ValidTopic(topic) || FirstHelpTopicSeen(topic))
        return;
    const HelpTopic cell = CellOf(topic);
    GenPopShowInfoTo(cell.body, cell.title, listener);
    MarkTopic(topic);
}

// Neither checks nor sets the seen bit, so asking for help by hand does not use up the first-time
// popup.
void FirstHelpShowTopicAlways(int32_t topic)
{
    topic = Fold(topic);
    if (!ValidTopic(topic))
        return;
    const HelpTopic cell = CellOf(topic);
    GenPopShowInfo(cell.body, cell.title);
}

void FirstHelpInfoForKind(int32_t kind)
{
    const int32_t topic = FirstHelpKindTopic(kind);
    if (!ValidTopic(topic))
        return;
    const HelpTopic cell = CellOf(topic);
    GenPopShowByIds(GenPopKind::OneButton, 0, nullptr, cell.title, cell.body, {kOkButton});
}

bool FirstHelpSeen(int32_t kind)
{
    return FirstHelpTopicSeen(FirstHelpKindTopic(kind));
}

// A topic already seen returns without a popup, and FirstHelpAskListener then never runs; the
// caller can't count on its change of play phase.
void FirstHelpAsk(int32_t kind)
{
    const int32_t topic = FirstHelpKindTopic(kind);
    if (!ValidTopic(topic) || FirstHelpTopicSeen(topic))
        return;
    const HelpTopic cell = CellOf(topic);
    help.askedTopic = topic;
    GenPopShowByIds(GenPopKind::OneButton, 0, FirstHelpAskListener, cell.title, cell.body, {kOkButton});
}

// The answer's value is ignored: whichever arrives marks the topic and sets the PlayCall phase.
void FirstHelpAskListener(uint8_t)
{
    MarkTopic(help.askedTopic);
    match::SetPlayPhase(0, match::PlayPhase::PlayCall);
}

bool ScreenHelpNeeded(int32_t screenId)
{
    const std::optional<int32_t> index = ScreenHelpOf(screenId);
    return index && ((help.screenSeen >> *index) & 1u);
}

void ScreenHelpMark(int32_t screenId, bool seen)
{
    const std::optional<int32_t> index = ScreenHelpOf(screenId);
    if (!index)
        return;
    // Screen 19 has help 5, so its bit is 1 << 5, or 32.
    const uint32_t bit = 1u << *index;
    help.screenSeen = seen ? help.screenSeen | bit : help.screenSeen & ~bit;
}

// The pending and asked topics stay, so a popup still open at the reset marks its topic when
// answered.
void FirstHelpSeenReset()
{
    help.topicSeen.fill(0);
    help.screenSeen = 0;
}

size_t FirstHelpStateWrite(std::span<uint8_t> buffer)
{
    if (buffer.size() < kFirstHelpStateBytes)
        return 0;
    std::memcpy(buffer.data(), help.topicSeen.data(), kTopicBitBytes);
    // Offset 21 is not aligned for a 32-bit value, hence the byte copy; the value is stored in the
    // machine's own byte order.
    std::memcpy(buffer.data() + kTopicBitBytes, &help.screenSeen, sizeof help.screenSeen);
    return kFirstHelpStateBytes;
}

size_t FirstHelpStateRead(std::span<const uint8_t> buffer)
{
    // Checked before either copy, so a short buffer leaves both sets of bits untouched.
    if (buffer.size() < kFirstHelpStateBytes)
        return 0;
    std::memcpy(help.topicSeen.data(), buffer.data(), kTopicBitBytes);
    std::memcpy(&help.screenSeen, buffer.data() + kTopicBitBytes, sizeof help.screenSeen);
    return kFirstHelpStateBytes;
}

namespace {

// Holds no data of its own: both methods work on the shared state, so the record can't drift from
// the live bits.
class FirstHelpStateRecord final : public core::ListedRecord {
public:
    [[nodiscard]] std::vector<uint8_t> Write() const override
    {
        std::vector<uint8_t> bytes(kFirstHelpStateBytes);
        (void)FirstHelpStateWrite(bytes);
        return bytes;
    }
    // A record of another length is not this table's: the bits stay as they are.
    void Read(std::span<const uint8_t> bytes) override { (void)FirstHelpStateRead(bytes); }
};
FirstHelpStateRecord firstHelpRecord;

}  // namespace

core::ListedRecord& FirstHelpRecord()
{
    return firstHelpRecord;
}

// From zero, 900 calls raise the count to 900 and the next one starts the playback and begins
// again.
void AttractIdleTick()
{
    if (help.attractIdle < kAttractIdleFrames) {
        ++help.attractIdle;
        return;
    }
    AttractPlayNext();
    help.attractIdle = 0;
}

void AttractIdleReset()
{
    help.attractIdle = 0;
}

int32_t AttractIdleCount()
{
    return help.attractIdle;
}

// Returns the label's full length even when the buffer cuts it: "ROSTER" in four bytes writes
// "ROS" and returns 6. For other types the buffer is left alone and the result is the type less
// one, so type 2 returns 1.
int32_t FileTypeLabel(int32_t fileType, std::span<char> buffer)
{
    constexpr std::array<std::string_view, 2> kLabels{"CAREER", "ROSTER"};
    if (fileType < 0 || static_cast<size_t>(fileType) >= kLabels.size())
        return fileType - 1;
    const std::string_view label = kLabels[static_cast<size_t>(fileType)];
    CopyOut(label, buffer, buffer.size());
    return static_cast<int32_t>(label.size());
}

}  // namespace ui
