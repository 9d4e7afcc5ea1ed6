// Text fields laid out by a recording host: the member table's reads and writes, variable binding, formats merged
// by setTextFormat, fields made by createTextField and drawn through the layout callbacks, and static text drawn
// glyph by glyph.
#include <gtest/gtest.h>

#include <algorithm>

#include "kiv/actions/interpreter.h"
#include "kiv/builtins/text_format.h"
#include "kiv/display/display_list.h"
#include "kiv/display/input_dispatch.h"
#include "kiv/display/render.h"
#include "kiv/display/text_field.h"
#include "kiv/runtime/pool_data.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;
using kiv::QvStringC;

// Action codes that the scripts below hand to Op one byte at a time. Operands go on the stack
// first, so each code takes what the Push before it left there.
constexpr uint8_t kGetVariable = 0x1C;
constexpr uint8_t kGetMember = 0x4E;
constexpr uint8_t kCallMethod = 0x52;
constexpr uint8_t kPop = 0x17;
constexpr uint8_t kTrace = 0x26;

// Character ids double as indices into movie_->characters, so they must stay below the size that
// SetUp gives that vector, which is 6.
constexpr uint32_t kMovie = 0;
constexpr uint32_t kField = 1;
constexpr uint32_t kFont = 2;
constexpr uint32_t kGlyphA = 3;
constexpr uint32_t kGlyphB = 4;
constexpr uint32_t kStatic = 5;

/// The host lays every text out in three lines, 50 wide and 30 high; an auto-sized field grows to 60 wide.
constexpr int32_t kLines = 3;
// The widths 50 and 60 differ from each other and from the definition's 100, so a width that is
// read back tells whether it came from the text, from the auto-sizing or from the definition.
constexpr float kTextWidth = 50;
constexpr float kAutoWidth = 60;

// One "font|text" entry for each layout request. Comparing the whole vector therefore also checks
// that a layout was reused and not asked for again.
std::vector<std::string> layouts;
std::vector<std::string> drawn;
// Signed on purpose of the check in TearDown: a layout destroyed twice shows as a negative count
// and a leaked one as a positive count.
int liveLayouts = 0;
// Only the address is used, as the handle for every layout. The tests can count layouts but cannot
// tell them apart by handle.
int layoutTag = 0;

class TextFields : public KivRuntimeTest {
protected:
    // The base fixture starts the runtime with its own callbacks. It is shut down and its pools
    // are freed here so that both can be made again around Host(), whose layout and draw callbacks
    // these tests record.
    void SetUp() override
    {
        layouts.clear();
        drawn.clear();
        liveLayouts = 0;
        KivRuntimeTest::SetUp();
        kiv::KivShutdown();
        kiv::KivFreePools();
        ASSERT_TRUE(kiv::KivCreatePools(Host(), 65536, 16384, 65536, 16384));
        kiv::KivInitialize(nullptr);
        // The level root found by the base fixture belonged to the runtime that was just shut
        // down, so it has to be fetched again before anything is hung below it.
        root_ = kiv::KivGetLevelRoot(0);
        root_->ChangeType(kiv::KivValueType::MovieRoot);

        movie_ = std::make_unique<kiv::KivMovieImage>();
        // All slots are made before a reference into the vector is taken below, because a later
        // resize could move the elements. The kStatic slot stays unfilled until the static text
        // test needs it.
        movie_->characters.resize(6);
        movie_->characters[kMovie] = kiv::KivImageCharacter{kiv::KivCharacterType::Movie};
        movie_->characters[kMovie]->timeline.frames.resize(1);
        movie_->characters[kField] = kiv::KivImageCharacter{kiv::KivCharacterType::EditText};
        kiv::KivEditTextDefinition& text = movie_->characters[kField]->text;
        // The initialiser is positional, so it has to follow the order in which the definition
        // declares its members. The tests rely on the 100 as the field's width, on kFont for the
        // font name and on "initial" as the text.
        text = {0,        0,  100,   20,    static_cast<int32_t>(kFont), 0,
                0xFF0000, 12, false, false, QvStringC("initial"),        QvStringC()};
        movie_->characters[kFont] = kiv::KivImageCharacter{kiv::KivCharacterType::Font};
        movie_->characters[kFont]->fontName = QvStringC("Plain Sans");
        // A glyph number in a text run is an index into this list, not a character id: glyph 0 is
        // drawn as character 3 and glyph 1 as character 4.
        movie_->characters[kFont]->glyphShapes = {kGlyphA, kGlyphB};
        for (uint32_t glyph : {kGlyphA, kGlyphB}) {
            movie_->characters[glyph] = kiv::KivImageCharacter{kiv::KivCharacterType::Shape};
            // The host handle is the character id itself cast to a pointer. It is never
            // dereferenced; drawShape casts it back and prints the number.
            movie_->characters[glyph]->host = reinterpret_cast<kiv::KivHostObject>(static_cast<uintptr_t>(glyph));
        }
        main_ = kiv::KivNewSpriteInstance(*movie_, kMovie, root_);
        main_->SetName(QvStringC("main"));
        // Scripts reach the clip by looking up "main", so it needs an entry in the root's table
        // besides its own name.
        root_->Set(QvStringC("main"), main_);
    }
    void TearDown() override
    {
        // The clip's contents are unloaded while the movie image still exists, since the instances
        // were built from its characters. Then the root's entry goes, then the image, and last the
        // runtime.
        main_->KivCIHGetCharacterData()->Unload(*main_);
        root_->Hash().Remove(QvStringC("main"));
        movie_.reset();
        KivRuntimeTest::TearDown();
        // Checked only after the runtime is down, so that layouts released as late as shutdown
        // still count as returned.
        EXPECT_EQ(liveLayouts, 0) << "layouts left with the host";
    }

