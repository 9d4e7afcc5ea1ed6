// Bounds of clips from their definitions' rectangles, the clip methods that use them, and the pointer's buttons:
// the topmost clip under the pointer gets presses, releases, roll-overs and drags.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "kiv/display/clip_properties.h"
#include "kiv/display/display_list.h"
#include "kiv/display/input_dispatch.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/pool_data.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

// Action codes handed to ActionBuilder::Op. Operands are pushed before the code that takes them,
// so the order of the pushes in the helpers and tests below is part of each call.
constexpr uint8_t kTrace = 0x26;
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kGetMember = 0x4E;
constexpr uint8_t kSetMember = 0x4F;
constexpr uint8_t kCallMethod = 0x52;
constexpr uint8_t kPop = 0x17;

// Indices into movie_->characters. SetUp sizes that list to exactly four, so a further character
// needs the resize raised as well as a new index here.
constexpr uint32_t kMovie = 0;
constexpr uint32_t kTall = 1;
constexpr uint32_t kSquare = 2;
constexpr uint32_t kSprite = 3;

// Arguments for PostButtonEvent. The pressed state is 0 and the released state is 1, so neither
// can be read as a truth value for "is down".
constexpr int32_t kMouse = 1;
constexpr int32_t kDown = 0;
constexpr int32_t kUp = 1;

