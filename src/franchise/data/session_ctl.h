// What the franchise knows of the user's own staff and career beside its tables: the posts still to be filled, the
// pending staff items, and the job that has been offered. It travels in the franchise's save as one block.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace franchise {

enum class CareerMode : int32_t {
    None = 0,
    Dismissed = 1,  ///< the owner's trust has run out
    Leaving = 2,
    ReSigning = 3,
    Resigned = 4,
    Searching = 5,
    OfferTaken = 6,  ///< another team's
    Reset = 7,
};

enum class CareerTick : int32_t { Idle, Pending, Advanced };

/// What the franchise keeps of a drawn set of job offers, so that a reload shows the same ones: up to three teams
/// (kNoTeam where none) with their terms.
struct JobOfferSave {
    static constexpr size_t kSlots = 3;
    std::array<uint16_t, kSlots + 1> teams{kNoTeam, kNoTeam, kNoTeam, kNoTeam};  ///< the fourth is unused
    std::array<float, kSlots> amounts{};
    std::array<uint8_t, kSlots> lengths{};
    std::array<uint8_t, kSlots> variants{};

    [[nodiscard]] bool HoldsOffer() const
    {
        for (size_t slot = 0; slot < kSlots; ++slot)
            if (teams[slot] != kNoTeam)
                return true;
        return false;
    }
};

/// The side of the field whose position skivors a coordinator leads.
enum class StaffSide { Offence = 1, Defence = 2 };

class SessionCtl {
public:
    static constexpr size_t kPendingPlaces = 11;
    static constexpr size_t kDayFlagCount = 32;
    static constexpr size_t kBlockSize = 172;
    static constexpr uint16_t kFree = 0xFFFF;
    using Block = std::array<uint8_t, kBlockSize>;

    struct PostFlags {
        bool open = false;   ///< must be filled
        bool kept = false;   ///< the user had someone there
        bool hired = false;  ///< the game filled it
    };

    std::array<PostFlags, kStaffPostCount> posts{};
    /// The job offers drawn for the user's skivor while he is out of work.
    JobOfferSave jobOffers;
    bool budgetCheckPending = false;
    bool budgetCheckSettled = false;
    bool spareFlag = false;

    void SetMode(CareerMode mode) { mode_ = mode; }
    [[nodiscard]] CareerMode GetMode() const { return mode_; }
    /// Moves from None to Dismissed, and leaves any other mode.
    void ModeFromZero();

    /// Takes another team's offer.
    void SetOffer(TeamId team, int32_t value, int32_t term);
    void SetOfferTerms(int32_t value, int32_t term);
    /// Stays with the user's team, on the terms last set.
    void ReSignOwnTeam() { RecordOwnTeam(CareerMode::ReSigning); }
    /// The user's own team as the one that he signs with at the year's end, in that mode (a pending move).
    void RecordOwnTeam(CareerMode mode);
    [[nodiscard]] TeamId OfferTeam() const { return offerTeam_; }
    [[nodiscard]] int32_t OfferValue() const { return offerValue_; }
    [[nodiscard]] int32_t OfferTerm() const { return offerTerm_; }

    /// Closes every open post, hiring where the user has nobody.
    DbResult AutoFillOpenPositions();
    /// One step towards a full staff within the budget; `budgetCheckSettled` tells when nothing is left to do.
    DbResult CheckStaffBudget();
    /// Hires, post by post, for every post of the user's team that nobody holds, so each hire sees the salaries of
    /// the ones before; every staff search ends, and the meetings that are not now are called off.
    DbResult FillStaffVacancies();
    /// The best-paid assistant of the user's team goes and another is hired for his post; every staff search ends,
    /// the staff counts as changed, and the meetings that are not now are called off.
    DbResult ReplaceTopPaidAssistant();
    /// Whether the user may hire staff now: not while his head skivor is made; an assistant's post open, a meeting
    /// place free, in the running staff task while it is not done, and open time left before the staff week ends
    /// (in the staff week) or before the team's next game.
    [[nodiscard]] bool StaffHiringAvailable() const;
    /// Whether the running staff task's time is up: no candidate can be called about a post any more (no post open,
    /// no meeting place free, no open time left for an interview), or every open post has its meeting booked.
    DbResult StaffTaskTimeUp(bool& up) const;
    /// Whether each open assistant's post of the user's team has a meeting booked: with its holder when his contract
    /// has run out and he sits in it still, else with a candidate (each candidate counts for one post).
    DbResult OpenPostsAllBooked(bool& booked) const;
    /// Calls off the meeting of that skivor: its task becomes open time and its place is freed. `cancelled` tells
    /// whether he had one.
    DbResult PendingItemCancel(int32_t id, bool& cancelled);
    /// Calls off every meeting that is not at the current slot; `dropped` tells whether any was.
    DbResult PendingItemsExpire(bool& dropped);
    /// The same for the meetings about a post of that side's position skivors (offence 4..8, defence 9..11) that
    /// were booked for a coordinator.
    DbResult PendingCoordinatorItemsCancel(StaffSide side, bool& cancelled);
    /// The same for the meetings booked for a post with a skivor who holds that post.
    DbResult PendingPositionItemsCancel(StaffPost post, bool& cancelled);
    /// The running task is the staff roster's.
    [[nodiscard]] static bool StaffTaskActive();
    /// The user has taken a job: his team is noted for the staff office, and the calendar's days out of work, with
    /// the career's end (or else the year-end meeting), become days off. NoRow when the calendar has neither end.
    DbResult StaffOfficeTeamRefresh();
    [[nodiscard]] TeamId StaffOfficeTeam() const { return staffOfficeTeam_; }
    [[nodiscard]] int32_t StaffOfficeKind() const { return staffOfficeKind_; }

