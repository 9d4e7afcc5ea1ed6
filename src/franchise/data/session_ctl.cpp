/*
 * Keeps a live session object beside a 172-byte block and copies between them only on request:
 * SessionToBlock before the block is saved, RestoreSessionBlock and then BlockToSession when one
 * is loaded. The staffing methods close vacant posts by hiring, and a list of eleven places ties a
 * skivor's id to the calendar slot of his meeting. Calling a meeting off through PendingItemCancel
 * therefore changes both the list and the season's task at that slot. The question whether hiring
 * is possible is split in two: StaffHiringAvailable gathers the facts, and StaffHiringAllowed
 * decides from those facts alone.
 */
#include "franchise/data/session_ctl.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/work_section.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/skivors/staff_model.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace franchise {
namespace {

/// The milestone after which the user's career runs without the yearly offer.
constexpr CareerMilestone kTickMilestone = CareerMilestone::FirstChampionship;

struct SessionState {
    SessionCtl session;
    // Starts as zero bytes, which is not an empty session: a pending id of 0 differs from kFree,
    // so all eleven places would load as booked. ResetSessionBlock or RestoreSessionBlock has to
    // fill it before BlockToSession is called.
    SessionCtl::Block block{};
};

SessionState state;

bool PostIsVacant(StaffPost post)
{
    return StaffSlotOpen(FranUserTeamId(), post);
}

/// Reads and writes the block's fields at their offsets, little-endian.
class BlockWriter {
public:
    explicit BlockWriter(SessionCtl::Block& block) : block_(block) {}

    // The width of T decides how many bytes are written, so callers must pass a variable of
    // exactly the stored type. There is no bounds check: offset plus sizeof(T) has to stay within
    // kBlockSize.
    template <class T>
    void Field(size_t offset, const T& value)
    {
        const auto bits = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
        std::memcpy(block_.data() + offset, bits.data(), bits.size());
    }

private:
    SessionCtl::Block& block_;
};

// Has the same Field call as BlockWriter but fills the value instead, which lets VisitBlock serve
// both directions with one list of offsets.
class BlockReader {
public:
    explicit BlockReader(const SessionCtl::Block& block) : block_(block) {}

    template <class T>
    void Field(size_t offset, T& value)
    {
        std::array<uint8_t, sizeof(T)> bits{};
        std::memcpy(bits.data(), block_.data() + offset, bits.size());
        value = std::bit_cast<T>(bits);
    }

private:
    const SessionCtl::Block& block_;
};

}  // namespace

/// The one layout of the block, walked the same way for writing and for reading.
template <class Self, class Visit>
void SessionCtl::VisitBlock(Self& self, Visit& visit)
{
    // Offsets are fixed by the save format, so a field can't be moved or widened without making
    // older blocks unreadable. Bytes 9, 111 and 145 belong to no field. The offer's value is kept
    // in 16 bits and its term in 8, so larger numbers don't survive a save.
    constexpr size_t kOfferSlots = 3;
    auto mode = static_cast<int32_t>(self.mode_);
    auto offerTeam = static_cast<uint16_t>(self.offerTeam_);
    auto offerValue = static_cast<uint16_t>(self.offerValue_);
    auto offerTerm = static_cast<uint8_t>(self.offerTerm_);
    auto tick = static_cast<int32_t>(self.tick_);
    visit.Field(0, mode);
    visit.Field(4, offerTeam);
    visit.Field(6, offerValue);
    visit.Field(8, offerTerm);
    for (size_t i = 0; i < kOfferSlots; ++i) {
        auto& offers = self.jobOffers;
        visit.Field(10 + 2 * i, offers.teams[i]);
        visit.Field(16 + 4 * i, offers.amounts[i]);
        visit.Field(28 + i, offers.lengths[i]);
        visit.Field(31 + i, offers.variants[i]);
    }
    // The three flag arrays start 14 bytes apart (34, 48, 62) and the next field is at 76, so
    // kStaffPostCount can't grow past 14 without one array running into the next.
    for (size_t post = 0; post < kStaffPostCount; ++post) {
        auto& flags = self.posts[post];
        auto open = static_cast<uint8_t>(flags.open);
        auto kept = static_cast<uint8_t>(flags.kept);
        auto hired = static_cast<uint8_t>(flags.hired);
        visit.Field(34 + post, open);
        visit.Field(48 + post, kept);
        visit.Field(62 + post, hired);
        // Self is const when writing, and the assignment would not compile then. When reading, any
        // byte other than 0 counts as true.
        if constexpr (!std::is_const_v<Self>) {
            flags = {open != 0, kept != 0, hired != 0};
        }
    }
    auto pending = static_cast<uint8_t>(self.budgetCheckPending);
    auto settled = static_cast<uint8_t>(self.budgetCheckSettled);
    auto spare = static_cast<uint8_t>(self.spareFlag);
    visit.Field(76, pending);
    visit.Field(77, settled);
    visit.Field(78, spare);
    for (size_t n = 0; n < kDayFlagCount; ++n) {
        auto flag = static_cast<uint8_t>(self.dayFlags_[n]);
        visit.Field(79 + n, flag);
        if constexpr (!std::is_const_v<Self>) {
            self.dayFlags_[n] = flag != 0;
        }
    }
    // Ids, flags and times lie in three separate arrays, not item by item: place 2 has its id at
    // 116, its flags at 136 and its time at 150. Eleven places fill each array up to the next,
    // except for the one byte at 145.
    for (size_t place = 0; place < kPendingPlaces; ++place) {
        // A copy, so that the reader has something to fill before the item is stored back, and the
        // writer can work from a const session.
        auto item = self.pending_[place];
        visit.Field(112 + 2 * place, item.id);
        visit.Field(134 + place, item.flags);
        visit.Field(146 + 2 * place, item.time);
        if constexpr (!std::is_const_v<Self>) {
            self.pending_[place] = item;
        }
    }
    visit.Field(168, tick);
    // The locals were loaded from the session at the top; after a read they hold the block's
    // values and go back here. When writing, this part is not compiled.
    if constexpr (!std::is_const_v<Self>) {
        self.mode_ = static_cast<CareerMode>(mode);
        self.offerTeam_ = offerTeam;
        self.offerValue_ = offerValue;
        self.offerTerm_ = offerTerm;
        self.budgetCheckPending = pending != 0;
        self.budgetCheckSettled = settled != 0;
        self.spareFlag = spare != 0;
        self.tick_ = static_cast<CareerTick>(tick);
    }
}

