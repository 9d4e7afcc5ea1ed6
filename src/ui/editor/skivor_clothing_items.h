// The clothing pages of the head-skivor editor, one for each style: the shirt, the legs and the hat, garment
// indexes 0, 1 and 3 of the figures, stored in the user's SKVR row and as the style's outfit.
#pragma once

#include "ui/editor/skivor_option_base.h"

#include "franchise/data/text/text_format.h"
#include "render/figures/skivor_changes.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ui::skivor_editor {

constexpr uint32_t kShirtIndex = 0;
constexpr uint32_t kLegsIndex = 1;
constexpr uint32_t kHatIndex = 3;
constexpr uint32_t kHatType = 14;
constexpr int32_t kNoGarmentNumber = 255;
constexpr size_t kHatNameLimit = 26;

struct KeptGarment {
    int32_t type = -1;
    int32_t number = -1;
};

/// The garment of a key of the garment table; none (-1, -1) when the key names no row.
[[nodiscard]] KeptGarment GarmentOfKey(int32_t key);
/// The first garment of a type.
[[nodiscard]] int32_t FirstGarment(uint32_t type);

/// Remembers the garment a garment index wore when the page was loaded, and dresses it again on revert.
class KeptGarmentItem : public SkivorOptionItem {
public:
    KeptGarmentItem(int32_t view, std::string_view label, uint32_t index, UserColumn column)
        : SkivorOptionItem(view, label), index_(index), column_(column)
    {}
    OptionKind Kind() const override { return OptionKind::Stepper; }
    void Load() override { kept_ = GarmentOfKey(ReadUser(column_)); }
    void Snapshot() override
    {
        SkivorOptionItem::Snapshot();
        kept_ = {render::SkivorGarmentTypeOf(FirstFigure(), index_),
                 render::SkivorGarmentNumberOf(FirstFigure(), index_)};
    }
    void Revert() override
    {
        if (kept_.type >= 0)
            Dress(static_cast<uint32_t>(kept_.type), kept_.number);
    }
    void Commit() override
    {
        const int32_t key = render::SkivorGarmentKeyOf(FirstFigure(), index_);
        if (key >= 0)
            WriteUser(column_, key);
    }

protected:
    [[nodiscard]] int32_t Type() const { return render::SkivorGarmentTypeOf(FirstFigure(), index_); }
    [[nodiscard]] int32_t Number() const { return render::SkivorGarmentNumberOf(FirstFigure(), index_); }
    uint32_t index_;
    UserColumn column_;
    KeptGarment kept_;
};

/// The type of a garment index, stepped among the types of its group that the current style allows.
class GarmentTypeItem final : public KeptGarmentItem {
public:
    GarmentTypeItem(int32_t view, std::string_view label, uint32_t index, UserColumn column, int32_t low, int32_t high)
        : KeptGarmentItem(view, label, index, column), low_(low), high_(high)
    {}
    int32_t Min() const override { return low_; }
    int32_t Max() const override { return high_; }
    int32_t Get() override { return Type(); }
    std::string ValueText() override
    {
        return render::SkivorGarmentTypeName(static_cast<uint32_t>(std::max(0, Get())));
    }
    void Next() override { Step(true); }
    void Prev() override { Step(false); }

private:
    void Step(bool forward)
    {
        if (Type() < 0)
            return;
        const auto type = static_cast<uint32_t>(Type());
        const auto style = static_cast<uint32_t>(Editor().style);
        const uint32_t to = forward ? render::SkivorGarmentTypeNextForStyle(type, style)
                                    : render::SkivorGarmentTypePrevForStyle(type, style);
        Dress(to, FirstGarment(to));
    }
    int32_t low_;
    int32_t high_;
};

