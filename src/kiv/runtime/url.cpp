/*
 * Converts script text to and from URL-encoded form and routes command URLs to the host. Escaping
 * and unescaping build a second string and then assign it to the argument, so the caller's text
 * changes in place. The pair parser is meant to be called again with the position it returned,
 * while the two encoders share one walk over a member table. Nothing is kept between calls.
 */
#include "kiv/runtime/url.h"

#include <cstring>

#include "kiv/display/cih.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/host_functions.h"
#include "kiv/values/objects.h"

namespace kiv {

namespace {

constexpr std::string_view kUiCommandPrefix = "UiCommand:";
constexpr const char* kHexDigits = "0123456789ABCDEF";

bool IsAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Pairs come out in slot order, not in the order of assignment. A slot whose value is null still
// gives "name=".
QvStringC EncodeMembers(KivNativeHash* hash, bool clipMembers)
{
    QvStringC text;
    if (!hash)
        return text;
    for (KivHashItem* slot = hash->FirstEntry(); slot; slot = hash->NextEntry(slot)) {
        const QvStringC name = QvStringC::FromBuffer(slot->key);
        if (name == "__proto__" || name == "prototype")
            continue;
        if (clipMembers) {
            if (name.GetLength() == 0 || name[0] != '_' || name == "_type")
                continue;
            if (slot->value && slot->value->isNativeFunction())
                continue;
        }
        text.Append(name);
        text.Append("=");
        if (slot->value)
            text.Append(slot->value->ToString().View());
        text.Append("&");
    }
    text.RemoveSuffix("&");
    return text;
}

}  // namespace

void KivEscape(QvStringC& text)
{
    QvStringC out(static_cast<size_t>(text.GetLength()) * 3);
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        // Unsigned, so that a byte of 0x80 or more yields a digit index of 8 to 15 and not a
        // negative one.
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsAlnum(c)) {
            const char keep[2] = {static_cast<char>(c), '\0'};
            out.Append(keep);
        } else {
            const char escaped[4] = {'%', kHexDigits[c >> 4], kHexDigits[c & 0xF], '\0'};
            out.Append(escaped);
        }
    }
    text = out;
}

// A cut-off "%4" at the end is copied as it stands, because the terminator tests run before the
// digit tests. Decoded bytes are not examined again: "%2541" gives "%41".
void KivUnescape(QvStringC& text)
{
    QvStringC out(static_cast<size_t>(text.GetLength()));
    const char* p = text.c_str();
    while (*p != '\0') {
        char c = *p;
        if (c == '+') {
            c = ' ';
            ++p;
        } else if (c == '%' && p[1] != '\0' && p[2] != '\0' && HexDigit(p[1]) >= 0 && HexDigit(p[2]) >= 0) {
            c = static_cast<char>(HexDigit(p[1]) * 16 + HexDigit(p[2]));
            p += 3;
        } else {
            ++p;
        }
        out.Append(std::string_view(&c, 1));
    }
    text = out;
}

// "a=b=c&d=1" gives the name "a=b", the value "c" and a pointer to "d=1". After the last pair the
// result points at the terminator, where a further call finds no "=" and returns null.
const char* KivParseNameValue(const char* text, QvStringC& name, QvStringC& value)
{
    name.Clear();
    value.Clear();
    const char* end = std::strchr(text, '&');
    const size_t length = end ? static_cast<size_t>(end - text) : std::strlen(text);
    const std::string_view pair(text, length);
    const size_t equals = pair.rfind('=');
    if (equals == std::string_view::npos)
        return nullptr;
    name = QvStringC(pair.substr(0, equals));
    value = QvStringC(pair.substr(equals + 1));
    // Unescaping follows the split, so an encoded "%26" or "%3D" stays data and does not separate.
    KivUnescape(name);
    KivUnescape(value);
    return end ? end + 1 : text + length;
}

QvStringC KivEncodeObjectVariables(KivValue* object)
{
    if (!object || object->isUndefined())
        return {};
    return EncodeMembers(object->GetNativeHash(), false);
}

QvStringC KivEncodeClipVariables(KivCIH* instance)
{
    return instance ? EncodeMembers(instance->GetNativeHash(), true) : QvStringC();
}

bool KivIsUiCommand(const char* url)
{
    return url && std::string_view(url).starts_with(kUiCommandPrefix);
}

// The result tells whether the URL was a command, not whether a host callback took it.
// "UiCommand:open" passes "open", a pointer into the caller's own text.
bool KivDispatchUiCommand(const char* url, const char* arguments)
{
    if (!KivIsUiCommand(url))
        return false;
    if (KivHost().uiCommand)
        KivHost().uiCommand(url + kUiCommandPrefix.size(), arguments ? arguments : "");
    return true;
}

}  // namespace kiv
