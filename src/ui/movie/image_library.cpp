#include "ui/movie/image_library.h"

#include <algorithm>
#include <string>

#include "core/resource/resource_file.h"
#include "render/device/device_layer.h"

namespace ui {

platform::gfx::Texture* UiLibraryImage::Texture() const
{
    return pictures ? pictures->Pictures().front().texture : nullptr;
}

UiImageLibrary::~UiImageLibrary()
{
    Close();
}

bool UiImageLibrary::Open(int32_t number, std::string_view fileName, UiImageLibraryKind kind, uint32_t item,
                          const UiFileReader& reader, UiImageLoadedHook onLoaded)
{
    Close();
    std::optional<std::vector<std::byte>> bytes = reader ? reader(fileName) : std::nullopt;
    if (!bytes)
        return false;
    if (kind == UiImageLibraryKind::PackItem) {
        // The pack is needed only to take the item out; the library then keeps the item alone.
        core::ResFileT* pack = core::ResOpenMemory(*bytes, fileName);
        if (!pack)
            return false;
        const uint32_t size = item < core::ResItemCount(pack) ? core::ResGetItemSize(pack, item) : 0;
        fileBytes_.resize(size);
        const bool read = size != 0 && core::ResLoadItemInto(pack, item, fileBytes_) != nullptr;
        (void)core::ResClose(pack);
        if (!read) {
            fileBytes_.clear();
            return false;
        }
    } else {
        fileBytes_ = std::move(*bytes);
    }
    // The resource library knows open files by name: an item of a pack goes under a name of its own, or a later
    // opening of the pack (another library of the same file) would be handed this item in its place.
    const std::string openName = kind == UiImageLibraryKind::PackItem
                                     ? std::string(fileName) + "#" + std::to_string(item)
                                     : std::string(fileName);
    file_ = core::ResOpenMemory(fileBytes_, openName);
    if (!file_) {
        fileBytes_.clear();
        return false;
    }
    number_ = number;
    kind_ = kind;
    onLoaded_ = std::move(onLoaded);
    items_.assign(core::ResItemCount(file_), Item{});
    if (kind_ == UiImageLibraryKind::AllAtOpen) {
        for (uint32_t i = 0; i < items_.size(); ++i)
            Acquire(i);
    }
    for (Item& each : items_)
        each.state = UiImageLoadState::Idle;
    return true;
}

void UiImageLibrary::MakeImage(uint32_t item)
{
    UiLibraryImage image;
    image.bytes.resize(core::ResGetItemSize(file_, item));
    if (image.bytes.empty() || !core::ResLoadItemInto(file_, item, image.bytes))
        return;  // an unreadable item stays without a picture, as a missing one does
    // The texture is made where the picture is, on the thread that draws; a picture the device cannot take stays
    // without one and draws nothing, as a missing picture does.
    if (render::LayerDevice()) {
        auto pictures = std::make_shared<render::LoadingPictureSet>();
        if (pictures->Load(image.bytes) && !pictures->Pictures().empty())
            image.pictures = std::move(pictures);
    }
    items_[item].image = std::move(image);
    if (onLoaded_)
        onLoaded_(number_, item, *items_[item].image);
}

void UiImageLibrary::Acquire(uint32_t item)
{
    if (item >= items_.size())
        return;
    Item& entry = items_[item];
    if (++entry.uses != 1)
        return;
    if (kind_ != UiImageLibraryKind::Background) {
        MakeImage(item);
        return;
    }
    if (entry.state == UiImageLoadState::Idle && !entry.image)
        entry.state = UiImageLoadState::Loading;
}

void UiImageLibrary::Poll()
{
    for (uint32_t i = 0; i < items_.size(); ++i) {
        Item& entry = items_[i];
        // A background read started by an acquire has completed by the next poll; its picture is made here, on
        // the thread that draws, never inside the acquire.
        if (entry.state == UiImageLoadState::Loading)
            entry.state = UiImageLoadState::Waiting;
        if (entry.state == UiImageLoadState::Waiting) {
            MakeImage(i);
            entry.state = UiImageLoadState::Idle;
        }
    }
}

void UiImageLibrary::Release(uint32_t item)
{
    if (item >= items_.size() || items_[item].uses == 0)
        return;
    Item& entry = items_[item];
    if (--entry.uses != 0)
        return;
    // A read still under way is abandoned; a made picture is dropped.
    entry.image.reset();
    entry.state = UiImageLoadState::Idle;
}

void UiImageLibrary::Close()
{
    for (uint32_t i = static_cast<uint32_t>(items_.size()); i-- > 0;) {
        if (items_[i].uses != 0)
            Release(i);
    }
    items_.clear();
    if (file_)
        (void)core::ResClose(file_);
    file_ = nullptr;
    fileBytes_.clear();
    number_ = kNoLibraryNumber;
    kind_ = UiImageLibraryKind::Closed;
    onLoaded_ = {};
}

const UiLibraryImage* UiImageLibrary::Image(uint32_t item) const
{
    if (item >= items_.size() || !items_[item].image)
        return nullptr;
    return &*items_[item].image;
}

int16_t UiImageLibrary::Uses(uint32_t item) const
{
    return item < items_.size() ? items_[item].uses : 0;
}

UiImageLoadState UiImageLibrary::LoadState(uint32_t item) const
{
    return item < items_.size() ? items_[item].state : UiImageLoadState::Idle;
}

void UiImageLibraries::Create(int32_t count)
{
    count_ = std::max(count, 0);
    libraries_ = std::make_unique<UiImageLibrary[]>(static_cast<size_t>(count_));
}

void UiImageLibraries::Destroy()
{
    libraries_.reset();
    count_ = 0;
}

UiImageLibrary* UiImageLibraries::At(int32_t library)
{
    return library >= 0 && library < count_ ? &libraries_[static_cast<size_t>(library)] : nullptr;
}

void UiImageLibraries::Poll()
{
    for (int32_t i = 0; i < count_; ++i)
        libraries_[static_cast<size_t>(i)].Poll();
}

}  // namespace ui
