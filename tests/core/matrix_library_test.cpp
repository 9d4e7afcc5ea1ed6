/*
 * Checks the exports of several matrix library builds against the same arithmetic done in double
 * precision, and checks how a library file is chosen, bound and unloaded. The parameterized tests
 * run once per row of kBuilds: the fixture loads that build and binds its functions into a table
 * of its own, then the test gives random input to an export and to the Ref helpers and compares
 * both with ExpectNear. Matrices are stored row by row, with the translation in the last row. The
 * last test works on the shared binding behind Vek(), so the order of its steps matters.
 */
#include "core/math/matrix_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <random>

namespace core {
namespace {

using vektal::Exports;
using vektal::ListedPoint;
using vektal::Vec3T;
using vektal::VekT;

// Starts from the running executable rather than the working directory, so the tests find the
// libraries wherever they are launched from.
std::filesystem::path LibraryFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data0";
}

// One library build under test. The name is the file name without its extension and also the
// suffix of the test name, so it must be unique and made of letters, digits or underscores. The
// checked flag decides which outcome the caller error test expects.
struct Build {
    const char* name;
    bool packed;
    bool checked;
};

constexpr Build kBuilds[] = {
    {"VektalSSEd", true, true},  {"VektalSSE2d", true, true},   {"VektalSSE2", true, false},
    {"VektalFPUd", false, true}, {"Vektal3DNOWd", false, true}, {"VektalFPU", false, false},
};

/// The same operations worked out in double precision, straight from their definitions.
struct Ref {
    double m[4][4];