// Fixture with a small movie image built in memory and one instance of it, reachable from scripts
// as the variable main. Tests place clips into main by hand, give them handlers through scripts,
// then feed pointer events one frame at a time and compare the traces of that frame.
class Bounds : public KivRuntimeTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the instance made below needs the runtime and the
        // root_ that it sets up.
        KivRuntimeTest::SetUp();
        movie_ = std::make_unique<kiv::KivMovieImage>();
        movie_->characters.resize(4);
        movie_->characters[kMovie] = kiv::KivImageCharacter{kiv::KivCharacterType::Movie};
        // The movie and the sprite get one frame with nothing in it, so their timelines place no
        // children. Whatever a test finds inside a clip was put there by Place.
        movie_->characters[kMovie]->timeline.frames.resize(1);
        movie_->characters[kTall] = kiv::KivImageCharacter{kiv::KivCharacterType::Shape};
        movie_->characters[kTall]->bounds = {0, 0, 10, 20};
        movie_->characters[kSquare] = kiv::KivImageCharacter{kiv::KivCharacterType::Shape};
        // Unlike the tall shape, this rectangle is centred on the origin: placed at (30, 0) it
        // covers 25..35 by -5..5. That lets a test see whether negative coordinates are kept.
        movie_->characters[kSquare]->bounds = {-5, -5, 5, 5};
        movie_->characters[kSprite] = kiv::KivImageCharacter{kiv::KivCharacterType::Sprite};
        movie_->characters[kSprite]->timeline.frames.resize(1);
        main_ = kiv::KivNewSpriteInstance(*movie_, kMovie, root_);
        // The name and the root's member are two separate settings. Scripts begin at the variable
        // main, so the member has to be there too, and TearDown takes it out again.
        main_->SetName(kiv::QvStringC("main"));
        root_->Set(kiv::QvStringC("main"), main_);
    }
    void TearDown() override
    {
        // The instances were made from *movie_, so the order matters: first main's contents are
        // unloaded, then the root lets go of main, and only then is the image freed. The base
        // class ends last because the steps before it still use root_.
        main_->KivCIHGetCharacterData()->Unload(*main_);
        root_->Hash().Remove(kiv::QvStringC("main"));
        movie_.reset();
        KivRuntimeTest::TearDown();
    }
    static kiv::KivSpriteData& ListOf(kiv::KivCIH* sprite)
    {
        // The cast is unchecked. It holds for main and for clips made from kSprite; a clip made
        // from kTall or kSquare must not be passed here.
        return static_cast<kiv::KivSpriteData&>(*sprite->KivCIHGetCharacterData());
    }
    kiv::KivCIH* Place(kiv::KivCIH* parent, uint32_t character, int32_t depth, const char* name, float x, float y)
    {
        // The clip is placed first and moved afterwards through its matrix. x and y are in the
        // parent's space, so a clip at (5, 0) inside a parent at (100, 30) lies at (105, 30) in
        // main.
        kiv::KivCIH* clip = ListOf(parent).PlaceCharacter(*parent, character, depth, kiv::QvStringC(name), 0);
        EXPECT_NE(clip, nullptr);
        clip->matrix.tx = x;
        clip->matrix.ty = y;
        return clip;
    }
    /// A sprite at (x, y) holding a tall shape at its origin.
    kiv::KivCIH* Button(kiv::KivCIH* parent, int32_t depth, const char* name, float x, float y)
    {
        // With the tall shape inside, the sprite covers x..x+10 by y..y+20; a button at (50, 0)
        // takes the pointer at (55, 5). It reacts to nothing until Handler gives it a function.
        kiv::KivCIH* sprite = Place(parent, kSprite, depth, name, x, y);
        (void)Place(sprite, kTall, 1, "", 0, 0);
        return sprite;
    }
    /// Pushes main.<name> (or main.<name>.<child>).
    static void Clip(ActionBuilder& b, const std::string& name, const std::string& child = "")
    {
        // Leaves exactly one value, the clip, on the stack, so it can serve as a receiver, as an
        // argument or as the object of a member access.
        b.Push({Str("main")}).Op(kGetVariable).Push({Str(name)}).Op(kGetMember);
        if (!child.empty())
            b.Push({Str(child)}).Op(kGetMember);
    }
    // Stores a function that traces "<clip> <handler>" as the clip's handler. SetMember needs the
    // object, the member's name and the value in that order, so the function is built last. For a
    // child the line carries only the child's name: inner in popup traces "inner onRollOver".
    static void Handler(ActionBuilder& b, const std::string& name, const std::string& handler,
                        const std::string& child = "")
    {
        Clip(b, name, child);
        b.Push({Str(handler)});
        const std::string line = (child.empty() ? name : child) + " " + handler;
        b.Function("", {}, [line](ActionBuilder& body) { body.Push({Str(line)}).Op(kTrace); });
        b.Op(kSetMember);
    }
    /// One frame with one event word.
    Trace Frame(void (*post)(kiv::KivAnimationPoolData&, int32_t, int32_t), int32_t a, int32_t b)
    {
        // Traces of earlier frames and of the script that set the handlers are dropped first, so
        // the result belongs to this event alone. Input is processed before the action queue runs,
        // because the handlers that the event sets off must have run when the traces are read. The
        // callback is a plain function pointer and cannot capture, which is why a and b carry its
        // values.
        RecordingHost::traces.clear();
        post(*kiv::KivPoolData(), a, b);
        kiv::KivProcessInput();
        kiv::KivRunActionQueue();
        return RecordingHost::traces;
    }
    Trace Move(int32_t x, int32_t y)
    {
        return Frame([](kiv::KivAnimationPoolData& d, int32_t px, int32_t py) { d.PostPointerEvent(px, py); }, x, y);
    }
    Trace Mouse(int32_t state)
    {
        // A button event carries no position: it applies where the last Move left the pointer. The
        // second number that Frame passes on has no use here and is 0.
        return Frame([](kiv::KivAnimationPoolData& d, int32_t s, int32_t) { d.PostButtonEvent(0, s, kMouse); }, state,
                     0);
    }

    // Has to outlive each instance made from it, which is why TearDown resets it only after main_
    // is unloaded and removed.
    std::unique_ptr<kiv::KivMovieImage> movie_;
    kiv::KivCIH* main_ = nullptr;
};

// A matrix and the rectangle expected from it in the parent's space. The numbers are small and
// whole, so floats hold them exactly and the test can compare without a tolerance.
struct BoundsCase {
    const char* what;
    kiv::KivMatrix matrix;
    float xmin, ymin, xmax, ymax;
};

