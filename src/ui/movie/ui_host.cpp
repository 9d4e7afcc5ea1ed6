/*
 * Connects the movie runtime to the game: it supplies the callbacks through which the runtime
 * loads movies, makes and draws shapes and texts, and asks for values. The callbacks are free
 * functions, so they reach the current UiHost through one shared pointer, set by its constructor.
 * KivHostInstall must succeed before movies are loaded, updated or drawn, and OpenProject must
 * have read the table before a movie can be found. A movie request goes from its name to a project
 * entry, a copied file and a parsed definition, which is handed to the runtime with its host data.
 * Shutdown takes all of this down again in a fixed order.
 */
#include "ui/movie/ui_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "core/resource/resource_file.h"
#include "kiv/display/movie_file.h"
#include "kiv/memory/pool.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/extension.h"
#include "kiv/runtime/runtime.h"
#include "platform/paths.h"
#include "render/device/device_layer.h"
#include "ui/movie/movie_text.h"
#include "ui/movie/text_layout.h"

namespace ui {

namespace {

/// The items of a movie data file: its header, its body (the image the runtime keeps), its character table, and one
/// item for each character of the table from here on.
constexpr uint32_t kHeaderItem = 0;
constexpr uint32_t kBodyItem = 1;
constexpr uint32_t kCharacterTableItem = 2;
constexpr uint32_t kFirstCharacterItem = 3;
/// The kinds of the character table.
enum class CharacterKind : uint32_t { Shape = 0, Image = 1, Sound = 2 };
constexpr std::string_view kScreensFolderName = "\\screens\\";
constexpr std::string_view kNotAvailableScreen = "skivor\\screens\\ubiquitous\\notavailable\\notavailable";
// Added to a controller's number to give the event source: controller 0 reports as source 2.
constexpr int32_t kControllerSourceBase = 2;
constexpr int32_t kLeftStickCode = 501;
constexpr int32_t kRightStickCode = 502;
constexpr int32_t kStatePressed = 0;
constexpr int32_t kStateReleased = 1;

/// The game's answers to the host object's members: prefix, characters compared, answer.
enum class HostAnswer { StageWidth, Widescreen, StageHeight, Platform, PlatformName, DemoType };
struct HostGlobal {
    const char* name;
    size_t compared;
    HostAnswer answer;
};
constexpr HostGlobal kHostGlobals[] = {
    {"StageWidth", 10, HostAnswer::StageWidth},   {"IsWidescreen", 12, HostAnswer::Widescreen},
    {"StageHeight", 10, HostAnswer::StageHeight}, {"iPlatform", 9, HostAnswer::Platform},
    {"sPlatform", 9, HostAnswer::PlatformName},   {"iDemoType", 9, HostAnswer::DemoType},
};
constexpr int32_t kPlatformNumber = 3;
constexpr const char* kPlatformName = "PC";

struct CharacterEntry {
    uint32_t id = 0;
    CharacterKind kind = CharacterKind::Shape;
};

/// A loaded movie data file, the runtime's host object for it: the file, whose character items are read as the
/// runtime asks for them, its body and its character table.
struct UiMovieData {
    // Kept for the movie's whole life, because HostCreateShape reads character items from it on
    // demand.
    std::vector<std::byte> file;
    // The movie is parsed from these bytes, so they stay with it until HostUnloadMovie.
    std::vector<uint8_t> image;
    // The order matters: an entry's position, not its id, gives the number of its item.
    std::vector<CharacterEntry> characters;
};

// Lets the runtime's callbacks, which get no host argument, find the host. It is null before a
// host is built and after the current one is destroyed, so the callbacks test for that.
struct HostState {
    UiHost* current = nullptr;
};
HostState hostState;

/// A whole file of the game; none when it is missing or empty.
std::optional<std::vector<std::byte>> ReadGameFile(const std::string& gamePath)
{
    // The game's path is resolved by the platform layer first; the file found is then read in
    // binary, so that no byte is changed on the way.
    const std::optional<std::filesystem::path> found = platform::FindForReading(gamePath);
    if (!found)
        return std::nullopt;
    std::ifstream in(*found, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.empty())
        return std::nullopt;
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

/// One whole item of a resource file in memory; empty when it is not there.
std::vector<std::byte> ReadItem(std::span<std::byte> file, uint32_t item, std::string_view name)
{
    std::vector<std::byte> bytes;
    core::ResFileT* opened = core::ResOpenMemory(file, name);
    if (!opened)
        return bytes;
    // An item number past the end counts as size 0, so it takes the same empty result as an item
    // that fails to load.
    const uint32_t size = item < core::ResItemCount(opened) ? core::ResGetItemSize(opened, item) : 0;
    bytes.resize(size);
    // A failed load must not leave a buffer of the right size with unread contents, since callers
    // take "not empty" as success.
    if (size == 0 || !core::ResLoadItemInto(opened, item, bytes))
        bytes.clear();
    (void)core::ResClose(opened);
    return bytes;
}

/// Reads the character table: a count, then that many pairs of id and kind; none when it is cut short.
std::optional<std::vector<CharacterEntry>> ReadCharacterTable(std::span<const std::byte> table)
{
    // Puts four bytes together, low byte first: 01 02 00 00 gives 513. It checks no bounds, so the
    // size tests below have to come before the reads they cover.
    const auto word = [table](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < sizeof value; ++i)
            value |= static_cast<uint32_t>(table[at + i]) << (8 * i);
        return value;
    };
    constexpr size_t kPairBytes = 8;
    if (table.size() < sizeof(uint32_t))
        return std::nullopt;
    const uint32_t count = word(0);
    // Dividing the size, rather than multiplying the count, keeps a huge count from overflowing. A
    // table of 20 bytes has room for (20 - 4) / 8 = 2 pairs, so a count of 3 is refused.
    if ((table.size() - sizeof(uint32_t)) / kPairBytes < count)
        return std::nullopt;
    std::vector<CharacterEntry> characters;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = sizeof(uint32_t) + i * kPairBytes;
        // The kind is taken over unchecked and may be outside the enumeration; users compare it
        // with the kind they want.
        characters.push_back({word(at), static_cast<CharacterKind>(word(at + sizeof(uint32_t)))});
    }
    return characters;
}

/// Reads a movie data file, which is one item of a pack the project lists: its header, its body and its character
/// table; false when the project does not list it, or its pack or those items cannot be read.
bool ReadMovieFile(std::string_view name, UiMovieData& data, std::vector<uint8_t>& header)
{
    // Without a host there is no project to search, which counts as a movie not listed.
    UiHost* host = GetUiHost();
    const UiProjectEntry* entry = host ? host->Project().FindByName(name) : nullptr;
    if (!entry)
        return false;
    // The movie keeps a copy of its file, so the entry is needed only while it is read; a pinned entry stays loaded
    // all the same.
    const std::span<const std::byte> loaded = host->Project().LoadEntry(entry);
    if (loaded.empty() && entry->pack < host->Project().Packs().size()) {
        // A pack that could not be read at all has said so already; one that was read lacks the movie's item.
        const UiProjectPack& pack = host->Project().Packs()[entry->pack];
        if (pack.bytes)
            std::fprintf(stderr, "%s: the menus' movie pack is damaged: %.*s cannot be read from it.\n",
                         pack.fileName.c_str(), static_cast<int>(name.size()), name.data());
    }
    // The copy has to be made before the release, which may free the bytes that the span points
    // to. After a failed load it leaves the file empty, and the item reads below then fail.
    data.file.assign(loaded.begin(), loaded.end());
    host->Project().ReleaseEntry(entry);
    // Both items are required, and an empty one counts as missing. The header goes to the caller's
    // buffer, because it is needed for parsing, while the body stays with the movie.
    for (auto [item, out] : {std::pair{kHeaderItem, &header}, std::pair{kBodyItem, &data.image}}) {
        const std::vector<std::byte> bytes = ReadItem(data.file, item, name);
        if (bytes.empty())
            return false;
        out->resize(bytes.size());
        std::memcpy(out->data(), bytes.data(), bytes.size());
    }
    std::optional<std::vector<CharacterEntry>> characters =
        ReadCharacterTable(ReadItem(data.file, kCharacterTableItem, name));
    if (!characters) {
        std::fprintf(stderr, "%.*s: the movie's character table is missing or damaged.\n",
                     static_cast<int>(name.size()), name.data());
        return false;
    }
    data.characters = std::move(*characters);
    return true;
}

// Answers a load request on the spot: it finds the file, parses it and reports to the runtime
// before returning. Success and failure both end in KivMovieDataArrived, so the entry gets its
// answer either way; a failure passes null for the movie and its data. The data is held by a
// unique_ptr until it is handed over, so the failure path frees it.
void HostLoadMovie(const char* movieName, kiv::KivMovieEntry* entry)
{
    UiHost* host = GetUiHost();
    auto data = std::make_unique<UiMovieData>();
    std::vector<uint8_t> header;
    // The normalised name has backslashes throughout, which the search for the screens folder
    // below relies on.
    const std::string path = MovieProjectName(movieName ? movieName : "");
    std::unique_ptr<kiv::KivMovieDefinition> movie;
    bool read = ReadMovieFile(path, *data, header);
    // A screen the menus do not have yet shows the shared notice, which offers the way back.
    if (!read && path.find(kScreensFolderName) != std::string::npos) {
        *data = UiMovieData{};
        // The first attempt may have stopped halfway, so whatever it left is dropped before the
        // notice is read into the same buffers.
        header.clear();
        read = ReadMovieFile(kNotAvailableScreen, *data, header);
    }
    if (read) {
        kiv::KivImageError detail = kiv::KivImageError::Ok;
        // The movie is given the address of its host data here, so the same object, not a copy,
        // must be handed over below.
        const kiv::KivMovieFileError error = kiv::KivParseMovie(data->image, header, data.get(), movie, detail);
        if (error != kiv::KivMovieFileError::Ok) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), kiv::KivMovieFileErrorText(error));
            // Drops whatever the parser may have built, so that a parse error takes the same path
            // as a file that could not be read.
            movie.reset();
        }
    }
    if (!movie) {
        if (host)
            host->CountMissingMovie();
        kiv::KivMovieDataArrived(entry, nullptr, nullptr);
        return;
    }
    if (host)
        host->CountDeliveredMovie();
    // Ownership of the host data passes to the runtime here and ends in HostUnloadMovie.
    kiv::KivMovieDataArrived(entry, std::move(movie), data.release());
}

