/*
 * Checks the math library with exact values where a result is fully determined and with tolerances
 * where the sine table or float rounding enters. Random inputs come from generators with fixed
 * seeds, and rotations are mostly judged by comparing matrices or quaternions, because different
 * angles can describe one rotation. The matrix functions act on whichever stack is selected, so
 * the MatrixStack fixture starts the module, makes a stack and selects it before each test.
 * Vectors are rows: Mat4Mul(a, b) is the product b x a, which applies b first. The sine table is
 * shared by the tests, so the one that stops it must start it again.
 */
#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "core/math/quaternion.h"
#include "core/math/vector.h"
#include "core/random/rand_gen.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace core {
namespace {

constexpr double kTurn = 0x1000000;

// A quarter turn, 0x400000, is 4194304 / 16777216 of a turn and gives pi / 2. Working in double
// keeps the reference finer than the float results it is compared with.
double Radians(Angle angle)
{
    return static_cast<double>(angle) * 2 * std::numbers::pi / kTurn;
}

TEST(RandGen, CongruentialWorkedExample)
{
    RandGen generator(0);
    const float first = RandFloat(generator);
    // From seed 0 the multiplied part of a congruential step vanishes and only the added constant
    // remains. Divided by 2^32 it is about 0.236.
    constexpr double kExact = 1013904223.0 / 4294967296.0;
    EXPECT_LE(first, kExact) << "rounded toward zero";
    // Floats near 0.236 are about 1.5e-8 apart, so the tolerance allows two such steps.
    EXPECT_NEAR(first, kExact, 3e-8);
    EXPECT_EQ(RandStateSize(generator), 8u);
}

TEST(RandGen, MinimalStandardReachesItsPublishedTenThousandthValue)
{
    // From seed 1 the minimal-standard sequence holds 1043618065 at step 10000. Seeding takes the first 40 steps.
    RandGen generator(RandKind::Shuffled, 1);
    float value = 0;
    for (int i = 0; i < 10'000 - 40; ++i)
        value = RandFloat(generator);
    // The product is about 0.48595.
    EXPECT_NEAR(value, 1043618065 * 4.656396e-10, 1e-7);
    EXPECT_EQ(RandStateSize(generator), 140u);
}

TEST(RandGen, EveryKindStaysBelowOneAndRepeatsFromItsSeed)
{
    for (const RandKind kind : {RandKind::Congruential, RandKind::Shuffled, RandKind::Subtractive}) {
        RandGen a(kind, 4321);
        RandGen b(kind, 4321);
        double sum = 0;
        constexpr int kDraws = 20'000;
        for (int i = 0; i < kDraws; ++i) {
            const float x = RandFloat(a);
            // Each pass draws once from both generators, so they stay in step and any difference
            // in state shows at once.
            ASSERT_EQ(x, RandFloat(b));
            // The upper bound is 1 - 2^-23, a float just below 1.
            ASSERT_TRUE(x >= 0 && x <= 0.99999988f);
            sum += x;
        }
        // The mean of 20000 even draws has a standard deviation of about 0.002, so 0.01 allows
        // roughly five of them.
        EXPECT_NEAR(sum / kDraws, 0.5, 0.01) << static_cast<int>(kind);
        EXPECT_EQ(RandInt(a, 1), 0);
        for (int i = 0; i < 1000; ++i) {
            const int32_t n = RandInt(a, 7);
            ASSERT_TRUE(n >= 0 && n < 7);
        }
    }
}

TEST(RandGen, CopiesOnlyBetweenGeneratorsOfOneKind)
{
    RandGen source(RandKind::Subtractive, 3);
    (void)RandFloat(source);
    // The different seed matters: the draws below can agree only if the copy took over the state.
    RandGen copy(RandKind::Subtractive, 9);
    ASSERT_TRUE(RandCopy(copy, source));
    EXPECT_EQ(RandFloat(copy), RandFloat(source));
    RandGen other(RandKind::Congruential, 3);
    EXPECT_FALSE(RandCopy(other, source));
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::MathBadArgument);

    RandGen* made = RandCreate(RandKind::Shuffled, 5);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), RandKind::Shuffled);
    RandDestroy(made);
}

