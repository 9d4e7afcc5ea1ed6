/*
 * Runs the talks between the user and the people of his career. Topic ids wait in a slot per
 * participant; StartTopic takes one, works out its subject and reply mode, loads the line that
 * suits the trust level and shows the screen, with busy_ keeping a second talk from starting
 * meanwhile. Slot 0 holds the calls and meetings that Step starts on its own. Side lists of depth
 * proposals, sleepers and goals supply the player a topic is about. StartSession must come before
 * use and StopSession after it, as they bind and unbind the session in the shared hooks.
 */
#include "franchise/office/conversation/conversation_session.h"

#include "core/random/random_streams.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/conversation_rows.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/office/conversation/conversation_internal.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"

#include <algorithm>
#include <cctype>

namespace franchise {
namespace {

// These two texts stand in for a name while nobody is set, or when the person can't be read from
// the database.
constexpr std::string_view kInvalidCaller = "INVALID CALLER";
constexpr std::string_view kInvalidObject = "INVALID OBJECT";
/// A caller line holds 31 letters.
constexpr size_t kCallerSize = 32;
// UpperCut keeps one place free, so a subject line holds 29 letters.
constexpr size_t kSubjectSize = 30;
// A topic id is saved as two bytes, low byte first, so ids have to fit in 16 bits.
constexpr size_t kSavedIdBytes = 2;

/// The meetings that slot 0 can hold, with the participant each one calls in.
constexpr std::array<int32_t, kLastMeetingGroup - kFirstMeetingGroup + 1> kMeetingParticipants = {13, 11, 12, 2, 3, 4,
                                                                                                  5,  6,  7,  8, 9};

// Both ends belong to the range: 902 to 925 covers 24 topics.
struct TopicRange {
    int32_t first;
    int32_t last;
};
constexpr TopicRange kHealthyProposalTopics{902, 925};
constexpr TopicRange kInjuredProposalTopics{927, 950};
constexpr TopicRange kSleeperTopics{855, 863};
constexpr TopicRange kGoalTopics{175, 195};

/// Topics that name a position from one of the week's goals: the goal's id and the topics that ask for it.
struct StoredPositionTopic {
    // PrepareSubject passes this id to WeekGoalPosition. Topic 801, for example, is found in the
    // third row and asks for goal 27.
    int32_t goal;
    std::array<int32_t, 2> topics;
};
constexpr StoredPositionTopic kStoredPositionTopics[] = {{0, {783, 804}}, {1, {784, 805}}, {27, {801, 822}}};

constexpr int32_t kGreetingTopic = 4;
// When the caller leaves the reply mode to the topic, these two play in the Opening mode.
constexpr std::array kOpeningModeTopics = {13, 28};
constexpr int32_t kOverrideTopic = 51;
constexpr int32_t kDraftCandidateTopic = 642;

constexpr int32_t kTrustHigh = 70;
constexpr int32_t kTrustLow = 40;
// The number goes to LoadLine to choose the wording. With the limits above, trust 70 is High, 69
// and 40 are Middle and 39 is Low; Outside is used whenever the office isn't running, whatever the
// trust.
enum class TrustLevelOf : int32_t { Outside = 1, Low = 2, Middle = 3, High = 4 };

bool InRange(int32_t topic, TopicRange range)
{
    return topic >= range.first && topic <= range.last;
}

// The one session and the host it talks to. While no host is bound, the unwatched default takes
// the calls, so code here can use the host without testing for null.
struct State {
    ConversationHost unwatched;
    ConversationHost* host = nullptr;
    ConversationSession session;
};

State& GetState()
{
    static State state;
    return state;
}

}  // namespace

ConversationHost& ConversationHostBound()
{
    State& state = GetState();
    return state.host != nullptr ? *state.host : state.unwatched;
}

// Only the pointer is kept, so the host has to outlive its binding. Binding null goes back to the
// unwatched default.
void ConversationHostBind(ConversationHost* host)
{
    GetState().host = host;
}

ConversationSession& TheConversation()
{
    return GetState().session;
}

// The size counts a closing place, as for a C string: size 32 keeps up to 31 characters, and size
// 0 or 1 gives an empty string.
std::string UpperCut(std::string_view text, size_t size)
{
    std::string out(text.substr(0, size == 0 ? 0 : std::min(text.size(), size - 1)));
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The cast to unsigned char above is needed because toupper is undefined for negative values,
    // which a plain char may hold for letters beyond ASCII.
    return out;
}

ConversationKind KindOf(SessionType type)
{
    switch (type) {
    case SessionType::Office:
        return ConversationKind::Meeting;
    case SessionType::MatchCall:
        return ConversationKind::Call;
    case SessionType::MatchTalk:
        return ConversationKind::Talk;
    case SessionType::Bare:
        break;
    }
    // A bare session has no kind of its own and gives 0.
    return ConversationKind{0};
}

ConversationSession::ConversationSession()
{
    caller_.text = kInvalidCaller;
    subject_.text = kInvalidObject;
    ResetLists();
    ResetTopic();
}

ConversationSession::~ConversationSession()
{
    // Another session may have been bound since; its binding has to stay.
    if (BoundHooks().conversation == this)
        BoundHooks().conversation = nullptr;
}

// ---- lifetime

bool ConversationSession::StartSession(SessionType type)
{
    // Starts with empty, inactive slots. Whoever takes part has to be seated again through
    // ActivateSlot before his topics count as pending for IsPresent and PendingFor.
    type_ = type;
    busy_ = false;
    topic_ = 0;
    for (int32_t slot = 0; slot < kConversationSlots; ++slot)
        ClearSlot(slot, false);
    ResetLists();
    ResetTopic();
    active_ = true;
    BoundHooks().conversation = this;
    return true;
}

// A session may stop in the middle of a talk (the user leaves for the menus at a meeting): what the talk held goes
// with it, its screen, deferral, reply mode and call, and whom it was with and about. Otherwise the next session, in
// the next career, would start from it: its first call would be shown as that career's meeting, in the name of a
// speaker of another franchise.
bool ConversationSession::StopSession()
{
    for (int32_t slot = 0; slot < kConversationSlots; ++slot)
        ClearSlot(slot, false);
    rules_.clear();
    ForgetTopic();
    linePending_ = false;
    mode_ = static_cast<int32_t>(TopicMode::Plain);
    callScreenState_ = 0;
    pendingLines_.clear();
    pendingLinesKind_ = 0;
    currentSlot_ = 0;
    caller_ = {TalkerKind::None, -1, std::string(kInvalidCaller)};
    subject_ = {TalkerKind::None, -1, std::string(kInvalidObject)};
    objectPlayer_ = kNoTalkPlayer;
    storedPosition_ = kNoDepthSlot;
    plural_ = false;
    speakerCode_ = 0;
    screenKind_ = 0;
    flags_ = Flags{};
    active_ = false;
    // Unbinds only itself, so stopping an old session can't cut off a newer one that has taken
    // over the hooks.
    if (BoundHooks().conversation == this)
        BoundHooks().conversation = nullptr;
    return true;
}

// ---- the season's side

void ConversationSession::Open(int32_t conversationSet)
{
    // The set is only remembered here; PrepareTopics loads its rules later, so Open has to come
    // first. Slot 0 starts empty but active, since TryStartPendingCall ignores an inactive slot.
    conversationSet_ = conversationSet;
    ResetTopic();
    ClearSlot(0, false);
    ActivateSlot(0);
}

void ConversationSession::Reset()
{
    // The topic in hand goes without its end actions; what the participants still have to say stays. A talk
    // called off while its view still waits for the object in use to be put down (the scouts' candidate while the
    // user works the draft list) leaves nothing to show: its view is forgotten, or putting the object down would
    // open the talk's screen empty, with no way out of it.
    if (busy_) {
        ConversationHostBound().DropWaitingTalkView();
        EndConversation(false);
    }
    ResetTopic();
}

void ConversationSession::Step()
{
    TryStartPendingCall();
}

void ConversationSession::SetCaller(CallerKind kind, int32_t id)
{
    // The cast relies on both enums giving the same number to the same kind of person; only None
    // is mapped by name.
    SetCallerPerson(kind == CallerKind::None ? TalkerKind::None : static_cast<TalkerKind>(kind), id);
}

void ConversationSession::RenewCaller()
{
    // The name is stored as text when the caller is set, so it has to be read again after the
    // person's row changes.
    SetCallerPerson(caller_.kind, caller_.id);
}

void ConversationSession::SetParticipant(int32_t participant, const CastMember&)
{
    // A participant out of range leaves the current one in place. The cast member isn't used:
    // CurrentSpeaker looks up who is seated when it needs him.
    if (participant >= 0 && participant < kConversationSlots)
        currentSlot_ = participant;
}

void ConversationSession::Address(int32_t participant)
{
    if (participant >= 0 && participant < kConversationSlots)
        currentSlot_ = participant;
    // With no caller set, CurrentSpeaker falls back to the person seated for the participant.
    caller_ = {TalkerKind::None, -1, std::string(kInvalidCaller)};
}

void ConversationSession::ClearSubject(int32_t participant)
{
    if (participant < 0 || participant >= kConversationSlots)
        return;
    // Clearing also unseats the participant, so he is seated again at once. What goes is his
    // waiting topics; subject_ itself stays as it is.
    ClearSlot(participant, false);
    ActivateSlot(participant);
}

void ConversationSession::SetSubjectPlayer(int32_t player)
{
    SetSubject(TalkerKind::Player, player);
}

bool ConversationSession::IsPresent(int32_t participant)
{
    return participant >= 0 && participant < kConversationSlots && Slot(participant).active;
}

int32_t ConversationSession::Trust()
{
    return TrustOf(currentSlot_);
}

void ConversationSession::PrepareTopics()
{
    // The rules have to be loaded before they can be evaluated.
    LoadRules(conversationSet_);
    EvaluateRules();
}

void ConversationSession::QueueClosingTopic(int32_t participant)
{
    // Starts at slot 1: a meeting or call waiting for the user in slot 0 doesn't hold back the
    // closing topic. Anything left to say in another slot does, even if that slot is inactive.
    for (int32_t slot = 1; slot < kConversationSlots; ++slot) {
        if (Slot(slot).count > 0)
            return;
    }
    if (participant >= 0 && participant < kConversationSlots)
        AddResult(participant, kFallbackTopic);
}

int32_t ConversationSession::PendingFor(int32_t participant)
{
    if (!IsPresent(participant))
        return 0;
    return Slot(participant).count;
}

int32_t ConversationSession::PendingTotal()
{
    int32_t total = 0;
    for (int32_t slot = 0; slot < kConversationSlots; ++slot) {
        // Topics for the phone are left out of the total, as are those in inactive slots.
        if (slot != kPhoneParticipant && Slot(slot).active)
            total += Slot(slot).count;
    }
    return total;
}

// ---- slots

void ConversationSession::ActivateSlot(int32_t slot)
{
    slots_[static_cast<size_t>(slot)].active = true;
}

void ConversationSession::ClearSlot(int32_t slot, bool keepActive)
{
    // With keepActive the participant stays seated and loses only his topics; LoadState uses this,
    // as the saved bytes don't tell who is seated.
    ParticipantSlot& entry = slots_[static_cast<size_t>(slot)];
    entry.results.fill(0);
    entry.count = 0;
    if (!keepActive)
        entry.active = false;
}

void ConversationSession::AddResult(int32_t slot, uint32_t id)
{
    // Meetings are started from slot 0 by TryStartPendingCall, so their ids go there whichever
    // slot was asked for. This comes before the range check, so a meeting is queued even with a
    // slot out of range.
    if (id >= kFirstMeetingGroup && id <= kLastMeetingGroup)
        slot = 0;
    if (slot < 0 || slot >= kConversationSlots)
        return;
    ParticipantSlot& entry = slots_[static_cast<size_t>(slot)];
    const auto held = std::span(entry.results).first(entry.count);
    // A full slot drops the topic, and one already waiting isn't queued twice. Only the first
    // count entries are searched, as the rest are zero filler.
    if (entry.count >= kSlotResults || std::ranges::find(held, id) != held.end())
        return;
    entry.results[entry.count++] = id;
}

int32_t ConversationSession::NextPending(int32_t slot)
{
    // Takes the oldest topic and closes the gap, so topics play in the order they were added. With
    // {5, 9} and a count of 2 it returns 5 and leaves {9, 0} with a count of 1. An empty slot
    // gives 0, which StartTopic takes as nothing to play.
    ParticipantSlot& entry = slots_[static_cast<size_t>(slot)];
    if (entry.count == 0)
        return 0;
    const auto topic = static_cast<int32_t>(entry.results[0]);
    std::shift_left(entry.results.begin(), entry.results.begin() + entry.count, 1);
    entry.results[--entry.count] = 0;
    return topic;
}

void ConversationSession::ResetLists()
{
    for (auto& list : proposals_)
        list.fill(DepthProposal{});
    // Only lists 0 and 1 exist; 3 means that no proposal is in hand, and CurrentProposal then
    // returns nothing.
    proposalList_ = 3;
    proposalIndex_ = 0;
    sleepers_.fill(kNoTalkPlayer);
    goals_.fill(GoalRecord{});
}

const DepthProposal& ConversationSession::Proposal(int32_t list, size_t index) const
{
    return proposals_[static_cast<size_t>(list)][index];
}

std::optional<DepthProposal> ConversationSession::CurrentProposal() const
{
    // The entry is returned even though PrepareSubject has already marked it free: its data stays
    // readable until AddDepthProposal uses the place again.
    if (proposalList_ > 1 || proposalIndex_ >= kProposalEntries)
        return std::nullopt;
    return Proposal(proposalList_, proposalIndex_);
}

uint16_t ConversationSession::SleeperOf(int32_t slot) const
{
    return slot >= 0 && slot < kConversationSlots ? sleepers_[static_cast<size_t>(slot)] : kNoTalkPlayer;
}

void ConversationSession::SetSleeper(int32_t slot, uint16_t player)
{
    if (slot >= 0 && slot < kConversationSlots)
        sleepers_[static_cast<size_t>(slot)] = player;
}

void ConversationSession::AddDepthProposal(int32_t list, const DepthProposal& proposal)
{
    // Takes the first free place and marks it used whatever the incoming flag says. When the list
    // is full the proposal is dropped. The list must be 0 or 1.
    for (DepthProposal& entry : proposals_[static_cast<size_t>(list)]) {
        if (entry.free) {
            entry = proposal;
            entry.free = false;
            return;
        }
    }
}

bool ConversationSession::ProposalHas(uint16_t player) const
{
    for (const auto& list : proposals_) {
        for (const DepthProposal& entry : list) {
            // Free entries are skipped because they may still hold the players of a proposal that
            // has been talked about.
            if (!entry.free && (entry.starter == player || entry.backup == player))
                return true;
        }
    }
    return false;
}

// ---- people

std::string ConversationSession::PersonText(TalkerKind kind, int32_t id, std::string_view fallback, size_t size) const
{
    // Reads the name by kind, then puts it in capitals and cuts it to size. A failed read returns
    // the fallback as it is, without capitals or cut.
    std::string first;
    std::string last;
    std::string text;
    switch (kind) {
    case TalkerKind::Skivor:
        if (DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last, id) != DbResult::Ok)
            return std::string(fallback);
        text = first + " " + last;
        break;
    case TalkerKind::Agent:
        if (DbExec("select PAFN into ?, PALN into ? from AGNT where AGID = ?"_q, &first, &last, id) != DbResult::Ok)
            return std::string(fallback);
        text = first + " " + last;
        break;
    case TalkerKind::Owner:
        if (DbExec("select CRFN into ?, CRLN into ? from OWNR where TGID = ?"_q, &first, &last, id) != DbResult::Ok)
            return std::string(fallback);
        text = first + " " + last;
        break;
    // Takes two reads: the first gives the name and the team, the second the team's short name for
    // the front of the text. If either fails, the whole text falls back. The team prefix counts
    // towards the size, so a long name loses its end.
    case TalkerKind::GeneralManager: {
        TeamId team = kNoTeam;
        std::string shortName;
        if (DbExec("select CRFN into ?, CRLN into ?, TGID into ? from SKVR where CCID = ?"_q, &first, &last, &team,
                   id) != DbResult::Ok ||
            DbExec("select TSNA into ? from TEAM where TGID = ?"_q, &shortName, team) != DbResult::Ok)
            return std::string(fallback);
        text = shortName + " GM: " + first + " " + last;
        break;
    }
    case TalkerKind::Player:
        if (DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, id) != DbResult::Ok)
            return std::string(fallback);
        text = first + " " + last;
        break;
    case TalkerKind::None:
        return std::string(fallback);
    }
    return UpperCut(text, size);
}

