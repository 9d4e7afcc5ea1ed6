// The user's yearly goals as YRPG keeps them, numbered from 0 in the order they were set, with their texts; and the
// catalogue YRGL read with the weight and texts of one kind of owner. Counting, status and clearing are the season's.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/rows/office_rows.h"

#include <optional>
#include <string>

namespace franchise {

/// A goal of the user's year.
struct YearlyGoal {
    int32_t counted = 0;  ///< YGCT: what is counted
    int32_t target = 0;   ///< YGCV
    int32_t shortText = 0;
    int32_t longText = 0;
    int32_t setMessage = 0;  ///< YRGM
    int32_t metMessage = 0;  ///< YRGF
    int32_t kind = 0;        ///< YGGM
    int32_t credit = 0;      ///< YGSC: trust gained when it is achieved
    int32_t loss = 0;        ///< YGFL: trust lost when it is missed
};

/// Inserts the goal under the next number, which is the count of goals before it; it starts as set (status 0).
DbResult FranGoalAdd(const YearlyGoal& goal);
[[nodiscard]] std::optional<YearlyGoal> FranGoalRead(int32_t number);

/// The goal's texts from YSDS, YSDL, YGMS and YGSS; empty when the goal or its text is missing.
[[nodiscard]] std::string FranGoalShortText(int32_t number);
[[nodiscard]] std::string FranGoalLongText(int32_t number);
[[nodiscard]] std::string FranGoalMessageText(int32_t number);
[[nodiscard]] std::string FranGoalSuccessText(int32_t number);

/// A goal of the catalogue, as an owner of one kind sees it.
struct CatalogueGoal {
    int32_t id = 0;
    int32_t type = 0;  ///< YGGT
    std::vector<GoalItem> items;
    YearlyGoal goal;  ///< what the user's goal takes over; no stakes yet
    int32_t weight = 0;
    int32_t ownerSetText = 0;
    int32_t ownerMetText = 0;
};

/// The catalogue, held loaded for as long as the object lives.
class YrglRow {
public:
    static constexpr int32_t kOwnerKinds = 4;

    /// `ownerKind` is the OWNM of the team's owner. A kind outside 0..3, such as the 7 of a team without an owner,
    /// weighs every goal 0 and has no texts.
    explicit YrglRow(int32_t ownerKind);

    [[nodiscard]] DbResult Result() const { return loaded_.Result(); }
    [[nodiscard]] std::optional<CatalogueGoal> ReadGoal(int32_t id) const;
    /// YGDS of YSDS for the goal's YGDE; empty when either is missing.
    [[nodiscard]] std::string ShortText(int32_t id) const;

private:
    OnDemandTable loaded_;
    int32_t ownerKind_;
};

}  // namespace franchise
