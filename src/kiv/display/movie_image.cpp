/*
 * Decodes a movie image into characters, timelines, texts and link tables, and manages the host
 * objects that belong to them. KivReadMovieImage checks the root record, then sends each filled
 * character slot through ReadCharacter, which branches by kind; timelines go on to ReadRecord and
 * ReadPlace. All these steps share one Reader, which keeps the first error and a budget for
 * decoded entries, and a false result travels straight up to the entry point. Host objects are
 * created only after everything has been read, and the destructor of KivMovieImage hands them
 * back.
 */
#include "kiv/display/movie_image.h"

#include <array>
#include <cstring>

#include "kiv/memory/pool.h"

namespace kiv {

namespace {

constexpr uint32_t kWord = 4;
constexpr uint32_t kFrameEntryBytes = 8;
constexpr uint32_t kExportEntryBytes = 8;
constexpr uint32_t kImportEntryBytes = 16;
constexpr uint32_t kClipActionEntryBytes = 12;
constexpr uint32_t kMatrixFloats = 6;
constexpr uint32_t kColourBytes = 8;
constexpr uint32_t kFlagLowBits = 0xFFFFFF;
constexpr float kByteScale = 255;

/// Root and sprite record fields.
constexpr uint32_t kFrameCountField = 0x08;
constexpr uint32_t kFramesField = 0x0C;
// From here on the fields are read from the root record alone; of a sprite's record only the frame
// count and the frame table are used.
constexpr uint32_t kCharacterCountField = 0x14;
constexpr uint32_t kCharacterTableField = 0x18;
constexpr uint32_t kImportCountField = 0x28;
constexpr uint32_t kImportTableField = 0x2C;
constexpr uint32_t kExportCountField = 0x30;
constexpr uint32_t kExportTableField = 0x34;

/// Shape and static-text records: xmin, ymin, xmax, ymax.
constexpr uint32_t kShapeBoundsField = 0x08;

/// Edit-text record fields.
constexpr uint32_t kTextBoundsField = 0x08;
constexpr uint32_t kTextFontField = 0x18;
constexpr uint32_t kTextAlignField = 0x1C;
constexpr uint32_t kTextColourField = 0x20;
constexpr uint32_t kTextSizeField = 0x24;
constexpr uint32_t kTextMultilineField = 0x2C;
constexpr uint32_t kTextWordWrapField = 0x30;
constexpr uint32_t kTextInitialField = 0x34;
constexpr uint32_t kTextVariableField = 0x38;

/// Font records: name, glyph count, glyph table (one shape character index per glyph).
constexpr uint32_t kFontNameField = 0x08;
constexpr uint32_t kFontGlyphCountField = 0x0C;
constexpr uint32_t kFontGlyphTableField = 0x10;

/// Static-text records: the run count and table; each run is 56 bytes.
constexpr uint32_t kRunCountField = 0x30;
constexpr uint32_t kRunTableField = 0x34;
constexpr uint32_t kRunBytes = 56;
constexpr uint32_t kRunFontField = 0x00;
// Eight floats from 0x04 end at 0x24, where the run's x field begins.
constexpr uint32_t kRunColourField = 0x04;
constexpr uint32_t kRunColourFloats = 8;
constexpr uint32_t kRunXField = 0x24;
constexpr uint32_t kRunYField = 0x28;
constexpr uint32_t kRunHeightField = 0x2C;
constexpr uint32_t kRunGlyphCountField = 0x30;
constexpr uint32_t kRunGlyphTableField = 0x34;
constexpr uint32_t kGlyphBytes = 4;

/// Place record fields.
constexpr uint32_t kPlaceFlagsField = 4;
constexpr uint32_t kPlaceDepthField = 8;
constexpr uint32_t kPlaceCharacterField = 12;
// Six floats fill bytes 16 to 39 and the colour's eight bytes fill 40 to 47, so the fields up to
// the ratio join without a gap.
constexpr uint32_t kPlaceMatrixField = 16;
constexpr uint32_t kPlaceColourField = 40;
constexpr uint32_t kPlaceRatioField = 48;
constexpr uint32_t kPlaceNameField = 52;
constexpr uint32_t kPlaceClipDepthField = 56;
constexpr uint32_t kPlaceClipActionsField = 60;

/// Colour-transform bytes: blue, green, red, alpha multipliers, then the additions alike.
constexpr std::array<size_t, 4> kColourSlotOfByte{3, 2, 1, 0};

// Holds no read position: callers pass absolute offsets, and a failed read returns false with its
// cause in `error`, so reads can be chained with || and stop at the first failure. recordsLeft is
// initialised from `image`, which must therefore stay declared before it.
struct Reader {
    std::span<const uint8_t> image;
    KivActionProgram& program;
    KivImageError error = KivImageError::Ok;
    /// Frames may share their record arrays, so the decoded records are bounded by the image's size.
    uint64_t recordsLeft = image.size() / kWord;

