// The head morphs and the body shape of the head-skivor editor: sliders and steppers that drive slots of the head
// weights, and the body type and sliders that drive the body weights. Their truth is the editor's weights, which
// the editor publishes to its figures.
#pragma once

#include "ui/editor/skivor_option_base.h"

#include <initializer_list>
#include <vector>

namespace ui::skivor_editor {

/// Whether a head weight, once stored in the face table, reads back as that value: the table keeps fewer steps than
/// the weights have, so a stored weight is recognised by its stored form.
[[nodiscard]] bool StoresAs(int32_t weight, int16_t read);

/// A slider over head slots: with a neutral middle it drives a low and a high slot, else its value goes straight in.
class MorphSlider final : public SkivorOptionItem {
public:
    MorphSlider(std::string_view label, int32_t neutral, std::initializer_list<int32_t> slots)
        : SkivorOptionItem(kHeadView, label), neutral_(neutral), slots_(slots)
    {
        value = saved = neutral;
    }
    int32_t Max() const override { return kSliderMax; }
    OptionKind Kind() const override { return OptionKind::Slider; }
    void Revert() override
    {
        value = saved;
        ApplyMorphs(1);
    }
    void Next() override
    {
        value = std::min(Max(), value + kSliderStep);
        ApplyMorphs(1);
        SkivorEditorPushHead();
    }
    void Prev() override
    {
        value = std::max(Min(), value - kSliderStep);
        ApplyMorphs(1);
        SkivorEditorPushHead();
    }
    void ApplyMorphs(int32_t) override
    {
        for (size_t i = 0; i < slots_.size(); ++i)
            Editor().head[static_cast<size_t>(slots_[i])] = WeightOf(value, i);
    }
    void TakeMorphs(const HeadMorphWeights& stored) override
    {
        for (int32_t at = Min(); at <= Max(); at += kSliderStep) {
            bool all = true;
            for (size_t i = 0; i < slots_.size() && all; ++i)
                all = StoresAs(WeightOf(at, i), stored[static_cast<size_t>(slots_[i])]);
            if (all) {
                saved = at;
                return;
            }
        }
    }

private:
    /// The weight that a value gives the item's i-th slot: with a neutral middle the first slot takes the way below
    /// it and the second the way above, else every slot takes the value.
    int16_t WeightOf(int32_t at, size_t i) const
    {
        if (neutral_ != kNeutral || slots_.size() != 2)
            return static_cast<int16_t>(at);
        if (i == 0)
            return static_cast<int16_t>(at < kNeutral ? (kNeutral - at) * 2 : 0);
        return static_cast<int16_t>(at > kNeutral ? (at - kNeutral) * 2 : 0);
    }
    int32_t neutral_;
    std::vector<int32_t> slots_;
};

struct MorphShare {
    int32_t slot;
    int32_t factor;
};

/// A stepper whose choices (other than 0) switch on their own sets of head slots.
class MorphStepper final : public ChoiceStepper {
public:
    MorphStepper(std::string_view label, std::span<const char* const> choices,
                 std::vector<std::vector<MorphShare>> shares)
        : ChoiceStepper(kHeadView, label, choices), shares_(std::move(shares))
    {}
    void Next() override { Step(true); }
    void Prev() override { Step(false); }
    void Revert() override
    {
        ApplyMorphs(0);
        value = saved;
        ApplyMorphs(1);
        SkivorEditorPushHead();
    }
    void ApplyMorphs(int32_t on) override
    {
        if (value <= 0 || value > static_cast<int32_t>(shares_.size()))
            return;
        for (const MorphShare& share : shares_[static_cast<size_t>(value - 1)])
            Editor().head[static_cast<size_t>(share.slot)] = static_cast<int16_t>(share.factor * on);
    }
    void TakeMorphs(const HeadMorphWeights& stored) override
    {
        saved = 0;
        for (size_t choice = 0; choice < shares_.size(); ++choice)
            if (std::ranges::all_of(shares_[choice], [&](const MorphShare& share) {
                    return StoresAs(share.factor, stored[static_cast<size_t>(share.slot)]);
                })) {
                saved = static_cast<int32_t>(choice) + 1;
                return;
            }
    }

private:
    void Step(bool forward)
    {
        ApplyMorphs(0);
        if (forward)
            ChoiceStepper::Next();
        else
            ChoiceStepper::Prev();
        ApplyMorphs(1);
        SkivorEditorPushHead();
    }
    std::vector<std::vector<MorphShare>> shares_;
};

inline constexpr const char* kBodyTypes[] = {"CCBA", "CCBB", "CCBC", "CCBD"};

/// The body type keeps its own pair of values and reads its truth from the body weights.
class BodyTypeItem final : public ChoiceStepper {
public:
    BodyTypeItem() : ChoiceStepper(kProfileView, "CC09", kBodyTypes) {}
    int32_t Get() override
    {
        const int16_t first = Editor().body[1];
        const int16_t second = Editor().body[2];
        if (first == 0 && second == 0)
            return 0;
        if (first == kSliderMax)
            return 1;
        if (second == kSliderMax)
            return 2;
        return 3;
    }
    void Snapshot() override { ownSaved_ = Get(); }
    void Revert() override { own_ = ownSaved_; }
    void Next() override { Step(own_ >= Max() ? Min() : own_ + 1); }
    void Prev() override { Step(own_ <= Min() ? Max() : own_ - 1); }

private:
    void Step(int32_t to)
    {
        own_ = to;
        Editor().body = {};
        if (to == 1)
            Editor().body[1] = kSliderMax;
        if (to == 2)
            Editor().body[2] = kSliderMax;
        if (to == 3)
            Editor().body[1] = Editor().body[2] = kNeutral;
        SkivorEditorPushBody();
    }
    int32_t own_ = 0;
    int32_t ownSaved_ = 0;
};

/// A body slider: its truth is one body weight, and the two weights together stay at or below 100.
class BodySlider final : public SkivorOptionItem {
public:
    BodySlider(std::string_view label, UserColumn column, size_t weight, size_t other)
        : SkivorOptionItem(kProfileView, label), column_(column), weight_(weight), other_(other)
    {}
    int32_t Max() const override { return kSliderMax; }
    OptionKind Kind() const override { return OptionKind::Slider; }
    int32_t Get() override { return value = Editor().body[weight_]; }
    void Load() override { saved = ReadUser(column_); }
    void Commit() override { WriteUser(column_, Get()); }
    void Revert() override
    {
        value = saved;
        Editor().body[weight_] = static_cast<int16_t>(value);
    }
    void Next() override
    {
        Editor().body[weight_] = static_cast<int16_t>(std::min(kSliderMax, Editor().body[weight_] + kSliderStep));
        if (Editor().body[weight_] + Editor().body[other_] > kSliderMax)
            Editor().body[other_] = static_cast<int16_t>(kSliderMax - Editor().body[weight_]);
        value = Editor().body[weight_];
        SkivorEditorPushBody();
    }
    void Prev() override
    {
        Editor().body[weight_] = static_cast<int16_t>(std::max(0, Editor().body[weight_] - kSliderStep));
        value = Editor().body[weight_];
        SkivorEditorPushBody();
    }

private:
    UserColumn column_;
    size_t weight_;
    size_t other_;
};

}  // namespace ui::skivor_editor
