// The contract negotiation in progress: the one session through which the negotiation screen and the contract-talk
// tasks talk with a player or a skivor about a contract. It holds the person, the asking terms and true demand, the
// user's offer and the limits that bound it, and the person's patience; it turns a change of one term into new valid
// terms, judges an offer into a numbered outcome, and on agreement writes the contract.
//
// The session exists while the office support runs. A start for the person already in the session keeps every term,
// so leaving the screen and coming back resumes the talk. Salary and bonus of an offer are totals over the whole
// contract, in money units; lengths are whole years.
#pragma once

#include "franchise/data/db.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/market/offers.h"

#include <array>
#include <cstdint>
#include <string>

namespace franchise {

enum class NegotiationKind : int32_t { None = 0, Skivor = 1, Player = 2 };

/// What a player negotiation is about, chosen from the conversation topic.
enum class NegotiationSituation : int32_t {
    None = 0,
    ResignNoTag = 1,   ///< re-signing an own player whose contract ran out; the franchise tag is open
    ResignTagged = 2,  ///< the same once the team has used its tag
    Tender = 3,        ///< tendering an own restricted free agent
    OfferSheet = 4,    ///< an offer sheet to another team's restricted free agent
    RfaLate = 5,       ///< a restricted free agent after the tender period
    Rookie = 6,
    Extension = 7,  ///< extending a player under contract
    Pending = 8,    ///< a decision that waits for the player's answer call
};

/// The numbered outcomes of judging an offer; the conversation turns each into a topic.
enum class NegotiationOutcome : int32_t {
    None = 0,
    Accepted = 1,
    TenderDeclined = 3,
    TenderAccepted = 4,
    SheetSigned = 5,
    AnswerLater = 6,
    Closer = 7,
    Insulted = 8,
    RuleBlocked = 9,  ///< an offer sheet that the rules of restricted free agency forbid
    CapBlocked = 10,  ///< acceptable, but against a contract rule
    SkivorWantsMoreYears = 11,
    SkivorWantsFewerYears = 12,
    SkivorWantsMoreMoney = 13,
    SkivorWantsOtherRole = 14,
    SkivorPrefersOthers = 15,
    SkivorNotInterested = 16,
    SkivorLowOffer = 17,
    SkivorNoRoom = 18,
    BrokenOff = 19,
};

inline constexpr int32_t kNoNegotiationParty = -1;
inline constexpr int32_t kNoCompensationRound = 7;
inline constexpr int32_t kMaxRoleCount = 14;
inline constexpr int32_t kTenderLevels = 3;

struct NegotiationSession {
    NegotiationKind kind = NegotiationKind::None;
    NegotiationSituation situation = NegotiationSituation::None;
    int32_t person = kNoNegotiationParty;  ///< PGID or CCID
    int32_t team = kNoNegotiationParty;
    int32_t agent = kNoNegotiationParty;
    bool fitsUnderCap = true;
    bool draftedByTeam = false;
    int32_t offerLength = 0;
    int32_t offerBonus = 0;
    int32_t offerSalary = 0;
    int32_t askedLength = 0;
    int32_t askedBonus = 0;
    int32_t askedSalary = 0;
    int32_t demandLength = 0;
    int32_t demandBonus = 0;
    int32_t demandSalary = 0;
    int32_t maxBonus = 0;
    int32_t maxSalaryTotal = 0;
    int32_t maxSalaryPerYear = 0;
    int32_t minSalaryTotal = 0;
    int32_t minSalaryPerYear = 0;
    int32_t positionIndex = -1;  ///< into the role list; -1 before a role is chosen
    std::array<int32_t, kMaxRoleCount> roles{};
    int32_t roleCount = 0;
    bool roleLocked = false;
    YearlyAmounts yearlySalaries{};
    YearlyAmounts yearlyBonuses{};
    int32_t franchiseTagAmount = 0;
    int32_t tenderLevel = 1;
    std::array<int32_t, kTenderLevels + 1> tenderAmounts{};  ///< by level, from 1
    int32_t firstCompensation = kNoCompensationRound;
    int32_t secondCompensation = kNoCompensationRound;
    int32_t askInflation = 0;  ///< percent by which the asking terms exceed the demand
    int32_t yearsPro = 0;
    int32_t minBonus = 0;  ///< the running contract's bonus still to be paid, which an extension must keep
    int32_t patience = 0;  ///< players: bad offers so far; skivors: rejections left
    float skivorRating = 0.0F;
    /// The first rule or read of the talk that failed, other than a missing row (which leaves the default the talk
    /// had): the commit and the offer to the player report it rather than act on the terms it spoiled.
    DbResult failure = DbResult::Ok;