    // The callbacks capture nothing and write to the records at namespace scope, which is why
    // SetUp has to clear those before each test.
    static kiv::KivUserFunctions Host()
    {
        kiv::KivUserFunctions host = RecordingHost::Functions();
        host.createTextLayout = [](kiv::KivTextLayoutRequest& request) -> kiv::KivHostObject {
            // A request without a font name is recorded with "-", so it cannot be mistaken for one
            // whose name is empty.
            layouts.push_back(std::string(request.fontName ? request.fontName : "-") + "|" + request.text);
            // The host answers by writing into the request. The line count given here is what
            // maxscroll reports and what limits scroll.
            request.lineCount = kLines;
            request.textWidth = kTextWidth;
            request.textHeight = 30;
            // Only an auto-sized request gets a new right edge: with xmin 0 the field becomes 60
            // wide. Otherwise the width stays as asked.
            if (request.autoSize != static_cast<uint32_t>(kiv::KivAutoSize::None))
                request.xmax = request.xmin + kAutoWidth;
            ++liveLayouts;
            return &layoutTag;
        };
        host.destroyTextLayout = [](kiv::KivHostObject, uint32_t) { --liveLayouts; };
        host.drawTextLayout = [](kiv::KivHostObject, int32_t mode) { drawn.push_back("text " + std::to_string(mode)); };
        host.drawShape = [](kiv::KivHostObject shape, int32_t) {
            drawn.push_back("glyph " + std::to_string(reinterpret_cast<uintptr_t>(shape)));
        };
        // Only the horizontal scale and the translation are recorded. The scale and ty are cut to
        // whole numbers while tx keeps six decimals, so a transform of scale 20 at (10, 40) reads
        // "at 20 10.000000 40".
        host.setTransform = [](float a, float, float, float, float tx, float ty) {
            drawn.push_back("at " + std::to_string(static_cast<int>(a)) + " " + std::to_string(tx) + " " +
                            std::to_string(static_cast<int>(ty)));
        };
        return host;
    }

    kiv::KivCIH* PlaceField(const char* name)
    {
        // The cast holds because main_ was made from a Movie character, whose data is a sprite
        // with a display list.
        auto& list = static_cast<kiv::KivSpriteData&>(*main_->KivCIHGetCharacterData());
        return list.PlaceCharacter(*main_, kField, 1, QvStringC(name), 0);
    }
    // Every member is compared as text, so the number 3 reads as "3". A member that the table does
    // not know gives "(none)", which keeps it apart from one that holds empty text.
    static std::string Read(kiv::KivCIH* field, const char* member)
    {
        kiv::KivValue* value = kiv::KivTextFieldGetMember(field, QvStringC(member));
        return value ? std::string(value->ToString().View()) : "(none)";
    }
    static void Write(kiv::KivCIH* field, const char* member, kiv::KivValue* value)
    {
        // The values passed in are fresh and nobody holds them yet. The reference taken here keeps
        // the value alive through the write and is given back afterwards.
        kiv::KivRef(value);
        (void)kiv::KivTextFieldSetMember(field, QvStringC(member), value);
        kiv::KivUnref(value);
    }
    static kiv::KivValue* S(const char* text) { return kiv::KivString::Create(std::string_view(text)); }
    static kiv::KivValue* I(int32_t value) { return kiv::KivInteger::Create(value); }