void SessionCtl::ModeFromZero()
{
    if (mode_ == CareerMode::None)
        mode_ = CareerMode::Dismissed;
}

void SessionCtl::SetOffer(TeamId team, int32_t value, int32_t term)
{
    offerTeam_ = team;
    offerValue_ = value;
    offerTerm_ = term;
    mode_ = CareerMode::OfferTaken;
}

// Leaves the team and the mode alone, unlike SetOffer, so terms can be set for a move that
// RecordOwnTeam records.
void SessionCtl::SetOfferTerms(int32_t value, int32_t term)
{
    offerValue_ = value;
    offerTerm_ = term;
}

void SessionCtl::RecordOwnTeam(CareerMode mode)
{
    // The team is noted as it is now and does not follow the user if he changes teams later.
    offerTeam_ = FranUserTeamId();
    mode_ = mode;
}

DbResult SessionCtl::AutoFillOpenPositions()
{
    const WorkSection section("StaffFill");
    const TeamId team = FranUserTeamId();
    for (const StaffPost post : kStaffPosts) {
        PostFlags& flags = posts[static_cast<size_t>(post)];
        if (!flags.open)
            continue;
        flags.open = false;
        // An open post may still have a holder. He stays and the post is marked kept; only an
        // empty post leads to a hire.
        if (FranSkivorByTeamRole(team, post)) {
            flags.kept = true;
            continue;
        }
        SkivorId holder = kNoSkivor;
        DB_TRY(StaffHireForPosition(team, post, holder));
        flags.hired = true;
    }
    return DbResult::Ok;
}

// Meant to be called repeatedly. With a team over budget once and no empty post, the first call
// replaces the highest paid and sets the pending flag, the second only clears it, and the third
// finds nothing to hire and sets budgetCheckSettled. A call that hires sets the flag again, so at
// least two more calls follow before the staff counts as settled.
DbResult SessionCtl::CheckStaffBudget()
{
    const TeamId team = FranUserTeamId();
    if (FranTeamOverBudget(team)) {
        DB_TRY(StaffReplaceHighestPaid(team));
        budgetCheckPending = true;
        return DbResult::Ok;
    }
    // The last step changed the staff. This call only uses up the mark, and the vacancies are
    // looked at in the next one.
    if (budgetCheckPending) {
        budgetCheckPending = false;
        return DbResult::Ok;
    }
    bool hired = false;
    for (const StaffPost post : kStaffPosts) {
        if (FranSkivorByTeamRole(team, post))
            continue;
        SkivorId holder = kNoSkivor;
        DB_TRY(StaffHireForPosition(team, post, holder));
        hired = true;
    }
    budgetCheckPending = hired;
    budgetCheckSettled = !hired;
    return DbResult::Ok;
}