/// The garment within the type that a garment index wears.
class GarmentItem final : public KeptGarmentItem {
public:
    GarmentItem(int32_t view, std::string_view label, uint32_t index, UserColumn column, int32_t shownFrom)
        : KeptGarmentItem(view, label, index, column), shownFrom_(shownFrom)
    {}
    int32_t Max() const override
    {
        return std::max(
            0, render::SkivorGarmentCount(static_cast<uint32_t>(std::max(0, Type())), render::GarmentChoice::All) - 1);
    }
    int32_t Get() override { return Number(); }
    /// The legs' garment is named for the style's page: its own label on the practice page, the type's elsewhere.
    std::string LabelText() const override
    {
        if (index_ == kLegsIndex && Editor().style != render::SkivorStyle::Practice)
            return franchise::LookupUiText("CC38", kLabelLimit - 1);
        return SkivorOptionItem::LabelText();
    }
    std::string ValueText() override
    {
        if (Type() < 0)
            return {};
        const std::string name = render::SkivorGarmentName(static_cast<uint32_t>(Type()), Number(), kLabelLimit - 1);
        return name.empty() ? franchise::FormatText("STYLE %d", Number() + shownFrom_) : name;
    }
    void Next() override { Step(true); }
    void Prev() override { Step(false); }

private:
    void Step(bool forward)
    {
        if (Type() < 0 || (!forward && Number() == kNoGarmentNumber))
            return;
        const auto type = static_cast<uint32_t>(Type());
        Dress(type, forward ? render::SkivorGarmentNext(type, Number(), render::GarmentChoice::All)
                            : render::SkivorGarmentPrev(type, Number(), render::GarmentChoice::All));
    }
    int32_t shownFrom_;
};

/// The hat: its value is the hat's number; a commit also becomes the current style's stored hat.
class HatItem final : public SkivorOptionItem {
public:
    HatItem() : SkivorOptionItem(kHeadView, "CC40") {}
    int32_t Max() const override
    {
        return std::max(0, render::SkivorGarmentCount(kHatType, render::GarmentChoice::All) - 1);
    }
    OptionKind Kind() const override { return OptionKind::Stepper; }
    int32_t Get() override { return render::SkivorGarmentNumberOf(FirstFigure(), kHatIndex); }
    std::string ValueText() override { return render::SkivorGarmentName(kHatType, Get(), kHatNameLimit); }
    void Load() override { saved = GarmentOfKey(ReadUser(UserColumn::Hat)).number; }
    void Commit() override
    {
        const int32_t key = render::SkivorGarmentKeyOf(FirstFigure(), kHatIndex);
        if (key < 0)
            return;
        WriteUser(UserColumn::Hat, key);
        if (HasUser() && render::SkivorStyleStoreOne(User(), kHatIndex, Editor().style) != tdb::DbResult::Ok)
            std::fprintf(stderr, "The hat of the skivor's outfit cannot be stored.\n");
    }
    void Revert() override
    {
        value = saved;
        Dress(kHatType, value);
    }
    void Next() override
    {
        value = Get();
        SkivorOptionItem::Next();
        Dress(kHatType, value);
    }
    void Prev() override
    {
        value = Get();
        SkivorOptionItem::Prev();
        Dress(kHatType, value);
    }
};

/// A clothing page: entering it dresses the user's skivor in the style's stored outfit, leaving it stores the
/// outfit back as the style's.
class SkivorStyleGroup final : public SkivorOptionGroup {
public:
    SkivorStyleGroup(std::string_view label, render::SkivorStyle style, std::vector<SkivorOptionItem*> items)
        : SkivorOptionGroup(label, std::move(items)), style_(style)
    {}
    void Enter() override
    {
        Editor().style = style_;
        if (HasUser() && render::SkivorCopyAppearanceDefaults(User(), style_) != tdb::DbResult::Ok)
            std::fprintf(stderr, "The skivor's stored outfit cannot be put on.\n");
        for (SkivorOptionItem* item : items) {
            item->Load();
            item->Revert();
        }
    }
    void Leave() override
    {
        for (SkivorOptionItem* item : items)
            item->Commit();
        if (HasUser() && render::SkivorStyleStore(User(), Editor().style) != tdb::DbResult::Ok)
            std::fprintf(stderr, "The skivor's outfit cannot be stored.\n");
    }

private:
    render::SkivorStyle style_;
};

class FinishItem final : public SkivorOptionItem {
public:
    FinishItem() : SkivorOptionItem(kFinishView, "CC08") {}
    OptionKind Kind() const override { return OptionKind::Action; }
};

}  // namespace ui::skivor_editor
