/*
 * Implements a byte string whose copies share one counted buffer, and the UTF-8 helpers that read
 * and write characters in it. Copying only raises a count; methods that change the text go through
 * `MakeOwn`, which gives the string a buffer of its own, drops the cached hash and sets length and
 * terminator before the caller fills in the bytes. A single static buffer stands for the empty
 * text and is never freed or written to as text. Lengths are cut at `kMaxStringLength`, and when
 * the pool has no room an operation leaves the old or the empty text instead of reporting an
 * error, except where it returns a bool. Plain methods count bytes, those with the `UTF8_` prefix
 * count characters.
 */
#include "kiv/values/qv_string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kiv/memory/pool.h"

namespace kiv {

namespace {

// The offset basis and prime of the 32-bit FNV hash.
constexpr uint32_t kFnvBasis = 0x811C9DC5;
constexpr uint32_t kFnvPrime = 0x01000193;
// Replaces a hash whose low 16 bits are 0, so that `CalculateHashValue` never returns 0.
constexpr uint16_t kZeroHashStandIn = 0x4567;
constexpr uint32_t kCaseOffset = 32;
// The count of the shared empty buffer never falls from here by releases, so it cannot reach the
// point where a buffer is freed.
constexpr uint16_t kEmptyStartCount = 257;
constexpr uint16_t kMaxRefCount = 0xFFFF;
// What a block holds besides the text: the header and the terminating NUL.
constexpr uint32_t kBufferOverhead = sizeof(QvStringC::StringDataC) + 1;
constexpr size_t kFormatSizeFactor = 4;

// The header with zeroed text behind it, so that the empty string also reads as a terminated C
// string. It is static storage and must never reach the pool.
struct EmptyBuffer {
    QvStringC::StringDataC header{kEmptyStartCount, 0, 0, 0};
    char text[8] = {};
};
EmptyBuffer emptyBuffer;

struct StringState {
    const KivUserFunctions* host = nullptr;
};
StringState state;

// Folds ASCII letters only; bytes from 0x80 up stay as they are, so multi-byte UTF-8 characters
// pass through whole.
char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + kCaseOffset) : c;
}
char UpperCase(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - kCaseOffset) : c;
}

uint32_t Clamp(size_t n)
{
    return static_cast<uint32_t>(std::min<size_t>(n, kMaxStringLength));
}

/// Block bytes for n text bytes, and the capacity that fills them.
uint32_t BlockBytes(size_t n)
{
    // Rounds up to whole pool granules. `AllocateBuffer` turns the bytes gained by rounding into
    // extra capacity.
    return static_cast<uint32_t>((n + kBufferOverhead + kPoolGranule - 1) / kPoolGranule * kPoolGranule);
}

// Orders by unsigned bytes, so UTF-8 characters beyond ASCII sort after all ASCII ones. It stops
// at the first NUL, so anything behind an embedded NUL is not compared.
int CompareBytes(const char* a, const char* b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != 0 && *x == *y) {
        ++x;
        ++y;
    }
    return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

// Both sides fold to lower case before they are ordered, which matters for the signs between the
// two cases: `_` (0x5F) sorts before `A` (folded to 0x61), though the plain byte order puts it
// after.
int CompareFolded(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const auto x = static_cast<unsigned char>(FoldCase(*a));
        const auto y = static_cast<unsigned char>(FoldCase(*b));
        if (x != y || x == 0)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
}

}  // namespace

// FNV-1a over the folded text, cut to its low 16 bits, so names that differ only in ASCII case
// share a hash.
uint16_t CalculateHashValue(std::string_view text)
{
    uint32_t hash = kFnvBasis;
    for (char c : text) {
        // Bytes from 0x80 up are sign-extended before the xor: 0xE9 goes in as 0xFFFFFFE9. A hash
        // computed elsewhere must do the same to match.
        hash ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(FoldCase(c))));
        hash *= kFnvPrime;
    }
    const auto low = static_cast<uint16_t>(hash);
    return low == 0 ? kZeroHashStandIn : low;
}

QvStringC::StringDataC* QvStringC::EmptyBuffer()
{
    return &emptyBuffer.header;
}

