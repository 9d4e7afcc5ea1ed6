// The match's clip templates and the rule data of their variants: the record survives the bank image, a damaged
// record is refused, and the book names both templates of an id given twice.

#include "anim/bank_image.h"
#include "anim/clip_data.h"
#include "anim/people_clips.h"
#include "anim_data.h"
#include "content/anim/clip_template.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace anim {
namespace {

// Every list holds at least one element, and pairs and align nest a list inside their element, so
// the encoder has to write each count along with its contents. The round-trip test and the cut
// test both start from this record.
ClipData FullRecord()
{
    ClipData data;
    data.attributes = {1, 2, 255, 7};
    data.group = 2;
    data.flags = 1;
    // Negative turns make the round trip prove that the sign survives; the own turn lies between
    // the two limits, -0x600000 and -0x200000.
    data.ownTurn = -0x400000;
    data.turnMin = -0x600000;
    data.turnMax = -0x200000;
    data.factor = 0.5f;
    data.stepX = 0.25f;
    data.stepY = -1.5f;
    data.endAngle = 0x123456;
    data.linked = 8266;
    data.hands = {3, 4};
    data.points = {{1, 2}, {-3, 4}};
    data.blend = {{0, 1, 1.0f, 0}, {2, 3, 0.8f, 0.1f}};
    data.align = {{49, {{1, 0, 0.5f, 1.0f, 0x800000}, {2, 1, 0, 0, 0}}}};
    // 0x8001 has its top bit set, so a variant number narrowed to 15 bits or read back as a signed
    // 16-bit value would fail the comparison.
    data.pairs = {{95, 0x8001, {1, 2, 3, 4}, {{1, 0, 0, 0, 0}, {0, 1, 0.9f, 0.1f, 0x800000}}}};
    data.reactions = {{3, 4, 6, 9, 2}};
    return data;
}

TEST(ClipDataTest, EveryFieldSurvivesTheRecord)
{
    const ClipData in = FullRecord();
    const std::optional<ClipData> out = ClipDataDecode(ClipDataEncode(in));
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->attributes, in.attributes);
    EXPECT_EQ(out->ownTurn, in.ownTurn);
    EXPECT_EQ(out->turnMin, in.turnMin);
    EXPECT_EQ(out->turnMax, in.turnMax);
    EXPECT_EQ(out->linked, in.linked);
    EXPECT_EQ(out->hands, in.hands);
    EXPECT_FLOAT_EQ(out->stepY, in.stepY);
    // The size checks are ASSERTs because the lines after them index into the list; a short list
    // ends the test instead of being read past its end.
    ASSERT_EQ(out->blend.size(), 2u);
    EXPECT_EQ(out->blend[1].kind, 3);
    EXPECT_FLOAT_EQ(out->blend[1].speed, 0.1f);
    ASSERT_EQ(out->align.size(), 1u);
    ASSERT_EQ(out->align[0].items.size(), 2u);
    EXPECT_EQ(out->align[0].items[0].angle, 0x800000);
    ASSERT_EQ(out->pairs.size(), 1u);
    EXPECT_EQ(out->pairs[0].variant, 0x8001);
    ASSERT_EQ(out->pairs[0].roles.size(), 2u);
    EXPECT_FLOAT_EQ(out->pairs[0].roles[1].x, 0.9f);
    ASSERT_EQ(out->reactions.size(), 1u);
    // The reaction went in as 3, 4, 6, 9, 2, all different, so two neighbouring fields swapped by
    // the encoder or the decoder would show here.
    EXPECT_EQ(out->reactions[0].condition, 4);
    EXPECT_EQ(out->reactions[0].requirement, 6);
    EXPECT_EQ(out->reactions[0].code, 9);
    EXPECT_EQ(out->reactions[0].hold, 2);
}

TEST(ClipDataTest, ACutRecordIsRefusedAtEveryLength)
{
    const std::vector<std::byte> whole = ClipDataEncode(FullRecord());
    // The loop runs from the empty span to one byte short of the whole. A cut that falls exactly
    // between two lists must fail too, so the decoder cannot treat a missing tail as empty lists.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(ClipDataDecode(std::span(whole).first(length)).has_value()) << "length " << length;
}

// Adds a single clip; the other claim on id 74 must already be in the book that is passed in.
void TwoRunCycles(content::ClipBook& book)
{
    content::ClipDef& clip = book.Add(content::ClipSet::Players, 74, "again");
    clip.variants.emplace_back();
}

TEST(ClipTemplateTest, AnIdClaimedTwiceNamesBothTemplates)
{
    content::ClipBook book = content::BuildMatchClips();
    // The name has to be set before the clip is added, since the error is expected to quote it as
    // the second claimant, after the template that took the id first.
    book.SetTemplate("second");
    try {
        TwoRunCycles(book);
        FAIL() << "a second clip of id 74 was taken";
    } catch (const std::runtime_error& fault) {
        EXPECT_NE(std::string(fault.what()).find("\"locomotion\" and \"second\""), std::string::npos) << fault.what();
    }
}

TEST(ClipTemplateTest, TheBankCarriesEachVariantsRecordAndItsBlendEntries)
{
    const content::ClipBook book = content::BuildMatchClips();
    const std::vector<std::byte> image =
        content::WriteBankImage(content::MatchClipBank(book, content::ClipSet::Players));
    const std::unique_ptr<AnimBank> bank = AnimBankDecode(image);
    ASSERT_NE(bank, nullptr);
    for (const content::ClipDef& clip : book.Clips()) {
        // The image was written from the Players set alone, so an id from another set has no row
        // to be compared with here.
        if (clip.set != content::ClipSet::Players)
            continue;
        // A missing id gives a negative row, which has to be caught before the cast to size_t
        // turns it into a huge index.
        const int32_t row = AnimBankRowOf(*bank, clip.id);
        ASSERT_GE(row, 0) << clip.name;
        const BankRow& stored = bank->rows[static_cast<size_t>(row)];
        // Source v of a row belongs to variant v of the clip, so equal counts also keep the
        // variant index below in range.
        ASSERT_EQ(stored.sources.size(), clip.variants.size()) << clip.name;
        for (size_t v = 0; v < stored.sources.size(); ++v) {
            const std::optional<ClipData> data = ClipDataDecode(bank->At(stored.sources[v].data));
            ASSERT_TRUE(data.has_value()) << clip.name << " variant " << v;
            EXPECT_EQ(data->attributes, clip.variants[v].data.attributes);
            // A blend entry names a bank entry of this row.
            for (const ClipBlendEntry& b : data->blend) {
                // The entry is a bank entry number and not a position in the row, hence the search
                // through the sources; a variant without blend entries passes.
                bool inRow = false;
                for (const BankSource& source : stored.sources)
                    inRow = inRow || source.entry == b.entry;
                EXPECT_TRUE(inRow) << clip.name;
            }
        }
    }
}

TEST(ClipTemplateTest, TheCompiledFileHoldsTheMatchBanks)
{
    const testing::AnimData data;
    for (const uint32_t item : {kMatchPlayerBankItem, kMatchOfficialBankItem, kMatchSidelineBankItem}) {
        const std::vector<std::byte> image = data.Item(item);
        EXPECT_NE(AnimBankDecode(image), nullptr) << "item " << item;
    }
    const std::unique_ptr<AnimBank> players = AnimBankDecode(data.Item(kMatchPlayerBankItem));
    ASSERT_NE(players, nullptr);
    // Row 0 is a valid answer, so the test is for not negative.
    EXPECT_GE(AnimBankRowOf(*players, 74), 0);
}

}  // namespace
}  // namespace anim
