// Movies compiled from text and run on the real runtime: scripts give the traces the language promises, timelines
// advance, and faults in a source name its file and line.
#include "content/common/job.h"
#include "content/movie/movie.h"

#include "core/file/file_system.h"
#include "core/resource/resource_file.h"
#include "kiv/actions/action_block.h"
#include "kiv/display/cih.h"
#include "kiv/display/display_list.h"
#include "kiv/display/frame_step.h"
#include "kiv/display/movie_file.h"
#include "kiv/display/movie_image.h"
#include "kiv/memory/pool.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/runtime.h"
#include "kiv/values/value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Trace = std::vector<std::string>;
using content::movie::CompiledMovie;
using content::movie::CompileMovieText;

// Compiles movie sources held in strings, hands the images to the runtime's own loader, steps
// frames and compares the lines that the scripts traced. CompiledMovies starts the whole runtime
// for a test and takes it down after; Load makes a source the level root's movie, Run steps it and
// returns the traces, and RunScript does both for a bare script. Host plays the game's part. Its
// callbacks receive no pointer to the test, so what they record is static and SetUp has to reset
// it.
struct Host {
    // Blocks handed out less blocks given back. TearDown expects 0, so a block that the runtime
    // keeps past shutdown fails the test that caused it.
    static inline int64_t outstanding = 0;
    static inline Trace traces;
    // Read by the frame step hook that SetUp installs. Load sets it from the movie; a test that
    // does not call Load has to set it itself.
    static inline uint32_t frameDuration = 0;
    // Requests in the order they came, each with the entry that the answer must be delivered to.
    static inline std::vector<std::pair<std::string, kiv::KivMovieEntry*>> requested;

    // Loads nothing: the request stays open until the test calls Deliver with the recorded entry.
    static void LoadMovie(const char* name, kiv::KivMovieEntry* entry) { requested.emplace_back(name, entry); }

    static void* Alloc(size_t size)
    {
        void* block = std::malloc(size);
        // A failed allocation is not counted, which matches Free, where null is not counted
        // either.
        outstanding += block ? 1 : 0;
        return block;
    }
    static void Free(void* block)
    {
        if (!block)
            return;
        --outstanding;
        std::free(block);
    }
    static void Print(const char*, const char* text)
    {
        std::string line(text);
        const std::string prefix = "KivTrace: ";
        // "KivTrace: 7" with its newline is recorded as "7", so the expected lists hold just what
        // the script printed.
        if (line.starts_with(prefix))
            line = line.substr(prefix.size());
        // One newline at most is taken off, so an empty line that the script itself printed at the
        // end would still show.
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        traces.push_back(line);
    }
};

class CompiledMovies : public testing::Test {
protected:
    void SetUp() override
    {
        Host::outstanding = 0;
        Host::traces.clear();
        kiv::KivUserFunctions host;
        host.memAlloc = Host::Alloc;
        host.memFree = Host::Free;
        host.tracePrint = Host::Print;
        host.loadMovie = Host::LoadMovie;
        Host::requested.clear();
        // The pools come first because the runtime started on the next line works from them; they
        // take their memory through the host callbacks set above.
        ASSERT_TRUE(kiv::KivCreatePools(host, 65536, 16384, 65536, 16384));
        kiv::KivInitialize(nullptr);
        root_ = kiv::KivGetLevelRoot(0);
        ASSERT_NE(root_, nullptr);
        root_->ChangeType(kiv::KivValueType::MovieRoot);
        // Starts from the display's own hooks and replaces a single one, so the rest of the frame
        // step runs as it does for the display.
        kiv::KivFrameStepHooks hooks = kiv::KivDisplayFrameStepHooks();
        // The lambda reads the static at each call, so a later Load changes the duration without
        // installing the hooks again.
        hooks.levelZeroFrameDuration = [] { return Host::frameDuration; };
        kiv::KivSetFrameStepHooks(hooks);
    }
    void TearDown() override
    {
        // The clip is unloaded while its data, the image and the runtime still exist; the steps
        // below then release them from the inside out.
        if (root_->KivCIHGetCharacterData())
            root_->KivCIHGetCharacterData()->Unload(*root_);
        // The sprite data was built on *image_, so it goes before the image does.
        root_->SetCharacterData(nullptr);
        image_.reset();
        definition_.reset();
        kiv::KivShutdown();
        // The pools go after the shutdown, which still has objects in them to release.
        kiv::KivFreePools();
        kiv::KivSetFrameStepHooks({});
        // The version is global to the runtime and would otherwise carry over into the next test.
        kiv::KivSetMovieVersion(0);
        // Has to stand last: before the pools are freed, their own blocks still count as
        // outstanding.
        EXPECT_EQ(Host::outstanding, 0) << "host blocks left after shutdown";
    }