// Does not check for a full count on ordinary buffers: one more reference at 0xFFFF would wrap to
// 0. `FromBuffer` and `Validate` therefore test for it first and copy the text instead.
QvStringC::StringDataC* QvStringC::IncreaseInternalRefCount(StringDataC* buffer)
{
    if (buffer == EmptyBuffer())
        buffer->refCount = static_cast<uint16_t>(std::max<uint32_t>(buffer->refCount + 1u, kEmptyStartCount));
    else
        ++buffer->refCount;
    return buffer;
}

// Adds a reference of its own, so the caller keeps the one it has. A buffer whose count is full is
// copied.
QvStringC QvStringC::FromBuffer(StringDataC* buffer)
{
    QvStringC s(EmptyString::Tag);
    DecreaseInternalRefCount(s.data_);
    s.data_ = buffer;
    if (buffer->refCount == kMaxRefCount && buffer != EmptyBuffer()) {
        // No reference to `buffer` was taken yet, so the pointer is dropped without a release;
        // `Validate` then starts again from the empty text.
        s.data_ = nullptr;
        s.Validate();
        s.Append(std::string_view(buffer->Text(), buffer->length));
        return s;
    }
    IncreaseInternalRefCount(buffer);
    return s;
}

QvStringC::QvStringC(EmptyString) : data_(IncreaseInternalRefCount(EmptyBuffer())) {}

QvStringC::QvStringC() : QvStringC(EmptyString::Tag) {}

QvStringC::QvStringC(const char* text) : QvStringC(std::string_view(text ? text : "")) {}

// Starts as the shared empty string, which is what remains if the pool has no room. Text past the
// length limit is cut off.
QvStringC::QvStringC(std::string_view text) : QvStringC(EmptyString::Tag)
{
    // A copy of a text gets a buffer of just its size; only growth adds an eighth.
    const uint32_t n = Clamp(text.size());
    if (n == 0)
        return;
    StringDataC* fresh = AllocateBuffer(n);
    if (!fresh)
        return;
    std::memcpy(fresh->Text(), text.data(), n);
    fresh->length = static_cast<uint16_t>(n);
    fresh->Text()[n] = '\0';
    DecreaseInternalRefCount(data_);
    data_ = fresh;
}

// Yields a string of length 0 with a buffer of its own, for which `IsEmpty` is false; `FormatV`
// uses that to tell success from a full pool.
QvStringC::QvStringC(size_t capacity) : QvStringC(EmptyString::Tag)
{
    // Without room in the pool the string stays the shared empty one.
    if (capacity == 0)
        return;
    StringDataC* fresh = AllocateBuffer(Clamp(capacity));
    if (!fresh)
        return;
    DecreaseInternalRefCount(data_);
    data_ = fresh;
}

QvStringC::QvStringC(char byte, size_t count) : QvStringC(EmptyString::Tag)
{
    const uint32_t n = Clamp(count);
    if (n == 0)
        return;
    if (!MakeOwn(n, 0, 0, n))
        return;
    std::memset(data_->Text(), byte, n);
}

// Shares the other's buffer; a string without a buffer makes this one null as well.
QvStringC::QvStringC(const QvStringC& other) : QvStringC(EmptyString::Tag)
{
    Validate(other);
}

// The source falls back to the shared empty buffer and so remains usable.
QvStringC::QvStringC(QvStringC&& other) noexcept : data_(other.data_)
{
    other.data_ = IncreaseInternalRefCount(EmptyBuffer());
}

QvStringC& QvStringC::operator=(const QvStringC& other)
{
    if (this != &other)
        Validate(other);
    return *this;
}

// Swaps the buffers, so the old text lives on in `other` until that is changed or destroyed.
QvStringC& QvStringC::operator=(QvStringC&& other) noexcept
{
    std::swap(data_, other.data_);
    return *this;
}

QvStringC::~QvStringC()
{
    if (data_)
        DecreaseInternalRefCount(data_);
}

void QvStringC::MemInitialize(const KivUserFunctions* host)
{
    state.host = host;
}

void QvStringC::MemUninitialize()
{
    state.host = nullptr;
}

