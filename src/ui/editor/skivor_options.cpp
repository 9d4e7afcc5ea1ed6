#include "ui/editor/skivor_options.h"

#include <algorithm>
#include <cstdio>

#include "audio/front/cues.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "franchise/season/season_manager.h"
#include "office/career_start.h"
#include "office/environment.h"
#include "pending/render.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_pairs.h"
#include "tdb/query.h"
#include "ui/editor/option_steps.h"
#include "ui/widgets/skivors/input_text.h"

namespace ui {

namespace {

using namespace tdb::literals;
using namespace core::literals;

constexpr size_t kLabelLimit = 32;
constexpr int32_t kProfileView = 29;
constexpr int32_t kHeadView = 31;
constexpr int32_t kFinishView = 29;
constexpr int32_t kSliderStep = 2;
constexpr int32_t kSliderMax = 100;
constexpr int32_t kNeutral = 50;
constexpr int32_t kVoiceSlot = 4;
constexpr size_t kFirstNameLimit = 12;
constexpr size_t kLastNameLimit = 15;
constexpr size_t kShortNameLimit = 17;
constexpr int32_t kBodyMirrorFirst = 49;  ///< head slots 49 and 50 follow body weights 1 and 2

constexpr int32_t kClothesView = 30;
constexpr int32_t kLegsView = 32;
constexpr uint32_t kEditorPair = 0;

struct EditorState {
    HeadMorphWeights head{};
    BodyShapeWeights body{};
    int32_t view = kProfileView;
    int32_t group = 0;
    render::SkivorStyle style = render::SkivorStyle::Office;
    const SkivorOptionItem* focused = nullptr;  ///< the item the menu stands on, for the philosophy diagram
};
EditorState editor;

franchise::SkivorId User()
{
    return franchise::FranUserSkivorId();
}

bool HasUser()
{
    return User() >= 0 && User() != franchise::kNoSkivor;
}

/// The columns of the user's SKVR row that the editor stores.
enum class UserColumn {
    Age,
    Voice,
    Offense,
    Defense,
    OffensePlaybook,
    DefensePlaybook,
    Muscle,
    Fat,
    Face,
    EyeColour,
    HeadType,
    Hair,
    HairColour,
    Eyebrows,
    Shirt,
    Legs,
    Hat
};
constexpr std::array<core::FourCc, 17> kUserColumns{"CAGE"_cc, "CHSD"_cc, "AUQQ"_cc, "AUQB"_cc, "CPID"_cc, "CDID"_cc,
                                                    "CBML"_cc, "CBFL"_cc, "CHFC"_cc, "CHEC"_cc, "CHHT"_cc, "CHHR"_cc,
                                                    "CHHC"_cc, "CHEB"_cc, "COSH"_cc, "COLE"_cc, "CHTY"_cc};

/// A column of the user's row; 0 without a user.
int32_t ReadUser(UserColumn column)
{
    int32_t value = 0;
    if (!HasUser())
        return 0;
    const tdb::DbResult read = tdb::DbExec("select ? into ? from SKVR where CCID = ?"_q,
                                           kUserColumns[static_cast<size_t>(column)], &value, User());
    return read == tdb::DbResult::Ok ? value : 0;
}

void WriteUser(UserColumn column, int32_t value)
{
    if (!HasUser())
        return;
    const tdb::DbResult written =
        tdb::DbExec("update SKVR set ? = ? where CCID = ?"_q, kUserColumns[static_cast<size_t>(column)], value, User());
    if (written != tdb::DbResult::Ok)
        std::fprintf(stderr, "A choice of the skivor editor cannot be stored (%d).\n", static_cast<int>(written));
}

/// Rebuilds the spare figure of the pair with the edited looks; the pair shows it once it is complete.
void Refresh()
{
    render::SkivorChangeRequestRefresh(render::SkivorPairSecondFigure(kEditorPair), render::kEditRefreshPriority);
    render::SkivorPairRequestSwap(kEditorPair, false);
}

/// Figure reads use the first figure of the editor's pair; changes go to both.
uint32_t FirstFigure()
{
    return render::SkivorPairFirstFigure(kEditorPair);
}

void SetLooks(render::LooksValue look, int32_t to)
{
    render::SkivorLooksSet(render::SkivorPairFirstFigure(kEditorPair), look, to);
    render::SkivorLooksSet(render::SkivorPairSecondFigure(kEditorPair), look, to);
}

/// Puts the garment on both figures and shows it.
void Dress(uint32_t type, int32_t number)
{
    render::SkivorPairSetGarment(kEditorPair, type, number);
    Refresh();
}

// Steppers with a text for each choice.

class ChoiceStepper : public SkivorOptionItem {
public:
    ChoiceStepper(int32_t view, std::string_view label, std::span<const char* const> choices,
                  std::span<const char* const> helps = {}, int32_t first = 0)
        : SkivorOptionItem(view, label), choices_(choices), helps_(helps), first_(first)
    {
        value = first;
        saved = first;
    }
    int32_t Min() const override { return first_; }
    int32_t Max() const override { return first_ + static_cast<int32_t>(choices_.size()) - 1; }
    OptionKind Kind() const override { return OptionKind::Stepper; }
    std::string ValueText() override
    {
        const int32_t at = Get() - first_;
        if (at < 0 || at >= static_cast<int32_t>(choices_.size()))
            return {};
        return franchise::LookupUiText(choices_[static_cast<size_t>(at)], kLabelLimit - 1);
    }
    bool HelpText(std::string& text) override
    {
        const int32_t at = Get() - first_;
        if (helps_.empty() || at < 0 || at >= static_cast<int32_t>(helps_.size()))
            return SkivorOptionItem::HelpText(text);
        text = franchise::LookupUiText(helps_[static_cast<size_t>(at)], 127);
        return true;
    }

private:
    std::span<const char* const> choices_;
    std::span<const char* const> helps_;
    int32_t first_;
};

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

constexpr int32_t kYoungest = 30;
constexpr int32_t kOldest = 40;
constexpr int32_t kDefaultAge = 35;

class AgeItem final : public StoredStepper {
public:
    AgeItem() : StoredStepper("CCAG", UserColumn::Age, {}, {}, kYoungest) { value = saved = kDefaultAge; }
    int32_t Min() const override { return kYoungest; }
    int32_t Max() const override { return kOldest; }
    std::string ValueText() override { return franchise::FormatText("%d %s", value, franchise::LookupUiText("CCY0")); }
    void Revert() override { value = saved >= kYoungest && saved <= kOldest ? saved : kDefaultAge; }
};

constexpr const char* kVoices[] = {"CCV1", "CCV2", "CCV3", "CCV4", "CCV5"};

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

constexpr const char* kOffenseChoices[] = {"PH04", "PH05", "PH06", "PH01", "PH02"};
constexpr const char* kOffenseHelps[] = {"CC73", "CC74", "CC75", "CC68", "CC69"};
constexpr PhilosophyChoice kOffenseMap[] = {{0, 32}, {1, 62}, {2, 57}, {3, 54}, {4, 49}};
constexpr const char* kDefenseChoices[] = {"PH09", "PH08", "PH11", "PH07"};
constexpr const char* kDefenseHelps[] = {"CC65", "CC64", "CC67", "CC63"};
constexpr PhilosophyChoice kDefenseMap[] = {{6, 3}, {5, 0}, {8, 6}, {7, 15}};

constexpr const char* kPresets[] = {"CCP1", "CCP2", "CCP3", "CCP4", "CCP5", "CCP6", "CCP7", "CCP8"};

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

std::string ReadName(NameField field)
{
    std::string first;
    std::string last;
    if (!HasUser() || tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last,
                                  User()) != tdb::DbResult::Ok)
        return {};
    return field == NameField::First ? first : last;
}

void StoreName(NameField field, const std::string& name)
{
    const tdb::DbResult stored = field == NameField::First
                                     ? tdb::DbExec("update SKVR set CRFN = ? where CCID = ?"_q, name, User())
                                     : tdb::DbExec("update SKVR set CRLN = ? where CCID = ?"_q, name, User());
    if (stored != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's name cannot be stored.\n");
    // The short name follows: the first name's letter, a point, a space and the last name, cut to its field.
    std::string shortName = franchise::InitialAndName(ReadName(NameField::First), ReadName(NameField::Last));
    shortName.resize(std::min(shortName.size(), kShortNameLimit));
    if (tdb::DbExec("update SKVR set CLNA = ? where CCID = ?"_q, shortName, User()) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's short name cannot be stored.\n");
}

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

// The head morphs and the body shape.

/// Whether a head weight, once stored in the face table, reads back as that value: the table keeps fewer steps than
/// the weights have, so a stored weight is recognised by its stored form.
bool StoresAs(int32_t weight, int16_t read)
{
    return render::SkivorFaceShapeShown(render::SkivorFaceShapeStored(weight)) == read;
}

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
            editor.head[static_cast<size_t>(slots_[i])] = WeightOf(value, i);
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
            editor.head[static_cast<size_t>(share.slot)] = static_cast<int16_t>(share.factor * on);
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

constexpr const char* kBodyTypes[] = {"CCBA", "CCBB", "CCBC", "CCBD"};

/// The body type keeps its own pair of values and reads its truth from the body weights.
class BodyTypeItem final : public ChoiceStepper {
public:
    BodyTypeItem() : ChoiceStepper(kProfileView, "CC09", kBodyTypes) {}
    int32_t Get() override
    {
        const int16_t first = editor.body[1];
        const int16_t second = editor.body[2];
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
        editor.body = {};
        if (to == 1)
            editor.body[1] = kSliderMax;
        if (to == 2)
            editor.body[2] = kSliderMax;
        if (to == 3)
            editor.body[1] = editor.body[2] = kNeutral;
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
    int32_t Get() override { return value = editor.body[weight_]; }
    void Load() override { saved = ReadUser(column_); }
    void Commit() override { WriteUser(column_, Get()); }
    void Revert() override
    {
        value = saved;
        editor.body[weight_] = static_cast<int16_t>(value);
    }
    void Next() override
    {
        editor.body[weight_] = static_cast<int16_t>(std::min(kSliderMax, editor.body[weight_] + kSliderStep));
        if (editor.body[weight_] + editor.body[other_] > kSliderMax)
            editor.body[other_] = static_cast<int16_t>(kSliderMax - editor.body[weight_]);
        value = editor.body[weight_];
        SkivorEditorPushBody();
    }
    void Prev() override
    {
        editor.body[weight_] = static_cast<int16_t>(std::max(0, editor.body[weight_] - kSliderStep));
        value = editor.body[weight_];
        SkivorEditorPushBody();
    }

private:
    UserColumn column_;
    size_t weight_;
    size_t other_;
};

// The looks: the face, the eyes, the head type, the hair and the eyebrows.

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
            editor.head[kHeadTypeFirstSlot + slot] = 0;
        if (Choice() > 0)
            editor.head[static_cast<size_t>(kHeadTypeSlots[Choice() - 1])] = kSliderMax;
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
    std::string ValueText() override
    {
        std::string name;
        if (tdb::DbExec("select HCNM into ? from CHHC where CHCD = ?"_q, &name, Get()) != tdb::DbResult::Ok)
            return {};
        return name;
    }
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

// Clothing, by style: garment index 0 (shirt), 1 (legs) and 3 (hat) of the figures.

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

KeptGarment GarmentOfKey(int32_t key)
{
    int32_t type = -1;
    int32_t number = -1;
    if (tdb::DbExec("select GRTI into ?, COGT into ? from COGR where GPKY = ?"_q, &type, &number, key) !=
        tdb::DbResult::Ok)
        return {};
    return {type, number};
}

/// The first garment of a type.
int32_t FirstGarment(uint32_t type)
{
    return render::SkivorGarmentNext(type, -1, render::GarmentChoice::All);
}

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
        const auto style = static_cast<uint32_t>(editor.style);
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
        if (index_ == kLegsIndex && editor.style != render::SkivorStyle::Practice)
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
        if (HasUser() && render::SkivorStyleStoreOne(User(), kHatIndex, editor.style) != tdb::DbResult::Ok)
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
        editor.style = style_;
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
        if (HasUser() && render::SkivorStyleStore(User(), editor.style) != tdb::DbResult::Ok)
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

// The catalogue.

constexpr const char* kChins[] = {"CCK0", "CCK1", "CCK2", "CCK3"};
constexpr const char* kEyes[] = {"CCE0", "CCE2", "CCE3", "CCE1"};
constexpr const char* kNoses[] = {"CCN0", "CCN1", "CCN2", "CCN3", "CCN4", "CCN5", "CCN6"};
constexpr const char* kCheeks[] = {"CCN7", "CCN8", "CCN9"};
constexpr const char* kMouths[] = {"CCM0", "CCM1"};

struct Catalogue {
    PresetItem preset;
    NameItem firstName{kFirstNameField, "CCFN", NameField::First, kFirstNameLimit};
    NameItem lastName{kLastNameField, "CCLN", NameField::Last, kLastNameLimit};
    AgeItem age;
    VoiceItem voice;
    PhilosophyItem offense{"CC51",          UserColumn::Offense, UserColumn::OffensePlaybook,
                           kOffenseChoices, kOffenseHelps,       kOffenseMap};
    PhilosophyItem defense{"CC52",          UserColumn::Defense, UserColumn::DefensePlaybook,
                           kDefenseChoices, kDefenseHelps,       kDefenseMap};
    MorphStepper chin{"CC19", kChins, {{{23, 100}}, {{24, 100}}, {{25, 100}}}};
    MorphStepper eyes{"CC21", kEyes, {{{48, 100}}, {{47, 100}}, {{46, 100}}}};
    MorphSlider brow{"CC94", 0, {45}};
    MorphSlider browHeight{"CC92", kNeutral, {44, 43}};
    MorphSlider eyeSpacing{"CC27", kNeutral, {40, 39}};
    MorphSlider eyeDepth{"CCB7", kNeutral, {36, 37}};
    MorphSlider cheekbones{"CC28", kNeutral, {34, 33}};
    MorphStepper nose{"CC26",
                      kNoses,
                      {{{13, 100}, {17, 31}},
                       {{9, 100}, {10, 60}},
                       {{18, 100}, {7, 100}, {8, 100}},
                       {{16, 67}, {18, 100}, {19, 36}},
                       {{15, 65}},
                       {{17, 75}}}};
    MorphSlider noseWidth{"CC88", 0, {12}};
    MorphSlider noseLength{"CC91", 0, {6, 11}};
    MorphStepper cheeks{"CC93", kCheeks, {{{20, 100}}, {{21, 100}}}};
    MorphStepper mouth{"CC26", kMouths, {{{1, 50}}}};
    MorphSlider mouthHeight{"CCMH", kNeutral, {4, 5}};
    MorphSlider mouthWidth{"CCMW", kNeutral, {2, 3}};
    BodyTypeItem bodyType;
    BodySlider muscle{"CC33", UserColumn::Muscle, 2, 1};
    BodySlider fat{"CC34", UserColumn::Fat, 1, 2};
    FaceItem faceNumber;
    LooksStepper eyeColour{"CCEC", kEyeColours, render::LooksValue::EyeColour, UserColumn::EyeColour};
    HeadTypeItem headType;
    HairStyleItem hair{"CC31", kHairStyles, render::LooksValue::HairId, UserColumn::Hair};
    HairColourItem hairColour;
    HairStyleItem eyebrows{"CC49", kEyebrowStyles, render::LooksValue::EyebrowId, UserColumn::Eyebrows};
    GarmentTypeItem shirtType{kClothesView, "CC36", kShirtIndex, UserColumn::Shirt, 0, 10};
    GarmentItem shirt{kClothesView, "CC31", kShirtIndex, UserColumn::Shirt, 0};
    GarmentTypeItem legsType{kLegsView, "CC38", kLegsIndex, UserColumn::Legs, 11, 12};
    GarmentItem legs{kLegsView, "CC31", kLegsIndex, UserColumn::Legs, 1};
    HatItem hat;
    FinishItem finish;

    SkivorOptionGroup profile{"CC07", {&preset, &firstName, &lastName, &age, &voice, &offense, &defense}};
    SkivorOptionGroup face{"CC14", {&faceNumber, &eyeColour, &headType, &chin, &eyes}};
    SkivorOptionGroup hairGroup{"CC22", {&hair, &hairColour}};
    SkivorOptionGroup features{"CC15", {&brow, &browHeight, &eyeSpacing, &eyebrows, &eyeDepth, &cheekbones}};
    SkivorOptionGroup noseGroup{"CC17", {&nose, &noseWidth, &noseLength, &cheeks}};
    SkivorOptionGroup mouthGroup{"CC18", {&mouth, &mouthHeight, &mouthWidth}};
    SkivorOptionGroup bodyGroup{"CC35", {&bodyType, &muscle, &fat}};
    SkivorStyleGroup office{"CC86", render::SkivorStyle::Office, {&shirtType, &shirt, &legs, &hat}};
    SkivorStyleGroup practice{"CC85", render::SkivorStyle::Practice, {&shirtType, &shirt, &legsType, &legs, &hat}};
    SkivorStyleGroup warmMatch{"CC84", render::SkivorStyle::WarmMatch, {&shirtType, &shirt, &legs, &hat}};
    SkivorStyleGroup coldMatch{"CC89", render::SkivorStyle::ColdMatch, {&shirtType, &shirt, &legs, &hat, &finish}};

    SkivorOptionList creation{"CC00",
                              {&profile, &face, &hairGroup, &features, &noseGroup, &mouthGroup, &bodyGroup, &office,
                               &practice, &warmMatch, &coldMatch}};
    SkivorOptionList edit{"CC00",
                          {&face, &hairGroup, &features, &noseGroup, &mouthGroup, &bodyGroup, &office, &practice,
                           &warmMatch, &coldMatch}};
    /// The week's change of clothes: the four outfits, and nothing of the head or the build.
    SkivorOptionList clothing{"CC00", {&office, &practice, &warmMatch, &coldMatch}};
};

Catalogue& Options()
{
    static Catalogue catalogue;
    // The name items hear of every name typed on the keyboard, so that a revert keeps it.
    static const bool listening = [] {
        InputTextSetNameListener(kFirstNameField, [](std::string_view name) { catalogue.firstName.Entered(name); });
        InputTextSetNameListener(kLastNameField, [](std::string_view name) { catalogue.lastName.Entered(name); });
        return true;
    }();
    (void)listening;
    return catalogue;
}

void PresetItem::Apply() const
{
    // The settings screens' template copy serves the editor as well, so that both make the same skivor.
    if (const tdb::DbResult copied = OptionSkivorTemplateApply(value); copied != tdb::DbResult::Ok) {
        std::fprintf(stderr, "The skivor template %d could not be copied (%d).\n", value, static_cast<int>(copied));
        return;
    }
}

template <typename Action>
void EachItem(const std::vector<SkivorOptionGroup*>& groups, Action action)
{
    for (SkivorOptionGroup* group : groups)
        for (SkivorOptionItem* item : group->items)
            action(*item);
}

/// Both figures of the editor's pair take the weights.
void PushWeights(render::MorphMode mode, std::span<const int16_t> weights)
{
    render::SkivorFigureMorphSet(render::SkivorPairFirstFigure(kEditorPair), mode, weights);
    render::SkivorFigureMorphSet(render::SkivorPairSecondFigure(kEditorPair), mode, weights);
}

void PublishWeights()
{
    PushWeights(render::MorphMode::Body, editor.body);
    editor.head[kBodyMirrorFirst] = editor.body[1];
    editor.head[kBodyMirrorFirst + 1] = editor.body[2];
    PushWeights(render::MorphMode::Face, editor.head);
    Refresh();
}

/// The user's head morphs live in the face table of the skivor he made.
void ReadMorphs()
{
    if (render::SkivorFaceShapeRead(editor.head) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's face shape cannot be read.\n");
}

void WriteMorphs()
{
    if (render::SkivorFaceShapeWrite(editor.head) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's face shape cannot be stored.\n");
}

}  // namespace

std::string SkivorOptionItem::LabelText() const
{
    return franchise::LookupUiText(label, kLabelLimit - 1);
}

void SkivorOptionItem::Focus()
{
    editor.focused = this;
    if (view == editor.view)
        return;
    // The editor's views are always shown at once, whether the camera has come to rest or not. A room that lacks
    // the view keeps the one it shows, and the next focus asks again.
    if (office::OfficeCameraToView(view, true))
        editor.view = view;
}

bool SkivorEditorDefenseShown()
{
    return editor.focused == &Options().defense;
}

const SkivorOptionList& SkivorEditorList()
{
    if (franchise::InSkivorCreation())
        return Options().creation;
    const bool clothing =
        franchise::SeasonIsActive() && franchise::CurrentTaskType() == franchise::TaskType::SelectClothing;
    return clothing ? Options().clothing : Options().edit;
}

SkivorOptionGroup* SkivorEditorGroupAt(int32_t group)
{
    const SkivorOptionList& list = SkivorEditorList();
    return group >= 0 && group < list.Count() ? list.groups[static_cast<size_t>(group)] : nullptr;
}

SkivorOptionItem* SkivorEditorItemAt(int32_t group, int32_t item)
{
    const SkivorOptionGroup* found = SkivorEditorGroupAt(group);
    return found && item >= 0 && item < found->Count() ? found->items[static_cast<size_t>(item)] : nullptr;
}

int32_t SkivorEditorSetCurrentGroup(int32_t group)
{
    editor.group = group;
    return group;
}

SkivorOptionGroup* SkivorEditorCurrentGroup()
{
    return SkivorEditorGroupAt(editor.group);
}

void SkivorEditorSnapshotAll()
{
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.Snapshot(); });
}

void SkivorEditorLoadAll()
{
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.Load(); });
    ReadMorphs();
}

void SkivorEditorCommitAll()
{
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.Commit(); });
    WriteMorphs();
}

