// The decoded form of a loaded movie: what the loader reads out of the checked image (character table, imports,
// exports, init actions, frame duration, version marker) and the decoded action code. The image stays the host's
// and is never written; nothing here is kept in a 32-bit word of it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kiv/actions/action_block.h"
#include "kiv/runtime/host_functions.h"

namespace kiv {

class KivMovieImage;

inline constexpr uint32_t kInitActionSprite = 8;

/// A character of the movie: its kind, and the host objects and links the loader made for it.
struct KivCharacter {
    uint32_t kind = 0;
    uint32_t index = 0;
    KivHostObject hostImage = nullptr;
    /// Glyph characters of fonts, the two shapes of morph shapes.
    std::vector<const KivCharacter*> links;
    std::vector<uint32_t> linkIndices;
};

struct KivImport {
    QvStringC sourceMovie;
    QvStringC symbol;
    uint32_t characterIndex = 0;
};

struct KivExport {
    QvStringC name;
    /// Negative once its class initialiser has run.
    int32_t id = 0;
};

struct KivInitAction {
    uint32_t kind = 0;
    /// Negative once the actions have run.
    int32_t id = 0;
    KivActionBlock block;
};

class KivMovieDefinition {
public:
    explicit KivMovieDefinition(const KivActionImage& image) : program(std::make_unique<KivActionProgram>(image)) {}

    std::unique_ptr<KivActionProgram> program;
    /// Where the movie's root record lies in the image.
    uint32_t rootOffset = 0;
    /// The characters and timelines read out of the image, once a target shows the movie; shared by every target.
    std::shared_ptr<KivMovieImage> displayImage;
    QvStringC versionMarker;
    uint32_t frameDuration = 0;
    /// The stage the movie was made for, in pixels.
    uint32_t stageWidth = 0;
    uint32_t stageHeight = 0;
    /// The frame count of the root record.
    uint32_t frameCount = 0;
    /// One slot per character index; null for an empty index. Imports point into the source movie's table.
    std::vector<const KivCharacter*> characters;
    std::vector<std::unique_ptr<KivCharacter>> ownCharacters;
    std::vector<KivImport> imports;
    std::vector<KivExport> exports;
    std::vector<KivInitAction> initActions;
    /// Each import's source movie, once linked.
    std::vector<const KivMovieDefinition*> importSources;
};

}  // namespace kiv
