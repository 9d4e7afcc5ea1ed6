// The office conversation: the one session through which the head skivor talks with his staff, the owner, agents
// and players. A topic is a line of the other party, with groups of replies; a chosen reply runs its actions and
// may lead to a follow-up topic. Which topics each participant brings up is decided by the rules of the running
// conversation set, evaluated against the franchise.
//
// The session owns its participant slots, the lists that its rules fill (depth-chart proposals, sleeper picks,
// goal records), the running topic and the text buffer of its getters. Every bounded text leaves a terminator, and
// a missing row makes the operation do nothing rather than fail. What the session shows goes through the
// ConversationHost, which the shell binds; unbound, the conversation runs with nobody watching.
#pragma once

#include "franchise/data/ids.h"
#include "franchise/data/session_ctl.h"
#include "franchise/records/goals/goal_updates.h"
#include "franchise/season/hooks.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace franchise {

inline constexpr int32_t kConversationSlots = ConversationHooks::kParticipantCount;
inline constexpr size_t kSlotResults = 20;
inline constexpr size_t kMostRules = 450;
inline constexpr size_t kReplyGroups = 16;
inline constexpr size_t kRepliesPerGroup = 6;
/// Every text getter of the session writes into one buffer of this size, terminator included.
inline constexpr size_t kConversationTextSize = 193;
inline constexpr size_t kProposalEntries = 26;
inline constexpr uint16_t kNoTalkPlayer = 0x7fff;
inline constexpr int32_t kNoDepthSlot = 31;
inline constexpr int32_t kProposalEmptySlot = 20;
inline constexpr int32_t kDefaultTrust = 50;

inline constexpr int32_t kFallbackTopic = 1088;
inline constexpr int32_t kFirstMeetingGroup = 220;
inline constexpr int32_t kLastMeetingGroup = 230;
inline constexpr size_t kMostPendingLines = 32;
inline constexpr size_t kSavedListsSize = 1052 + 84 + 256;

/// Who speaks to the head skivor, or whom a topic is about.
enum class TalkerKind : int32_t { None = -1, Skivor = 0, Agent = 1, Owner = 2, GeneralManager = 3, Player = 4 };

/// The tables that a session reads: meetings in the office, calls during a match, talks in the other matches.
enum class SessionType : int32_t { Office = 0, MatchCall = 1, MatchTalk = 2, Bare = 3 };

/// How a topic's speakers are animated, and what a reply mode asks of the next topic.
enum class TopicMode : int32_t { Keep = 1, ByTopic = 2, Plain = 4, Opening = 5, Greeting = 6, Override = 8 };

/// One rule of a conversation set: the group holds when all its rules hold, and then opens the topic of its id.
struct ConversationRule {
    uint16_t group = 0;
    uint8_t condition = 0;
    uint8_t op = 0;
    uint16_t operand = 0;
};

/// One effect of a reply.
struct ConversationAction {
    uint8_t op = 0;
    uint8_t detail = 0;
    int16_t value = 0;
};

struct ConversationReplyRow {
    uint16_t text = 0;
    uint16_t effect = 0;
    uint16_t followUp = 0;
    uint16_t available = 0;
};

struct ParticipantSlot {
    std::array<uint32_t, kSlotResults> results{};
    uint8_t count = 0;
    bool active = false;
};

/// A weak starter and the better backup who could take his place.
struct DepthProposal {
    uint16_t starter = kNoTalkPlayer;
    uint16_t backup = kNoTalkPlayer;
    int32_t participant = kProposalEmptySlot;
    int32_t depthSlot = kNoDepthSlot;
    bool free = true;
};

struct GoalRecord {
    int32_t participant = 0;
    int32_t goal = 0;
    bool free = true;
};

/// What the session shows and asks of the office around it. Each default is what happens with nobody watching.
class ConversationHost {
public:
    virtual ~ConversationHost() = default;