TEST(RandGen, CycleSeedsRepeatWithAFixedCounter)
{
    platform::FixCycles(1);
    const uint32_t first = CpuCycleSeed();
    const uint32_t second = CpuCycleSeed();
    // Setting the counter again must restart the same sequence. That the two seeds also differ
    // shows a fixed counter does not mean one frozen value.
    platform::FixCycles(1);
    EXPECT_EQ(CpuCycleSeed(), first);
    EXPECT_EQ(CpuCycleSeed(), second);
    EXPECT_NE(first, second);
    // The fixed counter would otherwise stay in force for the tests that follow.
    platform::FixCycles(std::nullopt);
}

TEST(Angles, TableSineAndCosine)
{
    // The last of 65536 steps in a quarter turn lies one step short of its end. Its sine misses 1
    // by about 3e-10, too little for a float to show.
    const float top = std::sin(65535 * std::numbers::pi / 2 / 65536);
    EXPECT_EQ(AngleSinCos(0).sin, 0);
    EXPECT_EQ(AngleSinCos(0).cos, top);
    EXPECT_EQ(AngleSinCos(kQuarterTurn).sin, top);
    EXPECT_EQ(AngleSinCos(kQuarterTurn).cos, -0.0f);
    // Negative zero compares equal to zero, so the line above cannot tell them apart; the sign
    // needs its own check.
    EXPECT_TRUE(std::signbit(AngleSinCos(kQuarterTurn).cos));
    std::mt19937 random(2);
    for (int i = 0; i < 10'000; ++i) {
        // All 32 random bits are used, so many angles are far longer than one turn and have to be
        // reduced before the table lookup. A table step is about 2.4e-5 radians, and the tolerance
        // of 4e-5 leaves room for one.
        const auto angle = static_cast<Angle>(random());
        const SinCos sc = AngleSinCos(angle);
        ASSERT_NEAR(sc.sin, std::sin(Radians(angle)), 4e-5) << angle;
        ASSERT_NEAR(sc.cos, std::cos(Radians(angle)), 4e-5) << angle;
        const auto small = static_cast<uint16_t>(random());
        ASSERT_NEAR(AngleSinCos16(small).sin, std::sin(small * 2 * std::numbers::pi / 65536), 4e-5);
    }
    EXPECT_EQ(AngleSinCos4({0, kQuarterTurn, kHalfTurn, 3 * kQuarterTurn})[2].sin, -0.0f);
    EXPECT_NEAR(AngleTan(kQuarterTurn / 2), 1, 1e-6);
}

TEST(Angles, InverseFunctionsTruncate)
{
    EXPECT_EQ(AngleAtan2(1, 0), kQuarterTurn);
    EXPECT_EQ(AngleAtan2(0, -1), kHalfTurn);
    EXPECT_EQ(AngleAcos(0), kQuarterTurn);
    EXPECT_EQ(AngleAcos(1.0000001f), 0) << "rounding past 1 counts as 1";
    EXPECT_EQ(AngleAsin(-1), -kQuarterTurn);
    EXPECT_EQ(AngleAtan(1), kQuarterTurn / 2);
    // The factor is the number of angle units in a radian, 16777216 / (2 pi), as a float. The cast
    // comes before the minus sign, so the expected value is cut toward zero as a positive one
    // would be.
    EXPECT_EQ(AngleAtan(-0.5f), -static_cast<Angle>(std::atan(0.5) * 2670176.75f));
}

