// Text fields: edit-text instances placed from a movie's definitions or made by createTextField. A field keeps its
// text, colours, flags, bounds, scroll position, an optional format and an optional bound script variable; the host
// measures, breaks and draws the text through the layout callbacks. A change word collects what scripts changed
// since the last layout, and the layout is redone only when a reader needs fresh metrics or the field is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "kiv/builtins/text_format.h"
#include "kiv/display/display_list.h"

namespace kiv {

/// Bits of the change word handed to the host with each layout request.
namespace kiv_change {
inline constexpr uint32_t kLayoutValid = 0x1;
inline constexpr uint32_t kTextFromVariable = 0x2;
inline constexpr uint32_t kRelayout = 0x4;
inline constexpr uint32_t kAutoSizeFromNone = 0x8;
inline constexpr uint32_t kAutoSize = 0x10;
inline constexpr uint32_t kBackground = 0x20;
inline constexpr uint32_t kBackgroundColour = 0x40;
inline constexpr uint32_t kBorder = 0x80;
inline constexpr uint32_t kBorderColour = 0x100;
inline constexpr uint32_t kTextOrScroll = 0x200;
inline constexpr uint32_t kTextColour = 0x400;
inline constexpr uint32_t kWordWrap = 0x1000;
inline constexpr uint32_t kWidth = 0x2000;
inline constexpr uint32_t kHeight = 0x4000;
inline constexpr uint32_t kFormatSizeOrColour = 0x10000;
inline constexpr uint32_t kFormatAlign = 0x20000;
/// What a placed or new field starts with, and what setting the text or the scroll makes it.
inline constexpr uint32_t kPlaced = kTextFromVariable | kRelayout;
inline constexpr uint32_t kTextSet = kTextOrScroll | kRelayout;
}  // namespace kiv_change

enum class KivAutoSize : uint32_t { Left = 0, Right = 1, Center = 2, None = 3 };

/// Colours written by scripts carry this mark.
inline constexpr uint32_t kScriptColourMark = 0xFF000000;

class KivTextFieldData final : public KivPlacedData {
public:
    /// A field of a movie's definition (shared with every field placed from it), or of one it owns.
    KivTextFieldData(KivEditTextDefinition& definition, const KivMovieImage* movie);
    KivTextFieldData(std::unique_ptr<KivEditTextDefinition> owned, const KivMovieImage* movie);
    ~KivTextFieldData() override;

    /// Brings the text in line with the bound variable.
    void SyncVariable(KivCIH& field);
    /// Lays the field out again through the host when a change asks for it.
    void Relayout(KivCIH& field);
    void SetText(KivCIH& field, const QvStringC& text);
    void SetVariable(KivCIH& field, const QvStringC& name);
    /// The field's rectangle in its own space.
    [[nodiscard]] KivBounds Bounds() const { return {xmin, ymin, xmax, ymax}; }
    /// Merges a TextFormat's set members into the field's format.
    void ApplyFormat(const KivTextFormatRecord& format);
    /// The name of the definition's font character, or the empty text.
    [[nodiscard]] QvStringC DefinitionFontName() const;
    [[nodiscard]] KivEditTextDefinition& Definition() { return *definition_; }
    [[nodiscard]] KivHostObject Layout() const { return layout_; }

    QvStringC text;
    QvStringC variable;
    std::optional<KivTextFormatRecord> format;
    float xmin = 0;
    float ymin = 0;
    float xmax = 0;
    float ymax = 0;
    float textWidth = 0;
    float textHeight = 0;
    float measuredWidth = 0;
    int32_t scroll = 1;
    int32_t maxScroll = 1;
    uint32_t textColour = 0;
    uint32_t backgroundColour = 0xFFFFFFFF;
    uint32_t borderColour = kScriptColourMark;
    float fontSize = 0;
    uint32_t align = 0;
    KivAutoSize autoSize = KivAutoSize::None;
    bool border = false;
    bool background = false;
    bool mouseWheel = false;
    uint32_t change = kiv_change::kPlaced;

private:
    void Start();
    std::unique_ptr<KivEditTextDefinition> owned_;
    KivEditTextDefinition* definition_;
    const KivMovieImage* movie_;
    KivHostObject layout_ = nullptr;
};

/// The field data of an edit-text instance, or null for any other value.
[[nodiscard]] KivTextFieldData* KivTextFieldOf(KivValue* value);
/// The members fields answer before those of clips; null when the name is none of them.
KivValue* KivTextFieldGetMember(KivValue* self, const QvStringC& name);
/// False when the write is not the field's (the clip's members and the ordinary table take it).
bool KivTextFieldSetMember(KivValue* self, const QvStringC& name, KivValue* value);
/// Puts a field on the listener and mouse-event lists that it joins when the runtime's text-field option is set.
void KivTextFieldJoinMouseLists(KivCIH& field);

/// The clip methods of text formats: answer undefined for a receiver that is no field.
KivValue* KivSetTextFormat(KivValue* self, int32_t count);
KivValue* KivGetTextFormat(KivValue* self, int32_t count);
KivValue* KivGetNewTextFormat(KivValue* self, int32_t count);

}  // namespace kiv