    // Charges a table's entries before they are decoded. A 4000-byte image allows 1000: ten frames
    // cost 10, and if they all share one array of 120 records, eight of them cost 960 more,
    // leaving 30, so the ninth is refused. Each charged entry takes at least one word in the
    // image, so tables that do not overlap cannot use up the budget.
    bool Spend(uint64_t records)
    {
        if (records > recordsLeft)
            return Fail(KivImageError::TooLarge);
        recordsLeft -= records;
        return true;
    }

    // Only the first cause is kept, since later failures merely follow from it. The constant false
    // lets a caller fail and return in one statement.
    bool Fail(KivImageError why)
    {
        if (error == KivImageError::Ok)
            error = why;
        return false;
    }
    // Offsets start as 32-bit words and the sum is made in 64 bits, so one close to 0xFFFFFFFF
    // cannot wrap round to a small value. Callers must widen before they add, as in uint64_t{at} +
    // kWord.
    [[nodiscard]] bool Has(uint64_t offset, uint64_t bytes) const { return offset + bytes <= image.size(); }
    bool Word(uint64_t offset, uint32_t& out)
    {
        // A failed read leaves `out` as it was; ReadClipActions depends on this to tell its cases
        // apart.
        if (!Has(offset, kWord))
            return Fail(KivImageError::OffsetOutOfRange);
        std::memcpy(&out, image.data() + offset, kWord);
        return true;
    }
    bool Signed(uint64_t offset, int32_t& out)
    {
        uint32_t word = 0;
        if (!Word(offset, word))
            return false;
        out = static_cast<int32_t>(word);
        return true;
    }
    bool Float(uint64_t offset, float& out)
    {
        uint32_t word = 0;
        if (!Word(offset, word))
            return false;
        std::memcpy(&out, &word, sizeof out);
        return true;
    }
    /// A table of `count` entries at `offset`: refused when it does not fit in the image.
    bool Table(uint32_t offset, uint32_t count, uint32_t entryBytes)
    {
        // An empty table passes whatever its offset says, because no entry of it will be read.
        if (count == 0)
            return true;
        if (offset == 0 || !Has(offset, uint64_t{count} * entryBytes))
            return Fail(KivImageError::TooLarge);
        return true;
    }
    /// A NUL-terminated text at a pointer; 0 is the empty text.
    bool Text(uint64_t field, QvStringC& out)
    {
        uint32_t offset = 0;
        if (!Word(field, offset))
            return false;
        if (offset == 0) {
            out = QvStringC();
            return true;
        }
        // This test must come before the search: with an offset past the end, the length
        // image.size() - offset would wrap to a huge number.
        if (offset >= image.size())
            return Fail(KivImageError::OffsetOutOfRange);
        const auto* start = reinterpret_cast<const char*>(image.data() + offset);
        const void* end = std::memchr(start, 0, image.size() - offset);
        if (!end)
            return Fail(KivImageError::UnterminatedText);
        out = QvStringC(std::string_view(start, static_cast<const char*>(end) - start));
        return true;
    }
    bool Code(uint64_t field, KivActionBlock& out)
    {
        uint32_t offset = 0;
        if (!Word(field, offset))
            return false;
        // No code is not an error: the block keeps its default state and the record still counts
        // as read.
        if (offset == 0)
            return true;
        uint32_t start = 0;
        if (program.LoadActionBlock(offset, start) != KivLoadError::Ok)
            return Fail(KivImageError::BadActionCode);
        // The block refers to the program by address, so the program must outlive the records
        // decoded with it.
        out = {&program, start};
        return true;
    }
};

bool ReadDepth(Reader& reader, uint64_t field, int32_t& depth)
{
    if (!reader.Signed(field, depth))
        return false;
    // Both ends of the range are allowed. Place and Remove records share this check, so neither
    // can carry a depth outside the display list's range.
    if (depth < kLowestDepth || depth > kHighestDepth)
        return reader.Fail(KivImageError::BadDepth);
    return true;
}

bool ReadColour(Reader& reader, uint64_t field, KivColourTransform& colour)
{
    if (!reader.Has(field, kColourBytes))
        return reader.Fail(KivImageError::OffsetOutOfRange);
    // Bytes 0 to 3 are the multipliers and bytes 4 to 7 the additions, each pair going to the same
    // slot. A byte of 255 becomes 1 and 51 becomes 0.2, so additions read here are never negative.
    for (size_t i = 0; i < kColourSlotOfByte.size(); ++i) {
        colour.multiply[kColourSlotOfByte[i]] = static_cast<float>(reader.image[field + i]) / kByteScale;
        colour.add[kColourSlotOfByte[i]] =
            static_cast<float>(reader.image[field + kColourSlotOfByte.size() + i]) / kByteScale;
    }
    return true;
}

bool ReadClipActions(Reader& reader, uint64_t field, KivFrameRecord& record)
{
    uint32_t list = 0;
    // Two cases meet here with `list` at 0: a null pointer, which means no clip actions and
    // succeeds, and a failed read, which left `list` untouched. The error state tells them apart.
    if (!reader.Word(field, list) || list == 0)
        return list == 0 && reader.error == KivImageError::Ok;
    uint32_t count = 0;
    uint32_t entries = 0;
    if (!reader.Word(list, count) || !reader.Word(uint64_t{list} + kWord, entries) ||
        !reader.Table(entries, count, kClipActionEntryBytes) || !reader.Spend(count))
        return false;
    // An entry is three words: the event bits, the key code and the pointer to the code. Entries
    // keep their stored order.
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = entries + uint64_t{i} * kClipActionEntryBytes;
        KivClipAction action;
        if (!reader.Word(at, action.events) || !reader.Word(at + kWord, action.keyCode) ||
            !reader.Code(at + 2 * kWord, action.block))
            return false;
        record.clipActions.push_back(action);
    }
    return true;
}

bool ReadPlace(Reader& reader, uint64_t at, uint32_t characterCount, KivFrameRecord& record)
{
    // The fixed words are read whatever the flags say, so even a record that sets no flag must lie
    // in the image up to its clip depth, 60 bytes in all. The flags then decide which optional
    // parts are decoded; the others keep their defaults.
    if (!reader.Word(at + kPlaceFlagsField, record.flags) || !ReadDepth(reader, at + kPlaceDepthField, record.depth) ||
        !reader.Word(at + kPlaceCharacterField, record.character) ||
        !reader.Signed(at + kPlaceClipDepthField, record.clipDepth) ||
        !reader.Float(at + kPlaceRatioField, record.ratio))
        return false;
    // The index is checked only when the flag says that it counts. Without the flag the word may
    // hold anything and must not be used as an index.
    if ((record.flags & kiv_place::kHasCharacter) != 0 && record.character >= characterCount)
        return reader.Fail(KivImageError::BadCharacterIndex);
    if ((record.flags & kiv_place::kHasMatrix) != 0) {
        std::array<float, kMatrixFloats> m{};
        for (uint32_t i = 0; i < kMatrixFloats; ++i) {
            if (!reader.Float(at + kPlaceMatrixField + uint64_t{i} * kWord, m[i]))
                return false;
        }
        record.matrix = {m[0], m[1], m[2], m[3], m[4], m[5]};
    }
    if ((record.flags & kiv_place::kHasColour) != 0 && !ReadColour(reader, at + kPlaceColourField, record.colour))
        return false;
    if ((record.flags & kiv_place::kHasName) != 0 && !reader.Text(at + kPlaceNameField, record.name))
        return false;
    if ((record.flags & kiv_place::kHasClipActions) != 0 &&
        !ReadClipActions(reader, at + kPlaceClipActionsField, record))
        return false;
    return true;
}

bool ReadRecord(Reader& reader, uint32_t at, uint32_t characterCount, KivFrameRecord& record)
{
    uint32_t kind = 0;
    if (!reader.Word(at, kind))
        return false;
    record.kind = static_cast<KivFrameRecordKind>(kind);
    // A known kind returns from inside the switch. Any other number drops out of it and is refused
    // below, so a new kind needs its own case here.
    switch (record.kind) {
    case KivFrameRecordKind::Actions:
        return reader.Code(uint64_t{at} + kWord, record.block);
    case KivFrameRecordKind::Label:
        return reader.Text(uint64_t{at} + kWord, record.name);
    case KivFrameRecordKind::Place:
        return ReadPlace(reader, at, characterCount, record);
    case KivFrameRecordKind::Remove:
        return ReadDepth(reader, uint64_t{at} + kWord, record.depth);
    case KivFrameRecordKind::BackgroundColour:
        return reader.Word(uint64_t{at} + kWord, record.colourWord);
    case KivFrameRecordKind::StartSound:
    case KivFrameRecordKind::InitClipActions: {
        if (!reader.Word(uint64_t{at} + kWord, record.character))
            return false;
        if (record.character >= characterCount)
            return reader.Fail(KivImageError::BadCharacterIndex);
        // Both kinds start with a character index, but only InitClipActions has a code pointer
        // after it; for StartSound the next word is left alone.
        return record.kind == KivFrameRecordKind::StartSound || reader.Code(uint64_t{at} + 2 * kWord, record.block);
    }
    }
    return reader.Fail(KivImageError::BadRecordKind);
}

bool ReadTimeline(Reader& reader, uint32_t at, uint32_t characterCount, KivTimeline& timeline)
{
    uint32_t frameCount = 0;
    uint32_t frames = 0;
    // The table must fit and its entries must be charged before the resize, so a damaged frame
    // count cannot cause a huge allocation.
    if (!reader.Word(uint64_t{at} + kFrameCountField, frameCount) ||
        !reader.Word(uint64_t{at} + kFramesField, frames) || !reader.Table(frames, frameCount, kFrameEntryBytes) ||
        !reader.Spend(frameCount))
        return false;
    timeline.frames.resize(frameCount);
    for (uint32_t f = 0; f < frameCount; ++f) {
        const uint64_t entry = frames + uint64_t{f} * kFrameEntryBytes;
        uint32_t recordCount = 0;
        uint32_t pointers = 0;
        if (!reader.Word(entry, recordCount) || !reader.Word(entry + kWord, pointers) ||
            !reader.Table(pointers, recordCount, kWord) || !reader.Spend(recordCount))
            return false;
        // A frame points to an array of record pointers, not to the records themselves, so one
        // record may serve several frames; it is decoded anew for each use.
        for (uint32_t r = 0; r < recordCount; ++r) {
            uint32_t record = 0;
            KivFrameRecord decoded;
            if (!reader.Word(pointers + uint64_t{r} * kWord, record) ||
                !ReadRecord(reader, record, characterCount, decoded))
                return false;
            // Labels get zero-based frame numbers and are listed in frame order. The record also
            // stays in its frame like the others.
            if (decoded.kind == KivFrameRecordKind::Label)
                timeline.labels.emplace_back(decoded.name, static_cast<int32_t>(f));
            timeline.frames[f].push_back(std::move(decoded));
        }
    }
    return true;
}

bool ReadEditText(Reader& reader, uint64_t at, KivEditTextDefinition& text)
{
    uint32_t multiline = 0;
    uint32_t wordWrap = 0;
    if (!reader.Float(at + kTextBoundsField, text.xmin) || !reader.Float(at + kTextBoundsField + kWord, text.ymin) ||
        !reader.Float(at + kTextBoundsField + 2 * kWord, text.xmax) ||
        !reader.Float(at + kTextBoundsField + 3 * kWord, text.ymax) || !reader.Signed(at + kTextFontField, text.font) ||
        !reader.Word(at + kTextAlignField, text.align) || !reader.Word(at + kTextColourField, text.colour) ||
        !reader.Float(at + kTextSizeField, text.size) || !reader.Word(at + kTextMultilineField, multiline) ||
        !reader.Word(at + kTextWordWrapField, wordWrap) || !reader.Text(at + kTextInitialField, text.text) ||
        !reader.Text(at + kTextVariableField, text.variable))
        return false;
    // Only the low 24 bits decide: a word of 0x00000001 counts as set, one of 0xFF000000 as clear.
    text.multiline = (multiline & kFlagLowBits) != 0;
    text.wordWrap = (wordWrap & kFlagLowBits) != 0;
    return true;
}

bool ReadFont(Reader& reader, uint64_t at, uint32_t characterCount, KivImageCharacter& font)
{
    uint32_t count = 0;
    uint32_t table = 0;
    if (!reader.Text(at + kFontNameField, font.fontName) || !reader.Word(at + kFontGlyphCountField, count) ||
        !reader.Word(at + kFontGlyphTableField, table) || !reader.Table(table, count, kWord) || !reader.Spend(count))
        return false;
    font.glyphShapes.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!reader.Word(table + uint64_t{i} * kWord, font.glyphShapes[i]))
            return false;
        // Glyphs are named by character index, and FillCharacters later copies these indices for
        // import linking. The check covers the table's range only; the slot itself may be empty,
        // for instance because it is imported.
        if (font.glyphShapes[i] >= characterCount)
            return reader.Fail(KivImageError::BadCharacterIndex);
    }
    return true;
}

