// Texture sets over texture packages: found by name (with case), loaded per entry or attached as one pack, and
// refilled in place; and material slots bound, shared and cleared through them.
#include "../layer_fixture.h"
#include "core/byte_view.h"
#include "core/image/image_record.h"
#include "core/image/memory_image.h"
#include "core/memory/heap.h"
#include "core/resource/item_codec.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "render/models/display_materials.h"
#include "render/pipelines/shader_registry.h"
#include "render/textures/palette_table.h"
#include "render/textures/texture_upload.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace render;

/// The package layout whose records stand in arrays and whose pictures have names.
constexpr uint16_t kArrayVersion = 2;

/// A texture package of named 2 x 2 32-bit pictures, each with a 16-entry palette, every byte of picture
/// i (and of its palette's entries) the given shade plus i.
std::vector<std::byte> NamedPackage(std::initializer_list<const char*> names, uint8_t shade, uint16_t side = 2)
{
    // Lays the package out as header, textures, entries, palettes, records and data, each offset
    // starting where the part before it ends. In the data, every picture is followed directly by
    // its palette: with side 2 that is 16 + 64 = 80 bytes, so picture 1 starts at dataAt + 80.
    const auto count = static_cast<uint32_t>(names.size());
    const uint32_t pixelBytes = uint32_t{side} * side * 4;
    constexpr uint32_t kPaletteBytes = 16 * 4;
    const uint32_t texturesAt = core::kMemImageHeaderSize;
    const uint32_t entriesAt = texturesAt + count * core::kMemImageTextureSize;
    const uint32_t palettesAt = entriesAt + count * core::kMemImageEntrySize;
    const uint32_t recordsAt = palettesAt + count * core::kMemImagePaletteSize;
    const uint32_t dataAt = recordsAt + count * core::kMemImageRecordSize;
    // The vector starts zeroed, so fields that are not set below read as 0 and a name shorter than
    // its record ends in zeros.
    std::vector<std::byte> bytes(dataAt + count * (pixelBytes + kPaletteBytes));
    // The view writes into the same bytes, so they must not be resized while it is in use.
    const core::ByteView view{std::span(bytes)};
    std::memcpy(bytes.data(), core::kTagMemoryImage.data(), 4);
    (void)view.SetU16(core::kMemImageVersionAt, kArrayVersion);
    for (uint8_t c = 0; c < 4; ++c)
        (void)view.SetU8(core::kMemImageChannelsAt + c, static_cast<uint8_t>(3 - c));
    (void)view.SetU16(core::kMemImageTextureCountAt, static_cast<uint16_t>(count));
    (void)view.SetU16(core::kMemImageEntryCountAt, static_cast<uint16_t>(count));
    (void)view.SetU16(core::kMemImagePaletteCountAt, static_cast<uint16_t>(count));
    (void)view.SetU32(core::kMemImageTexturesAt, texturesAt);
    (void)view.SetU32(core::kMemImageEntriesAt, entriesAt);
    (void)view.SetU32(core::kMemImagePalettesAt, palettesAt);
    (void)view.SetU32(core::kMemImageRecordsAt, recordsAt);
    // Runs beside the name loop; picture i has its place i in each of the four arrays.
    uint32_t i = 0;
    for (const char* name : names) {
        const uint32_t texture = texturesAt + i * core::kMemImageTextureSize;
        (void)view.SetU16(texture, 1);
        (void)view.SetU16(texture + 2, 1);
        (void)view.SetU16(texture + 4, static_cast<uint16_t>(i));
        (void)view.SetU16(texture + 8, static_cast<uint16_t>(i));
        const uint32_t entry = entriesAt + i * core::kMemImageEntrySize;
        const uint32_t pixels = dataAt + i * (pixelBytes + kPaletteBytes);
        (void)view.SetU16(entry + core::kEntryWidthAt, side);
        (void)view.SetU16(entry + core::kEntryHeightAt, side);
        (void)view.SetU16(entry + core::kEntryFormatAt, static_cast<uint16_t>(TextureType::Argb32));
        (void)view.SetU32(entry + core::kEntryStoredAt, pixelBytes);
        (void)view.SetU32(entry + core::kEntryDataAt, pixels);
        // Shade 0x10 gives 0x10, 0x11, 0x12 for the first three pictures, so a single byte tells a
        // test which picture it got. The shade plus the last index has to stay within a byte to
        // remain distinct.
        std::memset(bytes.data() + pixels, shade + static_cast<int>(i), pixelBytes);
        const uint32_t palette = palettesAt + i * core::kMemImagePaletteSize;
        (void)view.SetU16(palette + core::kPaletteFormatAt, static_cast<uint16_t>(core::PaletteFormat::Bits32));
        (void)view.SetU32(palette + core::kPaletteLengthAt, kPaletteBytes);
        (void)view.SetU32(palette + core::kPaletteDataAt, pixels + pixelBytes);
        std::memset(bytes.data() + pixels + pixelBytes, shade + static_cast<int>(i), kPaletteBytes);
        // Copied without a terminator; the zeroed buffer supplies it. A name must be shorter than
        // its record, or it runs into what follows.
        std::memcpy(bytes.data() + recordsAt + i * core::kMemImageRecordSize, name, std::strlen(name));
        ++i;
    }
    return bytes;
}