TEST(Angles, ShortWayRound)
{
    // The short way crosses zero: 0x10 down to 0 and another 0x10 below it make 0x20.
    EXPECT_EQ(AngleDistance(0x10, 0xFFFFF0), 0x20);
    EXPECT_EQ(AngleDistance(0, kHalfTurn), kHalfTurn);
    // 0xFFFF00 is 0x100 before zero and the other angle 0x100 after it, so the middle is 0 and not
    // half a turn away.
    EXPECT_EQ(AngleBlend(0xFFFF00, 0x000100, 0.5f), 0);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::Ok);
    EXPECT_EQ(AngleBlend(0x100, 0x300, 0.25f), 0x180);
    // A weight outside 0 to 1 is reported as a bad argument but still gives the nearer end: -1 the
    // first angle and 2 the second. A NaN gives the first.
    EXPECT_EQ(AngleBlend(0x100, 0x300, -1), 0x100);
    EXPECT_EQ(GetLastErrorCode(), ErrorCode::MathBadArgument);
    EXPECT_EQ(AngleBlend(0x100, 0x300, 2), 0x300);
    EXPECT_EQ(AngleBlend(0x100, 0x300, std::nanf("")), 0x100);

    const EulerAngles a = {0xFFFF00, 0x10, -0x20};
    const EulerAngles b = {0x000100, 0x30, 0x7FFFE0};
    // The weight here belongs to the first triple, the reverse of AngleBlend: 1 gives a and 0
    // gives b. At 0 the x angle is 0xFFFF00 + 0x200 = 0x1000100, because b is reached the short
    // way across zero.
    EXPECT_EQ(AngleLerp3(a, b, 1), (EulerAngles{0xFFFF00, 0x10, 0xFFFFE0}));
    EXPECT_EQ(AngleLerp3(a, b, 0), (EulerAngles{0x1000100, 0x30, 0x7FFFE0})) << "not reduced";
    EXPECT_EQ(AngleLerp(0xFFFF00, 0x000100, 0.5f) & kAngleMask, 0);
}

TEST(Angles, DegreesRadiansAndReduction)
{
    EXPECT_EQ(AngleFromDegrees(90), kQuarterTurn);
    EXPECT_EQ(AngleFromDegrees(720), 2 * kFullTurn) << "not reduced";
    EXPECT_EQ(AngleFromDegrees(-0.00001f), 0) << "truncated toward zero";
    // One degree is 16777216 / 360 = 46603.38 units, and the fraction is dropped toward zero.
    EXPECT_EQ(AngleFromDegrees(-1), -46603);
    EXPECT_EQ(AngleToRadians(kHalfTurn), std::numbers::pi_v<float>);
    // The same float as a turn's share of two pi, worked out the long way.
    for (const Angle a : {1, 0x123456, -0x400000, 0x7FFFFF})
        EXPECT_EQ(AngleToRadians(a), static_cast<float>(a) * 2 * std::numbers::pi_v<float> / 16777216.0f) << a;
    EXPECT_EQ(AngleReduced(-0x10), 0xFFFFF0);
    EXPECT_EQ(AngleReduced(kFullTurn + 5), 5);
}

TEST(Angles, NearestEulerTriple)
{
    const EulerAngles angles = {0x100000, 0x200000, 0x300000};
    EXPECT_EQ(EulerNearest(angles, angles), angles);
    // The result is the first triple respelled to lie as near as possible to the second. A
    // reference one turn further on pulls only that angle along by a full turn.
    EXPECT_EQ(EulerNearest(angles, {0x100000 + kFullTurn, 0x200000, 0x300000}),
              (EulerAngles{0x100000 + kFullTurn, 0x200000, 0x300000}));
    EXPECT_EQ(EulerNearest(angles, {0x100000, 0x200000, 0x300000 - kFullTurn}),
              (EulerAngles{0x100000, 0x200000, 0x300000 - kFullTurn}));
    // The flipped form (x + half, half - y, z + half) is the same rotation.
    EXPECT_EQ(EulerNearest(angles, {0x900000, 0x600000, 0xB00000}), (EulerAngles{0x900000, 0x600000, 0xB00000}));
}

TEST(Angles, StartAndStopOutOfTurnAreRefused)
{
    EXPECT_EQ(AngleMathInit(), ErrorCode::MathAlreadyStarted);
    EXPECT_EQ(AngleMathShutdown(), ErrorCode::Ok);
    EXPECT_EQ(AngleMathShutdown(), ErrorCode::MathNotStarted);
    // The table has to be running again when this test ends, because the tests after it look up
    // sines.
    EXPECT_EQ(AngleMathInit(), ErrorCode::Ok);
}

/// The table's sine and cosine are a table step apart, so its rotations are that far from orthonormal.
constexpr float kTablePrecision = 5e-4f;