void SkivorEditorStoreLooks()
{
    SkivorEditorCommitAll();
    if (HasUser() && render::SkivorStyleStore(User(), editor.style) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's outfit cannot be stored.\n");
}

void SkivorEditorRevertAll()
{
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.Revert(); });
    PublishWeights();
}

void SkivorEditorRevertGroup(int32_t group)
{
    if (SkivorOptionGroup* found = SkivorEditorGroupAt(group))
        for (SkivorOptionItem* item : found->items)
            item->Revert();
    PublishWeights();
}

void SkivorEditorReset()
{
    editor.head = {};
    editor.view = kProfileView;
    WriteMorphs();
}

void SkivorEditorResetPreset()
{
    Options().preset.value = 0;
}

void SkivorEditorClearModified()
{
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.modified = false; });
}

void SkivorEditorPushHead()
{
    PushWeights(render::MorphMode::Face, editor.head);
    Refresh();
}

void SkivorEditorPushBody()
{
    PushWeights(render::MorphMode::Body, editor.body);
    editor.head[kBodyMirrorFirst] = editor.body[1];
    editor.head[kBodyMirrorFirst + 1] = editor.body[2];
    SkivorEditorPushHead();
}

void SkivorEditorSetBodyShape(int16_t first, int16_t second)
{
    editor.body[1] = first;
    editor.body[2] = second;
}