bool ReadRun(Reader& reader, uint64_t at, uint32_t characterCount, KivTextRun& run)
{
    std::array<float, kRunColourFloats> colour{};
    for (uint32_t i = 0; i < kRunColourFloats; ++i) {
        if (!reader.Float(at + kRunColourField + uint64_t{i} * kWord, colour[i]))
            return false;
    }
    // The stored floats are taken as they are, multipliers first and additions after them. Unlike
    // the bytes of a place record they are not divided by 255 and may lie outside 0 to 1.
    for (size_t i = 0; i < run.colour.multiply.size(); ++i) {
        run.colour.multiply[i] = colour[i];
        run.colour.add[i] = colour[i + run.colour.multiply.size()];
    }
    uint32_t count = 0;
    uint32_t table = 0;
    if (!reader.Word(at + kRunFontField, run.font) || !reader.Float(at + kRunXField, run.x) ||
        !reader.Float(at + kRunYField, run.y) || !reader.Float(at + kRunHeightField, run.height) ||
        !reader.Word(at + kRunGlyphCountField, count) || !reader.Word(at + kRunGlyphTableField, table) ||
        !reader.Table(table, count, kGlyphBytes) || !reader.Spend(count))
        return false;
    if (run.font >= characterCount)
        return reader.Fail(KivImageError::BadCharacterIndex);
    run.glyphs.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t word = 0;
        if (!reader.Word(table + uint64_t{i} * kGlyphBytes, word))
            return false;
        // One word packs two signed 16-bit numbers, the low half first: 0xFFFE0041 gives 65 and
        // -2.
        run.glyphs[i] = {static_cast<int16_t>(word & 0xFFFF), static_cast<int16_t>(word >> 16)};
    }
    return true;
}

