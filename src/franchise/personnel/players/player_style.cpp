/*
 * Sorts a player into one of two styles for his position by testing his ratings against fixed
 * marks. PlayerStyleClassify looks up the position's tests in a constant table, picks the pair for
 * prospects or for everybody else, and tries the first style before the second. The tests are
 * plain data put together by small constexpr helpers, so a mark can change without touching the
 * logic. Nothing is loaded or stored, and the answer depends on the arguments alone.
 */
#include "franchise/personnel/players/player_style.h"

#include <array>

namespace franchise {
namespace {

enum class Compare { AtMost, AtLeast, Below, Above };

/// An attribute against a fixed mark, or against another attribute plus the mark.
struct Condition {
    // None marks an unused place; a test with fewer than five conditions is filled up with these.
    Attribute attribute = Attribute::None;
    Compare compare = Compare::AtLeast;
    // The limit itself, or an offset to the rating of `other` if there is one.
    int32_t mark = 0;
    Attribute other = Attribute::None;
};

/// All conditions must hold; an empty test never holds.
using StyleTest = std::array<Condition, 5>;

/// The two tests of a position, first the one of style 0: for prospects, then for everybody else.
struct PositionStyles {
    StyleTest firstProspect;
    StyleTest secondProspect;
    StyleTest first;
    StyleTest second;
};

using A = Attribute;
constexpr A kStr = A::Strength;
constexpr A kAgi = A::Agility;
constexpr A kSpd = A::Speed;
constexpr A kAcc = A::Acceleration;
constexpr A kCth = A::Catching;
constexpr A kKpr = A::KickPower;
constexpr A kKac = A::KickAccuracy;
constexpr A kBtk = A::BreakTackle;
constexpr A kTak = A::Tackle;
constexpr A kPbk = A::PassBlock;
constexpr A kRbk = A::RunBlock;

// The highest rating allowed, not the larger of two: Max(kSpd, 65) holds at 65 and fails at 66.
// Min is the counterpart and also includes its mark.
constexpr Condition Max(A attribute, int32_t mark)
{
    return {attribute, Compare::AtMost, mark};
}
constexpr Condition Min(A attribute, int32_t mark)
{
    return {attribute, Compare::AtLeast, mark};
}
// Strictly below: with an offset of -5 and the other rating at 80, 74 holds and 75 does not.
constexpr Condition Below(A attribute, A other, int32_t mark = 0)
{
    return {attribute, Compare::Below, mark, other};
}
constexpr Condition Above(A attribute, A other, int32_t mark = 0)
{
    return {attribute, Compare::Above, mark, other};
}
// Unlike Above, this also holds when the two ratings are level.
constexpr Condition NotBelow(A attribute, A other)
{
    return {attribute, Compare::AtLeast, 0, other};
}

constexpr int32_t kLineMargin = 5;
// Prospects on the line are judged only by the gap between their two blocking ratings, the same
// way for each position built here. With run block at 80, a pass block up to 74 gives the first
// style, 86 or more gives the second, and 75 to 85 gives neither. The arguments are the tests for
// everybody else.
constexpr PositionStyles Line(StyleTest first, StyleTest second)
{
    return {{Below(kPbk, kRbk, -kLineMargin)}, {Above(kPbk, kRbk, kLineMargin)}, first, second};
}

// The speed marks leave a gap on purpose of neither test: a prospect with a speed of 66 to 69 fits
// no style.
constexpr PositionStyles kQb{{Max(kSpd, 65), Max(kAgi, 60), Max(kAcc, 65)},
                             {Min(kSpd, 70)},
                             {Max(kSpd, 65), Max(kAgi, 60), Max(kAcc, 65)},
                             {Min(kSpd, 67), Min(kAgi, 64), Min(kAcc, 65)}};
// A speed of 88 meets the speed marks of both prospect tests; the break tackle marks, at least 88
// against at most 70, keep them apart.
constexpr PositionStyles kHb{{Max(kSpd, 88), Min(kBtk, 88), Min(kStr, 65)},
                             {Max(kBtk, 70), Min(kSpd, 88), Min(kAcc, 86)},
                             {Max(kSpd, 88), Min(kBtk, 88), Min(kStr, 70)},
                             {Max(kBtk, 82), Min(kSpd, 90), Min(kAgi, 88), Min(kAcc, 88)}};
constexpr PositionStyles kFb{{Min(kPbk, 55), Min(kRbk, 55), Max(kCth, 60)},
                             {Min(kCth, 65), Max(kPbk, 55), Max(kRbk, 55)},
                             {Min(kPbk, 55), Min(kRbk, 55), Max(kCth, 60)},
                             {Min(kCth, 65), Min(kAgi, 65), Max(kPbk, 60), Max(kRbk, 60)}};
// Both prospect tests can hold at once, with speed and acceleration at 88 and break tackle and
// strength at 50; the first style then wins. The last test uses all five places, so a further
// condition needs a longer StyleTest.
constexpr PositionStyles kWr{{Max(kSpd, 88), Max(kAcc, 90), Min(kBtk, 50), Min(kStr, 50)},
                             {Min(kSpd, 88), Min(kAcc, 88), Max(kBtk, 50), Max(kStr, 50)},
                             {Max(kSpd, 86), Max(kAcc, 90), Min(kCth, 80)},
                             {Min(kSpd, 90), Min(kAcc, 88), Max(kBtk, 50), Max(kStr, 50), Max(kCth, 75)}};
// Prospects with a speed of 62 to 65 meet the speed marks of both tests, and catching decides: at
// most 64 or at least 65.
constexpr PositionStyles kTe{{Max(kSpd, 65), Max(kCth, 64), Min(kRbk, 55), Min(kPbk, 55)},
                             {Min(kSpd, 62), Min(kCth, 65)},
                             {Max(kSpd, 65), Max(kCth, 60), Min(kRbk, 60), Min(kPbk, 60)},
                             {Min(kSpd, 65), Min(kCth, 70), Max(kRbk, 60), Max(kPbk, 60)}};
constexpr PositionStyles kTackle = Line({Above(kRbk, kPbk), Min(kRbk, 85)}, {Above(kPbk, kRbk), Min(kPbk, 82)});
// The marks mirror those of kTackle. With run block 84 and pass block 80, a guard who is no
// prospect gets the first style, while a tackle misses the mark of 85 and gets neither.
constexpr PositionStyles kGuard = Line({Above(kRbk, kPbk), Min(kRbk, 82)}, {Above(kPbk, kRbk), Min(kPbk, 85)});
constexpr PositionStyles kCentre = Line({Above(kRbk, kPbk), Min(kRbk, 82)}, {Above(kPbk, kRbk), Min(kPbk, 82)});
constexpr PositionStyles kEnd{{Min(kSpd, 70), Min(kAgi, 55), Min(kAcc, 60)},
                              {Max(kSpd, 67), Max(kAcc, 79), Min(kTak, 75), Min(kStr, 77)},
                              {Min(kSpd, 70), Min(kAgi, 70), Min(kAcc, 80)},
                              {Max(kSpd, 67), Max(kAcc, 79), Min(kTak, 80), Min(kStr, 77)}};
constexpr PositionStyles kDt{{Min(kSpd, 55), Min(kAgi, 50), Min(kAcc, 65)},
                             {Max(kSpd, 55), Max(kAcc, 64), Min(kTak, 77), Min(kStr, 80)},
                             {Min(kSpd, 60), Min(kAgi, 60), Min(kAcc, 80)},
                             {Max(kSpd, 55), Max(kAcc, 69), Min(kTak, 80), Min(kStr, 85)}};
// For prospects the speed marks overlap at 78 and 79, and strength separates the styles: up to 69
// or from 70.
constexpr PositionStyles kOlb{{Min(kSpd, 78), Min(kAgi, 60), Min(kAcc, 65), Max(kStr, 69)},
                              {Max(kSpd, 79), Max(kAcc, 82), Min(kStr, 70)},
                              {Min(kSpd, 80), Min(kAgi, 70), Min(kAcc, 80), Max(kStr, 73)},
                              {Max(kSpd, 79), Max(kAcc, 82), Min(kStr, 70), Min(kTak, 80)}};
constexpr PositionStyles kMlb{{Min(kSpd, 72), Min(kAgi, 70), Min(kAcc, 60)},
                              {Max(kSpd, 71), Min(kStr, 77)},
                              {Min(kSpd, 76), Min(kAgi, 70), Min(kAcc, 75)},
                              {Max(kSpd, 75), Min(kStr, 75), Min(kTak, 85)}};
constexpr PositionStyles kCb{{Min(kSpd, 90), Min(kAgi, 70), Min(kAcc, 80)},
                             {Max(kSpd, 89), Max(kAcc, 79), Min(kStr, 56)},
                             {Min(kSpd, 90), Min(kAgi, 88), Min(kAcc, 90)},
                             {Max(kSpd, 89), Min(kStr, 56)}};
// Strength splits the two styles without a gap, at 59 and 60 for prospects and at 61 and 62 for
// the others, so moving one mark means moving its partner.
constexpr PositionStyles kFs{{Min(kSpd, 85), Min(kAgi, 65), Min(kAcc, 65), Max(kStr, 59)},
                             {Min(kStr, 60)},
                             {Min(kSpd, 85), Min(kAgi, 84), Min(kAcc, 84), Min(kCth, 60), Max(kStr, 61)},
                             {Min(kStr, 62), Min(kTak, 70)}};
constexpr PositionStyles kSs{{Min(kSpd, 86), Min(kAgi, 65), Min(kAcc, 65), Max(kStr, 61)},
                             {Min(kStr, 62), Max(kSpd, 85)},
                             {Min(kSpd, 85), Min(kAgi, 84), Min(kAcc, 84), Min(kCth, 60), Max(kStr, 61)},
                             {Min(kStr, 62), Min(kTak, 75), Max(kSpd, 87)}};
// Outside the prospects both tests can hold. Power 92 with accuracy 90 passes both and gets the
// first style; power 90 with accuracy 92 fails NotBelow and gets the second.
constexpr PositionStyles kK{{Max(kKac, 84), Min(kKpr, 88)},
                            {Min(kKac, 85), Max(kKpr, 85)},
                            {NotBelow(kKpr, kKac), Min(kKpr, 89)},
                            {Min(kKac, 85)}};
// Only the prospect tests are its own. The other two are those of kK, so a change there applies
// here as well.
constexpr PositionStyles kP{{Max(kKac, 80), Min(kKpr, 88)}, {Min(kKac, 81)}, kK.first, kK.second};

/// By player position.
constexpr std::array<PositionStyles, kPlayerPositionCount> kStyles{
    kQb,  kHb, kFb,  kWr,  kTe,  kTackle, kGuard, kCentre, kGuard, kTackle, kEnd,
    kEnd, kDt, kOlb, kMlb, kOlb, kCb,     kFs,    kSs,     kK,     kP};

bool Holds(const Condition& condition, const Ratings& ratings)
{
    const int32_t value = ratings[condition.attribute];
    // For Above(kPbk, kRbk, 5) and a run block of 80, the mark becomes 85.
    const int32_t mark = condition.mark + (condition.other == Attribute::None ? 0 : ratings[condition.other]);
    switch (condition.compare) {
    case Compare::AtMost:
        return value <= mark;
    case Compare::AtLeast:
        return value >= mark;
    case Compare::Below:
        return value < mark;
    case Compare::Above:
        return value > mark;
    }
    return false;
}

bool Holds(const StyleTest& test, const Ratings& ratings)
{
    // Without this flag a test of nothing but unused places would hold for every player.
    bool any = false;
    for (const Condition& condition : test) {
        if (condition.attribute == Attribute::None)
            continue;
        any = true;
        if (!Holds(condition, ratings))
            return false;
    }
    return any;
}

}  // namespace

PlayerStyle PlayerStyleClassify(Position position, StyleScale scale, const Ratings& ratings)
{
    // The position's number is the row in kStyles, so the order there must follow Position. Some
    // rows share an entry: kTackle stands at 5 and 9. A negative number wraps to a huge index and
    // gives NoPosition.
    const auto index = static_cast<size_t>(position);
    if (index >= kStyles.size())
        return PlayerStyle::NoPosition;
    const PositionStyles& styles = kStyles[index];
    const bool prospect = scale == StyleScale::Prospect;
    // The order decides wherever both tests of a position can hold.
    if (Holds(prospect ? styles.firstProspect : styles.first, ratings))
        return PlayerStyle::First;
    if (Holds(prospect ? styles.secondProspect : styles.second, ratings))
        return PlayerStyle::Second;
    return PlayerStyle::Neither;
}

}  // namespace franchise