void ConversationSession::SetCallerPerson(TalkerKind kind, int32_t id)
{
    caller_ = {kind, id, PersonText(kind, id, kInvalidCaller, kCallerSize)};
}

ConversationSession::Speaker ConversationSession::CurrentSpeaker() const
{
    // At the user's own meetings he is the one who asks, or nobody has called at all: whoever is seated for the
    // participant talked to speaks, a member of his staff by post or his team's owner.
    const bool userAsks =
        caller_.kind == TalkerKind::None || (caller_.kind == TalkerKind::Skivor && caller_.id == FranUserSkivorId());
    if (!userAsks)
        return {caller_.kind, caller_.id, caller_.text};
    const TeamId team = FranUserTeamId();
    // The participant's post decides who speaks. A post that nobody holds falls through to the
    // caller at the end, whose text may be the placeholder.
    if (const StaffPost role = SlotRole(currentSlot_); role != StaffPost::None) {
        if (const std::optional<SkivorId> skivor = FranSkivorByTeamRole(team, role))
            return {TalkerKind::Skivor, *skivor, PersonText(TalkerKind::Skivor, *skivor, kInvalidCaller, kCallerSize)};
    } else if (currentSlot_ == ConversationHooks::kOwnerParticipant && team != kFreeAgentTeam) {
        return {TalkerKind::Owner, team, PersonText(TalkerKind::Owner, team, kInvalidCaller, kCallerSize)};
    }
    return {caller_.kind, caller_.id, caller_.text};
}