void ExpectNear(const Mat4& a, const Mat4& b, float tolerance = 2e-5f)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on. A tolerance of 0 asks
    // for equal entries.
    for (int i = 0; i < 16; ++i)
        ASSERT_NEAR(a.m[i], b.m[i], tolerance) << "entry " << i;
}

/// Stack 1 of four, eight matrices deep, as the matrix module makes them.
class MatrixStack : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the module has to run before a stack can be made, and the stack has
        // to exist before it can be selected.
        ASSERT_EQ(MatStacksInit(4), ErrorCode::Ok);
        ASSERT_EQ(MatStackCreate(1, 8), ErrorCode::Ok);
        ASSERT_NE(MatStackSelect(1), nullptr);
    }
    // The shutdown must succeed, so a test on this fixture may not stop the module itself.
    void TearDown() override { EXPECT_EQ(MatStacksShutdown(), ErrorCode::Ok); }

    Mat4 RandomMatrix()
    {
        // The entries have no special structure, so a product taken in the wrong order or from the
        // wrong side shows up.
        Mat4 m;
        for (float& entry : m.m)
            entry = std::uniform_real_distribution<float>(-2, 2)(random);
        return m;
    }
    Angle RandomAngle() { return static_cast<Angle>(random()); }

    // GoogleTest makes a new fixture object for each test, so each starts from the same sequence
    // whatever ran before.
    std::mt19937 random{8};
};

TEST_F(MatrixStack, PushPopAndProducts)
{
    const Mat4 m = RandomMatrix();
    MatStackLoad(m);
    MatStackPush();
    MatStackRotX(RandomAngle());
    MatStackPop();
    // The rotation went to the pushed copy, so the matrix below must come back with no rounding at
    // all.
    ExpectNear(*MatStackTop(), m, 0);
    MatStackMultiply(Mat4Identity());
    ExpectNear(*MatStackTop(), m, 0);

    const Mat4 other = RandomMatrix();
    MatStackMultiply(other);
    ExpectNear(*MatStackTop(), Mat4Mul(m, other));  // other x m
    // Written out from the definition, other x m, as a check on Mat4Mul that does not depend on
    // the stack.
    Mat4 expected{};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                expected[i][k] += other[i][j] * m[j][k];
    ExpectNear(Mat4Mul(m, other), expected, 1e-5f);

    MatStackLoad(m);
    // The side is what differs from MatStackMultiply: this makes the top m x other, so the
    // arguments of Mat4Mul trade places.
    MatStackPostMultiply(other);
    ExpectNear(*MatStackTop(), Mat4Mul(other, m));
    // A failed selection does not keep the earlier stack; afterwards there is no top.
    EXPECT_EQ(MatStackSelect(99), nullptr);
    EXPECT_EQ(MatStackTop(), nullptr);
    MatStackSelect(2);
    EXPECT_EQ(MatStackTop(), nullptr) << "stack 2 is not made";
    MatStackSelect(1);
}

TEST_F(MatrixStack, RotationsAboutTheAxesAreRotationsAboutUnitVectors)
{
    const struct {
        void (*rotate)(Angle);
        Vec3T axis;
    } kAxes[] = {{MatStackRotX, {1, 0, 0}}, {MatStackRotY, {0, 1, 0}}, {MatStackRotZ, {0, 0, 1}}};
    for (int round = 0; round < 100; ++round) {
        const Mat4 m = RandomMatrix();
        const Angle angle = RandomAngle();
        for (const auto& axis : kAxes) {
            // Each way of rotating changes the top, so the same start is loaded again before each
            // one.
            MatStackLoad(m);
            axis.rotate(angle);
            const Mat4 turned = *MatStackTop();
            MatStackLoad(m);
            MatStackRotateAxis(axis.axis, angle);
            ExpectNear(*MatStackTop(), turned);
            MatStackLoad(m);
            MatStackRotateQuat(QuatFromAxisAngle(axis.axis, angle));
            // The quaternion route goes through half the angle and takes other table entries,
            // hence the wider tolerance.
            ExpectNear(*MatStackTop(), turned, kTablePrecision);
        }
        // A rotation about X turns the Y axis toward the Z axis.
        MatStackLoadIdentity();
        MatStackRotX(kQuarterTurn);
        const Vec3T y = MatStackRotateVec({0, 1, 0});
        EXPECT_NEAR(y.z, 1, 1e-4);
    }
}