    /// Compiles the text, has the runtime's loader read the image and makes it the level root's movie.
    void Load(const std::string& text) { Load(CompileMovieText(text, "test.movie")); }
    // Takes a finished movie, so a test can also load one that it read back from a file.
    void Load(CompiledMovie movie)
    {
        if (root_->KivCIHGetCharacterData())
            root_->KivCIHGetCharacterData()->Unload(*root_);
        // Drops the previous movie in the same order as TearDown, so one test can load several
        // movies in turn.
        root_->SetCharacterData(nullptr);
        image_.reset();
        definition_.reset();
        movie_ = std::move(movie);
        {
            // The header item goes once the movie is parsed.
            const std::vector<uint8_t> header = content::movie::MovieHeader(movie_);
            // Two levels of result: the return value says which part of the file was refused, and
            // this one says what was wrong inside the image.
            kiv::KivImageError detail = kiv::KivImageError::Ok;
            // The entry is null because this movie was not requested through the registry; Deliver
            // passes a real one.
            const kiv::KivMovieFileError error = kiv::KivParseMovie(movie_.image, header, nullptr, definition_, detail);
            // On failure this leaves Load but not the test that called it.
            ASSERT_EQ(error, kiv::KivMovieFileError::Ok)
                << kiv::KivMovieFileErrorText(error) << ": " << kiv::KivImageErrorText(detail);
        }
        // Shares ownership with the definition, so the tests can look into the image directly.
        image_ = definition_->displayImage;
        // The marker is a short text such as ":6". The version is set before any frame of the
        // movie runs.
        kiv::KivSetMovieVersion(kiv::ReadMovieVersion(definition_->versionMarker.View()));
        Host::frameDuration = definition_->frameDuration;
        // Character 0 is the movie itself, with the main timeline; declared shapes, clips and
        // texts are numbered from 1.
        root_->SetCharacterData(std::make_unique<kiv::KivSpriteData>(*image_, 0));
    }

    /// Runs `frames` frames of the loaded movie; the traces they gave.
    Trace Run(int frames)
    {
        // Each call returns just the traces of its own frames.
        Host::traces.clear();
        // Each update passes exactly one frame's duration, so `frames` updates step the timeline
        // by that many frames.
        for (int i = 0; i < frames; ++i)
            kiv::KivUpdate(movie_.frameDuration);
        return Host::traces;
    }

    /// One frame that runs `script`.
    Trace RunScript(const std::string& script)
    {
        // The added stop() holds the movie on its frame. The script needs its own closing
        // semicolon or brace, since the stop() follows directly on the next line.
        Load("frame {\n" + script + "\nstop();\n}\n");
        return Run(1);
    }

    kiv::KivCIH* root_ = nullptr;
    CompiledMovie movie_;
    std::unique_ptr<kiv::KivMovieDefinition> definition_;
    std::shared_ptr<const kiv::KivMovieImage> image_;
};

struct ScriptCase {
    const char* what;
    const char* script;
    // One entry for each trace that runs, in order.
    Trace expected;
};