    // Owned here, and it must outlive the instances placed from it. main_ is a plain pointer into
    // the tree, usable until TearDown takes the clip out of the root.
    std::unique_ptr<kiv::KivMovieImage> movie_;
    kiv::KivCIH* main_ = nullptr;
};

TEST_F(TextFields, MembersReadAndWriteByTheirTable)
{
    kiv::KivCIH* field = PlaceField("f");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Read(field, "text"), "initial");
    EXPECT_EQ(Read(field, "autoSize"), "none");
    EXPECT_EQ(Read(field, "maxscroll"), std::to_string(kLines));
    // Three reads have led to a single layout request: the one made for maxscroll, or earlier, is
    // kept.
    EXPECT_EQ(layouts, Trace{"Plain Sans|initial"});

    // Write value to member, then expect the member named by reads to give the text in as.
    struct Case {
        const char* member;
        kiv::KivValue* value;
        const char* reads;
        const char* as;
    };
    // The rows run in order on one field, so each starts from what the row before left. "sideways"
    // is no known mode and keeps "left" from "TRUE", while "None" matches without regard to case.
    // With three lines, scroll 100 stops at 3 and scroll 0 at 1. A negative width is refused and
    // leaves 100. The type cannot be written, and maxChars reads back empty.
    const Case cases[] = {
        {"type", S("input"), "type", "dynamic"},
        {"autoSize", S("TRUE"), "autoSize", "left"},
        {"autoSize", S("sideways"), "autoSize", "left"},
        {"autoSize", S("None"), "autoSize", "none"},
        {"scroll", I(100), "scroll", "3"},
        {"scroll", I(0), "scroll", "1"},
        {"_width", I(-5), "_width", "100"},
        {"_width", I(40), "_width", "40"},
        {"textColor", I(0x123456), "textColor", "1193046"},
        {"border", I(3), "border", "true"},
        {"maxChars", I(9), "maxChars", ""},
    };
    for (const Case& c : cases) {
        Write(field, c.member, c.value);
        EXPECT_EQ(Read(field, c.reads), c.as) << c.member << " = " << c.value->ToString().View();
    }
    // A script write of a colour carries the mark; reads give the colour alone.
    EXPECT_EQ(kiv::KivTextFieldOf(field)->textColour, 0xFF123456u);
    // scroll reports itself not handled, so that the ordinary table keeps the value too; text does not.
    EXPECT_FALSE(kiv::KivTextFieldSetMember(field, QvStringC("scroll"), I(2)));
    EXPECT_TRUE(kiv::KivTextFieldSetMember(field, QvStringC("text"), S("x")));
}

TEST_F(TextFields, ABoundVariableGivesTheTextAndTakesItsWrites)
{
    kiv::KivCIH* field = PlaceField("f");
    kiv::KivActionInterpreter& in = kiv::KivInterpreter();
    KivRef(main_);
    (void)in.SetVariable(main_, nullptr, QvStringC("points"), S("42"));
    // From here the text comes from the variable: the read gives 42 although the definition says
    // "initial".
    Write(field, "variable", S("points"));
    EXPECT_EQ(Read(field, "text"), "42");
    (void)in.SetVariable(main_, nullptr, QvStringC("points"), I(7));
    // Nothing was written to the field in between. The changed variable is picked up by the read
    // itself, and length follows it: "7" has one character.
    EXPECT_EQ(Read(field, "text"), "7");
    EXPECT_EQ(Read(field, "length"), "1");
    Write(field, "text", S("99"));
    // A write to text goes through to the bound variable, so a script that reads the variable sees
    // 99.
    EXPECT_EQ(in.GetVariable(main_, nullptr, QvStringC("points"))->ToString().View(), "99");
    // An unset variable takes the definition's text, and is given it.
    Write(field, "variable", S("fresh"));
    EXPECT_EQ(Read(field, "text"), "initial");
    EXPECT_EQ(in.GetVariable(main_, nullptr, QvStringC("fresh"))->ToString().View(), "initial");
    Write(field, "variable", S("$label"));
    // A name that begins with a dollar sign shows as the text itself; the field does not fall back
    // to "initial" as it did for the unset variable.
    EXPECT_EQ(Read(field, "text"), "$label");
    // A field whose definition names a variable is bound when it is placed.
    movie_->characters[kField]->text.variable = QvStringC("placed");
    (void)PlaceField("g");
    // No member of the second field has been read or written, so placing it is enough to give the
    // variable the definition's text.
    EXPECT_EQ(in.GetVariable(main_, nullptr, QvStringC("placed"))->ToString().View(), "initial");
    KivUnref(main_);
}