// Frees what HostLoadMovie released, with the type it was created as. The file, the body and the
// character table go together, so the movie must not use them after this.
void HostUnloadMovie(kiv::KivHostObject movieData)
{
    delete static_cast<UiMovieData*>(movieData);
}

constexpr std::string_view kAdaptiveImage = "adaptImage";
/// The colour of a placeholder without an element of its own: its pictures are drawn unmodulated.
constexpr uint32_t kAdaptiveBaseColour = 0xFFFFFFFF;

/// The colour a placeholder gives the picture drawn over it: that of its first element.
uint32_t PlaceholderColour(const UiShape* shape)
{
    if (shape) {
        // Empty groups are passed over, so the colour is that of the first element found in group
        // order.
        for (const std::vector<ShapeElement>& group : shape->groups) {
            if (!group.empty())
                return group.front().Colour();
        }
    }
    return kAdaptiveBaseColour;
}

/// An "adaptImage" placeholder: the slot's picture over the placeholder's bounding box, once it has a texture.
void DrawAdaptiveImage(UiHost& host, const UiShape* shape, std::string_view parameters)
{
    // The slot is asked before the shape and the drawing switch are tested, so it gets each
    // placeholder's parameters even when nothing can be drawn.
    const std::optional<AdaptiveDraw> drawn =
        host.AdaptiveImages().DrawInstance(host.Colour(), PlaceholderColour(shape), parameters);
    if (!drawn || !shape || !host.Delegate().drawMovies)
        return;
    const UiLibraryImage* image = host.ImageObject(drawn->library, drawn->item);
    // The slot names a picture by library and item; the library may have no such picture at the
    // moment, and then nothing is drawn.
    if (!image)
        return;
    DrawShapeImage(*shape, image->Texture(), {drawn->u0, drawn->v0, drawn->u1, drawn->v1}, drawn->argb,
                   host.Transform(), host.Delegate().stageWidth, host.Delegate().stageHeight, host.Mask().active);
}