// Runs the texture and material modules over a 4 MiB heap, with no device started.
class DisplayMaterialsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 4 << 20}), core::ErrorCode::Ok);
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        ModelDirectoryInit(kModelDirectoryCapacity);
        MaterialPoolInit(kMaterialPoolRecords);
        MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);
        RenderRegistryInit(kRegistryPool, kRegistryTables);
        StockPassesInit();
    }
    void TearDown() override
    {
        // Stops the modules in exactly the reverse order of SetUp, with the heap last.
        StockPassesFree();
        RenderRegistryFree();
        MaterialSlotClassesFree();
        MaterialPoolFree();
        ModelDirectoryFree();
        TextureSystemShutdown();
        core::MemShutdown();
    }
};

// Follows one attached pack through lookup, reload, refill and release, with the entries keeping
// their places in the set.
TEST_F(DisplayMaterialsTest, SetsFindTheirTexturesByNameInOnePack)
{
    std::array<TextureSetEntry, 4> set{};
    set[0].name = "Helmet";
    set[1].name = "jersey";
    set[2].name = "socks";
    TextureSetAttach(NamedPackage({"helmet", "Helmet", "jersey"}, 0x10), set);
    // The search goes by the names of the entries, not of the pictures: "helmet" is in the pack,
    // but no entry is called that.
    EXPECT_EQ(TextureSetFind(set, "Helmet"), &set[0]);
    EXPECT_EQ(TextureSetFind(set, "helmet"), nullptr);  // names compare with case
    EXPECT_EQ(TextureSetFind(set, "none"), nullptr);
    ASSERT_NE(set[0].found, nullptr);
    EXPECT_EQ(ModelPartTexture(set[0].found)->pixels[0], 0x11);  // the second picture, named "Helmet"
    ASSERT_NE(set[1].found, nullptr);
    EXPECT_EQ(ModelPartTexture(set[1].found)->pixels[0], 0x12);
    // No picture has this name, so the entry stays without a texture and the others are not
    // affected.
    EXPECT_EQ(set[2].found, nullptr);

    // A reload of the same layout shows new pixels through the textures already found.
    ASSERT_TRUE(TextureSetReload(NamedPackage({"helmet", "Helmet", "jersey"}, 0x40), set));
    // Picture 2 of the new package has the shade 0x40 + 2. The entry is not looked up again, so
    // anything that holds the texture sees the new pixels.
    EXPECT_EQ(ModelPartTexture(set[1].found)->pixels[0], 0x42);

    // A refill copies one picture (and its palette) over the first entry's texture; another size is refused.
    ASSERT_TRUE(TextureSetRefill(NamedPackage({"a", "b"}, 0x70), set, 1, 1));
    // Picture 1 has the shade 0x70 + 1, in its pixels and in its palette.
    EXPECT_EQ(ModelPartTexture(set[0].found)->pixels[3], 0x71);
    EXPECT_EQ(ModelPartClut(set[0].found, 0)->entries[0], 0x71);
    // This picture is 4 x 4 against the 2 x 2 texture; the call reports false, and the old 0x71 is
    // still there afterwards.
    EXPECT_FALSE(TextureSetRefill(NamedPackage({"a"}, 0x20, 4), set, 0, 0));
    EXPECT_EQ(ModelPartTexture(set[0].found)->pixels[3], 0x71);
    // Five is past the four entries of the set as well as the one picture of the package.
    EXPECT_FALSE(TextureSetRefill(NamedPackage({"a"}, 0x20), set, 5, 0));

    // Release clears both the pack and the found pointer, so no entry keeps the address of a
    // texture that is gone.
    TextureSetReleaseEntries(set);
    EXPECT_EQ(set[0].pack, nullptr);
    EXPECT_EQ(set[1].found, nullptr);
}

