/*
 * Checks how movies are requested from the host, delivered, attached to levels and unloaded, and
 * how recorded input replays. KivLoadMovie names a target; by the end of the next KivUpdate the
 * host's loadMovie hook has the name and entry. Deliver answers that entry with a definition, and
 * a further KivUpdate attaches it and reports movieLoaded. The hooks capture nothing and write to
 * file-level variables, so SetUp clears the load records before each test. Tests that need their
 * own hooks shut down the fixture's runtime and create the pools again.
 */
#include <gtest/gtest.h>

#include "kiv/movies/movie_links.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/runtime/recording.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;
using kiv::QvStringC;

// Kept in request order with the entry the runtime passed, because Deliver needs that entry to
// answer the request.
std::vector<std::pair<std::string, kiv::KivMovieEntry*>> requested;
std::vector<std::string> loaded;
int unloads = 0;

class Movies : public KivRuntimeTest {
protected:
    void SetUp() override
    {
        requested.clear();
        loaded.clear();
        unloads = 0;
        KivRuntimeTest::SetUp();
        // The registry tests start from an empty level 0.
        root_->ChangeType(kiv::KivValueType::WaitingRoot);
    }

    // Starts from the recording host's functions and replaces just the movie hooks, so script
    // traces still end up in RecordingHost.
    static kiv::KivUserFunctions Host()
    {
        kiv::KivUserFunctions host = RecordingHost::Functions();
        host.loadMovie = [](const char* name, kiv::KivMovieEntry* entry) { requested.emplace_back(name, entry); };
        host.movieLoaded = [](const char* name, const char*) { loaded.emplace_back(name); };
        host.unloadMovie = [](kiv::KivHostObject) { ++unloads; };
        return host;
    }

    /// Delivers a movie with the given imports for a requested entry.
    void Deliver(kiv::KivMovieEntry* entry, const std::vector<std::string>& imports = {})
    {
        // The bytes sit behind their own pointer in images_, so they outlive this call and keep
        // their address when more images are added.
        images_.push_back(std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>(16, 0)));
        auto movie = std::make_unique<kiv::KivMovieDefinition>(kiv::KivActionImage{*images_.back(), 0, 0});
        // KivGetMovieVersion gives this marker back as 7 once the movie is attached.
        movie->versionMarker = ":7";
        movie->frameDuration = 33;
        for (const std::string& source : imports)
            movie->imports.push_back({QvStringC(source.c_str()), QvStringC("symbol"), 0});
        movie->characters.resize(1);
        // Ownership of the definition moves away here, so everything in it has to be filled in
        // before this call.
        kiv::KivMovieDataArrived(entry, std::move(movie), entry);
    }
};

TEST_F(Movies, TargetsShareOneEntryAndAttachOnceItIsReady)
{
    // The fixture's runtime runs without these hooks, so it is shut down and its pools freed
    // before new ones are created. Level roots are then fetched with KivGetLevelRoot, not taken
    // from root_.
    kiv::KivShutdown();
    kiv::KivFreePools();
    ASSERT_TRUE(kiv::KivCreatePools(Host(), 65536, 16384, 65536, 16384));
    kiv::KivInitialize(nullptr);

    kiv::KivLoadMovie("menus\\main", "_level0");
    // Differs from the first name in letter case and slash direction only. The single request
    // below shows that both share one entry, which keeps the spelling it was first given.
    kiv::KivLoadMovie("MENUS/MAIN", "_level1");
    kiv::KivUpdate(33);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0].first, "menus\\main");
    EXPECT_TRUE(loaded.empty());
    Deliver(requested[0].second);
    kiv::KivUpdate(33);
    // The report comes once per target, so two levels waiting on one entry give the same name
    // twice.
    EXPECT_EQ(loaded, (std::vector<std::string>{"menus\\main", "menus\\main"}));
    EXPECT_EQ(kiv::KivGetLevelRoot(0)->getVtblIndex(), kiv::KivValueType::MovieRoot);
    EXPECT_EQ(kiv::KivGetLevelRoot(1)->getVtblIndex(), kiv::KivValueType::MovieRoot);
    EXPECT_EQ(kiv::KivGetMovieVersion(), 7);
    EXPECT_EQ(kiv::KivFrameDuration(), 33u);

    // Loading the empty name clears the target back to a placeholder.
    kiv::KivLoadMovie("", "_level1");
    EXPECT_EQ(kiv::KivGetLevelRoot(1)->getVtblIndex(), kiv::KivValueType::WaitingRoot);
    kiv::KivSetMovieVersion(0);
}

