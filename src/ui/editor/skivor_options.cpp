/*
 * Builds the one catalogue of option items, groups and lists, and runs the editor's operations
 * over whichever list fits the state of the game. Opening and reloading go through snapshot, load
 * and revert: the first two settle the saved values, and the revert makes them current and shows
 * them on the figures. The head and body weights sit in the shared editor state, so they are
 * stored and published beside the items. A failed read or write is told on the error stream and
 * the flow goes on.
 */
#include "ui/editor/skivor_options.h"

#include "franchise/season/hooks.h"
#include "franchise/season/season_manager.h"
#include "office/rooms/environment.h"
#include "office/tasks/career_start.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_pairs.h"
#include "tdb/query.h"
#include "ui/editor/skivor_clothing_items.h"
#include "ui/editor/skivor_head_items.h"
#include "ui/editor/skivor_look_items.h"
#include "ui/editor/skivor_option_base.h"
#include "ui/editor/skivor_profile_items.h"
#include "ui/widgets/skivors/input_text.h"

#include <cstdio>

namespace ui {

namespace {

using namespace skivor_editor;

constexpr int32_t kBodyMirrorFirst = 49;  ///< head slots 49 and 50 follow body weights 1 and 2

// The catalogue.

constexpr const char* kChins[] = {"CCK0", "CCK1", "CCK2", "CCK3"};
constexpr const char* kEyes[] = {"CCE0", "CCE2", "CCE3", "CCE1"};
constexpr const char* kNoses[] = {"CCN0", "CCN1", "CCN2", "CCN3", "CCN4", "CCN5", "CCN6"};
constexpr const char* kCheeks[] = {"CCN7", "CCN8", "CCN9"};
constexpr const char* kMouths[] = {"CCM0", "CCM1"};

// Groups and lists hold plain pointers to items and groups of this same object, so a copy would
// still point into the original. The object must therefore stay where it was built.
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
    // A morph stepper gets one slot list fewer than it has texts: four chins with three lists
    // here, seven noses with six below. Adding a choice means adding to both.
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
    // The choice's position is itself the look value and the stored number, so the four texts
    // cover 0 to 3 and their order must not change.
    LooksStepper eyeColour{"CCEC", kEyeColours, render::LooksValue::EyeColour, UserColumn::EyeColour};
    HeadTypeItem headType;
    HairStyleItem hair{"CC31", kHairStyles, render::LooksValue::HairId, UserColumn::Hair};
    HairColourItem hairColour;
    // Eyebrow ids start at 1, hair ids at 0: with 12 styles of each, eyebrows would run from 1 to
    // 12 and hair from 0 to 11.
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
    // The four outfits point at the same garment items, so a value or saved value changed through
    // one page is changed for the others too.
    SkivorStyleGroup office{"CC86", render::SkivorStyle::Office, {&shirtType, &shirt, &legs, &hat}};
    SkivorStyleGroup practice{"CC85", render::SkivorStyle::Practice, {&shirtType, &shirt, &legsType, &legs, &hat}};
    SkivorStyleGroup warmMatch{"CC84", render::SkivorStyle::WarmMatch, {&shirtType, &shirt, &legs, &hat}};
    SkivorStyleGroup coldMatch{"CC89", render::SkivorStyle::ColdMatch, {&shirtType, &shirt, &legs, &hat, &finish}};

    SkivorOptionList creation{"CC00",
                              {&profile, &face, &hairGroup, &features, &noseGroup, &mouthGroup, &bodyGroup, &office,
                               &practice, &warmMatch, &coldMatch}};
    // Without the profile group, a commit through this list leaves the name, age, voice and
    // philosophy items alone.
    SkivorOptionList edit{"CC00",
                          {&face, &hairGroup, &features, &noseGroup, &mouthGroup, &bodyGroup, &office, &practice,
                           &warmMatch, &coldMatch}};
    /// The week's change of clothes: the four outfits, and nothing of the head or the build.
    SkivorOptionList clothing{"CC00", {&office, &practice, &warmMatch, &coldMatch}};
};

Catalogue& Options()
{
    // Built on the first call. The listeners below are registered once, during that call, and need
    // no capture because the catalogue is static.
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

// The action must bear repetition: in the creation list the shirt, legs and hat items are reached
// four times, once for each outfit.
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
    // Both figures need the weights because a refresh rebuilds the second one and asks for a swap;
    // setting one alone would let the two show different shapes.
    render::SkivorFigureMorphSet(render::SkivorPairFirstFigure(kEditorPair), mode, weights);
    render::SkivorFigureMorphSet(render::SkivorPairSecondFigure(kEditorPair), mode, weights);
}

// The mirrored slots are filled before the face weights are pushed, or the head would keep the
// previous build. Body weights of 0, 30 and 70 put 30 in head slot 49 and 70 in slot 50.
void PublishWeights()
{
    PushWeights(render::MorphMode::Body, Editor().body);
    Editor().head[kBodyMirrorFirst] = Editor().body[1];
    Editor().head[kBodyMirrorFirst + 1] = Editor().body[2];
    PushWeights(render::MorphMode::Face, Editor().head);
    Refresh();
}

/// The user's head morphs live in the face table of the skivor he made.
void ReadMorphs()
{
    if (render::SkivorFaceShapeRead(Editor().head) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's face shape cannot be read.\n");
}

void WriteMorphs()
{
    if (render::SkivorFaceShapeWrite(Editor().head) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's face shape cannot be stored.\n");
}

}  // namespace

std::string SkivorOptionItem::LabelText() const
{
    return franchise::LookupUiText(label, kLabelLimit - 1);
}

void SkivorOptionItem::Focus()
{
    // Noted before the early return, since the diagram follows the focus even between items that
    // share a view.
    Editor().focused = this;
    if (view == Editor().view)
        return;
    // The editor's views are always shown at once, whether the camera has come to rest or not. A room that lacks
    // the view keeps the one it shows, and the next focus asks again.
    if (office::OfficeCameraToView(view, true))
        Editor().view = view;
}

bool SkivorEditorDefenseShown()
{
    return Editor().focused == &Options().defense;
}

// Chosen afresh on each call, so a group index has meaning only within the current list: index 0
// is the profile in creation, the face in the edit list and the office outfit in the clothing
// list.
const SkivorOptionList& SkivorEditorList()
{
    if (franchise::InSkivorCreation())
        return Options().creation;
    // The task type is asked for only while a season is active.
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
    // Kept unchecked; the range is tested at each lookup, so an index too large for a list that
    // has since become shorter gives null.
    Editor().group = group;
    return group;
}

SkivorOptionGroup* SkivorEditorCurrentGroup()
{
    return SkivorEditorGroupAt(Editor().group);
}

void SkivorEditorSnapshotAll()
{
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.Snapshot(); });
}

