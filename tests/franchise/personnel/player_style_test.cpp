// A player's style by the fixed marks of his position, for prospects and for everybody else.
#include "franchise/personnel/players/player_style.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Builds sets of ratings and checks which style PlayerStyleClassify gives them at a position. Each
// row of the table pairs one position and one set of ratings with two expected styles, one for the
// prospect scale and one for the veteran scale. The same ratings can therefore give different
// answers by scale, and by position as well. No database is needed, since the ratings are passed
// in directly.
Ratings With(std::initializer_list<std::pair<Attribute, int32_t>> values)
{
    Ratings ratings{};
    // Attributes that a case doesn't name stay at 0, so a style can't be reached by a rating that
    // the case leaves out.
    ratings.fill(0);
    for (const auto& [attribute, value] : values)
        ratings[attribute] = value;
    return ratings;
}

TEST(PlayerStyleTest, TheFirstStyleIsTriedFirstAndEachScaleHasItsMarks)
{
    using A = Attribute;
    using S = PlayerStyle;
    struct Case {
        Position position;
        Ratings ratings;
        PlayerStyle prospect;
        PlayerStyle veteran;
    };
    // Pass blocking leads run blocking by 6 here and by 2 in closeBlocker. The lead of 2 makes a
    // centre Second among veterans but Neither among prospects, and leaves a right guard Neither
    // on both scales.
    const Ratings guardLike = With({{A::RunBlock, 80}, {A::PassBlock, 86}});
    const Ratings closeBlocker = With({{A::RunBlock, 80}, {A::PassBlock, 82}});
    const Case cases[] = {
        {Position::LG, guardLike, S::Second, S::Second},
        {Position::C, closeBlocker, S::Neither, S::Second},
        {Position::RG, closeBlocker, S::Neither, S::Neither},
        {Position::WR, With({{A::Speed, 88}, {A::Acceleration, 89}, {A::BreakTackle, 50}, {A::Strength, 50}}), S::First,
         S::Neither},
        {Position::QB, With({{A::Speed, 66}, {A::Agility, 50}, {A::Acceleration, 50}}), S::Neither, S::Neither},
        {Position::QB, With({{A::Speed, 60}, {A::Agility, 60}, {A::Acceleration, 65}}), S::First, S::First},
        {Position::K, With({{A::KickPower, 90}, {A::KickAccuracy, 95}}), S::Neither, S::Second},
        {Position::K, With({{A::KickPower, 95}, {A::KickAccuracy, 95}}), S::Neither, S::First},
        {Position::P, With({{A::KickPower, 90}, {A::KickAccuracy, 80}}), S::First, S::First},
        {Position::LT, With({{A::RunBlock, 86}, {A::PassBlock, 80}}), S::First, S::First},
        {Position::FS, With({{A::Strength, 61}, {A::Tackle, 70}}), S::Second, S::Neither},
        {Position::CB, With({{A::Speed, 80}, {A::Acceleration, 79}, {A::Strength, 56}}), S::Second, S::Second},
        {static_cast<Position>(25), guardLike, S::NoPosition, S::NoPosition},
        {static_cast<Position>(21), guardLike, S::NoPosition, S::NoPosition},
    };
    // Both scales run on the same ratings, and the position's number is printed so that a failure
    // points to its row.
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerStyleClassify(c.position, StyleScale::Prospect, c.ratings), c.prospect)
            << static_cast<int>(c.position);
        EXPECT_EQ(PlayerStyleClassify(c.position, StyleScale::Veteran, c.ratings), c.veteran)
            << static_cast<int>(c.position);
    }
}

}  // namespace
}  // namespace franchise