TEST_F(CompiledMovies, ScriptsGiveTheTracesOfTheLanguage)
{
    // Some results follow from finer rules. 1 && 0 gives the operand 0, not false. find(3) is
    // checked by its length because either "ab" or "ba" adds up to 3, whereas find(4) can only be
    // 2 + 2, so "bb". p.kick is undefined because p is a plain Player and the method belongs to
    // Kicker.
    const ScriptCase cases[] = {
        {"variables and arithmetic",
         "var a = 2; var b = a * 3 + 1; trace(b); b -= 10; trace(b); trace(7 % 4);",
         {"7", "-3", "3"}},
        {"precedence and parentheses",
         "trace(1 + 2 * 3); trace((1 + 2) * 3); trace(10 - 4 - 3); trace(-(2 + 3));",
         {"7", "9", "3", "-5"}},
        {"floats print with six places", "trace(3 / 2); trace(0.25 * 2);", {"1.500000", "0.500000"}},
        {"texts join with numbers",
         "var n = 4; trace(\"n = \" + n); trace(\"it's\" + '\\tok');",
         {"n = 4", "it's\tok"}},
        {"comparison and logic",
         "trace(1 < 2); trace(2 <= 1); trace(3 >= 3); trace(1 == 2 || 2 == 2); trace(1 && 0); trace(!true);",
         {"true", "false", "true", "true", "0", "false"}},
        {"short circuits skip the right side",
         "var hits = 0; function hit() { hits++; return true; } var x = false && hit(); var y = true || hit();"
         "trace(hits);",
         {"0"}},
        {"the conditional operator",
         "var a = 5; trace(a > 3 ? \"big\" : \"small\"); trace(a > 9 ? 1 : 2);",
         {"big", "2"}},
        {"functions, recursion and function values",
         "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } trace(fib(10));"
         "var twice = function (f, x) { return f(f(x)); }; trace(twice(function (v) { return v * 3; }, 2));",
         {"55", "18"}},
        {"locals stay inside their function",
         "var v = \"outer\"; function f() { var v = \"inner\"; return v; } trace(f()); trace(v);",
         {"inner", "outer"}},
        {"while, do and for loops",
         "var i = 0; var s = 0; while (i < 5) { s += i; i++; } trace(s);"
         "var j = 10; do { j--; } while (j > 7); trace(j);"
         "var t = \"\"; for (var k = 0; k < 4; k++) { t += k; } trace(t);",
         {"10", "7", "0123"}},
        {"break and continue",
         "var t = \"\"; for (var k = 0; k < 10; k++) { if (k == 2) continue; if (k == 5) break; t += k; } trace(t);"
         "var n = 0; while (true) { n++; if (n >= 3) break; } trace(n);",
         {"0134", "3"}},
        {"array literals and their methods",
         "var a = [3, 1, 2]; trace(a); trace(a.length); a.push(9); trace(a[3]); a[0] = \"x\"; trace(a.join(\"-\"));"
         "var e = []; trace(e.length); var nested = [[1, 2], [3]]; trace(nested[0][1] + nested[1][0]);",
         {"3,1,2", "3", "9", "x-1-2-9", "0", "5"}},
        {"object literals and members",
         "var o = {name: \"kick\", yards: 40, inner: {deep: true}}; trace(o.name); trace(o[\"yards\"] + 2);"
         "trace(o.inner.deep); o.yards += 5; trace(o.yards); o.added = [1]; trace(o.added.length);",
         {"kick", "42", "true", "45", "1"}},
        {"for-in visits every key, and break leaves the loop clean",
         "var o = {a: 1, b: 2, c: 3}; var sum = 0; for (var k in o) { sum += o[k]; } trace(sum);"
         "var seen = 0; for (var k in o) { seen++; break; } trace(seen);",
         {"6", "1"}},
        {"a return inside for-in loops gives its value, the loops' names taken off first",
         "var o = {a: 1, b: 2}; function find(w) { for (var k in o) { for (var j in o) { if (o[k] + o[j] == w)"
         "  return k + j; } } return \"none\"; } trace(find(3).length); trace(find(9)); trace(find(4));",
         {"2", "none", "bb"}},
        {"classes, methods and inheritance",
         "class Player { constructor(name) { this.name = name; } greet() { return \"hi \" + this.name; } }"
         "class Kicker extends Player { constructor(name, range) { super(name); this.range = range; }"
         "  kick() { return this.greet() + \" \" + this.range; } }"
         "var p = new Player(\"Ann\"); trace(p.greet()); var k = new Kicker(\"Bo\", 50); trace(k.kick());"
         "trace(typeof p.kick);",
         {"hi Ann", "hi Bo 50", "undefined"}},
        {"a class without a constructor",
         "class Plain { get() { return 8; } } var d = new Plain(); trace(d.get());",
         {"8"}},
        {"return from inside a for-in, and continue in a do loop",
         "function first(o) { for (var k in o) { return k; } return \"none\"; } trace(first({a: 1}));"
         "trace(first({})); var n = 0; var odd = 0; do { n++; if (n % 2 == 0) continue; odd++; } while (n < 5);"
         "trace(odd);",
         {"a", "none", "3"}},
        {"typeof and delete",
         "var o = {a: 1}; trace(typeof o); trace(typeof o.a); delete o.a; trace(typeof o.a); trace(typeof \"s\");",
         {"object", "number", "undefined", "string"}},
        {"instanceof and shifts (names ignore case, so instances are not named for their class)",
         "class Base { } class Derived extends Base { constructor() { super(); } }"
         "var d = new Derived(); var b = new Base();"
         "trace(d instanceof Base); trace(b instanceof Derived); trace(b instanceof Base); trace(1 << 4);"
         "trace(-16 >> 2);",
         {"true", "false", "true", "16", "-4"}},
        {"built-in classes",
         "var d = new Array(3); trace(d.length); trace(Math.max(2, 7)); trace(\"abc\".length);",
         {"3", "7", "3"}},
    };
    for (const ScriptCase& c : cases) {
        // Adds the case's name to failures raised deeper down, for example when the script fails
        // to load.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunScript(c.script), c.expected) << c.what;
        // Restarts the runtime between cases, so no variable or class of one script reaches the
        // next and the check for leftover blocks covers each script by itself. The loop ends on
        // SetUp, which leaves a live runtime for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(CompiledMovies, FramesAdvanceLoopAndJumpToLabels)
{
    Load(R"(stage { fps: 20 }
frame { trace("one"); }
frame "second" { trace("two"); }
frame { trace("three"); }
)");
    // 1000 / 20 = 50 milliseconds a frame.
    EXPECT_EQ(movie_.frameDuration, 50u);
    // The fourth step wraps from the third frame back to the first.
    EXPECT_EQ(Run(4), (Trace{"one", "two", "three", "one"}));

    // Four steps give six traces: "start", then "loop", then twice "back" together with the "loop"
    // it jumps to.
    Load(R"(
frame { trace("start"); }
frame "loop" { trace("loop"); }
frame { trace("back"); gotoAndPlay("loop"); }
)");
    // A jump runs the frame it lands on at once; playing goes on from there.
    EXPECT_EQ(Run(4), (Trace{"start", "loop", "back", "loop", "back", "loop"}));

    Load(R"(
frame { trace("a"); }
frame { trace("b"); gotoAndStop(1); }
)");
    // Frame numbers in scripts count from 1. The second step traces "b" and, through the jump,
    // "a"; the movie then stands still, so steps three and four add nothing.
    EXPECT_EQ(Run(4), (Trace{"a", "b", "a"}));
}

TEST_F(CompiledMovies, ClipsPlacedOnTheTimelineRunTheirOwnFrames)
{
    Load(R"(
shape dot { bounds: [0, 0, 10, 10], colour: 0xFF0000 }
clip counter {
    frame { trace("clip 1 " + this._name); }
    frame { trace("clip 2"); stop(); }
}
export counter as "Counter";
frame {
    place counter at 1 as c { x: 30, y: 40 };
    place dot at 2;
    trace("root");
    stop();
}
)");
    // The movie is 0, dot is 1 and counter is 2, in the order of declaration.
    ASSERT_EQ(image_->characters.size(), 3u);
    ASSERT_EQ(image_->exports.size(), 1u);
    EXPECT_EQ(image_->exports[0].name.View(), "Counter");
    EXPECT_EQ(image_->exports[0].character, 2u);
    // The first record of the main timeline's first frame, which is the first place statement.
    const kiv::KivFrameRecord& place = image_->characters[0]->timeline.frames[0][0];
    EXPECT_EQ(place.kind, kiv::KivFrameRecordKind::Place);
    EXPECT_EQ(place.depth, 1);
    EXPECT_EQ(place.name.View(), "c");
    EXPECT_FLOAT_EQ(place.matrix.tx, 30);
    EXPECT_FLOAT_EQ(place.matrix.ty, 40);
    const Trace first = Run(1);
    // Looks for each line by itself, so the order in which the root and the clip run within a
    // frame is left open.
    EXPECT_NE(std::find(first.begin(), first.end(), "root"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "clip 1 c"), first.end());
    // Two steps give one line: the clip stops on its second frame, and the stopped root does not
    // trace "root" again.
    EXPECT_EQ(Run(2), Trace{"clip 2"});
}

TEST_F(CompiledMovies, ClipActionsRunOnTheirEvents)
{
    Load(R"(
clip ticker { frame { stop(); } }
frame {
    place ticker at 1 as t on (construct) { trace("made " + this._name); }
                           on (enterFrame) { trace("tick"); }
                           on (press, release) { trace("pointer"); };
    stop();
}
)");
    const kiv::KivFrameRecord& place = image_->characters[0]->timeline.frames[0][0];
    ASSERT_EQ(place.clipActions.size(), 3u);
    // The events are bits in one mask: construct is 0x40000 and enterFrame is 0x2.
    EXPECT_EQ(place.clipActions[0].events, 0x40000u);
    EXPECT_EQ(place.clipActions[1].events, 0x2u);
    // One handler written for two events stays one action with both bits set, 0x400 for press and
    // 0x800 for release.
    EXPECT_EQ(place.clipActions[2].events, 0x400u | 0x800u);
    // The frame that places the clip is its load: it enters a frame from the next one on.
    EXPECT_EQ(Run(2), (Trace{"made t", "tick"}));
    // An unknown event name is refused when compiling, so it cannot turn into a handler that
    // silently stays idle.
    EXPECT_THROW(CompileMovieText("clip c { frame { } }\nframe { place c at 1 on (wobble) { }; }\n", "bad.movie"),
                 std::exception);
}

/// Hands a requested movie to the runtime as the host does: image and header item, the header dropped after.
void Deliver(kiv::KivMovieEntry* entry, const CompiledMovie& movie)
{
    // A local, so the header's bytes are gone once this function returns, while the parsed movie
    // lives on in the runtime.
    const std::vector<uint8_t> header = content::movie::MovieHeader(movie);
    std::unique_ptr<kiv::KivMovieDefinition> definition;
    kiv::KivImageError detail = kiv::KivImageError::Ok;
    // On a failed parse this returns early and the entry gets no data.
    ASSERT_EQ(kiv::KivParseMovie(movie.image, header, entry, definition, detail), kiv::KivMovieFileError::Ok);
    // Hands the definition over to the runtime, which owns it from here on.
    kiv::KivMovieDataArrived(entry, std::move(definition), entry);
}

TEST_F(CompiledMovies, AScreenWaitsForTheLibraryItImportsFromAndPlacesItsClip)
{
    // The two movies are compiled separately and meet just through the names "library" and
    // "Button".
    const CompiledMovie library = CompileMovieText(R"(
clip button {
    frame { trace("button " + this._name); stop(); }
}
export button as "Button";
frame { trace("library"); stop(); }
)",
                                                   "library.movie");
    const CompiledMovie screen = CompileMovieText(R"(
import button from "library" as "Button";
frame { place button at 1 as ok; trace("screen"); stop(); }
)",
                                                  "screen.movie");
    // Load is not used here, so both durations are set by hand: the one that the hook reports and
    // the one that Run passes to each update.
    Host::frameDuration = screen.frameDuration;
    movie_.frameDuration = screen.frameDuration;
    kiv::KivLoadMovie("screen", "_level0");
    // The first step brings the request to the host; with no movie delivered yet there is nothing
    // to trace.
    EXPECT_EQ(Run(1), Trace{});
    ASSERT_EQ(Host::requested.size(), 1u);
    Deliver(Host::requested[0].second, screen);
    // The library is not loaded yet: the screen waits for it.
    EXPECT_EQ(Run(3), Trace{});
    // Loading the library into another level is what satisfies the import; the screen stays in
    // level 0.
    kiv::KivLoadMovie("library", "_level1");
    EXPECT_EQ(Run(1), Trace{});
    ASSERT_EQ(Host::requested.size(), 2u);
    EXPECT_EQ(Host::requested[1].first, "library");
    Deliver(Host::requested[1].second, library);
    const Trace traces = Run(3);
    // Three frames are allowed for the screen to start, and the order of the three lines is left
    // open.
    for (const char* expected : {"screen", "library", "button ok"})
        EXPECT_NE(std::find(traces.begin(), traces.end(), expected), traces.end()) << expected;
    // Once the screen runs, level 0 reports its state and its frame duration; a level that holds
    // no movie answers -1, as the checks on level 7 show.
    EXPECT_EQ(kiv::KivGetLevelInfoWord(0), 1);
    EXPECT_EQ(kiv::KivGetLevelHeaderWord(0), screen.frameDuration);
    EXPECT_EQ(kiv::KivGetLevelFlag(0), 1);
    EXPECT_EQ(kiv::KivGetLevelInfoWord(7), -1);
    EXPECT_EQ(kiv::KivGetLevelFlag(7), -1);
}

