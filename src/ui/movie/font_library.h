// The fonts of the menus: movies name a font by face name and size, and the library maps that pair to a loaded
// bitmap font of the renderer. The library file's item 0 is a directory of names and sizes; item k + 1 is the font
// of directory entry k. A missing file, or a directory that does not hold together, leaves the library empty, and
// text is then measured as taking no room.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/screen/bitmap_font.h"
#include "ui/movie/text_layout.h"

namespace ui {

class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Loads every font of the file (a game path); false when nothing could be loaded.
    bool Load(std::string_view gamePath);
    void Unload();
    /// The first entry of exactly that name (case counts) and size.
    [[nodiscard]] std::optional<uint16_t> Find(std::string_view name, int32_t size) const;
    [[nodiscard]] size_t Count() const { return entries_.size(); }
    /// The renderer font of an entry; null for an index past the end.
    [[nodiscard]] render::FontInstance* Font(uint16_t index) const;
    /// What a layout measures with for an entry; an index past the end measures nothing.
    [[nodiscard]] const UiFontMetrics& Metrics(uint16_t index) const;

private:
    struct Entry {
        std::string name;
        int16_t size = 0;
        std::unique_ptr<render::FontInstance> font;
        std::unique_ptr<UiFontMetrics> metrics;
    };
    std::vector<Entry> entries_;
    bool startedFonts_ = false;
};

/// The directory of a library file: names and sizes; empty when it runs past its item.
struct FontDirectoryEntry {
    std::string name;
    uint8_t size = 0;
};
[[nodiscard]] std::vector<FontDirectoryEntry> ReadFontDirectory(std::span<const std::byte> item);

}  // namespace ui