TEST_F(MatrixStack, RigidInverseUndoesTheTop)
{
    for (int round = 0; round < 100; ++round) {
        MatStackLoadIdentity();
        // A rigid inverse holds only for a rotation with a translation, so the matrix is built
        // from those two and not from random entries.
        MatStackRotZYX(RandomAngle(), RandomAngle(), RandomAngle());
        MatStackSetPos({1.5f, -2, 3});
        const Mat4 forward = *MatStackTop();
        MatStackInvertRigid();
        ExpectNear(Mat4Mul(forward, *MatStackTop()), Mat4Identity(), kTablePrecision);
        EXPECT_NEAR(MatStackTransformPoint(Mat4TransformPoint(forward, {4, 5, 6})).y, 5, 5 * kTablePrecision);
    }
}

TEST_F(MatrixStack, EulerAnglesTakeTheTopApart)
{
    for (int round = 0; round < 200; ++round) {
        const Angle x = RandomAngle();
        // The remainder keeps the sign, so the pitch stays at least 0x1000 short of a quarter turn
        // either way. At a quarter turn the other two angles turn about the same axis and could
        // not be told apart.
        const Angle y = RandomAngle() % (kQuarterTurn - 0x1000);
        const Angle z = RandomAngle();
        MatStackLoadIdentity();
        MatStackRotZYX(z, y, x);
        const Mat4 built = *MatStackTop();
        const EulerAngles e = MatStackGetEuler(EulerKind::Xyz);
        MatStackLoadIdentity();
        MatStackRotZYX(e.z, e.y, e.x);
        // The rebuilt matrix is compared instead of all the angles, since these may come back a
        // whole turn away from what went in.
        ExpectNear(*MatStackTop(), built, 1e-3f);
        EXPECT_LE(AngleDistance(e.y, y), 0x400) << "the pitch comes back within table precision";

        // The other order: about Y, then Z, then X in the top's own axes, which a vector meets as X, Z, Y.
        MatStackLoadIdentity();
        MatStackRotY(x);
        // The limited angle goes to Z here, because Z is the middle turn of this order and has the
        // poles.
        MatStackRotZ(y);
        MatStackRotX(z);
        const Mat4 other = *MatStackTop();
        // The fields are named by axis, not by position, so the angle given to MatStackRotY above
        // comes back in f.y.
        const EulerAngles f = MatStackGetEuler(EulerKind::Xzy);
        MatStackLoadIdentity();
        MatStackRotY(f.y);
        MatStackRotZ(f.z);
        MatStackRotX(f.x);
        ExpectNear(*MatStackTop(), other, 1e-3f);
    }
}

TEST_F(MatrixStack, MovesAndScalesAndSlots)
{
    MatStackLoadIdentity();
    MatStackRotZ(kQuarterTurn);
    // After the quarter turn the top's X axis points along Y, so a move of 1 along X ends at (0,
    // 1, 0).
    MatStackTranslate({1, 0, 0});
    const Vec3T moved = MatStackGetPos();
    EXPECT_NEAR(moved.y, 1, 1e-4) << "a move goes along the top's own axes";
    MatStackScaleRows(2, 3, 4);
    // The Y row of the rotation is (-1, 0, 0), and its factor 3 makes that -3.
    EXPECT_NEAR(Mat4Row(*MatStackTop(), kRowY).x, -3, 1e-4);
    MatStackScalePos(2);
    // The position was still 1 before being doubled, so this also shows that scaling the rows left
    // it alone.
    EXPECT_NEAR(MatStackGetPos().y, 2, 1e-4);
    MatStackSetPos({0, 0, 0});
    MatStackStoreSlot(3);
    // Replacing the top between the store and the load makes sure that the slot supplies the
    // matrix.
    MatStackLoadIdentity();
    MatStackLoadSlot(3);
    ExpectNear(*MatStackTop(), MatSlotGet(3), 0);
    Vec4T v = MatStackTransformVec4({1, 0, 0, 1});
    // The X row is (0, 1, 0) scaled by 2, and the position was set to zero, so y is 2.
    EXPECT_NEAR(v.y, 2, 1e-4);
    std::array<Vec3T, 9> points;
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<float>(i), 1, 2};
    std::array<Vec3T, 9> out;
    MatStackTransformPoints(out, points);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(out[i].x, MatStackTransformPoint(points[i]).x);
}

