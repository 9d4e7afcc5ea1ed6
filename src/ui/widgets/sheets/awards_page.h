// The season's award winners: the head skivors' awards, or the players' (this week's players of the week while the
// season is on, then the season awards). Each list falls back to the season or week before while the current one
// has no winners yet.
#pragma once

#include <string>
#include <vector>

#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

class AwardsPage final : public SpreadsheetPage {
public:
    enum class Mode : int32_t { Skivors = 0, Players = 1 };
    struct Row {
        std::string winner;
        std::string award;
    };

    using SpreadsheetPage::SpreadsheetPage;
    void Initialize() override;
    void Shutdown() override { rows_.clear(); }
    int32_t NumToggles() override { return 1; }
    std::string ToggleTitle(int32_t toggle) override;
    std::string ToggleValue(int32_t toggle) override;
    void ToggleLeft(int32_t toggle) override;
    void ToggleRight(int32_t toggle) override { ToggleLeft(toggle); }
    int32_t NumRows() override { return static_cast<int32_t>(rows_.size()) + 1; }
    int32_t NumColumns() override { return 2; }
    std::string CellText(int32_t row, int32_t column) override;

private:
    void Build();
    void AddSkivorAwards();
    void AddPlayerAwards();

    Mode mode_ = Mode::Skivors;
    std::vector<Row> rows_;
};

}  // namespace ui