TEST_F(CompiledMovies, PointerInputGivesAPlacedClipItsEventsInOrder)
{
    // The pad is 40 by 40 and the button stands at (100, 100), so the active area runs from 100 to
    // 140 both ways. (110, 120) and (105, 105) lie inside it, (300, 300) and (10, 10) outside.
    Load(R"(
shape pad { bounds: [0, 0, 40, 40], colour: 0xFF00FF00 }
clip button { frame { place pad at 1; stop(); } }
frame {
    place button at 1 as ok { x: 100, y: 100 }
        on (rollOver) { trace("over " + this._name); } on (press) { trace("press"); }
        on (release) { trace("release"); } on (releaseOutside) { trace("outside"); }
        on (rollOut) { trace("out"); } on (dragOut) { trace("drag out"); };
    stop();
}
)");
    constexpr int32_t kMouse = 1;
    constexpr int32_t kDown = 0;
    constexpr int32_t kUp = 1;
    // One input event a frame; clip actions of one frame's input may run from the next frame's action queue, so
    // the traces are gathered over the frames.
    Trace traces = Run(1);
    // Appends rather than replaces, because Run clears the recorded traces each time.
    const auto step = [&](const std::function<void()>& input) {
        input();
        const Trace more = Run(1);
        traces.insert(traces.end(), more.begin(), more.end());
    };
    // The pointer enters, then presses and releases inside the button.
    step([] { kiv::KivPointerEvent(110, 120); });
    step([] { kiv::KivButtonEvent(0, kDown, kMouse); });
    step([] { kiv::KivButtonEvent(0, kUp, kMouse); });
    // The second press is held while the pointer leaves, which gives "drag out" in place of "out";
    // the release that follows counts as outside.
    step([] { kiv::KivButtonEvent(0, kDown, kMouse); });
    step([] { kiv::KivPointerEvent(300, 300); });
    step([] { kiv::KivButtonEvent(0, kUp, kMouse); });
    // Coming back with no button held gives a fresh "over", and leaving again gives a plain "out".
    step([] { kiv::KivPointerEvent(105, 105); });
    step([] { kiv::KivPointerEvent(10, 10); });
    // A frame without input, so that an action still queued from the last move gets to run.
    step([] {});
    // Eight inputs and eight traces, one for each.
    EXPECT_EQ(traces, (Trace{"over ok", "press", "release", "press", "drag out", "outside", "over ok", "out"}));
}