DbResult SessionCtl::FillStaffVacancies()
{
    const TeamId team = FranUserTeamId();
    for (const StaffPost post : kStaffPosts) {
        if (!FranSkivorByTeamRole(team, post)) {
            SkivorId holder = kNoSkivor;
            DB_TRY(StaffHireForPosition(team, post, holder));
        }
        // Every post's search ends here, including those of posts that already had a holder, since
        // the user is no longer choosing anybody.
        posts[static_cast<size_t>(post)].open = false;
    }
    bool dropped = false;
    return PendingItemsExpire(dropped);
}

DbResult SessionCtl::ReplaceTopPaidAssistant()
{
    for (PostFlags& flags : posts)
        flags.open = false;
    DB_TRY(StaffReplaceHighestPaid(FranUserTeamId()));
    // The staff step reads this as the staff having changed, and only clears it.
    budgetCheckPending = true;
    bool dropped = false;
    return PendingItemsExpire(dropped);
}

DbResult SessionCtl::PendingItemCancel(int32_t id, bool& cancelled)
{
    cancelled = false;
    const size_t place = PlaceOf(id);
    // PlaceOf(kFree) finds an empty place, so without the first test a free place would be treated
    // as a meeting, and the calendar would be changed at the slot 0xFFFF.
    if (id == kFree || place >= kPendingPlaces)
        return DbResult::Ok;
    // Read before the place is cleared, because clearing resets the time to kFree and the calendar
    // still needs the slot.
    const Slot slot = pending_[place].time;
    pending_[place] = PendingItem{};
    cancelled = true;
    return Season().SetTaskTypeAt(slot, TaskType::OpenTime);
}

DbResult SessionCtl::CancelWhere(const std::function<bool(const PendingItem&)>& chosen, bool& cancelled)
{
    cancelled = false;
    const Slot now = CalNow();
    // Each item is copied, since PendingItemCancel clears its place in the same array during the
    // loop. Meetings at the current slot are passed over, so one that is being held is not called
    // off under the user.
    for (const PendingItem item : pending_) {
        if (item.id == kFree || item.time == now || !chosen(item))
            continue;
        bool one = false;
        DB_TRY(PendingItemCancel(item.id, one));
        cancelled = cancelled || one;
    }
    return DbResult::Ok;
}

DbResult SessionCtl::PendingItemsExpire(bool& dropped)
{
    return CancelWhere([](const PendingItem&) { return true; }, dropped);
}

DbResult SessionCtl::PendingCoordinatorItemsCancel(StaffSide side, bool& cancelled)
{
    constexpr uint8_t kCoordinatorItem = 1;
    return CancelWhere(
        [side](const PendingItem& item) {
            if ((item.flags & kCoordinatorItem) == 0)
                return false;
            // The range tests here depend on the enum's order: the position posts of one side must
            // stay next to each other, as StaffGroupOfPosition needs too.
            const auto post = static_cast<StaffPost>(
                DbValueOr(static_cast<int32_t>(StaffPost::None), "select COPS from SKVR where CCID = ?"_q, item.id));
            return side == StaffSide::Offence ? post >= StaffPost::Quarterbacks && post <= StaffPost::OffensiveLine
                                              : post >= StaffPost::DefensiveLine && post <= StaffPost::DefensiveBacks;
        },
        cancelled);
}

DbResult SessionCtl::PendingPositionItemsCancel(StaffPost post, bool& cancelled)
{
    constexpr uint8_t kPositionItem = 2;
    return CancelWhere(
        [post](const PendingItem& item) {
            return (item.flags & kPositionItem) != 0 &&
                   DbValueOr(static_cast<int32_t>(StaffPost::None), "select COPS from SKVR where CCID = ?"_q,
                             item.id) == static_cast<int32_t>(post);
        },
        cancelled);
}

bool SessionCtl::StaffTaskActive()
{
    return Season().GetCurrentTaskRow().type == TaskType::ManageStaff;
}

DbResult SessionCtl::StaffOfficeTeamRefresh()
{
    constexpr int32_t kJobTakenKind = 2;
    staffOfficeTeam_ = FranUserTeamId();
    staffOfficeKind_ = kJobTakenKind;
    return Season().ClearUnemployment();
}