void SkivorEditorRefreshFigure()
{
    Refresh();
}

void SkivorEditorReloadValues()
{
    SkivorEditorSnapshotAll();
    SkivorEditorLoadAll();
    SkivorEditorRevertAll();
    Refresh();
}

void SkivorEditorBegin(bool newSkivor)
{
    if (newSkivor)
        SkivorEditorReset();
    SkivorEditorClearModified();
    // The snapshot comes first, so that items without a store of their own keep what they show, and items whose
    // stored value is none of their choices keep what the figure shows.
    SkivorEditorSnapshotAll();
    SkivorEditorLoadAll();
    // A made skivor's head is in his face table: the morph items take it, so that reverting them keeps it.
    if (!newSkivor)
        EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.TakeMorphs(editor.head); });
    SkivorEditorRevertAll();
    if (newSkivor)
        SkivorEditorResetPreset();
}

void SkivorEditorFinishCreation()
{
    SkivorEditorStoreLooks();
    if (const tdb::DbResult made = office::SkivorCreationDressed(); made != tdb::DbResult::Ok)
        std::fprintf(stderr, "The head skivor could not be marked as created (%d).\n", static_cast<int>(made));
    if (HasUser() && render::SkivorCopyAppearanceDefaults(User(), render::SkivorStyle::Office) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's office outfit cannot be put on.\n");
    // What was changed is stored now: the items take it back from the row, and the names are not stored again.
    SkivorEditorClearModified();
    SkivorEditorReloadValues();
}

const HeadMorphWeights& SkivorEditorHeadWeights()
{
    return editor.head;
}

const BodyShapeWeights& SkivorEditorBodyWeights()
{
    return editor.body;
}

int32_t SkivorEditorCurrentView()
{
    return editor.view;
}

void SkivorEditorNameEntered(int32_t field, std::string_view name)
{
    Catalogue& options = Options();
    (field == 0 ? options.firstName : options.lastName).Entered(name);
}

}  // namespace ui