void ConversationSession::SetSubject(TalkerKind kind, int32_t id)
{
    subject_ = {kind, id, PersonText(kind, id, kInvalidObject, kSubjectSize)};
}

int32_t ConversationSession::TrustOf(int32_t slot) const
{
    // While the user's character is still being created, the default is used without looking for a
    // person.
    if (InSkivorCreation())
        return kDefaultTrust;
    const std::optional<PersonRef> person = PersonBehind(*this, slot);
    return person ? ReadTrust(*person).value_or(kDefaultTrust) : kDefaultTrust;
}

void ConversationSession::SetTrustOf(int32_t slot, int32_t trust)
{
    // Trust is kept within 0 and the highest value before it is written. A slot with nobody behind
    // it changes nothing.
    if (const std::optional<PersonRef> person = PersonBehind(*this, slot))
        WriteTrust(*person, std::clamp(trust, 0, kHighestTrust));
}

// ---- starting topics

int32_t ConversationSession::TrustLevel() const
{
    // The level is that of the participant in currentSlot_, so the slot has to be set before
    // StartTopic asks for a line.
    if (!ConversationHostBound().OfficeRunning())
        return static_cast<int32_t>(TrustLevelOf::Outside);
    const int32_t trust = TrustOf(currentSlot_);
    if (trust >= kTrustHigh)
        return static_cast<int32_t>(TrustLevelOf::High);
    if (trust < kTrustLow)
        return static_cast<int32_t>(TrustLevelOf::Low);
    return static_cast<int32_t>(TrustLevelOf::Middle);
}