// Acts on "adaptImage" alone and ignores other commands. Missing arguments are passed on as an
// empty text.
void HostUiCommand(const char* command, const char* arguments)
{
    UiHost* host = GetUiHost();
    if (host && command && std::string_view(command) == kAdaptiveImage)
        host->AdaptiveImages().Command(arguments ? arguments : "");
}

// Offers the value to the adaptive images; a name that they do not take is dropped without notice.
void HostSetValue(const char* name, const char* text)
{
    if (UiHost* host = GetUiHost(); host && name)
        (void)host->AdaptiveImages().SetValue(name, text ? text : "");
}

// Draws an object that the movie only marks with a placeholder. "adaptImage" is handled here, with
// the placeholder taken as a UiShape; other kinds go to the delegate's function if it has one.
// With drawing off, the mask is still flushed and the adaptive slot still asked, but the draw
// state is left alone.
void HostDrawExternal(const char* kind, const char* path, kiv::KivHostObject placeholder, const char* parameters,
                      float minX, float minY, float maxX, float maxY)
{
    UiHost* host = GetUiHost();
    if (!host)
        return;
    // An external object is drawn over the movie, so a mask that was ended is cleared before it.
    FlushPendingMask(host->Mask());
    if (host->Delegate().drawMovies) {
        SetDrawStateExternal();
        LoadRuntimeMatrix(host->Transform());
    }
    if (kind && std::string_view(kind) == kAdaptiveImage)
        DrawAdaptiveImage(*host, static_cast<const UiShape*>(placeholder), parameters ? parameters : "");
    else if (kind && host->Delegate().drawExternalObject != nullptr && host->Delegate().drawMovies)
        host->Delegate().drawExternalObject(host->Colour(), kind, path ? path : "", parameters ? parameters : "",
                                            {minX, minY, maxX, maxY});
    // Tested with the same switch as the setup above, so that the two stay paired.
    if (host->Delegate().drawMovies)
        RestoreAfterExternal();
}