// Returns a buffer with one reference, empty text and no hash yet, or null when the pool has no
// room.
QvStringC::StringDataC* QvStringC::AllocateBuffer(size_t n)
{
    const uint32_t block = BlockBytes(Clamp(n));
    auto* buffer = static_cast<StringDataC*>(KivAllocator::Alloc(block));
    if (!buffer)
        return nullptr;
    buffer->refCount = 1;
    buffer->length = 0;
    // All the room of the rounded block counts as capacity, up to the length limit.
    buffer->capacity = static_cast<uint16_t>(std::min<uint32_t>(block - kBufferOverhead, kMaxStringLength));
    buffer->hash = kUncomputedHash;
    buffer->Text()[0] = '\0';
    return buffer;
}

void QvStringC::DecreaseInternalRefCount(StringDataC* buffer)
{
    if (buffer == EmptyBuffer()) {
        if (buffer->refCount > kEmptyStartCount)
            --buffer->refCount;
        return;
    }
    // The size to free is worked out from the capacity, so the capacity must not change after
    // `AllocateBuffer`.
    if (--buffer->refCount == 0)
        DeallocateBuffer(buffer, buffer->capacity + kBufferOverhead);
}

void QvStringC::DeallocateBuffer(StringDataC* block, size_t size)
{
    KivAllocator::Free(block, size);
}

// Needs a buffer to be present; after `Invalidate`, use `Validate` instead.
void QvStringC::Clear()
{
    DecreaseInternalRefCount(data_);
    data_ = IncreaseInternalRefCount(EmptyBuffer());
}

// Leaves the string with no buffer at all. Methods such as `Equal` and `MakeOwn` read the buffer
// unchecked, so `Validate` or an assignment has to come before them.
void QvStringC::Invalidate()
{
    if (data_)
        DecreaseInternalRefCount(data_);
    data_ = nullptr;
}

void QvStringC::Validate()
{
    if (data_)
        DecreaseInternalRefCount(data_);
    data_ = IncreaseInternalRefCount(EmptyBuffer());
}

void QvStringC::Validate(const QvStringC& other)
{
    if (!other.data_) {
        Invalidate();
        return;
    }
    // The count can go no higher, so this string gets a buffer with its own copy of the text.
    if (other.data_->refCount == kMaxRefCount && other.data_ != EmptyBuffer()) {
        Copy(other);
        return;
    }
    // Taken before the old buffer is released, because both may be the same one and its only
    // reference might otherwise go.
    StringDataC* taken = IncreaseInternalRefCount(other.data_);
    if (data_)
        DecreaseInternalRefCount(data_);
    data_ = taken;
}

// Readies the buffer for writing: room for `needed` bytes, `keep` bytes from `sourceOffset` moved
// to the front, and the length set to `newLength`. Bytes between `keep` and `newLength` are
// undefined until the caller writes them. False means no room, with the old text untouched.
bool QvStringC::MakeOwn(size_t needed, size_t sourceOffset, size_t keep, size_t newLength)
{
    needed = Clamp(needed);
    keep = std::min<size_t>(keep, needed);
    newLength = std::min<size_t>(newLength, needed);
    // A buffer with a single owner and enough capacity is reused in place; a shared one must not
    // change under its other holders.
    if (data_ != EmptyBuffer() && data_->refCount == 1 && data_->capacity >= needed) {
        if (sourceOffset != 0 && keep != 0)
            std::memmove(data_->Text(), data_->Text() + sourceOffset, keep);
    } else if (needed == 0) {
        // Success here can leave the shared empty buffer in place, so a caller that asks for 0
        // bytes must not write text afterwards.
        Clear();
        return true;
    } else {
        // Grows by an eighth more than asked, so that repeated appends do not allocate each time:
        // 80 needed bytes request 90.
        StringDataC* fresh = AllocateBuffer(std::min<size_t>(needed + needed / 8, kMaxStringLength));
        if (!fresh)
            return false;
        if (keep != 0)
            std::memcpy(fresh->Text(), data_->Text() + sourceOffset, keep);
        // Released only after the copy, since this may free the very bytes being kept.
        DecreaseInternalRefCount(data_);
        data_ = fresh;
    }
    data_->length = static_cast<uint16_t>(newLength);
    data_->hash = kUncomputedHash;
    data_->Text()[newLength] = '\0';
    return true;
}

// Also shortens: on `hello`, a size of 3 leaves `hel`, while 10 keeps the text and its length and
// only makes room.
bool QvStringC::Reserve(size_t n)
{
    return MakeOwn(n, 0, std::min<size_t>(data_->length, n), std::min<size_t>(data_->length, n));
}