bool ReadStaticText(Reader& reader, uint64_t at, uint32_t characterCount, KivImageCharacter& text)
{
    uint32_t count = 0;
    uint32_t table = 0;
    // Runs have a fixed size of 56 bytes, but their glyphs lie in tables of their own, which
    // ReadRun checks and charges separately.
    if (!reader.Word(at + kRunCountField, count) || !reader.Word(at + kRunTableField, table) ||
        !reader.Table(table, count, kRunBytes) || !reader.Spend(count))
        return false;
    text.runs.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadRun(reader, table + uint64_t{i} * kRunBytes, characterCount, text.runs[i]))
            return false;
    }
    return true;
}

// Decodes one record without following references: characters name each other by index, so sprites
// that contain one another cause no recursion here.
bool ReadCharacter(Reader& reader, uint32_t at, uint32_t characterCount, KivImageCharacter& character)
{
    uint32_t kind = 0;
    if (!reader.Word(at, kind))
        return false;
    // Checked on the raw number, before the cast, so that the switch below sees only values from
    // Shape to StaticText.
    if (kind < static_cast<uint32_t>(KivCharacterType::Shape) ||
        kind > static_cast<uint32_t>(KivCharacterType::StaticText))
        return reader.Fail(KivImageError::BadCharacterKind);
    character.kind = static_cast<KivCharacterType>(kind);
    switch (character.kind) {
    case KivCharacterType::EditText:
        return ReadEditText(reader, at, character.text);
    case KivCharacterType::Sprite:
    case KivCharacterType::Movie:
        return ReadTimeline(reader, at, characterCount, character.timeline);
    case KivCharacterType::Font:
        return ReadFont(reader, at, characterCount, character);
    case KivCharacterType::Shape:
    case KivCharacterType::StaticText: {
        KivBounds& b = character.bounds;
        // Both kinds keep their bounds at the same place; a static text then goes on to its runs,
        // while a shape is finished.
        return reader.Float(uint64_t{at} + kShapeBoundsField, b.xmin) &&
               reader.Float(uint64_t{at} + kShapeBoundsField + kWord, b.ymin) &&
               reader.Float(uint64_t{at} + kShapeBoundsField + 2 * kWord, b.xmax) &&
               reader.Float(uint64_t{at} + kShapeBoundsField + 3 * kWord, b.ymax) &&
               (character.kind == KivCharacterType::Shape || ReadStaticText(reader, at, characterCount, character));
    }
    // The remaining kinds have no further data to decode here; slot and kind are enough for
    // CreateHostObjects.
    default:
        return true;
    }
}

