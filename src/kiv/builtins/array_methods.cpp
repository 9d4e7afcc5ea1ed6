// The Array methods and the element access by name. Methods that reorder elements work on a private copy that holds
// its own references, so that a compare function may do anything to the array (or its elements) without a slot
// outside the vector ever being touched; the sorts are quicksorts whose partitions stay inside their range whatever
// the comparisons answer.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "kiv/actions/interpreter.h"
#include "kiv/builtins/members.h"

namespace kiv {

namespace {

// Ids run from 1 without gaps, because id - 1 indexes both kArrayNatives and arrayCache; a new
// name needs its function at the same place there.
constexpr std::array<KivMemberName, 13> kArrayNames{{
    {"length", 1},
    {"concat", 2},
    {"join", 3},
    {"pop", 4},
    {"push", 5},
    {"shift", 6},
    {"unshift", 7},
    {"reverse", 8},
    {"sort", 9},
    {"splice", 10},
    {"slice", 11},
    {"sortOn", 12},
    {"toString", 13},
}};
constexpr int32_t kLengthMember = 1;
constexpr KivMemberTable kArrayTable{kArrayNames, 3, 8};
constexpr uint32_t kDecimalBase = 10;

using Elements = std::vector<KivValue*>;

KivArray* AsArray(KivValue* self)
{
    return self->isArray() ? static_cast<KivArray*>(self) : nullptr;
}

KivValue* Integer(int32_t value)
{
    KivInteger* result = KivInteger::Create(value);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

KivValue* Element(const KivArray* array, uint32_t index)
{
    KivValue* element = array->GetAt(index);
    return element ? element : KivUndefinedValue();
}

/// Whether an empty slot stays empty (null) when the elements are taken, or reads as the undefined value.
enum class EmptySlots : uint8_t { Keep, AsUndefined };

/// The elements with a reference each.
Elements Take(const KivArray* array, EmptySlots empty = EmptySlots::Keep)
{
    Elements elements;
    elements.reserve(array->length());
    // The references keep the elements alive while Put empties the array or a compare function
    // changes it.
    for (uint32_t i = 0; i < array->length(); ++i)
        elements.push_back(KivRef(empty == EmptySlots::Keep && array->IsEmptyAt(i) ? nullptr : Element(array, i)));
    return elements;
}

/// Makes the array hold exactly these elements, empty slots staying empty, and gives back their extra references.
void Put(KivArray* array, Elements& elements)
{
    // Emptying first clears the slots that must end up empty, because the loop skips null entries.
    // The elements survive this on the references from Take, which may be given back only after
    // SetAt has stored them.
    array->Resize(0);
    array->Resize(static_cast<uint32_t>(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i])
            array->SetAt(static_cast<uint32_t>(i), elements[i]);
    }
    for (KivValue* element : elements)
        KivUnref(element);
    elements.clear();
}

/// Byte-wise comparison of two texts as unsigned bytes, a shorter prefix first.
int CompareBytes(const QvStringC& a, const QvStringC& b)
{
    const std::string_view x = a.View();
    const std::string_view y = b.View();
    const size_t common = std::min(x.size(), y.size());
    // The casts matter where char is signed: bytes from 128 up would otherwise sort before ASCII.
    // The order is that of text, so "10" comes before "9" and "ab" before "abc".
    for (size_t i = 0; i < common; ++i) {
        const auto p = static_cast<unsigned char>(x[i]);
        const auto q = static_cast<unsigned char>(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    if (x.size() == y.size())
        return 0;
    return x.size() < y.size() ? -1 : 1;
}

/// The integer value of a whole name (white space and sign allowed in front, nothing after); none otherwise.
std::optional<int64_t> WholeIndex(const QvStringC& name)
{
    const char* text = name.c_str();
    if (*text == '\0')
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, kDecimalBase);
    // " 12" gives 12, while "12a" and "abc" give none. A number too large for strtoll comes back
    // as the largest long long, which lies beyond any array length.
    if (end == text || *end != '\0')
        return std::nullopt;
    return value;
}

/// The decimal prefix of a name: white space, an optional sign, digits; 0 when none.
int64_t DecimalPrefix(const QvStringC& name)
{
    // "12a" gives 12 and "abc" gives 0, so a caller that must tell a real zero apart has to look
    // at the text, as KivArraySetMember does.
    return std::strtoll(name.c_str(), nullptr, kDecimalBase);
}

using Comparison = int (*)(KivValue* a, KivValue* b, const void* context);

/// Quicksort of a range that stays inside it whatever the comparison answers.
void QuickSort(Elements& items, int64_t low, int64_t high, Comparison compare, const void* context)
{
    // The middle element is the pivot, so sorted input splits evenly; it waits at high while
    // smaller elements gather before store. For 3, 1, 2 the pivot is 1 and the first swap gives 3,
    // 2, 1; nothing is smaller, store stays 0, and the last swap gives 1, 2, 3. The indexes are
    // signed because store - 1 can be -1. Equal elements may change their order.
    while (low < high) {
        KivValue* pivot = items[static_cast<size_t>(low + (high - low) / 2)];
        std::swap(items[static_cast<size_t>(low + (high - low) / 2)], items[static_cast<size_t>(high)]);
        int64_t store = low;
        for (int64_t i = low; i < high; ++i) {
            if (compare(items[static_cast<size_t>(i)], pivot, context) < 0) {
                std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(store)]);
                ++store;
            }
        }
        std::swap(items[static_cast<size_t>(store)], items[static_cast<size_t>(high)]);
        // The smaller side recursively, the larger in the loop, so the depth stays logarithmic.
        if (store - low < high - store) {
            QuickSort(items, low, store - 1, compare, context);
            low = store + 1;
        } else {
            QuickSort(items, store + 1, high, compare, context);
            high = store - 1;
        }
    }
}

// The sorted copy replaces the array's whole content, so changes the compare function makes to the
// array meanwhile are lost. Slots that were empty hold the undefined value afterwards.
void SortElements(KivArray* array, Comparison compare, const void* context)
{
    // The comparisons see an empty slot as the undefined value.
    Elements items = Take(array, EmptySlots::AsUndefined);
    if (items.size() > 1)
        QuickSort(items, 0, static_cast<int64_t>(items.size()) - 1, compare, context);
    Put(array, items);
}

int CompareAsText(KivValue* a, KivValue* b, const void*)
{
    return CompareBytes(a->ToString(), b->ToString());
}

// A call that leaves nothing above the starting depth counts as equal. The stack is cut back to
// that depth after every comparison, so a long sort does not pile up results.
int CompareByFunction(KivValue* a, KivValue* b, const void* context)
{
    KivActionInterpreter& interpreter = KivInterpreter();
    auto* function = static_cast<KivValue*>(const_cast<void*>(context));
    const uint32_t depth = interpreter.StackCount();
    interpreter.stackPush(b);
    interpreter.stackPush(a);
    interpreter.CallFunctionValue(KivUndefinedValue(), function, 2);
    const int32_t order = interpreter.StackCount() > depth ? interpreter.stackAt(0)->ToInteger() : 0;
    interpreter.PopTo(std::min(depth, interpreter.StackCount()));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Two objects compare by the named member, two arrays by the element whose index the name starts
// with, so "1" sorts rows by their second element. A missing member or a mix of kinds counts as
// equal.
int CompareOnField(KivValue* a, KivValue* b, const void* context)
{
    const auto& field = *static_cast<const QvStringC*>(context);
    if (a->isObject() && b->isObject()) {
        KivValue* x = a->GetNativeHash()->Lookup(field);
        KivValue* y = b->GetNativeHash()->Lookup(field);
        if (!x || !y)
            return 0;
        return CompareBytes(x->ToString(), y->ToString());
    }
    if (a->isArray() && b->isArray()) {
        const int64_t index = DecimalPrefix(field);
        if (index < 0 || index > UINT32_MAX)
            return 0;
        const auto at = static_cast<uint32_t>(index);
        return CompareBytes(Element(static_cast<KivArray*>(a), at)->ToString(),
                            Element(static_cast<KivArray*>(b), at)->ToString());
    }
    return 0;
}

KivValue* Push(KivValue* self, int32_t count)
{
    KivArray* array = AsArray(self);
    if (!array)
        return KivUndefinedValue();
    for (int32_t k = 1; k <= count; ++k)
        array->Push(KivArg(k));
    return Integer(static_cast<int32_t>(array->length()));
}

KivValue* Pop(KivValue* self, int32_t)
{
    KivArray* array = AsArray(self);
    if (!array || array->length() == 0)
        return KivUndefinedValue();
    KivValue* last = array->PopBack();
    return last ? last : KivUndefinedValue();
}

KivValue* Shift(KivValue* self, int32_t)
{
    KivArray* array = AsArray(self);
    if (!array || array->length() == 0)
        return KivUndefinedValue();
    Elements items = Take(array);
    KivValue* first = items.front();
    // The first element leaves the copy before Put, which would otherwise store it again and
    // release its extra reference.
    items.erase(items.begin());
    Put(array, items);
    // The caller gets the reference the array held.
    return first ? first : KivUndefinedValue();
}

KivValue* Unshift(KivValue* self, int32_t count)
{
    KivArray* array = AsArray(self);
    if (!array)
        return KivUndefinedValue();
    Elements items;
    for (int32_t k = 1; k <= count; ++k)
        items.push_back(KivRef(KivArg(k)));
    Elements old = Take(array);
    // The references in old move into items, so old must not be released as well. Unshifting x and
    // y onto a, b gives x, y, a, b.
    items.insert(items.end(), old.begin(), old.end());
    Put(array, items);
    return Integer(static_cast<int32_t>(array->length()));
}

KivValue* Reverse(KivValue* self, int32_t)
{
    KivArray* array = AsArray(self);
    if (!array)
        return KivUndefinedValue();
    Elements items = Take(array);
    std::reverse(items.begin(), items.end());
    Put(array, items);
    return array;
}

KivValue* Concat(KivValue* self, int32_t count)
{
    KivArray* array = AsArray(self);
    if (!array)
        return KivUndefinedValue();
    auto* result = new KivArray();
    if (!result)
        return KivUndefinedValue();
    // Reading through Element turns empty slots of the sources into undefined values in the
    // result.
    for (uint32_t i = 0; i < array->length(); ++i)
        result->Push(Element(array, i));
    for (int32_t k = 1; k <= count; ++k) {
        KivValue* argument = KivArg(k);
        // Array arguments are opened one level deep; arrays inside them are added as single
        // elements.
        if (KivArray* other = AsArray(argument)) {
            for (uint32_t i = 0; i < other->length(); ++i)
                result->Push(Element(other, i));
        } else {
            result->Push(argument);
        }
    }
    return result;
}

KivValue* Join(KivValue* self, int32_t count)
{
    KivArray* array = AsArray(self);
    if (!array)
        return KivUndefinedValue();
    const QvStringC separator = count >= 1 ? KivArg(1)->ToString() : QvStringC(",");
    QvStringC text;
    // An empty slot adds no text but keeps its separators: 1, empty, 3 joins to "1,,3".
    for (uint32_t i = 0; i < array->length(); ++i) {
        if (!array->IsEmptyAt(i))
            text.Append(array->GetAt(i)->ToString());
        if (i + 1 < array->length())
            text.Append(separator);
    }
    KivString* result = KivString::Create(text);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

KivValue* Slice(KivValue* self, int32_t count)
{
    KivArray* array = AsArray(self);
    if (!array)
        return KivUndefinedValue();
    const int64_t length = array->length();
    // Negative positions count from the end: with length 5, slice(1, -1) takes indexes 1 to 3.
    // Start equal to end gives an empty array, but a range that runs backwards or begins past the
    // end gives undefined.
    int64_t start = count >= 1 ? KivArg(1)->ToInteger() : 0;
    int64_t end = count >= 2 ? KivArg(2)->ToInteger() : length;
    if (start < 0)
        start += length;
    if (end < 0)
        end += length;
    else
        end = std::min(end, length);
    if (end < start || start < 0 || end < 0)
        return KivUndefinedValue();
    auto* result = new KivArray();
    if (!result)
        return KivUndefinedValue();
    for (int64_t i = start; i < end; ++i)
        result->Push(Element(array, static_cast<uint32_t>(i)));
    return result;
}

// Without a count everything from start on is removed; a negative count removes nothing. On a, b,
// c, d the arguments 1, 2, x remove b and c and leave a, x, d. The array itself is returned.
KivValue* Splice(KivValue* self, int32_t count)
{
    KivArray* array = AsArray(self);
    if (!array || count < 1)
        return KivUndefinedValue();
    const int64_t length = array->length();
    int64_t start = KivArg(1)->ToInteger();
    if (start < 0)
        start += length;
    // No slot lies below index 0, and nothing can be removed from before it.
    start = std::max<int64_t>(start, 0);
    const int64_t wanted = std::max<int64_t>(count >= 2 ? KivArg(2)->ToInteger() : length - start, 0);
    const int64_t removed = start >= length ? 0 : std::min(length - start, wanted);
    Elements items = Take(array);
    const auto at = static_cast<size_t>(std::min(start, length));
    // Put releases only what is still in the copy, so the removed elements give back their
    // references here.
    for (int64_t i = 0; i < removed; ++i)
        KivUnref(items[at + static_cast<size_t>(i)]);
    items.erase(items.begin() + static_cast<ptrdiff_t>(at), items.begin() + static_cast<ptrdiff_t>(at + removed));
    Elements inserted;
    for (int32_t k = 3; k <= count; ++k)
        inserted.push_back(KivRef(KivArg(k)));
    // Values inserted past the end land at the start given, the slots between them and the end left empty.
    if (!inserted.empty() && start > length)
        items.resize(static_cast<size_t>(std::min<int64_t>(start, kMaxArrayLength)), nullptr);
    // With length 3 and start 5, one inserted value goes to index 5, slots 3 and 4 stay empty and
    // the length becomes 6. The minimum keeps the position inside the copy when nothing is
    // inserted or the size was capped.
    const auto insertAt = static_cast<ptrdiff_t>(std::min<int64_t>(start, static_cast<int64_t>(items.size())));
    items.insert(items.begin() + insertAt, inserted.begin(), inserted.end());
    Put(array, items);
    return array;
}

KivValue* Sort(KivValue* self, int32_t count)
{
    KivArray* array = AsArray(self);
    if (!array)
        return KivUndefinedValue();
    KivValue* function = count >= 1 ? KivArg(1) : nullptr;
    if (function && function->isScriptFunction()) {
        // The compare function can run script that drops other references to itself, so the sort
        // holds its own.
        KivRef(function);
        SortElements(array, CompareByFunction, function);
        KivUnref(function);
    } else {
        SortElements(array, CompareAsText, nullptr);
    }
    return KivUndefinedValue();
}

KivValue* SortOn(KivValue* self, int32_t count)
{
    KivArray* array = AsArray(self);
    if (!array || count < 1)
        return KivUndefinedValue();
    const QvStringC field = KivArg(1)->ToString();
    SortElements(array, CompareOnField, &field);
    return KivUndefinedValue();
}

// The places follow the ids of kArrayNames less one. Length has no function, because
// KivArrayGetMember answers it directly, and toString shares Join, whose default separator is a
// comma.
constexpr std::array<KivHostFunction, 13> kArrayNatives{
    nullptr, Concat, Join, Pop, Push, Shift, Unshift, Reverse, Sort, Splice, Slice, SortOn, Join,
};
std::array<KivNativeCache, 13> arrayCache;

}  // namespace

// Null means that the name is no array member, undefined that it is an index without an element.
// With length 3, "3" and "-1" give undefined and "foo" gives null.
KivValue* KivArrayGetMember(KivValue* self, const QvStringC& name)
{
    auto* array = static_cast<KivArray*>(self);
    if (const int32_t id = kArrayTable.Find(name); id != kNotAMember) {
        if (id == kLengthMember)
            return Integer(static_cast<int32_t>(array->length()));
        const auto slot = static_cast<uint32_t>(id - 1);
        return KivCachedNative(arrayCache[slot], kArrayNatives[slot]);
    }
    const std::optional<int64_t> index = WholeIndex(name);
    if (!index)
        return nullptr;
    if (*index < 0 || *index >= array->length())
        return KivUndefinedValue();
    return Element(array, static_cast<uint32_t>(*index));
}

// Looser than reading: "5x" writes slot 5. A prefix of 0 counts only when the text starts with the
// digit 0, so "foo" and "length" return false and are not handled here. A negative or too large
// index returns true but stores nothing.
bool KivArraySetMember(KivValue* self, const QvStringC& name, KivValue* value)
{
    const int64_t index = DecimalPrefix(name);
    if (index == 0 && (name.GetLength() == 0 || name[0] != '0'))
        return false;
    if (index >= 0 && index <= UINT32_MAX)
        static_cast<KivArray*>(self)->SetAt(static_cast<uint32_t>(index), value);
    return true;
}

}  // namespace kiv
