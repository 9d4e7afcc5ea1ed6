/*
 * Answers the script calls of the conversation's widgets by reading the conversation session, the
 * season and the office anew on each call and packing the result into script values. The pane
 * fetches its title and current line together, which also clears the session's pending mark. A
 * reply button hands its index to the conversation and reports whether that left a new line
 * pending, so the mark links the two widgets. The tab strip is worked out from the task in hand
 * and the creation step.
 */
#include "ui/widgets/office/conversation_natives.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/conversation_steps.h"
#include "franchise/season/tasks/task_defs.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/hotspot_handlers.h"
#include "ui/script/game_script_object.h"
#include "ui/shell_hooks.h"
#include "ui/trade/trade_flow.h"
#include "ui/widgets/framework/widget_registry.h"

#include <array>
#include <string_view>
#include <vector>

namespace ui {
namespace {

using franchise::TalkerKind;

// Both sizes count one place beyond the longest text: a line shows at most 192 characters, a tab
// title 32.
constexpr size_t kLineSize = 193;
constexpr size_t kTabTitleSize = 33;
constexpr std::string_view kDirectoryKind = "Directory";
constexpr int32_t kDirectoryTabs = 3;
// The two ends of a range compared by enum value, so the posts between them must stay contiguous
// in StaffPost.
constexpr auto kFirstSkivorRole = franchise::StaffPost::Quarterbacks;
constexpr auto kLastSkivorRole = franchise::StaffPost::DefensiveBacks;
constexpr int32_t kCreationTradeStep = 6;

// Either of these two tasks can enable the directory's first tab.
constexpr auto kSignTask = franchise::TaskType::ResignPlayers;
constexpr auto kTalkTask = franchise::TaskType::SignPlayers;

kiv::KivValue* TrueArray()
{
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewBoolean(true)});
}

// The result is always shorter than size, which must be at least 1: with 193, a text of 193
// characters loses its last one and a text of 192 stays whole.
std::string Cut(std::string text, size_t size)
{
    if (text.size() >= size)
        text.resize(size - 1);
    return text;
}

// The format must hold at least one "%s", since the first replacement isn't checked; the second is
// optional. "%s, %s SKIVOR" with "SMITH" and "QB" gives "SMITH, QB SKIVOR".
std::string Titled(std::string_view format, const std::string& name, std::string_view abbreviation = {})
{
    std::string title(format);
    title.replace(title.find("%s"), 2, name);
    if (const size_t second = title.find("%s"); second != std::string::npos)
        title.replace(second, 2, abbreviation);
    return title;
}

}  // namespace

std::string ConversationPaneTitle()
{
    if (!Shell().IsOffFieldRunning())
        return "CONVERSATION:";
    const franchise::ConversationSession& session = franchise::TheConversation();
    const franchise::ConversationSession::Speaker speaker = session.CurrentSpeaker();
    const std::string& name = speaker.text;
    switch (speaker.kind) {
    case TalkerKind::Skivor: {
        franchise::SkvrRow row;
        const franchise::StaffPost role = row.Role(speaker.id);
        const std::string_view abbreviation = franchise::StaffPostAbbreviation(role);
        // Posts outside the range get the abbreviation alone after the name, without the word
        // SKIVOR.
        const bool positionSkivor = role >= kFirstSkivorRole && role <= kLastSkivorRole;
        return Titled(positionSkivor ? "%s, %s SKIVOR" : "%s, %s", name, abbreviation);
    }
    case TalkerKind::Agent:
        return Titled("%s, AGENT", name);
    case TalkerKind::Owner:
        return Titled("%s, OWNER", name);
    case TalkerKind::GeneralManager:
        return Titled("%s, GM", name);
    case TalkerKind::Player:
        return Titled("%s, PLAYER", name);
    case TalkerKind::None:
        break;
    }
    // With nobody speaking the title is empty, unlike the fixed caption given outside the office.
    return {};
}

std::string ConversationCurrentLine()
{
    franchise::ConversationSession& session = franchise::TheConversation();
    // Without a line there is nothing to show: an empty text rather than what a buffer last held.
    return session.LineString() == 0 ? std::string() : Cut(session.LineText(), kLineSize);
}

