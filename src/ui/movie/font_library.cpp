/*
 * Loads a resource file of fonts and finds them by name and size. Item 0 of the file is a
 * directory, and its entries describe items 1 onwards in order. Load turns each entry into a
 * renderer font with its measurements, and Find gives the index that Font and Metrics take. Index
 * k always belongs to item and renderer id k + 1, which Unload also relies on.
 */
#include "ui/movie/font_library.h"

#include <cstring>
#include <fstream>

#include "core/resource/resource_file.h"
#include "platform/paths.h"
#include "render/device/device_layer.h"

namespace ui {

namespace {

constexpr uint32_t kDirectoryItem = 0;
constexpr size_t kCountBytes = 2;

/// Widths from a renderer font.
class RenderFontMetrics final : public UiFontMetrics {
public:
    explicit RenderFontMetrics(render::FontInstance& font) : font_(font) {}
    float Advance(uint8_t character) const override
    {
        return static_cast<float>(render::LLFontAdvance(font_, character));
    }
    float LineHeight() const override { return static_cast<float>(render::LLFontLineHeight(font_)); }
    float TextWidth(std::string_view text) const override
    {
        return static_cast<float>(render::LLFontMeasure(font_, text, 0));
    }

private:
    // Not owned, so this object must go before the font does; Unload resets the two in that order.
    render::FontInstance& font_;
};

/// The measure of text when there is no font: it takes no room, and lines break only at their ends.
class NoFontMetrics final : public UiFontMetrics {
public:
    float Advance(uint8_t) const override { return 0; }
    float LineHeight() const override { return 0; }
    float TextWidth(std::string_view) const override { return 0; }
};
const NoFontMetrics kNoFont;

// A file that can't be found or opened and an empty file all give an empty result, which Load
// treats as failure.
std::vector<std::byte> ReadFile(std::string_view gamePath)
{
    const std::optional<std::filesystem::path> found = platform::FindForReading(gamePath);
    if (!found)
        return {};
    std::ifstream in(*found, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

}  // namespace

// The item holds a two-byte count, low byte first, then for each font a length byte, the name and
// a size byte. The bytes 1, 0, 2, 'A', 'b', 12 give one font "Ab" of size 12. A directory cut
// short gives an empty list and not the part read so far.
std::vector<FontDirectoryEntry> ReadFontDirectory(std::span<const std::byte> item)
{
    if (item.size() < kCountBytes)
        return {};
    const size_t count = std::to_integer<size_t>(item[0]) | (std::to_integer<size_t>(item[1]) << 8);
    std::vector<FontDirectoryEntry> entries;
    size_t at = kCountBytes;
    for (size_t i = 0; i < count; ++i) {
        if (at >= item.size())
            return {};
        const size_t length = std::to_integer<size_t>(item[at++]);
        // The extra 1 is the size byte after the name, so both reads below stay inside the item.
        if (at + length + 1 > item.size())
            return {};
        FontDirectoryEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(item.data() + at), length);
        at += length;
        entry.size = std::to_integer<uint8_t>(item[at++]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

FontLibrary::~FontLibrary()
{
    Unload();
}

// Anything loaded before is dropped first, even if the new file then fails. True means that
// entries were made, not that each has a usable font.
bool FontLibrary::Load(std::string_view gamePath)
{
    Unload();
    std::vector<std::byte> bytes = ReadFile(gamePath);
    if (bytes.empty())
        return false;
    core::ResFileT* file = core::ResOpenMemory(bytes, gamePath);
    if (!file)
        return false;
    std::vector<std::byte> directory(core::ResGetItemSize(file, kDirectoryItem));
    const bool read = !directory.empty() && core::ResLoadItemInto(file, kDirectoryItem, directory) != nullptr;
    const std::vector<FontDirectoryEntry> listed =
        read ? ReadFontDirectory(directory) : std::vector<FontDirectoryEntry>{};
    // The renderer's font system is started only if nobody has done so, and startedFonts_ records
    // it so that Unload shuts down only what was started here.
    if (!listed.empty() && !render::FontLibraryStarted()) {
        startedFonts_ = render::LLFontInit({}) == core::ErrorCode::Ok;
    }
    for (size_t k = 0; k < listed.size() && render::FontLibraryStarted(); ++k) {
        const auto id = static_cast<uint32_t>(k + 1);
        Entry entry;
        entry.name = listed[k].name;
        entry.size = listed[k].size;
        if (render::FontLoad(file, id) == core::ErrorCode::Ok)
            entry.font = render::LLFontCreate(id);
        // Textures need a device; without one the fonts still measure.
        if (entry.font && render::LayerDevice())
            (void)render::LLFontPrepareTextures(*entry.font);
        // The metrics refer to the font object itself and not to this entry, so moving the entry
        // into the list leaves them valid.
        if (entry.font)
            entry.metrics = std::make_unique<RenderFontMetrics>(*entry.font);
        // An entry is added even when its font failed; skipping it would shift later indexes away
        // from their ids.
        entries_.push_back(std::move(entry));
    }
    (void)core::ResClose(file);
    return !entries_.empty();
}

// Pointers from Font and references to a font's metrics end here. The font system goes last, after
// every font has been unloaded. On a library that holds nothing this has no effect, so Load and
// the destructor can call it freely.
void FontLibrary::Unload()
{
    for (size_t k = 0; k < entries_.size(); ++k) {
        entries_[k].metrics.reset();
        entries_[k].font.reset();
        (void)render::LLFontUnload(static_cast<uint32_t>(k + 1));
    }
    entries_.clear();
    if (startedFonts_)
        (void)render::FontShutdown();
    startedFonts_ = false;
}

// Name and size must both match exactly, with no nearest size; of two equal entries the first
// wins. The entry found may still have no font.
std::optional<uint16_t> FontLibrary::Find(std::string_view name, int32_t size) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].size == static_cast<int16_t>(size) && entries_[i].name == name)
            return static_cast<uint16_t>(i);
    }
    return std::nullopt;
}

render::FontInstance* FontLibrary::Font(uint16_t index) const
{
    return index < entries_.size() ? entries_[index].font.get() : nullptr;
}

// An index out of range and a font that failed to load both get the zero measurements, so callers
// needn't check.
const UiFontMetrics& FontLibrary::Metrics(uint16_t index) const
{
    if (index < entries_.size() && entries_[index].metrics)
        return *entries_[index].metrics;
    return kNoFont;
}

}  // namespace ui
