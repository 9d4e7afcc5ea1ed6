// Game pictures inside movies: a movie places an "adaptImage" placeholder, claims a slot through the host command
// "adaptImage", sets the slot's corner texture coordinates and fade length through host values named "adaptImage..."
// and names the library and item to show in the placeholder's parameters. The manager owns the slots; a slot holds
// at most one acquired library item, released when the slot shows another or is freed; the pictures are the
// host's image libraries'.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/movie/image_library.h"
#include "ui/movie/movie_shapes.h"

namespace ui {

inline constexpr int16_t kNoImageLibrary = -1;
inline constexpr uint16_t kNoImageItem = 0xFFFF;
inline constexpr int32_t kNoAdaptiveSlot = -1;

struct TexturePoint {
    float u = 0;
    float v = 0;
};

struct AdaptiveImageSlot {
    bool inUse = false;
    int16_t library = kNoImageLibrary;
    uint16_t item = kNoImageItem;
    uint16_t fadeCounter = 0;
    int16_t fadeFrames = 0;
    std::array<TexturePoint, 4> corners{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
};

/// What one draw of a slot puts on the screen: its library item, the colour of the rectangle and the texture
/// coordinates of its left, top, right and bottom edges.
struct AdaptiveDraw {
    int16_t library = kNoImageLibrary;
    uint16_t item = kNoImageItem;
    uint32_t argb = 0;
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
};

/// The slot, library and item that a placeholder's parameters ("_nID=3&_nLib=2&_nItem=7") name; -1 and 0xFFFF
/// for what they do not.
struct AdaptiveRequest {
    int32_t slot = kNoAdaptiveSlot;
    int16_t library = kNoImageLibrary;
    uint16_t item = kNoImageItem;
};
[[nodiscard]] AdaptiveRequest ParseAdaptiveParameters(std::string_view text);

class AdaptiveImageManager {
public:
    /// Makes that many slots, which show pictures of those libraries (none: every picture is missing).
    void Create(int32_t count, UiImageLibraries* libraries);
    void Destroy();
    /// The arguments of the "adaptImage" command: "init" claims a slot, "shutdown" frees the current one.
    void Command(std::string_view arguments);
    /// "adaptImageID" answers the current slot once and then forgets it; other names are not handled.
    [[nodiscard]] std::optional<int32_t> GetValue(std::string_view name);
    /// False for names this manager does not handle.
    bool SetValue(std::string_view name, std::string_view text);
    /// One draw of a placeholder: what was shown is drawn once more, and a changed request is acquired to be drawn
    /// from the next draw on (fading in). Nothing to draw for a slot out of range or one that shows nothing.
    [[nodiscard]] std::optional<AdaptiveDraw> DrawInstance(const ColourTransform& colour, uint32_t shapeColour,
                                                           std::string_view parameters);

    [[nodiscard]] int32_t Current() const { return current_; }
    [[nodiscard]] const AdaptiveImageSlot* Slot(int32_t index) const;

private:
    void Claim();
    void Free();
    void AcquireImage(int16_t library, uint16_t item);
    void ReleaseImage(int16_t library, uint16_t item);
    [[nodiscard]] bool HasImage(int16_t library, uint16_t item);
    [[nodiscard]] AdaptiveDraw Drawn(AdaptiveImageSlot& slot, const ColourTransform& colour, uint32_t shapeColour);

    std::vector<AdaptiveImageSlot> slots_;
    int32_t current_ = kNoAdaptiveSlot;
    int32_t nextFree_ = kNoAdaptiveSlot;
    int32_t corner_ = 0;
    UiImageLibraries* libraries_ = nullptr;
};

}  // namespace ui
