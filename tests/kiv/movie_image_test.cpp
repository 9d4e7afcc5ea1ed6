// Movie images assembled by hand from the stored byte layout, read into the runtime's own records; damaged images
// are refused whole and leave no host object behind.
#include <gtest/gtest.h>

#include <cstring>

#include "kiv/display/movie_image.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

// Stands in for the host's side of shapes and sounds. The counts rise on creation and fall on
// destruction, so after a movie is dropped or refused they show whether an object was left behind.
struct HostObjects {
    static inline int shapes = 0;
    static inline int sounds = 0;
    // Name passed with the latest sound, copied because the pointer belongs to the caller.
    static inline std::string soundName;
    static kiv::KivHostObject CreateShape(kiv::KivHostObject, uint32_t index)
    {
        ++shapes;
        // The handle is a number built from the character index and is not dereferenced here.
        return reinterpret_cast<kiv::KivHostObject>(static_cast<uintptr_t>(0x1000 + index));
    }
    static void DestroyShape(kiv::KivHostObject) { --shapes; }
    static kiv::KivHostObject CreateSound(kiv::KivHostObject, uint32_t index, const void* name)
    {
        ++sounds;
        // A sound may come without a name, which is recorded as empty text.
        soundName = name ? static_cast<const char*>(name) : "";
        return reinterpret_cast<kiv::KivHostObject>(static_cast<uintptr_t>(0x2000 + index));
    }
    static void DestroySound(kiv::KivHostObject) { --sounds; }
};

// Starts its own pools instead of using the runtime fixture, because the shape and sound callbacks
// have to be in the host table when the pools are created.
class MovieImage : public testing::Test {
protected:
    void SetUp() override
    {
        // These counts are static and would otherwise carry over from an earlier test.
        RecordingHost::outstanding = 0;
        HostObjects::shapes = 0;
        HostObjects::sounds = 0;
        kiv::KivUserFunctions host = RecordingHost::Functions();
        host.createShape = HostObjects::CreateShape;
        host.destroyShape = HostObjects::DestroyShape;
        host.createSound = HostObjects::CreateSound;
        host.destroySound = HostObjects::DestroySound;
        ASSERT_TRUE(kiv::KivCreatePools(host, 65536, 16384, 65536, 16384));
        kiv::KivInitialize(nullptr);
    }
    void TearDown() override
    {
        // The decoded code's values live in the runtime's pools, so it goes before them.
        program_.reset();
        kiv::KivShutdown();
        // The pools go after the runtime that uses them, and the count of host blocks means
        // something once both are gone.
        kiv::KivFreePools();
        EXPECT_EQ(RecordingHost::outstanding, 0);
    }

