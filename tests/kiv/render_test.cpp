// The render walk as the host sees it: transforms before each drawn character, masks opened and closed around
// the siblings they cover, invisible clips skipped with balanced transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "kiv/display/render.h"
#include "kiv/display/transform.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using kiv::KivFrameRecord;

// Collects the host's drawing calls in one list, so tests can compare the order of transforms and
// shapes. The members are static, so the functions go into the host table without an object.
struct DrawLog {
    static inline std::vector<std::string> calls;
    static void DrawShape(kiv::KivHostObject shape, int32_t mode)
    {
        // The handle is the character number that SetUp stored, not a real address. Mode 1 opens a
        // mask, -1 closes it and 0 is an ordinary draw.
        calls.push_back("shape " + std::to_string(reinterpret_cast<uintptr_t>(shape)) + " " + std::to_string(mode));
        // The stack is read only in this mode, where the transform comes from its top entry
        // instead of a SetTransform call.
        if ((kiv::KivRenderFlags() & kiv::kiv_render::kTransformStackMode) == 0)
            return;
        const kiv::KivMath::ClipTransform_t& top = *kiv::KivMath::ClipStackGetTop();
        std::array<char, 96> text{};
        std::snprintf(text.data(), text.size(), "top %g %g %g %g alpha %g red %g",
                      static_cast<double>(top.matrix.m[0][0]), static_cast<double>(top.matrix.m[1][1]),
                      static_cast<double>(top.matrix.m[3][0]), static_cast<double>(top.matrix.m[3][1]),
                      static_cast<double>(top.multiply[0]), static_cast<double>(top.add[1]));
        calls.emplace_back(text.data());
    }
    // The two unnamed values are not logged, so a rotation or skew would not show up in the
    // expected text.
    static void SetTransform(float a, float, float, float d, float tx, float ty)
    {
        std::array<char, 64> text{};
        std::snprintf(text.data(), text.size(), "matrix %g %g %g %g", static_cast<double>(a), static_cast<double>(d),
                      static_cast<double>(tx), static_cast<double>(ty));
        calls.emplace_back(text.data());
    }
};

struct ExternalLog {
    static inline std::vector<std::string> calls;
    // With 1 the drawn object's extra values are passed on as parameters; with 0 the parameter
    // text is empty.
    static inline int32_t filterAnswer = 1;
    static void Draw(const char* kind, const char* path, kiv::KivHostObject, const char* parameters, float, float,
                     float, float)
    {
        calls.push_back(std::string(kind) + " " + path + " [" + parameters + "]");
    }
    static int32_t Filter(kiv::KivHostObject) { return filterAnswer; }
};