// Asks the adaptive images first, then the fixed host globals, so a slot's value wins over a
// global of the same name. An unknown name gives the undefined value rather than null.
kiv::KivValue* HostGetValue(const char* name)
{
    if (UiHost* host = GetUiHost(); host && name) {
        if (const std::optional<int32_t> slot = host->AdaptiveImages().GetValue(name))
            return kiv::KivNewInteger(*slot);
    }
    kiv::KivValue* value = GetHostGlobal(name);
    return value ? value : kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* Undefined(const char*)
{
    return kiv::KivExtObject::GetUndefinedValue();
}

float StageWidth()
{
    UiHost* host = GetUiHost();
    return host ? host->Delegate().stageWidth : 0;
}

float StageHeight()
{
    UiHost* host = GetUiHost();
    return host ? host->Delegate().stageHeight : 0;
}

// Makes and fills a layout that the runtime owns until HostDestroyTextLayout. The font's index is
// stored in it, so measuring here and drawing later use the same font. If the font is not found,
// or there is no host, index 0 is used.
kiv::KivHostObject HostCreateTextLayout(kiv::KivTextLayoutRequest& request)
{
    UiHost* host = GetUiHost();
    auto layout = std::make_unique<UiTextLayout>();
    uint16_t index = 0;
    if (host && request.fontName) {
        if (std::optional<uint16_t> found = host->FindFont(request.fontName, static_cast<int32_t>(request.fontSize)))
            index = *found;
    }
    // Gives LayOutText metrics to measure with even when no host exists.
    static const FontLibrary kNoFonts;
    const FontLibrary& fonts = host ? host->Fonts() : kNoFonts;
    LayOutText(request, fonts.Metrics(index), index, *layout);
    return layout.release();
}

void HostDestroyTextLayout(kiv::KivHostObject layout, uint32_t)
{
    delete static_cast<UiTextLayout*>(layout);
}

// Draws the stored lines with the transform and colour that the host holds at this moment, so the
// runtime has to set both first. A nonzero skip, or a font that is no longer there, draws nothing.
void HostDrawTextLayout(kiv::KivHostObject object, int32_t skip)
{
    UiHost* host = GetUiHost();
    const auto* layout = static_cast<const UiTextLayout*>(object);
    if (skip || !host || !layout || !host->Delegate().drawMovies)
        return;
    if (render::FontInstance* font = host->Fonts().Font(layout->font))
        DrawLayoutText(*layout, *font, host->Transform(), host->Colour(),
                       {host->Delegate().stageWidth, host->Delegate().stageHeight});
}

/// The shape of a character from its own item: the first entry of the table with that id, whose item follows the
/// table's in its order. None for an id that the table lacks or that is not a shape, or an item that is damaged.
kiv::KivHostObject HostCreateShape(kiv::KivHostObject movieData, uint32_t id)
{
    auto* movie = static_cast<UiMovieData*>(movieData);
    if (!movie)
        return nullptr;
    const auto found = std::ranges::find(movie->characters, id, &CharacterEntry::id);
    if (found == movie->characters.end() || found->kind != CharacterKind::Shape)
        return nullptr;
    // The position gives the item: the fifth entry of the table, at position 4, is stored in item
    // 3 + 4 = 7. Entries of other kinds count too, so the table must not be filtered or sorted.
    const auto position = static_cast<uint32_t>(found - movie->characters.begin());
    std::optional<UiShape> shape =
        UiShape::Parse(id, ReadItem(movie->file, kFirstCharacterItem + position, "a movie's shape"));
    // The runtime owns the new shape until it calls HostDestroyShape.
    return shape ? new UiShape(std::move(*shape)) : nullptr;
}

void HostDestroyShape(kiv::KivHostObject shape)
{
    delete static_cast<UiShape*>(shape);
}

void HostDrawShape(kiv::KivHostObject object, int32_t mode)
{
    UiHost* host = GetUiHost();
    const auto* shape = static_cast<const UiShape*>(object);
    if (!host || !shape)
        return;
    // Mode 0 draws and 1 begins a mask; any other value ends one.
    const auto drawMode = mode == 0   ? ShapeDrawMode::Draw
                          : mode == 1 ? ShapeDrawMode::BeginMask
                                      : ShapeDrawMode::EndMask;
    // A mask shape marks where later shapes may draw; only fills are drawn here.
    if (!StepMask(host->Mask(), drawMode) || !host->Delegate().drawMovies)
        return;
    LoadRuntimeMatrix(host->Transform());
    if (drawMode == ShapeDrawMode::Draw)
        DrawShapeFill(*shape, host->Transform(), host->Colour(), host->Delegate().stageWidth,
                      host->Delegate().stageHeight);
}

// Fills the runtime's table of callbacks. The lambdas capture nothing and look the host up when
// called, so the table does not depend on which host installed it. Callbacks that the menus have
// no use for do nothing or give a fixed answer: the hit test gives 0, and so do both byte counts.
kiv::KivUserFunctions HostFunctions()
{
    kiv::KivUserFunctions functions;
    // These two belong together: a block from malloc has to go back through free.
    functions.memAlloc = [](size_t size) { return std::malloc(size); };
    functions.memFree = [](void* block) { std::free(block); };
    functions.reserved3 = [] {};
    functions.setBackgroundColor = [](uint32_t colour) { (void)render::SetClearColor(colour); };  // previous unused
    functions.tracePrint = [](const char*, const char*) {};
    functions.debugRecord = [](const void*, size_t) {};
    functions.debugFrameMark = [](const char*) {};
    functions.loadMovie = HostLoadMovie;
    functions.unloadMovie = HostUnloadMovie;
    functions.movieDataParsed = [](kiv::KivHostObject) {};
    functions.uiCommand = HostUiCommand;
    functions.loadVariables = Undefined;
    functions.loadVariablesDefault = [] { return kiv::KivExtObject::GetUndefinedValue(); };
    functions.setHostValue = HostSetValue;
    functions.getHostValue = HostGetValue;
    functions.reserved24 = [] {};
    functions.createTextLayout = HostCreateTextLayout;
    functions.destroyTextLayout = HostDestroyTextLayout;
    functions.drawTextLayout = HostDrawTextLayout;
    // The transform, like the colour below, is only stored; the draw callbacks that follow read it
    // from the host.
    functions.setTransform = [](float a, float b, float c, float d, float tx, float ty) {
        if (UiHost* host = GetUiHost())
            host->SetTransform({a, b, c, d, tx, ty});
    };
    functions.setColorTransform = [](const float(&values)[8]) {
        if (UiHost* host = GetUiHost())
            host->SetColour({values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]});
    };
    functions.createShape = HostCreateShape;
    functions.destroyShape = HostDestroyShape;
    functions.drawShape = HostDrawShape;
    functions.drawExternal = HostDrawExternal;
    functions.hitTestShape = [](float, float, const char*) { return 0; };
    functions.reserved36 = [] {};
    functions.getBytesTotal = [](const char*, int32_t) { return 0.0; };
    functions.getBytesLoaded = [](const char*, int32_t) { return 0.0; };
    functions.getStageHeight = StageHeight;
    functions.getStageWidth = StageWidth;
    return functions;
}

}  // namespace

