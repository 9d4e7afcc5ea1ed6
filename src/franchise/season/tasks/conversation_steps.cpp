#include "franchise/season/tasks/conversation_steps.h"

#include "core/random/random_streams.h"

namespace franchise {
namespace {

using Start = ConversationHooks::Start;
using Ending = ConversationHooks::Ending;
using Reply = ConversationHooks::Reply;

constexpr std::array kOpeningTopics = {13, 59, 91, 123};
constexpr std::array kOtherOpeningTopics = {28, 74, 106, 138};

/// Topics can lead to each other in a circle, and nobody is there to break out of it.
constexpr int32_t kMostUnattendedReplies = 64;
constexpr int32_t kMostPendingTopics = 20;

enum class Attended { No, Yes };

void GoOnTo(int32_t followUp)
{
    if (followUp == 0)
        Conversation().End(Ending::Close);
    else
        Conversation().StartTopic(Start::FollowUp, followUp, ReplyMode::Default);
}

void Play(Reply reply, Attended attended)
{
    Conversation().ApplyEffects(reply.effect);
    reply.followUp = Conversation().FollowUpAfterEffects(reply.followUp);
    if (attended == Attended::Yes && Shell().RunningGroup() == ProcessGroup::FrontEnd && Conversation().Trust() == 0)
        reply.followUp = 0;
    if (!Conversation().DeferTopic(reply.followUp))
        GoOnTo(reply.followUp);
}

std::optional<Reply> FirstAvailableReply()
{
    for (const std::vector<Reply>& group : Conversation().ReplyGroups()) {
        if (const auto reply = std::ranges::find_if(group, &Reply::available); reply != group.end())
            return *reply;
    }
    return std::nullopt;
}

void PlayOutTopic()
{
    for (int32_t replies = 0; Conversation().IsBusy(); ++replies) {
        const std::optional<Reply> reply = FirstAvailableReply();
        if (!reply || replies == kMostUnattendedReplies)
            return Conversation().End(Ending::Abandon);
        Play(*reply, Attended::No);
    }
}

}  // namespace

void ConversationStartTopic(int32_t topic, ReplyMode mode)
{
    Conversation().StartTopic(Start::Topic, topic, mode);
}

bool ConversationStartPending(int32_t participant)
{
    if (Conversation().PendingFor(participant) == 0)
        return false;
    Conversation().StartTopic(Start::NextPending, 0, ReplyMode::ByTopic);
    return true;
}

void ConversationStartRandomTopic()
{
    const auto& topics = Shell().LastChoice() == 1 ? kOtherOpeningTopics : kOpeningTopics;
    ConversationStartTopic(topics[core::RandomInRange(core::RandomStream::Scene, std::ssize(topics))], ReplyMode::Call);
}

void ConversationAnswerStep(size_t reply, int32_t answer)
{
    if (!Conversation().IsBusy())
        return;
    const std::span<const std::vector<Reply>> groups = Conversation().ReplyGroups();
    size_t group = 0;
    while (answer > 0 && ++group < groups.size())
        answer -= groups[group].empty() ? 0 : 1;
    Play(group < groups.size() && reply < groups[group].size() ? groups[group][reply] : Reply{}, Attended::Yes);
}

void ConversationResumeDeferredTopic()
{
    GoOnTo(Conversation().TakeDeferredTopic());
}

void ConversationPlayOutAll()
{
    // A topic that still waits for the user's reply goes first, in the mode that it was shown in: when a run ahead
    // ends its task, nobody is left to answer it, and its end hands the office's input back as the user's reply
    // would. Left standing, its screen would stay up over the run and hold the input for good.
    PlayOutTopic();
    for (int32_t participant = 0; participant < ConversationHooks::kParticipantCount; ++participant) {
        if (!Conversation().IsPresent(participant))
            continue;
        Conversation().Address(participant);
        for (int32_t topics = 0; topics < kMostPendingTopics && Conversation().PendingFor(participant) > 0; ++topics) {
            Conversation().StartTopic(Start::NextPending, 0, ReplyMode::Unattended);
            PlayOutTopic();
        }
    }
}

}  // namespace franchise