    /// Keeps the first failure of the talk's rules and reads in `failure`; a missing row is none.
    void Keep(DbResult result);
    /// Back to no negotiation. The role list, position and yearly splits are left as they were.
    void Reset();
    /// Starts a talk; the person already in the session (of the same kind) keeps the talk under way.
    void Begin(NegotiationKind newKind, TeamId newTeam, int32_t newPerson);
    /// Locks the offered role to the coordinator post over the skivor's own, and asks again for that post.
    void LockRole(bool locked);
    /// Term 0 salary, 1 bonus (player) or length (skivor), 2 length (player) or role (skivor).
    void ChangeTerm(int32_t term, bool up, bool bigStep);
    /// Judges the offer that the user confirmed.
    [[nodiscard]] NegotiationOutcome Evaluate();
    /// Writes the agreed contract, then resets.
    DbResult Commit();
    /// Signs the player for one year at the franchise-tag amount, then resets.
    DbResult ApplyFranchiseTag();
    /// Takes the tender back; only while tendering.
    DbResult WithdrawTender();
    /// The team makes the current offer to the player as a bid that he weighs in his own time: an offer sheet to a
    /// restricted free agent, an offer to a free agent; the talk goes on. NoRow for a player in neither pool,
    /// BadArgument for a skivor or an offer without a valid length.
    DbResult OfferToPlayer(OfferStatus& status);
    /// Hires the skivor being talked to on the current offer, then resets; BadArgument when no skivor is, NoRow when
    /// the team can't take him on.
    DbResult SignSkivor();

    /// The offer panel's rows as texts; empty for a row or kind that has none.
    [[nodiscard]] std::string TermValueText(int32_t row) const;
    [[nodiscard]] std::string RoleText() const;
    /// Empty for no negotiation.
    [[nodiscard]] std::string StatusText() const;
    [[nodiscard]] std::string CompensationText() const;
    [[nodiscard]] bool ShowsCompensation() const;
    /// The skivor's contract years left; 0 for players.
    [[nodiscard]] int32_t ContractYearsLeft() const;

    /// The largest bonus that a salary total and length allow: 40 percent, and no more than leaves the minimum.
    [[nodiscard]] int32_t MaxBonusFor(int32_t salary, int32_t length) const;
    /// Judging a player's score once the later calendar has been considered (re-signing and extensions).
    [[nodiscard]] NegotiationOutcome JudgeResignScore(int32_t score, int32_t ruleCode);
    /// The skivor's evaluation code turned into an outcome, with the patience it costs.
    [[nodiscard]] NegotiationOutcome JudgeSkivorCode(int32_t code);
};

/// The money text of an amount of units: "$50K", "$1.05M".
[[nodiscard]] std::string NegotiationMoneyText(int32_t units);
/// "1 YEAR", "3 YEARS".
[[nodiscard]] std::string NegotiationYearsText(int32_t years);

/// What decides a player's situation, besides the topic.
struct SituationFacts {
    bool answerCallRunning = false;  ///< the office task now is the player's answer call
    bool teamHasTagRow = false;
    int32_t contractYearsLeft = 0;
    int32_t yearsPro = 0;
    int32_t contractLength = 0;
    bool tenderPeriod = false;  ///< calendar period 8, in which other teams make offer sheets to tendered players
    bool offerPeriod = false;   ///< calendar period 9, in which the last untendered players may be signed
    bool hasTenderRecord = false;
};
[[nodiscard]] NegotiationSituation NegotiationSituationFor(int32_t topic, const SituationFacts& facts);

/// Creates the session, empty, when none exists; one that exists is left as it is. When the memory can't be had
/// there is still none afterwards.
void ContractNegotiationCreate();
/// Frees the session; there is none afterwards.
void ContractNegotiationDestroy();
/// The session, or null while none exists.
[[nodiscard]] NegotiationSession* ContractNegotiationCurrent();

}  // namespace franchise