bool SessionCtl::StaffHiringAvailable() const
{
    StaffHiringFacts facts;
    facts.creatingSkivor = InSkivorCreation();
    // While the head skivor is being made, the other facts keep their defaults and no table or
    // calendar is asked. StaffHiringAllowed refuses on the first fact, so they are not missed.
    if (!facts.creatingSkivor) {
        facts.assistantPostOpen = HasOpenSlots();
        facts.meetingPlaceFree = PendingHasRoom();
        facts.inStaffTask = StaffTaskActive();
        facts.taskComplete = CurrentTaskIsComplete();
        facts.inStaffWeek = CalNowInPeriod(Period::StaffWeek);
        if (const std::optional<TaskRow> open = Season().FindTaskAfter(TaskType::OpenTime, kNoSlot))
            facts.openTime = open->slot;
        facts.staffWeekEnd = CalEventSlot(Milestone::StaffWeekEnd);
        if (const std::optional<PeerTaskRow> game = Season().FindPeerTaskAt(FranUserTeamId()))
            facts.nextGame = game->slot;
    }
    return StaffHiringAllowed(facts);
}

DbResult SessionCtl::StaffTaskTimeUp(bool& up) const
{
    up = false;
    if (!StaffTaskActive())
        return DbResult::Ok;
    // No further interview can be arranged, so waiting longer would not help, even if some posts
    // have no meeting yet.
    if (!StaffHiringAvailable()) {
        up = true;
        return DbResult::Ok;
    }
    return OpenPostsAllBooked(up);
}

DbResult SessionCtl::OpenPostsAllBooked(bool& booked) const
{
    booked = false;
    // A post whose holder's contract has run out is settled by a meeting with him; any other open post waits for a
    // candidate, and each candidate booked may fill one of them.
    constexpr uint8_t kCandidateItem = 4;
    const TeamId team = FranUserTeamId();
    int32_t waiting = 0;
    for (const StaffPost post : kStaffPosts) {
        if (!IsAssistantPost(post) || !PostIsVacant(post))
            continue;
        // A holder who can't be read may be one whose meeting is booked: counting the post as waiting would book a
        // candidate for it, so the failure goes to the caller.
        SkivorId holder = kNoSkivor;
        DB_TRY(StaffPostHolder(team, post, holder));
        // A post whose holder has his own meeting booked needs no candidate and is left out of the
        // count.
        if (holder == kNoSkivor || !HasPending(holder))
            ++waiting;
    }
    const auto candidates = std::ranges::count_if(
        pending_, [](const PendingItem& item) { return item.id != kFree && (item.flags & kCandidateItem) != 0; });
    // With three open posts, one of them covered by its holder's meeting, two are waiting: one
    // candidate gives false, two give true. With no post waiting the answer is true even without
    // candidates.
    booked = candidates >= waiting;
    return DbResult::Ok;
}

bool StaffHiringAllowed(const StaffHiringFacts& facts)
{
    if (facts.creatingSkivor)
        return false;
    if (!facts.assistantPostOpen || !facts.meetingPlaceFree || !facts.inStaffTask || facts.taskComplete)
        return false;
    // Without open time ahead there is nothing to fit an interview into.
    if (!facts.openTime)
        return false;
    // Both comparisons are strict: open time at slot 40 does not help when the week ends or the
    // game is played at slot 40. Outside the staff week, a team without a next game can't hire.
    if (facts.inStaffWeek)
        return *facts.openTime < facts.staffWeekEnd;
    return facts.nextGame && *facts.openTime < *facts.nextGame;
}

bool SessionCtl::HasOpenSlotsOfKind()
{
    return PostIsVacant(StaffPost::OffensiveCoordinator) || PostIsVacant(StaffPost::DefensiveCoordinator);
}

bool SessionCtl::HasOpenSlots()
{
    return std::ranges::any_of(kStaffPosts, [](StaffPost post) { return IsAssistantPost(post) && PostIsVacant(post); });
}

size_t SessionCtl::PlaceOf(int32_t id) const
{
    for (size_t place = 0; place < kPendingPlaces; ++place) {
        // The id is cut to 16 bits to match the stored form. The first matching place wins, so if
        // an id were booked twice, only the earlier place would be found.
        if (pending_[place].id == static_cast<uint16_t>(id))
            return place;
    }
    return kPendingPlaces;
}

bool SessionCtl::PendingMarksTeam(TeamId team) const
{
    return std::ranges::any_of(pending_, [&](const PendingItem& item) {
        return item.id != kFree && DbValueOr(kNoTeam, "select TGID from SKVR where CCID = ?"_q, item.id) == team;
    });
}

uint8_t SessionCtl::PendingFlags(int32_t id) const
{
    const size_t place = PlaceOf(id);
    return place < kPendingPlaces ? pending_[place].flags : 0;
}