bool QvStringC::Resize(size_t n)
{
    return Reserve(n);
}

// Fills the cache on first use. The hash lives in the buffer, so every string sharing it profits,
// even though the method is const. The shared empty buffer is never written to; its hash is worked
// out anew each time and is 0x9DC5, the low half of the basis.
uint16_t QvStringC::UpdateHashValue() const
{
    if (data_->hash == kUncomputedHash && data_ != EmptyBuffer())
        data_->hash = CalculateHashValue(View());
    return data_ == EmptyBuffer() ? CalculateHashValue({}) : data_->hash;
}

void QvStringC::InvalidateHashValue()
{
    if (data_ != EmptyBuffer())
        data_->hash = kUncomputedHash;
}

// Tells whether this is the shared empty buffer, not whether the length is 0: a string with a
// buffer of its own is not empty in this sense, even without text.
bool QvStringC::IsEmpty() const
{
    return data_ == EmptyBuffer();
}

// Compares by length and bytes, embedded NULs included. The overload for a C string stops at the
// first NUL instead.
bool QvStringC::Equal(const QvStringC& other) const
{
    if (data_->length != other.data_->length)
        return false;
    return data_ == other.data_ || std::memcmp(c_str(), other.c_str(), data_->length) == 0;
}

bool QvStringC::Equal(const char* text) const
{
    return CompareBytes(c_str(), text) == 0;
}

int QvStringC::Compare(const QvStringC& other) const
{
    return data_ == other.data_ ? 0 : CompareBytes(c_str(), other.c_str());
}

int QvStringC::Compare(const char* text) const
{
    return CompareBytes(c_str(), text);
}

// ASCII folding never changes a length, so different lengths settle the answer at once.
bool QvStringC::EqualNoCase(const QvStringC& other) const
{
    if (data_->length != other.data_->length)
        return false;
    return data_ == other.data_ || CompareFolded(c_str(), other.c_str()) == 0;
}

bool QvStringC::EqualNoCase(const char* text) const
{
    return CompareFolded(c_str(), text) == 0;
}

int QvStringC::CompareNoCase(const char* text) const
{
    return CompareFolded(c_str(), text);
}

// Reads the cached hashes without computing them. Call `UpdateHashValue` on both strings first: if
// only one is up to date, equal texts come out as different.
bool QvStringC::EqualNoCaseHash(const QvStringC& other) const
{
    if (data_ == other.data_)
        return true;
    return data_->hash == other.data_->hash && EqualNoCase(other);
}

void QvStringC::Append(const QvStringC& other)
{
    // An empty string simply shares the other's buffer. One with reserved capacity is not empty in
    // this sense, so its buffer stays in use.
    if (IsEmpty()) {
        Validate(other);
        return;
    }
    Append(other.View());
}

void QvStringC::Append(const char* text)
{
    Append(std::string_view(text ? text : ""));
}

void QvStringC::Append(std::string_view text)
{
    if (text.empty())
        return;
    const size_t length = data_->length;
    // Whatever goes past the length limit is dropped without notice.
    const size_t total = std::min<size_t>(length + text.size(), kMaxStringLength);
    // The text may lie in this string's own buffer, as when a string is appended to itself.
    // `MakeOwn` could free that buffer, so `keep` holds on to the old bytes and the source is
    // found again by its offset.
    if (text.data() >= c_str() && text.data() <= c_str() + length) {
        const QvStringC keep(*this);
        if (!MakeOwn(total, 0, length, total))
            return;
        std::memcpy(data_->Text() + length, keep.c_str() + (text.data() - keep.c_str()), total - length);
        return;
    }
    if (!MakeOwn(total, 0, length, total))
        return;
    std::memcpy(data_->Text() + length, text.data(), total - length);
}

// `count` is an upper limit; a NUL before it ends the text.
void QvStringC::AppendN(const char* text, size_t count)
{
    Append(std::string_view(text, strnlen(text, count)));
}

