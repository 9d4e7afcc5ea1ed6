/*
 * Shows the box score's leaders one group at a time: each toggle stores the new group and rebuilds
 * the leaders, which the cell methods then read.
 */
#include "ui/widgets/sheets/box_score_pages.h"

#include "franchise/data/text/ui_text.h"

namespace ui {

void PlayerBoxScorePage::Initialize()
{
    BoxScoreCloseLeaders();
    Load(0);
}

void PlayerBoxScorePage::Shutdown()
{
    BoxScoreCloseLeaders();
}

void PlayerBoxScorePage::Load(int32_t group)
{
    group_ = group;
    BoxScoreBuildLeaders(group_);
}

std::string PlayerBoxScorePage::ToggleTitle(int32_t)
{
    return franchise::LookupUiText("BS57", kSheetTextLimit);
}

std::string PlayerBoxScorePage::ToggleValue(int32_t)
{
    return BoxScoreGroupTitle(group_);
}

void PlayerBoxScorePage::ToggleLeft(int32_t)
{
    // Adding the count first keeps the left operand from going negative: from group 0 it wraps to
    // the last group.
    Load((group_ + kBoxScoreGroups - 1) % kBoxScoreGroups);
}

void PlayerBoxScorePage::ToggleRight(int32_t)
{
    Load((group_ + 1) % kBoxScoreGroups);
}

std::string PlayerBoxScorePage::CellText(int32_t row, int32_t column)
{
    // Row 0 holds the titles, so leader 0 is on row 1.
    if (row == 0)
        return BoxScoreLeaderColumnTitle(column);
    return BoxScoreLeaderText(row - 1, column);
}

}  // namespace ui
