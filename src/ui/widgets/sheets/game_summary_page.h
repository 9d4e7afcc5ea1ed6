// The statistics of the last game: one side's players in one category (passing, rushing, receiving, blocking,
// defence, kicking, punting, kick returns, punt returns), or the two teams side by side in one of four comparisons.
// Which of the 22 views a page shows is the summary kind that the calling screen set before it spawned the widget;
// kinds 0 to 8 are the user's side, 9 to 17 the other side, 18 to 21 the team comparisons. The rows are read once,
// when the page initializes, from the current game's tables.
#pragma once

#include <string>
#include <vector>

#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

inline constexpr int32_t kGameSummaryKinds = 22;

/// The kind that the next summary page shows, 0 to 21; a kind out of range is refused and the last one stays.
void SetGameStatSummaryKind(int32_t kind);
[[nodiscard]] int32_t GameStatSummaryKind();

class GameStatSummaryPage final : public SpreadsheetPage {
public:
    using SpreadsheetPage::SpreadsheetPage;
    void Initialize() override;
    void Shutdown() override { rows_.clear(); }
    int32_t NumToggles() override { return 0; }
    int32_t NumRows() override { return static_cast<int32_t>(rows_.size()) + 1; }
    int32_t NumColumns() override;
    std::string CellText(int32_t row, int32_t column) override;
    [[nodiscard]] int32_t Kind() const { return kind_; }

private:
    /// One listed player or team: its id and the values of the view's columns, in column order.
    struct Line {
        int32_t id = 0;
        std::vector<int32_t> values;
    };
    void ReadPlayers();
    void ReadTeams();
    [[nodiscard]] std::string PlayerCell(const Line& line, int32_t column) const;
    [[nodiscard]] std::string TeamCell(const Line& line, int32_t column) const;

    int32_t kind_ = 0;
    std::vector<Line> rows_;
};

}  // namespace ui