TEST_F(TextFields, AutoSizeMovesTheFieldByTheWidthItGained)
{
    kiv::KivCIH* field = PlaceField("f");
    field->matrix.tx = 200;
    Write(field, "autoSize", S("center"));
    // matrix.tx is plain data that lays nothing out when looked at. This read needs the layout, so
    // the field has moved by the time tx is checked.
    EXPECT_EQ(Read(field, "textWidth"), "50");
    // 100 wide before, 60 after: a centred field moves right by half of the 40 it lost.
    EXPECT_FLOAT_EQ(field->matrix.tx, 220);
    EXPECT_EQ(Read(field, "_width"), "60");
    Write(field, "text", S(""));
    EXPECT_EQ(Read(field, "textWidth"), "0");
    // Empty text does not take the host's figures, which would be 50 for the text and 60 for the
    // field.
    EXPECT_EQ(Read(field, "_width"), "4");
    // Reading _x of a field sized from the right lays it out first, so the read sees where it moved.
    kiv::KivCIH* right = PlaceField("g");
    right->matrix.tx = 200;
    Write(right, "autoSize", S("right"));
    // The right edge stays where it was: 200 + 100 is 300 before, and 240 + 60 is 300 after. The
    // field moves by the whole 40 it lost, where the centred one moved by half.
    EXPECT_EQ(Read(right, "_x"), "240");
}

/// fmt = new TextFormat(); fmt.<member> = <value> for each pair; main.f.setTextFormat(fmt).
void ApplyFormat(ActionBuilder& b, const std::vector<std::pair<std::string, PushValue>>& members)
{
    constexpr uint8_t kNew = 0x40;
    constexpr uint8_t kDefineLocal = 0x3C;
    constexpr uint8_t kSetMember = 0x4F;
    // "fmt" goes in first and lies beneath the class name and the argument count of 0. The new
    // object lands on top of it, which leaves the name and value that the define code takes.
    b.Push({Str("fmt"), Int(0), Str("TextFormat")}).Op(kNew).Op(kDefineLocal);
    for (const auto& [member, value] : members)
        b.Push({Str("fmt")}).Op(kGetVariable).Push({Str(member), value}).Op(kSetMember);
    // Arguments come before their count, and the object and method name come last. The final pop
    // drops the call's result so that repeated calls leave the stack level.
    b.Push({Str("fmt")}).Op(kGetVariable).Push({Int(1), Str("main")}).Op(kGetVariable);
    b.Push({Str("f")}).Op(kGetMember).Push({Str("setTextFormat")}).Op(kCallMethod).Op(kPop);
}

TEST_F(TextFields, TheWheelOverAFieldThatListensSetsItsScroll)
{
    kiv::KivCIH* field = PlaceField("f");
    Write(field, "mouseWheelEnabled", I(1));
    // A press handler makes the field a clip that the pointer can be over.
    Write(field, "onPress", I(1));
    kiv::KivAnimationPoolData* data = kiv::KivPoolData();
    constexpr int32_t kWheelForward = 3;
    constexpr int32_t kMouse = 1;
    // The pointer has to be over the field before the wheel turns. The field covers 0 to 100 by 0
    // to 20, so (5, 5) lies inside it.
    data->PostPointerEvent(5, 5);
    data->PostButtonEvent(2, kWheelForward, kMouse);
    kiv::KivProcessInput();
    EXPECT_EQ(Read(field, "scroll"), "2");
}