void QvStringC::FormatV(const char* format, va_list arguments)
{
    // A first guess at the result's size, never 0, so that the buffer below is a real one unless
    // the pool is full.
    size_t size = std::max<size_t>(kFormatSizeFactor * std::strlen(format), kPoolGranule);
    // Formats into a separate buffer and doubles it until the result fits. The arguments may thus
    // point into this string's own text, which is released only at the assignment.
    for (;;) {
        QvStringC buffer(size);
        va_list copy;
        // `vsnprintf` uses up the argument list, so each round needs a fresh copy.
        va_copy(copy, arguments);
        const int written = std::vsnprintf(buffer.data_->Text(), buffer.data_->capacity + 1u, format, copy);
        va_end(copy);
        // A failed formatter, or a pool without room for the buffer, leaves the empty text.
        if (written < 0 || buffer.IsEmpty()) {
            Clear();
            return;
        }
        // `written` leaves out the NUL, so a result as long as the capacity still fits. At the
        // length limit no larger buffer can help, and the text is cut.
        if (static_cast<size_t>(written) <= buffer.data_->capacity || buffer.data_->capacity >= kMaxStringLength) {
            buffer.data_->length = static_cast<uint16_t>(std::min<int>(written, buffer.data_->capacity));
            buffer.data_->Text()[buffer.data_->length] = '\0';
            *this = buffer;
            return;
        }
        size *= 2;
    }
}

void QvStringC::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void QvStringC::AppendFormat(const char* format, ...)
{
    QvStringC text;
    va_list arguments;
    va_start(arguments, format);
    text.FormatV(format, arguments);
    va_end(arguments);
    Append(text.View());
}

// A negative start counts as 0, and a start at or past the end finds nothing. The search stops at
// an embedded NUL, whereas `FindChar` looks through the full length.
int32_t QvStringC::Find(const char* text, int32_t start) const
{
    start = std::max(start, 0);
    if (static_cast<uint32_t>(start) >= data_->length)
        return -1;
    const char* hit = std::strstr(c_str() + start, text);
    return hit ? static_cast<int32_t>(hit - c_str()) : -1;
}

int32_t QvStringC::FindChar(char byte, int32_t start) const
{
    start = std::max(start, 0);
    if (static_cast<uint32_t>(start) >= data_->length)
        return -1;
    const void* hit = std::memchr(c_str() + start, byte, data_->length - start);
    return hit ? static_cast<int32_t>(static_cast<const char*>(hit) - c_str()) : -1;
}

// Replaces from left to right without looking at inserted text again: in `aaa`, `aa` to `b` gives
// `ba` and a count of 1. An empty pattern would match at the same place for ever and is turned
// away.
int32_t QvStringC::Replace(const char* pattern, const char* replacement)
{
    const size_t patternLength = std::strlen(pattern);
    if (patternLength == 0)
        return 0;
    QvStringC result;
    int32_t count = 0;
    const char* at = c_str();
    for (const char* hit = std::strstr(at, pattern); hit; hit = std::strstr(at, pattern)) {
        result.Append(std::string_view(at, hit - at));
        result.Append(replacement);
        at = hit + patternLength;
        ++count;
    }
    // Without a match the string keeps its buffer, shared or not.
    if (count != 0) {
        result.Append(at);
        *this = result;
    }
    return count;
}

int32_t QvStringC::RemoveChar(char byte)
{
    const char pattern[2] = {byte, '\0'};
    return Replace(pattern, "");
}

void QvStringC::ReplaceChar(char from, char to)
{
    // Looks first, so that a shared buffer is not copied when there is nothing to replace.
    if (FindChar(from) < 0)
        return;
    if (!MakeOwn(data_->length, 0, data_->length, data_->length))
        return;
    std::replace(data_->Text(), data_->Text() + data_->length, from, to);
}

bool QvStringC::StartsWith(const char* text) const
{
    const size_t n = std::strlen(text);
    return n <= data_->length && std::memcmp(c_str(), text, n) == 0;
}

bool QvStringC::EndsWith(const char* text) const
{
    const size_t n = std::strlen(text);
    return n <= data_->length && std::memcmp(c_str() + data_->length - n, text, n) == 0;
}

bool QvStringC::RemovePrefix(const char* text)
{
    if (!StartsWith(text))
        return false;
    Delete(0, static_cast<int32_t>(std::strlen(text)));
    return true;
}

bool QvStringC::RemoveSuffix(const char* text)
{
    if (!EndsWith(text))
        return false;
    const size_t n = std::strlen(text);
    Delete(static_cast<int32_t>(data_->length - n), static_cast<int32_t>(n));
    return true;
}

