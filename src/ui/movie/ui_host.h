// The game's side of the movie runtime. The host fills the runtime's record of callbacks (memory, movie files,
// host values, commands, the stage size), starts and steps the runtime, and is the door through which input
// reaches it. Movie files are items of the packs that the project file lists, found by the hash of the movie's
// name with "\" separators and without extension; a movie that is not there arrives as nothing, and the level that
// asked for it stays empty. There is one host at a time, reached through `GetUiHost`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/runtime/host_functions.h"
#include "kiv/runtime/runtime.h"
#include "ui/movie/adaptive_images.h"
#include "ui/movie/font_library.h"
#include "ui/movie/image_library.h"
#include "ui/movie/movie_shapes.h"
#include "ui/movie/project_table.h"
#include "ui/script/msg_channel.h"

namespace ui {

/// The rectangle of an external object's placeholder on the stage.
struct StageBox {
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
};
/// Draws an object of a class that the game draws itself (a figure, a bust, play art): its kind, its instance's path,
/// the parameter text of its properties and its placeholder's box, under the movie's current colour transform.
using ExternalObjectDraw = void (*)(const ColourTransform& colour, std::string_view kind, std::string_view path,
                                    std::string_view parameters, const StageBox& box);

/// The settings of one user interface on the host.
struct UiHostDelegate {
    float stageWidth = 854.0f;
    float stageHeight = 480.0f;
    bool widescreen = false;
    /// The runtime's four memory sizes, as its pool creation takes them.
    std::array<uint32_t, 4> memorySizes{240640, 1024, 286720, 1024};
    /// The runtime's table capacities: the first twelve fill the first twelve words of its parameter record, the last
    /// two its fourteenth and fifteenth (the thirteenth keeps the runtime's own).
    std::array<uint32_t, 14> runtimeCounts{512, 512, 64, 256, 64, 256, 384, 64, 384, 64, 128, 1024, 128, 8};
    /// Goes to the parameter record's second flag byte.
    uint8_t runtimeCountByte = 0;
    /// Mode 1 makes a clip's second play flag advance its timeline as well.
    int32_t runtimeMode = 1;
    /// Whether the movies are drawn: only once the renderer is up.
    bool drawMovies = false;
    /// The game's answer to the movies' "Msg" requests; none leaves every result undefined.
    GameCallHook onGameCall = nullptr;
    /// The font library's file.
    std::string fontFile = "FONTS.DAT";
    /// How many game pictures the movies may show at once.
    int32_t adaptiveImageSlots = 50;
    /// How many numbered image libraries the host keeps.
    int32_t imageLibraryCount = 8;
    /// Told when a library's picture has been made, so that a texture can be made of it.
    UiImageLoadedHook onImageLoaded;
    /// The objects of the game's own classes; none leaves their placeholders empty.
    ExternalObjectDraw drawExternalObject = nullptr;
};

class UiHost {
public:
    /// Makes this the current host.
    UiHost();
    ~UiHost();
    UiHost(const UiHost&) = delete;
    UiHost& operator=(const UiHost&) = delete;

    /// Fills the callbacks and starts the runtime; false when the runtime's pools cannot be made.
    [[nodiscard]] bool KivHostInstall(const UiHostDelegate& delegate);
    [[nodiscard]] bool Running() const { return running_; }
    /// Advances the movies by that many milliseconds.
    void Update(uint32_t milliseconds);
    void Shutdown();
    void LoadMovie(const char* movieName, const char* levelName);