TEST_F(DisplayMaterialsTest, LayersBindSharesFollowAndClearedTexturesGo)
{
    std::array<TextureSetEntry, 3> set{};
    set[0].name = "base";
    set[1].name = "over";
    TextureSetAttach(NamedPackage({"base", "over"}, 0x10), set);
    MaterialList list;
    // The slots start empty: a slot has no material until something is bound to it, as slot 1
    // shows further down.
    MaterialListInit(list, 3);

    MaterialBindEntry(list, 0, MaterialLayer::Base, set[0].found);
    const Material* material = MaterialListAt(list, 0);
    ASSERT_NE(material, nullptr);
    // Kept to compare against: the pass changes when a second layer comes and returns to this one
    // when it goes.
    const PassObject* onePass = material->pass;
    ASSERT_GE(material->slotCount, 1u);
    EXPECT_EQ(material->slots[0].texture, ModelPartTexture(set[0].found));
    EXPECT_EQ(material->slots[0].clut, ModelPartClut(set[0].found, 0));

    MaterialBindEntry(list, 0, MaterialLayer::Over, set[1].found);
    // Fetched again after the bind instead of trusting the earlier pointer, since a bind may put
    // another material in the slot.
    material = MaterialListAt(list, 0);
    ASSERT_GE(material->slotCount, 2u);
    EXPECT_NE(material->pass, onePass);  // now drawn in two passes
    EXPECT_EQ(material->slots[0].texture, ModelPartTexture(set[0].found));
    EXPECT_EQ(material->slots[1].texture, ModelPartTexture(set[1].found));
    // A null texture takes the layer away again; the base layer keeps its texture.
    MaterialBindLayer(list, 0, MaterialLayer::Over, nullptr, nullptr, 0);
    EXPECT_EQ(MaterialListAt(list, 0)->pass, onePass);  // one pass, nothing over
    EXPECT_EQ(MaterialListAt(list, 0)->slots[1].texture, nullptr);
    EXPECT_EQ(MaterialListAt(list, 0)->slots[0].texture, ModelPartTexture(set[0].found));

    MaterialList other;
    // Shorter than the list it shares from, so sharing everything has to stop at the two slots
    // that exist here.
    MaterialListInit(other, 2);
    MaterialSetShareAll(other, list);
    // Shared slots point at the very same material; nothing is copied.
    EXPECT_EQ(MaterialListAt(other, 0), MaterialListAt(list, 0));
    EXPECT_EQ(MaterialListAt(other, 1), nullptr);
    // Gives the slot a material of its own, which later changes to the shared one do not reach.
    MaterialSlotClone(other, 0);
    EXPECT_NE(MaterialListAt(other, 0), MaterialListAt(list, 0));
    // A -1 in the first place keeps the first material from being shared back into slot 0, so the
    // clone's difference remains. With a 0 there, as in the list below, slot 0 points at the
    // shared material again.
    const std::array<int16_t, 2> none{-1, 0};
    MaterialSetShareList(other, list, none);
    EXPECT_NE(MaterialListAt(other, 0), MaterialListAt(list, 0));
    const std::array<int16_t, 2> first{0, -1};
    MaterialSetShareList(other, list, first);
    EXPECT_EQ(MaterialListAt(other, 0), MaterialListAt(list, 0));

    // Takes the texture out of the materials that name it, so the set can be released without
    // leaving its address behind.
    MaterialSetClearTexture(list, ModelPartTexture(set[0].found));
    EXPECT_EQ(MaterialListAt(list, 0)->slots[0].texture, nullptr);
    // The sharing list goes first, then the list it shares from, and the textures last.
    MaterialListFree(other);
    MaterialListFree(list);
    TextureSetReleaseEntries(set);
}

