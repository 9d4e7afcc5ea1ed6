#include "franchise/records/services/screenshots.h"

#include "franchise/data/game_state.h"
#include "franchise/season/hooks.h"

#include <optional>

namespace franchise {

namespace {

constexpr int32_t kNoPicture = -1;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
/// Eight bytes between the headers and the pixels, which readers skip by the pixels' offset.
constexpr size_t kPixelGap = 8;
constexpr size_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize + kPixelGap;
constexpr uint16_t kBitmapMagic = 0x4D42;  // "BM"
constexpr uint16_t kPlanes = 1;
constexpr uint16_t kBitsPerPixel = 24;
constexpr size_t kBytesPerPixel = 3;
constexpr size_t kRowAlignment = 4;

struct ScreenshotState {
    std::optional<ScreenshotRequestData> pending;
};

ScreenshotState state;

class LittleEndian {
public:
    explicit LittleEndian(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    void U16(uint16_t value)
    {
        bytes_.push_back(static_cast<uint8_t>(value));
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }

private:
    std::vector<uint8_t>& bytes_;
};

}  // namespace

std::vector<uint8_t> BmpImageCreate(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return {};
    const size_t rowBytes = size_t{width} * kBytesPerPixel;
    const size_t stride = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const size_t pixelBytes = stride * height;
    const size_t offset = kPixelOffset;
    if (offset + pixelBytes > UINT32_MAX)
        return {};
    std::vector<uint8_t> file;
    file.reserve(offset + pixelBytes);
    LittleEndian out(file);
    out.U16(kBitmapMagic);
    out.U32(static_cast<uint32_t>(offset + pixelBytes));
    out.U32(0);
    out.U32(static_cast<uint32_t>(offset));
    out.U32(kInfoHeaderSize);
    out.U32(width);
    out.U32(height);  // positive: the rows run from the bottom
    out.U16(kPlanes);
    out.U16(kBitsPerPixel);
    out.U32(0);  // no compression
    out.U32(static_cast<uint32_t>(pixelBytes));
    // The resolution and the colour counts are 0, and the gap after them is zero too.
    file.resize(offset + pixelBytes, 0);
    return file;
}

std::vector<uint8_t> BmpExportImage(const FramePicture& picture)
{
    const size_t rowBytes = size_t{picture.width} * kBytesPerPixel;
    if (picture.rgb.size() != rowBytes * picture.height)
        return {};
    std::vector<uint8_t> file = BmpImageCreate(picture.width, picture.height);
    if (file.empty())
        return {};
    const size_t stride = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    uint8_t* target = file.data() + kPixelOffset;
    for (size_t row = picture.height; row-- > 0; target += stride) {
        const uint8_t* pixel = &picture.rgb[row * rowBytes];
        for (size_t x = 0; x < picture.width; ++x, pixel += kBytesPerPixel) {
            target[x * kBytesPerPixel] = pixel[2];
            target[x * kBytesPerPixel + 1] = pixel[1];
            target[x * kBytesPerPixel + 2] = pixel[0];
        }
    }
    return file;
}

void ScreenshotRequest(uint32_t width, uint32_t height, bool scale, bool filter)
{
    state.pending = ScreenshotRequestData{width, height, scale, scale && filter};
    // The picture is taken once the next frame is finished, outside the window's message handling. Refused only
    // while no frame binds the call, and then the request stays pending for the next ScreenshotRunPending; a picture
    // that could not be had or saved answers -1, which a key press has nobody to give to (the press is not repeated).
    (void)Shell().DeferredCallbackSet([](int32_t) { (void)ScreenshotRunPending(); }, 0, true);
}

void ScreenshotKeyDown(uint32_t virtualKey)
{
    if (virtualKey == kScreenshotKey && !IsOnlineMatchMode())
        ScreenshotRequest(0, 0, false, false);
}

int32_t ScreenshotRunPending()
{
    const std::optional<ScreenshotRequestData> request = std::exchange(state.pending, std::nullopt);
    return request ? ScreenshotCapture(*request) : kNoPicture;
}

int32_t ScreenshotCapture(const ScreenshotRequestData& request)
{
    const uint32_t width = request.scale ? request.width : 0;
    const uint32_t height = request.scale ? request.height : 0;
    const std::optional<FramePicture> picture = Shell().CaptureFrame(width, height, request.filtered);
    return picture ? ScreenshotSave(*picture) : kNoPicture;
}

int32_t ScreenshotSave(const FramePicture& picture)
{
    const std::vector<uint8_t> file = BmpExportImage(picture);
    if (file.empty())
        return kNoPicture;
    const std::span<const char> bytes(reinterpret_cast<const char*>(file.data()), file.size());
    return Shell().SaveReportFile(kScreenshotFileType, {}, {}, bytes);
}

}  // namespace franchise
