// TextFormat objects: a partial set of character-format values (font, size, colour, alignment, styles, indents)
// that scripts fill member by member and that text fields merge into their own format. Each value has an "unset"
// mark, so a format carries only what the script gave it.
#pragma once

#include <cstdint>

#include "kiv/values/objects.h"

namespace kiv {

inline constexpr float kUnsetSize = -1;
inline constexpr int32_t kUnsetNumber = -1;

enum class KivTextAlign : uint32_t { Left = 0, Right = 1, Center = 2, Unset = 3 };

/// Bits of the style word: a value bit and a given bit per style; a word of exactly 2 gives no style.
namespace kiv_style {
inline constexpr uint32_t kBold = 1u << 0;
inline constexpr uint32_t kItalic = 1u << 4;
inline constexpr uint32_t kUnderline = 1u << 8;
inline constexpr uint32_t kNoStyleGiven = 1u << 1;
inline constexpr uint32_t kGivenShift = 16;
}  // namespace kiv_style

struct KivTextFormatRecord {
    QvStringC font;
    float size = kUnsetSize;
    int32_t colour = kUnsetNumber;
    KivTextAlign align = KivTextAlign::Unset;
    uint32_t style = kiv_style::kNoStyleGiven;
    int32_t indent = kUnsetNumber;
    int32_t leftMargin = kUnsetNumber;
    int32_t rightMargin = kUnsetNumber;
};

class KivTextFormat final : public KivObjectBase {
public:
    KivTextFormat();
    KivTextFormatRecord record;
};

/// A format built by `new TextFormat(font, size, color, bold, italic, underline, url, target, align, leftMargin,
/// rightMargin, indent, leading)` from the top `argumentCount` stack values, the first argument on top; url, target
/// and leading are read but not kept. Null when it cannot be made.
[[nodiscard]] KivTextFormat* KivNewTextFormat(int32_t argumentCount);

KivValue* KivTextFormatGetMember(KivValue* self, const QvStringC& name);
bool KivTextFormatSetMember(KivValue* self, const QvStringC& name, KivValue* value);

}  // namespace kiv
