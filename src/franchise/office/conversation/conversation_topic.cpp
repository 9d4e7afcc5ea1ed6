#include "core/random/random_streams.h"
#include "franchise/office/conversation/conversation_actions.h"
#include "franchise/office/conversation/conversation_internal.h"

#include <utility>

namespace franchise {
namespace {

constexpr int32_t kAnyVariant = 1;
constexpr int32_t kCallKind = 4;
constexpr int32_t kCreationKind = 5;
constexpr int32_t kCallConversationScreen = 59;
constexpr int32_t kCreationScreen = 51;
constexpr int32_t kConversationView = 3;
constexpr int32_t kCreationView = 5;
constexpr int32_t kOfficeView = 1;
constexpr int32_t kMainLevel = 2;
constexpr int32_t kBaseLevel = 1;
constexpr int32_t kShowMode = 2;

}  // namespace

void ConversationSession::LoadRules(int32_t conversationSet)
{
    rules_.clear();
    CxtRow row;
    if (type_ == SessionType::Bare || !row.Open(KindOf(type_)))
        return;
    while (rules_.size() < kMostRules && row.FindNext("CXA5"_cc, conversationSet)) {
        const CxtRow::Record& r = row.Current();
        rules_.push_back({static_cast<uint16_t>(r[0]), static_cast<uint8_t>(r[2]), static_cast<uint8_t>(r[3]),
                          static_cast<uint16_t>(r[4])});
    }
}

void ConversationSession::ResetTopic()
{
    for (auto& group : replies_)
        group.clear();
    for (auto& group : replyGroups_)
        group.clear();
    replyView_ = replyGroups_;
    actions_.clear();
    lineString_ = 0;
}

bool ConversationSession::LoadLine(int32_t line, int32_t variant)
{
    if (type_ == SessionType::Bare)
        return false;
    const ConversationKind kind = KindOf(type_);
    CxmRow topic;
    if (!topic.Open(kind) || !topic.FindB1(line))
        return false;
    const CxmRow::Record& header = topic.Current();

    CxqRow lines;
    if (!lines.Open(kind))
        return false;
    int32_t wanted = kAnyVariant;
    int32_t count = lines.CountC1C2(line, wanted);
    if (count == 0) {
        wanted = variant;
        count = lines.CountC1C2(line, wanted);
    }
    if (count == 0)
        return false;
    // The line's variant is a matter of wording: its draw comes from the stream that decides no result.
    const int32_t skip = core::RandomInRange(core::RandomStream::Scene, count);
    lines.Restart();
    for (int32_t i = 0; i <= skip; ++i) {
        if (!lines.FindNext2("CXC1"_cc, line, "CXC2"_cc, wanted))
            return false;
    }
    constexpr size_t kLineString = 3;  // CXC3 in the record's order
    ResetTopic();
    topic_ = line;
    lineString_ = lines.Current()[kLineString];
    speakerCode_ = header[2];
    screenKind_ = header[3];
    LoadReplies(header[1]);
    return true;
}

void ConversationSession::LoadReplies(int32_t replySet)
{
    CxrRow row;
    if (!row.Open(KindOf(type_)))
        return;
    while (row.FindNext("CXD1"_cc, replySet)) {
        const CxrRow::Record& r = row.Current();
        const auto group = static_cast<size_t>(r[1]);
        if (group >= kReplyGroups || replies_[group].size() >= kRepliesPerGroup)
            continue;
        const ConversationReplyRow reply{static_cast<uint16_t>(r[3]), static_cast<uint16_t>(r[2]),
                                         static_cast<uint16_t>(r[4]), static_cast<uint16_t>(r[5])};
        replies_[group].push_back(reply);
        replyGroups_[group].push_back({reply.effect, reply.followUp, reply.available != 0});
    }
    replyView_ = replyGroups_;
}

void ConversationSession::LoadEffectList(int32_t effect)
{
    actions_.clear();
    CxeRow row;
    if (effect == 0 || !row.Open(KindOf(type_)))
        return;
    while (row.FindNext("CXE1"_cc, effect)) {
        const CxeRow::Record& r = row.Current();
        actions_.push_back({static_cast<uint8_t>(r[1]), static_cast<uint8_t>(r[2]), static_cast<int16_t>(r[3])});
    }
}

void ConversationSession::ApplyEffects(int32_t effect)
{
    redirect_ = 0;
    LoadEffectList(effect);
    // An action may end the conversation or start another topic, which replaces the list: run a copy.
    const std::vector<ConversationAction> actions = actions_;
    for (const ConversationAction& action : actions)
        RunAction(action);
}

int32_t ConversationSession::FollowUpAfterEffects(int32_t planned)
{
    const int32_t redirected = std::exchange(redirect_, 0);
    return redirected != 0 ? redirected : planned;
}

size_t ConversationSession::NthGroup(int32_t n) const
{
    if (n <= 0)
        return 0;
    int32_t seen = 0;
    for (size_t group = 1; group < kReplyGroups; ++group) {
        if (!replies_[group].empty() && ++seen == n)
            return group;
    }
    return kReplyGroups;
}

int32_t ConversationSession::NonEmptyGroups() const
{
    int32_t groups = 0;
    for (const auto& group : replies_)
        groups += group.empty() ? 0 : 1;
    return groups;
}

int32_t ConversationSession::ResponseCount(int32_t n) const
{
    const size_t group = NthGroup(n);
    return group < kReplyGroups ? static_cast<int32_t>(replies_[group].size()) : 0;
}

void ConversationSession::RunAction(const ConversationAction& action)
{
    ExtLogicAction(*this, action);
}

void ConversationSession::RunEndActions()
{
    const std::vector<ConversationAction> actions = actions_;
    for (const ConversationAction& action : actions)
        ConversationEndActionRun(*this, action);
}

void ConversationSession::ShowScreen(int32_t kind, bool first)
{
    ConversationHost& host = ConversationHostBound();
    const int32_t screen = kind == kCallKind ? kCallConversationScreen : kind == kCreationKind ? kCreationScreen : 0;
    // A conversation that the season plays out while it runs ahead shows nothing: its screens would replace the
    // simulation's log.
    if (mode_ == static_cast<int32_t>(ReplyMode::Unattended))
        return;
    if (!first && kind == shownKind_) {
        reshow_ = true;
        return;
    }
    shownKind_ = kind;
    if (kind == kCreationKind) {
        host.SwitchView(InSkivorCreation() ? kCreationView : kOfficeView, kCreationScreen);
        return;
    }
    // In the office the conversation view shows its own screen when none is named. Elsewhere screen 0 is no
    // screen: asking the main level for it would leave the level waiting for ever.
    if (host.OfficeRunning()) {
        host.SwitchView(kConversationView, screen);
    } else if (screen != 0) {
        host.RequestScreen(screen, kMainLevel, kShowMode);
        suppress_ = false;  // the screen that was asked for goes again at the end
    }
}

void ConversationSession::End(Ending ending)
{
    EndConversation(ending == Ending::Close);
}

void ConversationSession::EndConversation(bool runEndActions)
{
    ConversationHost& host = ConversationHostBound();
    if (!host.OfficeRunning() && !suppress_ && shownKind_ != kCreationKind &&
        mode_ != static_cast<int32_t>(ReplyMode::Unattended))
        host.CloseLevel(kBaseLevel);
    if (host.OfficeRunning() && mode_ != static_cast<int32_t>(ReplyMode::Unattended)) {
        host.ShowHudHelp(true);
        // The first day's call is held in the office view like any other: it is handed back as well, or its
        // screens would stay up over a day that goes on without them.
        if ((!InSkivorCreation() || shownKind_ == kCallKind) && !negotiationTakesOver_)
            host.NormalInput();
    }
    if (runEndActions)
        RunEndActions();
    AfterTopic();
    ForgetTopic();
}

void ConversationSession::ForgetTopic()
{
    busy_ = false;
    shownKind_ = -1;
    reshow_ = false;
    suppress_ = true;
    deferring_ = false;
    negotiationTakesOver_ = false;
    deferralKind_ = 0;
    deferredTopic_ = 0;
    topic_ = 0;
    // A talk played out without the user leaves nothing of that behind: the next talk, begun with the mode it finds,
    // would otherwise show on no screen (an interview after a run ahead, or after a meeting whose talks were played
    // out at its end, would wait for ever for answers that nobody can give).
    if (mode_ == static_cast<int32_t>(ReplyMode::Unattended))
        mode_ = static_cast<int32_t>(TopicMode::Plain);
    ResetTopic();
}

}  // namespace franchise