TEST_F(CompiledMovies, TextFieldsAndImportsReachTheImage)
{
    Load(R"(
text score { bounds: [10, 20, 210, 50], size: 14, colour: 0xFFFFFF, align: "centre", variable: "points",
             text: "0", multiline: true }
import button from "common.kiv" as "Button";
frame { place score at 1; stop(); }
)");
    // The movie, the text field and a number kept for the imported clip.
    ASSERT_EQ(image_->characters.size(), 3u);
    const kiv::KivEditTextDefinition& text = image_->characters[1]->text;
    // The bounds are written as left, top, right, bottom, so 10 is xmin and 50 is ymax.
    EXPECT_FLOAT_EQ(text.xmin, 10);
    EXPECT_FLOAT_EQ(text.ymax, 50);
    EXPECT_FLOAT_EQ(text.size, 14);
    EXPECT_EQ(text.colour, 0xFFFFFFu);
    // "centre" is stored as 2.
    EXPECT_EQ(text.align, 2u);
    EXPECT_TRUE(text.multiline);
    // Left out in the source, so it takes its default.
    EXPECT_FALSE(text.wordWrap);
    EXPECT_EQ(text.variable.View(), "points");
    EXPECT_EQ(text.text.View(), "0");
    // The number is taken but holds no character: it is to be filled from the other movie, and the
    // import record below points at it.
    EXPECT_FALSE(image_->characters[2].has_value());
    ASSERT_EQ(image_->imports.size(), 1u);
    EXPECT_EQ(image_->imports[0].sourceMovie.View(), "common.kiv");
    EXPECT_EQ(image_->imports[0].symbol.View(), "Button");
    EXPECT_EQ(image_->imports[0].character, 2u);
}