    virtual bool OfficeRunning() { return false; }
    virtual bool FrontEndRunning() { return false; }
    virtual void SwitchView(int32_t /*view*/, int32_t /*screen*/) {}
    virtual void RequestScreen(int32_t /*screen*/, int32_t /*level*/, int32_t /*mode*/) {}
    virtual bool ScreenShown(int32_t /*screen*/, int32_t /*level*/) { return false; }
    virtual void CloseLevel(int32_t /*level*/) {}
    virtual void ShowHudHelp(bool /*shown*/) {}
    virtual void NormalHud() {}
    virtual void NormalInput() {}
    /// The talk's view, asked for while another object was in use and not reached yet, is given up.
    virtual void DropWaitingTalkView() {}
    virtual void Ticker(std::string_view /*text*/) {}
    /// The bar flashes how the week's goals changed.
    virtual void HudFlash(GoalNotice) {}
    /// What the office's bar offers next.
    virtual void SetInteractionKind(int32_t /*kind*/) {}
    /// The office view (and its mode) that comes up once the object in use is put down.
    virtual void SetPendingView(int32_t /*view*/, int32_t /*mode*/) {}
    /// The game plan screen opens on the offence (on) or the defence.
    virtual void SetAlternateView(bool /*on*/) {}
    /// Where leaving the roster screen goes.
    virtual void SetTaskViewMode(int32_t /*mode*/) {}
    virtual void OpenDraftBoard() {}
    /// A meeting is held in the office (on), or the one that was pending is settled.
    virtual void SetMeetingMarker(bool /*on*/) {}
    /// Once the talk is over the office goes back to its own view.
    virtual void SetResume() {}
    /// The other party of a topic and the head skivor play an animation with its blend.
    virtual void Animate(int32_t /*otherAnimation*/, int32_t /*otherBlend*/, int32_t /*ownAnimation*/,
                         int32_t /*ownBlend*/)
    {}
    /// The talked-to person shows how a reply went down with him.
    virtual void React(bool /*positive*/) {}
    virtual void RefreshTaskList() {}
    /// The job-offer report on show, if any, is brought up to date.
    virtual void UpdateApprovalReport() {}
    /// The two characters of a meeting walk to their places at the table.
    virtual void WalkMeetingCharactersToPlaces() {}
    /// The office's phone, its object of category 2, is in use.
    virtual bool PhoneBusy() { return false; }
    /// The phone is the office's current object, and it rings.
    virtual bool PhoneIsCurrentObject() { return false; }
    virtual bool PhoneIsRinging() { return false; }
    virtual void ActivateFocusedObject() {}
    virtual void ResetOfficeFlags() {}
    /// Outside the office a call has a level of its own, which goes when the call is over.
    virtual void PopCallLevel() {}
    /// The office turns to the phone for a call, in the call screen state that it will end in.
    virtual void ShowCall(int32_t /*callScreenState*/) {}
    /// The office shows a conversation view: 27 the owner's, 28 a staff member's, 29 a player's, 33 a caller's.
    virtual void ShowOfficeConversation(int32_t /*kind*/) {}
    /// A staff meeting is about to start in the meeting room.
    virtual void AnnounceMeeting(int32_t /*meeting*/) {}

    // The match's coin toss, whose options a reply makes. With no match there is nobody to tell.

    /// Sends a toss option (1 the call, 2 and 3 a side's first and second choice), which the match applies at once
    /// or tells the other side of a linked match; false when it could not be sent.
    virtual bool MatchOptionMessage(int32_t /*kind*/, int32_t /*side*/, int32_t /*value*/) { return false; }
    /// Whether the match's home side is the computer's, so that the user chooses for side 1.
    virtual bool PctlHomeSideIsCpu() { return true; }
    /// Whether the wind favours the end of the choice (0 or 1).
    virtual bool WindSideChoice(int32_t /*choice*/) { return false; }
    /// Whether the match's stadium is a dome, where the end is not chosen for the wind.
    virtual bool StadiumStryIsOne() { return false; }
    /// A linked match stops waiting for the option, with the answer that was given.
    virtual void MatchOptionWaitClear(bool /*answer*/) {}
};

[[nodiscard]] ConversationHost& ConversationHostBound();
/// Null restores the unwatched host. What is bound must outlive its binding.
void ConversationHostBind(ConversationHost* host);

class ConversationSession final : public ConversationHooks {
public:
    ConversationSession();
    ~ConversationSession() override;
    ConversationSession(const ConversationSession&) = delete;
    ConversationSession& operator=(const ConversationSession&) = delete;

    // ---- lifetime
    /// Reads the tables of the type's kind (the bare type has none), and serves the season's tasks until stopped.
    bool StartSession(SessionType type);
    bool StopSession();
    [[nodiscard]] bool Active() const { return active_; }
    [[nodiscard]] SessionType Type() const { return type_; }