// The host built last becomes the current one, even if another still exists.
UiHost::UiHost()
{
    hostState.current = this;
}

// Shutdown comes first, so a callback made during it still finds this host. The pointer is cleared
// only if it still names this host, as a later one may have taken its place.
UiHost::~UiHost()
{
    if (running_)
        Shutdown();
    if (hostState.current == this)
        hostState.current = nullptr;
}

// Spreads the delegate's flat list of counts over the runtime's named parameters. The first twelve
// go through a table of pointers: the pool table sizes, then four single counts. That needs
// exactly eight pool tables, so counts 0 to 7 are theirs, 8 to 11 the singles, and 12 and 13 are
// set by hand. With fewer pool tables a pointer would stay null; with more the table would
// overrun.
kiv::KivRuntimeParameters UiRuntimeParameters(const UiHostDelegate& delegate)
{
    constexpr size_t kLeadingCounts = 12;
    kiv::KivRuntimeParameters parameters;
    const auto& counts = delegate.runtimeCounts;
    std::array<uint32_t*, kLeadingCounts> leading{};
    for (size_t i = 0; i < parameters.poolTableSizes.size(); ++i)
        leading[i] = &parameters.poolTableSizes[i];
    const size_t pools = parameters.poolTableSizes.size();
    leading[pools] = &parameters.valueStackCapacity;
    leading[pools + 1] = &parameters.contextStackDepth;
    leading[pools + 2] = &parameters.releaseListCapacity;
    leading[pools + 3] = &parameters.constantStringBuckets;
    for (size_t i = 0; i < kLeadingCounts; ++i)
        *leading[i] = counts[i];
    parameters.constantPoolReferences = counts[kLeadingCounts];
    parameters.pendingUnloadCapacity = counts[kLeadingCounts + 1];
    parameters.unused = delegate.runtimeCountByte;
    constexpr int32_t kAdvancingMode = 1;
    // Mode 1 sets the flag; any other mode leaves it 0.
    parameters.secondPlayFlagAdvances = delegate.runtimeMode == kAdvancingMode ? 1 : 0;
    return parameters;
}