// Counts bytes, so a cut may fall inside a UTF-8 character. Asking for the whole length or more
// shares the buffer instead of copying.
QvStringC QvStringC::Left(int32_t n) const
{
    if (n <= 0)
        return {};
    if (static_cast<uint32_t>(n) >= data_->length)
        return *this;
    return QvStringC(std::string_view(c_str(), n));
}

QvStringC QvStringC::Right(int32_t n) const
{
    if (n <= 0)
        return {};
    if (static_cast<uint32_t>(n) >= data_->length)
        return *this;
    return QvStringC(std::string_view(c_str() + data_->length - n, n));
}

QvStringC QvStringC::Mid(int32_t start) const
{
    if (start <= 0)
        return *this;
    if (static_cast<uint32_t>(start) >= data_->length)
        return {};
    return QvStringC(std::string_view(c_str() + start, data_->length - start));
}

QvStringC QvStringC::Mid(int32_t start, int32_t count) const
{
    // The part before the text uses up some of the count: start -2 with count 5 gives the first 3
    // bytes.
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count <= 0 || static_cast<uint32_t>(start) >= data_->length)
        return {};
    const uint32_t n = std::min<uint32_t>(count, data_->length - start);
    if (start == 0 && n == data_->length)
        return *this;
    return QvStringC(std::string_view(c_str() + start, n));
}

// Clamps the range to the text and returns the length that is left. Start 1 and count 3 on `hello`
// cut bytes 1 to 3, leaving `ho` and a result of 2.
int32_t QvStringC::Delete(int32_t start, int32_t count)
{
    const int32_t length = static_cast<int32_t>(data_->length);
    const int32_t first = std::clamp(start, 0, length);
    const int32_t last = std::clamp(start + std::max(count, 0), first, length);
    if (last == first)
        return length;
    const int32_t newLength = length - (last - first);
    if (data_->refCount == 1 && data_ != EmptyBuffer()) {
        // The extra byte moves the terminator along with the tail.
        std::memmove(data_->Text() + first, data_->Text() + last, length - last + 1);
        data_->length = static_cast<uint16_t>(newLength);
        data_->hash = kUncomputedHash;
    } else {
        QvStringC result(std::string_view(c_str(), first));
        result.Append(std::string_view(c_str() + last, length - last));
        // Deleting everything in place leaves an own buffer of length 0, for which `IsEmpty` is
        // false. The result takes its own buffer too, so that both branches answer alike.
        if (result.IsEmpty())
            (void)result.MakeOwn(1, 0, 0, 0);  // without room the result is the shared empty text, still empty
        *this = result;
    }
    return newLength;
}

void QvStringC::TrimLeft(const char* set)
{
    const size_t skip = std::strspn(c_str(), set);
    if (skip != 0)
        Delete(0, static_cast<int32_t>(skip));
}

void QvStringC::TrimRight(const char* set)
{
    uint32_t end = data_->length;
    // `strchr` also finds the terminator of `set`, so without the last test NUL bytes at the end
    // of the text would be trimmed as well.
    while (end > 0 && std::strchr(set, c_str()[end - 1]) && c_str()[end - 1] != '\0')
        --end;
    if (end != data_->length)
        Delete(static_cast<int32_t>(end), static_cast<int32_t>(data_->length - end));
}

void QvStringC::Trim(const char* set)
{
    TrimLeft(set);
    TrimRight(set);
}

void QvStringC::MakeLower()
{
    if (data_->length == 0)
        return;
    if (!MakeOwn(data_->length, 0, data_->length, data_->length))
        return;
    std::transform(data_->Text(), data_->Text() + data_->length, data_->Text(), FoldCase);
}

void QvStringC::MakeUpper()
{
    if (data_->length == 0)
        return;
    if (!MakeOwn(data_->length, 0, data_->length, data_->length))
        return;
    std::transform(data_->Text(), data_->Text() + data_->length, data_->Text(), UpperCase);
}

// Reverses bytes, not characters.
void QvStringC::Reverse()
{
    if (data_->length <= 1)
        return;
    if (!MakeOwn(data_->length, 0, data_->length, data_->length))
        return;
    std::reverse(data_->Text(), data_->Text() + data_->length);
}