TEST_F(DisplayMaterialsTest, EachEntryLoadsItsOwnItemAndAMissingOneFindsNothing)
{
    ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
    core::ResWriterDesc desc;
    // Matches the two items added below.
    desc.itemCount = 2;
    core::ResWriter writer = core::ResWriterCreate(desc);
    (void)core::ResWriterAddItem(writer, {}, NamedPackage({"one"}, 0x30), core::kStoredCodec);
    (void)core::ResWriterAddItem(writer, {}, NamedPackage({"two"}, 0x50), core::kStoredCodec);
    std::vector<std::byte> file = core::ResWriterFinish(writer);
    core::ResFileT* textures = core::ResOpenMemory(file, "textures.dat");
    ASSERT_NE(textures, nullptr);

    std::array<TextureSetEntry, 4> set{};
    // The number picks the item: 1 is the package shaded 0x50 and 0 the one shaded 0x30. The entry
    // names match no picture ("one", "two"), so loading one by one goes by item and not by name.
    set[0] = {"first", 1};
    set[1] = {"second", 0};
    set[2] = {"missing", 7};
    TextureSetLoadEach(textures, set);
    ASSERT_NE(set[0].found, nullptr);
    EXPECT_EQ(ModelPartTexture(set[0].found)->pixels[0], 0x50);
    ASSERT_NE(set[1].found, nullptr);
    EXPECT_EQ(ModelPartTexture(set[1].found)->pixels[0], 0x30);
    EXPECT_EQ(set[2].found, nullptr);
    // A missing item still leaves a pack on the entry, so release treats this entry like the
    // others.
    EXPECT_NE(set[2].pack, nullptr);  // built empty
    EXPECT_EQ(set[0].file, textures);
    // The entries are released while the file and the resource module are still open.
    TextureSetReleaseEntries(set);
    (void)core::ResClose(textures);
    (void)core::ResShutdown();
}

TEST_F(DisplayMaterialsTest, TheNullTextureIsWhiteWhileTheModuleRuns)
{
    // There is no blank texture until the module starts, and none again after it stops.
    EXPECT_EQ(DisplayNullTexture(), nullptr);
    DisplayMaterialInit();
    const TextureRecord* blank = DisplayNullTexture();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->width, 8);
    EXPECT_EQ(blank->pixels[0], 0xFF);
    DisplayMaterialShutdown();
    EXPECT_EQ(DisplayNullTexture(), nullptr);
}

