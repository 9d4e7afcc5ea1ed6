// Display lists and timelines: placing, moving and removing by depth, advancing frame by frame, and going to an
// earlier frame, with the frame code run from the action queue.
#include <gtest/gtest.h>

#include "kiv/builtins/listeners.h"
#include "kiv/display/display_list.h"
#include "kiv/display/input_dispatch.h"
#include "kiv/runtime/pool_data.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;
using kiv::KivFrameRecord;
using kiv::KivFrameRecordKind;

// These are indexes into movie_->characters, which SetUp fills with five entries, so a new
// constant needs a larger resize there as well.
constexpr uint32_t kMovie = 0;
constexpr uint32_t kShape = 1;
constexpr uint32_t kSprite = 2;
constexpr uint32_t kFont = 3;
constexpr uint32_t kOtherShape = 4;

// Builds a fresh placement: the move flag stays clear, so the record stands for a new child and
// not for a change to the one already at that depth. The name stays empty unless a test needs to
// find the child by it.
KivFrameRecord PlaceRecord(uint32_t character, int32_t depth, const char* name = "", float x = 0)
{
    KivFrameRecord record;
    record.kind = KivFrameRecordKind::Place;
    record.flags = kiv::kiv_place::kHasCharacter | kiv::kiv_place::kHasMatrix;
    record.character = character;
    record.depth = depth;
    record.name = kiv::QvStringC(name);
    record.matrix.tx = x;
    return record;
}

// Without the character flag the record carries only a depth and a matrix, so it acts on whatever
// is already placed at that depth.
KivFrameRecord MoveRecord(int32_t depth, float x)
{
    KivFrameRecord record;
    record.kind = KivFrameRecordKind::Place;
    record.flags = kiv::kiv_place::kMove | kiv::kiv_place::kHasMatrix;
    record.depth = depth;
    record.matrix.tx = x;
    return record;
}

KivFrameRecord RemoveRecord(int32_t depth)
{
    KivFrameRecord record;
    record.kind = KivFrameRecordKind::Remove;
    record.depth = depth;
    return record;
}

// Fixture with one movie clip, main_, that lives under root_ and plays the frames a test stores in
// movie_. The clip is built on first use and Tick() moves it on, so a test usually fills Frames(),
// ticks, and then compares Layout() or the returned traces.
class DisplayList : public KivRuntimeTest {
protected:
    void SetUp() override
    {
        KivRuntimeTest::SetUp();
        movie_ = std::make_unique<kiv::KivMovieImage>();
        movie_->characters.resize(5);
        movie_->characters[kMovie] = kiv::KivImageCharacter{kiv::KivCharacterType::Movie};
        movie_->characters[kShape] = kiv::KivImageCharacter{kiv::KivCharacterType::Shape};
        movie_->characters[kSprite] = kiv::KivImageCharacter{kiv::KivCharacterType::Sprite};
        // One empty frame gives the sprite a timeline to run; tests that need content in it
        // overwrite frame 0.
        movie_->characters[kSprite]->timeline.frames.resize(1);
        movie_->characters[kFont] = kiv::KivImageCharacter{kiv::KivCharacterType::Font};
        movie_->characters[kOtherShape] = kiv::KivImageCharacter{kiv::KivCharacterType::Shape};
    }
    void TearDown() override
    {
        // main_ is still null if a test did not call Main(). Otherwise the clip is unloaded while
        // the movie it was built from still exists, and only then is its entry under root_
        // removed.
        if (main_) {
            main_->KivCIHGetCharacterData()->Unload(*main_);
            root_->Hash().Remove(kiv::QvStringC("main"));
            main_ = nullptr;
        }
        // The decoded movie's texts live in the runtime's pools, so it goes before them.
        movie_.reset();
        KivRuntimeTest::TearDown();
    }
    // Frames count from 0 here, while the numbers scripts pass to gotoAndStop count from 1.
    std::vector<std::vector<KivFrameRecord>>& Frames() { return movie_->characters[kMovie]->timeline.frames; }
    // Creates the clip on the first call and returns the same one afterwards. It is both named and
    // stored as a property of root_, which lets scripts reach it as "main" or "_root.main".
    kiv::KivSpriteData& Main()
    {
        if (!main_) {
            main_ = kiv::KivNewSpriteInstance(*movie_, kMovie, root_);
            main_->SetName(kiv::QvStringC("main"));
            root_->Set(kiv::QvStringC("main"), main_);
        }
        return static_cast<kiv::KivSpriteData&>(*main_->KivCIHGetCharacterData());
    }
    /// "depth:character-x" for each child in list order.
    std::vector<std::string> Layout()
    {
        std::vector<std::string> layout;
        for (kiv::KivCIH* child : Main().Children()) {
            layout.push_back(std::to_string(child->Depth()) + ":" + std::to_string(static_cast<int>(child->matrix.tx)));
        }
        return layout;
    }
    KivFrameRecord Actions(ActionBuilder& code)
    {
        KivFrameRecord record;
        record.kind = KivFrameRecordKind::Actions;
        EXPECT_EQ(Load(code, record.block), kiv::KivLoadError::Ok);
        return record;
    }
    // Plays one frame and returns only the text traced by it. Advance changes the display list and
    // leaves the frame's code in the action queue, so the queue has to be run before the traces
    // are read.
    Trace Tick()
    {
        RecordingHost::traces.clear();
        // C++17 evaluates Main() before the argument, so main_ is already set when it is
        // dereferenced, even on the first tick.
        Main().Advance(*main_);
        kiv::KivRunActionQueue();
        return RecordingHost::traces;
    }

