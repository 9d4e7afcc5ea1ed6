// The league's leaders: the fifty best players of one statistic this season (last season's until this one has
// figures), within the league, a conference or a team, with every statistic of the statistic's group beside them.
// The first toggle chooses whose players, the second the group; sorting a statistic's column ranks by it, and again
// turns the order round, worst of the fifty first, ranks and all.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "franchise/data/ids.h"
#include "ui/league/stat_leaders.h"
#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

class LeagueLeadersPage final : public SpreadsheetPage {
public:
    static constexpr int32_t kGroups = 11;
    static constexpr int32_t kMostLeaders = 50;
    static constexpr int32_t kMostConferences = 50;

    struct Filter {
        LeaderScope scope;
        int32_t value;
        std::string name;
    };
    struct Leader {
        int32_t rank = 0;
        std::string name;
        std::string team;
        std::vector<std::string> figures;
    };

    using SpreadsheetPage::SpreadsheetPage;
    void Initialize() override;
    void Shutdown() override;
    int32_t NumToggles() override { return 2; }
    std::string ToggleTitle(int32_t toggle) override;
    std::string ToggleValue(int32_t toggle) override;
    void ToggleLeft(int32_t toggle) override { Step(toggle, -1); }
    void ToggleRight(int32_t toggle) override { Step(toggle, 1); }
    int32_t NumRows() override { return static_cast<int32_t>(leaders_.size()) + 1; }
    int32_t NumColumns() override;
    std::string CellText(int32_t row, int32_t column) override;
    bool SortByColumn(int32_t column, int32_t second) override;

    /// The season whose figures the rows show, as a calendar year.
    [[nodiscard]] int32_t ShownYear() const { return shownYear_; }

private:
    void BuildFilters();
    void Step(int32_t toggle, int32_t step);
    void TakeGroupDefault();
    void Build();
    [[nodiscard]] int32_t FirstFigureColumn() const;
    [[nodiscard]] int32_t StatisticColumn() const;
    [[nodiscard]] bool NaturalOrder() const;

    std::vector<Filter> filters_;
    int32_t filter_ = 0;
    int32_t group_ = 0;
    int32_t sortStat_ = 0;
    int32_t shownYear_ = 0;
    std::vector<Leader> leaders_;
};

}  // namespace ui
