// The draft results: every pick of the draft in order, or one team's, with the team that holds it (and the team
// that earned it, when it changed hands) and the player taken. While the draft runs only the picks already made show
// a player; after it, the drafted rookies are found by their round and place until the new season's camp opens, and
// in the weeks between that and the year's end the page is empty.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

class DraftPage final : public SpreadsheetPage {
public:
    static constexpr int32_t kColumns = 3;
    static constexpr size_t kMostPicks = 224;

    struct Pick {
        int32_t team = 0;
        int32_t originalTeam = 0;
        int32_t player = 0;
        int32_t number = 0;
    };

    using SpreadsheetPage::SpreadsheetPage;
    void Initialize() override;
    void Shutdown() override;
    int32_t NumToggles() override { return 1; }
    std::string ToggleTitle(int32_t toggle) override;
    std::string ToggleValue(int32_t toggle) override;
    void ToggleLeft(int32_t toggle) override;
    void ToggleRight(int32_t toggle) override;
    int32_t NumRows() override { return rowCount_; }
    int32_t NumColumns() override { return kColumns; }
    std::string CellText(int32_t row, int32_t column) override;
    std::string NoDataMessage() override;

private:
    void Build();
    [[nodiscard]] int32_t PlayerOf(int32_t pick) const;

    int32_t rowCount_ = 0;
    int32_t filter_ = 0;  ///< a team, or 0 for all
    int32_t teamCount_ = 1;
    std::vector<int32_t> teams_;  ///< the league's teams in id order, for the filter
    std::vector<Pick> picks_;
};

}  // namespace ui