    /// Whether the user's team lacks a coordinator, or any assistant.
    [[nodiscard]] static bool HasOpenSlotsOfKind();
    [[nodiscard]] static bool HasOpenSlots();

    /// Does nothing when all places are taken.
    void AddPending(int32_t id, int32_t time, uint8_t flags);
    [[nodiscard]] std::optional<int32_t> PendingIdAtTime(int32_t time) const;
    [[nodiscard]] std::optional<int32_t> EarliestPending() const;
    /// The skivors booked for an interview, the earliest meeting first (places in order on equal times).
    [[nodiscard]] std::vector<int32_t> InterviewList() const;
    [[nodiscard]] bool HasPending(int32_t id) const { return PlaceOf(id) < kPendingPlaces; }
    [[nodiscard]] bool HasPendingFlag0(int32_t id) const { return PendingFlags(id) & 1; }
    [[nodiscard]] bool HasPendingFlag1(int32_t id) const { return PendingFlags(id) & 2; }
    /// The place that it had; kPendingPlaces when it had none.
    size_t RemovePending(int32_t id);
    [[nodiscard]] bool PendingHasRoom() const { return PlaceOf(kFree) < kPendingPlaces; }
    /// The hiring list's mark on a team: a skivor of that team has a meeting booked.
    [[nodiscard]] bool PendingMarksTeam(TeamId team) const;

    void SetDayFlag(size_t number);
    [[nodiscard]] bool DayFlag(size_t number) const { return number < kDayFlagCount && dayFlags_[number]; }

    void SetTickPending() { tick_ = CareerTick::Pending; }
    void AdvanceTick();
    [[nodiscard]] CareerTick TickState() const { return tick_; }
    void ResolveTick();
    [[nodiscard]] bool TickDue() const;

    /// The state as a save holds it, and back.
    [[nodiscard]] Block ToBlock() const;
    [[nodiscard]] static SessionCtl FromBlock(const Block& block);

private:
    struct PendingItem {
        uint16_t id = kFree;
        uint8_t flags = 0;
        uint16_t time = kFree;
    };

    [[nodiscard]] size_t PlaceOf(int32_t id) const;
    /// Calls off the chosen meetings that are not at the current slot.
    DbResult CancelWhere(const std::function<bool(const PendingItem&)>& chosen, bool& cancelled);
    [[nodiscard]] uint8_t PendingFlags(int32_t id) const;
    template <class Self, class Visit>
    static void VisitBlock(Self& self, Visit& visit);

    std::array<bool, kDayFlagCount> dayFlags_{};
    std::array<PendingItem, kPendingPlaces> pending_{};
    CareerTick tick_ = CareerTick::Idle;
    CareerMode mode_ = CareerMode::None;
    /// The team and the kind of change that the staff office last handed to the season manager; not saved, as they
    /// only describe the step that has just run.
    TeamId staffOfficeTeam_ = kNoTeam;
    int32_t staffOfficeKind_ = 0;
    TeamId offerTeam_ = kNoTeam;
    int32_t offerValue_ = 0;
    int32_t offerTerm_ = 0;
};

/// What decides whether the user may hire staff now. Slots compare as unsigned numbers.
struct StaffHiringFacts {
    bool creatingSkivor = false;
    bool assistantPostOpen = false;
    bool meetingPlaceFree = false;
    bool inStaffTask = false;
    bool taskComplete = false;
    bool inStaffWeek = false;
    std::optional<uint16_t> openTime;  ///< the next open time's slot
    uint16_t staffWeekEnd = 0;
    std::optional<uint16_t> nextGame;  ///< the slot of the user team's next game
};
/// In the staff week the open time must come before its end, otherwise before the next game.
[[nodiscard]] bool StaffHiringAllowed(const StaffHiringFacts& facts);

[[nodiscard]] SessionCtl& Session();

/// The block that a save writes and a load reads.
[[nodiscard]] const SessionCtl::Block& SessionBlock();
void ResetSessionBlock();
void SessionToBlock();
void BlockToSession();
/// Returns the bytes taken; 0, with nothing changed, when there are too few.
size_t RestoreSessionBlock(std::span<const uint8_t> source);

/// The coordinator that a position skivor works under; None for the other posts.
[[nodiscard]] StaffPost StaffGroupOfPosition(StaffPost post);

}  // namespace franchise