/// Materials over the recording device, so that blended textures get their device copies.
class BlendedTexturesTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        Start();
        PaletteTableInit();
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        SetTextureCompression(false);
        ModelDirectoryInit(kModelDirectoryCapacity);
        MaterialPoolInit(kMaterialPoolRecords);
        MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);
        RenderRegistryInit(kRegistryPool, kRegistryTables);
        StockPassesInit();
        // Has to run before any layers are blended, because the registry of blended textures takes
        // nothing while this module is down.
        DisplayMaterialInit();
        set_[0].name = "base";
        set_[1].name = "over";
        // Every byte of the base is 0x80 (and of the over layer 0x81, until a test sets it).
        TextureSetAttach(Pictures(), set_);
        MaterialListInit(list_, 2);
    }
    void TearDown() override
    {
        // The list goes first, while the textures its materials name still exist. Some tests stop
        // the display module themselves, so the stop below can be the second one and must allow
        // that.
        MaterialListFree(list_);
        DisplayMaterialShutdown();
        TextureSetReleaseEntries(set_);
        StockPassesFree();
        RenderRegistryFree();
        MaterialSlotClassesFree();
        MaterialPoolFree();
        ModelDirectoryFree();
        TextureSystemShutdown();
        PaletteTableFree();
        LayerTest::TearDown();
    }
    static std::vector<std::byte> Pictures() { return NamedPackage({"base", "over"}, 0x80); }
    // The base is the same 0x80 picture each time; over may be null, which leaves the slot with a
    // base layer only.
    void BindBoth(size_t slot, const ModelPart* over)
    {
        MaterialBindLayer(list_, slot, MaterialLayer::Base, set_[0].found, nullptr, 0);
        MaterialBindLayer(list_, slot, MaterialLayer::Over, over, nullptr, 0);
    }
    std::array<TextureSetEntry, 4> set_{};
    MaterialList list_;
};

TEST_F(BlendedTexturesTest, TwoLayersBakeIntoOneOnePassTextureUntilTheSlotLetsItGo)
{
    // The over picture's bytes become 0x40 in place, its alpha included.
    TextureRecord* over = ModelPartTexture(set_[1].found);
    ASSERT_NE(over, nullptr);
    // Writes through the record after the package was attached; for a 2 x 2 picture of 32 bits
    // this is 16 bytes.
    std::memset(over->pixels, 0x40, TexturePixelBytes(*over));
    BindBoth(0, set_[1].found);
    const PassObject* twoPass = MaterialListAt(list_, 0)->pass;

    MaterialFlattenLayers(list_, 0);
    const Material* material = MaterialListAt(list_, 0);
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material->pass, twoPass) << "drawn in one pass";
    ASSERT_GE(material->slotCount, 1u);
    const TextureRecord* blended = material->slots[0].texture;
    ASSERT_TRUE(TextureIsBlended(blended));
    // The blended texture carries its final colours, so the slot needs no palette.
    EXPECT_EQ(material->slots[0].clut, nullptr);
    if (material->slotCount > 1) {
        EXPECT_EQ(material->slots[1].texture, nullptr) << "nothing over the base";
    }
    EXPECT_EQ(BlendedTextureCount(), 1u);
    EXPECT_NE(blended->slot, kNoSlot) << "its device copy was made";
    // 0x40 x 0x40 / 256 + 0x80 x (255 - 0x40) / 256 = 16 + 95 in each colour channel, and the alpha is opaque.
    constexpr int kExpected = 0x40 * 0x40 / 256 + 0x80 * (255 - 0x40) / 256;
    // Does not assume which byte is the alpha: a byte of 0xFF is passed over here, and the count
    // after the loop makes sure there is exactly one.
    for (int channel = 0; channel < 4; ++channel) {
        const int value = blended->pixels[channel];
        if (value != 0xFF) {
            EXPECT_NEAR(value, kExpected, 1) << "channel " << channel;
        }
    }
    EXPECT_EQ(std::count(blended->pixels, blended->pixels + 4, uint8_t{0xFF}), 1) << "one channel is the alpha";
    EXPECT_FALSE(TextureIsBlended(ModelPartTexture(set_[0].found)));

    // Empties the slot's texture as well as the registry, so the material does not go on naming a
    // freed texture.
    MaterialReleaseBlended(list_, 0);
    EXPECT_EQ(MaterialListAt(list_, 0)->slots[0].texture, nullptr);
    EXPECT_EQ(BlendedTextureCount(), 0u);
    MaterialReleaseBlended(list_, 0);  // a second time finds nothing to give back
    EXPECT_EQ(BlendedTextureCount(), 0u);
}