TEST_F(CompiledMovies, TextFieldsNameTheirFontsAndShareOneCharacterPerName)
{
    Load(R"(
text heading { bounds: [0, 0, 300, 40], size: 32, font: "title", text: "A" }
text plain { bounds: [0, 40, 300, 60], text: "B" }
text hint { bounds: [0, 60, 300, 80], size: 13, font: "small", text: "C" }
text again { bounds: [0, 80, 300, 120], size: 32, font: "title", text: "D" }
frame { stop(); }
)");
    // Turns a bad font number into a readable text instead of indexing with it: -1, a number past
    // the end, an empty slot and a character of another kind all give the same answer.
    const auto fontName = [&](int32_t character) -> std::string {
        if (character < 0 || static_cast<size_t>(character) >= image_->characters.size() ||
            !image_->characters[static_cast<size_t>(character)] ||
            image_->characters[static_cast<size_t>(character)]->kind != kiv::KivCharacterType::Font)
            return "(no font character)";
        return std::string(image_->characters[static_cast<size_t>(character)]->fontName.View());
    };
    // The movie, four fields and two font characters.
    ASSERT_EQ(image_->characters.size(), 7u);
    std::vector<int32_t> fonts;
    std::vector<std::string> names;
    // Goes by kind, not by number, so the test does not depend on where the font characters are
    // placed among the fields.
    for (const auto& character : image_->characters) {
        if (character && character->kind == kiv::KivCharacterType::EditText) {
            fonts.push_back(character->text.font);
            names.push_back(fontName(character->text.font));
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"title", "(no font character)", "small", "title"}));
    ASSERT_EQ(fonts.size(), 4u);
    // A field without a font holds -1 rather than the number of some default.
    EXPECT_EQ(fonts[1], -1);
    // The same name leads to the same character number, not just to an equal name.
    EXPECT_EQ(fonts[0], fonts[3]);
}