    std::unique_ptr<kiv::KivMovieImage> movie_;
    // A plain pointer for which the fixture takes no reference of its own, so it is cleared as
    // soon as the entry under root_ is gone.
    kiv::KivCIH* main_ = nullptr;
};

TEST_F(DisplayList, PlacesKeepDepthOrder)
{
    // Each x equals its depth, so the layout shows both that the children were sorted from 3, 1, 2
    // into 1, 2, 3 and that each kept its own matrix.
    Frames() = {{PlaceRecord(kShape, 3, "", 3), PlaceRecord(kShape, 1, "", 1), PlaceRecord(kShape, 2, "", 2)}};
    (void)Tick();
    EXPECT_EQ(Layout(), (std::vector<std::string>{"1:1", "2:2", "3:3"}));
}

TEST_F(DisplayList, TimelineMovesRemovesAndGoesBack)
{
    Frames() = {
        {PlaceRecord(kShape, 1, "a", 10)},
        {PlaceRecord(kShape, 2, "b", 20), MoveRecord(1, 15)},
        {RemoveRecord(1)},
        {PlaceRecord(kOtherShape, 2, "c", 30)},
    };
    // One entry per tick. Four frames and six ticks mean the fifth tick wraps to the first frame:
    // depth 2 is emptied and depth 1 is back at x 10, as if the movie had just started.
    const std::vector<std::vector<std::string>> expected{{"1:10"}, {"1:15", "2:20"}, {"2:20"},
                                                         {"2:30"}, {"1:10"},         {"1:15", "2:20"}};
    kiv::KivSpriteData& main = Main();
    // A child placed by hand above the timeline's depths. The base is 16384, so it sits at 16389,
    // last in the layout, and neither the wrap nor a goto may remove it.
    kiv::KivCIH* scripted = main.PlaceCharacter(*main_, kShape, kiv::kScriptDepthBase + 5, kiv::QvStringC("s"), -1);
    ASSERT_NE(scripted, nullptr);
    for (size_t tick = 0; tick < expected.size(); ++tick) {
        (void)Tick();
        std::vector<std::string> layout = Layout();
        ASSERT_EQ(layout.back(), "16389:0") << tick;
        layout.pop_back();
        EXPECT_EQ(layout, expected[tick]) << "tick " << tick;
    }
    // The sixth tick ended on index 1, so this goes forward over the removal to index 3 and then
    // back to 0. Depth 1 has to be placed again and depth 2 emptied, with the scripted child left
    // alone.
    main.GotoFrame(*main_, 3, false);
    main.GotoFrame(*main_, 0, false);
    std::vector<std::string> layout = Layout();
    EXPECT_EQ(layout, (std::vector<std::string>{"1:10", "16389:0"}));
    // Passing false to GotoFrame stops the clip, so the following tick must leave it on frame 0.
    EXPECT_FALSE(main.Playing());
    (void)Tick();
    EXPECT_EQ(main.CurrentFrame(), 0);
}