// Builds a movie of twelve characters: 0 is the movie, 1 to 10 are shapes and 11 is a sprite with
// one empty frame. Whatever a test draws is therefore what it placed itself, either in main_ or in
// copies of sprite 11.
class Render : public testing::Test {
protected:
    void SetUp() override
    {
        // Reset before the pools are created, so that the check for zero in TearDown counts this
        // test alone.
        RecordingHost::outstanding = 0;
        DrawLog::calls.clear();
        kiv::KivUserFunctions host = RecordingHost::Functions();
        host.drawShape = DrawLog::DrawShape;
        host.setTransform = DrawLog::SetTransform;
        host.drawExternal = ExternalLog::Draw;
        host.externalFilter = ExternalLog::Filter;
        ExternalLog::calls.clear();
        ExternalLog::filterAnswer = 1;
        ASSERT_TRUE(kiv::KivCreatePools(host, 65536, 16384, 65536, 16384));
        kiv::KivInitialize(nullptr);
        kiv::KivResetDrawContext();
        movie_ = std::make_unique<kiv::KivMovieImage>();
        movie_->characters.resize(12);
        movie_->characters[0] = kiv::KivImageCharacter{kiv::KivCharacterType::Movie};
        for (uintptr_t i = 1; i <= 10; ++i) {
            movie_->characters[i] = kiv::KivImageCharacter{kiv::KivCharacterType::Shape};
            movie_->characters[i]->host = reinterpret_cast<kiv::KivHostObject>(i);
        }
        movie_->characters[11] = kiv::KivImageCharacter{kiv::KivCharacterType::Sprite};
        movie_->characters[11]->timeline.frames.resize(1);
        main_ = kiv::KivNewSpriteInstance(*movie_, 0, nullptr);
        main_->AddRef();
    }
    void TearDown() override
    {
        // The order matters: the display list is emptied while main_ is alive, main_ is released
        // before the movie it was made from, and the runtime goes last. Only after the pools are
        // freed can the outstanding count be zero.
        main_->KivCIHGetCharacterData()->Unload(*main_);
        main_->Release();
        movie_.reset();
        kiv::KivShutdown();
        kiv::KivFreePools();
        EXPECT_EQ(RecordingHost::outstanding, 0);
    }
    // The cast is unchecked, so the argument must be the main movie or a sprite instance, never a
    // shape.
    kiv::KivSpriteData& List(kiv::KivCIH* sprite)
    {
        return static_cast<kiv::KivSpriteData&>(*sprite->KivCIHGetCharacterData());
    }
    /// Shapes drawn, in order.
    std::vector<std::string> Shapes() const
    {
        std::vector<std::string> shapes;
        for (const std::string& call : DrawLog::calls) {
            // Matches only at position 0, which leaves out the "matrix" and "top" lines.
            if (call.rfind("shape", 0) == 0)
                shapes.push_back(call);
        }
        return shapes;
    }

    std::unique_ptr<kiv::KivMovieImage> movie_;
    kiv::KivCIH* main_ = nullptr;
};

TEST_F(Render, AMaskCoversTheDepthsUpToItsClipDepth)
{
    kiv::KivSpriteData& list = List(main_);
    for (int32_t depth : {5, 6, 7, 8, 9}) {
        kiv::KivCIH* shape = list.PlaceCharacter(*main_, static_cast<uint32_t>(depth), depth, kiv::QvStringC(), 0);
        ASSERT_NE(shape, nullptr);
    }
    // Mask 5 covers depths 6 to 8 and mask 6 covers depth 7 alone, so they nest. Character numbers
    // equal depths here: 6 closes after 7 is drawn, 5 closes after 8, and 9 is drawn unmasked.
    list.SetClipDepth(list.ChildAt(5), 8);
    list.SetClipDepth(list.ChildAt(6), 7);
    kiv::KivDrawDisplayList(*main_);
    EXPECT_EQ(Shapes(), (std::vector<std::string>{"shape 5 1", "shape 6 1", "shape 7 0", "shape 6 -1", "shape 8 0",
                                                  "shape 5 -1", "shape 9 0"}));
}

TEST_F(Render, ASpriteMaskDrawsItsContentIntoTheMask)
{
    // A sprite at depth 1 masks depth 2; the sprite's own shape is what opens and closes the mask.
    kiv::KivSpriteData& list = List(main_);
    kiv::KivCIH* mask = list.PlaceCharacter(*main_, 11, 1, kiv::QvStringC("mask"), 0);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(List(mask).PlaceCharacter(*mask, 3, 1, kiv::QvStringC(), 0), nullptr);
    ASSERT_NE(list.PlaceCharacter(*main_, 4, 2, kiv::QvStringC(), 0), nullptr);
    list.SetClipDepth(mask, 2);
    kiv::KivDrawDisplayList(*main_);
    // Shape 3 appears with modes 1 and -1 around shape 4 but never with 0, so the mask's content
    // is not drawn as a picture.
    EXPECT_EQ(Shapes(), (std::vector<std::string>{"shape 3 1", "shape 4 0", "shape 3 -1"}));
}