TEST_F(CompiledMovies, TheHeaderHoldsWhatTheLoaderNeeds)
{
    Load("stage { width: 800, height: 600, fps: 30, version: 6 }\nframe { trace(1); }\n");
    std::vector<uint8_t> header = content::movie::MovieHeader(movie_);
    // 32 fixed bytes, then 8 bytes for each value.
    ASSERT_EQ(header.size(), 32u + 8u * movie_.valueCount);
    // Copies the four bytes out, since the byte buffer may not be read directly as a word.
    auto word = [&](size_t at) {
        uint32_t value = 0;
        std::memcpy(&value, header.data() + at, sizeof value);
        return value;
    };
    EXPECT_EQ(word(0), movie_.rootOffset);
    // Where the value table begins, right after the fixed part.
    EXPECT_EQ(word(4), 32u);
    EXPECT_EQ(word(8), movie_.valueCount);
    EXPECT_EQ(word(12), 800u);
    EXPECT_EQ(word(16), 600u);
    // 1000 / 30 is 33.3, cut to whole milliseconds.
    EXPECT_EQ(word(20), 33u);
    // Reads up to the first zero byte, so the marker has to end within its field at 24.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data() + 24)), ":6");
    EXPECT_EQ(definition_->stageWidth, 800u);
    EXPECT_EQ(definition_->stageHeight, 600u);
    EXPECT_EQ(definition_->frameDuration, 33u);
    EXPECT_EQ(definition_->versionMarker.View(), ":6");
    EXPECT_EQ(Run(1), Trace{"1"});
    EXPECT_FALSE(content::movie::MoviePack(movie_).empty());

    // A damaged header is refused before the image is read.
    std::unique_ptr<kiv::KivMovieDefinition> refused;
    kiv::KivImageError detail = kiv::KivImageError::Ok;
    // Each refusal below works on its own copy or slice, so it shows one fault at a time.
    std::vector<uint8_t> noDuration = header;
    std::memset(noDuration.data() + 20, 0, 4);
    EXPECT_EQ(kiv::KivParseMovie(movie_.image, noDuration, nullptr, refused, detail),
              kiv::KivMovieFileError::NoFrameDuration);
    std::vector<uint8_t> shortTable = header;
    // One missing byte is enough: the table no longer fits the value count in the header.
    shortTable.pop_back();
    EXPECT_EQ(kiv::KivParseMovie(movie_.image, shortTable, nullptr, refused, detail),
              kiv::KivMovieFileError::BadValueTable);
    // 20 bytes end just before the frame duration.
    EXPECT_EQ(kiv::KivParseMovie(movie_.image, std::span(header).first(20), nullptr, refused, detail),
              kiv::KivMovieFileError::ShortHeader);
    // No refusal may leave a half-built definition behind.
    EXPECT_EQ(refused, nullptr);
}

TEST_F(CompiledMovies, TheBuildPacksEachMovieAsAResourceFileTheGameOpens)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("strandel-movie-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "content" / "movies" / "menu");
    std::ofstream(root / "content" / "movies" / "menu" / "title.movie")
        << "stage { width: 320, height: 200, fps: 10 }\nframe { var s = [\"ready\"]; trace(s[0]); stop(); }\n";
    // The first path is the source tree and the second is where the packed files go.
    content::CompileMovies({root / "content", root / "out"});

    core::FsConfig config;
    // The root is given with its closing slash.
    config.roots[0] = (root / "out").string() + "/";
    config.handleCount = 8;
    ASSERT_EQ(core::FsInit(config), core::ErrorCode::Ok);
    ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
    EXPECT_TRUE(fs::exists(root / "out" / "UI_PROJ.dat"));
    core::ResFileT* pack = core::ResOpen("UIMOVIES.DAT", core::FsDeviceOf(core::FsKind::Install));
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(core::ResItemCount(pack), 1u);
    // The item's name is the path below "movies", with a backslash between folders and without the
    // extension.
    EXPECT_EQ(core::ResFindItem(pack, "menu\\title"), 0) << "each movie is an item named for its path";
    // The movie is a resource file of its own inside the pack, opened by its item number.
    core::ResFileT* file = core::ResOpenNested(pack, 0, core::MemHeapId::Main, core::ResNestedMode::Copy);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(core::ResItemCount(file), 3u) << "a movie without shapes has no character items";
    EXPECT_EQ(core::ResFindItem(file, "header"), 0);
    EXPECT_EQ(core::ResFindItem(file, "body"), 1);
    EXPECT_EQ(core::ResFindItem(file, "characters"), 2);
    const auto* header = reinterpret_cast<const uint8_t*>(core::ResGetItem(file, 0, core::MemHeapId::Main));
    const auto* image = reinterpret_cast<const uint8_t*>(core::ResGetItem(file, 1, core::MemHeapId::Main));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(header, nullptr);
    auto word = [&](size_t at) {
        uint32_t value = 0;
        std::memcpy(&value, header + at, sizeof value);
        return value;
    };
    // Puts the compiler's result together again from the stored bytes, so that Load can take it
    // like a freshly compiled one.
    CompiledMovie read;
    // Copied out here because the pointers belong to items of the file, which is closed below.
    read.image.assign(image, image + core::ResGetItemSize(file, 1));
    read.rootOffset = word(0);
    read.valueCount = word(8);
    // The table runs from the offset in the header to the end of the item.
    read.valueTable.assign(header + word(4), header + core::ResGetItemSize(file, 0));
    read.stageWidth = word(12);
    read.stageHeight = word(16);
    read.frameDuration = word(20);
    read.versionMarker = reinterpret_cast<const char*>(header + 24);
    // Closed from the inside out: the nested file, its pack, the resource layer and then the file
    // system beneath it.
    EXPECT_EQ(core::ResClose(file), core::ErrorCode::Ok);
    EXPECT_EQ(core::ResClose(pack), core::ErrorCode::Ok);
    EXPECT_EQ(core::ResShutdown(), core::ErrorCode::Ok);
    EXPECT_EQ(core::FsShutdown(), core::ErrorCode::Ok);
    fs::remove_all(root);

    EXPECT_EQ(read.stageWidth, 320u);
    EXPECT_EQ(read.stageHeight, 200u);
    // 1000 / 10 = 100 milliseconds.
    EXPECT_EQ(read.frameDuration, 100u);
    // The source names no version, so this is the compiler's default.
    EXPECT_EQ(read.versionMarker, ":7");
    Load(std::move(read));
    // Two steps but one line, because the script stops the movie on its only frame.
    EXPECT_EQ(Run(2), Trace{"ready"});
}

