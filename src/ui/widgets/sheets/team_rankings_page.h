// The team rankings: every team of a group (the league, a conference or a division) ranked by one season figure of
// a category (offence, scoring, rushing, passing, receiving, turnovers, defence), with the user's highlight marks
// on teams. Selecting a row flips its mark; the marks are the teams' THIG and are written back when the page closes.
#pragma once

#include <string>
#include <vector>

#include "franchise/records/stats/stat_queries.h"
#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

class TeamRankingsPage final : public SpreadsheetPage {
public:
    static constexpr int32_t kGroups = 11;
    static constexpr int32_t kCategories = 7;

    using SpreadsheetPage::SpreadsheetPage;
    /// The marks read, the league's offence ranked by total yards.
    void Initialize() override;
    /// The marks written back.
    void Shutdown() override;
    int32_t NumToggles() override { return 2; }
    std::string ToggleTitle(int32_t toggle) override;
    std::string ToggleValue(int32_t toggle) override;
    void ToggleLeft(int32_t toggle) override;
    void ToggleRight(int32_t toggle) override;
    int32_t NumRows() override { return static_cast<int32_t>(teams_.size()) + 1; }
    int32_t NumColumns() override;
    std::string CellText(int32_t row, int32_t column) override;
    bool IsRowTagged(int32_t row) override;
    void SelectCell(int32_t row, int32_t column) override;
    /// Any figure column; the rank and the name are not.
    bool SortByColumn(int32_t column, int32_t second) override;
    [[nodiscard]] int32_t Group() const { return group_; }
    [[nodiscard]] int32_t Category() const { return category_; }

private:
    struct Tag {
        int32_t team;
        bool marked;
    };
    struct TeamLine {
        int32_t team;
        std::string name;
        std::vector<int32_t> figures;  ///< by column, from column 2
    };
    void StepGroup(int32_t step);
    void StepCategory(int32_t step);
    void SelectCategory();
    void Reorder();
    Tag* TagOf(int32_t row);

    int32_t group_ = 0;
    int32_t category_ = 0;
    std::vector<Tag> tags_;
    std::vector<TeamLine> teams_;
};

}  // namespace ui
