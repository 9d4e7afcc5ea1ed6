// The two pages of the box score that was chosen last on the schedule: the players who led each statistic group,
// one group at a time, and the two teams compared line by line. Both read what the box score builds and hold
// nothing of their own but the group shown.
#pragma once

#include <string>

#include "ui/league/box_score.h"
#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

class PlayerBoxScorePage final : public SpreadsheetPage {
public:
    using SpreadsheetPage::SpreadsheetPage;
    /// Passing first.
    void Initialize() override;
    void Shutdown() override;
    int32_t NumToggles() override { return 1; }
    std::string ToggleTitle(int32_t toggle) override;
    std::string ToggleValue(int32_t toggle) override;
    void ToggleLeft(int32_t toggle) override;
    void ToggleRight(int32_t toggle) override;
    int32_t NumRows() override { return BoxScoreLeaderRowCount() + 1; }
    int32_t NumColumns() override { return BoxScoreLeaderColumnCount(); }
    std::string CellText(int32_t row, int32_t column) override;
    [[nodiscard]] int32_t Group() const { return group_; }

private:
    void Load(int32_t group);

    int32_t group_ = 0;
};

class TeamBoxScorePage final : public SpreadsheetPage {
public:
    using SpreadsheetPage::SpreadsheetPage;
    void Initialize() override { (void)BoxScoreBuildTeamStats(); }
    void Shutdown() override { BoxScoreFreeTeamStats(); }
    int32_t NumToggles() override { return 0; }
    /// The score and the teams' names are its title row.
    int32_t NumRows() override { return BoxScoreTeamStatRowCount(); }
    int32_t NumColumns() override { return BoxScoreTeamStatColumnCount(); }
    std::string CellText(int32_t row, int32_t column) override { return BoxScoreTeamStatText(row, column); }
};

}  // namespace ui