void ConversationSession::PrepareSubject(int32_t topic)
{
    const auto slot = static_cast<size_t>(currentSlot_);
    // Finds the first open proposal of the current participant, remembers where it is for
    // CurrentProposal and marks it free so that the next topic takes the next one. The data itself
    // isn't wiped, as the line still needs it. The place in the list comes from the distance to
    // its first entry.
    const auto takeProposal = [&](int32_t list) {
        for (DepthProposal& entry : proposals_[static_cast<size_t>(list)]) {
            if (!entry.free && entry.participant == currentSlot_) {
                proposalList_ = list;
                proposalIndex_ = static_cast<size_t>(&entry - proposals_[static_cast<size_t>(list)].data());
                entry.free = true;
                return true;
            }
        }
        return false;
    };
    std::optional<uint16_t> player;
    if (InRange(topic, kHealthyProposalTopics) && takeProposal(0))
        player = Proposal(0, proposalIndex_).starter;
    else if (InRange(topic, kInjuredProposalTopics) && takeProposal(1))
        player = Proposal(1, proposalIndex_).starter;
    else if (InRange(topic, kSleeperTopics))
        player = sleepers_[slot];
    else if (InRange(topic, kGoalTopics)) {
        // For these topics the goal field holds the player's id. The record is used up, so a
        // second topic of the range moves on to the participant's next record.
        for (GoalRecord& record : goals_) {
            if (!record.free && record.participant == currentSlot_) {
                player = static_cast<uint16_t>(record.goal);
                record.free = true;
                break;
            }
        }
    }
    // When no list supplied a player, the earlier subject stays, such as the one
    // AgentCallAboutPlayer sets before it starts its topic.
    if (player) {
        objectPlayer_ = *player;
        SetSubject(TalkerKind::Player, objectPlayer_);
    }
    // This doesn't depend on the player found above. A topic in the table replaces the stored
    // position even when the week has no such goal, so a position from an earlier talk isn't named
    // by mistake.
    for (const StoredPositionTopic& stored : kStoredPositionTopics) {
        if (std::ranges::find(stored.topics, topic) != stored.topics.end())
            storedPosition_ = WeekGoalPosition(stored.goal).value_or(kNoDepthSlot);
    }
}