TEST_F(BlendedTexturesTest, SlotsThatCannotBeComposedKeepTheirMaterial)
{
    // One 4 x 4 picture, which cannot be laid over the 2 x 2 base pixel for pixel.
    std::array<TextureSetEntry, 2> large{};
    large[0].name = "big";
    TextureSetAttach(NamedPackage({"big"}, 0x20, 4), large);
    struct Case {
        const char* what;
        const ModelPart* over;
    };
    const Case cases[] = {{"an empty over layer", nullptr}, {"layers of two sizes", large[0].found}};
    for (const Case& c : cases) {
        BindBoth(1, c.over);
        // The slot must hold the same material object with the same base texture afterwards: a
        // refusal changes nothing and registers nothing.
        const Material* before = MaterialListAt(list_, 1);
        const TextureRecord* base = before->slots[0].texture;
        MaterialFlattenLayers(list_, 1);
        EXPECT_EQ(MaterialListAt(list_, 1), before) << c.what;
        EXPECT_EQ(MaterialListAt(list_, 1)->slots[0].texture, base) << c.what;
        EXPECT_EQ(BlendedTextureCount(), 0u) << c.what;
    }
    TextureSetReleaseEntries(large);
}

TEST_F(BlendedTexturesTest, TheModuleStopGivesBackEveryBlendedTexture)
{
    // Both slots have the same two layers, yet each gets a blended texture of its own, hence the
    // count of 2.
    BindBoth(0, set_[1].found);
    BindBoth(1, set_[1].found);
    MaterialFlattenLayers(list_, 0);
    MaterialFlattenLayers(list_, 1);
    EXPECT_EQ(BlendedTextureCount(), 2u);
    // Resetting a slot gives back its blended texture alone; the one in slot 0 stays registered
    // until the module stops.
    MaterialSlotReset(list_, 1);
    EXPECT_EQ(BlendedTextureCount(), 1u);
    EXPECT_EQ(MaterialListAt(list_, 1)->slots[0].texture, nullptr);
    DisplayMaterialShutdown();
    EXPECT_EQ(BlendedTextureCount(), 0u);
    // The material still names the texture the stop gave back; it is cleared before the list goes.
    MaterialSetClearTexture(list_, MaterialListAt(list_, 0)->slots[0].texture);
}

TEST_F(BlendedTexturesTest, TheRegistryHoldsUpToItsCapacityAndNothingWhileTheModuleIsDown)
{
    // One more than the registry can hold. The registry knows textures by address, so the vector
    // keeps its size for the whole test.
    std::vector<TextureRecord> textures(kBlendedTextureCapacity + 1);
    for (const TextureRecord& texture : textures)
        BlendedTextureRegister(&texture);
    EXPECT_EQ(BlendedTextureCount(), kBlendedTextureCapacity) << "the last one stays unregistered";
    BlendedTextureUnregister(&textures.back());
    EXPECT_EQ(BlendedTextureCount(), kBlendedTextureCapacity) << "one it does not hold";
    // Taking out the first one frees a single place; the others stay registered.
    BlendedTextureUnregister(&textures.front());
    EXPECT_EQ(BlendedTextureCount(), kBlendedTextureCapacity - 1);
    // Also passes the two that are no longer or never were registered, which must leave the count
    // alone and not take it below zero.
    for (const TextureRecord& texture : textures)
        BlendedTextureUnregister(&texture);
    EXPECT_EQ(BlendedTextureCount(), 0u);

    // Without the module, both calls do nothing: the count stays at 0 and unregistering finds no
    // entry.
    DisplayMaterialShutdown();
    BlendedTextureRegister(&textures.front());
    EXPECT_EQ(BlendedTextureCount(), 0u) << "no registry";
    BlendedTextureUnregister(&textures.front());
}

}  // namespace
