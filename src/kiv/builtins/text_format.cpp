#include "kiv/builtins/text_format.h"

#include <array>

#include "kiv/actions/interpreter.h"
#include "kiv/builtins/members.h"

namespace kiv {

namespace {

constexpr uint32_t kColourBits = 0xFFFFFF;

enum class FormatMember : int32_t {
    Align = 1,
    BlockIndent,
    Bold,
    Bullet,
    Color,
    Font,
    Indent,
    Italic,
    Leading,
    LeftMargin,
    RightMargin,
    TabStops,
    Target,
    Size,
    Underline,
    Url,
};

constexpr std::array<KivMemberName, 16> kFormatNames{{
    {"align", 1},
    {"blockIndent", 2},
    {"bold", 3},
    {"bullet", 4},
    {"color", 5},
    {"font", 6},
    {"indent", 7},
    {"italic", 8},
    {"leading", 9},
    {"leftMargin", 10},
    {"rightMargin", 11},
    {"tabStops", 12},
    {"target", 13},
    {"size", 14},
    {"underline", 15},
    {"url", 16},
}};
constexpr KivMemberTable kFormatTable{kFormatNames, 3, 11};

struct AlignName {
    std::string_view name;
    KivTextAlign align;
};
constexpr std::array<AlignName, 6> kAlignNames{{
    {"left", KivTextAlign::Left},
    {"true", KivTextAlign::Left},
    {"right", KivTextAlign::Right},
    {"center", KivTextAlign::Center},
    {"false", KivTextAlign::Unset},
    {"none", KivTextAlign::Unset},
}};
constexpr std::array<std::string_view, 3> kAlignTexts{"left", "right", "center"};

KivValue* Made(KivValue* value)
{
    return value ? value : KivUndefinedValue();
}

KivValue* NumberOrUndefined(int32_t value)
{
    return value == kUnsetNumber ? KivUndefinedValue() : Made(KivInteger::Create(value));
}

KivValue* Style(const KivTextFormatRecord& record, uint32_t bit)
{
    if ((record.style & (bit << kiv_style::kGivenShift)) == 0)
        return KivUndefinedValue();
    return Made(KivBoolean::Create((record.style & bit) != 0));
}

void SetStyle(KivTextFormatRecord& record, uint32_t bit, KivValue* value)
{
    const QvStringC text = value->ToString();
    if (text.Equal("true"))
        record.style |= bit | (bit << kiv_style::kGivenShift);
    else if (text.Equal("false"))
        record.style = (record.style | (bit << kiv_style::kGivenShift)) & ~bit;
    // Any other value leaves the style as it was.
}

/// The constructor's arguments, counted from 1 (the top of the stack).
enum class FormatArgument : int32_t {
    Font = 1,
    Size,
    Color,
    Bold,
    Italic,
    Underline,
    Url,
    Target,
    Align,
    LeftMargin,
    RightMargin,
    Indent,
    Leading,
};

struct StyleArgument {
    FormatArgument argument;
    uint32_t bit;
};
constexpr std::array<StyleArgument, 3> kStyleArguments{{
    {FormatArgument::Bold, kiv_style::kBold},
    {FormatArgument::Italic, kiv_style::kItalic},
    {FormatArgument::Underline, kiv_style::kUnderline},
}};

/// The constructor's alignment argument: only these texts choose one; anything else leaves it unset.
constexpr std::array<AlignName, 4> kConstructorAligns{{
    {"left", KivTextAlign::Left},
    {"true", KivTextAlign::Left},
    {"right", KivTextAlign::Right},
    {"center", KivTextAlign::Center},
}};

/// Reads the constructor's arguments off the stack without popping them.
class FormatArguments {
public:
    explicit FormatArguments(int32_t count) : count_(count) {}

