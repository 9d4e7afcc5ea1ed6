/*
 * Checks how values convert to integers, numbers, truth and text, how reference counts and the
 * release pass decide when they die, and how strings hash, share buffers and behave when memory
 * runs out. Tests on the Values fixture get a running runtime. The QvString tests create the pools
 * themselves, keep their strings in an inner block so that these are gone before the pools are
 * freed, and then expect no host memory to be outstanding. A newly created value has no reference
 * yet, so a test that needs it beyond the next release pass takes one.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "kiv/actions/interpreter.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/names.h"
#include "kiv/values/objects.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using kiv::KivValue;
using kiv::QvStringC;

/// 32-bit FNV-1a over case-folded, sign-extended bytes, cut to 16 bits with 0 standing for "not computed".
uint16_t ReferenceHash(std::string_view text)
{
    uint32_t hash = 2166136261u;
    for (char c : text) {
        // Only the letters A to Z are folded; bytes above 127 pass unchanged.
        const char folded = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        // The sign extension matters for bytes above 127: 0xE9 enters as 0xFFFFFFE9 and flips the
        // upper bits too. Without it, the accented text in the test below would hash differently.
        hash ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(folded)));
        hash *= 16777619u;
    }
    return (hash & 0xFFFF) == 0 ? 0x4567 : static_cast<uint16_t>(hash);
}

TEST(StringHash, MatchesFoldedFnvAndNeverStoresZero)
{
    // Empty text leaves the starting value 2166136261, which is 0x811C9DC5, and its low 16 bits
    // are 0x9DC5.
    EXPECT_EQ(kiv::CalculateHashValue(""), 0x9DC5);
    EXPECT_EQ(kiv::CalculateHashValue("ABC"), kiv::CalculateHashValue("abc"));
    for (const char* text : {"onEnterFrame", "_root", "\xE9t\xE9", "Score", "a", "__proto__"})
        EXPECT_EQ(kiv::CalculateHashValue(text), ReferenceHash(text)) << text;
    // Search for a text whose FNV value has zero low bits: it must hash to the stand-in.
    for (uint32_t i = 0; i < 1000000; ++i) {
        // These texts have no capital letters, so the loop below can leave the folding out.
        const std::string text = "k" + std::to_string(i);
        uint32_t hash = 2166136261u;
        for (char c : text)
            hash = (hash ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)))) * 16777619u;
        if ((hash & 0xFFFF) == 0) {
            EXPECT_EQ(kiv::CalculateHashValue(text), 0x4567) << text;
            return;
        }
    }
    // Without this, a search that found no such text would pass without having checked anything.
    ADD_FAILURE() << "no text with zero low hash bits found";
}

class Values : public KivRuntimeTest {};

struct ConversionCase {
    const char* what;
    std::function<KivValue*()> make;
    int32_t integer;
    double number;
    bool boolean;
    const char* text;
};

TEST_F(Values, ConversionsFollowTheTables)
{
    // The integer and number columns come from different scans. Hex text counts as an integer
    // only, so "0x1F" is 31 but its number is 0. "12.5e1x" gives the integer 12, stopping at the
    // point, and the number 125. Hex past the range wraps to -1, while decimal text past it stops
    // at the limit.
    const std::vector<ConversionCase> cases{
        {"half", [] { return kiv::KivNewFloat(0.5f); }, 0, 0.5, true, "0.500000"},
        {"whole float", [] { return kiv::KivNewFloat(3.0f); }, 3, 3, true, "3"},
        {"float truncates", [] { return kiv::KivNewFloat(2.75f); }, 2, 2.75, true, "2.750000"},
        {"negative float truncates", [] { return kiv::KivNewFloat(-2.75f); }, -2, -2.75, true, "-2.750000"},
        {"hex text", [] { return kiv::KivNewString("0x1F"); }, 31, 0, true, "0x1F"},
        {"hex wraps to negative", [] { return kiv::KivNewString("0xFFFFFFFF"); }, -1, 0, true, "0xFFFFFFFF"},
        {"hex zero is false before version 7", [] { return kiv::KivNewString("0x0"); }, 0, 0, false, "0x0"},
        {"hex stops at a space", [] { return kiv::KivNewString("0x 1F"); }, 0, 0, false, "0x 1F"},
        {"hex stops at a second prefix", [] { return kiv::KivNewString("0x0x1F"); }, 0, 0, false, "0x0x1F"},
        {"decimal text", [] { return kiv::KivNewString("  -42abc"); }, -42, -42, true, "  -42abc"},
        {"decimal past the range stops at the limit", [] { return kiv::KivNewString("99999999999"); }, 2147483647,
         99999999999.0, true, "99999999999"},
        {"negative decimal past the range", [] { return kiv::KivNewString("-99999999999"); }, -2147483647 - 1,
         -99999999999.0, true, "-99999999999"},
        {"float text", [] { return kiv::KivNewString("12.5e1x"); }, 12, 125, true, "12.5e1x"},
        {"text without digits", [] { return kiv::KivNewString("abc"); }, 0, 0, false, "abc"},
        {"true", [] { return kiv::KivNewBoolean(true); }, 1, 1, true, "true"},
        {"integer", [] { return kiv::KivNewInteger(-7); }, -7, -7, true, "-7"},
        {"undefined prints empty before version 7", [] { return kiv::KivUndefinedValue(); }, 0, 0, false, ""},
        {"object", [] { return kiv::KivExtObject::CreateNewKivObject(); }, 1, 1, true, "[object Object]"},
    };
    for (const ConversionCase& c : cases) {
        // The reference keeps the fresh value alive through all four conversions and is given back
        // at the end of the round.
        KivValue* value = kiv::KivRef(c.make());
        EXPECT_EQ(value->ToInteger(), c.integer) << c.what;
        EXPECT_DOUBLE_EQ(value->ToNumber(), c.number) << c.what;
        EXPECT_EQ(value->ToBoolean(), c.boolean) << c.what;
        EXPECT_EQ(std::string(value->ToString().c_str()), c.text) << c.what;
        value->Release();
    }
}

TEST_F(Values, ArraysThatHoldEachOtherPrintWithoutEndlessRecursion)
{
    auto* outer = new kiv::KivArray();
    auto* inner = new kiv::KivArray();
    outer->AddRef();
    inner->AddRef();
    inner->Push(kiv::KivNewInteger(1));
    inner->Push(outer);
    outer->Push(inner);
    outer->Push(kiv::KivNewInteger(2));
    // outer holds inner and 2, and inner holds 1 and outer. When printing comes back to outer it
    // yields empty text, so inner gives "1," and the whole is "1,,2".
    EXPECT_STREQ(outer->ToString().c_str(), "1,,2");
    // The arrays hold references to each other, so releasing the test's own two would not free
    // them. Emptying outer first breaks the ring.
    outer->Resize(0);
    inner->Release();
    outer->Release();
}

TEST_F(Values, VersionSevenChangesTextTruthAndUndefinedText)
{
    kiv::KivSetMovieVersion(7);
    KivValue* zero = kiv::KivRef(kiv::KivNewString("0x0"));
    // The same text is false in the conversion table above, which runs before version 7.
    EXPECT_TRUE(zero->ToBoolean());
    EXPECT_STREQ(kiv::KivUndefinedValue()->ToString().c_str(), "undefined");
    zero->Release();
    // The version is shared by the whole runtime, so it is put back for whatever runs next.
    kiv::KivSetMovieVersion(0);
}

TEST_F(Values, NumericTextFollowsTheScanner)
{
    // The scanner has its own idea of a number: a lone point or minus sign passes, and 12e5 passes
    // where 1e5 below does not.
    for (const char* text : {"12", "-3.5", "12e5", "12e-5", "0x1F", ".", "-", "12.5"})
        EXPECT_TRUE(kiv::IsNumericText(text)) << text;
    for (const char* text : {"", "abc", "1.2.3", "1e5", "5e", "+1e5", "1x", " 1", "e5"})
        EXPECT_FALSE(kiv::IsNumericText(text)) << text;
}

TEST_F(Values, AnUnreferencedValueDiesAtTheNextReleasePassNotBefore)
{
    // Clears out values left from setting up, so that the list count of 1 below can only be the
    // new text.
    kiv::KivReleasePass();
    const int32_t before = kiv::KivAllocator::General()->LiveCount();
    auto* value = kiv::KivString::Create(std::string_view("a fresh text that is long enough to own its buffer"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(kiv::KivReleaseListCount(), 1u);
    EXPECT_GT(kiv::KivAllocator::General()->LiveCount(), before);
    kiv::KivReleasePass();
    EXPECT_EQ(kiv::KivReleaseListCount(), 0u);
    // The value went back to its free list; its text buffer went back to the pool.
    EXPECT_EQ(kiv::KivAllocator::General()->LiveCount(), before + 1);
}

TEST_F(Values, TheCTextOfAValueStopsAtItsBuffer)
{
    KivValue* text = kiv::KivRef(kiv::KivString::Create(kiv::QvStringC("hello")));
    std::array<char, 8> bytes{};
    // The filler makes any write past the offered bytes visible.
    bytes.fill('#');
    // Four bytes offered: three characters and the terminator; the bytes beyond are not touched.
    EXPECT_EQ(text->ToCString(std::span<char>(bytes.data(), 4)), 3u);
    EXPECT_EQ(std::string(bytes.data()), "hel");
    EXPECT_EQ(bytes[4], '#');
    // With no room offered, not even the terminator is written, so the first byte keeps its 'h'.
    EXPECT_EQ(text->ToCString(std::span<char>(bytes.data(), 0)), 0u);
    EXPECT_EQ(bytes[0], 'h');
    text->Release();
}

TEST_F(Values, SaturatedCountsMakeValuesImmortal)
{
    KivValue* value = kiv::KivExtObject::CreateNewKivObject();
    // The count stops at 4095, so 4096 references reach the limit. From then on releases no longer
    // lower it, and the equal number below does not end the value.
    for (int i = 0; i < 4096; ++i)
        value->AddRef();
    EXPECT_TRUE(value->GetMaxRefCountHit());
    for (int i = 0; i < 4096; ++i)
        value->Release();
    kiv::KivReleasePass();
    // Still alive (the address sanitizer would see a read of a freed block), and still immortal.
    EXPECT_TRUE(value->GetMaxRefCountHit());
    EXPECT_GT(value->getRefCount(), 0u);

    KivValue* other = kiv::KivRef(kiv::KivExtObject::CreateNewKivObject());
    other->Release();
    kiv::KivReleasePass();
    KivValue* third = kiv::KivExtObject::CreateNewKivObject();
    third->Release();  // released at count 0: immortal instead of destroyed twice
    EXPECT_TRUE(third->GetMaxRefCountHit());
    kiv::KivReleasePass();
    EXPECT_EQ(third->getRefCount(), 4095u);
}

TEST(QvString, EditingFollowsTheStatedEdges)
{
    kiv::KivUserFunctions host = RecordingHost::Functions();
    ASSERT_TRUE(kiv::KivCreatePools(host, 65536, 16384, 65536, 16384));
    {
        QvStringC five("hello");
        // The buffer's size is larger than the five characters and their terminator need.
        EXPECT_EQ(five.GetInternalMaxSize(), 7u);
        EXPECT_STREQ(five.Mid(2).c_str(), "llo");
        // The range covers positions -1 to 1. The part before the start is cut off and not moved,
        // so two characters remain of the three asked for.
        EXPECT_STREQ(five.Mid(-1, 3).c_str(), "he");
        QvStringC hi("hi");
        // Asking for more than there is gives the whole text, and that needs no new buffer.
        EXPECT_TRUE(hi.Left(10).SharesBufferWith(hi));
        QvStringC copy(five);
        EXPECT_EQ(five.GetInternalRefCount(), 2u);
        // Appending gives copy a buffer of its own first, so five keeps its text and its count
        // falls back to 1.
        copy.Append("!");
        EXPECT_STREQ(five.c_str(), "hello");
        EXPECT_EQ(five.GetInternalRefCount(), 1u);
        QvStringC banana("banana");
        // Returns the number of replacements. The text grows from 6 to 9 characters as each a
        // becomes two.
        EXPECT_EQ(banana.Replace("a", "xy"), 3);
        EXPECT_STREQ(banana.c_str(), "bxynxynxy");
        QvStringC letters("abcdef");
        // Returns the length that is left: 6 - 2 = 4.
        EXPECT_EQ(letters.Delete(1, 2), 4);
        EXPECT_STREQ(letters.c_str(), "adef");
        letters.Delete(0, 4);
        // Deleting every character is not the same as clearing: the string has no text left but
        // does not count as empty until Clear is called.
        EXPECT_FALSE(letters.IsEmpty());
        letters.Clear();
        EXPECT_TRUE(letters.IsEmpty());
        QvStringC accented("a\xC3\xA9");
        EXPECT_EQ(accented.UTF8_Length(), 2);
        // Positions count characters, not bytes: the two bytes C3 A9 are the single character 0xE9
        // at position 1, and position 2 is past the end, which gives -1.
        EXPECT_EQ(accented.UTF8_CharAt(1), 0xE9);
        EXPECT_EQ(accented.UTF8_CharAt(2), -1);
        QvStringC formatted;
        formatted.Format("%s-%d-%f", "x", 42, 0.5);
        EXPECT_STREQ(formatted.c_str(), "x-42-0.500000");
        // Text past 16 bits of length is cut rather than wrapped.
        QvStringC longText(std::string(70000, 'z'));
        EXPECT_EQ(longText.GetLength(), kiv::kMaxStringLength);
    }
    kiv::KivFreePools();
    EXPECT_EQ(RecordingHost::outstanding, 0);
}

TEST(QvString, APoolWithoutRoomLeavesTheTextAsItWas)
{
    ASSERT_TRUE(kiv::KivCreatePools(RecordingHost::Functions(), 65536, 16384, 65536, 16384));
    {
        QvStringC text("abc");
        const std::string large(60000, 'x');
        // While this is set the host hands out no memory, so the four operations that follow
        // cannot get room for their 60000 characters. It is static and has to be cleared again, or
        // it would carry over into later tests.
        RecordingHost::refuseMemory = true;
        text.Append(large);
        QvStringC repeated('y', 60000);
        QvStringC copied(large);
        QvStringC formatted;
        formatted.Format("%s", large.c_str());
        RecordingHost::refuseMemory = false;
        // A failed append keeps the old text whole, while a string that could not be built at all
        // comes out empty.
        EXPECT_STREQ(text.c_str(), "abc");
        EXPECT_TRUE(repeated.IsEmpty());
        EXPECT_TRUE(copied.IsEmpty());
        EXPECT_TRUE(formatted.IsEmpty());
    }
    kiv::KivFreePools();
    EXPECT_EQ(RecordingHost::outstanding, 0);
}

TEST(QvString, AFullReferenceCountCopiesInsteadOfWrapping)
{
    ASSERT_TRUE(kiv::KivCreatePools(RecordingHost::Functions(), 65536, 16384, 65536, 16384));
    {
        QvStringC original("shared");
        std::vector<QvStringC> copies(70000, original);
        // The count has 16 bits. It stops at 65535, and copies made after that get buffers of
        // their own.
        EXPECT_EQ(original.GetInternalRefCount(), 0xFFFFu);
        EXPECT_STREQ(copies.back().c_str(), "shared");
        copies.clear();
        // Unlike the count of a value, a full count here is not final: it falls again as the
        // sharing copies go, down to the original alone.
        EXPECT_EQ(original.GetInternalRefCount(), 1u);
    }
    kiv::KivFreePools();
    EXPECT_EQ(RecordingHost::outstanding, 0);
}

}  // namespace
}  // namespace kiv_test
