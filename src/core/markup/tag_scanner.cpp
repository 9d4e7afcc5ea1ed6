/*
 * Walks zero-terminated markup with plain character pointers and depth counters, keeping no state
 * between calls. MarkupFindPath tries the opening tags in document order; at each one MatchAt
 * tests the first name of the path and SearchChildren, calling back into MatchAt, takes the
 * remaining names one level at a time. MarkupSkipElement is the step from sibling to sibling,
 * MarkupNextTag the step that also goes down into children. The attribute readers share
 * MarkupFindAttr, which finds the raw value that they then decode or convert.
 */
#include "core/markup/tag_scanner.h"

#include <array>
#include <cstring>

namespace core {
namespace {

constexpr unsigned char kLastSpace = 32;

struct NamedEntity {
    std::string_view name;
    char byte;
};

// Names are compared as prefixes of the text and the first hit wins, so a name that begins with
// another one has to stand before it.
constexpr std::array kNamedEntities = {
    NamedEntity{"amp", '&'}, NamedEntity{"apos", '\''}, NamedEntity{"quot", '"'},
    NamedEntity{"lt", '<'},  NamedEntity{"gt", '>'},
};

constexpr char kUnknownEntity = '~';

bool IsSpace(char c)
{
    // The terminator is not a space, which is what stops SkipSpace at the end of the text. Without
    // the cast, bytes from 128 up would be negative where char is signed, and would count as
    // spaces.
    return c != 0 && static_cast<unsigned char>(c) <= kLastSpace;
}

bool EndsName(char c)
{
    // The terminator ends a name too, so a tag cut off by the end of the text still compares.
    return c == 0 || IsSpace(c) || c == '>' || c == '/';
}

const char* SkipSpace(const char* p)
{
    while (IsSpace(*p))
        ++p;
    return p;
}

/// Null at the end of the text.
const char* AfterSpace(const char* p)
{
    p = SkipSpace(p);
    return *p ? p : nullptr;
}

// The terminator matches no character of the wanted text, so the comparison stops there and reads
// no further.
bool StartsWith(const char* p, std::string_view text)
{
    for (const char c : text)
        if (*p++ != c)
            return false;
    return true;
}

bool IsSpecial(const char* p)
{
    return p[0] == '<' && (p[1] == '?' || p[1] == '!');
}

/// The position after a "<?" or "<!" construct.
const char* PastSpecial(const char* p)
{
    if (p[1] == '?') {
        const char* q = p + 2;
        while (*q && q[1] && q[0] != '?' && q[1] != '>')
            ++q;
        // Past the "?" and the ">", or past the character before the ">".
        for (int step = 0; step < 2 && *q; ++step)
            ++q;
        return q;
    }
    int depth = 0;
    const char* q = p;
    // The test comes last because the depth is 0 until the opening bracket at `p` is counted. For
    // "<!a <b> >" the depth runs 1, 2, 1, 0, so the inner bracket does not end the construct.
    do {
        if (*q == '<')
            ++depth;
        else if (*q == '>')
            --depth;
        ++q;
    } while (*q && depth > 0);
    return q;
}

const char* ToNextOpen(const char* p)
{
    while (*p && *p != '<')
        ++p;
    return p;
}

/// Past the next ">", or at the end of the text.
const char* PastClose(const char* p)
{
    while (*p && *p != '>')
        ++p;
    return *p ? p + 1 : p;
}

/// The name of the element at `tag` equals the text.
bool NameIs(const char* tag, std::string_view name)
{
    // The byte after the name is read only once the name has matched, so it lies within the text.
    // It has to end the name there, or "item" would match "<items>".
    return !name.empty() && std::strncmp(tag + 1, name.data(), name.size()) == 0 && EndsName(tag[1 + name.size()]);
}

bool SameName(const char* a, const char* b)
{
    size_t i = 1;
    // One test of `a` guards both texts: a byte that does not end a name and equals the one in `b`
    // does not end the name in `b` either.
    while (!EndsName(a[i]) && a[i] == b[i])
        ++i;
    return EndsName(a[i]) && EndsName(b[i]);
}

/// Where the first element of the text ends: the "</" that closes it, or null when there is none.
const char* EndOfFirstElement(const char* p)
{
    int depth = 0;
    for (p = ToNextOpen(p); *p; p = ToNextOpen(p)) {
        if (IsSpecial(p)) {
            p = PastSpecial(p);
            continue;
        }
        if (p[1] == '/') {
            // Depth 1 at a closing tag means that the first element opened is now closing.
            // Self-closed elements never raise the depth, so ones ahead of it are passed over.
            if (depth == 1)
                return p;
            --depth;
            p = PastClose(p);
            continue;
        }
        const char* close = PastClose(p);
        // The length test keeps close[-2] from reading before `p` when a lone "<" ends the text.
        if (close - p < 2 || close[-2] != '/')
            ++depth;
        p = close;
    }
    return nullptr;
}

const char* MatchAt(const char* tag, std::string_view path);

/// Searches the rest of a path among the elements of one level, starting at `p` in its content.
const char* SearchChildren(const char* p, std::string_view path)
{
    while (p) {
        p = ToNextOpen(p);
        // A closing tag met here is the parent's, since the elements on this level are skipped
        // whole.
        if (!*p || p[1] == '/')
            return nullptr;
        if (IsSpecial(p)) {
            p = PastSpecial(p);
            continue;
        }
        // A child that matches its own name but not the rest of the path does not end the search.
        // For "a.b.c" with two "b" children, of which only the second holds a "c", the first gives
        // null and the loop goes on to the second.
        if (const char* found = MatchAt(p, path))
            return found;
        p = MarkupSkipElement(p);
    }
    return nullptr;
}

/// The element at `tag` against the first name of the path, and its children against the rest.
const char* MatchAt(const char* tag, std::string_view path)
{
    const size_t dot = path.find('.');
    const std::string_view name = path.substr(0, dot);
    if (!NameIs(tag, name))
        return nullptr;
    if (dot == std::string_view::npos)
        return tag;
    if (tag[1 + name.size()] == '/')
        return nullptr;
    const char* content = PastClose(tag);
    const std::string_view rest = path.substr(dot + 1);
    // For "a.b." the name "b" leaves an empty rest, which selects the content; for "a.b" there is
    // no stop after "b", and the tag itself was returned above.
    return rest.empty() ? content : SearchChildren(content, rest);
}

}  // namespace

const char* MarkupNextTag(const char* tag)
{
    if (!tag || *tag != '<')
        return nullptr;
    if (IsSpecial(tag))
        return AfterSpace(PastSpecial(tag));
    const char* p = tag + 1;
    // Closing tags are stepped over, so the result can be a child, a sibling or an element further
    // out. It can also be a "<?" or "<!" construct, which callers must expect.
    while (*p) {
        if (p[0] == '<' && p[1] != '/')
            break;
        if (p[0] == '<')
            p = PastClose(p);
        else
            ++p;
    }
    return AfterSpace(p);
}

const char* MarkupSkipElement(const char* tag)
{
    if (!tag || *tag != '<')
        return nullptr;
    if (IsSpecial(tag))
        return AfterSpace(PastSpecial(tag));
    int depth = 1;
    const char* p = tag + 1;
    while (*p && depth > 0) {
        if (IsSpecial(p)) {
            p = PastSpecial(p);
        } else if (p[0] == '<' && p[1] == '/') {
            --depth;
            p = PastClose(p);
        } else if (p[0] == '<') {
            ++depth;
            ++p;
            // Stops at a "/" as well as at ">", so that the next turn of the loop can see whether
            // a "/>" closes this element again.
            while (*p && *p != '>' && *p != '/')
                ++p;
            if (*p == '>')
                ++p;
        } else if (p[0] == '/' && p[1] == '>') {
            --depth;
            p += 2;
        } else {
            ++p;
        }
    }
    return AfterSpace(p);
}

const char* MarkupFindPath(const char* text, std::string_view path)
{
    if (!text || path.empty())
        return nullptr;
    // Limits the search to the first element that has a closing tag; when there is none, `end` is
    // null and the search runs to the end of the text.
    const char* end = EndOfFirstElement(text);
    const char* tag = ToNextOpen(text);
    while (tag && *tag == '<') {
        if (end && tag > end)
            return nullptr;
        if (tag[1] == '/')
            return nullptr;
        if (IsSpecial(tag)) {
            tag = AfterSpace(PastSpecial(tag));
            // Plain text may follow the construct, and the loop would end on anything but a "<".
            if (tag)
                tag = ToNextOpen(tag);
            continue;
        }
        if (const char* found = MatchAt(tag, path))
            return found;
        tag = MarkupNextTag(tag);
    }
    return nullptr;
}

const char* MarkupNextSame(const char* element)
{
    if (!element)
        return nullptr;
    const char* first = ToNextOpen(element);
    if (!*first)
        return nullptr;
    const char* p = MarkupSkipElement(first);
    while (p) {
        // MarkupSkipElement may stop at text between two siblings, so move on to the next tag.
        p = ToNextOpen(p);
        if (!*p || p[1] == '/')
            return nullptr;
        if (!IsSpecial(p) && SameName(first, p))
            return p;
        p = MarkupSkipElement(p);
    }
    return nullptr;
}

const char* MarkupFindAttr(const char* element, std::string_view name)
{
    if (!element || *element != '<' || name.empty())
        return nullptr;
    const char* p = element + 1;
    while (*p && !IsSpace(*p) && *p != '>')
        ++p;
    while (*p) {
        p = SkipSpace(p);
        // A prefix is not enough: looking for "id" at "idx=1" leaves `q` on "x", not "=", and the
        // scan moves on to the next attribute.
        if (StartsWith(p, name)) {
            const char* q = SkipSpace(p + name.size());
            if (*q == '=')
                return SkipSpace(q + 1);
        }
        while (*p && *p != '=' && *p != '>')
            ++p;
        if (*p != '=')
            return nullptr;
        p = SkipSpace(p + 1);
        // The value is passed over as a unit, so its contents are not taken for attributes. In <a
        // t="id=3" id="4"> a search for "id" gives the position of "4" with its opening quote.
        if (*p == '"' || *p == '\'') {
            const char quote = *p++;
            while (*p && *p != quote)
                ++p;
            if (*p)
                ++p;
        } else {
            while (*p && !IsSpace(*p) && *p != '>')
                ++p;
        }
    }
    return nullptr;
}

const char* MarkupDecodeEntity(const char* text, char& byte)
{
    for (const NamedEntity& entity : kNamedEntities)
        if (StartsWith(text, entity.name)) {
            byte = entity.byte;
            const char* p = text + entity.name.size();
            return *p == ';' ? p + 1 : p;
        }
    if (text[0] == '#') {
        const bool hex = text[1] == 'x';
        const char* p = text + (hex ? 2 : 1);
        uint32_t value = 0;
        bool any = false;
        // `any` becomes true only after a digit has been consumed, so "#;" and "#x;" fall through
        // to the unknown case.
        for (;; ++p, any = true) {
            const char c = *p;
            constexpr uint32_t kDecimal = 10;
            constexpr uint32_t kHex = 16;
            if (c >= '0' && c <= '9')
                value = value * (hex ? kHex : kDecimal) + static_cast<uint32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                value = value * kHex + static_cast<uint32_t>(c - 'a' + kDecimal);
            else if (hex && c >= 'A' && c <= 'F')
                value = value * kHex + static_cast<uint32_t>(c - 'A' + kDecimal);
            else
                break;
        }
        if (any) {
            // Only the low byte is kept: "#x141;" gives 0x41. Unsigned wrapping in a very long
            // number leaves that byte correct.
            constexpr uint32_t kLowByte = 0xFF;
            byte = static_cast<char>(value & kLowByte);
            return *p == ';' ? p + 1 : p;
        }
    }
    byte = kUnknownEntity;
    return text;
}

int32_t MarkupAttrText(const char* element, std::string_view name, std::span<char> destination, const char* defaultText)
{
    if (destination.empty())
        return -1;
    // One byte is held back for the terminator, so a destination of one byte receives an empty
    // text and the result is 0.
    const size_t room = destination.size() - 1;
    size_t written = 0;
    const char* value = MarkupFindAttr(element, name);
    if (!value) {
        if (!defaultText)
            return -1;
        // The default is copied as it stands, without decoding entities.
        while (written < room && defaultText[written]) {
            destination[written] = defaultText[written];
            ++written;
        }
        destination[written] = 0;
        return static_cast<int32_t>(written);
    }
    const char* p = SkipSpace(value);
    const char quote = *p == '"' || *p == '\'' ? *p++ : 0;
    while (written < room && *p && *p != '>' && !(quote && *p == quote)) {
        char byte = *p;
        // A decoded byte is stored without being tested, so "&quot;" puts a quote into the text
        // and does not end the value.
        p = *p == '&' ? MarkupDecodeEntity(p + 1, byte) : p + 1;
        destination[written++] = byte;
    }
    destination[written] = 0;
    return static_cast<int32_t>(written);
}

int32_t MarkupAttrInt(const char* element, std::string_view name, int32_t defaultValue)
{
    const char* p = MarkupFindAttr(element, name);
    if (!p)
        return defaultValue;
    p = SkipSpace(p);
    if (*p == '"' || *p == '\'')
        ++p;
    if (*p == '+')
        ++p;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // Unsigned, so that too many digits wrap instead of overflowing, and "-2147483648" comes out
    // exactly.
    uint32_t value = 0;
    constexpr uint32_t kDecimal = 10;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * kDecimal + static_cast<uint32_t>(*p - '0');
    const auto wordIs = [p](std::string_view word) {
        constexpr char kLowerCaseBit = 0x20;
        // Setting the bit turns "T" into "t". The terminator becomes a space, which is in neither
        // word, so the comparison stops at the end of the text.
        for (size_t i = 0; i < word.size(); ++i)
            if ((p[i] | kLowerCaseBit) != word[i])
                return false;
        return true;
    };
    if (wordIs("true"))
        return 1;
    if (wordIs("false"))
        return 0;
    // An attribute that is present but holds neither digits nor a word gives 0, not the default.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace core
