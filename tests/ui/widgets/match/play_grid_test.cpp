// The play grid's spots between the movie and the designer's model: the line of scrimmage and the deepest rows of
// each side, and the columns at the grid's edges.
#include "ui/widgets/match/play_grid.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(PlayGrid, SpotsGoBetweenTheMovieAndTheModel)
{
    struct Case {
        bool offense;
        GridSpot model;
        GridSpot movie;
    };
    for (const Case& c : {Case{true, {0, 0}, {11, -1}}, Case{true, {-10, -6}, {1, 5}}, Case{false, {0, 0}, {11, 5}},
                          Case{false, {10, 6}, {21, -1}}}) {
        const GridSpot shown = PlayGridToMovie(c.model, c.offense);
        EXPECT_EQ(shown.column, c.movie.column);
        EXPECT_EQ(shown.row, c.movie.row);
        const GridSpot back = PlayGridToModel(c.movie, c.offense);
        EXPECT_EQ(back.column, c.model.column);
        EXPECT_EQ(back.row, c.model.row);
    }
    EXPECT_EQ(PlayGridToModel({0, 0}, true).column, -11) << "movie column 0 lies off the grid";
    EXPECT_EQ(PlayGridToModel({22, 0}, true).column, 11);
}

}  // namespace
}  // namespace ui