TEST_F(Render, TransformsCombineParentFirst)
{
    kiv::KivSpriteData& list = List(main_);
    kiv::KivCIH* sprite = list.PlaceCharacter(*main_, 11, 1, kiv::QvStringC("inner"), 0);
    sprite->matrix = {2, 0, 0, 2, 100, 50};
    kiv::KivCIH* shape = List(sprite).PlaceCharacter(*sprite, 3, 1, kiv::QvStringC(), 0);
    // The offset is in the sprite's space: 10 * 2 + 100 gives the 120 expected below, while y
    // stays at the sprite's 50.
    shape->matrix.tx = 10;
    kiv::KivDrawDisplayList(*main_);
    // After the shape the sprite's transform is sent again, and after the sprite the identity, so
    // each level is undone in turn.
    EXPECT_EQ(DrawLog::calls, (std::vector<std::string>{"matrix 2 2 100 50", "matrix 2 2 120 50", "shape 3 0",
                                                        "matrix 2 2 100 50", "matrix 1 1 0 0"}));
}

TEST_F(Render, TheTransformStackModeHandsTransformsOverAsStackEntries)
{
    kiv::KivSpriteData& list = List(main_);
    kiv::KivCIH* sprite = list.PlaceCharacter(*main_, 11, 1, kiv::QvStringC("inner"), 0);
    sprite->matrix = {2, 0, 0, 2, 100, 50};
    sprite->colour.multiply[0] = 0.5f;
    sprite->colour.add[1] = 0.25f;
    kiv::KivCIH* shape = List(sprite).PlaceCharacter(*sprite, 3, 1, kiv::QvStringC(), 0);
    shape->matrix.tx = 10;
    // Multipliers combine to 0.5 * 0.5 = 0.25, while the two red offsets of 0.25 add up to 0.5.
    shape->colour.multiply[0] = 0.5f;
    shape->colour.add[1] = 0.25f;
    kiv::KivSetRenderFlags(kiv::kiv_render::kTransformStackMode);
    kiv::KivDrawDisplayList(*main_);
    // The flag outlives the draw call, so it is cleared at once and later draws use SetTransform
    // again.
    kiv::KivSetRenderFlags(0);
    // Child inside parent: the shape's x of 10 is doubled and moved by the sprite's (100, 50).
    EXPECT_EQ(DrawLog::calls, (std::vector<std::string>{"shape 3 0", "top 2 2 120 50 alpha 0.25 red 0.5"}))
        << "no SetTransform calls in this mode";
    EXPECT_TRUE(kiv::KivMath::ClipStackIsEmpty());
}

TEST_F(Render, ASpriteWithATypeIsDrawnByTheGame)
{
    kiv::KivSpriteData& list = List(main_);
    kiv::KivCIH* sprite = list.PlaceCharacter(*main_, 11, 1, kiv::QvStringC("helmet"), 0);
    (void)List(sprite).PlaceCharacter(*sprite, 2, 1, kiv::QvStringC(), 0);
    // Having a "_type" hands the sprite to drawExternal under that name, here "logo".
    sprite->Set(kiv::QvStringC("_type"), kiv::KivString::Create(kiv::QvStringC("logo")));
    sprite->Set(kiv::QvStringC("_team"), kiv::KivString::Create(kiv::QvStringC("home")));
    // Missing from the expected parameters even when the filter answers 1: of the three members
    // only "_team" is listed.
    sprite->Set(kiv::QvStringC("colour"), kiv::KivString::Create(kiv::QvStringC("red")));
    kiv::KivDrawDisplayList(*main_);
    ExternalLog::filterAnswer = 0;
    kiv::KivDrawDisplayList(*main_);
    // Its own display list is not drawn: the game draws the whole object.
    EXPECT_TRUE(Shapes().empty());
    kiv::QvStringC path;
    // The path is asked from the runtime, so the expected text does not fix how it is spelled.
    kiv::KivGetSlashPath(sprite, path);
    const std::string at = path.c_str();
    EXPECT_EQ(ExternalLog::calls, (std::vector<std::string>{"logo " + at + " [_team=home]", "logo " + at + " []"}));
}