TEST_F(TextFields, SetTextFormatMergesSetMembersAndOrsStyles)
{
    kiv::KivCIH* field = PlaceField("f");
    ActionBuilder script;
    ApplyFormat(script, {{"bold", Str("true")}, {"size", Int(14)}});
    // Each call builds a new format, so this one has no size of its own. The 14 must survive from
    // the first, and "false" must not take the bold away.
    ApplyFormat(script, {{"bold", Str("false")}, {"align", Str("right")}});
    // getTextFormat answers the merged format: still bold, the new size and alignment, the definition's font.
    for (const char* member : {"bold", "size", "align", "font", "italic"}) {
        script.Push({Int(0), Str("main")}).Op(kGetVariable).Push({Str("f")}).Op(kGetMember);
        script.Push({Str("getTextFormat")}).Op(kCallMethod).Push({Str(member)}).Op(kGetMember).Op(kTrace);
    }
    script.End();
    EXPECT_EQ(RunScript(script), (Trace{"true", "14", "right", "Plain Sans", "false"}));
    const kiv::KivTextFieldData* data = kiv::KivTextFieldOf(field);
    EXPECT_FLOAT_EQ(data->fontSize, 14);
    EXPECT_EQ(data->align, static_cast<uint32_t>(kiv::KivTextAlign::Right));
    // The mask lets other change bits be set or clear; both of these must be set.
    EXPECT_EQ(data->change & (kiv::kiv_change::kFormatAlign | kiv::kiv_change::kFormatSizeOrColour),
              kiv::kiv_change::kFormatAlign | kiv::kiv_change::kFormatSizeOrColour);
}

TEST_F(TextFields, TextFormatConstructorTakesItsArgumentsInOrder)
{
    constexpr uint8_t kNew = 0x40;
    constexpr uint8_t kDefineLocal = 0x3C;
    const std::vector<std::string> members{"font",      "size",  "color",      "bold",        "italic",
                                           "underline", "align", "leftMargin", "rightMargin", "indent"};
    // Each row: the arguments (first argument first) and what the members read back. A style of 2 is neither 0
    // nor 1 and stays unset; only left, true, right and center choose an alignment; absent numbers stay unset.
    struct Row {
        std::vector<PushValue> arguments;
        Trace members;
    };
    // Members take arguments 1 to 6 and 9 to 12. Arguments 7, 8 and 13 in the first row show up in
    // no member. In the second row the alignment "true" reads back as "left", and in the third
    // "justify" is not accepted and reads back empty.
    const std::vector<Row> rows{
        {{Str("Serif"), Int(18), Int(255), Int(1), Int(0), Int(2), Str("u"), Str("t"), Str("center"), Int(3), Int(4),
          Int(5), Int(6)},
         {"Serif", "18", "255", "true", "false", "", "center", "3", "4", "5"}},
        {{Str("Mono"), Flt(9.5f), Int(0), Int(0), Int(1), Int(1), Int(0), Int(0), Str("true")},
         {"Mono", "9.500000", "0", "false", "true", "true", "left", "", "", ""}},
        {{Undef(), Int(12), Int(1), Int(1), Int(1), Int(1), Int(0), Int(0), Str("justify")},
         {"", "12", "1", "true", "true", "true", "", "", "", ""}},
        {{Str("Sans")}, {"Sans", "", "", "", "", "", "", "", "", ""}},
    };
    for (const Row& row : rows) {
        ActionBuilder script;
        // The first argument must lie nearest the top of the stack, so the row is pushed
        // backwards, followed by the count and then the class name.
        std::vector<PushValue> pushed(row.arguments.rbegin(), row.arguments.rend());
        pushed.push_back(Int(static_cast<int32_t>(row.arguments.size())));
        pushed.push_back(Str("TextFormat"));
        script.Push({Str("fmt")}).Push(pushed).Op(kNew).Op(kDefineLocal);
        for (const std::string& member : members)
            script.Push({Str("fmt")}).Op(kGetVariable).Push({Str(member)}).Op(kGetMember).Op(kTrace);
        script.End();
        EXPECT_EQ(RunScript(script), row.members) << row.members[0];
    }
}