TEST_F(Movies, AMovieWaitsForTheMoviesItImports)
{
    kiv::KivShutdown();
    kiv::KivFreePools();
    ASSERT_TRUE(kiv::KivCreatePools(Host(), 65536, 16384, 65536, 16384));
    kiv::KivInitialize(nullptr);

    kiv::KivLoadMovie("screen", "_level0");
    kiv::KivUpdate(33);
    ASSERT_EQ(requested.size(), 1u);
    Deliver(requested[0].second, {"library"});
    kiv::KivUpdate(33);
    // The data of "screen" is here, but its import "library" is not, so no load is reported yet.
    EXPECT_TRUE(loaded.empty());
    kiv::KivLoadMovie("library", "_level5");
    kiv::KivUpdate(33);
    // Two requests in total mean that "library" was asked for once.
    ASSERT_EQ(requested.size(), 2u);
    EXPECT_EQ(requested[1].first, "library");
    Deliver(requested[1].second);
    kiv::KivUpdate(33);
    // The arrival of "library" completes both movies within one update: itself on level 5 and the
    // waiting "screen" on level 0.
    EXPECT_EQ(loaded.size(), 2u);
    kiv::KivSetMovieVersion(0);
}

TEST_F(Movies, ClassInitialisersRunOnceInExportOrder)
{
    ActionBuilder first;
    first.Push({Str("first")}).Op(0x26).End();
    ActionBuilder second;
    second.Push({Str("second")}).Op(0x26).End();
    ActionBuilder sprite;
    sprite.Push({Str("sprite")}).Op(0x26).End();
    kiv::KivMovieDefinition movie(kiv::KivActionImage{});
    kiv::KivActionBlock a;
    kiv::KivActionBlock b;
    kiv::KivActionBlock c;
    ASSERT_EQ(Load(first, a), kiv::KivLoadError::Ok);
    ASSERT_EQ(Load(second, b), kiv::KivLoadError::Ok);
    ASSERT_EQ(Load(sprite, c), kiv::KivLoadError::Ok);
    movie.exports = {{"__Packages.First", 1}, {"plainSprite", 2}, {"__Packages.Second", 3}};
    // Listed in the order 1, 2, 3, yet the expected trace is first, second, sprite: the two
    // "__Packages." exports run ahead of the plain sprite between them.
    movie.initActions = {{8, 1, a}, {8, 2, c}, {8, 3, b}};
    RecordingHost::traces.clear();
    kiv::RunInitActions(movie, root_, 2);
    EXPECT_EQ(RecordingHost::traces, (Trace{"first", "second", "sprite"}));
    kiv::RunClassInitialisers(movie, root_);
    kiv::RunInitActions(movie, root_, 2);
    // Neither repeated call adds a trace, so the count stays at three.
    EXPECT_EQ(RecordingHost::traces.size(), 3u);
    EXPECT_EQ(kiv::FindExportedCharacter(movie, "__packages.first"), nullptr);
}

std::vector<uint8_t> stream;
std::vector<std::string> inputTrace;