// Returns the first matching name in table order, or null for a character that is not exported.
// The pointer leads into movie.exports and holds only while that list is unchanged.
const QvStringC* ExportNameOf(const KivMovieImage& movie, uint32_t index)
{
    for (const KivImageExport& entry : movie.exports) {
        if (entry.character == index)
            return &entry.name;
    }
    return nullptr;
}

// Must run last, once nothing can fail any more: a refused image then never makes a host object.
// Each callback is optional, and a character whose callback is missing gets no object from here.
void CreateHostObjects(KivMovieImage& movie)
{
    const KivUserFunctions& host = KivHost();
    for (uint32_t i = 0; i < movie.characters.size(); ++i) {
        std::optional<KivImageCharacter>& character = movie.characters[i];
        if (!character)
            continue;
        switch (character->kind) {
        case KivCharacterType::Shape:
            if (host.createShape)
                character->host = host.createShape(movie.movieData, i);
            break;
        case KivCharacterType::Sound:
            if (host.createSound) {
                // Sounds are the one kind whose creation also passes the export name, so
                // movie.exports must be filled by now. A sound without an export gets a null name.
                const QvStringC* name = ExportNameOf(movie, i);
                character->host = host.createSound(movie.movieData, i, name ? name->c_str() : nullptr);
            }
            break;
        case KivCharacterType::Image:
            // Binding waits for the movie's imports to be linked, when the movie is ready.
            if (host.createImage)
                character->host = host.createImage(movie.movieData, i);
            break;
        default:
            break;
        }
    }
}

