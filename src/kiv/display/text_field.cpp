/*
 * Keeps the state of edit text fields and serves scripts' reads and writes of it. A field's data
 * starts as a copy of its definition; setters change the copy and mark what changed, which also
 * makes the layout invalid. Relayout later hands the marks and the state to the host for a new
 * layout and takes the measured values back. A field bound to a variable reads it from the
 * enclosing sprite before its text or layout is used, so text and variable have to be kept in
 * step.
 */
#include "kiv/display/text_field.h"

#include <algorithm>
#include <array>

#include "kiv/actions/interpreter.h"
#include "kiv/builtins/listeners.h"
#include "kiv/builtins/members.h"
#include "kiv/display/clip_properties.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/runtime.h"

namespace kiv {

namespace {

constexpr uint32_t kRgbBits = 0xFFFFFF;
constexpr uint32_t kLowBit = 0x1;
/// The empty field's size when it sizes itself.
constexpr float kEmptyAutoSize = 4;
constexpr uint32_t kMaxFormatArguments = 3;
constexpr uint32_t kMaxGetFormatArguments = 2;

// These numbers are the second values in kFieldNames, and the getter and setter switch on them, so
// a new member needs the same number in both.
enum class FieldMember : int32_t {
    AutoSize = 1,
    Background,
    BackgroundColor,
    Border,
    BorderColor,
    HScroll,
    Length,
    MaxChars,
    MaxScroll,
    Multiline,
    Scroll,
    Text,
    TextColor,
    TextHeight,
    TextWidth,
    Type,
    Variable,
    WordWrap,
    Height,
    Width,
    MouseWheelEnabled,
};

constexpr std::array<KivMemberName, 21> kFieldNames{{
    {"autoSize", 1},           {"background", 2},  {"backgroundColor", 3}, {"border", 4},
    {"borderColor", 5},        {"hscroll", 6},     {"length", 7},          {"maxChars", 8},
    {"maxscroll", 9},          {"multiline", 10},  {"scroll", 11},         {"text", 12},
    {"textColor", 13},         {"textHeight", 14}, {"textWidth", 15},      {"type", 16},
    {"variable", 17},          {"wordWrap", 18},   {"_height", 19},        {"_width", 20},
    {"mouseWheelEnabled", 21},
}};
constexpr KivMemberTable kFieldTable{kFieldNames, 4, 17};

struct AutoSizeName {
    std::string_view name;
    KivAutoSize mode;
};
// Keys must be lower case, since SetAutoSize lowers the script's text before comparing.
constexpr std::array<AutoSizeName, 6> kAutoSizeNames{{
    {"left", KivAutoSize::Left},
    {"true", KivAutoSize::Left},
    {"right", KivAutoSize::Right},
    {"center", KivAutoSize::Center},
    {"false", KivAutoSize::None},
    {"none", KivAutoSize::None},
}};
// Indexed by the numeric value of KivAutoSize, so the order here has to follow that enum.
constexpr std::array<std::string_view, 4> kAutoSizeTexts{"left", "right", "center", "none"};

// Turning a null from a failed creation into undefined means the getters built on this do not hand
// null to the script.
KivValue* Made(KivValue* value)
{
    return value ? value : KivUndefinedValue();
}

KivValue* Integer(int32_t value)
{
    return Made(KivInteger::Create(value));
}

KivValue* Boolean(bool value)
{
    return Made(KivBoolean::Create(value));
}

KivValue* Float(float value)
{
    return Made(KivFloat::Create(value));
}

KivValue* Text(const QvStringC& text)
{
    return Made(KivString::Create(text));
}

/// The field's parent chain up to the first sprite: where its variable lives.
KivCIH* EnclosingSprite(KivCIH& field)
{
    for (KivCIH* at = field.Parent(); at; at = at->Parent()) {
        const KivValueType type = at->getVtblIndex();
        if (type == KivValueType::SpriteInstance || type == KivValueType::MovieRoot)
            return at;
    }
    return nullptr;
}

// A name starting with '$' is shown as the text itself and is neither looked up nor written as a
// variable. The length test has to come first, as front() on an empty view is undefined.
bool IsOwnName(const QvStringC& variable)
{
    return variable.GetLength() != 0 && variable.View().front() == '$';
}

/// The variable's value, or null when it is undefined or the field has no sprite above it.
KivValue* VariableValue(KivCIH& field, const QvStringC& variable)
{
    KivCIH* sprite = EnclosingSprite(field);
    if (!sprite)
        return nullptr;
    KivValue* value = KivInterpreter().GetVariable(sprite, nullptr, variable);
    return value && value->getIsDefined() && !value->isUndefined() ? value : nullptr;
}

void WriteVariable(KivCIH& field, const QvStringC& variable, const QvStringC& text)
{
    KivCIH* sprite = EnclosingSprite(field);
    KivString* value = KivString::Create(text);
    if (!sprite || !value)
        return;
    // The reference keeps the value alive through SetVariable; it is dropped afterwards, so that
    // only what the interpreter holds remains.
    KivRef(value);
    (void)KivInterpreter().SetVariable(sprite, nullptr, variable, value);
    KivUnref(value);
}

// Clears the layout-valid bit, so the next Relayout rebuilds, and adds to the bits already
// pending: a border write followed by a background write reaches the host as both changes at once.
void MarkChanged(KivTextFieldData& data, uint32_t bits)
{
    data.change = (data.change & ~kiv_change::kLayoutValid) | bits;
}

// Only the lowest bit of the integer counts: 1 and 3 are true, 0 and 2 are false. The multiline
// and wordWrap setters test for nonzero instead.
bool LowBit(KivValue* value)
{
    return (static_cast<uint32_t>(value->ToInteger()) & kLowBit) != 0;
}

void SetAutoSize(KivTextFieldData& data, KivValue* value)
{
    QvStringC text = value->ToString();
    text.MakeLower();
    // Chosen before the loop, because it depends on the mode the field had until now.
    const uint32_t bits = data.autoSize == KivAutoSize::None ? kiv_change::kAutoSizeFromNone : kiv_change::kAutoSize;
    for (const AutoSizeName& entry : kAutoSizeNames) {
        if (entry.name == text.View())
            data.autoSize = entry.mode;
    }
    MarkChanged(data, bits | kiv_change::kRelayout);
}

void SetScroll(KivCIH& field, KivTextFieldData& data, KivValue* value)
{
    // maxScroll comes from the last layout, so it has to be current before clamping. With
    // maxScroll 5, a write of 9 gives 5 and a write of 0 gives 1; writing the current position
    // leaves the layout valid.
    data.Relayout(field);
    const int32_t scroll = std::max(1, std::min(value->ToInteger(), data.maxScroll));
    if (scroll != data.scroll) {
        data.scroll = scroll;
        data.change = kiv_change::kTextSet;
    }
}

void SetMouseWheel(KivCIH& field, KivTextFieldData& data, KivValue* value)
{
    data.mouseWheel = LowBit(value);
    if (data.mouseWheel)
        KivTextFieldJoinMouseLists(field);
}

/// Fills a layout request from the field, as the host reads it.
KivTextLayoutRequest Request(const KivTextFieldData& data, KivEditTextDefinition& definition, const QvStringC& font)
{
    // The request borrows the characters of `font` and of the field's text, so both strings must
    // outlive its use; Relayout keeps the font in a local for that.
    KivTextLayoutRequest request;
    request.fontName = font.GetLength() != 0 ? font.c_str() : nullptr;
    request.xmin = data.xmin;
    request.ymin = data.ymin;
    request.xmax = data.xmax;
    request.ymax = data.ymax;
    request.align = data.align;
    request.autoSize = static_cast<uint32_t>(data.autoSize);
    request.multiline = definition.multiline;
    request.wordWrap = definition.wordWrap;
    // A colour set through a format wins over the field's own and gets the script mark, which the
    // field's own colour already carries if a script set it.
    const bool formatColour = data.format && data.format->colour != kUnsetNumber;
    request.textColour =
        formatColour ? static_cast<uint32_t>(data.format->colour) | kScriptColourMark : data.textColour;
    request.backgroundColour = data.backgroundColour;
    request.borderColour = data.borderColour;
    request.background = data.background;
    request.border = data.border;
    request.fontSize = data.fontSize;
    request.scroll = data.scroll;
    request.text = data.text.c_str();
    request.change = data.change;
    if (data.format) {
        request.style = data.format->style == kiv_style::kNoStyleGiven ? 0 : data.format->style;
        request.indent = data.format->indent;
        request.leftMargin = data.format->leftMargin;
        request.rightMargin = data.format->rightMargin;
    }
    return request;
}

/// A new TextFormat from the field's format, with what the field itself knows filled in.
KivValue* FormatOf(KivTextFieldData& data, bool givenStyles)
{
    auto* result = new KivTextFormat();
    if (!result)
        return KivUndefinedValue();
    KivTextFormatRecord& record = result->record;
    if (data.format)
        record = *data.format;
    if (givenStyles) {
        using namespace kiv_style;
        // All three styles are marked as given, whether they are on or off in the record.
        record.style |= (kBold | kItalic | kUnderline) << kGivenShift;
    }
    if (record.colour == kUnsetNumber)
        record.colour = static_cast<int32_t>(givenStyles ? data.textColour & kRgbBits : data.textColour);
    // Font, alignment and size come from the field and replace what the format record held; the
    // font is the definition's.
    record.font = data.DefinitionFontName();
    record.align = static_cast<KivTextAlign>(data.align);
    record.size = data.fontSize;
    return result;
}

}  // namespace

// The definition is borrowed here, so it must outlive the field.
KivTextFieldData::KivTextFieldData(KivEditTextDefinition& definition, const KivMovieImage* movie)
    : definition_(&definition), movie_(movie)
{
    Start();
}

// definition_ reads owned_ after the move, so owned_ has to be declared before definition_ in the
// class.
KivTextFieldData::KivTextFieldData(std::unique_ptr<KivEditTextDefinition> owned, const KivMovieImage* movie)
    : owned_(std::move(owned)), definition_(owned_.get()), movie_(movie)
{
    Start();
}

// Copies what a script may change per field, so that those edits leave the definition as it was;
// multiline and wordWrap are not copied and are read through the definition.
void KivTextFieldData::Start()
{
    const KivEditTextDefinition& d = *definition_;
    xmin = d.xmin;
    ymin = d.ymin;
    xmax = d.xmax;
    ymax = d.ymax;
    textColour = d.colour;
    fontSize = d.size;
    align = d.align;
    text = d.text;
    variable = d.variable;
    mouseWheel = (KivParameters().textFieldsListenToMouse & kLowBit) != 0;
}

// The pools are tested before the host is asked for anything, so a field destroyed after they are
// gone leaves its layout alone.
KivTextFieldData::~KivTextFieldData()
{
    if (layout_ && KivHasPools() && KivHost().destroyTextLayout)
        KivHost().destroyTextLayout(layout_, change);
}

QvStringC KivTextFieldData::DefinitionFontName() const
{
    if (!movie_ || definition_->font < 0 || static_cast<size_t>(definition_->font) >= movie_->characters.size())
        return QvStringC();
    const std::optional<KivImageCharacter>& font = movie_->characters[static_cast<size_t>(definition_->font)];
    return font && font->kind == KivCharacterType::Font ? font->fontName : QvStringC();
}

void KivTextFieldData::SyncVariable(KivCIH& field)
{
    if (variable.GetLength() == 0 || IsOwnName(variable))
        return;
    KivValue* value = VariableValue(field, variable);
    const QvStringC wanted = value ? value->ToString() : definition_->text;
    // Equal text leaves the layout valid; as each draw of a bound field comes through here,
    // marking it regardless would rebuild the layout each time.
    if (wanted.View() != text.View()) {
        text = wanted;
        MarkChanged(*this, kiv_change::kTextFromVariable);
    }
}

// Rebuilds the layout if something changed since the last one. The variable is synchronised first,
// since it may be what invalidates the layout.
void KivTextFieldData::Relayout(KivCIH& field)
{
    SyncVariable(field);
    if ((change & kiv_change::kLayoutValid) != 0)
        return;
    const KivUserFunctions& host = KivHost();
    // The host is told which layout the new one replaces, though the old one is gone by then.
    KivHostObject previous = layout_;
    if (layout_ && host.destroyTextLayout)
        host.destroyTextLayout(layout_, change);
    layout_ = nullptr;
    // Empty text gets no layout. A field that sizes itself shrinks to a 4 by 4 box at its xmin,
    // ymin corner; others keep their box.
    if (text.GetLength() == 0) {
        if (autoSize != KivAutoSize::None) {
            xmax = xmin + kEmptyAutoSize;
            ymax = ymin + kEmptyAutoSize;
        }
        textWidth = 0;
        textHeight = 0;
    } else if (host.createTextLayout) {
        const QvStringC font = format && format->font.GetLength() != 0 ? format->font : DefinitionFontName();
        KivTextLayoutRequest request = Request(*this, *definition_, font);
        request.previousLayout = previous;
        const float widthBefore = xmax - xmin;
        // The host works on the request itself: the box, the text sizes and the line count are
        // read back from it afterwards.
        layout_ = host.createTextLayout(request);
        // Growing from 100 to 140 wide gives a change of 40: a Center field moves left by 20 and a
        // Right one by 40, which at scale 1 keeps the centre or the right edge in place.
        const float widthChange = (request.xmax - request.xmin) - widthBefore;
        if (autoSize == KivAutoSize::Center)
            KivSetProperty(field, static_cast<int32_t>(KivProperty::X), field.matrix.tx - widthChange / 2,
                           KivPlacementMark::Override);
        else if (autoSize == KivAutoSize::Right)
            KivSetProperty(field, static_cast<int32_t>(KivProperty::X), field.matrix.tx - widthChange,
                           KivPlacementMark::Override);
        xmin = request.xmin;
        ymin = request.ymin;
        xmax = request.xmax;
        ymax = request.ymax;
        textWidth = request.textWidth;
        textHeight = request.textHeight;
        measuredWidth = request.measuredWidth;
        // A layout of no lines still has scroll position 1, and a text that got shorter pulls the
        // scroll position back into range.
        maxScroll = std::max(1, request.lineCount);
        scroll = std::min(scroll, maxScroll);
    }
    // Assigned and not added, so the change bits dealt with by this pass are dropped.
    change = kiv_change::kLayoutValid;
}

void KivTextFieldData::SetText(KivCIH& field, const QvStringC& newText)
{
    if (newText.View() != text.View()) {
        text = newText;
        // Without this write the next SyncVariable would find the variable's old value and put it
        // back over the new text.
        if (variable.GetLength() != 0 && !IsOwnName(variable))
            WriteVariable(field, variable, text);
    }
    change = kiv_change::kTextSet;
}

// Binds the field to another variable. A '$' name becomes the text; a variable that has a value
// gives it to the field; an undefined one receives the definition's text instead. An empty name
// unbinds and leaves the text as it stands.
void KivTextFieldData::SetVariable(KivCIH& field, const QvStringC& name)
{
    variable = name;
    if (IsOwnName(name)) {
        text = name;
    } else if (name.GetLength() != 0) {
        if (KivValue* value = VariableValue(field, name)) {
            text = value->ToString();
        } else {
            text = definition_->text;
            WriteVariable(field, name, text);
        }
    }
    MarkChanged(*this, kiv_change::kTextSet);
}

void KivTextFieldData::ApplyFormat(const KivTextFormatRecord& given)
{
    if (!format)
        format = given;
    KivTextFormatRecord& mine = *format;
    const uint32_t styleBefore = mine.style;
    // Unset members of the given record leave the field's own as they are, so a format with only a
    // size keeps the colour and font.
    if (given.align != KivTextAlign::Unset)
        mine.align = given.align;
    if (given.colour != kUnsetNumber)
        mine.colour = given.colour;
    if (given.font.GetLength() != 0)
        mine.font = given.font;
    if (given.size != kUnsetSize)
        mine.size = given.size;
    if (given.indent != kUnsetNumber)
        mine.indent = given.indent;
    if (given.leftMargin != kUnsetNumber)
        mine.leftMargin = given.leftMargin;
    if (given.rightMargin != kUnsetNumber)
        mine.rightMargin = given.rightMargin;
    mine.style = styleBefore | given.style;
    if (given.colour != kUnsetNumber)
        MarkChanged(*this, kiv_change::kFormatSizeOrColour | kiv_change::kTextColour);
    if (given.size != kUnsetSize) {
        // Sizes that truncate to zero or less become 1: 0.5 gives 1, while 12.5 stays 12.5.
        fontSize = static_cast<int32_t>(given.size) <= 0 ? 1.0f : given.size;
        MarkChanged(*this, kiv_change::kFormatSizeOrColour | kiv_change::kRelayout);
    }
    if (given.align != KivTextAlign::Unset) {
        // Request reads alignment and size from the field and not from its format, so they are
        // copied over.
        align = static_cast<uint32_t>(given.align);
        MarkChanged(*this, kiv_change::kFormatAlign | kiv_change::kRelayout);
    }
}

KivTextFieldData* KivTextFieldOf(KivValue* value)
{
    if (!value || value->getVtblIndex() != KivValueType::EditTextInstance)
        return nullptr;
    return dynamic_cast<KivTextFieldData*>(static_cast<KivCIH*>(value)->KivCIHGetCharacterData());
}

KivValue* KivTextFieldGetMember(KivValue* self, const QvStringC& name)
{
    KivTextFieldData* data = KivTextFieldOf(self);
    if (!data)
        return KivClipGetMember(self, name);
    auto& field = *static_cast<KivCIH*>(self);
    switch (static_cast<FieldMember>(kFieldTable.Find(name))) {
    case FieldMember::AutoSize:
        return Text(QvStringC(kAutoSizeTexts[static_cast<size_t>(data->autoSize)]));
    case FieldMember::Background:
        return Boolean(data->background);
    case FieldMember::BackgroundColor:
        return Integer(static_cast<int32_t>(data->backgroundColour & kRgbBits));
    case FieldMember::Border:
        return Boolean(data->border);
    case FieldMember::BorderColor:
        return Integer(static_cast<int32_t>(data->borderColour & kRgbBits));
    case FieldMember::Length:
        // The variable may have changed since the last draw, so length and text look at it first.
        data->SyncVariable(field);
        return Integer(static_cast<int32_t>(data->text.GetLength()));
    case FieldMember::MaxChars:
        return KivUndefinedValue();
    case FieldMember::MaxScroll:
        // The scroll range and the text sizes are results of a layout, so one is made now if the
        // current one is stale.
        data->Relayout(field);
        return Integer(data->maxScroll);
    case FieldMember::Multiline:
        return Boolean(data->Definition().multiline);
    case FieldMember::Scroll:
        data->Relayout(field);
        return Integer(data->scroll);
    case FieldMember::Text:
        data->SyncVariable(field);
        return Text(data->text);
    case FieldMember::TextColor:
        return Integer(static_cast<int32_t>(data->textColour & kRgbBits));
    case FieldMember::TextHeight:
        data->Relayout(field);
        return Float(data->textHeight);
    case FieldMember::TextWidth:
        data->Relayout(field);
        return Float(data->textWidth);
    case FieldMember::Type:
        return Text(QvStringC("dynamic"));
    case FieldMember::Variable:
        return data->variable.GetLength() == 0 ? KivUndefinedValue() : Text(data->variable);
    case FieldMember::WordWrap:
        return Boolean(data->Definition().wordWrap);
    case FieldMember::Height:
        return Float(std::max(0.0f, data->ymax - data->ymin));
    case FieldMember::Width:
        return Float(std::max(0.0f, data->xmax - data->xmin));
    case FieldMember::MouseWheelEnabled:
        return Boolean(data->mouseWheel);
    case FieldMember::HScroll:
    default:
        return KivClipGetMember(self, name);
    }
}

// True means the write is finished here; false leaves the value to be stored in the ordinary table
// as well, while the getter goes on answering from the field's own state.
bool KivTextFieldSetMember(KivValue* self, const QvStringC& name, KivValue* value)
{
    KivTextFieldData* data = KivTextFieldOf(self);
    if (!data || !value)
        return KivClipSetMember(self, name, value);
    auto& field = *static_cast<KivCIH*>(self);
    switch (static_cast<FieldMember>(kFieldTable.Find(name))) {
    case FieldMember::AutoSize:
        SetAutoSize(*data, value);
        return true;
    case FieldMember::Background:
        data->background = LowBit(value);
        MarkChanged(*data, kiv_change::kBackground);
        return true;
    case FieldMember::BackgroundColor:
        data->backgroundColour = static_cast<uint32_t>(value->ToInteger()) | kScriptColourMark;
        MarkChanged(*data, kiv_change::kBackgroundColour);
        return true;
    case FieldMember::Border:
        data->border = LowBit(value);
        MarkChanged(*data, kiv_change::kBorder);
        return true;
    case FieldMember::BorderColor:
        data->borderColour = static_cast<uint32_t>(value->ToInteger()) | kScriptColourMark;
        MarkChanged(*data, kiv_change::kBorderColour);
        return true;
    // Writes to these are accepted and dropped, so they do not end up as ordinary properties.
    case FieldMember::HScroll:
    case FieldMember::MaxChars:
    case FieldMember::Type:
        return true;
    case FieldMember::Multiline:
        // Stored into the definition, and left in the ordinary table as well.
        data->Definition().multiline = value->ToInteger() != 0;
        return false;
    case FieldMember::Scroll:
        SetScroll(field, *data, value);
        return false;
    case FieldMember::Text:
        data->SetText(field, value->ToString());
        return true;
    case FieldMember::TextColor:
        data->textColour = static_cast<uint32_t>(value->ToInteger()) | kScriptColourMark;
        // Request prefers the format's colour, so without this a field that has a format colour
        // would keep showing the old one.
        if (data->format)
            data->format->colour = static_cast<int32_t>(data->textColour & kRgbBits);
        MarkChanged(*data, kiv_change::kTextColour);
        return true;
    case FieldMember::Variable:
        // Undefined becomes the empty name, which unbinds the field.
        data->SetVariable(field, value->isUndefined() ? QvStringC() : value->ToString());
        return true;
    case FieldMember::WordWrap:
        data->Definition().wordWrap = value->ToInteger() != 0;
        MarkChanged(*data, kiv_change::kWordWrap | kiv_change::kRelayout);
        return true;
    case FieldMember::Height:
    case FieldMember::Width: {
        const bool width = static_cast<FieldMember>(kFieldTable.Find(name)) == FieldMember::Width;
        const double size = value->ToNumber();
        // The negated test turns away NaN as well as negative sizes; such a write is ignored but
        // counts as handled.
        if (value->isUndefined() || !(size >= 0))
            return true;
        if (width)
            data->xmax = data->xmin + static_cast<float>(size);
        else
            data->ymax = data->ymin + static_cast<float>(size);
        MarkChanged(*data, (width ? kiv_change::kWidth : kiv_change::kHeight) | kiv_change::kRelayout);
        return true;
    }
    case FieldMember::MouseWheelEnabled:
        SetMouseWheel(field, *data, value);
        return false;
    default:
        // Length, maxscroll, textHeight and textWidth are ordinary properties when written.
        return KivClipSetMember(self, name, value);
    }
}

// Each list is tested first, so a field that joins twice is held once.
void KivTextFieldJoinMouseLists(KivCIH& field)
{
    if (!KivMouseListeners().Contains(&field))
        (void)KivMouseListeners().Add(&field);
    if (!KivMouseEventClips().Contains(&field))
        (void)KivMouseEventClips().Add(&field);
}

KivValue* KivSetTextFormat(KivValue* self, int32_t count)
{
    KivTextFieldData* data = KivTextFieldOf(self);
    if (!data || count < 1 || static_cast<uint32_t>(count) > kMaxFormatArguments)
        return KivUndefinedValue();
    KivValue* format = KivArg(1);
    if (!format || format->getVtblIndex() != KivValueType::TextFormat || !format->getIsDefined())
        return KivUndefinedValue();
    data->ApplyFormat(static_cast<KivTextFormat*>(format)->record);
    return KivUndefinedValue();
}

KivValue* KivGetTextFormat(KivValue* self, int32_t count)
{
    KivTextFieldData* data = KivTextFieldOf(self);
    // The cast turns a negative count into a huge one, so this single test admits only 0 to 2.
    if (!data || static_cast<uint32_t>(count) > kMaxGetFormatArguments)
        return KivUndefinedValue();
    return FormatOf(*data, true);
}

KivValue* KivGetNewTextFormat(KivValue* self, int32_t count)
{
    KivTextFieldData* data = KivTextFieldOf(self);
    if (!data || count != 0)
        return KivUndefinedValue();
    // With false, the styles stay as the format holds them and the field's colour is copied
    // unmasked.
    return FormatOf(*data, false);
}

}  // namespace kiv