    static Ref Of(const VekT& v)
    {
        Ref r{};
        // The flat index splits into row i / 4 and column i % 4: entry 12 becomes m[3][0], the x
        // part of the translation.
        for (int i = 0; i < 16; ++i)
            r.m[i / 4][i % 4] = v.m[i];
        return r;
    }
};

/// The library's radians: the angle times the single-precision constant.
double Radians(int32_t angle)
{
    // The constant is about 2π / 2^24, so 0x1000000 is a full turn and 0x400000 a quarter. It has
    // to be the rounded float: the random angles reach 128 turns, about 804 radians, where a
    // relative difference of 1e-8 in the constant would already move the result by 8e-6.
    return angle * static_cast<double>(3.7450704e-07f);
}

// A row vector multiplied by the result meets b first and a second.
Ref Mul(const Ref& a, const Ref& b)  // b x a
{
    Ref r{};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                r.m[i][k] += b.m[i][j] * a.m[j][k];
    return r;
}

/// Rows `from` and `toward` of the 3x3 become c·from + s·toward and c·toward − s·from.
Ref Turn(Ref m, int from, int toward, int32_t angle)
{
    const double c = std::cos(Radians(angle));
    const double s = std::sin(Radians(angle));
    for (int k = 0; k < 3; ++k) {
        // Both old values are read before either row is written, because each new row needs both.
        // A quarter turn (c = 0, s = 1) puts the old `toward` row into `from` and the negated old
        // `from` row into `toward`. The fourth column is not turned.
        const double a = m.m[from][k];
        const double b = m.m[toward][k];
        m.m[from][k] = c * a + s * b;
        m.m[toward][k] = c * b - s * a;
    }
    return m;
}

// Multiplies the 3x3 part from the left by the rotation about the axis. The axis is used as given,
// without being normalized, so the library is held to the same formula for axes of any length. For
// the axis (0, 0, 1) the rows of r are (c, s, 0), (-s, c, 0) and (0, 0, 1), which equals Turn from
// row 0 toward row 1.
Ref RotAxis(Ref m, Vec3T axis, int32_t angle)
{
    const double c = std::cos(Radians(angle));
    const double s = std::sin(Radians(angle));
    const double t = 1 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    const double r[3][3] = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                            {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                            {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
    // The copy carries over the fourth row and column, while the loop goes on reading the old rows
    // from m.
    Ref out = m;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            out.m[i][k] = r[i][0] * m.m[0][k] + r[i][1] * m.m[1][k] + r[i][2] * m.m[2][k];
    return out;
}

// GoogleTest makes a new instance for each test and build, so the library, the table and the
// random sequence start afresh. A failed ASSERT in SetUp keeps the test body from running, which
// is why the bodies call through vek without further checks.
class MatrixBuilds : public testing::TestWithParam<Build> {
protected:
    void SetUp() override
    {
        std::string reason;
        library = platform::SharedLibrary::Load(LibraryFolder() / (std::string(GetParam().name) + ".so"), reason);
        ASSERT_TRUE(library) << reason;
        ASSERT_EQ(BindMatrixExports(*library, vek), std::nullopt);
    }

    // The affine form is used where matrices transform vectors or are blended; elsewhere all
    // sixteen entries are arbitrary.
    VekT RandomMatrix(bool affine = false)
    {
        VekT m;
        for (float& entry : m.m)
            entry = value(random);
        if (affine) {
            m.m[vektal::MAT_P] = m.m[vektal::MAT_Q] = m.m[vektal::MAT_R] = 0;
            m.m[vektal::MAT_W] = 1;
        }
        return m;
    }
    Vec3T RandomVector() { return {value(random), value(random), value(random)}; }
    // The generator's 32 bits cover the whole int32_t range, so negative angles and angles of many
    // turns are tested too.
    int32_t RandomAngle() { return static_cast<int32_t>(random()); }

    // The functions in vek lie inside this library, so it is held for as long as a test may call
    // them.
    std::optional<platform::SharedLibrary> library;
    Exports vek;
    // The fixed seed gives a test the same inputs on every run, so a failing round can be
    // repeated.
    std::mt19937 random{11};
    std::uniform_real_distribution<float> value{-2, 2};
};

// The tolerance is absolute up to 1 and relative above it: an expected 0.5 allows 2e-5, an
// expected 10 allows 2e-4. A failed ASSERT leaves only this function and not the calling test, so
// the callers' loops look at HasFailure() themselves.
void ExpectNear(const VekT& actual, const Ref& expected, const char* what)
{
    for (int i = 0; i < 16; ++i)
        ASSERT_NEAR(actual.m[i], expected.m[i / 4][i % 4], 2e-5 * std::max(1.0, std::abs(expected.m[i / 4][i % 4])))
            << what << ", entry " << i;
}

void ExpectNear(Vec3T actual, const double (&expected)[3], const char* what)
{
    ASSERT_NEAR(actual.x, expected[0], 2e-5) << what;
    ASSERT_NEAR(actual.y, expected[1], 2e-5) << what;
    ASSERT_NEAR(actual.z, expected[2], 2e-5) << what;
}

TEST_P(MatrixBuilds, MatrixExportsAgreeWithADoubleReference)
{
    // Stops after the first round with a failure, so one wrong export does not repeat its messages
    // hundreds of times.
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        const VekT a = RandomMatrix();
        const VekT b = RandomMatrix();
        const Ref ra = Ref::Of(a);
        const Ref rb = Ref::Of(b);
        VekT out;

        // VekMul and VekCat both give b x a; VekCatInv below gives a x b, hence the swapped
        // arguments to Mul.
        vek.VekMul(&out, &a, &b);
        ExpectNear(out, Mul(ra, rb), "VekMul");
        out = a;
        // Here the destination is also both sources, which VekMul does not allow in the checked
        // builds.
        vek.VekMulAlias(&out, &out, &out);
        ExpectNear(out, Mul(ra, ra), "VekMulAlias squares");
        out = a;
        vek.VekCat(&out, &b);
        ExpectNear(out, Mul(ra, rb), "VekCat");
        out = a;
        vek.VekCatInv(&out, &b);
        ExpectNear(out, Mul(rb, ra), "VekCatInv");
        vek.VekCopy(&out, &a);
        ExpectNear(out, ra, "VekCopy");
        vek.VekMakeUnit(&out);
        ExpectNear(out, Ref::Of(vektal::kIdentity), "VekMakeUnit");

        const int32_t angle = RandomAngle();
        // The row pairs go round in a cycle: 1 to 2, 2 to 0, 0 to 1. Swapping a pair would reverse
        // the direction of the turn.
        const struct {
            void (*rotate)(VekT*, int32_t);
            int from;
            int toward;
            const char* what;
        } kTurns[] = {{vek.VekRotX, 1, 2, "VekRotX"}, {vek.VekRotY, 2, 0, "VekRotY"}, {vek.VekRotZ, 0, 1, "VekRotZ"}};
        for (const auto& turn : kTurns) {
            out = a;
            turn.rotate(&out, angle);
            ExpectNear(out, Turn(ra, turn.from, turn.toward, angle), turn.what);
        }
        const int32_t y = RandomAngle();
        const int32_t x = RandomAngle();
        out = a;
        vek.VekRotZYX(&out, angle, y, x);
        // The angles are passed as Z, Y, X and the turns are applied in that order, each to the
        // result of the one before.
        ExpectNear(out, Turn(Turn(Turn(ra, 0, 1, angle), 2, 0, y), 1, 2, x), "VekRotZYX");
        out = a;
        vek.VekBuildRot(&out, angle, y, x);
        Ref built = Turn(Turn(Turn(Ref::Of(vektal::kIdentity), 1, 2, x), 2, 0, y), 0, 1, angle);
        // VekBuildRot replaces only the 3x3 part, so the expected fourth row and column come from
        // what the destination held before.
        for (int i = 0; i < 4; ++i) {
            built.m[i][3] = ra.m[i][3];
            built.m[3][i] = ra.m[3][i];
        }
        ExpectNear(out, built, "VekBuildRot is X, then Y, then Z");
        const Vec3T axis = RandomVector();
        out = a;
        vek.VekRotAxis(&out, &axis, angle);
        ExpectNear(out, RotAxis(ra, axis, angle), "VekRotAxis");

        const Vec3T v = RandomVector();
        Ref moved = ra;
        // The offset is measured along the matrix's own axes: v goes through the 3x3 part before
        // it is added to row 3. VekSetTranslate below stores v as it is.
        for (int k = 0; k < 3; ++k)
            moved.m[3][k] += v.x * ra.m[0][k] + v.y * ra.m[1][k] + v.z * ra.m[2][k];
        out = a;
        vek.VekTranslate(&out, &v);
        ExpectNear(out, moved, "VekTranslate");
        Ref placed = ra;
        placed.m[3][0] = v.x, placed.m[3][1] = v.y, placed.m[3][2] = v.z;
        out = a;
        vek.VekSetTranslate(&out, &v);
        ExpectNear(out, placed, "VekSetTranslate");
        Vec3T position;
        vek.VekGetPos(&a, &position);
        ExpectNear(position, {ra.m[3][0], ra.m[3][1], ra.m[3][2]}, "VekGetPos");

        const float s = value(random);
        const Vec3T scales = RandomVector();
        // Each copy starts as the input, so entries that the loops do not touch are expected to
        // stay. That covers the fourth row and column for the 3x3 operations, the transpose
        // included.
        Ref scaled = ra, rows = ra, columns = ra, all = ra, position3 = ra, transposed = ra;
        for (int i = 0; i < 3; ++i) {
            const double rowScale = i == 0 ? scales.x : i == 1 ? scales.y : scales.z;
            for (int k = 0; k < 3; ++k) {
                const double columnScale = k == 0 ? scales.x : k == 1 ? scales.y : scales.z;
                scaled.m[i][k] *= s;
                rows.m[i][k] *= rowScale;
                columns.m[i][k] *= columnScale;
                transposed.m[i][k] = ra.m[k][i];
            }
            position3.m[3][i] *= s;
        }
        for (auto& row : all.m)
            for (double& entry : row)
                entry *= s;
        // The exports take different arguments, so lambdas without captures bring them to one
        // function pointer type. The expected matrices are held by reference and must outlive the
        // table.
        const struct {
            void (*apply)(const Exports&, VekT*, float, Vec3T);
            const Ref& expected;
            const char* what;
        } kScalings[] = {
            {[](const Exports& e, VekT* m, float f, Vec3T) { e.VekScale(m, f); }, scaled, "VekScale"},
            {[](const Exports& e, VekT* m, float, Vec3T t) { e.VekScaleRow(m, t.x, t.y, t.z); }, rows, "VekScaleRow"},
            {[](const Exports& e, VekT* m, float, Vec3T t) { e.VekScaleCol(m, t.x, t.y, t.z); }, columns,
             "VekScaleCol"},
            {[](const Exports& e, VekT* m, float f, Vec3T) { e.VekScaleXYZW(m, f); }, all, "VekScaleXYZW"},
            {[](const Exports& e, VekT* m, float f, Vec3T) { e.VekScalePos(m, f); }, position3, "VekScalePos"},
            {[](const Exports& e, VekT* m, float, Vec3T) { e.VekTranspose(m); }, transposed, "VekTranspose"},
        };
        for (const auto& scaling : kScalings) {
            out = a;
            scaling.apply(vek, &out, s, scales);
            ExpectNear(out, scaling.expected, scaling.what);
        }

        // The length comes from the first column of the 3x3 part alone, and all nine entries are
        // divided by it. With a first column of (1, 2, 2) everything is divided by 3, whatever the
        // lengths of the other two columns.
        const double length = std::sqrt(ra.m[0][0] * ra.m[0][0] + ra.m[1][0] * ra.m[1][0] + ra.m[2][0] * ra.m[2][0]);
        Ref normal = ra;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                normal.m[i][k] /= length;
        out = a;
        vek.VekNormalize(&out);
        ExpectNear(out, normal, "VekNormalize");

        const VekT to = RandomMatrix(true);
        const VekT from = RandomMatrix(true);
        const float t = std::uniform_real_distribution<float>(0, 1)(random);
        // Starting from `from` means that the fourth row and column are expected from there and
        // are not blended. An entry that goes from 1 to 3 with t = 0.25 becomes 1.5.
        Ref blend = Ref::Of(from);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                blend.m[i][k] += (to.m[i * 4 + k] - from.m[i * 4 + k]) * double{t};
        vek.VekBlendRot(&out, &from, &to, t);
        ExpectNear(out, blend, "VekBlendRot");
        out = from;
        vek.VekBlendRot(&out, &out, &to, t);
        ExpectNear(out, blend, "VekBlendRot into its source");
    }
}

TEST_P(MatrixBuilds, VectorExportsAgreeWithADoubleReference)
{
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        const VekT m = RandomMatrix(true);
        const Ref r = Ref::Of(m);
        // The vector exports below take no matrix argument; they use the one loaded here, so this
        // call has to come first in each round.
        vek.VekLoad(&m);
        VekT other = RandomMatrix();
        vek.VekCopy(&other, &m);  // other operations leave the current matrix alone
        vek.VekMul(&other, &m, &m);

        const Vec3T v = RandomVector();
        double rotated[3];
        double moved[3];
        for (int k = 0; k < 3; ++k) {
            rotated[k] = v.x * r.m[0][k] + v.y * r.m[1][k] + v.z * r.m[2][k];
            moved[k] = rotated[k] + r.m[3][k];
        }
        // The guard sits right behind the vector, so a store of four floats instead of three would
        // overwrite the 42.
        struct {
            Vec3T v;
            float guard = 42;
        } result;
        vek.VekVec33Mul(&result.v, &v);
        ExpectNear(result.v, rotated, "VekVec33Mul");
        vek.VekVec34Mul(&result.v, &v);
        ExpectNear(result.v, moved, "VekVec34Mul");
        EXPECT_EQ(result.guard, 42) << "three floats are written, no more";
        Vec3T position;
        Vec3T normal;
        // The same input is transformed twice: as a position it receives the translation, as a
        // normal only the 3x3 part.
        vek.VekXFormPosNorm(&position, &v, &normal, &v);
        ExpectNear(position, moved, "VekXFormPosNorm position");
        ExpectNear(normal, rotated, "VekXFormPosNorm normal");

        Vec3T points[5];
        for (Vec3T& point : points)
            point = RandomVector();
        // There is one record more than there are points. The 99 in the last one shows whether the
        // list function writes past its count.
        ListedPoint listed[6] = {};
        listed[5].one = 99;
        vek.VekVec34MulList(listed, points, 5);
        for (int i = 0; i < 5; ++i) {
            vek.VekVec34Mul(&position, &points[i]);
            // The list and the single call are compared exactly, not within a tolerance.
            EXPECT_EQ(listed[i].position.x, position.x);
            EXPECT_EQ(listed[i].position.z, position.z);
            EXPECT_EQ(listed[i].one, 1) << "an integer 1, not a float";
        }
        EXPECT_EQ(listed[5].one, 99);
        vek.VekVec34MulList(listed + 5, points, 0);
        EXPECT_EQ(listed[5].one, 99) << "a count of 0 writes nothing";
    }
}

TEST_P(MatrixBuilds, ScalarExports)
{
    for (int round = 0; round < 2000; ++round) {
        const int32_t angle = RandomAngle();
        float s = 0;
        float c = 0;
        vek.VekSinCos(angle, &s, &c);
        ASSERT_NEAR(s, std::sin(Radians(angle)), 1e-6);
        ASSERT_NEAR(c, std::cos(Radians(angle)), 1e-6);
        // The separate functions must return exactly what VekSinCos stores.
        EXPECT_EQ(vek.VekSin(angle), s);
        EXPECT_EQ(vek.VekCos(angle), c);
        const float x = std::uniform_real_distribution<float>(1e-6f, 1e6f)(random);
        // The tolerance grows with the result, since x spans twelve powers of ten: a root of 1000
        // allows 1e-3, an inverse root of 0.001 allows 1e-9.
        ASSERT_NEAR(vek.VekSqrt(x), std::sqrt(double{x}), 1e-6 * std::sqrt(double{x}));
        ASSERT_NEAR(vek.VekInvSqrt(x), 1 / std::sqrt(double{x}), 1e-6 / std::sqrt(double{x}));
    }
    EXPECT_NEAR(vek.VekSin(0x400000), 1, 1e-7);
    EXPECT_NEAR(vek.VekCos(0x400000), 0, 1e-7);
    EXPECT_NEAR(vek.VekSin(0x1000000), vek.VekSin(0), 1e-6);
    EXPECT_EQ(vek.VekSin(-0x100000), -vek.VekSin(0x100000));
    EXPECT_EQ(vek.VekSqrt(0), 0);
    // Negative zero compares equal to zero, so the sign of the result is left open. The inverse
    // root on the next line must be 0 and not an infinity.
    EXPECT_EQ(vek.VekSqrt(-0.0f), 0);
    EXPECT_EQ(vek.VekInvSqrt(-0.0f), 0);
    EXPECT_NEAR(vek.VekSqrt(4), 2, 1e-6);
    EXPECT_EQ(vek.VekFabs(-2.5f), 2.5f);
}

TEST_P(MatrixBuilds, NormalizingAMatrixWithAnEmptyFirstColumnLeavesIt)
{
    VekT m = RandomMatrix();
    // Entries 0, 4 and 8 form the column that VekNormalize measures. Its length is 0 here, and
    // dividing by it would fill the matrix with infinities and NaNs.
    m.m[0] = m.m[4] = m.m[8] = 0;
    const VekT before = m;
    vek.VekNormalize(&m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], before.m[i]);
}