    // ---- the season's side (ConversationHooks)
    void Open(int32_t conversationSet) override;
    void Reset() override;
    void Step() override;
    void SetCaller(CallerKind kind, int32_t id) override;
    void RenewCaller() override;
    void SetParticipant(int32_t participant, const CastMember& person) override;
    void Address(int32_t participant) override;
    void ClearSubject(int32_t participant) override;
    void SetSubjectPlayer(int32_t player) override;
    bool IsPresent(int32_t participant) override;
    int32_t Trust() override;
    void PrepareTopics() override;
    void QueueClosingTopic(int32_t participant) override;
    int32_t PendingFor(int32_t participant) override;
    int32_t PendingTotal() override;
    bool IsBusy() override { return busy_; }
    void StartTopic(Start start, int32_t topic, ReplyMode mode) override;
    void End(Ending ending) override;
    std::span<const std::vector<Reply>> ReplyGroups() override { return replyView_; }
    void ApplyEffects(int32_t effect) override;
    int32_t FollowUpAfterEffects(int32_t planned) override;
    /// An effect of the reply being played turns the talk to this topic in place of the reply's own.
    void RedirectFollowUp(int32_t topic) { redirect_ = topic; }
    bool DeferTopic(int32_t followUp) override;
    int32_t TakeDeferredTopic() override;
    std::vector<std::byte> SaveState() override;
    void LoadState(std::span<const std::byte> bytes) override;

    // ---- people
    /// Sets the person's text from his row: upper case, cut to its field.
    void SetCallerPerson(TalkerKind kind, int32_t id);
    void SetSubject(TalkerKind kind, int32_t id);
    [[nodiscard]] TalkerKind CallerKindOf() const { return caller_.kind; }
    [[nodiscard]] int32_t CallerId() const { return caller_.id; }
    [[nodiscard]] const std::string& CallerText() const { return caller_.text; }
    [[nodiscard]] const std::string& SubjectText() const { return subject_.text; }
    /// Who speaks the current topic, as the conversation's title names him.
    struct Speaker {
        TalkerKind kind = TalkerKind::None;
        int32_t id = -1;
        std::string text;
    };
    /// The caller, unless the caller is the user himself or nobody: at the user's meetings the one who speaks is
    /// the person seated for the participant talked to, the staff member of that post or the team's owner.
    [[nodiscard]] Speaker CurrentSpeaker() const;
    /// The trust of the person behind a participant slot; 50 for nobody and while the head skivor is made.
    [[nodiscard]] int32_t TrustOf(int32_t slot) const;
    void SetTrustOf(int32_t slot, int32_t trust);

    // ---- rules (conditions)
    /// Fills the slots' results from the rules of the running set, for every active participant.
    void EvaluateRules();
    [[nodiscard]] bool ExtLogicCondition(int32_t slot, int32_t condition, int32_t op, int32_t operand);
    void LoadRules(int32_t conversationSet);
    void SetRules(std::vector<ConversationRule> rules) { rules_ = std::move(rules); }
    [[nodiscard]] const ParticipantSlot& Slot(int32_t slot) const { return slots_[static_cast<size_t>(slot)]; }
    void ActivateSlot(int32_t slot);
    void ClearSlot(int32_t slot, bool keepActive);
    /// The talk's screen has been taken down: the next topic shows it afresh.
    void ForgetScreen()
    {
        shownKind_ = -1;
        reshow_ = false;
    }
    /// Ids 220 to 230 go to the shared slot 0. A full list or an id it holds stays as it is.
    void AddResult(int32_t slot, uint32_t id);
    [[nodiscard]] int32_t CurrentSlot() const { return currentSlot_; }
    [[nodiscard]] const DepthProposal& Proposal(int32_t list, size_t index) const;
    [[nodiscard]] uint16_t SleeperOf(int32_t slot) const;
    /// The proposal that the running topic is about, while there is one.
    [[nodiscard]] std::optional<DepthProposal> CurrentProposal() const;
    void SetSleeper(int32_t slot, uint16_t player);
    /// Takes the first free entry of the list; a full list stays as it is.
    void AddDepthProposal(int32_t list, const DepthProposal& proposal);
    /// True when the player is a starter or a backup of a taken entry of either list.
    [[nodiscard]] bool ProposalHas(uint16_t player) const;