TEST_F(DisplayList, AGotoKeepsInstancesThatMatchTheirPlacement)
{
    Frames() = {{PlaceRecord(kShape, 1, "a", 10)}, {}, {PlaceRecord(kShape, 2, "b", 20)}};
    (void)Tick();
    kiv::KivCIH* first = Main().ChildAt(1);
    // A mark that no record sets. If the goto built the child anew, x would read 10 again instead
    // of 99.
    first->matrix.tx = 99;
    Main().GotoFrame(*main_, 2, true);
    EXPECT_EQ(Main().ChildAt(1), first);
    EXPECT_EQ(Layout(), (std::vector<std::string>{"1:99", "2:20"}));
    // Going back keeps the same instance but applies its placement again, so x returns from 99 to
    // 10, while "b", placed only in the third frame, disappears.
    Main().GotoFrame(*main_, 0, true);
    EXPECT_EQ(Main().ChildAt(1), first);
    EXPECT_EQ(Layout(), (std::vector<std::string>{"1:10"}));
}

TEST_F(DisplayList, FrameCodeRunsAfterTheFramesPlacements)
{
    ActionBuilder code;
    // Looks up "b", takes the type of what it finds and traces it, so "movieclip" can appear only
    // if the clip is already in place when the code runs.
    code.Push({Str("b")}).Op(0x1C).Op(0x44).Op(0x26).End();
    Frames() = {{}, {PlaceRecord(kSprite, 2, "b"), Actions(code)}};
    EXPECT_EQ(Tick(), Trace{});
    EXPECT_EQ(Tick(), Trace{"movieclip"});
    // The third tick wraps to the empty first frame, so no code runs.
    EXPECT_EQ(Tick(), Trace{});
}

TEST_F(DisplayList, RemovingANamedClipDeletesOnlyItsOwnName)
{
    Frames() = {{PlaceRecord(kShape, 1, "a"), PlaceRecord(kShape, 2, "b")}};
    (void)Tick();
    kiv::KivCIH* a = Main().ChildAt(1);
    // The extra reference keeps the object readable after its removal, so that getIsDefined() can
    // be checked below; the Release() further down balances it.
    a->AddRef();
    // Puts a number over the name that the second clip was registered under. Removing that clip
    // must then leave the 7 alone, because the name no longer refers to the clip.
    main_->Set(kiv::QvStringC("b"), kiv::KivInteger::Create(7));
    Main().RemoveAt(*main_, 1);
    Main().RemoveAt(*main_, 2);
    EXPECT_EQ(main_->Lookup(kiv::QvStringC("a")), nullptr);
    ASSERT_NE(main_->Lookup(kiv::QvStringC("b")), nullptr);
    EXPECT_EQ(main_->Lookup(kiv::QvStringC("b"))->ToInteger(), 7);
    EXPECT_FALSE(a->getIsDefined());
    a->Release();
    EXPECT_TRUE(Layout().empty());
}

TEST_F(DisplayList, AnUnloadHandlerRunsOnItsLiveClipAndLetsGoOfItsListener)
{
    // The clip's frame code keeps a note, lists a key listener and sets a handler that lets go of it on unload, as a
    // screen does with its keys.
    ActionBuilder code;
    code.Push({Str("note"), Str("kept")}).Op(0x1D);
    code.Push({Str("keys"), Int(0)}).Op(0x43).Op(0x1D);
    // Arguments go on the stack first, then their count, the object and the method name. The
    // result of the call is popped because nothing uses it.
    code.Push({Str("keys")}).Op(0x1C).Push({Int(1), Str("Key")}).Op(0x1C).Push({Str("addListener")}).Op(0x52).Op(0x17);
    code.Push({Str("onUnload")});
    code.Function("", {}, [](ActionBuilder& body) {
        // Reading "note" from inside the handler shows that the clip's variables are still there
        // while it unloads.
        body.Push({Str("note")}).Op(0x1C).Op(0x26);
        body.Push({Str("keys")}).Op(0x1C).Push({Int(1), Str("Key")}).Op(0x1C).Push({Str("removeListener")});
        body.Op(0x52).Op(0x17);
    });
    // Stores the function just built under the name "onUnload", which was pushed before it.
    code.Op(0x1D).End();
    movie_->characters[kSprite]->timeline.frames[0] = {Actions(code)};
    Frames() = {{PlaceRecord(kSprite, 1, "pad")}, {}, {RemoveRecord(1)}};
    (void)Tick();
    (void)Tick();
    // After two ticks the clip's own code has run and one listener is registered. The third tick
    // removes the clip, and the count can fall to 0 only if the handler still finds the "keys"
    // object.
    ASSERT_EQ(kiv::KivKeyListeners().UseCount(), 1u);
    EXPECT_EQ(Tick(), Trace{"kept"});
    EXPECT_EQ(kiv::KivKeyListeners().UseCount(), 0u);
}

