// The graphics options over the recording device and a settings store kept in a map: the default choice by tier,
// its once-per-adapter rule, the texture options and the display-mode list.
#include "render/device/graphics_settings.h"

#include "../layer_fixture.h"
#include "pending/render.h"
#include "render/device/device_layer.h"
#include "render/textures/textures.h"

#include <gtest/gtest.h>

#include <charconv>
#include <map>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// The option definitions as the shell's settings keep them: which table each lives in and whether its text is a
// quality name or a number.
struct OptionDef {
    std::string_view code;
    std::string_view table;
    // True means the text has to be one of the names in kLevels and the stored number is that
    // name's index. False means the text has to be a whole decimal number.
    bool quality;
};
// ConvertOption and ReadOption refuse a code that has no row here. Get and ReadInt do not consult
// the table, so a test can still read OLGT from DOPT although it has no row.
constexpr OptionDef kOptions[] = {
    {"OHLM", "SOPT", true},  {"OPLR", "SOPT", true},  {"ODET", "SOPT", true},  {"ORFD", "SOPT", true},
    {"OBBD", "SOPT", true},  {"OCGD", "SOPT", true},  {"OCOD", "SOPT", true},  {"OCHD", "SOPT", true},
    {"OSPL", "SOPT", false}, {"OSPD", "SOPT", true},  {"OSHA", "SOPT", true},  {"ORFS", "SOPT", true},
    {"OBBS", "SOPT", true},  {"OCGS", "SOPT", true},  {"OCOS", "SOPT", true},  {"OCHS", "SOPT", true},
    {"OFWF", "SOPT", false}, {"OIDE", "SOPT", true},  {"OVTR", "SOPT", true},  {"OVTC", "SOPT", true},
    {"OVTD", "SOPT", false}, {"ORSH", "SOPT", false}, {"ORSV", "SOPT", false}, {"OVBD", "SOPT", false},
    {"OFDE", "SOPT", true},  {"OSDE", "SOPT", true},  {"OSTD", "SOPT", true},
};
// The order is the encoding, because ConvertOption stores the index: "Off" is 0, "High" is 5 and
// "On" is 7. Moving a name changes the numbers the tests expect.
constexpr std::string_view kLevels[] = {"Off", "Circle", "Lowest", "Low", "Medium", "High", "Highest", "On"};