    // ---- topics (actions, responses, ending)
    /// Ends the conversation when the topic has no line.
    bool LoadLine(int32_t line, int32_t variant);
    [[nodiscard]] int32_t CurrentTopic() const { return topic_; }
    [[nodiscard]] int32_t LineString() const { return lineString_; }
    [[nodiscard]] int32_t NonEmptyGroups() const;
    /// The count of the n-th reply group that has replies (n from 1), of group 0 for n = 0, of 16 past the last.
    [[nodiscard]] int32_t ResponseCount(int32_t n) const;
    /// Upper case; none for an index past the group's replies.
    [[nodiscard]] std::optional<std::string> ResponseText(int32_t index, int32_t n);
    [[nodiscard]] std::string LineText();
    /// The text of a string row, or the note that names the missing id.
    [[nodiscard]] std::string LookupString(int32_t id);
    void RunAction(const ConversationAction& action);
    void RunEndActions();
    void EndConversation(bool runEndActions);
    void ShowScreen(int32_t kind, bool first);
    [[nodiscard]] bool ReshowPending() const { return reshow_; }
    /// A new line has come since the conversation pane last fetched one.
    [[nodiscard]] bool LinePending() const { return linePending_; }
    void ClearLinePending() { linePending_ = false; }
    [[nodiscard]] std::span<const ConversationAction> Actions() const { return actions_; }
    void SetDeferral(int32_t screenKind);
    /// The running talk goes on at the negotiation table: when it ends, the office object it was held at stays in
    /// use, so that the negotiation's screen is not taken down with the talk's. Without a talk there is nothing to
    /// hand over.
    void HandOverToNegotiation() { negotiationTakesOver_ = busy_; }

    // ---- texts
    /// Fills the placeholders of a line: "<%TOKEN>" becomes the token's value.
    [[nodiscard]] std::string ExpandTemplate(std::string_view text, size_t size);
    [[nodiscard]] std::string LookupToken(std::string_view token, size_t size);
    [[nodiscard]] bool Plural() const { return plural_; }
    [[nodiscard]] uint16_t ObjectPlayer() const { return objectPlayer_; }

    // ---- calls
    void TryStartPendingCall();
    void OpenCallScreen(int32_t type);
    /// The player's agent calls about him; false when there is nothing to talk about now.
    bool AgentCallAboutPlayer(PlayerId player);
    /// The state that the end of a call acts on: 0 to 3.
    [[nodiscard]] int32_t CallScreenState() const { return callScreenState_; }
    void SetCallScreenState(int32_t state) { callScreenState_ = state; }
    /// After a call: the office goes back to what the call screen state says.
    void EndOfCallStep();
    /// After a topic: the end of a call, or outside the office the call's level goes.
    void AfterTopic();
    /// The topic goes into the slot's list (a meeting into slot 0's).
    void FillSlot(int32_t slot, int32_t topic) { AddResult(slot, static_cast<uint32_t>(topic)); }
    /// When no participant has anything to say, the slot gets the closing topic.
    void AddFallbackLine(int32_t slot);
    /// In the front end, the one spoken to has no trust left.
    [[nodiscard]] bool HasZeroTrust() const;
    /// The first pending topic of the slot, 0 for none.
    [[nodiscard]] int32_t PendingTopicOf(int32_t slot) const;
    /// The given flag when it is set, else the season manager begins its next task.
    void BeginNextTask(bool flag);
    /// A draw from 0 to n - 1 of the franchise's stream.
    [[nodiscard]] static int32_t RandomUpTo(int32_t n);

    /// Up to 32 topics kept in order, for a call that brings several.
    void PendingLinesClear() { pendingLines_.clear(); }
    void PendingLinesAppend(int32_t line);
    [[nodiscard]] size_t PendingLinesCount() const { return pendingLines_.size(); }
    [[nodiscard]] std::span<const int32_t> PendingLines() const { return pendingLines_; }
    /// Takes the non-zero ids of a block of 8 groups of 4, with the kind they are for.
    void PendingLinesFill(std::span<const int32_t, 32> block, int32_t kind);
    [[nodiscard]] int32_t PendingLinesKind() const { return pendingLinesKind_; }

    /// The proposal lists, the sleeper picks and the goal records, as a saved game keeps them: 1052, 84 and 256
    /// bytes. A block of another size loads nothing.
    [[nodiscard]] std::vector<std::byte> SaveLists() const;
    bool LoadLists(std::span<const std::byte> bytes);

    void SetHold(bool hold) { hold_ = hold; }
    void SetSilent(bool silent) { silent_ = silent; }
    /// The career decision that the talks have come to is the franchise session's (`SessionCtl`), so that it lasts
    /// beyond the talk, into the save and to the year's end, which carries it out.
    [[nodiscard]] static CareerMode Mode();
    static void SetMode(CareerMode mode);
    [[nodiscard]] int32_t OfferSalary() const { return offer_.first; }
    [[nodiscard]] int32_t OfferYears() const { return offer_.second; }
    /// The interview that a reply put on the calendar: whom, when, and as what kind of person.
    struct ScheduledInterview {
        int32_t person = -1;
        uint16_t slot = 0;
        int32_t kind = 0;
    };
    void SetScheduledInterview(const ScheduledInterview& interview) { interview_ = interview; }
    [[nodiscard]] const ScheduledInterview& Interview() const { return interview_; }
    /// The extension that the owner offers; the franchise session keeps its terms for the year's end.
    void SetOffer(int32_t salary, int32_t years);

