// A reader of tagged text of the XML kind that works on a zero-terminated text in place, without building a tree.
// Each operation takes a position in the text (usually the "<" of an element) and gives another position in the
// same text, or reads one attribute. Null means not found, or the end of the text. No operation reads past the
// terminating zero, allocates, or reports an error code. White space is any byte from 1 to 32.
// Processing instructions (<? ... ?>) and declarations (<! ... >, nested brackets counted) are passed over wherever
// elements are scanned.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace core {

/// A path is element names joined by full stops: the first is matched at any depth, in document order, and each
/// further one among the children of the one before. A final full stop asks for the element's content (the
/// position after its start tag) instead of its "<".
[[nodiscard]] const char* MarkupFindPath(const char* text, std::string_view path);

/// The next element of the same name at the same level; null at the parent's closing tag.
[[nodiscard]] const char* MarkupNextSame(const char* element);

/// The attribute's text, entities decoded and zero-terminated, cut to fit. The characters written, or -1 when the
/// destination is empty or the attribute is missing with no default.
int32_t MarkupAttrText(const char* element, std::string_view name, std::span<char> destination,
                       const char* defaultText);

/// Decimal with an optional sign, or "true" / "false" in any case as 1 / 0; the default when the attribute is
/// missing.
[[nodiscard]] int32_t MarkupAttrInt(const char* element, std::string_view name, int32_t defaultValue);

/// Where the attribute's value starts (after "=" and white space).
[[nodiscard]] const char* MarkupFindAttr(const char* element, std::string_view name);

/// The next opening tag in document order after the one at `tag`.
[[nodiscard]] const char* MarkupNextTag(const char* tag);

/// The position after the element's end and the white space after it.
[[nodiscard]] const char* MarkupSkipElement(const char* tag);

/// `text` is just after an "&". Unknown entities give "~" and the position of `text`, whose bytes are then taken
/// as they stand.
[[nodiscard]] const char* MarkupDecodeEntity(const char* text, char& byte);

}  // namespace core
