// The runtime's string: one pointer to a shared, reference-counted byte buffer with a four-field header (count,
// length, capacity, cached hash). Copies share the buffer; every mutator first makes the buffer its own. Text is a
// NUL-terminated byte string, treated as UTF-8 where character positions matter. Buffers come from the general
// pool; the empty string is one static buffer that is never freed. The 16-bit fields never wrap: text is cut at
// 65535 bytes, and a buffer whose count is full is copied instead of shared.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kiv/runtime/host_functions.h"

namespace kiv {

inline constexpr uint32_t kMaxStringLength = 0xFFFF;
inline constexpr uint16_t kUncomputedHash = 0;

/// The 16-bit name hash: 32-bit FNV-1a over the bytes as signed chars with A-Z folded to a-z, cut to the low 16
/// bits; 0 becomes 0x4567, so a stored 0 always means "not computed".
[[nodiscard]] uint16_t CalculateHashValue(std::string_view text);

class QvStringC {
public:
    struct StringDataC {
        uint16_t refCount;
        uint16_t length;
        uint16_t capacity;
        uint16_t hash;
        [[nodiscard]] char* Text() { return reinterpret_cast<char*>(this + 1); }
        [[nodiscard]] const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
    };
    enum class EmptyString { Tag };

    QvStringC();
    QvStringC(const char* text);  // NOLINT: text converts implicitly, as everywhere in the runtime
    QvStringC(std::string_view text);
    explicit QvStringC(size_t capacity);
    QvStringC(char byte, size_t count);
    QvStringC(const QvStringC& other);
    QvStringC(QvStringC&& other) noexcept;
    QvStringC& operator=(const QvStringC& other);
    QvStringC& operator=(QvStringC&& other) noexcept;
    ~QvStringC();

    static void MemInitialize(const KivUserFunctions* host);
    static void MemUninitialize();

    void Clear();
    void Invalidate();
    [[nodiscard]] bool IsValid() const { return data_ != nullptr; }
    void Validate();
    void Validate(const QvStringC& other);
    /// Makes the buffer its own with room for n bytes; false, with the text unchanged, when the pool has no room.
    [[nodiscard]] bool Reserve(size_t n);
    [[nodiscard]] bool Resize(size_t n);

    [[nodiscard]] const char* c_str() const { return data_->Text(); }
    [[nodiscard]] const char* GetBuffer() const { return data_->Text(); }
    [[nodiscard]] const char* ConstRawPtr() const { return data_->Text(); }
    operator const char*() const { return data_->Text(); }  // NOLINT
    [[nodiscard]] std::string_view View() const { return {data_->Text(), data_->length}; }
    [[nodiscard]] uint32_t GetLength() const { return data_->length; }
    [[nodiscard]] uint32_t Size() const { return data_->length; }
    [[nodiscard]] uint32_t GetInternalSize() const { return data_->length; }
    [[nodiscard]] uint32_t GetInternalMaxSize() const { return data_->capacity; }
    [[nodiscard]] uint32_t GetInternalRefCount() const { return data_->refCount; }
    [[nodiscard]] const StringDataC* GetInternalBuffer() const { return data_; }
    /// The byte at `index`; the caller keeps inside the text.
    [[nodiscard]] char operator[](size_t index) const { return data_->Text()[index]; }
    [[nodiscard]] uint16_t GetHashValue() const { return data_->hash; }
    /// Computes the hash when it is not cached yet.
    uint16_t UpdateHashValue() const;
    void InvalidateHashValue();
    /// True only for the shared empty string; a private buffer of length 0 is not empty by this test.
    [[nodiscard]] bool IsEmpty() const;

    [[nodiscard]] bool Equal(const QvStringC& other) const;
    [[nodiscard]] bool Equal(const char* text) const;
    [[nodiscard]] int Compare(const QvStringC& other) const;
    [[nodiscard]] int Compare(const char* text) const;
    [[nodiscard]] bool EqualNoCase(const QvStringC& other) const;
    [[nodiscard]] bool EqualNoCase(const char* text) const;
    [[nodiscard]] int CompareNoCase(const char* text) const;
    /// Compares the stored hashes as they stand, so the caller computes both first.
    [[nodiscard]] bool EqualNoCaseHash(const QvStringC& other) const;
    [[nodiscard]] bool SharesBufferWith(const QvStringC& other) const { return data_ == other.data_; }

    void Append(const QvStringC& other);
    void Append(const char* text);
    void Append(std::string_view text);
    /// Appends at most `count` bytes, stopping early at a NUL.
    void AppendN(const char* text, size_t count);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list arguments);