// Export entries are two words, a name pointer and a character index. Import entries are four:
// source movie, symbol, character index and a last word that is not read. Nothing is charged to
// the budget, as every entry takes up its own bytes of a table already checked to fit.
bool ReadTables(Reader& reader, uint32_t root, uint32_t characterCount, KivMovieImage& movie)
{
    uint32_t exportCount = 0;
    uint32_t exportTable = 0;
    uint32_t importCount = 0;
    uint32_t importTable = 0;
    if (!reader.Word(uint64_t{root} + kExportCountField, exportCount) ||
        !reader.Word(uint64_t{root} + kExportTableField, exportTable) ||
        !reader.Word(uint64_t{root} + kImportCountField, importCount) ||
        !reader.Word(uint64_t{root} + kImportTableField, importTable) ||
        !reader.Table(exportTable, exportCount, kExportEntryBytes) ||
        !reader.Table(importTable, importCount, kImportEntryBytes))
        return false;
    for (uint32_t i = 0; i < exportCount; ++i) {
        const uint64_t at = exportTable + uint64_t{i} * kExportEntryBytes;
        KivImageExport entry;
        if (!reader.Text(at, entry.name) || !reader.Word(at + kWord, entry.character))
            return false;
        // Only the range is checked, not whether the slot is filled: an exported character may
        // itself be an import.
        if (entry.character >= characterCount)
            return reader.Fail(KivImageError::BadCharacterIndex);
        movie.exports.push_back(entry);
    }
    for (uint32_t i = 0; i < importCount; ++i) {
        const uint64_t at = importTable + uint64_t{i} * kImportEntryBytes;
        KivImageImport entry;
        if (!reader.Text(at, entry.sourceMovie) || !reader.Text(at + kWord, entry.symbol) ||
            !reader.Word(at + 2 * kWord, entry.character))
            return false;
        if (entry.character >= characterCount)
            return reader.Fail(KivImageError::BadCharacterIndex);
        movie.imports.push_back(entry);
    }
    return true;
}

}  // namespace

