// The league schedule: the chosen team's preseason or regular-season games, every play-off game, or all games of one
// week, each with its date, teams, result and kick-off. A result is shown from the chosen team's side (won, lost or
// tied) only in a game that team plays. Choosing a game opens its box score while that week's box scores are kept.
#pragma once

#include <string>
#include <vector>

#include "franchise/data/ids.h"
#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

enum class ScheduleView : int32_t { Preseason = 1, Regular = 2, Playoffs = 3, Week = 4 };

class SchedulePage final : public SpreadsheetPage {
public:
    static constexpr int32_t kColumns = 5;
    static constexpr size_t kMostGames = 18;
    static constexpr int32_t kWeekIndexes = 21;
    static constexpr int32_t kPreseasonWeeks = 4;

    struct Game {
        int32_t slot = 0;
        int32_t home = 0;
        int32_t away = 0;
        int32_t homeScore = 0;
        int32_t awayScore = 0;
        int32_t week = 0;
        int32_t number = 0;
        int32_t status = 0;
        int32_t weekType = 0;
        bool roundOnly = false;  ///< teams not known yet: the round's name stands in their place
    };

    using SpreadsheetPage::SpreadsheetPage;
    void Initialize() override;
    int32_t NumToggles() override { return 2; }
    std::string ToggleTitle(int32_t toggle) override;
    std::string ToggleValue(int32_t toggle) override;
    void ToggleLeft(int32_t toggle) override;
    void ToggleRight(int32_t toggle) override;
    int32_t NumRows() override { return static_cast<int32_t>(games_.size()) + 1; }
    int32_t NumColumns() override { return kColumns; }
    std::string CellText(int32_t row, int32_t column) override;
    void SelectCell(int32_t row, int32_t column) override;

    [[nodiscard]] ScheduleView View() const { return view_; }
    [[nodiscard]] const std::vector<Game>& Games() const { return games_; }
    [[nodiscard]] franchise::TeamId SelectedTeam() const;

private:
    void Build();
    [[nodiscard]] bool Takes(int32_t week, int32_t weekType, franchise::TeamId home, franchise::TeamId away) const;
    [[nodiscard]] std::string ResultText(const Game& game) const;
    [[nodiscard]] bool BoxScoreCanExist(int32_t gameWeek) const;
    void StepTeam(int32_t step);

    ScheduleView view_ = ScheduleView::Preseason;
    int32_t weekIndex_ = 0;
    int32_t teamIndex_ = 0;
    std::vector<Game> games_;
};

}  // namespace ui