    /// Byte index of the first occurrence at or after `start`, or -1.
    [[nodiscard]] int32_t Find(const char* text, int32_t start = 0) const;
    [[nodiscard]] int32_t FindChar(char byte, int32_t start = 0) const;
    /// Replaces every non-overlapping occurrence, left to right, and returns how many.
    int32_t Replace(const char* pattern, const char* replacement);
    int32_t RemoveChar(char byte);
    void ReplaceChar(char from, char to);
    [[nodiscard]] bool StartsWith(const char* text) const;
    [[nodiscard]] bool EndsWith(const char* text) const;
    bool RemovePrefix(const char* text);
    bool RemoveSuffix(const char* text);
    [[nodiscard]] QvStringC Left(int32_t n) const;
    [[nodiscard]] QvStringC Right(int32_t n) const;
    [[nodiscard]] QvStringC Mid(int32_t start) const;
    [[nodiscard]] QvStringC Mid(int32_t start, int32_t count) const;
    /// Removes `count` bytes at `start` (both clamped into the text) and returns the new length.
    int32_t Delete(int32_t start, int32_t count);
    void TrimLeft(const char* set);
    void TrimRight(const char* set);
    void Trim(const char* set);
    void MakeLower();
    void MakeUpper();
    void Reverse();
    /// A private copy of the other's text that keeps its cached hash.
    void Copy(const QvStringC& other);

    [[nodiscard]] const char* UTF8_CharPointer(int32_t n) const;
    [[nodiscard]] int32_t UTF8_Length() const;
    /// The code point of character n, or -1 outside the text.
    [[nodiscard]] int32_t UTF8_CharAt(int32_t n) const;
    [[nodiscard]] QvStringC UTF8_Mid(int32_t start) const;
    [[nodiscard]] QvStringC UTF8_Mid(int32_t start, int32_t count) const;
    void UTF8_AppendN(const char* text, int32_t count);
    [[nodiscard]] int32_t UTF8_Find(const char* text, int32_t start = 0) const;
    void UTF8_MakeLower();
    void UTF8_MakeUpper();
    void UTF8_Assign(uint32_t codePoint);
    /// Writes one character and a NUL into the buffer, which is already large enough.
    void UTF8_SetOneCharacter(uint32_t codePoint);

    /// A fresh buffer with count 1 and room for n bytes; length and hash are the caller's.
    [[nodiscard]] static StringDataC* AllocateBuffer(size_t n);
    static void DecreaseInternalRefCount(StringDataC* buffer);
    static void DeallocateBuffer(StringDataC* block, size_t size);
    /// The shared empty buffer, which tombstones of property hashes also point at.
    [[nodiscard]] static StringDataC* EmptyBuffer();
    /// Takes one more reference on a bare buffer (property hash keys hold buffers directly).
    static StringDataC* IncreaseInternalRefCount(StringDataC* buffer);
    /// A string sharing a bare buffer.
    [[nodiscard]] static QvStringC FromBuffer(StringDataC* buffer);

private:
    explicit QvStringC(EmptyString);
    /// False when the pool has no room for the buffer; the text is then left as it was.
    [[nodiscard]] bool MakeOwn(size_t needed, size_t sourceOffset, size_t keep, size_t newLength);
    void SetInternalRefCount(uint16_t count) { data_->refCount = count; }
    void SetInternalSize(uint32_t length) { data_->length = static_cast<uint16_t>(length); }
    void SetInternalMaxSize(uint32_t capacity) { data_->capacity = static_cast<uint16_t>(capacity); }

    StringDataC* data_;
};

[[nodiscard]] bool operator==(const QvStringC& a, const QvStringC& b);
[[nodiscard]] bool operator==(const QvStringC& a, const char* b);
[[nodiscard]] bool operator<(const QvStringC& a, const QvStringC& b);
[[nodiscard]] bool operator<(const QvStringC& a, const char* b);
[[nodiscard]] bool operator<=(const QvStringC& a, const QvStringC& b);
[[nodiscard]] bool operator>(const QvStringC& a, const QvStringC& b);
[[nodiscard]] bool operator>=(const QvStringC& a, const QvStringC& b);
[[nodiscard]] QvStringC operator+(const QvStringC& a, const QvStringC& b);
[[nodiscard]] QvStringC operator+(const QvStringC& a, const char* b);
[[nodiscard]] QvStringC operator+(const char* a, const QvStringC& b);

/// UTF-8 helpers on bare text; none of them validates continuation bytes.
[[nodiscard]] int UTF8_GetCharacterSize(const char* lead);
[[nodiscard]] int UTF8_GetCharacterSize(uint32_t codePoint);
[[nodiscard]] uint32_t UTF8_GetCharacter(const char* text);
const char* UTF8_ReadCharacter(const char* text, uint32_t& codePoint);
/// Encodes 1-4 bytes without a terminator; returns the count written.
int UTF8_SetCharacter(char* buffer, uint32_t codePoint);
[[nodiscard]] bool UTF8_IsValid(uint32_t codePoint);
[[nodiscard]] const char* UTF8_GetBuffer(const char* text, int32_t n);
[[nodiscard]] int32_t UTF8_GetSize(const char* text);

}  // namespace kiv