TEST_F(TextFields, CreateTextFieldMakesAFieldTheHostLaysOutAndDraws)
{
    ActionBuilder script;
    // Five arguments make nothing; six make a field at (10, 20), 80 by 30.
    script.Push({Int(30), Int(80), Int(20), Int(10), Int(2), Str("short"), Int(5), Str("main")}).Op(kGetVariable);
    // The count of 5 covers "short", 2, 10, 20 and 80. The 30 pushed first is not part of the
    // call, so the height is missing.
    script.Push({Str("createTextField")}).Op(kCallMethod).Op(kPop);
    script.Push({Int(30), Int(80), Int(20), Int(10), Int(2), Str("made"), Int(6), Str("main")}).Op(kGetVariable);
    script.Push({Str("createTextField")}).Op(kCallMethod).Op(kTrace);
    script.End();
    EXPECT_EQ(RunScript(script), Trace{""});
    auto& list = static_cast<kiv::KivSpriteData&>(*main_->KivCIHGetCharacterData());
    // Exactly one child shows that the call with five arguments placed nothing.
    ASSERT_EQ(list.Children().size(), 1u);
    kiv::KivCIH* field = list.Children()[0];
    EXPECT_EQ(field->Name().View(), "made");
    // A script's depth is shifted by kScriptDepthBase, so the 2 given by the call is not the depth
    // stored.
    EXPECT_EQ(field->Depth(), kiv::kScriptDepthBase + 2);
    EXPECT_FLOAT_EQ(field->matrix.tx, 10);
    EXPECT_FLOAT_EQ(field->matrix.ty, 20);
    EXPECT_FALSE(field->placementOverridden);
    EXPECT_EQ(Read(field, "_width"), "80");
    EXPECT_EQ(Read(field, "backgroundColor"), std::to_string(0xFFFFFF));
    // An empty field is drawn without the host's layout; a field with text is laid out once and drawn.
    kiv::KivDrawDisplayList(*main_);
    EXPECT_TRUE(layouts.empty());
    Write(field, "text", S("hello"));
    drawn.clear();
    kiv::KivDrawDisplayList(*main_);
    kiv::KivDrawDisplayList(*main_);
    // Two draws, one layout request: the second draw reuses the first one's layout. The call named
    // no font, yet the request carries the movie's Plain Sans.
    EXPECT_EQ(layouts, Trace{"Plain Sans|hello"});
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "text 0"), 2);
}

TEST_F(TextFields, StaticTextGlyphsAdvanceAlongTheirLine)
{
    movie_->characters[kStatic] = kiv::KivImageCharacter{kiv::KivCharacterType::StaticText};
    kiv::KivTextRun first{kFont, {}, 10, 40, 20, {{0, 200}, {1, 100}}};
    kiv::KivTextRun sameLine{kFont, {}, 10, 40, 20, {{1, 0}}};
    kiv::KivTextRun nextLine{kFont, {}, 10, 70, 20, {{0, 0}}};
    movie_->characters[kStatic]->runs = {first, sameLine, nextLine};
    auto& list = static_cast<kiv::KivSpriteData&>(*main_->KivCIHGetCharacterData());
    ASSERT_NE(list.PlaceCharacter(*main_, kStatic, 1, QvStringC(), 0), nullptr);
    drawn.clear();
    kiv::KivDrawDisplayList(*main_);
    // Advances are twentieths of a pixel: 200 moves the pen 10; a run on the same line carries the pen on.
    const Trace glyphs(std::find(drawn.begin(), drawn.end(), "at 20 10.000000 40"), drawn.end());
    // Each glyph is followed by a return to the transform around it, scale 1 at the origin, and
    // one more such entry ends the list. Entries recorded before the first glyph are skipped by
    // the search; if it found nothing, the empty trace would fail here.
    EXPECT_EQ(glyphs, (Trace{"at 20 10.000000 40", "glyph 3", "at 1 0.000000 0", "at 20 20.000000 40", "glyph 4",
                             "at 1 0.000000 0", "at 20 25.000000 40", "glyph 4", "at 1 0.000000 0",
                             "at 20 10.000000 70", "glyph 3", "at 1 0.000000 0", "at 1 0.000000 0"}));
}

}  // namespace
}  // namespace kiv_test