    /// The per-topic state that the rules and actions share; public for the rule and action tables.
    struct Flags {
        std::array<bool, 14> departed{};
        std::array<bool, 14> changed{};
        std::array<bool, 14> vacancy{};
        bool firstEvent = false;
        bool secondEvent = false;
        int32_t noticeState = 0;
    };
    [[nodiscard]] Flags& SharedFlags() { return flags_; }

private:
    struct Person {
        TalkerKind kind = TalkerKind::None;
        int32_t id = -1;
        std::string text;
    };

    friend struct ConversationRules;
    friend struct ConversationActions;

    void ResetTopic();
    /// The talk in hand is over as far as the session knows: not busy, no screen shown or to be shown again, no
    /// follow-up waiting for a screen, nothing handed over to the negotiation table.
    void ForgetTopic();
    [[nodiscard]] size_t NthGroup(int32_t n) const;
    void ResetLists();
    void PrepareSubject(int32_t topic);
    int32_t TrustLevel() const;
    void AnimateSpeakers(int32_t speakerCode);
    void LoadReplies(int32_t replySet);
    void LoadEffectList(int32_t effect);
    [[nodiscard]] std::string PersonText(TalkerKind kind, int32_t id, std::string_view fallback, size_t size) const;
    [[nodiscard]] int32_t NextPending(int32_t slot);
    [[nodiscard]] std::optional<std::string> TokenValue(std::string_view upperToken);

    bool active_ = false;
    bool busy_ = false;
    bool silent_ = false;
    bool hold_ = false;
    bool reshow_ = false;
    bool linePending_ = false;
    bool suppress_ = true;
    bool plural_ = false;
    SessionType type_ = SessionType::Bare;
    int32_t conversationSet_ = 0;
    int32_t topic_ = 0;
    int32_t lineString_ = 0;
    int32_t speakerCode_ = 0;
    int32_t screenKind_ = 0;
    int32_t shownKind_ = -1;
    int32_t mode_ = static_cast<int32_t>(TopicMode::Plain);
    int32_t currentSlot_ = 0;
    int32_t callScreenState_ = 0;
    int32_t deferralKind_ = 0;
    bool deferring_ = false;
    bool negotiationTakesOver_ = false;
    int32_t deferredTopic_ = 0;
    int32_t redirect_ = 0;  ///< none
    uint16_t objectPlayer_ = kNoTalkPlayer;
    int32_t storedPosition_ = kNoDepthSlot;
    std::pair<int32_t, int32_t> offer_{};
    ScheduledInterview interview_;
    Person caller_;
    Person subject_;
    Flags flags_;
    std::array<ParticipantSlot, kConversationSlots> slots_{};
    std::array<std::array<DepthProposal, kProposalEntries>, 2> proposals_{};
    int32_t proposalList_ = 3;
    size_t proposalIndex_ = 0;
    std::array<uint16_t, kConversationSlots> sleepers_{};
    std::array<GoalRecord, kConversationSlots> goals_{};
    std::vector<ConversationRule> rules_;
    std::array<std::vector<ConversationReplyRow>, kReplyGroups> replies_{};
    std::array<std::vector<Reply>, kReplyGroups> replyGroups_{};
    std::span<const std::vector<Reply>> replyView_;
    std::vector<ConversationAction> actions_;
    std::vector<int32_t> pendingLines_;
    int32_t pendingLinesKind_ = 0;
};

/// The one session of the game.
[[nodiscard]] ConversationSession& TheConversation();

/// The agent's answer about a player of the user's who is still under contract: there is nothing to negotiate.
inline constexpr int32_t kPlayerUnderContractTopic = 848;
/// The topic for a talk with that player now, or -1 when there is nothing to talk about.
[[nodiscard]] int32_t PlayerTalkTopic(PlayerId player);
/// Whether the player's agent can be called about him now: no office task runs, or one of the call tasks does, and
/// the player has something to talk about.
[[nodiscard]] bool AgentCallPossible(PlayerId player);

}  // namespace franchise