// Does not look for an existing booking of the same id; callers that want one place for each
// skivor check HasPending first.
void SessionCtl::AddPending(int32_t id, int32_t time, uint8_t flags)
{
    const size_t place = PlaceOf(kFree);
    if (place < kPendingPlaces)
        pending_[place] = {static_cast<uint16_t>(id), flags, static_cast<uint16_t>(time)};
}

std::optional<int32_t> SessionCtl::PendingIdAtTime(int32_t time) const
{
    for (const PendingItem& item : pending_) {
        if (item.id != kFree && item.time == static_cast<uint16_t>(time))
            return item.id;
    }
    return std::nullopt;
}

std::optional<int32_t> SessionCtl::EarliestPending() const
{
    const PendingItem* earliest = nullptr;
    for (const PendingItem& item : pending_) {
        // The strict comparison keeps the lower place on equal times, so the result is the first
        // entry of InterviewList.
        if (item.id != kFree && (earliest == nullptr || item.time < earliest->time))
            earliest = &item;
    }
    return earliest ? std::optional<int32_t>(earliest->id) : std::nullopt;
}

std::vector<int32_t> SessionCtl::InterviewList() const
{
    std::vector<const PendingItem*> booked;
    for (const PendingItem& item : pending_)
        if (item.id != kFree)
            booked.push_back(&item);
    std::ranges::stable_sort(booked, {}, &PendingItem::time);
    std::vector<int32_t> ids;
    ids.reserve(booked.size());
    for (const PendingItem* item : booked)
        ids.push_back(item->id);
    return ids;
}

// Frees only the place and leaves the calendar's task as it is; PendingItemCancel is the one that
// also turns the slot into open time.
size_t SessionCtl::RemovePending(int32_t id)
{
    const size_t place = PlaceOf(id);
    if (place < kPendingPlaces)
        pending_[place] = {};
    return place;
}

void SessionCtl::SetDayFlag(size_t number)
{
    if (number < kDayFlagCount)
        dayFlags_[number] = true;
}

void SessionCtl::AdvanceTick()
{
    // Only a pending tick advances, so calling this again, or without SetTickPending before it,
    // changes nothing.
    if (tick_ == CareerTick::Pending)
        tick_ = CareerTick::Advanced;
}

void SessionCtl::ResolveTick()
{
    if (!MilestoneReachedByUser(kTickMilestone))
        tick_ = CareerTick::Idle;
}

bool SessionCtl::TickDue() const
{
    return MilestoneReachedByUser(kTickMilestone) || mode_ == CareerMode::Leaving;
}

SessionCtl::Block SessionCtl::ToBlock() const
{
    // Zeroed first, so the bytes that no field covers are the same in every save.
    Block block{};
    BlockWriter writer(block);
    VisitBlock(*this, writer);
    return block;
}

SessionCtl SessionCtl::FromBlock(const Block& block)
{
    // What the block doesn't hold, such as the staff office's team and kind, keeps its default
    // here, and BlockToSession therefore clears it in the live session.
    SessionCtl session;
    BlockReader reader(block);
    VisitBlock(session, reader);
    return session;
}

SessionCtl& Session()
{
    return state.session;
}

const SessionCtl::Block& SessionBlock()
{
    return state.block;
}

void ResetSessionBlock()
{
    // Goes through a fresh session so that free places and missing teams get their proper marks.
    // The live session is not touched until BlockToSession runs.
    SessionCtl reset;
    reset.SetMode(CareerMode::Reset);
    state.block = reset.ToBlock();
}

void SessionToBlock()
{
    state.block = state.session.ToBlock();
}

void BlockToSession()
{
    state.session = SessionCtl::FromBlock(state.block);
}

size_t RestoreSessionBlock(std::span<const uint8_t> source)
{
    // A longer source is fine: only the first 172 bytes are taken, and the returned count tells
    // the caller how far to move on.
    if (source.size() < SessionCtl::kBlockSize)
        return 0;
    std::copy_n(source.begin(), SessionCtl::kBlockSize, state.block.begin());
    return SessionCtl::kBlockSize;
}

StaffPost StaffGroupOfPosition(StaffPost post)
{
    if (post >= StaffPost::Quarterbacks && post <= StaffPost::OffensiveLine)
        return StaffPost::OffensiveCoordinator;
    if (post >= StaffPost::DefensiveLine && post <= StaffPost::DefensiveBacks)
        return StaffPost::DefensiveCoordinator;
    return StaffPost::None;
}

}  // namespace franchise
