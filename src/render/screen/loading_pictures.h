// The pictures of a loading screen as the device draws them: one texture for each picture of a loading item's
// texture image, the background first and the animation's frames after it. The set owns its textures and gives
// them back when it is emptied. Main thread, or whoever holds the loading screen's lock.
#pragma once

#include "render/screen/loading_screen.h"

#include <cstddef>
#include <span>
#include <vector>

namespace render {

class LoadingPictureSet {
public:
    LoadingPictureSet() = default;
    LoadingPictureSet(const LoadingPictureSet&) = delete;
    LoadingPictureSet& operator=(const LoadingPictureSet&) = delete;
    ~LoadingPictureSet() { Clear(); }

    /// Reads every picture of the image (32-bit pixels, one level each) into a texture of its own. False, with the
    /// set empty, when the image does not hold together, a picture is of another kind, or the device has no room.
    [[nodiscard]] bool Load(std::span<const std::byte> image);
    void Clear();
    [[nodiscard]] std::span<const LoadingPicture> Pictures() const { return pictures_; }

private:
    std::vector<LoadingPicture> pictures_;
};

}  // namespace render