TEST_F(Render, AnInvisibleClipDrawsNothingAndBalancesItsPushes)
{
    kiv::KivSpriteData& list = List(main_);
    kiv::KivCIH* sprite = list.PlaceCharacter(*main_, 11, 1, kiv::QvStringC("hidden"), 0);
    sprite->matrix.tx = 40;
    (void)List(sprite).PlaceCharacter(*sprite, 2, 1, kiv::QvStringC(), 0);
    sprite->visible = false;
    (void)list.PlaceCharacter(*main_, 4, 2, kiv::QvStringC(), 0);
    kiv::KivDrawDisplayList(*main_);
    // The hidden sprite still sets its transform and restores the identity, but nothing of its
    // shape 2 appears. The last three calls belong to shape 4: its transform, the draw and the
    // restore.
    EXPECT_EQ(DrawLog::calls, (std::vector<std::string>{"matrix 1 1 40 0", "matrix 1 1 0 0", "matrix 1 1 0 0",
                                                        "shape 4 0", "matrix 1 1 0 0"}));
}

TEST_F(Render, MasksPastTheOpenLimitAreRefusedNotOverrun)
{
    // Forty masks that all reach past the last shape: the thirty-two that fit open and close, the rest are refused.
    constexpr int32_t kMasks = 40;
    // Has to equal the number of masks the renderer can hold open, or the counts below no longer
    // match.
    constexpr int32_t kOpenLimit = 32;
    kiv::KivSpriteData& list = List(main_);
    for (int32_t depth = 1; depth <= kMasks; ++depth) {
        kiv::KivCIH* mask = list.PlaceCharacter(*main_, 1, depth, kiv::QvStringC(), 0);
        ASSERT_NE(mask, nullptr);
        // Depth 100 lies beyond the last shape at 41, so no mask closes early and all forty
        // compete for a place.
        list.SetClipDepth(mask, 100);
    }
    ASSERT_NE(list.PlaceCharacter(*main_, 2, kMasks + 1, kiv::QvStringC(), 0), nullptr);
    // The counter is compared as a difference, because it may already hold earlier refusals; 40 -
    // 32 leaves 8 new ones.
    const uint32_t refusedBefore = kiv::KivDrawRefusals();
    kiv::KivDrawDisplayList(*main_);
    EXPECT_EQ(kiv::KivDrawRefusals() - refusedBefore, static_cast<uint32_t>(kMasks - kOpenLimit));
    const std::vector<std::string> shapes = Shapes();
    EXPECT_EQ(std::count(shapes.begin(), shapes.end(), "shape 1 1"), kOpenLimit);
    // Equal counts for opening and closing show that a refused mask is not closed either.
    EXPECT_EQ(std::count(shapes.begin(), shapes.end(), "shape 1 -1"), kOpenLimit);
    EXPECT_EQ(std::count(shapes.begin(), shapes.end(), "shape 2 0"), 1);
}

TEST_F(Render, NestingPastTheStacksIsRefusedNotOverrun)
{
    kiv::KivCIH* at = main_;
    // Each round places a sprite inside the previous one, so at ends as the innermost of twenty.
    for (int level = 0; level < 20; ++level)
        at = List(at).PlaceCharacter(*at, 11, 1, kiv::QvStringC("n"), 0);
    (void)List(at).PlaceCharacter(*at, 1, 1, kiv::QvStringC(), 0);
    kiv::KivDrawDisplayList(*main_);
    EXPECT_GT(kiv::KivDrawRefusals(), 0u);
    // The innermost shape is still drawn once, although some levels above it were refused.
    EXPECT_EQ(Shapes(), std::vector<std::string>{"shape 1 0"});
    DrawLog::calls.clear();
    // The second draw would show a transform left behind by the first. Its last call must be the
    // identity, so a refused level must not be popped as if it had been pushed.
    kiv::KivDrawDisplayList(*main_);
    ASSERT_FALSE(DrawLog::calls.empty());
    EXPECT_EQ(DrawLog::calls.back(), "matrix 1 1 0 0");
}

}  // namespace
}  // namespace kiv_test
