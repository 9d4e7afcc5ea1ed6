/*
 * Turns a movie's header and image into one definition, in a fixed order: header checks, decoding
 * of the image with its action code, then filling the tables that import linking and the display
 * lists use. The definition grows in a local pointer and moves to the caller at the very end, so a
 * failing step just returns and everything built so far is dropped. FillCharacters must run before
 * FillLists, which clears slots in the table that the former sizes.
 */
#include "kiv/display/movie_file.h"

#include <cstring>

namespace kiv {

namespace {

constexpr uint32_t kWord = 4;
constexpr uint32_t kValueEntryBytes = 8;

// Makes no length check: the caller must already know that the header holds kMovieHeaderBytes, as
// KivParseMovie does before its first call. The memcpy also serves a header that is not aligned to
// four bytes.
uint32_t HeaderWord(std::span<const uint8_t> header, KivHeaderWord word)
{
    uint32_t value = 0;
    std::memcpy(&value, header.data() + static_cast<uint32_t>(word) * kWord, kWord);
    return value;
}

/// The marker's text, or false when it has no terminator in its slot.
bool VersionMarker(std::span<const uint8_t> header, QvStringC& out)
{
    // The marker's slot runs from byte 24 to byte 31, so with its terminator counted at most seven
    // characters fit.
    const auto* start = reinterpret_cast<const char*>(header.data() + kHeaderWordCount * kWord);
    const void* end = std::memchr(start, 0, kVersionMarkerBytes);
    if (!end)
        return false;
    out = QvStringC(std::string_view(start, static_cast<const char*>(end) - start));
    return true;
}

/// The definition's own view of the decoded characters: kinds, host images and the indices that import linking
/// turns into characters (glyphs of fonts).
void FillCharacters(const KivMovieImage& image, KivMovieDefinition& movie)
{
    // The objects belong to ownCharacters; this table holds bare pointers to them, placed by
    // character index. Slots that the image leaves empty stay null, so an index means the same
    // here as in the image.
    movie.characters.assign(image.characters.size(), nullptr);
    for (uint32_t i = 0; i < image.characters.size(); ++i) {
        const std::optional<KivImageCharacter>& decoded = image.characters[i];
        if (!decoded)
            continue;
        auto character = std::make_unique<KivCharacter>();
        character->kind = static_cast<uint32_t>(decoded->kind);
        character->index = i;
        if (decoded->kind == KivCharacterType::Image)
            character->hostImage = decoded->host;
        if (decoded->kind == KivCharacterType::Font)
            character->linkIndices = decoded->glyphShapes;
        movie.characters[i] = character.get();
        movie.ownCharacters.push_back(std::move(character));
    }
}

// Indexes the character table unchecked: ReadTables has refused import indices outside it, and
// slot 0 is filled whenever decoding succeeded. Init actions come from the root timeline alone, in
// frame and record order.
void FillLists(const KivMovieImage& image, KivMovieDefinition& movie)
{
    for (const KivImageImport& entry : image.imports)
        movie.imports.push_back({entry.sourceMovie, entry.symbol, entry.character});
    for (const KivImageExport& entry : image.exports)
        movie.exports.push_back({entry.name, static_cast<int32_t>(entry.character)});
    // Imported characters are filled by linking once their source movie is ready.
    for (const KivImageImport& entry : image.imports)
        movie.characters[entry.character] = nullptr;
    const KivTimeline& root = image.characters[0]->timeline;
    for (const std::vector<KivFrameRecord>& frame : root.frames) {
        for (const KivFrameRecord& record : frame) {
            if (record.kind == KivFrameRecordKind::InitClipActions)
                movie.initActions.push_back({kInitActionSprite, static_cast<int32_t>(record.character), record.block});
        }
    }
    movie.frameCount = static_cast<uint32_t>(root.frames.size());
}

}  // namespace

const char* KivMovieFileErrorText(KivMovieFileError error)
{
    switch (error) {
    case KivMovieFileError::Ok:
        return "ok";
    case KivMovieFileError::ShortHeader:
        return "the movie header is shorter than its fixed words";
    case KivMovieFileError::BadValueTable:
        return "the value table does not lie inside the movie header";
    case KivMovieFileError::NoFrameDuration:
        return "the movie states a frame duration of 0";
    case KivMovieFileError::BadVersionMarker:
        return "the version marker has no terminator";
    case KivMovieFileError::BadImage:
        return "the movie image is damaged";
    }
    return "unknown error";
}

KivMovieFileError KivParseMovie(std::span<const uint8_t> image, std::span<const uint8_t> header,
                                KivHostObject movieData, std::unique_ptr<KivMovieDefinition>& out,
                                KivImageError& detail)
{
    out.reset();
    detail = KivImageError::Ok;
    if (header.size() < kMovieHeaderBytes)
        return KivMovieFileError::ShortHeader;
    const uint64_t tableAt = HeaderWord(header, KivHeaderWord::ValueTableOffset);
    const uint64_t count = HeaderWord(header, KivHeaderWord::ValueCount);
    // Dividing the room left avoids multiplying an unchecked count. In a 48-byte header with the
    // table at 32, (48 - 32) / 8 gives 2, so a count of 2 passes and 3 is refused. Even an empty
    // table needs an offset from 32 up to the header's size.
    if (tableAt < kMovieHeaderBytes || tableAt > header.size() || (header.size() - tableAt) / kValueEntryBytes < count)
        return KivMovieFileError::BadValueTable;
    auto movie = std::make_unique<KivMovieDefinition>(
        KivActionImage{image, static_cast<uint32_t>(tableAt), static_cast<uint32_t>(count), header});
    movie->rootOffset = HeaderWord(header, KivHeaderWord::RootOffset);
    movie->stageWidth = HeaderWord(header, KivHeaderWord::StageWidth);
    movie->stageHeight = HeaderWord(header, KivHeaderWord::StageHeight);
    movie->frameDuration = HeaderWord(header, KivHeaderWord::FrameDuration);
    if (movie->frameDuration == 0)
        return KivMovieFileError::NoFrameDuration;
    if (!VersionMarker(header, movie->versionMarker))
        return KivMovieFileError::BadVersionMarker;
    std::unique_ptr<KivMovieImage> decoded;
    detail = KivReadMovieImage(image, movie->rootOffset, *movie->program, movieData, decoded);
    // The header goes back to the host after parsing: no later decode may read its value table.
    movie->program->DropValueTable();
    if (detail != KivImageError::Ok)
        return KivMovieFileError::BadImage;
    FillCharacters(*decoded, *movie);
    FillLists(*decoded, *movie);
    // The decoded timelines hold action blocks that point to this definition's program, so image
    // and program must stay together.
    movie->displayImage = std::move(decoded);
    out = std::move(movie);
    return KivMovieFileError::Ok;
}

}  // namespace kiv
