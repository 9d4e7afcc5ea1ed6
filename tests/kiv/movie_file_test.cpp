// Movie files assembled by hand from the stored layouts (image and header item), parsed and delivered as the host
// does, so that the compiler and the loader can't share one mistake: init-clip actions and class initialisers run
// once a load; the header is checked before the image; action blocks convert both ways with a value count; and a
// function's result is the value its run leaves at the bottom of its part of the stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "kiv/display/movie_file.h"
#include "kiv/movies/movie_registry.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kPlay = 0x06;
constexpr uint8_t kCallFunction = 0x3D;
constexpr uint8_t kReturn = 0x3E;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kEnumerateValue = 0x55;
constexpr uint32_t kFrameMilliseconds = 40;

kiv::KivMovieEntry* requested = nullptr;
int imagesMade = 0;
std::vector<uint32_t> imagesBound;

/// The header item: six words, the version marker in 8 bytes, then the value table copied out of the image that
/// the action builder left it in.
std::vector<uint8_t> Header(const ActionBuilder& code, const std::vector<uint8_t>& image, uint32_t root,
                            uint32_t frameDuration)
{
    std::vector<uint8_t> header;
    for (uint32_t word : {root, 32u, code.ValueCount(), 640u, 480u, frameDuration}) {
        header.resize(header.size() + 4);
        std::memcpy(header.data() + header.size() - 4, &word, 4);
    }
    const char marker[8] = ":7";
    header.insert(header.end(), marker, marker + sizeof marker);
    const auto table = image.begin() + code.ValueTableOffset();
    header.insert(header.end(), table, table + 8 * code.ValueCount());
    return header;
}

class MovieFile : public KivRuntimeTest {
protected:
    void SetUp() override
    {
        requested = nullptr;
        imagesMade = 0;
        imagesBound.clear();
        KivRuntimeTest::SetUp();
        kiv::KivShutdown();
        kiv::KivFreePools();
        kiv::KivUserFunctions host = RecordingHost::Functions();
        host.loadMovie = [](const char*, kiv::KivMovieEntry* entry) { requested = entry; };
        host.createImage = [](kiv::KivHostObject, uint32_t) -> kiv::KivHostObject {
            ++imagesMade;
            return &imagesMade;
        };
        host.destroyImage = [](kiv::KivHostObject) { --imagesMade; };
        host.bindImage = [](kiv::KivHostObject, uint32_t id, kiv::KivHostObject) { imagesBound.push_back(id); };
        ASSERT_TRUE(kiv::KivCreatePools(host, 65536, 16384, 65536, 16384));
        kiv::KivInitialize(nullptr);
        root_ = kiv::KivGetLevelRoot(0);
    }
    void TearDown() override
    {
        KivRuntimeTest::TearDown();
        kiv::KivSetMovieVersion(0);
    }
};

TEST_F(MovieFile, InitActionsRunOnceALoadAndImagesAreBoundOnce)
{
    // Code: the panel's init actions, the class's initialiser, then the two frames' scripts.
    ActionBuilder code;
    const uint32_t panelInit = code.Here();
    code.Push({Str("init panel")}).Op(kTrace).End();
    const uint32_t classInit = code.Here();
    code.Push({Str("class Kicker")}).Op(kTrace).End();
    const uint32_t frame0 = code.Here();
    code.Push({Str("frame 1")}).Op(kTrace).End();
    const uint32_t frame1 = code.Here();
    code.Push({Str("frame 2")}).Op(kTrace).Op(kPlay).End();
    ImageWriter w(code);
    const uint32_t panelName = w.Text("Panel");
    const uint32_t className = w.Text("__Packages.Kicker");
    // Frame 0: init-clip records of both sprites (the panel's first), then the frame's actions.
    const uint32_t initPanel = w.Words({8, 1, panelInit});
    const uint32_t initClass = w.Words({8, 2, classInit});
    const uint32_t actions0 = w.Words({1, frame0});
    const uint32_t actions1 = w.Words({1, frame1});
    const uint32_t records0 = w.Words({initPanel, initClass, actions0});
    const uint32_t records1 = w.Words({actions1});
    const uint32_t frames = w.Words({3, records0, 1, records1});
    const uint32_t emptyFrames = w.Words({0, 0});
    const uint32_t panel = w.Words({5, 0, 1, emptyFrames, 0});
    const uint32_t kicker = w.Words({5, 0, 1, emptyFrames, 0});
    const uint32_t picture = w.Words({7, 0, 0});
    const uint32_t table = w.Words({0, panel, kicker, picture});
    const uint32_t exports = w.Words({panelName, 1, className, 2});
    const uint32_t root = w.Words({9, 0, 2, frames, 0, 4, table, 0, 0, 0, 0, 0, 2, exports, 0});
    w.Patch(table, root);
    const std::vector<uint8_t>& image = w.Bytes();

    kiv::KivLoadMovie("kicker", "_level0");
    kiv::KivUpdate(kFrameMilliseconds);
    ASSERT_NE(requested, nullptr);
    {
        const std::vector<uint8_t> header = Header(code, image, root, kFrameMilliseconds);
        std::unique_ptr<kiv::KivMovieDefinition> movie;
        kiv::KivImageError detail = kiv::KivImageError::Ok;
        ASSERT_EQ(kiv::KivParseMovie(image, header, requested, movie, detail), kiv::KivMovieFileError::Ok)
            << kiv::KivImageErrorText(detail);
        EXPECT_EQ(movie->initActions.size(), 2u);
        EXPECT_EQ(movie->frameCount, 2u);
        kiv::KivMovieDataArrived(requested, std::move(movie), requested);
    }
    RecordingHost::traces.clear();
    for (int frame = 0; frame < 6; ++frame)
        kiv::KivUpdate(kFrameMilliseconds);
    const Trace& traces = RecordingHost::traces;
    ASSERT_GE(traces.size(), 4u);
    // The class initialiser runs before the first init actions; neither runs again as the movie loops.
    EXPECT_EQ(Trace(traces.begin(), traces.begin() + 3), (Trace{"class Kicker", "init panel", "frame 1"}));
    EXPECT_EQ(std::count(traces.begin(), traces.end(), "class Kicker"), 1);
    EXPECT_EQ(std::count(traces.begin(), traces.end(), "init panel"), 1);
    EXPECT_GE(std::count(traces.begin(), traces.end(), "frame 2"), 2);
    // The image character was made once, at parsing, and bound once, when the movie became ready.
    EXPECT_EQ(imagesMade, 1);
    EXPECT_EQ(imagesBound, std::vector<uint32_t>{3});
}