// The transformed corners have to be sorted into minimum and maximum again. In the quarter turn a
// point (x, y) goes to (-y, x), so 0..10 by 0..20 becomes -20..0 by 0..10; the mirrored case turns
// 0..10 into -10..0.
TEST_F(Bounds, AShapeCoversItsRectangleUnderItsMatrix)
{
    // The tall shape spans 0..10 by 0..20 in its own space.
    const BoundsCase cases[] = {
        {"moved", {1, 0, 0, 1, 100, 50}, 100, 50, 110, 70},
        {"doubled", {2, 0, 0, 2, 100, 50}, 100, 50, 120, 90},
        {"quarter turn", {0, 1, -1, 0, 0, 0}, -20, 0, 0, 10},
        {"mirrored", {-1, 0, 0, 1, 0, 0}, -10, 0, 0, 20},
    };
    kiv::KivCIH* shape = Place(main_, kTall, 1, "s", 0, 0);
    for (const BoundsCase& c : cases) {
        shape->matrix = c.matrix;
        const kiv::KivBounds b = kiv::KivInstanceBounds(*shape);
        EXPECT_EQ(b.xmin, c.xmin) << c.what;
        EXPECT_EQ(b.ymin, c.ymin) << c.what;
        EXPECT_EQ(b.xmax, c.xmax) << c.what;
        EXPECT_EQ(b.ymax, c.ymax) << c.what;
        // Properties 4 and 5 are the width and height of the transformed rectangle, not of the
        // shape itself: after the quarter turn the 10 by 20 shape reads 20 wide and 10 high.
        EXPECT_EQ(kiv::KivGetProperty(*shape, 4), c.xmax - c.xmin) << c.what;
        EXPECT_EQ(kiv::KivGetProperty(*shape, 5), c.ymax - c.ymin) << c.what;
    }
}

TEST_F(Bounds, ASpriteMergesItsChildrenButNotItsMasks)
{
    kiv::KivCIH* sprite = Place(main_, kSprite, 1, "box", 10, 10);
    // Before it has children the sprite has no rectangle at all, not one of zero size at its
    // position, yet its width must still read as 0.
    EXPECT_TRUE(kiv::KivInstanceBounds(*sprite).Empty());
    EXPECT_EQ(kiv::KivGetProperty(*sprite, 4), 0);
    (void)Place(sprite, kTall, 1, "", 0, 0);
    (void)Place(sprite, kSquare, 2, "", 30, 0);
    // The mask covers 95..105 in the sprite's space, which is 105..115 in main. If it were merged,
    // xmax and ymax below would both be 115 instead of 45 and 30.
    kiv::KivCIH* mask = Place(sprite, kSquare, 3, "", 100, 100);
    ListOf(sprite).SetClipDepth(mask, 4);
    const kiv::KivBounds b = kiv::KivInstanceBounds(*sprite);
    // Children in the sprite's space: 0..10 x 0..20 and 25..35 x -5..5; then moved by (10, 10).
    EXPECT_EQ(b.xmin, 10);
    EXPECT_EQ(b.ymin, 5);
    EXPECT_EQ(b.xmax, 45);
    EXPECT_EQ(b.ymax, 30);
    // Setting _width scales the sprite so its bounds take the new size.
    kiv::KivSetProperty(*sprite, 4, 70, kiv::KivPlacementMark::Override);
    // The bounds ran from 10 to 45, so they were 35 wide; a width of 70 doubles that, and property
    // 2, the horizontal scale in percent, goes from 100 to 200. The scale comes from a division,
    // hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(kiv::KivGetProperty(*sprite, 4), 70);
    EXPECT_FLOAT_EQ(kiv::KivGetProperty(*sprite, 2), 200);
}