TEST_F(DisplayList, KindsWithoutInstancesAreRefused)
{
    EXPECT_EQ(Main().PlaceCharacter(*main_, kFont, 1, kiv::QvStringC(), 0), nullptr);
    // The font above is a real entry of a kind that cannot be placed; index 17 lies past the five
    // characters. Both must give null and leave no child behind.
    EXPECT_EQ(Main().PlaceCharacter(*main_, 17, 1, kiv::QvStringC(), 0), nullptr);
    EXPECT_TRUE(Layout().empty());
}

TEST_F(DisplayList, AOneFrameSpriteKeepsRunningEnterFrame)
{
    Frames() = {{PlaceRecord(kSprite, 1, "spinner")}};
    (void)Tick();
    ActionBuilder script;
    // Assigns main.spinner.onEnterFrame: the object, the member name and the function are pushed
    // in that order before the store.
    script.Push({Str("main")}).Op(0x1C).Push({Str("spinner")}).Op(0x4E).Push({Str("onEnterFrame")});
    script.Function("", {}, [](ActionBuilder& body) { body.Push({Str("frame")}).Op(0x26); });
    script.Op(0x4F).End();
    // Storing the function must not call it, so this run traces nothing.
    EXPECT_EQ(RunScript(script), Trace{});
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_EQ(Tick(), Trace{"frame"}) << tick;
    // The single frame repeats on itself, so the index stays 0 while the handler runs on each
    // tick.
    EXPECT_EQ(static_cast<kiv::KivSpriteData*>(Main().ChildAt(1)->KivCIHGetCharacterData())->CurrentFrame(), 0);
}

TEST_F(DisplayList, ClipActionsRunOnTheirEvents)
{
    // Builds one clip action whose code traces its own label, so the order of the traces is the
    // order in which the handlers ran. The key code is 0 where no particular key matters.
    auto action = [&](uint32_t events, uint32_t keyCode, const std::string& text) {
        ActionBuilder code;
        code.Push({Str(text)}).Op(0x26).End();
        kiv::KivClipAction clipAction;
        clipAction.events = events;
        clipAction.keyCode = keyCode;
        EXPECT_EQ(Load(code, clipAction.block), kiv::KivLoadError::Ok);
        return clipAction;
    };
    KivFrameRecord place = PlaceRecord(kSprite, 1, "pad");
    // Added with |= so that the character and matrix flags set by PlaceRecord survive.
    place.flags |= kiv::kiv_place::kHasClipActions;
    place.clipActions = {action(kiv::kInitializeActions, 0, "initialize"), action(0x2, 0, "enterFrame"),
                         action(0x40, 0, "keyDown"), action(kiv::kKeyPressActions, 'x', "pressed x")};
    Frames() = {{place}};
    // The tick that places the clip is its load: it enters no frame until the next one.
    EXPECT_EQ(Tick(), (Trace{"initialize"}));
    // The movie has a single frame, so this tick plays the placing frame again. The clip is kept
    // and not initialized a second time.
    EXPECT_EQ(Tick(), Trace{"enterFrame"});
    kiv::KivPoolData()->PostButtonEvent('y', 0, 2);
    kiv::KivPoolData()->PostButtonEvent('x', 0, 2);
    // Tick() is not used for the input, so the traces of the last tick are cleared by hand.
    RecordingHost::traces.clear();
    kiv::KivProcessInput();
    kiv::KivRunActionQueue();
    // Both keys reach keyDown, but only 'x' matches the key press action. Its trace comes first
    // although 'y' was posted earlier.
    EXPECT_EQ(RecordingHost::traces, (Trace{"pressed x", "keyDown", "keyDown"}));
}