// Brings everything up in order of dependence: the libraries before the adaptive images that point
// to them, and the pools before the runtime. Missing fonts are reported but do not stop it;
// failing to create the pools does, and returns false.
bool UiHost::KivHostInstall(const UiHostDelegate& delegate)
{
    delegate_ = delegate;
    // Without its fonts the menus still run, but not one of their texts can be drawn: that is said, not hidden.
    if (!fonts_.Load(delegate_.fontFile))
        std::fprintf(stderr, "%s: the menus' font library is missing or damaged, so their texts cannot be drawn.\n",
                     delegate_.fontFile.c_str());
    imageLibraries_.Create(delegate_.imageLibraryCount);
    adaptiveImages_.Create(delegate_.adaptiveImageSlots, &imageLibraries_);
    const auto& sizes = delegate_.memorySizes;
    if (!kiv::KivCreatePools(HostFunctions(), sizes[0], sizes[1], sizes[2], sizes[3])) {
        // Undone by hand, because running_ is not yet set and Shutdown would return at once.
        adaptiveImages_.Destroy();
        imageLibraries_.Destroy();
        fonts_.Unload();
        return false;
    }
    const kiv::KivRuntimeParameters parameters = UiRuntimeParameters(delegate_);
    kiv::KivInitialize(&parameters);
    CreateMsgChannel(delegate_.onGameCall);
    running_ = true;
    return true;
}