TEST_F(Bounds, ScriptsAskForBoundsHitsDepthsAndMasks)
{
    (void)Button(main_, kiv::kScriptDepthBase + 1, "a", 0, 0);
    (void)Button(main_, kiv::kScriptDepthBase + 2, "b", 5, 5);
    (void)Button(main_, kiv::kScriptDepthBase + 3, "c", 200, 0);
    (void)Place(main_, kSprite, kiv::kScriptDepthBase + 4, "empty", 0, 0);
    ActionBuilder script;
    // The bounds of b less its own translation, then less c's, and of a sprite with nothing in it.
    const auto bound = [](ActionBuilder& b, const char* clip, const char* member, const char* space) {
        // The optional argument goes on the stack first, then the argument count, the receiver and
        // the method's name. Without a target space the count is 0 and getBounds works in the
        // clip's own space.
        if (space)
            Clip(b, space);
        b.Push({Int(space ? 1 : 0)});
        Clip(b, clip);
        b.Push({Str("getBounds")}).Op(kCallMethod).Push({Str(member)}).Op(kGetMember).Op(kTrace);
    };
    // b lies at (5, 5) and covers 5..15 by 5..25. Less its own offset, xMin is 0 and yMax is 20;
    // less c's offset of 200, xMin is 5 - 200 = -195. The empty sprite answers 1000000000, a
    // minimum that no child has lowered.
    bound(script, "b", "xMin", nullptr);
    bound(script, "b", "yMax", nullptr);
    bound(script, "b", "xMin", "c");
    bound(script, "empty", "xMin", nullptr);
    // Arguments are pushed from last to first so that the first one ends up on top. The points
    // tried on c, which covers 200..210 by 0..20, are (205, 19), a hit, and (211, 19), a miss by
    // one unit.
    const auto hit = [](ActionBuilder& b, const char* clip, const std::vector<PushValue>& arguments) {
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
            b.Push({*it});
        b.Push({Int(static_cast<int32_t>(arguments.size()))});
        Clip(b, clip);
        b.Push({Str("hitTest")}).Op(kCallMethod).Op(kTrace);
    };
    // Clip against clip: a 0..10 x 0..20 and b 5..15 x 5..25 overlap; c at 200 does not.
    Clip(script, "b");
    script.Push({Int(1)});
    Clip(script, "a");
    script.Push({Str("hitTest")}).Op(kCallMethod).Op(kTrace);
    Clip(script, "c");
    script.Push({Int(1)});
    Clip(script, "a");
    script.Push({Str("hitTest")}).Op(kCallMethod).Op(kTrace);
    hit(script, "c", {Flt(205), Flt(19)});
    hit(script, "c", {Flt(211), Flt(19)});
    // swapDepths with a number, then with a clip; getDepth shows where each went.
    Clip(script, "empty");
    // a.swapDepths(empty) exchanges script depths 1 and 4, and c.swapDepths(9) moves c to a depth
    // that no clip holds. Scripts count depths from kScriptDepthBase, so getDepth then answers 4,
    // 2, 9 and 1 for a, b, c and empty.
    script.Push({Int(1)});
    Clip(script, "a");
    script.Push({Str("swapDepths")}).Op(kCallMethod).Op(kPop);
    script.Push({Int(9), Int(1)});
    Clip(script, "c");
    script.Push({Str("swapDepths")}).Op(kCallMethod).Op(kPop);
    for (const char* clip : {"a", "b", "c", "empty"}) {
        script.Push({Int(0)});
        Clip(script, clip);
        script.Push({Str("getDepth")}).Op(kCallMethod).Op(kTrace);
    }
    script.End();
    const Trace trace = RunScript(script);
    EXPECT_EQ(trace, (Trace{"0", "20", "-195", "1000000000", "1", "0", "1", "0", "4", "2", "9", "1"}));
    // The list keeps depth order after the swaps.
    int32_t previous = -1;
    // The comparison is strict, so it also fails if two children end up at the same depth.
    for (kiv::KivCIH* child : ListOf(main_).Children()) {
        EXPECT_GT(child->Depth(), previous);
        previous = child->Depth();
    }
}