void ConversationSession::StartTopic(Start start, int32_t topic, ReplyMode replyMode)
{
    // A new topic can't break into a running talk. Follow-ups and pending topics pass, since they
    // carry the same talk on while busy_ is set.
    if (start == Start::Topic && busy_)
        return;
    // A follow-up keeps the screen that its conversation already shows.
    const bool first = !busy_;
    if (start == Start::NextPending)
        topic = NextPending(currentSlot_);
    else if (start == Start::NextOfUser)
        topic = NextPending(0);
    PrepareSubject(topic);
    if (topic == 0)
        return;

    // The mode is kept as a plain number because values of ReplyMode and TopicMode both land in
    // it. Keep and ByTopic are resolved here; others, such as Call, pass unchanged, and AfterTopic
    // later compares mode_ with Call to notice the end of a call.
    int32_t mode = static_cast<int32_t>(replyMode);
    if (mode == static_cast<int32_t>(TopicMode::Keep))
        mode = mode_;
    else if (mode == static_cast<int32_t>(TopicMode::ByTopic)) {
        if (topic == kGreetingTopic)
            mode = static_cast<int32_t>(TopicMode::Greeting);
        else if (std::ranges::find(kOpeningModeTopics, topic) != kOpeningModeTopics.end())
            mode = static_cast<int32_t>(TopicMode::Opening);
        else if (topic == kOverrideTopic)
            mode = static_cast<int32_t>(TopicMode::Override);
        else
            mode = static_cast<int32_t>(TopicMode::Plain);
    }
    // Without a line there is nothing to show, so the talk ends here, before mode_, linePending_
    // or busy_ are touched.
    if (!LoadLine(topic, TrustLevel())) {
        EndConversation(false);
        return;
    }
    // A follow-up goes on without starting the speakers' animations again.
    if (start != Start::FollowUp)
        AnimateSpeakers(speakerCode_);
    mode_ = mode;
    linePending_ = true;
    ConversationHost& host = ConversationHostBound();
    if (host.OfficeRunning())
        host.ShowHudHelp(false);
    // Whether this is the first screen of the talk was read before this line; reading it
    // afterwards would make every topic look like a follow-up.
    busy_ = true;
    ShowScreen(screenKind_, first);
    if (topic == kDraftCandidateTopic)
        DraftDay().PromptForPick();
}

void ConversationSession::AnimateSpeakers(int32_t speakerCode)
{
    // One row per speaker code: the animation and blend for the other person and for the user's
    // own side. Code 14, for example, plays 19 with blend 20 and 18 with blend 21.
    struct Pair {
        int32_t code;
        int32_t other;
        int32_t otherBlend;
        int32_t own;
        int32_t ownBlend;
    };
    constexpr int32_t kNone = -1;
    constexpr int32_t kHighestCode = 37;
    constexpr Pair kPairs[] = {
        {14, 19, 20, 18, 21},
        {15, 13, 20, 12, 21},
        {16, 8, 21, kNone, kNone},
        {17, 17, 16, 16, 17},
        {19, 11, 18, 10, 19},
        {24, 8, 20, 7, 21},
        {25, 15, 16, 14, 17},
        {32, 21, 4, 20, 5},
        {34, 23, 20, 22, 21},
        {35, 25, 16, 24, 17},
        {36, 27, 0, 26, 1},
        {37, 29, 20, 28, 21},
        {10, kNone, kNone, kNone, kNone},
        {13, kNone, kNone, kNone, kNone},
        {21, kNone, kNone, kNone, kNone},
        {22, kNone, kNone, kNone, kNone},
        {31, kNone, kNone, kNone, kNone},
        {33, kNone, kNone, kNone, kNone},
    };
    // Used for codes up to 37 that have no row. That is why the codes that should play nothing are
    // listed above with kNone: without their rows they would get this pair.
    constexpr Pair kOther{0, 31, 0, 30, 1};
    ConversationHost& host = ConversationHostBound();
    if (silent_ || !host.OfficeRunning() || speakerCode > kHighestCode)
        return;
    const auto found = std::ranges::find(kPairs, speakerCode, &Pair::code);
    const Pair& pair = found != std::end(kPairs) ? *found : kOther;
    if (pair.other != kNone)
        host.Animate(pair.other, pair.otherBlend, pair.own, pair.ownBlend);
}