std::optional<std::string> ConversationPanePath()
{
    // Comes before the map is fetched, because the map is then used without a null test.
    if (!WidgetSingletonsExist(WidgetClass::SkivorConversationPane))
        return std::nullopt;
    const WidgetInstanceMap* panes = GetWidgetInstanceMap(WidgetClass::SkivorConversationPane);
    // Nodes without a controller are passed over; the first one that has a controller gives the
    // path.
    for (const WidgetInstanceNode* node = panes->Instances(); node != nullptr; node = node->next) {
        if (node->controller != nullptr)
            return node->controller->Path();
    }
    return std::nullopt;
}

kiv::KivValue* NativeConversationPaneInit(kiv::KivValue*, int32_t)
{
    return TrueArray();
}

kiv::KivValue* NativeConversationPaneInfo(kiv::KivValue*, int32_t)
{
    const std::string line = ConversationCurrentLine();
    // The line is copied out first, then marked as fetched.
    franchise::TheConversation().ClearLinePending();
    return kiv::KivNewArray(
        std::vector<kiv::KivValue*>{kiv::KivNewString(ConversationPaneTitle()), kiv::KivNewString(line)});
}

kiv::KivValue* NativeConversationPanePress(kiv::KivValue*, int32_t)
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* NativeDirectoryItemInit(kiv::KivValue*, int32_t)
{
    // The item's caption and value come from nowhere: both are answered empty, never from a buffer left unwritten.
    return kiv::KivNewArray(
        std::vector<kiv::KivValue*>{kiv::KivNewString(""), kiv::KivNewInteger(0), kiv::KivNewInteger(0)});
}

kiv::KivValue* NativeDirectoryItemSend(kiv::KivValue*, int32_t)
{
    // A call without the parameter counts as reply 0, the first one.
    const int32_t reply = kiv::KivExtObject::GetParam(1) != nullptr ? GameScriptObject::GetParamInt(1) : 0;
    franchise::ConversationSession& session = franchise::TheConversation();
    // Cleared before the answer is given, so that the value returned reflects only what this
    // answer brought. A negative reply skips the step, which also keeps it from turning into a
    // huge index.
    session.ClearLinePending();
    if (reply >= 0)
        franchise::ConversationAnswerStep(static_cast<size_t>(reply), 0);
    return kiv::KivNewBoolean(session.LinePending());
}

kiv::KivValue* NativeDirectoryItemPress(kiv::KivValue*, int32_t)
{
    return TrueArray();
}

kiv::KivValue* NativeScrollingTitlesInit(kiv::KivValue*, int32_t)
{
    if (kiv::KivExtObject::GetParam(1) == nullptr)
        return kiv::KivExtObject::GetUndefinedValue();
    const std::string kind = GameScriptObject::GetParamText(1);
    // Only the beginning has to match: "Directory2" would pass, "Dir" would not.
    if (kind.compare(0, kDirectoryKind.size(), kDirectoryKind) != 0)
        return kiv::KivExtObject::GetUndefinedValue();
    const bool creating = franchise::InSkivorCreation();
    const bool manager = franchise::FranUserCigm();
    const franchise::TaskType task = franchise::Season().GetTaskType();
    struct Tab {
        std::string_view textId;
        bool enabled;
    };
    // During creation only the middle tab can be enabled, at step 6, and its title changes too;
    // the strip is then 3, PD03's text, 0, PD04's text, 1, PD51's text, 0.
    const std::array<Tab, kDirectoryTabs> tabs = {{
        {"PD03", !creating && manager && (task == kSignTask || task == kTalkTask)},
        {creating ? "PD04" : "PD50",
         creating ? office::OfficeIntroStep() == kCreationTradeStep : manager && TradeWindowOpen()},
        {"PD51", !creating && franchise::Session().StaffHiringAvailable()},
    }};
    // The count leads, followed by a title and a 0 or 1 for each tab: seven values in all.
    std::vector<kiv::KivValue*> items{kiv::KivNewInteger(kDirectoryTabs)};
    for (const Tab& tab : tabs) {
        items.push_back(kiv::KivNewString(franchise::LookupUiText(tab.textId, kTabTitleSize - 1)));
        items.push_back(kiv::KivNewInteger(tab.enabled ? 1 : 0));
    }
    return kiv::KivNewArray(items);
}

}  // namespace ui