void SkivorEditorLoadAll()
{
    // Loading fills the items' saved values, while the head weights are overwritten directly.
    // Nothing reaches the figures until a revert publishes it.
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.Load(); });
    ReadMorphs();
}

void SkivorEditorCommitAll()
{
    // The items go first and the shared head weights are written once after them, whichever items
    // changed them.
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.Commit(); });
    WriteMorphs();
}

void SkivorEditorStoreLooks()
{
    SkivorEditorCommitAll();
    if (HasUser() && render::SkivorStyleStore(User(), Editor().style) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's outfit cannot be stored.\n");
}

void SkivorEditorRevertAll()
{
    // Some items push the head while they revert, when later items have not yet put their weights
    // back. The publishing afterwards gives the figures the final state.
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.Revert(); });
    PublishWeights();
}

void SkivorEditorRevertGroup(int32_t group)
{
    // An index beyond the list reverts nothing, yet the weights are still published.
    if (SkivorOptionGroup* found = SkivorEditorGroupAt(group))
        for (SkivorOptionItem* item : found->items)
            item->Revert();
    PublishWeights();
}

void SkivorEditorReset()
{
    Editor().head = {};
    Editor().view = kProfileView;
    // The zeros must be stored as well, because SkivorEditorLoadAll reads the stored morphs back
    // over the weights held here.
    WriteMorphs();
}

void SkivorEditorResetPreset()
{
    // Changes the shown choice only: no template is applied and the saved value stays.
    Options().preset.value = 0;
}

void SkivorEditorClearModified()
{
    EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.modified = false; });
}

void SkivorEditorPushHead()
{
    PushWeights(render::MorphMode::Face, Editor().head);
    Refresh();
}

void SkivorEditorPushBody()
{
    PushWeights(render::MorphMode::Body, Editor().body);
    // Mirrored before SkivorEditorPushHead, which sends the head weights and asks for the single
    // refresh that covers body and head.
    Editor().head[kBodyMirrorFirst] = Editor().body[1];
    Editor().head[kBodyMirrorFirst + 1] = Editor().body[2];
    SkivorEditorPushHead();
}

void SkivorEditorSetBodyShape(int16_t first, int16_t second)
{
    // Weight 0 is left as it is, and head slots 49 and 50 follow only at the next push or publish.
    Editor().body[1] = first;
    Editor().body[2] = second;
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
    // A stored head type of 4 gives position 2 as the saved value, while a 9, which is no choice,
    // leaves the snapshot's value in place.
    SkivorEditorLoadAll();
    // A made skivor's head is in his face table: the morph items take it, so that reverting them keeps it.
    if (!newSkivor)
        EachItem(SkivorEditorList().groups, [](SkivorOptionItem& item) { item.TakeMorphs(Editor().head); });
    // Makes the saved values current and shows them, so it has to follow the load and the taking
    // of the morphs.
    SkivorEditorRevertAll();
    if (newSkivor)
        SkivorEditorResetPreset();
}

void SkivorEditorFinishCreation()
{
    // Stored before the creation is marked as done, while the creation list, the only one with the
    // profile items, is still the one to commit.
    SkivorEditorStoreLooks();
    if (const tdb::DbResult made = office::SkivorCreationDressed(); made != tdb::DbResult::Ok)
        std::fprintf(stderr, "The head skivor could not be marked as created (%d).\n", static_cast<int>(made));
    if (HasUser() && render::SkivorCopyAppearanceDefaults(User(), render::SkivorStyle::Office) != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor's office outfit cannot be put on.\n");
    // What was changed is stored now: the items take it back from the row, and the names are not stored again.
    SkivorEditorClearModified();
    // Comes last, so that the items read the row as the steps above left it.
    SkivorEditorReloadValues();
}

const HeadMorphWeights& SkivorEditorHeadWeights()
{
    // A reference to the live weights: later edits show through it, so a caller that needs a fixed
    // state must copy.
    return Editor().head;
}

const BodyShapeWeights& SkivorEditorBodyWeights()
{
    return Editor().body;
}

int32_t SkivorEditorCurrentView()
{
    return Editor().view;
}

void SkivorEditorNameEntered(int32_t field, std::string_view name)
{
    // Field 0 is the first name; any other number goes to the last name.
    Catalogue& options = Options();
    (field == 0 ? options.firstName : options.lastName).Entered(name);
}

}  // namespace ui