TEST_F(Bounds, SetMaskMakesTheClipMaskUpToTheMasksDepth)
{
    kiv::KivCIH* clip = Button(main_, kiv::kScriptDepthBase + 1, "a", 0, 0);
    kiv::KivCIH* mask = Button(main_, kiv::kScriptDepthBase + 5, "m", 0, 0);
    ActionBuilder script;
    // Runs main.a.setMask(main.m). The two clips trade depths, which puts a at 5 and m at 1, and
    // the clip depth is recorded on the receiver a as one more than its new depth: 5 + 1 = 6,
    // counted from the script base.
    Clip(script, "m");
    script.Push({Int(1)});
    Clip(script, "a");
    script.Push({Str("setMask")}).Op(kCallMethod).Op(kPop);
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    EXPECT_EQ(mask->Depth(), kiv::kScriptDepthBase + 1);
    EXPECT_EQ(clip->Depth(), kiv::kScriptDepthBase + 5);
    EXPECT_EQ(ListOf(main_).ClipDepthOf(clip), kiv::kScriptDepthBase + 6);
    ActionBuilder clear;
    // An undefined argument takes the masking off again: the receiver is back at kNoClipDepth.
    clear.Push({Undef(), Int(1)});
    Clip(clear, "a");
    clear.Push({Str("setMask")}).Op(kCallMethod).Op(kPop).End();
    EXPECT_EQ(RunScript(clear), Trace{});
    EXPECT_EQ(ListOf(main_).ClipDepthOf(clip), kiv::kNoClipDepth);
}

TEST_F(Bounds, ButtonsPressReleaseAndRoll)
{
    (void)Button(main_, 1, "a", 0, 0);
    (void)Button(main_, 2, "b", 50, 0);
    ActionBuilder script;
    // Both clips get all seven handlers, so an event that should not happen shows up as an
    // additional trace instead of passing unnoticed.
    for (const char* clip : {"a", "b"}) {
        for (const char* handler :
             {"onPress", "onRelease", "onReleaseOutside", "onRollOver", "onRollOut", "onDragOver", "onDragOut"})
            Handler(script, clip, handler);
    }
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    EXPECT_EQ(Move(5, 5), Trace{"a onRollOver"});
    // Going straight from one button to the other gives both events in a single frame, with the
    // clip that is left coming first.
    EXPECT_EQ(Move(55, 5), (Trace{"a onRollOut", "b onRollOver"}));
    EXPECT_EQ(Move(5, 5), (Trace{"b onRollOut", "a onRollOver"}));
    EXPECT_EQ(Mouse(kDown), Trace{"a onPress"});
    EXPECT_EQ(Mouse(kUp), Trace{"a onRelease"});
    EXPECT_EQ(Mouse(kDown), Trace{"a onPress"});
    // While the button is held, the pressed clip keeps the pointer: leaving and coming back give
    // drag events in place of roll events, as often as it happens.
    EXPECT_EQ(Move(500, 500), Trace{"a onDragOut"});
    EXPECT_EQ(Move(6, 6), Trace{"a onDragOver"});
    EXPECT_EQ(Move(500, 500), Trace{"a onDragOut"});
    // A release away from the pressed clip ends the hold with onReleaseOutside. The next move,
    // still outside, must give nothing, and coming back gives a plain onRollOver again.
    EXPECT_EQ(Mouse(kUp), Trace{"a onReleaseOutside"});
    EXPECT_EQ(Move(501, 500), Trace{});
    EXPECT_EQ(Move(5, 5), Trace{"a onRollOver"});
    EXPECT_EQ(Move(500, 5), Trace{"a onRollOut"});
}