/// main.method(args...) with literal arguments, the result traced when asked.
void CallOnMain(ActionBuilder& b, const char* path, const char* method, std::vector<PushValue> args, bool trace)
{
    // Arguments are pushed in reverse so that the first ends up nearest the top, under the count.
    // For ("thing", "t", 5) the stack receives 5, "t", "thing", 3.
    std::vector<PushValue> pushes(args.rbegin(), args.rend());
    pushes.push_back(Int(static_cast<int32_t>(args.size())));
    b.Push(pushes).Push({Str(path)}).Op(0x1C).Push({Str(method)}).Op(0x52);
    // Either choice takes the call's result off the stack, so calls can be chained in one script
    // without leaving values behind.
    b.Op(trace ? 0x26 : 0x17);
}

void TraceOf(ActionBuilder& b, const char* path, const char* member)
{
    b.Push({Str(path)}).Op(0x1C).Push({Str(member)}).Op(0x4E).Op(0x26);
}

TEST_F(DisplayList, ClipMethodsMoveTheTimeline)
{
    Frames() = {{PlaceRecord(kShape, 1, "a")}, {}, {}, {}};
    KivFrameRecord label;
    label.kind = KivFrameRecordKind::Label;
    label.name = kiv::QvStringC("end");
    Frames()[3].push_back(label);
    // The label table holds the index 3, which a script sees as frame 4.
    movie_->characters[kMovie]->timeline.labels = {{kiv::QvStringC("end"), 3}};
    (void)Tick();
    ActionBuilder script;
    // An unknown label must leave the clip where it is, so the next trace is still "1".
    CallOnMain(script, "main", "gotoAndStop", {Str("missing")}, false);
    TraceOf(script, "main", "_currentframe");
    CallOnMain(script, "main", "gotoAndStop", {Int(3)}, false);
    TraceOf(script, "main", "_currentframe");
    CallOnMain(script, "main", "nextFrame", {}, false);
    TraceOf(script, "main", "_currentframe");
    CallOnMain(script, "main", "prevFrame", {}, false);
    // Two steps back from frame 4 give frame 2.
    CallOnMain(script, "main", "prevFrame", {}, false);
    TraceOf(script, "main", "_currentframe");
    CallOnMain(script, "main", "gotoAndPlay", {Str("end")}, false);
    TraceOf(script, "main", "_currentframe");
    TraceOf(script, "main", "_totalframes");
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"1", "3", "4", "2", "4", "4"}));
    // The earlier gotoAndStop had stopped the clip; gotoAndPlay must set it playing again.
    EXPECT_TRUE(Main().Playing());
}

TEST_F(DisplayList, AttachedAndEmptyClipsLiveAtScriptDepths)
{
    movie_->characters[kSprite]->timeline.frames[0] = {PlaceRecord(kShape, 1, "inside")};
    // Exported as "Thing" but attached below as "thing": the lookup ignores case.
    movie_->exports = {{kiv::QvStringC("Thing"), kSprite}};
    Frames() = {{PlaceRecord(kShape, 1, "a")}, {PlaceRecord(kShape, 2, "b")}};
    (void)Tick();
    ActionBuilder script;
    CallOnMain(script, "main", "attachMovie", {Str("thing"), Str("t"), Int(5)}, false);
    // Scripts see the depth they passed in, 5, while the display list keeps the clip at
    // kScriptDepthBase + 5.
    CallOnMain(script, "main.t", "getDepth", {}, true);
    script.Push({Str("main.t.inside")}).Op(0x1C).Op(0x44).Op(0x26);
    CallOnMain(script, "main", "createEmptyMovieClip", {Str("e"), Int(2)}, false);
    TraceOf(script, "main.e", "_totalframes");
    // An unknown linkage and, on the next line, a missing depth both give a result that traces as
    // empty text, and the script goes on.
    CallOnMain(script, "main", "attachMovie", {Str("Nothing"), Str("n"), Int(6)}, true);
    CallOnMain(script, "main", "createEmptyMovieClip", {Str("x")}, true);
    script.End();
    // The attached sprite ran its first frame at once: its shape is there.
    EXPECT_EQ(RunScript(script), (Trace{"5", "object", "0", "", ""}));
    // The goto stops the clip on its first frame, so "b" from the second frame must not appear at
    // depth 2 after the tick. The clip created at script depth 2 is unaffected, since it lives
    // above the base.
    Main().GotoFrame(*main_, 0, false);
    (void)Tick();
    // An empty clip stays on its first frame once it has advanced.
    ActionBuilder frame;
    TraceOf(frame, "main.e", "_currentframe");
    frame.End();
    EXPECT_EQ(RunScript(frame), Trace{"1"});
    EXPECT_NE(Main().ChildAt(kiv::kScriptDepthBase + 5), nullptr);
    EXPECT_NE(Main().ChildAt(kiv::kScriptDepthBase + 2), nullptr);
    EXPECT_EQ(Main().ChildAt(2), nullptr);
    ActionBuilder removal;
    CallOnMain(removal, "main.t", "removeMovieClip", {}, false);
    // After the removal the name must resolve to nothing, besides the depth being free.
    removal.Push({Str("main.t")}).Op(0x1C).Op(0x44).Op(0x26).End();
    EXPECT_EQ(RunScript(removal), Trace{"undefined"});
    EXPECT_EQ(Main().ChildAt(kiv::kScriptDepthBase + 5), nullptr);
}

