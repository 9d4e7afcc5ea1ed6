// The standings: every league team of the chosen group (the league, a conference or a division) with its play-off
// status, record and points, ordered by team until the user sorts a column. Rows are rebuilt from the teams table on
// every group change and sort, so the grid always shows the table as it stands.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

class StandingsPage final : public SpreadsheetPage {
public:
    static constexpr int32_t kColumns = 7;
    static constexpr int32_t kGroups = 11;

    using SpreadsheetPage::SpreadsheetPage;
    /// Group 0, then sorted by wins, most first.
    void Initialize() override;
    void Shutdown() override;
    int32_t NumToggles() override { return 1; }
    std::string ToggleTitle(int32_t toggle) override;
    std::string ToggleValue(int32_t toggle) override;
    void ToggleLeft(int32_t toggle) override;
    void ToggleRight(int32_t toggle) override;
    int32_t NumRows() override { return static_cast<int32_t>(rows_.size()) + 1; }
    int32_t NumColumns() override { return kColumns; }
    std::string CellText(int32_t row, int32_t column) override;
    /// Columns 0 to 6; the same column again flips the order.
    bool SortByColumn(int32_t column, int32_t second) override;
    [[nodiscard]] int32_t Group() const { return group_; }

private:
    void Build();

    int32_t group_ = 0;
    std::vector<std::array<std::string, kColumns>> rows_;
};

}  // namespace ui
