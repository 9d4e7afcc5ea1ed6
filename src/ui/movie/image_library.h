// Image libraries: numbered slots, each bound to a resource file of pictures that the movies address by library
// and item number and that the 3D views draw. An item's picture is read on its first use and dropped after its
// last; a library may instead read every item at open, read items in the background (the picture is then made on
// the next poll, never during the acquire), or be one item of a pack opened as a file of pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/screen/loading_pictures.h"

namespace core {
struct ResFileT;
}

namespace ui {

enum class UiImageLibraryKind : int8_t {
    Closed = -1,
    OnFirstUse = 0,
    AllAtOpen = 1,
    Background = 2,
    PackItem = 3,
};

enum class UiImageLoadState : uint8_t {
    Idle = 0,
    Loading = 1,
    Waiting = 2,
};

inline constexpr int32_t kNoLibraryNumber = -1;

/// A picture of a library: the item's bytes, as the renderer makes a texture of them.
struct UiLibraryImage {
    std::vector<std::byte> bytes;
    /// The item's picture as a texture of the device, made with the image while a device is up; none without one,
    /// or when the item does not hold a picture the device can take.
    std::shared_ptr<render::LoadingPictureSet> pictures;

    /// The texture the image is drawn with, and its size; null while there is none.
    [[nodiscard]] platform::gfx::Texture* Texture() const;
};

/// Reads a whole file of the game; none when it is missing.
using UiFileReader = std::function<std::optional<std::vector<std::byte>>(std::string_view)>;
/// Told when an item's picture has been made: library number, item, picture.
using UiImageLoadedHook = std::function<void(int32_t, uint32_t, const UiLibraryImage&)>;

class UiImageLibrary {
public:
    UiImageLibrary() = default;
    ~UiImageLibrary();
    UiImageLibrary(const UiImageLibrary&) = delete;
    UiImageLibrary& operator=(const UiImageLibrary&) = delete;

    /// Binds the library to a file (or, for a pack item, to that item of the pack); false, and the library closed,
    /// when the file or item cannot be read. A library already open is closed first.
    [[nodiscard]] bool Open(int32_t number, std::string_view fileName, UiImageLibraryKind kind, uint32_t item,
                            const UiFileReader& reader, UiImageLoadedHook onLoaded = {});
    /// Raises the item's use count; the first use makes its picture, or starts its background read.
    void Acquire(uint32_t item);
    /// Lowers the item's use count; the last release drops its picture. A release past zero does nothing.
    void Release(uint32_t item);
    /// Makes the pictures of background reads that have completed.
    void Poll();
    /// Releases each item in use once, from the last to the first, and lets the file go.
    void Close();
    /// The item's picture; null while it is not made or the item is not there.
    [[nodiscard]] const UiLibraryImage* Image(uint32_t item) const;
    [[nodiscard]] int16_t Uses(uint32_t item) const;
    [[nodiscard]] UiImageLoadState LoadState(uint32_t item) const;
    [[nodiscard]] int32_t Number() const { return number_; }
    [[nodiscard]] UiImageLibraryKind Kind() const { return kind_; }
    [[nodiscard]] uint32_t ItemCount() const { return static_cast<uint32_t>(items_.size()); }

private:
    struct Item {
        int16_t uses = 0;
        std::optional<UiLibraryImage> image;
        UiImageLoadState state = UiImageLoadState::Idle;
    };
    void MakeImage(uint32_t item);

    int32_t number_ = kNoLibraryNumber;
    std::vector<Item> items_;
    std::vector<std::byte> fileBytes_;
    core::ResFileT* file_ = nullptr;
    UiImageLibraryKind kind_ = UiImageLibraryKind::Closed;
    UiImageLoadedHook onLoaded_;
};

/// The host's numbered library slots, as many as the interface asks for; their number never changes while open.
class UiImageLibraries {
public:
    void Create(int32_t count);
    void Destroy();
    /// The library in that slot; null for a slot out of range.
    [[nodiscard]] UiImageLibrary* At(int32_t library);
    [[nodiscard]] int32_t Count() const { return count_; }
    /// Makes the pictures of every library's completed background reads.
    void Poll();

private:
    std::unique_ptr<UiImageLibrary[]> libraries_;
    int32_t count_ = 0;
};

}  // namespace ui