TEST_F(DisplayList, AFramesQueuedActionsAreSkippedOnceAGotoHasLeftTheFrame)
{
    ActionBuilder first;
    first.Push({Str("a1")}).Op(0x26);
    // Frame 3 for the script is index 2 in Frames().
    CallOnMain(first, "_root.main", "gotoAndStop", {Int(3)}, false);
    first.End();
    ActionBuilder second;
    second.Push({Str("a2")}).Op(0x26).End();
    ActionBuilder third;
    third.Push({Str("c")}).Op(0x26).End();
    Frames() = {{Actions(first), Actions(second)}, {}, {Actions(third)}};
    // Both blocks of the first frame are queued together. The first one leaves the frame, so "a2"
    // is dropped, while the code of the frame it jumped to still runs in the same pass of the
    // queue.
    EXPECT_EQ(Tick(), (Trace{"a1", "c"}));
}

TEST_F(DisplayList, ASpriteThatAGotoPlacesRunsItsFirstFrameWhenTheQueueEnds)
{
    ActionBuilder jump;
    CallOnMain(jump, "_root.main", "gotoAndStop", {Int(3)}, false);
    jump.End();
    // The sprite is placed by the middle frame, which the goto only passes over on its way to the
    // third.
    Frames() = {{Actions(jump)}, {PlaceRecord(kSprite, 3, "s")}, {}};
    (void)Tick();
    kiv::KivCIH* placed = Main().ChildAt(3);
    ASSERT_NE(placed, nullptr);
    // Index 0 shows that the new sprite has entered its first frame within the same tick, without
    // waiting for another one.
    EXPECT_EQ(placed->KivCIHGetCharacterData()->CurrentFrame(), 0);
}

TEST_F(DisplayList, CallFrameRunsAnotherFramesActionsAtOnceWithoutMoving)
{
    ActionBuilder first;
    // The number here counts from 0: 2 picks the third frame, whose code must finish before
    // "after" is traced.
    first.Push({Int(2)}).Op(0x9E).Push({Str("after")}).Op(0x26).End();
    ActionBuilder third;
    third.Push({Str("c")}).Op(0x26).End();
    Frames() = {{Actions(first)}, {}, {Actions(third)}};
    EXPECT_EQ(Tick(), (Trace{"c", "after"}));
    EXPECT_EQ(Main().CurrentFrame(), 0);
}

TEST_F(DisplayList, AttachMovieFindsALinkageAmongTheImportsToo)
{
    // The import names a sprite of this same movie, and as with exports the case of the name is
    // ignored.
    movie_->imports = {{kiv::QvStringC("library"), kiv::QvStringC("Widget"), kSprite}};
    Frames() = {{}};
    (void)Tick();
    ActionBuilder script;
    CallOnMain(script, "main", "attachMovie", {Str("widget"), Str("w"), Int(3)}, false);
    CallOnMain(script, "main.w", "getDepth", {}, true);
    script.End();
    EXPECT_EQ(RunScript(script), Trace{"3"});
}

