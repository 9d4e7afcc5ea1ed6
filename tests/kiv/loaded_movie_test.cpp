// A movie image requested through the registry, delivered by the host and attached to a level: its root runs the
// image's own timeline frame by frame, with the shapes it places sized from their stored rectangles.
#include <gtest/gtest.h>

#include "kiv/movies/movie_registry.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kStop = 0x07;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kGetMember = 0x4E;
constexpr uint8_t kAdd = 0x47;
constexpr uint32_t kFrameMilliseconds = 40;

// The host callbacks below capture nothing, so what they record goes into these two variables,
// which SetUp must clear because they outlive a single test.
std::vector<kiv::KivMovieEntry*> requested;
// Shapes created less shapes destroyed, so zero means that the host has every one back.
int shapes = 0;

class LoadedMovie : public KivRuntimeTest {
protected:
    // The base class has already started a runtime with the plain recording host. Host functions
    // are handed over when the pools are created, so that runtime is shut down, its pools are
    // freed and both are made again with the movie and shape callbacks in place.
    void SetUp() override
    {
        requested.clear();
        shapes = 0;
        KivRuntimeTest::SetUp();
        kiv::KivShutdown();
        kiv::KivFreePools();
        kiv::KivUserFunctions host = RecordingHost::Functions();
        host.loadMovie = [](const char*, kiv::KivMovieEntry* entry) { requested.push_back(entry); };
        // The handle is a plain number, 0x101 for character 1, and no callback here dereferences
        // it.
        host.createShape = [](kiv::KivHostObject, uint32_t index) -> kiv::KivHostObject {
            ++shapes;
            return reinterpret_cast<kiv::KivHostObject>(static_cast<uintptr_t>(0x100 + index));
        };
        host.destroyShape = [](kiv::KivHostObject) { --shapes; };
        ASSERT_TRUE(kiv::KivCreatePools(host, 65536, 16384, 65536, 16384));
        kiv::KivInitialize(nullptr);
    }

    /// Three frames: "one"; a shape named box at x 30 (40 by 10) and a trace of its x and width; "three", stop.
    void Deliver(kiv::KivMovieEntry* entry)
    {
        ActionBuilder code;
        code.Push({Str("one")}).Op(kTrace).End();
        // Offset at which the second frame's block begins; it has to be read after the first
        // block's End and before more code is added.
        const uint32_t second = code.Here();
        code.Push({Str("box")}).Op(kGetVariable).Push({Str("_x")}).Op(kGetMember).Push({Str(" ")}).Op(kAdd);
        code.Push({Str("box")}).Op(kGetVariable).Push({Str("_width")}).Op(kGetMember).Op(kAdd).Op(kTrace).End();
        const uint32_t third = code.Here();
        code.Push({Str("three")}).Op(kTrace).Op(kStop).End();
        // The writer takes the finished code when it is constructed, so all three blocks must be
        // assembled by now.
        ImageWriter w(code);
        const uint32_t name = w.Text("box");
        const uint32_t actions0 = w.Words({1, code.CodeStart()});
        const uint32_t actions1 = w.Words({1, second});
        const uint32_t actions2 = w.Words({1, third});
        // Kind 3 places character 1 at depth 1. The six floats are the matrix, with 30 as its x
        // translation; the colour words stay zero and flag 0x8, which goes with them, is left out.
        const uint32_t place =
            w.Words({3, 0x2 | 0x4 | 0x20, 1, 1, ImageWriter::FloatWord(1), 0, 0, ImageWriter::FloatWord(1),
                     ImageWriter::FloatWord(30), 0, 0, 0, 0, name, 0xFFFFFFFF, 0});
        const uint32_t frame0 = w.Words({actions0});
        const uint32_t frame1 = w.Words({place, actions1});
        const uint32_t frame2 = w.Words({actions2});
        // Pairs of record count and record list, one per frame; the middle frame has two records,
        // the placement and its script.
        const uint32_t frames = w.Words({1, frame0, 2, frame1, 1, frame2});
        // The stored rectangle is 0, 0, 40, 10, which is where the script's _width of 40 comes
        // from.
        const uint32_t shape = w.Words({1, 0, 0, 0, ImageWriter::FloatWord(40), ImageWriter::FloatWord(10), 0, 0});
        const uint32_t table = w.Words({0, shape});
        const uint32_t root = w.Words({9, 0, 3, frames, 0, 2, table, 0, 0, 0, 0, 0, 0, 0, 0});
        // Table and root refer to each other: the table is written first with a zero in entry 0,
        // then that entry is set to the root's offset.
        w.Patch(table, root);
        // The definition refers to these bytes without owning them, so the fixture keeps them; the
        // unique_ptr holds each vector in place when images_ grows.
        images_.push_back(std::make_unique<std::vector<uint8_t>>(w.Bytes()));
        auto movie = std::make_unique<kiv::KivMovieDefinition>(
            kiv::KivActionImage{*images_.back(), code.ValueTableOffset(), code.ValueCount()});
        movie->rootOffset = root;
        movie->versionMarker = ":7";
        movie->frameDuration = kFrameMilliseconds;
        movie->characters.resize(1);
        kiv::KivMovieDataArrived(entry, std::move(movie), entry);
    }
};

