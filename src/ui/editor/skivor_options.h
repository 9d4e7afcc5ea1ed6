// The head-skivor editor's options: every choice the user makes about his own head skivor is an option item that
// knows its range, its value, the text that shows it, where it is stored and how a change shows on the figure.
// Items are gathered into groups (one menu page each) and the groups into the creation list (a new career) or the
// edit list (the look, from the office). Items, groups and lists live for the whole run, so values persist from one
// visit to the next; the list operations load, snapshot, revert and commit all of them at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr int32_t kHeadMorphSlots = 55;
inline constexpr int32_t kBodyWeights = 3;
using HeadMorphWeights = std::array<int16_t, kHeadMorphSlots>;
using BodyShapeWeights = std::array<int16_t, kBodyWeights>;

enum class OptionKind : int32_t { Stepper = 0, Slider = 1, TextEntry = 2, Action = 3, Unset = 5 };

class SkivorOptionItem {
public:
    SkivorOptionItem(int32_t view, std::string_view label) : view(view), label(label) {}
    virtual ~SkivorOptionItem() = default;

    [[nodiscard]] virtual int32_t Min() const { return 0; }
    [[nodiscard]] virtual int32_t Max() const { return 0; }
    /// The current value; items whose truth lives on the figure read it there.
    [[nodiscard]] virtual int32_t Get() { return value; }
    /// The name-entry field the item owns: -1 none, 0 or 1.
    [[nodiscard]] virtual int32_t NameEntryIndex() const { return -1; }
    [[nodiscard]] virtual OptionKind Kind() const { return OptionKind::Unset; }
    [[nodiscard]] virtual std::string LabelText() const;
    [[nodiscard]] virtual std::string ValueText() { return {}; }
    /// False, with an empty text, for an item without help.
    [[nodiscard]] virtual bool HelpText(std::string& text)
    {
        text.clear();
        return false;
    }
    [[nodiscard]] virtual bool IsEnabled() const { return true; }
    /// Turns the office camera to the item's view when another is shown.
    virtual void Focus();
    virtual void Unfocus() {}
    virtual void Load() {}
    virtual void Snapshot() { saved = Get(); }
    virtual void Revert() { value = saved; }
    virtual void Commit() {}
    /// Steppers wrap from the top to the bottom and back.
    virtual void Next() { value = value >= Max() ? Min() : value + 1; }
    virtual void Prev() { value = value <= Min() ? Max() : value - 1; }
    /// Writes the item's share of the morph weights: 1 sets the current choice's slots, 0 clears them.
    virtual void ApplyMorphs(int32_t) {}
    /// A morph item without a store of its own takes, as its saved value, the choice whose share the stored head
    /// weights hold; other items keep theirs.
    virtual void TakeMorphs(const HeadMorphWeights&) {}

    int32_t view;
    bool modified = false;
    std::string_view label;
    int32_t value = 0;
    int32_t saved = 0;
};

class SkivorOptionGroup {
public:
    SkivorOptionGroup(std::string_view label, std::vector<SkivorOptionItem*> items)
        : label(label), items(std::move(items))
    {}
    virtual ~SkivorOptionGroup() = default;
    virtual void Enter() {}
    virtual void Leave() {}
    [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(items.size()); }

    std::string_view label;
    std::vector<SkivorOptionItem*> items;
};

struct SkivorOptionList {
    std::string_view label;
    std::vector<SkivorOptionGroup*> groups;
    [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(groups.size()); }
};

/// The creation list while the head skivor is being created, the outfits alone during the week's change of clothes,
/// the edit list otherwise.
[[nodiscard]] const SkivorOptionList& SkivorEditorList();
/// Null for an index beyond the list.
[[nodiscard]] SkivorOptionGroup* SkivorEditorGroupAt(int32_t group);
[[nodiscard]] SkivorOptionItem* SkivorEditorItemAt(int32_t group, int32_t item);
int32_t SkivorEditorSetCurrentGroup(int32_t group);
[[nodiscard]] SkivorOptionGroup* SkivorEditorCurrentGroup();

/// Each runs group by group and item by item; an item in several groups is visited each time.
void SkivorEditorSnapshotAll();
/// Also reads the user's head morphs.
void SkivorEditorLoadAll();
/// Also writes the user's head morphs.
void SkivorEditorCommitAll();
/// Keeps the looks he was given: every item and the head morphs are written, and the outfit he wears becomes the
/// stored outfit of the style being edited, which the office and matches dress him in.
void SkivorEditorStoreLooks();
/// Also publishes both weight arrays to the figures.
void SkivorEditorRevertAll();
void SkivorEditorRevertGroup(int32_t group);
/// Zeroes the head weights (and the user's stored morphs) and shows the first view.
void SkivorEditorReset();
void SkivorEditorResetPreset();
void SkivorEditorClearModified();
void SkivorEditorPushHead();
/// Body weights 1 and 2 also drive head slots 49 and 50.
void SkivorEditorPushBody();
/// Sets body weights 1 and 2, the creation screen's two shared percentages, without showing them yet.
void SkivorEditorSetBodyShape(int16_t first, int16_t second);
/// The spare figure of the editor's pair is rebuilt from the looks its record holds and shown once complete.
void SkivorEditorRefreshFigure();
/// After the user's row was replaced: every item takes its stored value again (snapshot, load, revert), both weight
/// arrays are published and the figure is rebuilt.
void SkivorEditorReloadValues();
/// The editor comes up on the user's skivor, once the pair shows him: every item takes what his row holds and shows
/// it on the figures, so that what the pages show, what the figures wear and what a commit writes are one. A new
/// skivor starts from a plain head (the morphs zeroed) and the first template; a change of clothes keeps his head.
void SkivorEditorBegin(bool newSkivor);
/// The creation is accepted: every item is written, the user's skivor becomes the one he made, he is dressed in his
/// office outfit, and the items take their stored values again.
void SkivorEditorFinishCreation();

[[nodiscard]] const HeadMorphWeights& SkivorEditorHeadWeights();
[[nodiscard]] const BodyShapeWeights& SkivorEditorBodyWeights();
[[nodiscard]] int32_t SkivorEditorCurrentView();

/// Whether the menu stands on the defensive philosophy, so that the philosophy diagram shows the defence.
[[nodiscard]] bool SkivorEditorDefenseShown();

/// The UI's name field has stored a typed name: the name item of that field takes it.
void SkivorEditorNameEntered(int32_t field, std::string_view name);

}  // namespace ui