TEST_F(DisplayList, AnAttachedClipOfARegisteredClassTakesItsPrototypeAndRunsItsConstructor)
{
    movie_->exports = {{kiv::QvStringC("Thing"), kSprite}};
    Frames() = {{}};
    (void)Tick();
    ActionBuilder script;
    script.Function("Pad", {}, [](ActionBuilder& body) {
        // Tracing _name from the constructor shows that the clip already has its name when the
        // constructor runs.
        body.Push({Str("this")}).Op(0x1C).Push({Str("_name")}).Op(0x4E).Op(0x26);
    });
    script.Push({Str("Pad")}).Op(0x1C).Push({Str("prototype")}).Op(0x4E).Push({Str("kind"), Str("pad")}).Op(0x4F);
    // Registers Pad for the linkage "Thing". This has to come before attachMovie, which picks the
    // class when it creates the clip.
    script.Push({Str("Pad")}).Op(0x1C).Push({Str("Thing"), Int(2), Str("Object")}).Op(0x1C);
    script.Push({Str("registerClass")}).Op(0x52).Op(0x17);
    CallOnMain(script, "main", "attachMovie", {Str("Thing"), Str("t"), Int(1)}, false);
    TraceOf(script, "main.t", "kind");
    CallOnMain(script, "main", "attachMovie", {Str("Thing"), Str("u"), Int(2)}, false);
    script.End();
    // "t" comes before "pad" because the constructor runs inside attachMovie, before the script
    // reads the inherited member.
    EXPECT_EQ(RunScript(script), (Trace{"t", "pad", "u"}));
}

TEST_F(DisplayList, StartDragKeepsTheClipInsideItsBounds)
{
    movie_->exports = {{kiv::QvStringC("Thing"), kSprite}};
    Frames() = {{}};
    (void)Tick();
    ActionBuilder script;
    CallOnMain(script, "main", "attachMovie", {Str("Thing"), Str("t"), Int(1)}, false);
    CallOnMain(script, "main.t", "startDrag", {Bool(false), Int(0), Int(0), Int(100), Int(100)}, false);
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    kiv::KivCIH* clip = Main().ChildAt(kiv::kScriptDepthBase + 1);
    ASSERT_NE(clip, nullptr);
    // One point inside the box, one outside on both axes and one past the right edge only. The
    // last, (130, 20), must end at x 100 with y still 20.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{40, 70}, {-50, 500}, {130, 20}}) {
        kiv::KivPoolData()->PostPointerEvent(x, y);
        kiv::KivProcessInput();
        EXPECT_GE(clip->matrix.tx, 0);
        EXPECT_LE(clip->matrix.tx, 100);
        EXPECT_GE(clip->matrix.ty, 0);
        EXPECT_LE(clip->matrix.ty, 100);
    }
    EXPECT_EQ(clip->matrix.tx, 100);
    EXPECT_EQ(clip->matrix.ty, 20);
    // The drag is kept in the runtime's pool data and no script has ended it, so it is reset here.
    kiv::KivPoolData()->SetDrag({});
}

TEST_F(DisplayList, LocalToGlobalGoesThroughEveryParent)
{
    movie_->exports = {{kiv::QvStringC("Thing"), kSprite}};
    Frames() = {{}};
    (void)Tick();
    // Scales by 2 and shifts by (100, 10).
    main_->matrix = {2, 0, 0, 2, 100, 10};
    ActionBuilder script;
    CallOnMain(script, "main", "attachMovie", {Str("Thing"), Str("t"), Int(1)}, false);
    script.Push({Str("main.t")}).Op(0x1C).Push({Str("_x"), Int(5)}).Op(0x4F);
    script.Push({Str("p"), Int(0), Str("Object")}).Op(0x40).Op(0x1D);
    script.Push({Str("p")}).Op(0x1C).Push({Str("x"), Int(1)}).Op(0x4F);
    script.Push({Str("p")}).Op(0x1C).Push({Str("y"), Int(2)}).Op(0x4F);
    script.Push({Str("p")}).Op(0x1C).Push({Int(1), Str("main.t")}).Op(0x1C).Push({Str("localToGlobal")}).Op(0x52);
    script.Op(0x17);
    TraceOf(script, "p", "x");
    TraceOf(script, "p", "y");
    script.End();
    // The clip's own x of 5 is added first, then main's matrix applies: (1 + 5) * 2 + 100 = 112
    // and 2 * 2 + 10 = 14. The result is written back into p.
    EXPECT_EQ(RunScript(script), (Trace{"112", "14"}));
}

}  // namespace
}  // namespace kiv_test