TEST_F(MatrixStack, LookAtPutsTheTargetAheadOnMinusZ)
{
    Mat4 view = Mat4Identity();
    const Vec3T eye = {3, 4, 5};
    const Vec3T target = {-1, 2, 0};
    MatLookAt(view, eye, target, {0, 1, 0});
    const Vec3T atEye = Mat4TransformPoint(view, eye);
    EXPECT_NEAR(Vec3Length(atEye), 0, 1e-5);
    const Vec3T atTarget = Mat4TransformPoint(view, target);
    EXPECT_NEAR(atTarget.x, 0, 1e-5);
    EXPECT_NEAR(atTarget.y, 0, 1e-5);
    // The points differ by (4, 2, 5), so the target lies sqrt(45), about 6.708, ahead along -Z.
    EXPECT_NEAR(atTarget.z, -Vec3Distance(eye, target), 1e-5);
}

TEST(MatrixStacks, StartAndStopOutOfTurnAreRefused)
{
    // This test stands outside the fixture, which would already have started the module.
    EXPECT_EQ(MatStacksShutdown(), ErrorCode::MatNotStarted);
    EXPECT_EQ(MatStacksInit(1), ErrorCode::Ok);
    EXPECT_EQ(MatStacksInit(1), ErrorCode::MatAlreadyStarted);
    EXPECT_EQ(MatStacksShutdown(), ErrorCode::Ok);
}

QuatT RandomRotation(std::mt19937& random)
{
    // The fixed z of 0.5 keeps the axis from having no length. Braces also evaluate the two draws
    // in order, x before y.
    const Vec3T axis = Vec3Normalize({std::uniform_real_distribution<float>(-1, 1)(random),
                                      std::uniform_real_distribution<float>(-1, 1)(random), 0.5f});
    // Normalised: the table's sine and cosine are a step apart, which leaves the quaternion a little short of unit.
    return QuatNormalize(QuatFromAxisAngle(axis, static_cast<Angle>(random())));
}

Mat4 MatrixOf(const QuatT& q)
{
    // Starting from the identity, any entry that QuatToMatrix leaves alone still fits a pure
    // rotation.
    Mat4 m = Mat4Identity();
    QuatToMatrix(m, q);
    return m;
}

TEST(Quaternions, WorkedExamples)
{
    const QuatT q = {0.1f, -0.2f, 0.3f, 0.9f};
    const QuatT left = QuatMul(QuatIdentity(), q);
    const QuatT right = QuatMul(q, QuatIdentity());
    EXPECT_EQ(left.x, q.x);
    EXPECT_EQ(right.w, q.w);
    const QuatT half = QuatFromAxisAngle({0, 0, 1}, kHalfTurn);
    // A quaternion holds half its angle, so a half turn takes the cosine and sine of a quarter
    // turn.
    EXPECT_EQ(half.w, AngleCos(kQuarterTurn));
    EXPECT_EQ(half.z, AngleSin(kQuarterTurn));
    const QuatT unit = QuatFromMatrix(Mat4Identity());
    EXPECT_EQ(unit.w, 1);
    EXPECT_EQ(unit.x, 0);
    Mat4 turn = Mat4Identity();
    turn[0][0] = turn[1][1] = -1;
    // This is a half turn about Z. The diagonal sums to -1, which makes w zero, so a conversion
    // that divides by w would fail here; z has to come from the diagonal.
    const QuatT z = QuatFromMatrix(turn);
    EXPECT_EQ(z.z, 1);
    EXPECT_EQ(z.w, 0);
    // A quaternion without length stays zero instead of being divided by zero.
    const QuatT zero = QuatNormalize({0, 0, 0, 0});
    EXPECT_EQ(zero.w, 0);
    EXPECT_NEAR(QuatLength(QuatNormalize(q)), 1, 1e-6);
}

