// The reader of a movie image's characters and timelines. The image keeps its stored bytes: every offset, count and
// kind is checked against the image when the movie loads, and what the runtime needs is decoded into records of its
// own (characters with their host objects, sprite timelines with their frame records, exports and imports), so no
// address is ever written into the image and a damaged image is refused as a whole. Destroying the decoded movie
// gives the host objects back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "kiv/actions/action_block.h"
#include "kiv/display/cih.h"

namespace kiv {

enum class KivImageError : uint8_t {
    Ok,
    OffsetOutOfRange,
    NotAMovie,
    BadCharacterKind,
    BadCharacterIndex,
    BadRecordKind,
    BadDepth,
    UnterminatedText,
    TooLarge,
    BadActionCode,
};
[[nodiscard]] const char* KivImageErrorText(KivImageError error);

enum class KivFrameRecordKind : uint32_t {
    Actions = 1,
    Label = 2,
    Place = 3,
    Remove = 4,
    BackgroundColour = 5,
    StartSound = 6,
    InitClipActions = 8,
};

/// Place flags.
namespace kiv_place {
inline constexpr uint32_t kMove = 0x1;
inline constexpr uint32_t kHasCharacter = 0x2;
inline constexpr uint32_t kHasMatrix = 0x4;
inline constexpr uint32_t kHasColour = 0x8;
inline constexpr uint32_t kHasRatio = 0x10;
inline constexpr uint32_t kHasName = 0x20;
inline constexpr uint32_t kHasClipActions = 0x80;
}  // namespace kiv_place

inline constexpr int32_t kNoClipDepth = -1;
/// Timeline depths lie in 17 signed bits.
inline constexpr int32_t kLowestDepth = -(1 << 16);
inline constexpr int32_t kHighestDepth = (1 << 16) - 1;

/// A rectangle; the empty one is inverted, so that any point grows it.
struct KivBounds {
    float xmin = 1e9f;
    float ymin = 1e9f;
    float xmax = -1e9f;
    float ymax = -1e9f;
    [[nodiscard]] bool Empty() const { return xmin > xmax || ymin > ymax; }
};

struct KivClipAction {
    uint32_t events = 0;
    uint32_t keyCode = 0;
    KivActionBlock block;
};

struct KivFrameRecord {
    KivFrameRecordKind kind = KivFrameRecordKind::Actions;
    /// Actions and init-clip actions.
    KivActionBlock block;
    /// Label name, place name.
    QvStringC name;
    uint32_t flags = 0;
    int32_t depth = 0;
    /// Placed character, sound character, init-clip sprite.
    uint32_t character = 0;
    KivMatrix matrix;
    KivColourTransform colour;
    float ratio = 0;
    int32_t clipDepth = kNoClipDepth;
    uint32_t colourWord = 0;
    std::vector<KivClipAction> clipActions;
};

struct KivTimeline {
    std::vector<std::vector<KivFrameRecord>> frames;
    std::vector<std::pair<QvStringC, int32_t>> labels;
    /// The frame a label names (exact bytes), or -1.
    [[nodiscard]] int32_t FrameOfLabel(const QvStringC& label) const;
};

struct KivEditTextDefinition {
    float xmin = 0;
    float ymin = 0;
    float xmax = 0;
    float ymax = 0;
    int32_t font = -1;
    uint32_t align = 0;
    uint32_t colour = 0;
    float size = 0;
    bool multiline = false;
    bool wordWrap = false;
    QvStringC text;
    QvStringC variable;
};

/// One glyph of a static text: the font's glyph number and the pen's advance in twentieths of a pixel.
struct KivGlyph {
    int16_t index = 0;
    int16_t advance = 0;
};

/// A run of static text in one font and colour, starting at a pen position.
struct KivTextRun {
    uint32_t font = 0;
    KivColourTransform colour;
    float x = 0;
    float y = 0;
    float height = 0;
    std::vector<KivGlyph> glyphs;
};

struct KivImageCharacter {
    KivCharacterType kind = KivCharacterType::Shape;
    /// Fonts: the font's name and the shape character of each glyph.
    QvStringC fontName;
    std::vector<uint32_t> glyphShapes;
    /// Static text.
    std::vector<KivTextRun> runs;
    /// Shapes, sounds and images: what the host made for the character.
    KivHostObject host = nullptr;
    /// Sprites and the movie itself.
    KivTimeline timeline;
    /// Edit text. Scripts' multiline and wordWrap writes land here, for every field of the definition.
    mutable KivEditTextDefinition text;
    /// Shapes and static text: the rectangle the definition covers in its own space.
    KivBounds bounds;
};

struct KivImageExport {
    QvStringC name;
    uint32_t character = 0;
};

struct KivImageImport {
    QvStringC sourceMovie;
    QvStringC symbol;
    uint32_t character = 0;
};

class KivMovieImage;

/// Where an imported character is found once its source movie is linked: that movie's image and index.
struct KivImportLink {
    const KivMovieImage* source = nullptr;
    uint32_t character = 0;
};

class KivMovieImage {
public:
    KivMovieImage() = default;
    ~KivMovieImage();
    KivMovieImage(const KivMovieImage&) = delete;
    KivMovieImage& operator=(const KivMovieImage&) = delete;

    /// One slot per character index; empty for a free index. Index 0 is the movie.
    std::vector<std::optional<KivImageCharacter>> characters;
    std::vector<KivImageExport> exports;
    std::vector<KivImageImport> imports;
    /// One slot per character index, filled for imports when the movie's imports are linked.
    std::vector<KivImportLink> importLinks;
    KivHostObject movieData = nullptr;
    /// The image and index a character of this movie is placed from: its own, or an import's source.
    [[nodiscard]] KivImportLink Resolve(uint32_t character) const;
};

/// Checks and decodes the movie whose root record lies at `rootOffset`; action code goes through `program`, which
/// reads the same bytes. On failure nothing of the image is kept and no host object is left.
[[nodiscard]] KivImageError KivReadMovieImage(std::span<const uint8_t> image, uint32_t rootOffset,
                                              KivActionProgram& program, KivHostObject movieData,
                                              std::unique_ptr<KivMovieImage>& out);

}  // namespace kiv