// Replaces the current project. The old one is closed first, so after a failure no movie can be
// found, rather than the old ones still being served.
bool UiHost::OpenProject(std::string_view fileName)
{
    constexpr uint32_t kTableItem = 0;
    CloseProject();
    const std::string name(fileName);
    std::optional<std::vector<std::byte>> file = ReadGameFile(name);
    if (!file || !project_.Read(ReadItem(*file, kTableItem, name))) {
        std::fprintf(stderr, "%s: the menus' project table is missing or damaged, so no movie can be found.\n",
                     name.c_str());
        return false;
    }
    // Packs are read through this later, when an entry is first loaded. It reports a missing pack
    // itself, which is why ReadMovieFile stays silent when the pack has no bytes.
    project_.SetReader([](std::string_view pack) {
        std::optional<std::vector<std::byte>> bytes = ReadGameFile(std::string(pack));
        if (!bytes)
            std::fprintf(stderr, "%.*s: the menus' movie pack is missing.\n", static_cast<int>(pack.size()),
                         pack.data());
        return bytes;
    });
    return true;
}

void UiHost::CloseProject()
{
    project_.Close();
}

void UiHost::Update(uint32_t milliseconds)
{
    if (!running_)
        return;
    kiv::KivUpdate(milliseconds);
    // Polled after the runtime's update, so that pictures acquired during it are already known to
    // their libraries.
    imageLibraries_.Poll();
}

// Returns false without a message when there is no library of that number; a file that cannot be
// opened is reported. The library gets the file reader and the delegate's function for loaded
// pictures.
bool UiHost::OpenImageLibrary(int32_t library, std::string_view fileName, UiImageLibraryKind kind, uint32_t item)
{
    UiImageLibrary* images = imageLibraries_.At(library);
    if (!images)
        return false;
    const UiFileReader reader = [](std::string_view name) { return ReadGameFile(std::string(name)); };
    if (images->Open(library, fileName, kind, item, reader, delegate_.onImageLoaded))
        return true;
    std::fprintf(stderr, "%.*s: the menus' picture file is missing or damaged.\n", static_cast<int>(fileName.size()),
                 fileName.data());
    return false;
}

void UiHost::CloseImageLibrary(int32_t library)
{
    if (UiImageLibrary* images = imageLibraries_.At(library))
        images->Close();
}

void UiHost::AcquireImage(int32_t library, uint32_t item)
{
    if (UiImageLibrary* images = imageLibraries_.At(library))
        images->Acquire(item);
}

void UiHost::ReleaseImage(int32_t library, uint32_t item)
{
    if (UiImageLibrary* images = imageLibraries_.At(library))
        images->Release(item);
}

// The pointer belongs to the library, so callers fetch it when they draw and do not keep it. It is
// null for an unknown library.
const UiLibraryImage* UiHost::ImageObject(int32_t library, uint32_t item)
{
    UiImageLibrary* images = imageLibraries_.At(library);
    return images ? images->Image(item) : nullptr;
}

void UiHost::Render()
{
    if (!running_ || !delegate_.drawMovies)
        return;
    ForgetDrawStateMode();
    // The 2D state has to be in place before KivRender, because the draw callbacks draw while it
    // runs. The 3D state is put back for whatever is rendered next.
    SetDrawState2D();
    kiv::KivRender();
    SetDrawState3D();
}

// Takes down what KivHostInstall and OpenProject set up. The runtime stops before its pools are
// freed, since its objects live in them, and the pictures and fonts go after the runtime that
// draws with them. A second call does nothing.
void UiHost::Shutdown()
{
    if (!running_)
        return;
    DestroyMsgChannel();
    kiv::KivShutdown();
    kiv::KivFreePools();
    // The adaptive slots hold pictures of the image libraries, so they go first.
    adaptiveImages_.Destroy();
    imageLibraries_.Destroy();
    fonts_.Unload();
    CloseProject();
    running_ = false;
}

void UiHost::LoadMovie(const char* movieName, const char* levelName)
{
    if (running_)
        kiv::KivLoadMovie(movieName, levelName);
}

