// Screenshots: the bitmap file of a picture reads back as the picture, and each save asks the file manager for the
// next free screenshot name.
#include "franchise/records/services/screenshots.h"
#include "franchise/season/hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace franchise {
namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(Screenshots, BitmapRowsRunFromTheBottomInBlueGreenRedPaddedToFourBytes)
{
    // Two rows of three pixels: red, green, blue on top; white, black, grey below.
    FramePicture picture{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128}};
    const std::vector<uint8_t> file = BmpExportImage(picture);
    const size_t stride = 12;  // nine bytes of pixels, three of padding
    const size_t pixels = 62;  // the headers and the eight bytes that readers skip
    ASSERT_EQ(file.size(), pixels + 2 * stride);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Read32(file, 2), file.size());
    EXPECT_EQ(Read32(file, 10), pixels);
    EXPECT_EQ(Read32(file, 14), 40u);
    EXPECT_EQ(Read32(file, 18), 3u);
    EXPECT_EQ(Read32(file, 22), 2u);
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(Read32(file, 30), 0u);
    EXPECT_EQ(Read32(file, 34), 2 * stride);
    EXPECT_TRUE(std::all_of(file.begin() + 38, file.begin() + pixels, [](uint8_t b) { return b == 0; }))
        << "no resolution, no colour counts, and a zero gap";
    const auto first = file.begin() + static_cast<std::ptrdiff_t>(pixels);
    const std::vector<uint8_t> bottom(first, first + static_cast<std::ptrdiff_t>(stride));
    const std::vector<uint8_t> top(first + static_cast<std::ptrdiff_t>(stride), file.end());
    EXPECT_EQ(bottom, (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}));
    EXPECT_EQ(top, (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));

    EXPECT_TRUE(BmpExportImage({0, 0, {}}).empty());
    EXPECT_TRUE(BmpExportImage({2, 2, std::vector<uint8_t>(11)}).empty());  // fewer bytes than its size
}

struct SavedFiles final : ShellHooks {
    int32_t SaveReportFile(uint32_t type, std::string_view directory, std::string_view name,
                           std::span<const char> bytes) override
    {
        saves.push_back({type, std::string(directory), std::string(name), bytes.size()});
        return result;
    }
    struct Save {
        uint32_t type;
        std::string directory;
        std::string name;
        size_t size;
    };
    std::vector<Save> saves;
    int32_t result = 0;
};

TEST(Screenshots, EachSaveTakesTheNextNumberedNameAndReportsTheFileManagersResult)
{
    SavedFiles files;
    ShellHooks* previous = BoundHooks().shell;
    BoundHooks().shell = &files;
    const FramePicture picture{1, 1, {1, 2, 3}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ScreenshotSave(picture), 0);
    files.result = 7;  // no room left on the disk
    EXPECT_EQ(ScreenshotSave(picture), 7);
    ASSERT_EQ(files.saves.size(), 4u);
    for (const SavedFiles::Save& save : files.saves) {
        EXPECT_EQ(save.type, kScreenshotFileType);
        EXPECT_TRUE(save.name.empty());  // the file manager numbers it in its folder
        EXPECT_EQ(save.size, 62u + 4u);
    }

    // Without a picture of the frame nothing is saved.
    ScreenshotKeyDown(kScreenshotKey);
    EXPECT_EQ(ScreenshotRunPending(), -1);
    EXPECT_EQ(files.saves.size(), 4u);
    BoundHooks().shell = previous;
}

/// A window whose frame can be taken, and whose frame end runs what was set for it.
struct FramedWindow final : ShellHooks {
    int32_t SaveReportFile(uint32_t type, std::string_view, std::string_view, std::span<const char>) override
    {
        saved.push_back(type);
        return 0;
    }
    std::optional<FramePicture> CaptureFrame(uint32_t, uint32_t, bool) override
    {
        return FramePicture{1, 1, {9, 9, 9}};
    }
    bool DeferredCallbackSet(void (*set)(int32_t), int32_t setValue, bool setOnce) override
    {
        call = set;
        value = setValue;
        once = setOnce;
        return true;
    }
    void EndFrame()
    {
        if (call == nullptr)
            return;
        void (*run)(int32_t) = call;
        if (once)
            call = nullptr;
        run(value);
    }
    std::vector<uint32_t> saved;
    void (*call)(int32_t) = nullptr;
    int32_t value = 0;
    bool once = false;
};

TEST(Screenshots, TheKeyTakesThePictureAtTheEndOfTheNextFrameOnce)
{
    FramedWindow window;
    ShellHooks* previous = BoundHooks().shell;
    BoundHooks().shell = &window;
    ScreenshotKeyDown(kScreenshotKey + 1);  // another key asks for nothing
    EXPECT_EQ(window.call, nullptr);
    ScreenshotKeyDown(kScreenshotKey);
    EXPECT_TRUE(window.saved.empty()) << "nothing is taken inside the window's message handling";
    ASSERT_NE(window.call, nullptr);
    EXPECT_TRUE(window.once);
    window.EndFrame();
    EXPECT_EQ(window.saved, std::vector<uint32_t>{kScreenshotFileType});
    window.EndFrame();
    EXPECT_EQ(window.saved.size(), 1u) << "one press, one file";
    BoundHooks().shell = previous;
}

}  // namespace
}  // namespace franchise