TEST_P(MatrixBuilds, CheckedBuildsTrapACallerError)
{
    // In this style the child process starts the test binary again and runs this test up to the
    // death statement, so SetUp loads the library there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VekT m = vektal::kIdentity;
    const auto multiplyIntoSource = [&] {
        vek.VekMul(&m, &m, &vektal::kIdentity);
        // Reached only if the multiplication returns. The explicit exit gives the unchecked builds
        // a status to test, because a death test fails when its statement simply finishes.
        std::exit(0);
    };
    if (GetParam().checked)
        EXPECT_EXIT(multiplyIntoSource(), testing::KilledBySignal(SIGTRAP), "");
    else
        EXPECT_EXIT(multiplyIntoSource(), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(AllSix, MatrixBuilds, testing::ValuesIn(kBuilds),
                         [](const testing::TestParamInfo<Build>& info) { return std::string(info.param.name); });

TEST(MatrixLibrary, FileFollowsTheProcessor)
{
    // SSE2 wins when both flags are set, no flags at all lead to the FPU file, and a checked build
    // adds a d to the name.
    EXPECT_EQ(MatrixLibraryFile({.sse = true, .sse2 = true}, MatrixBuild::Release), "VektalSSE2.so");
    EXPECT_EQ(MatrixLibraryFile({.sse = true}, MatrixBuild::Checked), "VektalSSEd.so");
    EXPECT_EQ(MatrixLibraryFile({.threeDNow = true}, MatrixBuild::Release), "Vektal3DNOW.so");
    EXPECT_EQ(MatrixLibraryFile({}, MatrixBuild::Release), "VektalFPU.so");
}

TEST(MatrixLibrary, AMissingLibraryIsAClearErrorAndNothingIsBound)
{
    // This has to run while nothing is bound, because a bound library turns a later bind into a
    // success that changes nothing, as shown further down.
    const std::optional<std::string> error = BindMatrixLibrary((LibraryFolder() / "VektalSSE.so").string());
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("VektalSSE.so"), std::string::npos) << *error;
    EXPECT_DEATH((void)Vek(), "the matrix library was used while it was not loaded");

    ASSERT_EQ(LoadMatrixLibrary(MatrixBuild::Release, LibraryFolder().string()), std::nullopt);
    const Exports& bound = Vek();
    EXPECT_NE(bound.VekFabs, nullptr);
    EXPECT_EQ(BindMatrixLibrary("/nowhere/else.so"), std::nullopt) << "a bound library is kept";
    EXPECT_EQ(bound.VekFabs(-1), 1);
    // Clears the shared binding, so tests that run later in this process do not inherit it.
    UnloadMatrixLibrary();
    EXPECT_DEATH((void)Vek(), "not loaded");
}

}  // namespace
}  // namespace core