    // Byte offsets from the start of the image, kept so that a test can damage one chosen field.
    struct Offsets {
        uint32_t root;
        uint32_t placeRecord;
        uint32_t removeRecord;
        uint32_t spriteFrames;
        uint32_t characterTable;
        uint32_t shape;
    };
    /// A movie of two frames: frame 0 places a named shape at depth 3 and a sprite at depth 1, labels itself and
    /// runs code; frame 1 removes depth 3 and sets the background. Characters: 1 shape, 2 sprite, 3 sound.
    Offsets Assemble(ImageWriter& w)
    {
        Offsets o{};
        const uint32_t code = w.Code().CodeStart();
        const uint32_t name = w.Text("logo");
        const uint32_t label = w.Text("intro");
        const uint32_t exportName = w.Text("Beep");
        const uint32_t actions = w.Words({1, code});
        // The byte offsets within this record matter to the damage cases: depth is at 8, character
        // at 12, the matrix at 16 to 39, the two colour words at 40 and 44, the name at 52. The
        // clip depth of 0xFFFFFFFF means none.
        o.placeRecord = w.Words({3, 0x2 | 0x4 | 0x8 | 0x20, 3, 1, w.FloatWord(2), 0, 0, w.FloatWord(0.5f),
                                 w.FloatWord(10), w.FloatWord(-4), 0xFF804020, 0x00000010, 0, name, 0xFFFFFFFF, 0});
        // With flag 0x2 alone the record gives just a character, so its matrix, colour and name
        // words stay zero.
        const uint32_t placeSprite = w.Words({3, 0x2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF, 0});
        const uint32_t labelRecord = w.Words({2, label});
        o.removeRecord = w.Words({4, 3});
        const uint32_t background = w.Words({5, 0xFF336699});
        const uint32_t frame0 = w.Words({o.placeRecord, placeSprite, labelRecord, actions});
        const uint32_t frame1 = w.Words({o.removeRecord, background});
        const uint32_t frames = w.Words({4, frame0, 2, frame1});
        // The sprite's one frame: a record count of zero and no list. A frame without records
        // still counts as a frame.
        o.spriteFrames = w.Words({0, 0});
        const uint32_t sprite = w.Words({5, 0, 1, o.spriteFrames, 0});
        const uint32_t shape = w.Words({1, 0, 0, 0, 0, 0, 0, 0});
        o.shape = shape;
        const uint32_t sound = w.Words({6, 0, 0});
        o.characterTable = w.Here();
        // Entry 0 is the movie itself, so it can be filled in once the root has been written. The
        // other entries' positions are the character numbers used by placements and exports.
        const uint32_t table = w.Words({0, shape, sprite, sound});
        const uint32_t exports = w.Words({exportName, 3});
        // Fields that the tests reach by offset: frame count at 8, character count at 0x14, table
        // at 0x18, export count at 0x30 and exports at 0x34.
        o.root = w.Words({9, 0, 2, frames, 0, 4, table, 0, 0, 0, 0, 0, 1, exports, 0});
        w.Patch(table, o.root);
        return o;
    }
    // The program is kept in the fixture because the action records of the movie point into it, so
    // it must outlive the movie; the writer's bytes have to remain as well.
    kiv::KivImageError Read(ImageWriter& w, uint32_t root, std::unique_ptr<kiv::KivMovieImage>& movie)
    {
        program_ = std::make_unique<kiv::KivActionProgram>(
            kiv::KivActionImage{w.Bytes(), w.Code().ValueTableOffset(), w.Code().ValueCount()});
        return kiv::KivReadMovieImage(w.Bytes(), root, *program_, nullptr, movie);
    }
    std::unique_ptr<kiv::KivActionProgram> program_;
};

