// The rules of development, in the progression file: a player's (PP.., PS..) or a skivor's (PC..) points for each
// position and state, each state bounded by its range table (PPSC, PSPC, CSPC), and the limits and thresholds of the
// levels (PGLR, AGLR, PGLL, AGLL, PCLR, PCLL), which are read whole into memory.
#pragma once

#include "franchise/data/position_ids.h"
#include "franchise/data/rows/table_row.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

struct ProgressionRange {
    int32_t low = 0;         ///< PSMN
    int32_t high = 0;        ///< PSMX
    int32_t lowPoints = 0;   ///< PPMN
    int32_t highPoints = 0;  ///< PSPX
};

inline constexpr size_t kSkillCount = 13;

struct PlayerProgression {
    ProgressionRange range;
    std::array<int8_t, kDevelopingAttributeCount> points{};  ///< PP01..PP32
};

struct SkivorProgression {
    ProgressionRange range;
    std::array<int8_t, kSkillCount> points{};  ///< CMOS .. CSTS
};

/// The tables of each choice; None for a pair that has none.
[[nodiscard]] FourCc PracticeRuleTable(int32_t category);
[[nodiscard]] FourCc PlayerRuleTable(bool upper, int32_t category, int32_t subCategory);
[[nodiscard]] FourCc SkivorRuleTable(bool upper, int32_t category, int32_t subCategory);

/// One rule table of the players and its range table, for as long as the object is open.
class PpRow : public TableRow {
public:
    PpRow() = default;
    /// False when it is open already, or the choice has no table.
    bool OpenPp(int32_t category);
    bool OpenPs(bool upper, int32_t category, int32_t subCategory);
    [[nodiscard]] std::optional<PlayerProgression> Read(RosterPosition position, int32_t state) const;
    void CloseAll();
    /// Whether its rules and their ranges are both as their data file holds them, so that it reads what every fresh
    /// load of the same tables reads.
    [[nodiscard]] bool FromFile() const { return Pristine() && ranges_.Pristine(); }

private:
    bool OpenWith(FourCc table, FourCc rangeTable);
    [[nodiscard]] std::optional<PlayerProgression> ReadFromTables(RosterPosition position, int32_t state) const;
    TableRow ranges_;
};

/// The same for the skivors.
class PcRow : public TableRow {
public:
    bool OpenPc(bool upper, int32_t category, int32_t subCategory);
    [[nodiscard]] std::optional<SkivorProgression> Read(StaffPost post, int32_t state) const;
    void CloseAll();
    /// Whether its rules and their ranges are both as their data file holds them, as for the players' rules.
    [[nodiscard]] bool FromFile() const { return Pristine() && ranges_.Pristine(); }

private:
    [[nodiscard]] std::optional<SkivorProgression> ReadFromTables(StaffPost post, int32_t state) const;
    TableRow ranges_;
};

enum class AgeBands { Rating, Age };

/// The points that an attribute moves, by roster position, class and band.
class PglrTable {
public:
    explicit PglrTable(AgeBands bands);
    [[nodiscard]] DbResult Result() const { return result_; }
    /// 0 for Importance and for what the table lacks.
    [[nodiscard]] int32_t At(RosterPosition position, int32_t level, int32_t band, Attribute attribute) const;

private:
    std::vector<int8_t> bytes_;
    DbResult result_ = DbResult::Ok;
};

/// The thresholds of the levels, by roster position, band and career phase.
class PgllTable {
public:
    static constexpr int32_t kBelowAll = 4;

    explicit PgllTable(AgeBands bands);
    [[nodiscard]] DbResult Result() const { return result_; }
    /// The first level 0..3 whose threshold the value reaches; kBelowAll when it reaches none.
    [[nodiscard]] int32_t Level(RosterPosition position, int32_t band, int32_t phase, Attribute attribute,
                                int32_t value) const;

private:
    std::vector<int8_t> bytes_;
    DbResult result_ = DbResult::Ok;
};

/// The same two for a skivor's skills, by post.
class PclrTable {
public:
    PclrTable();
    [[nodiscard]] DbResult Result() const { return result_; }
    /// The signed change of the skill.
    [[nodiscard]] int32_t At(StaffPost post, int32_t level, int32_t band, size_t skill) const;

private:
    std::vector<int8_t> bytes_;
    DbResult result_ = DbResult::Ok;
};

class PcllTable {
public:
    PcllTable();
    [[nodiscard]] DbResult Result() const { return result_; }
    [[nodiscard]] int32_t Level(StaffPost post, int32_t band, int32_t phase, size_t skill, int32_t value) const;

private:
    std::vector<int8_t> bytes_;
    DbResult result_ = DbResult::Ok;
};

}  // namespace franchise