// The value is reduced to pressed or released: anything above 0 is sent as state 0, and zero or
// less as state 1.
void UiHost::KeyInput(int32_t controller, int32_t code, float value)
{
    if (running_)
        kiv::KivButtonEvent(code, value > 0 ? kStatePressed : kStateReleased, controller + kControllerSourceBase);
}

// Remembers the stick's position and reports it when it has changed or when forced. Sticks lie in
// pairs by controller, so controller 1 with stick 1 uses slot 3. An index out of range is ignored.
void UiHost::SetStick(float x, float y, int32_t controller, int32_t stick, bool force)
{
    const size_t slot = static_cast<size_t>(controller) * 2 + static_cast<size_t>(stick);
    // A negative number wraps to a huge or misleading slot above, so the signed values are tested
    // too before the slot is used.
    if (controller < 0 || stick < 0 || stick > 1 || slot >= kStickPairs)
        return;
    auto& pair = sticks_[slot];
    const bool changed = pair[0] != x || pair[1] != y;
    pair = {x, y};
    if (!changed && !force)
        return;
    lastStick_ = pair;
    lastStickSource_ = controller + kControllerSourceBase;
    lastStickCode_ = stick == 1 ? kRightStickCode : kLeftStickCode;
    // The runtime gets whole numbers, cut towards zero, while the change test uses the exact
    // values: a move from 0.2 to 0.7 is still sent, as 0.
    if (running_)
        kiv::KivStickEvent(static_cast<int32_t>(x), static_cast<int32_t>(y), lastStickSource_, lastStickCode_);
}

// Changes one axis and passes the remembered other one along, because the runtime is told both
// together. For a slot out of range the other axis is 0, and SetStick then rejects the call.
void UiHost::SetStickX(float x, int32_t controller, int32_t stick, bool force)
{
    const size_t slot = static_cast<size_t>(controller) * 2 + static_cast<size_t>(stick);
    SetStick(x, slot < kStickPairs ? sticks_[slot][1] : 0, controller, stick, force);
}

void UiHost::SetStickY(float y, int32_t controller, int32_t stick, bool force)
{
    const size_t slot = static_cast<size_t>(controller) * 2 + static_cast<size_t>(stick);
    SetStick(slot < kStickPairs ? sticks_[slot][0] : 0, y, controller, stick, force);
}

UiHost* GetUiHost()
{
    return hostState.current;
}

// Gives a name the form that the project lookup and the screens folder test expect:
// "../../skivor/a" becomes "skivor\a". Slashes are turned first, so that "../" is recognised as
// well as "..\"; a "..\" further inside the name stays.
std::string MovieProjectName(std::string_view movieName)
{
    std::string name(movieName);
    for (char& c : name) {
        if (c == '/')
            c = '\\';
    }
    while (name.starts_with("..\\"))
        name.erase(0, 3);
    return name;
}

// Looks a name up among the fixed host globals and makes a new value for it. Sizes are cut to
// whole numbers, so 853.3 gives 853, and without a host they are 0. A null or unknown name gives
// null, which HostGetValue turns into the undefined value.
kiv::KivValue* GetHostGlobal(const char* name)
{
    if (!name)
        return nullptr;
    UiHost* host = GetUiHost();
    for (const HostGlobal& global : kHostGlobals) {
        // Compares the given number of leading characters, so a longer name with the same
        // beginning matches too, and the first match in table order answers.
        if (std::strncmp(name, global.name, global.compared) != 0)
            continue;
        switch (global.answer) {
        case HostAnswer::StageWidth:
            return kiv::KivNewInteger(static_cast<int32_t>(host ? host->Delegate().stageWidth : 0));
        case HostAnswer::StageHeight:
            return kiv::KivNewInteger(static_cast<int32_t>(host ? host->Delegate().stageHeight : 0));
        case HostAnswer::Widescreen:
            return kiv::KivNewBoolean(host && host->Delegate().widescreen);
        case HostAnswer::Platform:
            return kiv::KivNewInteger(kPlatformNumber);
        case HostAnswer::PlatformName:
            return kiv::KivNewString(kPlatformName);
        case HostAnswer::DemoType:
            return kiv::KivNewInteger(0);
        }
    }
    return nullptr;
}

}  // namespace ui