TEST_F(MovieImage, ReadsCharactersTimelinesAndExports)
{
    ActionBuilder code;
    code.Push({Str("hello")}).Op(0x26).End();
    ImageWriter w(code);
    const Offsets o = Assemble(w);
    std::unique_ptr<kiv::KivMovieImage> movie;
    ASSERT_EQ(Read(w, o.root, movie), kiv::KivImageError::Ok);
    ASSERT_EQ(movie->characters.size(), 4u);
    // Character 0 is the movie's own record, so its timeline is the main one.
    const kiv::KivTimeline& timeline = movie->characters[0]->timeline;
    ASSERT_EQ(timeline.frames.size(), 2u);
    ASSERT_EQ(timeline.frames[0].size(), 4u);
    const kiv::KivFrameRecord& place = timeline.frames[0][0];
    EXPECT_EQ(place.kind, kiv::KivFrameRecordKind::Place);
    EXPECT_EQ(place.depth, 3);
    EXPECT_EQ(place.character, 1u);
    EXPECT_EQ(place.name.View(), "logo");
    EXPECT_EQ(place.clipDepth, kiv::kNoClipDepth);
    EXPECT_FLOAT_EQ(place.matrix.a, 2);
    EXPECT_FLOAT_EQ(place.matrix.d, 0.5f);
    EXPECT_FLOAT_EQ(place.matrix.tx, 10);
    EXPECT_FLOAT_EQ(place.matrix.ty, -4);
    // Bytes 0-3: blue, green, red, alpha multipliers; 4-7 the additions.
    EXPECT_FLOAT_EQ(place.colour.multiply[0], 1);
    // The word 0xFF804020 is stored as bytes 20, 40, 80, FF. The record keeps them in the opposite
    // order, alpha first, so index 1 is red (0x80 = 128) and index 3 is blue (0x20 = 32).
    EXPECT_FLOAT_EQ(place.colour.multiply[1], 128 / 255.0f);
    EXPECT_FLOAT_EQ(place.colour.multiply[2], 64 / 255.0f);
    EXPECT_FLOAT_EQ(place.colour.multiply[3], 32 / 255.0f);
    EXPECT_FLOAT_EQ(place.colour.add[3], 16 / 255.0f);
    // Records keep the order of the stored list: two placements, the label, then the actions at
    // index 3.
    EXPECT_EQ(timeline.frames[0][3].kind, kiv::KivFrameRecordKind::Actions);
    EXPECT_NE(timeline.frames[0][3].block.program, nullptr);
    EXPECT_EQ(timeline.FrameOfLabel(kiv::QvStringC("intro")), 0);
    // Labels are matched with case, so a capital finds no frame and gives -1.
    EXPECT_EQ(timeline.FrameOfLabel(kiv::QvStringC("Intro")), -1);
    EXPECT_EQ(timeline.frames[1][0].kind, kiv::KivFrameRecordKind::Remove);
    EXPECT_EQ(timeline.frames[1][1].colourWord, 0xFF336699u);
    EXPECT_EQ(movie->characters[2]->kind, kiv::KivCharacterType::Sprite);
    EXPECT_EQ(movie->characters[2]->timeline.frames.size(), 1u);
    ASSERT_EQ(movie->exports.size(), 1u);
    EXPECT_EQ(movie->exports[0].name.View(), "Beep");
    EXPECT_EQ(HostObjects::shapes, 1);
    EXPECT_EQ(HostObjects::sounds, 1);
    // The sound's record has no name in it. "Beep" comes from the export of character 3, so the
    // reader must join the two before it calls the host.
    EXPECT_EQ(HostObjects::soundName, "Beep");
    // Dropping the movie is what returns the host objects; the runtime is still up at this point.
    movie.reset();
    EXPECT_EQ(HostObjects::shapes, 0);
    EXPECT_EQ(HostObjects::sounds, 0);
}