TEST(Quaternions, ProductsComposeTheirMatrices)
{
    std::mt19937 random(4);
    for (int round = 0; round < 300; ++round) {
        const QuatT a = RandomRotation(random);
        const QuatT b = RandomRotation(random);
        // The rotation b, then the rotation a: v x M(b) x M(a).
        ExpectNear(MatrixOf(QuatMul(a, b)), Mat4Mul(MatrixOf(a), MatrixOf(b)), 1e-5f);
        const QuatT back = QuatFromMatrix(MatrixOf(a));
        // A matrix fits both q and -q, so only the size of the cosine counts.
        EXPECT_NEAR(std::abs(QuatCosAngle(back, a)), 1, 1e-5);
        const QuatT inverse = QuatMul(a, QuatInverse(a));
        EXPECT_NEAR(inverse.w, 1, 1e-5);

        const Vec3T v = {1, -2, 0.5f};
        // Starting from ones shows that the result is added to sum and does not replace it.
        Vec3T sum = {1, 1, 1};
        QuatRotateAdd(sum, v, a);
        const Vec3T rotated = Mat4RotateVec(MatrixOf(a), v);
        EXPECT_NEAR(sum.x, rotated.x + 1, 1e-5);
        EXPECT_NEAR(sum.z, rotated.z + 1, 1e-5);
    }
}

TEST(Quaternions, EulerRoundTrips)
{
    std::mt19937 random(6);
    for (int round = 0; round < 300; ++round) {
        const Angle x = static_cast<Angle>(random()) & kAngleMask;
        // The range is -0x3C0000 to 0x3BFFFF, which keeps 0x40000 units, about 5.6 degrees, away
        // from a quarter turn on both sides.
        const Angle y = static_cast<Angle>(random() % (kHalfTurn - 0x80000)) - kQuarterTurn + 0x40000;
        const Angle z = static_cast<Angle>(random()) & kAngleMask;
        const QuatT q = QuatFromEuler(z, y, x);
        const EulerAngles e = QuatToEuler(q);
        EXPECT_NEAR(std::abs(QuatCosAngle(QuatFromEuler(e.z, e.y, e.x), q)), 1, 1e-5);
        const QuatT b = QuatFromEulerB(y, y / 2, x);  // the middle angle of this order keeps off its poles too
        const EulerAngles eb = QuatToEulerB(b);
        EXPECT_NEAR(std::abs(QuatCosAngle(QuatFromEulerB(eb.y, eb.z, eb.x), b)), 1, 1e-5);
    }
}

TEST(Quaternions, SlerpRunsFromTheSecondToTheFirst)
{
    std::mt19937 random(9);
    const QuatT a = RandomRotation(random);
    const QuatT b = RandomRotation(random);
    // Weight 0 gives the second argument and weight 1 the first, so callers must pass the starting
    // rotation second.
    const QuatT start = QuatSlerp(a, b, 0);
    EXPECT_NEAR(QuatCosAngle(start, b), 1, 1e-5);
    EXPECT_NEAR(std::abs(QuatCosAngle(QuatSlerp(a, b, 1), a)), 1, 1e-5);
    const QuatT minus = {-b.x, -b.y, -b.z, -b.w};
    // Blending b with -b component by component would give zero halfway, so one sign has to be
    // flipped first.
    const QuatT same = QuatSlerp(minus, b, 0.5f);
    EXPECT_NEAR(std::abs(QuatCosAngle(same, b)), 1, 1e-5) << "-b is the same rotation as b";
    const QuatT middle = QuatSlerp(a, b, 0.5f);
    EXPECT_NEAR(std::abs(QuatCosAngle(middle, a)), std::abs(QuatCosAngle(middle, b)), 1e-4);
}