TEST_F(MovieFile, BlocksConvertBothWaysCountingTheirValues)
{
    ActionBuilder code;
    code.Pool({"a", "b"}).Push({Str("x"), Int(4), Flt(0.5f)}).Op(0x17).Op(0x17).Op(0x17).End();
    const std::vector<uint8_t> image = code.Finish();
    kiv::KivActionProgram program({image, code.ValueTableOffset(), code.ValueCount()});
    uint32_t start = 0;
    uint32_t counter = 0;
    ASSERT_EQ(program.FixupActionBlock(code.CodeStart(), kiv::KivFixupDirection::Load, counter, start),
              kiv::KivLoadError::Ok);
    EXPECT_EQ(counter, 5u);
    // A block already decoded is found again, and counts nothing more.
    uint32_t again = 0;
    ASSERT_EQ(program.FixupActionBlock(code.CodeStart(), kiv::KivFixupDirection::Load, counter, again),
              kiv::KivLoadError::Ok);
    EXPECT_EQ(again, start);
    EXPECT_EQ(counter, 5u);
    ASSERT_EQ(program.FixupActionBlock(code.CodeStart(), kiv::KivFixupDirection::Unload, counter, again),
              kiv::KivLoadError::Ok);
    EXPECT_EQ(counter, 10u);
    EXPECT_EQ(program.FixupActionBlock(code.CodeStart(), kiv::KivFixupDirection::Unload, counter, again),
              kiv::KivLoadError::OffsetOutOfRange);
    EXPECT_EQ(counter, 10u);
}

TEST_F(MovieFile, AFunctionReturnsTheBottomValueItsRunLeft)
{
    root_->ChangeType(kiv::KivValueType::MovieRoot);
    // f(): pushes 1 and 2, then returns: the run keeps the lower. g(): a return inside a for-in whose names were
    // not taken off first: the loop's end marker is what stays.
    ActionBuilder script;
    script.Function("f", {}, [](ActionBuilder& body) { body.Push({Int(1), Int(2)}).Op(kReturn); });
    script.Function("g", {}, [](ActionBuilder& body) {
        body.Push({Str("_global")}).Op(kGetVariable).Op(kEnumerateValue).Push({Str("early")}).Op(kReturn);
    });
    script.Push({Int(0), Str("f")}).Op(kCallFunction).Op(kTrace);
    script.Push({Int(0), Str("g")}).Op(kCallFunction).Op(0x44).Op(kTrace);
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"1", "undefined"}));
}

TEST_F(MovieFile, ADamagedHeaderIsRefusedBeforeTheImage)
{
    ActionBuilder code;
    code.Push({Str("x")}).Op(kTrace).End();
    ImageWriter w(code);
    const uint32_t frames = w.Words({0, 0});
    const uint32_t table = w.Words({0});
    const uint32_t root = w.Words({9, 0, 0, frames, 0, 1, table, 0, 0, 0, 0, 0, 0, 0, 0});
    w.Patch(table, root);
    const std::vector<uint8_t> good = Header(code, w.Bytes(), root, kFrameMilliseconds);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        kiv::KivMovieFileError expected;
    };
    const Case cases[] = {
        {"intact", [](std::vector<uint8_t>&) {}, kiv::KivMovieFileError::Ok},
        {"cut short", [](std::vector<uint8_t>& h) { h.erase(h.begin() + 20, h.end()); },
         kiv::KivMovieFileError::ShortHeader},
        {"table past the end", [](std::vector<uint8_t>& h) { h.erase(h.end() - 4, h.end()); },
         kiv::KivMovieFileError::BadValueTable},
        {"table inside the words", [](std::vector<uint8_t>& h) { h[4] = 8; }, kiv::KivMovieFileError::BadValueTable},
        {"no frame duration", [](std::vector<uint8_t>& h) { std::memset(h.data() + 20, 0, 4); },
         kiv::KivMovieFileError::NoFrameDuration},
        {"marker without end", [](std::vector<uint8_t>& h) { std::memset(h.data() + 24, 'x', 8); },
         kiv::KivMovieFileError::BadVersionMarker},
        {"root outside the image", [](std::vector<uint8_t>& h) { std::memset(h.data(), 0xEE, 4); },
         kiv::KivMovieFileError::BadImage},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> header = good;
        c.damage(header);
        std::unique_ptr<kiv::KivMovieDefinition> movie;
        kiv::KivImageError detail = kiv::KivImageError::Ok;
        EXPECT_EQ(kiv::KivParseMovie(w.Bytes(), header, nullptr, movie, detail), c.expected) << c.what;
        EXPECT_EQ(movie != nullptr, c.expected == kiv::KivMovieFileError::Ok) << c.what;
    }
}

}  // namespace
}  // namespace kiv_test