TEST_F(LoadedMovie, ARegistryMovieRunsItsOwnTimeline)
{
    // The request reaches the host during the next update, not inside this call, and the level
    // takes the delivered movie in the update after delivery.
    kiv::KivLoadMovie("menus/title", "_level0");
    kiv::KivUpdate(kFrameMilliseconds);
    ASSERT_EQ(requested.size(), 1u);
    Deliver(requested[0]);
    RecordingHost::traces.clear();
    kiv::KivUpdate(kFrameMilliseconds);
    ASSERT_EQ(kiv::KivGetLevelRoot(0)->getVtblIndex(), kiv::KivValueType::MovieRoot);
    EXPECT_EQ(shapes, 1);
    EXPECT_EQ(kiv::KivFrameDuration(), kFrameMilliseconds);
    // With the update above this makes six for three frames. The stop in the last frame is what
    // keeps "one" from being traced again.
    for (int frame = 0; frame < 5; ++frame)
        kiv::KivUpdate(kFrameMilliseconds);
    EXPECT_EQ(RecordingHost::traces, (Trace{"one", "30 40", "three"}));
    // Shutting down inside the test lets the shape count be read after the runtime has dropped its
    // movie.
    kiv::KivShutdown();
    kiv::KivFreePools();
    EXPECT_EQ(shapes, 0) << "host shapes left after shutdown";
    EXPECT_EQ(RecordingHost::outstanding, 0) << "host blocks left after shutdown";
}

TEST_F(LoadedMovie, ARefusedImageLeavesTheLevelWithoutATimeline)
{
    kiv::KivLoadMovie("menus/broken", "_level0");
    kiv::KivUpdate(kFrameMilliseconds);
    ASSERT_EQ(requested.size(), 1u);
    images_.push_back(std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>(16, 0)));
    // Sixteen zero bytes and an empty value table: a root at offset 8 has 8 bytes left, while the
    // root record that Deliver writes takes 15 words, or 60 bytes.
    auto movie = std::make_unique<kiv::KivMovieDefinition>(kiv::KivActionImage{*images_.back(), 0, 0});
    // A root whose fields run past the image's end.
    movie->rootOffset = 8;
    movie->frameDuration = kFrameMilliseconds;
    movie->characters.resize(1);
    kiv::KivMovieDataArrived(requested[0], std::move(movie), requested[0]);
    RecordingHost::traces.clear();
    kiv::KivUpdate(kFrameMilliseconds);
    kiv::KivUpdate(kFrameMilliseconds);
    // Two updates ran but one message is expected, so a refused image is not read again on the
    // next update.
    EXPECT_EQ(RecordingHost::traces, Trace{"an offset lies outside the movie image"});
    EXPECT_EQ(kiv::KivFrameDuration(), kFrameMilliseconds);
    // The level still has character data after the refusal, but with no frames to play.
    EXPECT_EQ(kiv::KivGetLevelRoot(0)->KivCIHGetCharacterData()->FrameCount(), 0);
}

}  // namespace
}  // namespace kiv_test