// Two rules are checked: a parent with a handler wins over its child, and among siblings the one
// at the greater depth wins. The moves and releases trace nothing since only onPress is set.
TEST_F(Bounds, TheTopmostClipIsTheOuterOrTheHigherOne)
{
    kiv::KivCIH* outer = Place(main_, kSprite, 1, "p", 0, 0);
    (void)Button(outer, 1, "inner", 0, 0);
    (void)Button(main_, 2, "low", 100, 0);
    (void)Button(main_, 3, "high", 105, 0);
    kiv::KivCIH* hidden = Button(main_, 4, "hidden", 100, 0);
    hidden->visible = false;
    ActionBuilder script;
    // The child's handler is set first, so it comes first in the list.
    Handler(script, "p", "onPress", "inner");
    Handler(script, "p", "onPress");
    Handler(script, "low", "onPress");
    Handler(script, "high", "onPress");
    Handler(script, "hidden", "onPress");
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    EXPECT_EQ(Move(5, 5), Trace{});
    EXPECT_EQ(Mouse(kDown), Trace{"p onPress"});
    EXPECT_EQ(Mouse(kUp), Trace{});
    // At 107 low (100..110) and high (105..115) overlap and high wins by depth. At 102 only low is
    // left, because hidden, which lies above both of them there, is passed over while it is not
    // visible.
    EXPECT_EQ(Move(107, 5), Trace{});
    EXPECT_EQ(Mouse(kDown), Trace{"high onPress"});
    EXPECT_EQ(Mouse(kUp), Trace{});
    EXPECT_EQ(Move(102, 5), Trace{});
    EXPECT_EQ(Mouse(kDown), Trace{"low onPress"});
}

TEST_F(Bounds, AnInputScopeKeepsThePointerInsideThePopup)
{
    (void)Button(main_, 1, "a", 0, 0);
    kiv::KivCIH* popup = Place(main_, kSprite, 2, "popup", 100, 0);
    (void)Button(popup, 1, "inner", 0, 0);
    ActionBuilder script;
    Handler(script, "a", "onRollOver");
    Handler(script, "popup", "onRollOver", "inner");
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    // With the popup as scope, a pointer over a reaches nothing, while the button inside the
    // popup, at 100..110, still answers. Once the scope is cleared, a takes the pointer again.
    kiv::KivPoolData()->SetInputScope(popup);
    EXPECT_EQ(Move(5, 5), Trace{});
    EXPECT_EQ(Move(105, 5), Trace{"inner onRollOver"});
    kiv::KivPoolData()->SetInputScope(nullptr);
    EXPECT_EQ(Move(5, 5), Trace{"a onRollOver"});
}

/// The pointer targets as (xmin, ymin, xmax, ymax), sorted.
std::vector<std::array<float, 4>> Targets()
{
    std::vector<std::array<float, 4>> targets;
    for (const kiv::KivBounds& bounds : kiv::KivPointerTargets())
        targets.push_back({bounds.xmin, bounds.ymin, bounds.xmax, bounds.ymax});
    // Arrays compare element by element, so the order is by xmin first. Sorting keeps the test
    // independent of the order in which KivPointerTargets lists the clips.
    std::sort(targets.begin(), targets.end());
    return targets;
}

TEST_F(Bounds, ThePointerTargetsAreTheShownClipsThatTakeTheMouseWithinTheScope)
{
    (void)Button(main_, 1, "a", 0, 0);
    kiv::KivCIH* popup = Place(main_, kSprite, 2, "popup", 100, 30);
    (void)Button(popup, 1, "inner", 5, 0);
    (void)Button(main_, 3, "quiet", 200, 0);
    kiv::KivCIH* hidden = Button(main_, 4, "hidden", 300, 0);
    hidden->visible = false;
    kiv::KivCIH* shut = Place(main_, kSprite, 5, "shut", 400, 0);
    (void)Button(shut, 1, "inner", 0, 0);
    // Only the parent is hidden here; the button inside stays visible itself. It must be left out
    // all the same, unlike the case of hidden, where the clip's own flag decides.
    shut->visible = false;
    ActionBuilder script;
    Handler(script, "a", "onPress");
    Handler(script, "popup", "onRelease", "inner");
    Handler(script, "hidden", "onPress");
    Handler(script, "shut", "onPress", "inner");
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    // In stage space, where the pointer lies: the popup's button under both its own and the popup's offsets. The
    // clip without a mouse handler, the hidden one and the one inside a hidden parent take no click.
    using Rects = std::vector<std::array<float, 4>>;
    EXPECT_EQ(Targets(), (Rects{{0, 0, 10, 20}, {105, 30, 115, 50}}));
    kiv::KivPoolData()->SetInputScope(popup);
    EXPECT_EQ(Targets(), (Rects{{105, 30, 115, 50}}));
    kiv::KivPoolData()->SetInputScope(nullptr);
}