// ---- calls

void ConversationSession::TryStartPendingCall()
{
    // The conditions are tested afresh on each call, so a topic held back now stays in slot 0 and
    // can start at a later step.
    if (hold_ || busy_ || !Slot(0).active || Slot(0).count == 0 || !CallsMayStart())
        return;
    const auto first = static_cast<int32_t>(Slot(0).results[0]);
    // A meeting belongs to the participant it calls in, so he becomes the current one before the
    // announcement and before StartTopic reads his trust. The first meeting group gives 13, the
    // fourth gives 2.
    if (first >= kFirstMeetingGroup && first <= kLastMeetingGroup) {
        currentSlot_ = kMeetingParticipants[static_cast<size_t>(first - kFirstMeetingGroup)];
        AnnounceMeeting(first);
    }
    // The topic passed is a filler: NextOfUser replaces it with the one taken from slot 0, the
    // same one looked at above.
    StartTopic(Start::NextOfUser, 0, ReplyMode::ByTopic);
}

bool AgentCallPossible(PlayerId player)
{
    // Calls are possible when no task is running or during these two; in another task the player
    // isn't looked up at all.
    constexpr std::array kCallTasks = {TaskType::ResignPlayers, TaskType::SignPlayers};
    const TaskType task = Season().GetTaskType();
    if (task != TaskType::None && std::ranges::find(kCallTasks, task) == kCallTasks.end())
        return false;
    // A negative topic means that there is nothing to talk about for this player.
    return PlayerTalkTopic(player) >= 0;
}

bool ConversationSession::AgentCallAboutPlayer(PlayerId player)
{
    constexpr int32_t kOfferElsewhere = 875;
    constexpr int32_t kWhereHeStands = 1130;
    constexpr int32_t kNoOfferOwnPlayer = 1212;
    constexpr int32_t kNoOfferOtherPlayer = 1108;
    constexpr int32_t kEarlyExtension = 844;
    constexpr int32_t kWaitForOthers = 853;
    constexpr int32_t kFirstCallState = 2;
    constexpr int32_t kLastCallState = 3;
    constexpr int32_t kPlainCallState = 1;
    if (!AgentCallPossible(player))
        return false;
    int32_t topic = PlayerTalkTopic(player);
    int32_t agent = -1;
    TeamId team = kNoTeam;
    // A player who can't be read has no agent and no team, and the call is about nobody's.
    (void)DbExec("select AGID into ?, TGID into ? from PLAY where PGID = ?"_q, &agent, &team, player);
    SetCallerPerson(TalkerKind::Agent, agent);
    SetSubject(TalkerKind::Player, player);
    objectPlayer_ = static_cast<uint16_t>(player);
    // These two topics need no terms. For the others a negotiation is begun first, because its
    // terms decide which topic the agent really opens with.
    if (topic != kOfferElsewhere && topic != kWhereHeStands) {
        ContractNegotiationCreate();
        if (NegotiationSession* negotiation = ContractNegotiationCurrent())
            negotiation->Begin(NegotiationKind::Player, FranUserTeamId(), player);
        const NegotiationSession* negotiation = ContractNegotiationCurrent();
        // Without terms to open with there is no offer on the table; terms that the team can't fit under the cap
        // make the agent wait for the other clubs.
        const bool openOffer = negotiation != nullptr && negotiation->askedLength > 0;
        // Having no offer replaces the topic whatever it was: 1212 for a player of the user's
        // team, 1108 for another.
        if (!openOffer)
            topic = team == FranUserTeamId() ? kNoOfferOwnPlayer : kNoOfferOtherPlayer;
        // An open offer implies that a negotiation exists, so testing openOffer first keeps the
        // cap flag from being read through a null pointer.
        if (topic == kEarlyExtension && (!openOffer || !negotiation->fitsUnderCap))
            topic = kWaitForOthers;
    }
    // A call made from a list of the computer goes back to that list when it ends; any other is a plain call.
    const bool inCall = callScreenState_ >= kFirstCallState && callScreenState_ <= kLastCallState;
    if (!inCall)
        callScreenState_ = kPlainCallState;
    ConversationHostBound().ShowCall(callScreenState_);
    currentSlot_ = kPhoneParticipant;
    StartTopic(Start::Topic, topic, ReplyMode::Call);
    return true;
}

void ConversationSession::OpenCallScreen(int32_t type)
{
    // The call screen goes on the level of the other conversation frames; a type without a screen of its own opens
    // nothing, as there is nothing there that could ever close the level again.
    constexpr int32_t kCallFrameLevel = 3;
    constexpr int32_t kTopLevel = 4;
    switch (type) {
    case 2:
        ConversationHostBound().RequestScreen(kCallScreen, kCallFrameLevel, 0);
        break;
    case 3:
        ConversationHostBound().RequestScreen(kCallWaitScreen, kTopLevel, 0);
        break;
    default:
        break;
    }
}

void ConversationSession::SetDeferral(int32_t screenKind)
{
    // Only notes the wish; the screen opens when DeferTopic is called with the follow-up to hold.
    deferring_ = true;
    deferralKind_ = screenKind;
}

