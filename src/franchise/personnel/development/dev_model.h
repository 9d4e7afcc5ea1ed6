// The development accumulator: the statistics of a practice or a game, passed through the rules of the player's
// roster position, add up to one signed sum for each developing attribute, from which his points then move.
#pragma once

#include "franchise/data/rows/progression_rows.h"
#include "franchise/personnel/development/dev_stats.h"
#include "franchise/personnel/development/development.h"

#include <array>
#include <deque>
#include <memory>

namespace franchise {

inline constexpr int32_t kDevPointsLowest = 0;
inline constexpr int32_t kDevPointsNeutral = 16;
inline constexpr int32_t kDevPointsHighest = 31;
inline constexpr int32_t kDevAccumLowest = -128;
inline constexpr int32_t kDevAccumHighest = 127;
/// Channels up to this one read the rules of the first table of a pair, later ones those of the second.
inline constexpr int32_t kDevLastLowerChannel = 57;

/// One sum for each developing attribute, in development order, each within kDevAccumLowest..kDevAccumHighest.
using DevAccum = std::array<int32_t, kDevelopingAttributeCount>;
/// Every sum back to 0, for the next player.
void DevAccumClear(DevAccum& accum);

/// The pair of rule tables that a pass reads, with the rules that it has looked up so far.
class DevRuleTables {
public:
    DevRuleTables() { Forget(); }
    DevRuleTables(const DevRuleTables&) = delete;
    DevRuleTables& operator=(const DevRuleTables&) = delete;
    /// A practice reads one table for both ranges of channels.
    void OpenPractice(int32_t category);
    /// The year's end reads the rules of one table by their ids.
    void OpenYearEnd();
    void OpenAfterGame(bool upper, int32_t category, int32_t subCategory, bool secondUpper, int32_t secondCategory,
                       int32_t secondSubCategory);
    /// Nothing where the table failed to open or has no row for that position and channel.
    [[nodiscard]] const PlayerProgression* Rule(RosterPosition position, int32_t channel);

    /// Rules looked up, and where each position's channel stands among them.
    struct Store {
        Store() { Clear(); }
        void Clear();
        /// By index rather than by a search: a pass asks for the same few rules for every player. Null where the rule
        /// has not been looked up yet.
        std::array<std::array<const std::optional<PlayerProgression>*, kDevPlayerChannelCount>, kRosterPositionCount>
            found{};
        std::deque<std::optional<PlayerProgression>> rules;  ///< a deque, so that the rules handed out stay put
    };

private:
    void Forget();
    /// The store of a table as its file holds it, which every opening of that table shares.
    static Store* SharedStore(const PpRow& table);

    PpRow lower_;
    PpRow upper_;
    bool samePair_ = false;
    Store own_;
    /// The rules of each table: its own, or those of every pass that opened the same table fresh from the file.
    Store* lowerStore_ = &own_;
    Store* upperStore_ = &own_;
};

/// What the rule makes of that value of its statistic, before the weights.
[[nodiscard]] core::Real24 DevRuleContribution(const ProgressionRange& range, int32_t value);

/// Adds the rule's contribution to the sums: every weight times the contribution, truncated on its own. An intense
/// practice counts half as much again.
void DevRuleApply(DevAccum& accum, const PlayerProgression& rule, int32_t value, PracticeIntensity intensity);

/// The intensity of the latest practice. Every channel counts with it, the games' too, until the next practice
/// changes it; it is Light until the first practice of the run.
void DevPracticeIntensitySet(PracticeIntensity intensity);
[[nodiscard]] PracticeIntensity DevPracticeIntensityLatest();

/// Adds what the channel's statistic is worth by his position's rule, at the latest practice's intensity; nothing
/// without a value or a rule.
void DevChannelApply(DevAccum& accum, DevRuleTables& rules, int32_t channel, const DevStats& player,
                     const DevTeamGameRecord* game, RosterPosition position, MatchSide side);

/// The tier of an attribute, 0 the best, from the top of its scouted range.
[[nodiscard]] int32_t DevTier(int32_t valuePlusHighSpread);

/// What a practice's sum does to the points: 4% of it, truncated in single precision, at most 4 either way.
[[nodiscard]] int32_t DevPracticeStep(int32_t sum);

/// A change of the value by the rate, within its scouted range and 0..99: at the top the value stops where the range
/// reaches 99, and a value that would take the low end to 0 or below stays at the low spread.
void DevRatingChange(int32_t& value, int32_t lowSpread, int32_t highSpread, int32_t rate);

/// The points that a game's sum gives: (sum + 100) x 31 x 0.005 in truncating single precision, within 0..31.
[[nodiscard]] int32_t DevAfterGamePoints(int32_t sum);
/// How far the year's end moves the points: (sum + 100) x 32 / 200 - 16, within -16..16.
[[nodiscard]] int32_t DevYearEndStep(int32_t sum);

}  // namespace franchise
