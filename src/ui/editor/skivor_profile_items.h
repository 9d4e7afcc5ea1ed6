// The profile page of the head-skivor editor: the template he starts from, his names, his age, his voice and his
// two philosophies, each stored in the user's SKVR row.
#pragma once

#include "ui/editor/skivor_option_base.h"

#include "audio/front/cues.h"

#include <string>
#include <string_view>

namespace ui::skivor_editor {

inline constexpr int32_t kVoiceSlot = 4;
inline constexpr size_t kFirstNameLimit = 12;
inline constexpr size_t kLastNameLimit = 15;
inline constexpr size_t kShortNameLimit = 17;

/// A profile choice stored in a column of the user's row; a stepped value is the user's own and survives a load.
class StoredStepper : public ChoiceStepper {
public:
    StoredStepper(std::string_view label, UserColumn column, std::span<const char* const> choices,
                  std::span<const char* const> helps = {}, int32_t first = 0)
        : ChoiceStepper(kProfileView, label, choices, helps, first), column_(column)
    {}
    void Load() override
    {
        if (!modified)
            saved = ReadUser(column_);
    }
    void Commit() override { WriteUser(column_, value); }
    void Next() override
    {
        ChoiceStepper::Next();
        modified = true;
    }
    void Prev() override
    {
        ChoiceStepper::Prev();
        modified = true;
    }

protected:
    UserColumn column_;
};

inline constexpr int32_t kYoungest = 30;
inline constexpr int32_t kOldest = 40;
inline constexpr int32_t kDefaultAge = 35;

class AgeItem final : public StoredStepper {
public:
    AgeItem() : StoredStepper("CCAG", UserColumn::Age, {}, {}, kYoungest) { value = saved = kDefaultAge; }
    int32_t Min() const override { return kYoungest; }
    int32_t Max() const override { return kOldest; }
    std::string ValueText() override { return franchise::FormatText("%d %s", value, franchise::LookupUiText("CCY0")); }
    void Revert() override { value = saved >= kYoungest && saved <= kOldest ? saved : kDefaultAge; }
};

inline constexpr const char* kVoices[] = {"CCV1", "CCV2", "CCV3", "CCV4", "CCV5"};

class VoiceItem final : public StoredStepper {
public:
    VoiceItem() : StoredStepper("CC44", UserColumn::Voice, kVoices, {}, 1) {}
    /// A skivor copied from a template may carry the staff's "no voice", which is none of the user's choices: he
    /// then starts from the first voice rather than from an empty line.
    void Revert() override { value = saved >= Min() && saved <= Max() ? saved : Min(); }
    void Next() override
    {
        StoredStepper::Next();
        (void)audio::SndStreamStop(audio::SndGetStream(kVoiceSlot));
    }
    void Prev() override
    {
        StoredStepper::Prev();
        (void)audio::SndStreamStop(audio::SndGetStream(kVoiceSlot));
    }
};

/// A philosophy: its choices stand for stored values, and each also picks the side's playbook.
struct PhilosophyChoice {
    int32_t stored;
    int32_t playbook;
};

class PhilosophyItem final : public StoredStepper {
public:
    PhilosophyItem(std::string_view label, UserColumn column, UserColumn playbookColumn,
                   std::span<const char* const> choices, std::span<const char* const> helps,
                   std::span<const PhilosophyChoice> map)
        : StoredStepper(label, column, choices, helps), playbookColumn_(playbookColumn), map_(map)
    {}
    void Load() override
    {
        if (modified)
            return;
        const int32_t stored = ReadUser(column_);
        for (size_t i = 0; i < map_.size(); ++i)
            if (map_[i].stored == stored)
                saved = static_cast<int32_t>(i);
    }
    void Commit() override
    {
        if (value < 0 || value >= static_cast<int32_t>(map_.size()))
            return;
        const PhilosophyChoice& choice = map_[static_cast<size_t>(value)];
        WriteUser(column_, choice.stored);
        WriteUser(playbookColumn_, choice.playbook);
    }

private:
    UserColumn playbookColumn_;
    std::span<const PhilosophyChoice> map_;
};

inline constexpr const char* kOffenseChoices[] = {"PH04", "PH05", "PH06", "PH01", "PH02"};
inline constexpr const char* kOffenseHelps[] = {"CC73", "CC74", "CC75", "CC68", "CC69"};
inline constexpr PhilosophyChoice kOffenseMap[] = {{0, 32}, {1, 62}, {2, 57}, {3, 54}, {4, 49}};
inline constexpr const char* kDefenseChoices[] = {"PH09", "PH08", "PH11", "PH07"};
inline constexpr const char* kDefenseHelps[] = {"CC65", "CC64", "CC67", "CC63"};
inline constexpr PhilosophyChoice kDefenseMap[] = {{6, 3}, {5, 0}, {8, 6}, {7, 15}};

inline constexpr const char* kPresets[] = {"CCP1", "CCP2", "CCP3", "CCP4", "CCP5", "CCP6", "CCP7", "CCP8"};

class PresetItem final : public ChoiceStepper {
public:
    PresetItem() : ChoiceStepper(kProfileView, "CCP0", kPresets) {}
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
    void Apply() const;
};

// Name entry.

enum class NameField { First, Last };
/// The name that the user's row holds in the field; empty without a user.
[[nodiscard]] std::string ReadName(NameField field);
/// Also stores the short name that follows from both names; a failed write is told on the error stream.
void StoreName(NameField field, const std::string& name);

class NameItem final : public SkivorOptionItem {
public:
    NameItem(int32_t field, const char* caption, NameField name, size_t limit)
        : SkivorOptionItem(kProfileView, ""), field_(field), caption_(caption), name_(name), limit_(limit)
    {}
    int32_t NameEntryIndex() const override { return field_; }
    OptionKind Kind() const override { return OptionKind::TextEntry; }
    std::string LabelText() const override { return {}; }
    std::string ValueText() override { return franchise::LookupUiText(caption_, kLabelLimit - 1); }
    void Load() override
    {
        if (!modified && name_ == NameField::Last)
            typed_ = ReadName(name_);
    }
    void Revert() override
    {
        SkivorOptionItem::Revert();
        if (modified && HasUser())
            StoreName(name_, typed_.substr(0, limit_));
    }
    void Entered(std::string_view typed)
    {
        modified = true;
        typed_ = std::string(typed.substr(0, limit_));
    }
    [[nodiscard]] const std::string& Typed() const { return typed_; }

private:
    int32_t field_;
    const char* caption_;
    NameField name_;
    size_t limit_;
    std::string typed_;
};

}  // namespace ui::skivor_editor