bool ConversationSession::DeferTopic(int32_t followUp)
{
    constexpr int32_t kCallScreenKind = 2;
    constexpr int32_t kWaitScreenKind = 3;
    if (!deferring_)
        return false;
    // A deferral to a kind that has no screen would wait for a screen that never comes; the follow-up goes on.
    if (deferralKind_ != kCallScreenKind && deferralKind_ != kWaitScreenKind) {
        deferring_ = false;
        deferralKind_ = 0;
        return false;
    }
    // True tells the caller not to play the follow-up now. It waits here, with the deferral still
    // set, until TakeDeferredTopic hands it out and clears both.
    deferredTopic_ = followUp;
    OpenCallScreen(deferralKind_);
    return true;
}

int32_t ConversationSession::TakeDeferredTopic()
{
    deferring_ = false;
    deferralKind_ = 0;
    const int32_t topic = deferredTopic_;
    deferredTopic_ = 0;
    return topic;
}

// ---- calls and their ends

void ConversationSession::EndOfCallStep()
{
    // The states form a short path back to 0. A plain call only drops to 0, while states 2 and 3
    // first reset the office and switch to their list's screen, 101 or 82. Nothing moves while the
    // phone is busy, so the state is kept for a later call.
    constexpr int32_t kCreationState = 0;
    constexpr int32_t kPlainState = 1;
    constexpr int32_t kMailState = 2;
    constexpr int32_t kOffersState = 3;
    constexpr int32_t kMailScreen = 101;
    constexpr int32_t kOffersScreen = 82;
    ConversationHost& host = ConversationHostBound();
    if (host.PhoneBusy())
        return;
    switch (callScreenState_) {
    case kCreationState:
        if (InSkivorCreation())
            host.ActivateFocusedObject();
        break;
    case kPlainState:
        callScreenState_ = kCreationState;
        break;
    case kMailState:
    case kOffersState:
        host.ResetOfficeFlags();
        host.SwitchView(0, callScreenState_ == kMailState ? kMailScreen : kOffersScreen);
        callScreenState_ = kCreationState;
        break;
    default:
        break;
    }
}

void ConversationSession::AfterTopic()
{
    if (silent_)
        return;
    // A topic played in the mode of a call is the end of a call.
    if (mode_ == static_cast<int32_t>(ReplyMode::Call))
        EndOfCallStep();
    else if (!ConversationHostBound().OfficeRunning() && !active_)
        ConversationHostBound().PopCallLevel();
}

void ConversationSession::AddFallbackLine(int32_t slot)
{
    // Unlike QueueClosingTopic, this looks at slot 0 as well and ignores topics held by inactive
    // slots.
    for (int32_t other = 0; other < kConversationSlots; ++other) {
        if (Slot(other).active && Slot(other).count > 0)
            return;
    }
    if (slot >= 0 && slot < kConversationSlots)
        AddResult(slot, kFallbackTopic);
}

CareerMode ConversationSession::Mode()
{
    return Session().GetMode();
}

void ConversationSession::SetMode(CareerMode mode)
{
    Session().SetMode(mode);
}

void ConversationSession::SetOffer(int32_t salary, int32_t years)
{
    // The terms are kept here and also handed to the career session, so both have to be set
    // through this method to agree.
    offer_ = {salary, years};
    Session().SetOfferTerms(salary, years);
}

bool ConversationSession::HasZeroTrust() const
{
    return ConversationHostBound().FrontEndRunning() && TrustOf(currentSlot_) == 0;
}

int32_t ConversationSession::PendingTopicOf(int32_t slot) const
{
    // Looks at the next topic without taking it; NextPending is the one that removes it.
    if (slot < 0 || slot >= kConversationSlots || Slot(slot).count == 0)
        return 0;
    return static_cast<int32_t>(Slot(slot).results[0]);
}

void ConversationSession::BeginNextTask(bool flag)
{
    if (!flag)
        Season().BeginTask();
}

int32_t ConversationSession::RandomUpTo(int32_t n)
{
    // Zero or a negative n gives 0 without drawing, so the scene stream doesn't advance.
    return n > 0 ? core::RandomInRange(core::RandomStream::Scene, n) : 0;
}

void ConversationSession::PendingLinesAppend(int32_t line)
{
    // Lines beyond the limit are dropped, and those already waiting keep their order.
    if (pendingLines_.size() < kMostPendingLines)
        pendingLines_.push_back(line);
}

void ConversationSession::PendingLinesFill(std::span<const int32_t, 32> block, int32_t kind)
{
    // Replaces the waiting lines rather than adding to them. Zeros in the block are empty places
    // and are skipped, so the lines end up without gaps.
    pendingLines_.clear();
    pendingLinesKind_ = kind;
    for (const int32_t line : block) {
        if (line != 0)
            PendingLinesAppend(line);
    }
}

// ---- saved lists

namespace {

void PutWord(std::vector<std::byte>& out, int32_t value)
{
    // Writes four bytes, low byte first, whatever the machine's own order: 300 becomes 2C 01 00
    // 00. Going through unsigned keeps negative values intact, so -1 becomes four FF bytes and
    // reads back as -1.
    const auto bits = static_cast<uint32_t>(value);
    for (int32_t shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::byte>((bits >> shift) & 0xff));
}

int32_t TakeWord(std::span<const std::byte>& in)
{
    // Reads what PutWord wrote and moves the span past it, so each call continues where the last
    // one ended. At least four bytes must be left; LoadLists makes sure of that by checking the
    // whole size first.
    uint32_t bits = 0;
    for (int32_t i = 0; i < 4; ++i)
        bits |= std::to_integer<uint32_t>(in[static_cast<size_t>(i)]) << (8 * i);
    in = in.subspan(4);
    return static_cast<int32_t>(bits);
}

}  // namespace