// Used when a count is full. `keep` has a new buffer with few references, so the assignment shares
// it and does not come back here.
void QvStringC::Copy(const QvStringC& other)
{
    const QvStringC keep(other.View());
    const uint16_t hash = other.data_ ? other.data_->hash : kUncomputedHash;
    *this = keep;
    if (!IsEmpty() && data_->refCount == 1)
        data_->hash = hash;
}

// Judges by the lead byte alone. Anything that fits no shorter form counts as 4, even a lone
// continuation byte, so the size may reach past the end of the text.
int UTF8_GetCharacterSize(const char* lead)
{
    const auto c = static_cast<unsigned char>(*lead);
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    return 4;
}

int UTF8_GetCharacterSize(uint32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

// Decodes one character and returns the position after it: E2 82 AC gives 0x2000 | 0x80 | 0x2C =
// 0x20AC. Check for the terminator before calling, since a NUL counts as a one-byte character and
// the result then points past it.
const char* UTF8_ReadCharacter(const char* text, uint32_t& codePoint)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const int size = UTF8_GetCharacterSize(text);
    // A continuation byte that is the terminator ends the character early, so that reading never passes the NUL.
    auto next = [&](int i) -> uint32_t { return p[i] & 0x3F; };
    for (int i = 1; i < size; ++i) {
        if (p[i] == 0) {
            // A character cut short gives its lead byte as the value, and the caller's next step
            // lands on the NUL.
            codePoint = p[0];
            return text + i;
        }
    }
    switch (size) {
    case 1:
        codePoint = p[0];
        break;
    case 2:
        codePoint = ((p[0] & 0x1Fu) << 6) | next(1);
        break;
    case 3:
        codePoint = ((p[0] & 0x0Fu) << 12) | (next(1) << 6) | next(2);
        break;
    default:
        codePoint = ((p[0] & 0x07u) << 18) | (next(1) << 12) | (next(2) << 6) | next(3);
        break;
    }
    return text + size;
}

uint32_t UTF8_GetCharacter(const char* text)
{
    uint32_t codePoint = 0;
    UTF8_ReadCharacter(text, codePoint);
    return codePoint;
}

// Writes 1 to 4 bytes and no terminator; the buffer must have the room. 0xE9 becomes C3 A9.
int UTF8_SetCharacter(char* buffer, uint32_t codePoint)
{
    auto* out = reinterpret_cast<unsigned char*>(buffer);
    const int size = UTF8_GetCharacterSize(codePoint);
    switch (size) {
    case 1:
        out[0] = static_cast<unsigned char>(codePoint);
        break;
    case 2:
        out[0] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        break;
    case 3:
        out[0] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        break;
    default:
        out[0] = static_cast<unsigned char>(0xF0 | ((codePoint >> 18) & 0x07));
        out[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        break;
    }
    return size;
}

// Checks the upper end of Unicode only.
bool UTF8_IsValid(uint32_t codePoint)
{
    return codePoint < 0x110000;
}

const char* UTF8_GetBuffer(const char* text, int32_t n)
{
    if (n < 0)
        return nullptr;
    const char* p = text;
    for (int32_t i = 0; i < n; ++i) {
        if (*p == '\0')
            return nullptr;
        uint32_t ignored = 0;
        p = UTF8_ReadCharacter(p, ignored);
    }
    // The position right at the end counts as missing, except that 0 in an empty text gives the
    // text itself. For `ab`, 1 points to `b` and 2 gives null.
    return *p == '\0' && n > 0 ? nullptr : p;
}

int32_t UTF8_GetSize(const char* text)
{
    int32_t count = 0;
    for (const char* p = text; *p != '\0'; ++count) {
        uint32_t ignored = 0;
        p = UTF8_ReadCharacter(p, ignored);
    }
    return count;
}

// Writes straight into the buffer, which must therefore be unshared and large enough;
// `UTF8_Assign` sees to both.
void QvStringC::UTF8_SetOneCharacter(uint32_t codePoint)
{
    const int size = UTF8_SetCharacter(data_->Text(), codePoint);
    data_->Text()[size] = '\0';
    data_->length = static_cast<uint16_t>(size);
    data_->hash = kUncomputedHash;
}

void QvStringC::UTF8_Assign(uint32_t codePoint)
{
    Clear();
    if (MakeOwn(UTF8_GetCharacterSize(codePoint), 0, 0, 0) && !IsEmpty())
        UTF8_SetOneCharacter(codePoint);
}

const char* QvStringC::UTF8_CharPointer(int32_t n) const
{
    return UTF8_GetBuffer(c_str(), n);
}

int32_t QvStringC::UTF8_Length() const
{
    return UTF8_GetSize(c_str());
}

// Walks from the start of the text on each call, so a loop over all indices takes quadratic time.
int32_t QvStringC::UTF8_CharAt(int32_t n) const
{
    if (n < 0)
        return -1;
    const char* p = UTF8_CharPointer(n);
    if (!p || *p == '\0')
        return -1;
    return static_cast<int32_t>(UTF8_GetCharacter(p));
}

QvStringC QvStringC::UTF8_Mid(int32_t start) const
{
    if (start <= 0)
        return *this;
    const char* p = UTF8_CharPointer(start);
    if (!p || *p == '\0')
        return {};
    return QvStringC(std::string_view(p, c_str() + data_->length - p));
}

// A negative start shortens the count as in `Mid`, but here both are measured in characters.
QvStringC QvStringC::UTF8_Mid(int32_t start, int32_t count) const
{
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count <= 0)
        return {};
    const char* from = start == 0 ? c_str() : UTF8_CharPointer(start);
    if (!from || *from == '\0')
        return {};
    const char* to = from;
    for (int32_t i = 0; i < count && *to != '\0'; ++i) {
        uint32_t ignored = 0;
        to = UTF8_ReadCharacter(to, ignored);
    }
    return QvStringC(std::string_view(from, to - from));
}