TEST_F(Bounds, DuplicatesCopyTheSourceBesideIt)
{
    kiv::KivCIH* source = Button(main_, kiv::kScriptDepthBase + 1, "a", 30, 40);
    // The first multiplier is what _alpha reads, as a percentage: 0.5 gives the 50 that both
    // copies must show.
    source->colour.multiply[0] = 0.5f;
    ActionBuilder script;
    // main.a.duplicateMovieClip("copy", 7, {tag: "t"}); then the timeline code's copy at a raw depth.
    script.Push({Str("tag"), Str("t"), Int(1)}).Op(0x43).Push({Int(7), Str("copy"), Int(3)});
    Clip(script, "a");
    // The call answers the new clip, so its _name can be read straight from the result. The object
    // built before it passes its members on to the copy, which is why copy.tag reads "t".
    script.Push({Str("duplicateMovieClip")}).Op(kCallMethod).Push({Str("_name")}).Op(kGetMember).Op(kTrace);
    // This action takes the source as a path and the depth as it is stored in the list. The script
    // base is therefore added by hand, and getDepth answers 8, just as it answers 7 for the method
    // call above.
    script.Push({Str("main.a"), Str("raw"), Int(kiv::kScriptDepthBase + 8)}).Op(0x24);
    // The copies run their own timelines, so the shape placed into the source by hand is not copied.
    for (const auto& [clip, members] : std::vector<std::pair<const char*, std::vector<const char*>>>{
             {"copy", {"_x", "_y", "_width", "_alpha", "tag"}}, {"raw", {"_x", "_alpha"}}}) {
        for (const char* member : members) {
            Clip(script, clip);
            script.Push({Str(member)}).Op(kGetMember).Op(kTrace);
        }
        script.Push({Int(0)});
        Clip(script, clip);
        script.Push({Str("getDepth")}).Op(kCallMethod).Op(kTrace);
    }
    // A source on no display list copies nothing.
    script.Push({Int(2), Str("x"), Int(2), Str("main")}).Op(kGetVariable);
    // main was attached to the root as a member and never placed, so the call has no list to put a
    // copy into and answers undefined, which traces as empty text.
    script.Push({Str("duplicateMovieClip")}).Op(kCallMethod).Op(kTrace);
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"copy", "30", "40", "0", "50", "t", "7", "30", "50", "8", ""}));
    // Counts a, copy and raw: the refused call must not have added a clip.
    EXPECT_EQ(ListOf(main_).Children().size(), 3u);
}

TEST_F(Bounds, LoadMovieTakesOnlyMovieNames)
{
    (void)Button(main_, kiv::kScriptDepthBase + 1, "a", 0, 0);
    const auto load = [](ActionBuilder& b, const char* url) {
        b.Push({Str(url), Int(1)});
        Clip(b, "a");
        b.Push({Str("loadMovie")}).Op(kCallMethod).Op(kPop);
    };
    ActionBuilder script;
    // The entry is registered under the name without its extension, and the extension is matched
    // in either case: menu.KVM is found as "menu". A name with another extension leaves no entry,
    // neither with the extension nor without it.
    load(script, "menu.KVM");
    load(script, "other.dat");
    script.End();
    EXPECT_EQ(RunScript(script), Trace{});
    for (const auto& [name, wanted] :
         std::vector<std::pair<const char*, bool>>{{"menu", true}, {"other", false}, {"other.dat", false}}) {
        kiv::KivMovieEntry* entry = kiv::KivMovieRegistry::Find(kiv::QvStringC(name));
        EXPECT_EQ(entry != nullptr, wanted) << name;
        // The entry that was found holds a counted reference for this test. It is given back here,
        // and whoever brings the count to zero deletes the entry.
        if (entry && kiv::KivCounterDec(entry) == 0)
            delete entry;
    }
}

}  // namespace
}  // namespace kiv_test