const char* KivImageErrorText(KivImageError error)
{
    switch (error) {
    case KivImageError::Ok:
        return "ok";
    case KivImageError::OffsetOutOfRange:
        return "an offset lies outside the movie image";
    case KivImageError::NotAMovie:
        return "the root record is not a movie";
    case KivImageError::BadCharacterKind:
        return "a character has an unknown kind";
    case KivImageError::BadCharacterIndex:
        return "a character index lies outside the character table";
    case KivImageError::BadRecordKind:
        return "a frame record has an unknown kind";
    case KivImageError::BadDepth:
        return "a depth lies outside the display list's range";
    case KivImageError::UnterminatedText:
        return "a text runs past the end of the image";
    case KivImageError::TooLarge:
        return "a table does not fit in the image";
    case KivImageError::BadActionCode:
        return "action code of the movie is damaged";
    }
    return "unknown error";
}

// Compares exact text in list order, so when a label occurs on several frames the earliest frame
// wins. An unknown label gives -1, which callers must test before using it as an index.
int32_t KivTimeline::FrameOfLabel(const QvStringC& label) const
{
    for (const auto& [name, frame] : labels) {
        if (name.View() == label.View())
            return frame;
    }
    return -1;
}

// A character of the movie's own wins over an import link for the same index. The result points to
// an image without owning it, so it must not be kept longer than that image.
KivImportLink KivMovieImage::Resolve(uint32_t character) const
{
    if (character < characters.size() && characters[character])
        return {this, character};
    // Follows one link only: the source must hold the character itself, and links of the source
    // are not searched. An index outside the table, an unlinked import or an empty slot in the
    // source all end in the empty link.
    if (character < importLinks.size() && importLinks[character].source) {
        const KivImportLink& link = importLinks[character];
        const auto& source = link.source->characters;
        if (link.character < source.size() && source[link.character])
            return link;
    }
    return {};
}