// Stands in for the shell's settings. Values sit in a map, and the counters let a test tell
// "nothing was written" from "the same value was written again".
class MapStore : public GraphicsSettingsHost {
public:
    // A column that was not written gives nullopt, which stays distinct from a stored 0.
    std::optional<int32_t> ReadInt(std::string_view table, std::string_view column) override
    {
        auto found = values.find(Key(table, column));
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
    bool WriteInt(std::string_view table, std::string_view column, int32_t value) override
    {
        // Inserts or overwrites. The counter below goes up even if the value is unchanged, so an
        // unchanged count proves that no write was attempted.
        values[Key(table, column)] = value;
        ++writes;
        return true;
    }
    // Turns option text into its table and number without storing anything. "ODET" with "High"
    // gives SOPT and 5, while "OSPL" with "8x" gives nullopt.
    std::optional<OptionValue> ConvertOption(std::string_view code, std::string_view text) override
    {
        const OptionDef* def = Find(code);
        if (def == nullptr)
            return std::nullopt;
        if (def->quality) {
            // The match is exact, including case, and the index found becomes the value.
            for (size_t i = 0; i < std::size(kLevels); ++i)
                if (kLevels[i] == text)
                    return OptionValue{std::string(def->table), static_cast<int32_t>(i)};
            return std::nullopt;
        }
        int32_t n = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        // from_chars stops at the first character it cannot use, so "8x" parses as 8 without an
        // error. Comparing end with the end of the text is what rejects the leftover "x". Empty
        // text fails through the error code.
        if (error != std::errc{} || end != text.data() + text.size())
            return std::nullopt;
        return OptionValue{std::string(def->table), n};
    }
    std::optional<OptionValue> ReadOption(std::string_view code) override
    {
        const OptionDef* def = Find(code);
        if (def == nullptr)
            return std::nullopt;
        // A known option with no stored value reads as 0, so only an unknown code gives nullopt
        // here.
        return OptionValue{std::string(def->table), ReadInt(def->table, code).value_or(0)};
    }
    bool ReadAdapterGuid(AdapterGuid& out) override
    {
        // On failure out is left untouched, even if guid holds a matching identifier.
        if (guidUnreadable)
            return false;
        out = guid;
        return true;
    }
    bool WriteAdapterGuid(const AdapterGuid& value) override
    {
        guid = value;
        ++guidWrites;
        return true;
    }
    bool WriteIniFile() override
    {
        // Nothing reaches a disk. The count shows how often the code under test asked for a save.
        ++iniWrites;
        return true;
    }
    int32_t ProcessorMhz() override { return mhz; }
    float BenchmarkScore() override { return score; }
    std::optional<WorkArea> DesktopWorkArea() override { return workArea; }

    // Gives -1 for a missing value where ReadOption gives 0, so a test that expects 0 also proves
    // the option was really stored.
    int32_t Get(std::string_view code, std::string_view table = "SOPT") { return ReadInt(table, code).value_or(-1); }

    // Keys are "TABLE.COLUMN", for example "SOPT.ODET". Tests seed values here directly, which
    // leaves the writes counter alone.
    std::map<std::string, int32_t> values;
    AdapterGuid guid{};
    bool guidUnreadable = false;
    int32_t writes = 0;
    int32_t guidWrites = 0;
    int32_t iniWrites = 0;
    // The processor speed and the score below select tier rows. The numbers expected in the first
    // test hold for these defaults, so changing either one can move the card to another row.
    int32_t mhz = 2400;
    float score = 3.2f;
    std::optional<WorkArea> workArea = WorkArea{0, 0, 1280, 1024};

private:
    static std::string Key(std::string_view table, std::string_view column)
    {
        return std::string(table) + "." + std::string(column);
    }
    // Returns a pointer into the constant table, valid for the whole run, or null for an unknown
    // code.
    static const OptionDef* Find(std::string_view code)
    {
        for (const OptionDef& def : kOptions)
            if (def.code == code)
                return &def;
        return nullptr;
    }
};

constexpr AdapterGuid kAdapter{0x11, 0x22, 0x33, 0x44, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Each test starts its own card with StartCard, which also binds the store. TearDown undoes both.
class GraphicsSettingsTest : public test::LayerTest {
protected:
    // The empty override keeps the base class's SetUp from running, so no device is started before
    // the test has chosen its formats and modes.
    void SetUp() override {}
    // A card of 64 MB with the texture formats given and the modes given, on the game's usual mixed processing.
    void StartCard(std::set<gfx::Format> extraFormats, bool cubeTextures = true,
                   std::vector<gfx::DisplayMode> modes = {})
    {
        // Extra formats are added to those the recording device already has, while a mode list
        // replaces the device's own, and only when it is not empty.
        Start([&](gfx::RecordingDevice& d) {
            d.adapter.identifier = kAdapter;
            d.textureFormats.insert(extraFormats.begin(), extraFormats.end());
            if (!modes.empty())
                d.modes = modes;
        });
        // The application's flags and the device capability flags describe the same card and are
        // set together so that they agree.
        app->hardwareVertexShaders = false;
        app->hardwareOrMixed = true;
        SetDeviceCapFlag(kCapHardwareVertexShaders, false);
        SetDeviceCapFlag(kCapHardwareVertexProcessing, true);
        SetDeviceCapFlag(kCapCubeTextures, cubeTextures);
        // The tier tables outlive a test and a forced second choice raises their rows, so without
        // this reset the results would depend on the order of the tests.
        ResetQualityTiers();
        BindGraphicsSettings(&store);
    }
    // Has to come after StartCard, which switches both of these flags off.
    void UseVertexShaders()
    {
        app->hardwareVertexShaders = true;
        SetDeviceCapFlag(kCapHardwareVertexShaders, true);
    }
    void TearDown() override
    {
        // The binding is a pointer to the store member, so it is removed before the fixture and
        // its store are destroyed.
        BindGraphicsSettings(nullptr);
        ClearDisplayModeList();
        LayerTest::TearDown();
    }
    MapStore store;
};

TEST_F(GraphicsSettingsTest, AWorkedCardGetsItsThreeTierRows)
{
    StartCard({gfx::Format::P8});
    // The expected numbers belong to the 64 MB memory row. These two checks stop the test with a
    // clear cause if the device reports memory outside 64 to 127 MB.
    ASSERT_GE(VideoMemoryMB(), 64u);
    ASSERT_LT(VideoMemoryMB(), 128u);
    ASSERT_TRUE(ChooseQualityDefaults());
    // 2400 MHz takes the 2200 row; 65 MB the 64 MB row; the score 3.2 the 3.0 row.
    EXPECT_EQ(store.Get("OPLR"), 7);
    EXPECT_EQ(store.Get("ODET"), 4);
    EXPECT_EQ(store.Get("OCHD"), 3);
    EXPECT_EQ(store.Get("OSHA"), 3);
    EXPECT_EQ(store.Get("OCOS"), 1);
    EXPECT_EQ(store.Get("OSPL"), 8);
    EXPECT_EQ(store.Get("OFWF"), 2);
    EXPECT_EQ(store.Get("OIDE"), 5);
    EXPECT_EQ(store.Get("OVTR"), 5);  // already the highest, so the memory step adds nothing
    EXPECT_EQ(store.Get("OVTC"), 0);
    EXPECT_EQ(store.Get("ORSH"), 800);
    EXPECT_EQ(store.Get("ORSV"), 600);
    EXPECT_EQ(store.Get("OVBD"), 16);
    EXPECT_EQ(store.Get("OFDE"), 5);
    EXPECT_EQ(store.Get("OSTD"), 4);
    EXPECT_EQ(store.Get("OHLM"), 7);
    // This value lives in DOPT, so the table has to be named. The default SOPT would give -1.
    EXPECT_EQ(store.Get("OLGT", "DOPT"), 5);
}

TEST_F(GraphicsSettingsTest, FirstStartChoosesOnceAndTheSameAdapterWritesNothing)
{
    StartCard({});
    ASSERT_TRUE(CheckAdapterDefaults());
    EXPECT_EQ(store.guid, kAdapter);
    EXPECT_EQ(store.iniWrites, 1);
    EXPECT_GT(store.writes, 20);
    // The count is remembered because the second check must leave it exactly as it is, not merely
    // small.
    int32_t writes = store.writes;
    ASSERT_TRUE(CheckAdapterDefaults());
    EXPECT_EQ(store.writes, writes);
    EXPECT_EQ(store.iniWrites, 1);
    // A saved identifier that cannot be read counts as none, so the defaults are chosen again.
    store.guidUnreadable = true;
    // store.guid still equals the adapter here, so the failed read alone causes the new choice and
    // the second save.
    ASSERT_TRUE(CheckAdapterDefaults());
    EXPECT_EQ(store.iniWrites, 2);
}

TEST_F(GraphicsSettingsTest, WithoutCubeTexturesHelmetMapsAreDroppedAtEveryStart)
{
    StartCard({}, false);
    // The saved identifier matches, so no defaults are chosen and the one change comes from the
    // missing cube textures.
    store.guid = kAdapter;
    store.values["SOPT.OHLM"] = 7;
    ASSERT_TRUE(CheckAdapterDefaults());
    EXPECT_EQ(store.Get("OHLM"), 0);
    EXPECT_EQ(store.iniWrites, 1);
    ASSERT_TRUE(CheckAdapterDefaults());
    EXPECT_EQ(store.iniWrites, 1);  // nothing was set, so nothing changed
}

TEST_F(GraphicsSettingsTest, AForcedSecondChoiceRaisesTheAdjustedRowsAgain)
{
    StartCard({});
    UseVertexShaders();
    store.mhz = 1000;  // 1500 with vertex programs: the 1200 row
    // With a matching identifier, only the forced request makes the check choose again.
    store.guid = kAdapter;
    ForceQualityDefaults();
    ASSERT_TRUE(CheckAdapterDefaults());
    EXPECT_EQ(store.Get("ODET"), 4);
    EXPECT_EQ(store.Get("OSHA"), 1);
    EXPECT_EQ(store.Get("OSPL"), 16);
    // Vertex programs lift the default size to 1024 x 768 past the 800 x 600 limit.
    EXPECT_EQ(store.Get("ORSH"), 1024);
    ForceQualityDefaults();
    ASSERT_TRUE(CheckAdapterDefaults());
    // The first choice left its raise in the tier rows and the second adds to it: detail goes 4 to
    // 5, OSHA 1 to 2 and OSPL 16 to 24.
    EXPECT_EQ(store.Get("ODET"), 5);
    EXPECT_EQ(store.Get("OSHA"), 2);
    EXPECT_EQ(store.Get("OSPL"), 24);
    // The raised detail is kept in the shared row itself, not just in the store.
    EXPECT_EQ(ProcessorTiers()[1].detail, 5);
}

TEST_F(GraphicsSettingsTest, CompressionWithoutBlockFormatsFallsBackByPaletteSupport)
{
    struct Case {
        std::set<gfx::Format> formats;
        int32_t compression;
        int32_t depth;
    };
    // With both block formats compression is 7, "On" in kLevels, and the depth stays 0. With only
    // the palette format both are 0. With neither, compression is 0 and the depth becomes 16.
    const Case cases[] = {
        {{gfx::Format::Dxt1, gfx::Format::Dxt3}, 7, 0},
        {{gfx::Format::P8}, 0, 0},
        {{}, 0, 16},
    };
    for (const Case& c : cases) {
        StartCard(c.formats);
        store.score = 0.1f;  // a score that small counts the card as 8 MB: the compressed row
        ASSERT_TRUE(ChooseQualityDefaults());
        EXPECT_EQ(store.Get("OVTC"), c.compression);
        EXPECT_EQ(store.Get("OVTD"), c.depth);
        // Ends this case's device so that the next StartCard begins afresh. The framework calls
        // TearDown again after the body, so it has to stand two calls in a row. The store's values
        // are not cleared between cases.
        TearDown();
    }
}

TEST_F(GraphicsSettingsTest, TheDefaultSizeStepsDownToTheWorkArea)
{
    StartCard({});
    struct Case {
        std::optional<WorkArea> area;
        int32_t width;
        int32_t height;
    };
    // Each case starts from 1024 x 768, and even an unknown or roomy area ends at 800 x 600. Only
    // the width causes a step down: 570 rows still keep 800 x 600, while 770 columns give 640 x
    // 480.
    const Case cases[] = {
        {std::nullopt, 800, 600},
        {WorkArea{0, 0, 1280, 1024}, 800, 600},
        {WorkArea{0, 0, 800, 570}, 800, 600},
        {WorkArea{0, 0, 770, 1024}, 640, 480},
        {WorkArea{0, 0, 600, 400}, 800, 600},  // narrower than every step: left as it was
    };
    for (const Case& c : cases) {
        store.workArea = c.area;
        // The function changes both numbers in place, so they are set anew for each case.
        int32_t width = 1024;
        int32_t height = 768;
        LimitDefaultResolution(width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(GraphicsSettingsTest, TextureOptionsReachTheDeviceLayer)
{
    StartCard({gfx::Format::Dxt1, gfx::Format::Dxt3});
    struct Case {
        int32_t depth;
        int32_t compression;
        int32_t resolution;
        TextureDepthMode mode;
        bool compressed;
        int32_t bias;
    };
    // Compression 1 and 7 both switch it on, so it is not only "On" that counts. Depth 0 leaves
    // the choice automatic. The bias is not the stored resolution: 0 gives 2, 2 gives 0 and 5
    // gives 1.
    const Case cases[] = {
        {16, 7, 0, TextureDepthMode::Bits16, true, 2},
        {32, 0, 2, TextureDepthMode::Bits32, false, 0},
        {0, 1, 5, TextureDepthMode::Automatic, true, 1},
    };
    for (const Case& c : cases) {
        store.values["SOPT.OVTD"] = c.depth;
        store.values["SOPT.OVTC"] = c.compression;
        store.values["SOPT.OVTR"] = c.resolution;
        // Changing the store alone is not enough; this call carries the three options over to the
        // device layer.
        ASSERT_TRUE(ReadTextureOptions());
        EXPECT_EQ(TextureDepthModeSetting(), c.mode);
        EXPECT_EQ(TextureCompression(), c.compressed);
        EXPECT_EQ(render::TextureLevelBias(), c.bias);
    }
}

TEST_F(GraphicsSettingsTest, TheModeListOffersWhatTheCardShowsAndHoldsMemoryFor)
{
    auto mode = [](uint32_t w, uint32_t h, gfx::Format f) { return gfx::DisplayMode{w, h, 60, f}; };
    StartCard({}, true,
              {mode(640, 480, gfx::Format::R5G6B5), mode(800, 600, gfx::Format::R5G6B5),
               mode(1024, 768, gfx::Format::R5G6B5), mode(1024, 768, gfx::Format::X8R8G8B8),
               mode(1600, 1200, gfx::Format::X8R8G8B8), mode(2048, 1536, gfx::Format::X8R8G8B8)});
    BuildDisplayModeList();
    // Six modes go in and four come out: 800 x 600 x 16, 1024 x 768 in 16 and 32 bits, and 1600 x
    // 1200 x 32. The smallest and the largest are left out.
    ASSERT_EQ(DisplayModeCount(), 4);
    EXPECT_EQ(DisplayModeText(0), "800x600x16");
    EXPECT_EQ(DisplayModeText(3), "1600x1200x32");
    // A list position is not a table index: position 2 is entry 3. A position past the end gives
    // kDisplayModeEntries, and its text is empty.
    EXPECT_EQ(DisplayModeIndex(2), 3);
    EXPECT_EQ(DisplayModeIndex(4), kDisplayModeEntries);
    EXPECT_EQ(DisplayModeText(4), "");
    EXPECT_EQ(DisplayModeAt(19).available, 0);

    DefaultResolution resolution;
    ASSERT_TRUE(WriteDefaultResolution(resolution));
    EXPECT_EQ(resolution.refresh, 60);
    EXPECT_EQ(SavedDisplayModePosition(), 1);  // 1024 x 768 x 16 comes after 800 x 600 x 16
    store.values["SOPT.OVBD"] = 32;
    EXPECT_EQ(SavedDisplayModePosition(), 2);
    // No mode is 999 wide, and a saved size without a match gives position 0, the same answer as
    // for the first mode.
    store.values["SOPT.ORSH"] = 999;
    EXPECT_EQ(SavedDisplayModePosition(), 0);

    // Without hardware processing the card counts as 16 MB: the 32-bit 1600 x 1200 mode needs 32.
    app->hardwareOrMixed = false;
    // The list is built again after the flag changes, so that the new memory limit is applied to
    // it.
    BuildDisplayModeList();
    EXPECT_EQ(DisplayModeCount(), 3);
    ClearDisplayModeList();
    EXPECT_EQ(DisplayModeCount(), 0);
}

TEST(GraphicsSettingsNames, QualityNamesAndRejectedOptions)
{
    EXPECT_EQ(QualityName(0), "Off");
    EXPECT_EQ(QualityName(7), "On");
    EXPECT_EQ(QualityName(8), "(unknown)");
    EXPECT_EQ(QualityName(-1), "(unknown)");
    // No fixture is used here, so the test binds a local store and has to unbind it before the
    // store goes out of scope.
    MapStore store;
    BindGraphicsSettings(&store);
    // The three refusals cover an unknown code, a name that is not in kLevels and a number with
    // text after it. The write count then proves that none of them reached WriteInt.
    EXPECT_FALSE(WriteOptionText("XXXX", "On"));
    EXPECT_FALSE(WriteOptionText("ODET", "Loud"));
    EXPECT_FALSE(WriteOptionText("OSPL", "8x"));
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(WriteOptionText("ODET", "High"));
    EXPECT_EQ(store.Get("ODET"), 5);
    BindGraphicsSettings(nullptr);
    // The same text was accepted a moment ago; with no store bound the write reports failure.
    EXPECT_FALSE(WriteOptionText("ODET", "High"));
}

}  // namespace