// Takes up to `count` whole characters and stops early at the terminator.
void QvStringC::UTF8_AppendN(const char* text, int32_t count)
{
    const char* to = text;
    for (int32_t i = 0; i < count && *to != '\0'; ++i) {
        uint32_t ignored = 0;
        to = UTF8_ReadCharacter(to, ignored);
    }
    Append(std::string_view(text, to - text));
}

// Searches by bytes, then counts the characters up to the hit. In `é=1` the sign `=` is at byte 2,
// and the result is 1.
int32_t QvStringC::UTF8_Find(const char* text, int32_t start) const
{
    const char* from = UTF8_CharPointer(std::max(start, 0));
    if (!from)
        return -1;
    const char* hit = std::strstr(from, text);
    if (!hit)
        return -1;
    int32_t index = std::max(start, 0);
    for (const char* p = from; p < hit; ++index) {
        uint32_t ignored = 0;
        p = UTF8_ReadCharacter(p, ignored);
    }
    return index;
}

// Changes ASCII letters only, like the plain method; an `É` stays as it is.
void QvStringC::UTF8_MakeLower()
{
    MakeLower();
}

void QvStringC::UTF8_MakeUpper()
{
    MakeUpper();
}

bool operator==(const QvStringC& a, const QvStringC& b)
{
    return a.Equal(b);
}
bool operator==(const QvStringC& a, const char* b)
{
    return a.Equal(b);
}
// The ordering operators stop at an embedded NUL while `==` between two strings does not, so texts
// that differ only behind one are unequal, yet neither is less.
bool operator<(const QvStringC& a, const QvStringC& b)
{
    return a.Compare(b) < 0;
}
bool operator<(const QvStringC& a, const char* b)
{
    return a.Compare(b) < 0;
}
bool operator<=(const QvStringC& a, const QvStringC& b)
{
    return a.Compare(b) <= 0;
}
bool operator>(const QvStringC& a, const QvStringC& b)
{
    return a.Compare(b) > 0;
}
bool operator>=(const QvStringC& a, const QvStringC& b)
{
    return a.Compare(b) >= 0;
}

QvStringC operator+(const QvStringC& a, const QvStringC& b)
{
    if (a.IsEmpty())
        return b;
    // Starts by sharing the buffer of `a`; the append then finds it shared and moves to a new one,
    // so `a` does not change.
    QvStringC result(a);
    result.Append(b.View());
    return result;
}

QvStringC operator+(const QvStringC& a, const char* b)
{
    QvStringC result(a);
    result.Append(b);
    return result;
}

QvStringC operator+(const char* a, const QvStringC& b)
{
    if (!a || *a == '\0')
        return b;
    QvStringC result(a);
    result.Append(b.View());
    return result;
}

}  // namespace kiv