TEST_F(MovieImage, RefusesDamagedImagesWhole)
{
    struct Damage {
        const char* what;
        std::function<void(ImageWriter&, const Offsets&)> apply;
        kiv::KivImageError expected;
    };
    // Some numbers are chosen to defeat 32-bit sums: a count of 1 << 30 entries of 4 bytes is
    // 2^32, which wraps to 0. Others sit just outside a range: the table has entries 0 to 3, so
    // character 4 is the first one missing, and a signed 17-bit depth ends at 65535, below 70000.
    const std::vector<Damage> damages{
        {"root is not a movie", [](ImageWriter& w, const Offsets& o) { w.Patch(o.root, 5); },
         kiv::KivImageError::NotAMovie},
        {"character table past the end", [](ImageWriter& w, const Offsets& o) { w.Patch(o.root + 0x18, 0xFFFFFF00); },
         kiv::KivImageError::TooLarge},
        {"character count beyond the image", [](ImageWriter& w, const Offsets& o) { w.Patch(o.root + 0x14, 1u << 30); },
         kiv::KivImageError::TooLarge},
        {"unknown character kind", [](ImageWriter& w, const Offsets& o) { w.Patch(o.shape, 11); },
         kiv::KivImageError::BadCharacterKind},
        {"unknown frame record kind", [](ImageWriter& w, const Offsets& o) { w.Patch(o.removeRecord, 7); },
         kiv::KivImageError::BadRecordKind},
        {"placed character outside the table", [](ImageWriter& w, const Offsets& o) { w.Patch(o.placeRecord + 12, 4); },
         kiv::KivImageError::BadCharacterIndex},
        {"depth outside 17 bits", [](ImageWriter& w, const Offsets& o) { w.Patch(o.removeRecord + 4, 70000); },
         kiv::KivImageError::BadDepth},
        {"name pointer past the end", [](ImageWriter& w, const Offsets& o) { w.Patch(o.placeRecord + 52, 0x7FFFFFFF); },
         kiv::KivImageError::OffsetOutOfRange},
        {"frame count beyond the image", [](ImageWriter& w, const Offsets& o) { w.Patch(o.root + 8, 0x10000000); },
         kiv::KivImageError::TooLarge},
        {"sprite frames past the end",
         [](ImageWriter& w, const Offsets& o) {
             // Five record pointers take 20 bytes, and 0xFFFFFFF0 + 20 wraps to 4 in 32 bits, so
             // an end computed that way would seem to lie inside the image.
             w.Patch(o.spriteFrames, 5);
             w.Patch(o.spriteFrames + 4, 0xFFFFFFF0);
         },
         kiv::KivImageError::TooLarge},
        {"export of a missing character",
         [](ImageWriter& w, const Offsets& o) {
             uint32_t exports = 0;
             // The export list's offset is read back from the root; the second word of its first
             // pair is the character number, and 9 is outside the table.
             std::memcpy(&exports, w.Bytes().data() + o.root + 0x34, 4);
             w.Patch(exports + 4, 9);
         },
         kiv::KivImageError::BadCharacterIndex},
    };
    // Patches change the bytes in place, so each case assembles a new image and carries one kind
    // of damage.
    for (const Damage& damage : damages) {
        ActionBuilder code;
        code.Push({Str("x")}).Op(0x26).End();
        ImageWriter w(code);
        const Offsets o = Assemble(w);
        damage.apply(w, o);
        std::unique_ptr<kiv::KivMovieImage> movie;
        EXPECT_EQ(Read(w, o.root, movie), damage.expected) << damage.what;
        EXPECT_EQ(movie, nullptr) << damage.what;
        // A refusal may come after the reader has already asked the host for the shape, in which
        // case it has to be given back.
        EXPECT_EQ(HostObjects::shapes, 0) << damage.what;
    }
    // A movie record written at offset 0, the offset that means none, is no root.
    ActionBuilder code;
    code.End();
    ImageWriter w(code);
    const Offsets o = Assemble(w);
    uint32_t table = 0;
    std::memcpy(&table, w.Bytes().data() + o.root + 0x18, 4);
    // Writes the movie kind, a count of 4 and the real table's offset over the start of the image,
    // so that these fields look like those of a proper root and the offset of 0 is what sets the
    // record apart.
    w.Patch(0, 9);
    w.Patch(0x14, 4);
    w.Patch(0x18, table);
    std::unique_ptr<kiv::KivMovieImage> movie;
    EXPECT_EQ(Read(w, 0, movie), kiv::KivImageError::NotAMovie);
    EXPECT_EQ(movie, nullptr);
}

// The image is little more than 3 KB, yet its 256 frames all share one list of 256 pointers to one
// record, which would expand to 65536 records. Every range taken alone lies inside the image, so
// checking ranges is not enough: the reader has to limit the total as well.
TEST_F(MovieImage, SharedRecordArraysCannotMultiplyTheWork)
{
    ActionBuilder code;
    code.End();
    ImageWriter w(code);
    const uint32_t remove = w.Words({4, 1});
    std::vector<uint32_t> pointers(256, remove);
    const uint32_t records = w.Words(pointers);
    std::vector<uint32_t> frames;
    for (int i = 0; i < 256; ++i) {
        // Each pair repeats the same count and the same list offset.
        frames.push_back(256);
        frames.push_back(records);
    }
    const uint32_t frameTable = w.Words(frames);
    const uint32_t table = w.Words({0});
    const uint32_t root = w.Words({9, 0, 256, frameTable, 0, 1, table, 0, 0, 0, 0, 0, 0, 0, 0});
    std::unique_ptr<kiv::KivMovieImage> movie;
    EXPECT_EQ(Read(w, root, movie), kiv::KivImageError::TooLarge);
}

}  // namespace
}  // namespace kiv_test