KivMovieImage::~KivMovieImage()
{
    // Comes before the call to KivHost: without pools the destructor leaves the host alone and
    // hands nothing back.
    if (!KivHasPools())
        return;
    const KivUserFunctions& host = KivHost();
    for (std::optional<KivImageCharacter>& character : characters) {
        // The character's kind selects the callback that matches the one which created the object;
        // empty slots and characters without an object are passed over.
        if (!character || !character->host)
            continue;
        if (character->kind == KivCharacterType::Shape && host.destroyShape)
            host.destroyShape(character->host);
        else if (character->kind == KivCharacterType::Sound && host.destroySound)
            host.destroySound(character->host);
        else if (character->kind == KivCharacterType::Image && host.destroyImage)
            host.destroyImage(character->host);
    }
}

KivImageError KivReadMovieImage(std::span<const uint8_t> image, uint32_t rootOffset, KivActionProgram& program,
                                KivHostObject movieData, std::unique_ptr<KivMovieImage>& out)
{
    out.reset();
    // Offset 0 means "none" throughout the image: a root there is no movie.
    if (rootOffset == 0)
        return KivImageError::NotAMovie;
    Reader reader{image, program};
    uint32_t kind = 0;
    uint32_t characterCount = 0;
    uint32_t table = 0;
    if (!reader.Word(rootOffset, kind) || !reader.Word(uint64_t{rootOffset} + kCharacterCountField, characterCount) ||
        !reader.Word(uint64_t{rootOffset} + kCharacterTableField, table))
        return reader.error;
    if (kind != static_cast<uint32_t>(KivCharacterType::Movie))
        return KivImageError::NotAMovie;
    // Slot 0 is reserved for the root, so a movie needs at least one slot. The count is tested
    // separately because Table accepts an empty table.
    if (characterCount == 0 || !reader.Table(table, characterCount, kWord))
        return characterCount == 0 ? KivImageError::NotAMovie : reader.error;
    auto movie = std::make_unique<KivMovieImage>();
    movie->movieData = movieData;
    movie->characters.resize(characterCount);
    for (uint32_t i = 0; i < characterCount; ++i) {
        uint32_t at = 0;
        if (!reader.Word(table + uint64_t{i} * kWord, at))
            return reader.error;
        // The root's own slot ignores what the table says and uses rootOffset. This must come
        // before the test for 0, or a zero in that slot would leave characters[0] empty, although
        // later code reads it unchecked.
        if (i == 0)
            at = rootOffset;
        // A zero offset leaves the slot empty instead of failing; imported characters can be in
        // this state, and Resolve then turns to their link.
        if (at == 0)
            continue;
        KivImageCharacter character;
        if (!ReadCharacter(reader, at, characterCount, character))
            return reader.error;
        movie->characters[i] = std::move(character);
    }
    if (movie->characters[0]->kind != KivCharacterType::Movie)
        return KivImageError::NotAMovie;
    if (!ReadTables(reader, rootOffset, characterCount, *movie))
        return reader.error;
    CreateHostObjects(*movie);
    out = std::move(movie);
    return KivImageError::Ok;
}

}  // namespace kiv