TEST(MovieProject, TwoMoviesThatEndInTheSameThreeNamesAreRefused)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("strandel-movie-clash-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // The paths differ in their first folder alone; the last three names, menu, title and title,
    // are the same.
    for (const char* folder : {"one/menu/title/title", "two/menu/title/title"}) {
        fs::create_directories(root / "content" / "movies" / fs::path(folder).parent_path());
        std::ofstream(root / "content" / "movies" / (std::string(folder) + ".movie")) << "frame { stop(); }\n";
    }
    try {
        content::CompileMovies({root / "content", root / "out"});
        ADD_FAILURE() << "the clash went through";
    } catch (const content::Error& error) {
        EXPECT_NE(std::string(error.what()).find("ends in the same three names as"), std::string::npos) << error.what();
    }
    // The clash has to be found before the first output file is written, or a failed build would
    // leave a partial result.
    EXPECT_FALSE(fs::exists(root / "out" / "UI_PROJ.dat")) << "nothing is written for a clash";
    fs::remove_all(root);
}

TEST_F(CompiledMovies, FaultsNameTheFileAndLine)
{
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"frame {\n  var x = ;\n}\n", "test.movie:2: expected an expression but found \";\""},
        {"frame {\n\n  trace(\"open\n}\n", "test.movie:3: a text is not closed on its line"},
        {"frame {\n  place ghost at 1;\n}\n", "test.movie:2: \"ghost\" is not declared"},
        {"shape a\nshape a\n", "test.movie:2: \"a\" is declared twice"},
        {"frame {\n  break;\n}\n", "test.movie:2: break outside a loop"},
        {"frame {\n class A { constructor() {} }\n class B extends A {\n}\n}\n",
         "test.movie:3: the class B extends A, so it needs a constructor that calls super(...)"},
        {"frame {\n  x = (y = 2);\n}\n",
         "test.movie:2: an assignment has no value here; write it as a statement of its own"},
        {"stage { fps: 0 }\n", "test.movie:1: fps lies above 0 and at most 1000"},
        {"shape s { size: 3 }\n", "test.movie:1: unknown property \"size\" (known: bounds, colour)"},
        {"frame {\n trace(1)\n trace(2);\n}\n", "test.movie:3: expected \";\" but found \"trace\""},
        {"\n\nbutton b;\n",
         "test.movie:3: expected stage, shape, text, clip, import, export or frame, but found \"button\""},
        {"frame {\n  if (1) {\n", "test.movie:3: the script ends inside a block"},
        {"text t {\n  font: 2 }\n", "test.movie:2: \"font\" takes a quoted text"},
        {"text t { font: \"\" }\n", "test.movie:1: a font's name is not empty"},
        {"frame {\n  var x = 8;\n  x = x >>> 1;\n}\n",
         "test.movie:3: '>>>' is not in the language: numbers are signed, use '>>'"},
        {"frame {\n  var x = 8;\n  x >>>= 1;\n}\n",
         "test.movie:3: '>>>=' is not in the language: numbers are signed, use '>>'"},
    };
    for (const auto& c : cases) {
        try {
            (void)CompileMovieText(c.source, "test.movie");
            // Does not leave the test, so one source that is wrongly accepted does not hide the
            // rest.
            ADD_FAILURE() << "no fault for: " << c.source;
        } catch (const content::Error& error) {
            // Compares the whole message, so a change of wording in the compiler has to be made
            // here too.
            EXPECT_EQ(std::string(error.what()), c.message) << c.source;
        }
    }
}

}  // namespace