std::vector<std::byte> ConversationSession::SaveLists() const
{
    std::vector<std::byte> out;
    out.reserve(kSavedListsSize);
    PutWord(out, proposalList_);
    for (const auto& list : proposals_) {
        // The one index is written before both lists, so the same value stands twice in the block.
        PutWord(out, static_cast<int32_t>(proposalIndex_));
        for (const DepthProposal& entry : list) {
            PutWord(out, entry.starter);
            PutWord(out, entry.backup);
            PutWord(out, entry.participant);
            PutWord(out, entry.depthSlot);
            PutWord(out, entry.free ? 1 : 0);
        }
    }
    for (const uint16_t sleeper : sleepers_)
        PutWord(out, sleeper);
    PutWord(out, 0);  // the goal records' current index
    for (const GoalRecord& record : goals_) {
        PutWord(out, record.participant);
        PutWord(out, record.goal);
        PutWord(out, record.free ? 1 : 0);
    }
    return out;
}

bool ConversationSession::LoadLists(std::span<const std::byte> bytes)
{
    // The size is checked before anything is changed, so a block of the wrong length leaves the
    // lists as they were. The words that follow have to be read in exactly the order in which
    // SaveLists writes them.
    if (bytes.size() != kSavedListsSize)
        return false;
    // Saved values later serve as indexes and are cut to 16 bits, so they are brought into range
    // first. A saved list number of 7 becomes 3, which means no proposal in hand.
    const auto clampTo = [](int32_t value, int32_t low, int32_t high) { return std::clamp(value, low, high); };
    proposalList_ = clampTo(TakeWord(bytes), 0, 3);
    for (auto& list : proposals_) {
        proposalIndex_ = static_cast<size_t>(clampTo(TakeWord(bytes), 0, kProposalEntries - 1));
        for (DepthProposal& entry : list) {
            entry.starter = static_cast<uint16_t>(clampTo(TakeWord(bytes), 0, kNoTalkPlayer));
            entry.backup = static_cast<uint16_t>(clampTo(TakeWord(bytes), 0, kNoTalkPlayer));
            entry.participant = clampTo(TakeWord(bytes), 0, kConversationSlots - 1);
            entry.depthSlot = clampTo(TakeWord(bytes), 0, kNoDepthSlot);
            entry.free = TakeWord(bytes) != 0;
        }
    }
    for (uint16_t& sleeper : sleepers_)
        sleeper = static_cast<uint16_t>(clampTo(TakeWord(bytes), 0, kNoTalkPlayer));
    (void)TakeWord(bytes);
    for (GoalRecord& record : goals_) {
        record.participant = clampTo(TakeWord(bytes), 0, kConversationSlots - 1);
        record.goal = TakeWord(bytes);
        record.free = TakeWord(bytes) != 0;
    }
    return true;
}

// ---- saved state

std::vector<std::byte> ConversationSession::SaveState()
{
    // Each slot takes the same space, with zeros after its last topic, so the block has a fixed
    // size and LoadState can work out where a slot begins. Which slots are active isn't saved.
    std::vector<std::byte> bytes;
    bytes.reserve(kConversationSlots * kSlotResults * kSavedIdBytes);
    for (const ParticipantSlot& slot : slots_) {
        for (size_t i = 0; i < kSlotResults; ++i) {
            const auto id = static_cast<uint16_t>(i < slot.count ? slot.results[i] : 0);
            bytes.push_back(static_cast<std::byte>(id & 0xff));
            bytes.push_back(static_cast<std::byte>(id >> 8));
        }
    }
    return bytes;
}

void ConversationSession::LoadState(std::span<const std::byte> bytes)
{
    for (int32_t slot = 0; slot < kConversationSlots; ++slot) {
        // Empties the topics but leaves who is seated alone.
        ClearSlot(slot, true);
        for (size_t i = 0; i < kSlotResults; ++i) {
            // Entry 3 of slot 2 starts at byte (2 * kSlotResults + 3) * 2. If the bytes run out,
            // loading stops there; slots not yet reached keep what they held.
            const size_t at = (static_cast<size_t>(slot) * kSlotResults + i) * kSavedIdBytes;
            if (at + 1 >= bytes.size())
                return;
            const auto id = static_cast<uint32_t>(std::to_integer<uint32_t>(bytes[at]) |
                                                  std::to_integer<uint32_t>(bytes[at + 1]) << 8);
            if (id != 0) {
                // Straight into the slot: a saved meeting stays with the participant that held it.
                ParticipantSlot& entry = slots_[static_cast<size_t>(slot)];
                // Zeros are filler and are passed over, and repeated ids are dropped as in
                // AddResult, so the entries close up and count stays right.
                const auto held = std::span(entry.results).first(entry.count);
                if (entry.count < kSlotResults && std::ranges::find(held, id) == held.end())
                    entry.results[entry.count++] = id;
            }
        }
    }
}

}  // namespace franchise