TEST_F(Movies, ARecordedInputStreamReplaysToTheSameTrace)
{
    kiv::KivShutdown();
    kiv::KivFreePools();
    kiv::KivUserFunctions host = RecordingHost::Functions();
    // Appends each piece, so that several calls still form one continuous stream for the playback.
    host.debugRecord = [](const void* bytes, size_t length) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        stream.insert(stream.end(), p, p + length);
    };
    ASSERT_TRUE(kiv::KivCreatePools(host, 65536, 16384, 65536, 16384));
    kiv::KivInitialize(nullptr);
    kiv::KivGetLevelRoot(0)->ChangeType(kiv::KivValueType::MovieRoot);
    kiv::KivFrameStepHooks hooks;
    hooks.levelZeroFrameDuration = [] { return 33u; };
    // Writes one line per frame: the clock, a colon, then the event words. It clears the events at
    // the end, so the next line holds only what arrived after this frame.
    hooks.processInput = [] {
        std::string line = std::to_string(kiv::KivClock()) + ":";
        for (uint32_t word : kiv::KivPoolData()->InputEvents())
            line += " " + std::to_string(word);
        inputTrace.push_back(line);
        kiv::KivPoolData()->ClearInputEvents();
    };
    kiv::KivSetFrameStepHooks(hooks);
    stream.clear();
    inputTrace.clear();

    kiv::KivSetRecording(true);
    for (int frame = 0; frame < 5; ++frame) {
        kiv::KivPointerEvent(frame * 10, frame * 20);
        // Frames 0, 2 and 4 also get a button event, so the lines differ in length as well as in
        // pointer position.
        if (frame % 2 == 0)
            kiv::KivButtonEvent(65, 1, 0);
        kiv::KivUpdate(33);
    }
    kiv::KivSetRecording(false);
    const Trace recorded = inputTrace;
    ASSERT_EQ(recorded.size(), 5u);

    inputTrace.clear();
    // A copy, so the bytes being played stay unchanged even if the hook appends to stream
    // meanwhile.
    const std::vector<uint8_t> recording = stream;
    kiv::KivStartPlayback(recording);
    kiv::KivPointerEvent(999, 999);  // live input is ignored during playback
    // The limit of 50 updates stops a playback that never ends from hanging the test; the check
    // after the loop then fails instead.
    for (int update = 0; update < 50 && kiv::KivIsPlayingBack(); ++update)
        kiv::KivUpdate(33);
    EXPECT_FALSE(kiv::KivIsPlayingBack());
    // Playback may run extra frames, but with fewer than recorded the loop below would index past
    // the end.
    ASSERT_GE(inputTrace.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        // The clock restarted with the recording; compare the events frame by frame.
        EXPECT_EQ(recorded[i].substr(recorded[i].find(':')), inputTrace[i].substr(inputTrace[i].find(':'))) << i;
    }
    kiv::KivSetFrameStepHooks({});
}

}  // namespace
}  // namespace kiv_test

#include "kiv/actions/scope.h"

namespace kiv_test {
namespace {

TEST_F(Movies, AnUnloadedMovieKeepsItsDataUntilItsLastFunctionGoes)
{
    kiv::KivShutdown();
    kiv::KivFreePools();
    ASSERT_TRUE(kiv::KivCreatePools(Host(), 65536, 16384, 65536, 16384));
    kiv::KivInitialize(nullptr);
    kiv::KivLoadMovie("screen", "_level0");
    kiv::KivUpdate(33);
    ASSERT_EQ(requested.size(), 1u);
    Deliver(requested[0].second);
    kiv::KivUpdate(33);
    kiv::KivCIH* shown = kiv::KivGetLevelRoot(0);
    ASSERT_EQ(shown->getVtblIndex(), kiv::KivValueType::MovieRoot);
    // Keeps the old root valid after level 0 lets go of it, since later checks read through this
    // pointer.
    shown->AddRef();

    kiv::KivFunctionDef definition;
    auto* function = new kiv::KivScriptFunctionBase(kiv::KivValueType::ScriptFunction, shown,
                                                    shown->KivCIHGetCharacterData()->Program(), &definition);
    function->AddRef();
    EXPECT_EQ(shown->KivCIHGetFunctionCount(), 1u);

    kiv::KivLoadMovie("", "_level0");
    // With a function still counted on the old root, level 0 gets a different object and the old
    // one keeps its character data.
    EXPECT_NE(kiv::KivGetLevelRoot(0), shown);
    EXPECT_EQ(kiv::KivGetLevelRoot(0)->getVtblIndex(), kiv::KivValueType::WaitingRoot);
    EXPECT_NE(shown->KivCIHGetCharacterData(), nullptr);
    EXPECT_FALSE(kiv::KivCollectionRequested());

    function->Release();
    // After this pass the last function is gone, so the data is dropped and a collection is
    // requested.
    kiv::KivReleasePass();
    EXPECT_EQ(shown->KivCIHGetCharacterData(), nullptr);
    EXPECT_TRUE(kiv::KivCollectionRequested());
    shown->Release();
    kiv::KivSetMovieVersion(0);
}

}  // namespace
}  // namespace kiv_test