    void KeyInput(int32_t controller, int32_t code, float value);
    void SetStickX(float x, int32_t controller, int32_t stick, bool force);
    void SetStickY(float y, int32_t controller, int32_t stick, bool force);
    /// The stick pair last sent to the runtime, its source (controller + 2) and its stick code; 0 before any.
    [[nodiscard]] const std::array<float, 2>& LastStick() const { return lastStick_; }
    [[nodiscard]] int32_t LastStickSource() const { return lastStickSource_; }
    [[nodiscard]] int32_t LastStickCode() const { return lastStickCode_; }
    [[nodiscard]] const UiHostDelegate& Delegate() const { return delegate_; }
    /// How many movie files the runtime asked for that could not be read.
    [[nodiscard]] int32_t MissingMovies() const { return missingMovies_; }
    void CountMissingMovie() { ++missingMovies_; }
    /// How many movie files were read and handed to the runtime.
    [[nodiscard]] int32_t DeliveredMovies() const { return deliveredMovies_; }
    void CountDeliveredMovie() { ++deliveredMovies_; }
    [[nodiscard]] const FontLibrary& Fonts() const { return fonts_; }
    /// The host font library's entry of exactly that name and size; nothing when it has none.
    [[nodiscard]] std::optional<uint16_t> FindFont(std::string_view name, int32_t size) const
    {
        return fonts_.Find(name, size);
    }
    [[nodiscard]] AdaptiveImageManager& AdaptiveImages() { return adaptiveImages_; }
    [[nodiscard]] const UiProjectTable& Project() const { return project_; }
    [[nodiscard]] UiProjectTable& Project() { return project_; }
    /// Reads the project file that lists the movies, closing the one open before; false (and said why) when it is
    /// missing or damaged, and then no movie can be found.
    bool OpenProject(std::string_view fileName);
    void CloseProject();
    /// Keeps the movie whose three-component name hash that is resident until it is unpinned.
    void PinEntry(uint32_t hash) { project_.Pin(hash); }
    void UnpinEntry(uint32_t hash) { project_.Unpin(hash); }
    /// Keeps every movie of a pack resident until the pack's entries are closed.
    void OpenPackEntries(uint16_t pack) { project_.OpenPackEntries(pack); }
    void ClosePackEntries(uint16_t pack) { project_.ClosePackEntries(pack); }
    void ReleaseAllEntries() { project_.ReleaseAll(); }
    /// Binds a numbered library to a file of pictures (or to one item of a pack); false, and the library closed,
    /// for a number out of range or a file or item that cannot be read.
    [[nodiscard]] bool OpenImageLibrary(int32_t library, std::string_view fileName, UiImageLibraryKind kind,
                                        uint32_t item);
    void CloseImageLibrary(int32_t library);
    /// A use of a library's item, as its library kind makes the picture; nothing for a library out of range.
    void AcquireImage(int32_t library, uint32_t item);
    void ReleaseImage(int32_t library, uint32_t item);
    /// The item's picture; null while it is not made, or for a library or item out of range.
    [[nodiscard]] const UiLibraryImage* ImageObject(int32_t library, uint32_t item);
    /// The runtime's current 2D transform: a, b, c, d, tx, ty.
    [[nodiscard]] const std::array<float, 6>& Transform() const { return transform_; }
    void SetTransform(const std::array<float, 6>& transform) { transform_ = transform; }
    [[nodiscard]] const ColourTransform& Colour() const { return colour_; }
    void SetColour(const ColourTransform& colour) { colour_ = colour; }
    [[nodiscard]] MaskState& Mask() { return mask_; }
    /// Draws the movies, when the delegate lets them be drawn.
    void Render();

private:
    void SetStick(float x, float y, int32_t controller, int32_t stick, bool force);

    static constexpr size_t kStickPairs = 32;
    UiHostDelegate delegate_;
    bool running_ = false;
    std::array<std::array<float, 2>, kStickPairs> sticks_{};
    /// The pair last sent to the runtime, with its source (controller + 2) and stick code.
    std::array<float, 2> lastStick_{};
    int32_t lastStickSource_ = 0;
    int32_t lastStickCode_ = 0;
    int32_t missingMovies_ = 0;
    int32_t deliveredMovies_ = 0;
    FontLibrary fonts_;
    UiImageLibraries imageLibraries_;
    AdaptiveImageManager adaptiveImages_;
    UiProjectTable project_;
    std::array<float, 6> transform_{1, 0, 0, 1, 0, 0};
    ColourTransform colour_ = kIdentityColour;
    MaskState mask_;
};

[[nodiscard]] UiHost* GetUiHost();

/// The runtime's parameter record built from a delegate's counts and mode over the runtime's defaults.
[[nodiscard]] kiv::KivRuntimeParameters UiRuntimeParameters(const UiHostDelegate& delegate);

/// A movie's name as the project lists it: "/" as "\" and no "..\" in front.
[[nodiscard]] std::string MovieProjectName(std::string_view movieName);

/// The values the game UI answers to the movies' host object; null for other names.
[[nodiscard]] kiv::KivValue* GetHostGlobal(const char* name);

}  // namespace ui
