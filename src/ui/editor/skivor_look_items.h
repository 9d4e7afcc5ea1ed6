// The looks of the head-skivor editor: the face, the eye colour, the head type, the hair and its colour, and the
// eyebrows. Their truth is a look value of the editor's figures, stored in a column of the user's SKVR row.
#pragma once

#include "ui/editor/skivor_option_base.h"

#include "franchise/data/skivors/career_history.h"
#include "franchise/data/text/text_format.h"

#include <algorithm>
#include <optional>

namespace ui::skivor_editor {

constexpr int32_t kFaces = 40;

class FaceItem final : public SkivorOptionItem {
public:
    FaceItem() : SkivorOptionItem(kHeadView, "CCFA") {}
    int32_t Max() const override { return kFaces - 1; }
    OptionKind Kind() const override { return OptionKind::Stepper; }
    std::string ValueText() override
    {
        return franchise::FormatText("%s %d", franchise::LookupUiText("CCF0", kLabelLimit - 1), value + 1);
    }
    void Load() override { saved = ReadUser(UserColumn::Face); }
    void Commit() override { WriteUser(UserColumn::Face, value); }
    void Revert() override
    {
        value = saved;
        SetLooks(render::LooksValue::FaceNumber, value);
    }
    void Next() override { Step(true); }
    void Prev() override { Step(false); }

private:
    void Step(bool forward)
    {
        forward ? SkivorOptionItem::Next() : SkivorOptionItem::Prev();
        SetLooks(render::LooksValue::FaceNumber, value);
        Refresh();
    }
};

/// A stepper whose truth is a look value of the figures, stored in a column of the user's row.
class LooksStepper : public ChoiceStepper {
public:
    LooksStepper(std::string_view label, std::span<const char* const> choices, render::LooksValue look,
                 UserColumn column)
        : ChoiceStepper(kHeadView, label, choices), look_(look), column_(column)
    {}
    int32_t Get() override { return render::SkivorLooksGet(FirstFigure(), look_); }
    void Load() override { saved = ReadUser(column_); }
    void Commit() override { WriteUser(column_, Get()); }
    void Revert() override
    {
        value = saved;
        SetLooks(look_, value);
        Refresh();
    }
    void Next() override { Step(true); }
    void Prev() override { Step(false); }

private:
    void Step(bool forward)
    {
        value = Get();
        forward ? ChoiceStepper::Next() : ChoiceStepper::Prev();
        SetLooks(look_, value);
        Refresh();
    }
    render::LooksValue look_;
    UserColumn column_;
};

constexpr const char* kEyeColours[] = {"CCE4", "CCE5", "CCE6", "CCE7"};
constexpr const char* kHeadTypes[] = {"CCH0", "CCH3", "CCH4", "CCH1", "CCH2"};
/// The stored head type (CHHT) of each choice, and the head slot that each choice after the first drives.
constexpr std::array<int32_t, 5> kHeadTypeStored{0, 3, 4, 1, 2};
constexpr std::array<int32_t, 4> kHeadTypeSlots{53, 54, 51, 52};
constexpr int32_t kHeadTypeFirstSlot = 51;

class HeadTypeItem final : public ChoiceStepper {
public:
    HeadTypeItem() : ChoiceStepper(kHeadView, "CC04", kHeadTypes) {}
    int32_t Get() override { return PositionOf(render::SkivorLooksGet(FirstFigure(), render::LooksValue::HeadType)); }
    void Load() override
    {
        const int32_t stored = ReadUser(UserColumn::HeadType);
        if (std::ranges::find(kHeadTypeStored, stored) != kHeadTypeStored.end())
            saved = PositionOf(stored);
    }
    void Commit() override { WriteUser(UserColumn::HeadType, kHeadTypeStored[Choice()]); }
    void Revert() override
    {
        value = saved;
        Apply();
    }
    void Next() override
    {
        ChoiceStepper::Next();
        Apply();
    }
    void Prev() override
    {
        ChoiceStepper::Prev();
        Apply();
    }

private:
    static int32_t PositionOf(int32_t stored)
    {
        const auto at = std::ranges::find(kHeadTypeStored, stored);
        return at == kHeadTypeStored.end() ? 0 : static_cast<int32_t>(at - kHeadTypeStored.begin());
    }
    size_t Choice() const { return static_cast<size_t>(std::clamp(value, Min(), Max())); }
    void Apply()
    {
        for (size_t slot = 0; slot < kHeadTypeSlots.size(); ++slot)
            Editor().head[kHeadTypeFirstSlot + slot] = 0;
        if (Choice() > 0)
            Editor().head[static_cast<size_t>(kHeadTypeSlots[Choice() - 1])] = kSliderMax;
        SetLooks(render::LooksValue::HeadType, kHeadTypeStored[Choice()]);
        SkivorEditorPushHead();
    }
};

constexpr int32_t kHairStyles = 0;
constexpr int32_t kEyebrowStyles = 2;

/// A style of the hair table (hair or eyebrows): the value is the style's id within its type, the column stores
/// its key.
class HairStyleItem final : public SkivorOptionItem {
public:
    HairStyleItem(std::string_view label, int32_t type, render::LooksValue look, UserColumn column)
        : SkivorOptionItem(kHeadView, label), type_(type), look_(look), column_(column)
    {}
    int32_t Min() const override { return type_ == kEyebrowStyles ? 1 : 0; }
    int32_t Max() const override { return Min() + franchise::FranHistoryCount(type_) - 1; }
    OptionKind Kind() const override { return OptionKind::Stepper; }
    int32_t Get() override { return render::SkivorLooksGet(FirstFigure(), look_); }
    std::string ValueText() override
    {
        const std::optional<int32_t> key = franchise::FranHistoryKeyOf(type_, Get());
        const std::optional<franchise::HistoryEntry> entry = key ? franchise::FranHistoryEntry(*key) : std::nullopt;
        // A figure may wear none of the styles (eyebrow id 0 is none, as a made skivor's row can store it).
        return entry ? entry->name.substr(0, kLabelLimit - 1) : franchise::LookupUiText("GN02", kLabelLimit - 1);
    }
    void Load() override
    {
        const std::optional<franchise::HistoryEntry> entry = franchise::FranHistoryEntry(ReadUser(column_));
        saved = entry && entry->type == type_ ? entry->id : Min();
    }
    void Commit() override
    {
        if (const std::optional<int32_t> key = franchise::FranHistoryKeyOf(type_, Get()))
            WriteUser(column_, *key);
    }
    void Revert() override
    {
        value = saved;
        SetLooks(look_, value);
        Refresh();
    }
    void Next() override { Step(true); }
    void Prev() override { Step(false); }

private:
    void Step(bool forward)
    {
        const std::optional<int32_t> key = franchise::FranHistoryKeyOf(type_, Get());
        // From none of the styles the stepper goes to the first one forward and the last one back.
        const std::optional<int32_t> id =
            !key ? std::optional<int32_t>(forward ? Min() : Max())
                 : (forward ? franchise::FranHistoryNextOfType(*key) : franchise::FranHistoryPrevOfType(*key));
        if (!id)
            return;
        value = *id;
        SetLooks(look_, value);
        Refresh();
    }
    int32_t type_;
    render::LooksValue look_;
    UserColumn column_;
};

class HairColourItem final : public SkivorOptionItem {
public:
    HairColourItem() : SkivorOptionItem(kHeadView, "CC32") {}
    int32_t Max() const override { return std::max(0, franchise::FranHairColourCount() - 1); }
    OptionKind Kind() const override { return OptionKind::Stepper; }
    int32_t Get() override { return render::SkivorLooksGet(FirstFigure(), render::LooksValue::HairColour); }
    /// The colour's name in the hair colour table; empty when the table has no such colour.
    std::string ValueText() override;
    void Load() override { saved = ReadUser(UserColumn::HairColour); }
    void Commit() override { WriteUser(UserColumn::HairColour, Get()); }
    void Revert() override
    {
        value = saved;
        Apply();
    }
    void Next() override
    {
        value = Get();
        SkivorOptionItem::Next();
        Apply();
    }
    void Prev() override
    {
        value = Get();
        SkivorOptionItem::Prev();
        Apply();
    }

private:
    void Apply()
    {
        SetLooks(render::LooksValue::HairColour, value);
        Refresh();
    }
};

}  // namespace ui::skivor_editor