TEST(Vectors, LengthsAndDirections)
{
    EXPECT_EQ(Vec2Normalize({0, 0}).x, 0);
    EXPECT_EQ(Vec2Normalize({1e-4f, 0}).x, 0) << "too short to have a direction";
    EXPECT_NEAR(Vec3Normalize({3, 0, 4}).z, 0.8f, 1e-6);
    // The length is 5, so a new length of 10 doubles 3 to 6.
    EXPECT_NEAR(Vec3SetLength({3, 0, 4}, 10).x, 6, 1e-5);
    EXPECT_EQ(Vec3Length({3, 4, 12}), 13);
    EXPECT_EQ(Vec3Cross({1, 0, 0}, {0, 1, 0}).z, 1);
    EXPECT_FALSE(Vec2NearEqual({0, 0}, {0.5f, 0}, 0.5f)) << "a difference equal to epsilon is not near";
    EXPECT_TRUE(Vec2NearEqual({0, 0}, {0.49f, -0.49f}, 0.5f));
    EXPECT_EQ(Vec3AngleBetween({1, 0, 0}, {0, 2, 0}), 0x400000);
    // A vector without length has no direction; the angle is then a quarter turn, as for a cosine
    // of 0.
    EXPECT_EQ(Vec3AngleBetween({1, 0, 0}, {0, 0, 0}), kQuarterTurn);
    EXPECT_NEAR(Vec3CosAngle({1, 1, 0}, {1, 0, 0}), std::sqrt(0.5), 1e-6);
    // The weight belongs to the first vector: 10 x 0.25 = 2.5, where a weight on the second would
    // give 7.5.
    EXPECT_EQ(Vec3Lerp({10, 0, 0}, {0, 0, 0}, 0.25f).x, 2.5f);
}

TEST(Vectors, RotationsUseTheTable)
{
    const Vec2T quarter = Vec2Rotate({1, 0}, 1 << 22);
    EXPECT_NEAR(quarter.x, 0, 1e-4);
    EXPECT_NEAR(quarter.y, 1, 1e-4);
    EXPECT_NEAR(Vec2FromAngle(kHalfTurn, 2).x, -2, 1e-4);
    // This call and the one below take the same vector and angles, so only the order of the turns
    // can separate their results.
    const Vec3T xyz = Vec3RotateXYZ({0, 1, 0}, {kQuarterTurn, 0, kQuarterTurn});
    EXPECT_NEAR(xyz.z, 1, 1e-4) << "Y turns to Z about X; Z stays about Z";
    const Vec3T zyx = Vec3RotateZYX({0, 1, 0}, {kQuarterTurn, 0, kQuarterTurn});
    EXPECT_NEAR(zyx.x, -1, 1e-4) << "Y turns to -X about Z; -X stays about X";
}

TEST(Vectors, ClosestPointOnASegment)
{
    const Vec3T start = {0, 0, 0};
    const Vec3T end = {10, 0, 0};
    // Unclamped, t would be 12 / 10 = 1.2; it is held to 1, and the distance from (10, 0, 0) is
    // then 2 squared plus 3 squared, 13.
    const SegmentPoint beyond = ClosestPointOnSegment(start, end, {12, 3, 0});
    EXPECT_EQ(beyond.t, 1);
    EXPECT_EQ(beyond.closest.x, 10);
    EXPECT_EQ(beyond.distanceSq, 13);
    const SegmentPoint before = ClosestPointOnSegment(start, end, {-5, 0, 0});
    EXPECT_EQ(before.t, 0);
    EXPECT_EQ(before.closest.x, 0);
    const SegmentPoint inside = ClosestPointOnSegment(start, end, {4, -2, 0});
    EXPECT_EQ(inside.t, 0.4f);
    EXPECT_EQ(inside.distanceSq, 4);
    // With both ends equal there is no direction to divide by, so t is 0 and the closest point is
    // the shared end.
    const SegmentPoint point = ClosestPointOnSegment(end, end, {0, 0, 0});
    EXPECT_EQ(point.t, 0);
    EXPECT_EQ(point.closest.x, 10);
}

TEST(Vectors, StartAndStopOutOfTurnAreRefused)
{
    // The first start must succeed, so nothing that runs earlier may leave this module started;
    // the test itself leaves it stopped.
    EXPECT_EQ(VecModuleInit(), ErrorCode::Ok);
    EXPECT_EQ(VecModuleInit(), ErrorCode::VecAlreadyStarted);
    EXPECT_EQ(VecModuleShutdown(), ErrorCode::Ok);
    EXPECT_EQ(VecModuleShutdown(), ErrorCode::VecNotStarted);
}

}  // namespace
}  // namespace core
