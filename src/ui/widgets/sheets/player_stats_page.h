// One player's statistics, season by season with his career total last, in one of nine categories (passing,
// rushing, receiving, blocking, defence, kicking, punting and the two kinds of return). The page opens on the first
// category from his position on that holds any of his seasons. Sorting orders the seasons; the career row stays last.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

class PlayerStatsPage final : public SpreadsheetPage {
public:
    static constexpr int32_t kCategories = 9;
    static constexpr size_t kMostValues = 7;
    static constexpr size_t kMostSeasons = 29;
    static constexpr int32_t kCareerYear = -1;

    struct Row {
        int32_t year = 0;
        std::array<int32_t, kMostValues> values{};
    };

    using SpreadsheetPage::SpreadsheetPage;
    void Initialize() override;
    int32_t NumToggles() override { return 1; }
    std::string ToggleTitle(int32_t toggle) override;
    std::string ToggleValue(int32_t toggle) override;
    void ToggleLeft(int32_t toggle) override;
    void ToggleRight(int32_t toggle) override;
    int32_t NumRows() override { return static_cast<int32_t>(rows_.size()) + 1; }
    int32_t NumColumns() override;
    std::string CellText(int32_t row, int32_t column) override;
    bool SortByColumn(int32_t column, int32_t second) override;
    std::string NoDataMessage() override;

    [[nodiscard]] int32_t Category() const { return category_; }

private:
    void Build();

    int32_t category_ = 0;
    int32_t player_ = 0;
    std::vector<Row> rows_;
};

}  // namespace ui
