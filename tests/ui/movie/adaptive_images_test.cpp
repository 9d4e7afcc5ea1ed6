// Game pictures in movies: slots are claimed and freed, the slot id is read once, a changed picture is drawn from
// the next frame on and fades in over its frames, and every acquired picture is released again.
#include <gtest/gtest.h>

#include <vector>

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "ui/movie/adaptive_images.h"

namespace {

// Leaves colours as they are, so with the opaque white below a drawn alpha is the slot's fade and
// nothing else.
constexpr ui::ColourTransform kPlain{1, 1, 1, 1, 0, 0, 0, 0};
constexpr uint32_t kWhite = 0xFFFFFFFF;

TEST(AdaptiveImages, ParametersNameSlotLibraryAndItem)
{
    // The keys may come in any order, and an unknown one such as _other is passed over. A key that
    // is absent, or has no value like the bare _nID, leaves its field at the "none" constant.
    const struct {
        const char* text;
        int32_t slot;
        int16_t library;
        uint16_t item;
    } cases[] = {
        {"_nID=3&_nLib=2&_nItem=7", 3, 2, 7},
        {"_nItem=9&_other=x&_nID=1", 1, ui::kNoImageLibrary, 9},
        {"", ui::kNoAdaptiveSlot, ui::kNoImageLibrary, ui::kNoImageItem},
        {"_nID&_nLib=4&", ui::kNoAdaptiveSlot, 4, ui::kNoImageItem},
    };
    for (const auto& c : cases) {
        const ui::AdaptiveRequest request = ui::ParseAdaptiveParameters(c.text);
        EXPECT_EQ(request.slot, c.slot) << c.text;
        EXPECT_EQ(request.library, c.library) << c.text;
        EXPECT_EQ(request.item, c.item) << c.text;
    }
}

TEST(AdaptiveImages, SlotsAreClaimedInTurnAndTheIdIsReadOnce)
{
    ui::AdaptiveImageManager images;
    // Two slots are enough to run out on the third init. No libraries are given, since nothing is
    // drawn here.
    images.Create(2, nullptr);
    images.Command("init");
    EXPECT_EQ(images.GetValue("adaptImageID"), 0);
    EXPECT_EQ(images.GetValue("adaptImageID"), ui::kNoAdaptiveSlot) << "the id is handed out once";
    EXPECT_FALSE(images.GetValue("adaptImageSize")) << "other names are not answered";
    images.Command("init");
    EXPECT_EQ(images.Current(), 1);
    images.Command("init");
    EXPECT_EQ(images.Current(), ui::kNoAdaptiveSlot) << "every slot is in use";

    // The failed init left no slot current, so slot 0 has to be selected by hand before shutdown
    // can free it.
    EXPECT_TRUE(images.SetValue("adaptImageID", "0"));
    images.Command("shutdown");
    EXPECT_FALSE(images.Slot(0)->inUse);
    images.Command("init");
    EXPECT_EQ(images.Current(), 0) << "the freed slot is the next one claimed";
    EXPECT_FALSE(images.SetValue("volume", "3"));
}

TEST(AdaptiveImages, AChangedPictureIsDrawnNextFrameAndFadesInOverItsFrames)
{
    constexpr int16_t kLibrary = 5;
    // The heap comes up before the resource system, and the end of the test takes them down in the
    // opposite order.
    ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20}), core::ErrorCode::Ok);
    ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
    core::ResWriter writer = core::ResWriterCreate({3});
    // Four bytes are taken from each name: "zero" without its terminator, "one" and "two" with
    // theirs.
    for (const char* picture : {"zero", "one", "two"})
        ASSERT_GT(core::ResWriterAddItem(writer, {}, std::as_bytes(std::span(picture, 4)), 0), 0u);
    const std::vector<std::byte> file = core::ResWriterFinish(writer);
    ui::UiImageLibraries libraries;
    // Libraries are indexed by number, so number 5 needs six entries.
    libraries.Create(kLibrary + 1);
    // The name is ignored: whatever is asked for, a copy of the one file built above is returned.
    const ui::UiFileReader reader = [&](std::string_view) { return std::optional(file); };
    ASSERT_TRUE(libraries.At(kLibrary)->Open(kLibrary, "pictures.dat", ui::UiImageLibraryKind::OnFirstUse, 0, reader));
    ui::UiImageLibrary& library = *libraries.At(kLibrary);
    ui::AdaptiveImageManager images;
    images.Create(4, &libraries);
    images.Command("init");
    // These settings go to the slot that init has just made current, slot 0. The vertex is chosen
    // before its U, which the draws below report as u1.
    ASSERT_TRUE(images.SetValue("adaptImageFadeFrames", "4"));
    ASSERT_TRUE(images.SetValue("adaptImageVtxId", "1"));
    ASSERT_TRUE(images.SetValue("adaptImageU", "0.5"));

    EXPECT_FALSE(images.DrawInstance(kPlain, kWhite, "_nID=0&_nLib=5&_nItem=1")) << "acquired, shown from next frame";
    EXPECT_EQ(library.Uses(1), 1);
    std::vector<uint32_t> alphas;
    // Six frames cover the four fading steps and two more, to show that the alpha stays at 255.
    for (int frame = 0; frame < 6; ++frame) {
        const std::optional<ui::AdaptiveDraw> drawn = images.DrawInstance(kPlain, kWhite, "_nID=0&_nLib=5&_nItem=1");
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->item, 1);
        EXPECT_FLOAT_EQ(drawn->u1, 0.5f);
        alphas.push_back(drawn->argb >> 24);
    }
    // 255 times 1/5, 2/5, 3/5 and 4/5, then the whole.
    EXPECT_EQ(alphas, (std::vector<uint32_t>{51, 102, 153, 204, 255, 255}));

    // This call switches the slot to item 2 but still returns item 1, whose use it has already
    // given back when it returns.
    const std::optional<ui::AdaptiveDraw> last = images.DrawInstance(kPlain, kWhite, "_nID=0&_nLib=5&_nItem=2");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->item, 1) << "the old picture is drawn once more";
    EXPECT_EQ(library.Uses(1), 0);
    const std::optional<ui::AdaptiveDraw> next = images.DrawInstance(kPlain, kWhite, "_nID=0&_nLib=5&_nItem=2");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->item, 2);
    EXPECT_EQ(next->argb >> 24, 51u) << "the new picture fades in again";

    ASSERT_TRUE(images.SetValue("adaptImageID", "0"));
    images.Command("shutdown");
    EXPECT_EQ(library.Uses(2), 0) << "freeing the slot releases its picture";
    EXPECT_FALSE(images.DrawInstance(kPlain, kWhite, "_nID=9&_nLib=5&_nItem=2")) << "a slot out of range";
    // The locals' own destructors run only after the heap is shut down, so both are emptied here,
    // the manager first because it was given a pointer to the libraries.
    images.Destroy();
    libraries.Destroy();
    (void)core::ResShutdown();
    core::MemShutdown();
}

}  // namespace