    [[nodiscard]] KivValue* At(FormatArgument argument) const
    {
        const auto k = static_cast<int32_t>(argument);
        return k <= count_ ? KivInterpreter().stackAt(static_cast<uint32_t>(k - 1)) : nullptr;
    }
    [[nodiscard]] int32_t Integer(FormatArgument argument) const
    {
        KivValue* value = At(argument);
        return value ? value->ToInteger() : kUnsetNumber;
    }

private:
    int32_t count_;
};

KivTextAlign ConstructorAlign(KivValue* value)
{
    if (!value || !value->isString())
        return KivTextAlign::Unset;
    const QvStringC text = value->ToString();
    for (const AlignName& entry : kConstructorAligns) {
        if (entry.name == text.View())
            return entry.align;
    }
    return KivTextAlign::Unset;
}

uint32_t StyleBit(FormatMember member)
{
    switch (member) {
    case FormatMember::Bold:
        return kiv_style::kBold;
    case FormatMember::Italic:
        return kiv_style::kItalic;
    default:
        return kiv_style::kUnderline;
    }
}

}  // namespace

KivTextFormat::KivTextFormat() : KivObjectBase(KivValueType::TextFormat, 8) {}

KivTextFormat* KivNewTextFormat(int32_t argumentCount)
{
    auto* format = new KivTextFormat();
    if (!format)
        return nullptr;
    const FormatArguments arguments(argumentCount);
    KivTextFormatRecord& record = format->record;
    if (KivValue* font = arguments.At(FormatArgument::Font); font && font->getIsDefined())
        record.font = font->ToString();
    if (KivValue* size = arguments.At(FormatArgument::Size))
        record.size = static_cast<float>(size->ToNumber());
    record.colour = arguments.Integer(FormatArgument::Color);
    for (const StyleArgument& style : kStyleArguments) {
        const int32_t given = arguments.Integer(style.argument);
        if (given == 0 || given == 1)
            record.style |= (style.bit << kiv_style::kGivenShift) | (given == 1 ? style.bit : 0);
    }
    record.align = ConstructorAlign(arguments.At(FormatArgument::Align));
    record.leftMargin = arguments.Integer(FormatArgument::LeftMargin);
    record.rightMargin = arguments.Integer(FormatArgument::RightMargin);
    record.indent = arguments.Integer(FormatArgument::Indent);
    return format;
}

KivValue* KivTextFormatGetMember(KivValue* self, const QvStringC& name)
{
    const KivTextFormatRecord& record = static_cast<KivTextFormat*>(self)->record;
    const auto member = static_cast<FormatMember>(kFormatTable.Find(name));
    switch (member) {
    case FormatMember::Align:
        if (record.align == KivTextAlign::Unset)
            return KivUndefinedValue();
        return Made(KivString::Create(kAlignTexts[static_cast<size_t>(record.align)]));
    case FormatMember::Bold:
    case FormatMember::Italic:
    case FormatMember::Underline:
        return Style(record, StyleBit(member));
    case FormatMember::Color:
        return NumberOrUndefined(record.colour);
    case FormatMember::Indent:
        return NumberOrUndefined(record.indent);
    case FormatMember::LeftMargin:
        return NumberOrUndefined(record.leftMargin);
    case FormatMember::RightMargin:
        return NumberOrUndefined(record.rightMargin);
    case FormatMember::Font:
        return record.font.GetLength() == 0 ? KivUndefinedValue() : Made(KivString::Create(record.font));
    case FormatMember::Size:
        return record.size == kUnsetSize ? KivUndefinedValue() : Made(KivFloat::Create(record.size));
    default:
        return nullptr;
    }
}

bool KivTextFormatSetMember(KivValue* self, const QvStringC& name, KivValue* value)
{
    KivTextFormatRecord& record = static_cast<KivTextFormat*>(self)->record;
    const auto member = static_cast<FormatMember>(kFormatTable.Find(name));
    if (static_cast<int32_t>(member) == kNotAMember)
        return false;
    if (!value)
        return true;
    switch (member) {
    case FormatMember::Align: {
        const QvStringC text = value->ToString();
        for (const AlignName& entry : kAlignNames) {
            if (entry.name == text.View())
                record.align = entry.align;
        }
        break;
    }
    case FormatMember::Bold:
    case FormatMember::Italic:
    case FormatMember::Underline:
        SetStyle(record, StyleBit(member), value);
        break;
    case FormatMember::Color:
        record.colour = static_cast<int32_t>(static_cast<uint32_t>(value->ToInteger()) & kColourBits);
        break;
    case FormatMember::Font:
        record.font = value->ToString();
        break;
    case FormatMember::Indent:
        record.indent = value->ToInteger();
        break;
    case FormatMember::LeftMargin:
        record.leftMargin = value->ToInteger();
        break;
    case FormatMember::RightMargin:
        record.rightMargin = value->ToInteger();
        break;
    case FormatMember::Size:
        record.size = static_cast<float>(value->ToNumber());
        break;
    default:
        // Accepted and dropped: these values are not kept.
        break;
    }
    return true;
}

}  // namespace kiv
