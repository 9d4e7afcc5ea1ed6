/*
 * Answers the native calls that the expand button's movie makes to list categories and options,
 * change values and accept the result. A table maps each native's name to a handler, and Route
 * decides at the time of the call whether the play-now options or the head-skivor editor answers.
 * Parameter 0 is the path that finds the calling instance, so a native's own arguments start at 1.
 * The handlers keep no state here; they work on the editor's shared groups and items. Apart from
 * Exit, which answers true, they give undefined to a caller that is not the editor.
 */
#include "ui/widgets/skivors/expand_buttons.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "franchise/season/season_manager.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "ui/editor/skivor_options.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_controller.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/match/play_now_options.h"

namespace ui {

namespace {

using W = WidgetClass;

constexpr size_t kPathLimit = 256;
constexpr size_t kTextLimit = 31;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kFirstButton = 0;
constexpr auto kSelectClothingTask = franchise::TaskType::SelectClothing;

/// The option data record that the movie reads.
struct OptionData {
    OptionKind kind = OptionKind::Stepper;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t current = 0;
    int32_t value = 0;
    std::string name;
    std::string valueText;
    bool enabled = true;
};

// An instance without a controller counts as not the editor.
bool CallerIsEditor()
{
    const WidgetController* controller = WidgetInstanceController(W::ExpandButton, TextParam(0, kPathLimit));
    return controller && controller->Kind() == ControllerKind::ExpandButtonSkivorCreate;
}

bool Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index) != nullptr;
}

int32_t IntOr(int32_t index, int32_t fallback)
{
    return Present(index) ? GameScriptObject::GetParamInt(index) : fallback;
}

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* List(std::vector<kiv::KivValue*> items)
{
    return kiv::KivNewArray(items);
}

// The limit counts bytes, not letters: a text of 40 bytes keeps its first 31.
std::string Cut(std::string text)
{
    if (text.size() > kTextLimit)
        text.resize(kTextLimit);
    return text;
}

OptionData DataOf(int32_t category, int32_t option)
{
    SkivorOptionItem* item = SkivorEditorItemAt(category, option);
    // An unknown category or option still yields a record that can be drawn: an enabled slider
    // without a name, running from 0 to 100 and standing at 50.
    if (!item) {
        constexpr int32_t kMissingMaximum = 100;
        constexpr int32_t kMissingCurrent = 50;
        return {OptionKind::Slider, 0, kMissingMaximum, kMissingCurrent, 0, {}, {}, true};
    }
    // Read once, so `current` (sent for a slider) and `value` (sent for a text entry) agree.
    const int32_t value = item->Get();
    return {item->Kind(),           item->Min(),      item->Max(), value, value, Cut(item->LabelText()),
            Cut(item->ValueText()), item->IsEnabled()};
}

// The movie gets a list whose length and order depend on the kind, so the positions are part of
// the contract with it. A slider sends name, minimum, maximum, current and enabled, while a text
// entry sends just value and enabled. The enabled flag is last in each list.
kiv::KivValue* DataValue(const OptionData& data)
{
    kiv::KivValue* enabled = kiv::KivNewBoolean(data.enabled);
    switch (data.kind) {
    case OptionKind::Stepper:
        return List({kiv::KivNewString(data.name), kiv::KivNewString(data.valueText), enabled});
    case OptionKind::Slider:
        return List({kiv::KivNewString(data.name), kiv::KivNewInteger(data.minimum), kiv::KivNewInteger(data.maximum),
                     kiv::KivNewInteger(data.current), enabled});
    case OptionKind::TextEntry:
        return List({kiv::KivNewInteger(data.value), enabled});
    case OptionKind::Action:
        return List({kiv::KivNewString(data.name), enabled});
    case OptionKind::Unset:
        break;
    }
    return Undefined();
}

// For any other caller `answer` is not run at all, so the handlers' side effects are held back
// along with their values.
template <typename Answer>
kiv::KivValue* ForEditor(Answer answer)
{
    return CallerIsEditor() ? answer() : Undefined();
}

kiv::KivValue* CategoryCount(kiv::KivValue*, int32_t)
{
    return ForEditor([] { return kiv::KivNewInteger(SkivorEditorList().Count()); });
}

kiv::KivValue* CategoryName(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        // A call without a category gets an empty name; a category that does not exist gets the
        // "not found" text below.
        if (!Present(1))
            return kiv::KivNewString("");
        const SkivorOptionGroup* group = SkivorEditorGroupAt(GameScriptObject::GetParamInt(1));
        return kiv::KivNewString(Cut(franchise::LookupUiText(group ? group->label : "Category not found.")));
    });
}

kiv::KivValue* OptionCount(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        const SkivorOptionGroup* group = Present(1) ? SkivorEditorGroupAt(GameScriptObject::GetParamInt(1)) : nullptr;
        return kiv::KivNewInteger(group ? group->Count() : 0);
    });
}

kiv::KivValue* OptionDataNative(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        if (!Present(1) || !Present(2))
            return List({kiv::KivNewInteger(0), DataValue({})});
        const OptionData data = DataOf(GameScriptObject::GetParamInt(1), GameScriptObject::GetParamInt(2));
        // The kind goes first because it tells the reader how the record after it is laid out.
        return List({kiv::KivNewInteger(static_cast<int32_t>(data.kind)), DataValue(data)});
    });
}

kiv::KivValue* OptionHelp(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        SkivorOptionItem* item = Present(1) && Present(2) ? SkivorEditorItemAt(GameScriptObject::GetParamInt(1),
                                                                               GameScriptObject::GetParamInt(2))
                                                          : nullptr;
        std::string text;
        // HelpText fills `text` and reports whether there is any; without an item or a help text
        // the answer is undefined, not an empty string.
        if (!item || !item->HelpText(text))
            return Undefined();
        return kiv::KivNewString(text);
    });
}

kiv::KivValue* ConfirmText(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        if (!Present(1))
            return Undefined();
        // The last category has its own text: with four categories, index 3 gets "CC08" and the
        // others "CCCH".
        const bool last = GameScriptObject::GetParamInt(1) == SkivorEditorList().Count() - 1;
        return kiv::KivNewString(franchise::LookupUiText(last ? "CC08" : "CCCH"));
    });
}

// The answer is option 0 whichever category is named; the argument merely has to be present.
kiv::KivValue* SelectedOption(kiv::KivValue*, int32_t)
{
    return ForEditor([] { return Present(1) ? kiv::KivNewInteger(0) : Undefined(); });
}

template <bool Focus>
kiv::KivValue* CategoryFocus(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        if (!Present(1))
            return Undefined();
        const int32_t category = GameScriptObject::GetParamInt(1);
        if (SkivorOptionGroup* group = SkivorEditorGroupAt(category)) {
            // Gaining focus also makes the group the current one, and that is the group
            // AnswerAccept later leaves. Losing focus calls Leave and sets no other group in its
            // place.
            if (Focus) {
                group->Enter();
                (void)SkivorEditorSetCurrentGroup(category);
            } else {
                group->Leave();
            }
        }
        return Undefined();
    });
}

template <bool Focus>
kiv::KivValue* OptionFocus(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        if (!Present(1) || !Present(2))
            return Undefined();
        if (SkivorOptionItem* item =
                SkivorEditorItemAt(GameScriptObject::GetParamInt(1), GameScriptObject::GetParamInt(2))) {
            if (Focus)
                item->Focus();
            else
                item->Unfocus();
        }
        return Undefined();
    });
}

template <bool Right>
kiv::KivValue* ValueChanged(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        SkivorOptionItem* item = Present(1) && Present(2) ? SkivorEditorItemAt(GameScriptObject::GetParamInt(1),
                                                                               GameScriptObject::GetParamInt(2))
                                                          : nullptr;
        // Answers 0 when there is no such option, which the movie cannot tell from an option whose
        // value is 0.
        if (!item)
            return kiv::KivNewInteger(0);
        if (Right)
            item->Next();
        else
            item->Prev();
        // The value is read back from the item after the step rather than worked out here, so the
        // movie shows whatever the item settled on. The item's `value` is brought into line at the
        // same time.
        item->value = item->Get();
        return kiv::KivNewInteger(item->value);
    });
}

kiv::KivValue* NothingElse(kiv::KivValue*, int32_t)
{
    return Undefined();
}

kiv::KivValue* Confirm(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        // Covers all groups at once, while Undo reverts a single group.
        SkivorEditorSnapshotAll();
        return kiv::KivNewBoolean(true);
    });
}

kiv::KivValue* Undo(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        // Without an argument the first group, index 0, is reverted.
        SkivorEditorRevertGroup(IntOr(1, 0));
        return kiv::KivNewBoolean(true);
    });
}

kiv::KivValue* Exit(kiv::KivValue*, int32_t)
{
    return kiv::KivNewBoolean(true);
}

void AnswerAccept(uint8_t answer)
{
    // Any answer but the first button leaves the editor as it was.
    if (answer != kFirstButton)
        return;
    // A screen that fails to close is reported, and the creation is finished all the same. The
    // current group is left before that last step.
    if (!ScreenCloseLevel(kScreenLevel, nullptr))
        std::fprintf(stderr, "The head skivor's editor could not close its screen.\n");
    if (SkivorOptionGroup* group = SkivorEditorCurrentGroup())
        group->Leave();
    // The looks are kept, the first day moves on (or the clothing task begins), and the options are what a later
    // undo goes back to.
    SkivorEditorFinishCreation();
}

// Puts the question and leaves the work to AnswerAccept. The true returned here does not tell
// which button the user chose.
kiv::KivValue* Accept(kiv::KivValue*, int32_t)
{
    return ForEditor([] {
        const bool clothing = franchise::Season().GetTaskType() == kSelectClothingTask;
        GenPopAskYesNo(AnswerAccept, clothing ? "RCCD" : "RCCC", "CC08");
        return kiv::KivNewBoolean(true);
    });
}

struct ExpandNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
// A row's position is also its index in kRoutes, which is built from this table, so a new native
// needs no more than a new row here.
constexpr ExpandNative kExpandNatives[] = {
    {"RetrieveCategoryCount", CategoryCount},
    {"RetrieveCategoryName", CategoryName},
    {"RetrieveOptionCount", OptionCount},
    {"RetrieveOptionData", OptionDataNative},
    {"RetrieveOptionHelpText", OptionHelp},
    {"RetrieveConfirmText", ConfirmText},
    {"RetrieveSelectedOption", SelectedOption},
    {"OnFocusCategory", CategoryFocus<true>},
    {"OnBlurCategory", CategoryFocus<false>},
    {"OnFocusOption", OptionFocus<true>},
    {"OnBlurOption", OptionFocus<false>},
    {"ValueChangedLeft", ValueChanged<false>},
    {"ValueChangedRight", ValueChanged<true>},
    {"ValueChangedText", NothingElse},
    {"ConfirmOptions", Confirm},
    {"UndoOptions", Undo},
    {"AttemptExit", Exit},
    {"AcceptSkivor", Accept},
};

// Null when the caller has no controller or one of another kind; Route then goes on to the
// editor's handlers, which check the caller for themselves.
PlayNowOptions* CallingPlayNow()
{
    return dynamic_cast<PlayNowOptions*>(WidgetInstanceController(W::ExpandButton, TextParam(0, kPathLimit)));
}

/// Each native serves the kind of the instance that calls it: the play-now options answer for themselves, the
/// head-skivor editor through the handlers above.
template <size_t Row>
kiv::KivValue* Route(kiv::KivValue* self, int32_t count)
{
    if (PlayNowOptions* options = CallingPlayNow())
        return PlayNowOptionsNative(*options, kExpandNatives[Row].native);
    return kExpandNatives[Row].handler(self, count);
}

// A host function receives just `self` and a count, nothing that says which native was called.
// Each row therefore gets its own instance of Route with the row number built in.
template <size_t... Rows>
constexpr auto RouteTable(std::index_sequence<Rows...>)
{
    return std::array<kiv::KivHostFunction, sizeof...(Rows)>{Route<Rows>...};
}
constexpr auto kRoutes = RouteTable(std::make_index_sequence<std::size(kExpandNatives)>{});

}  // namespace

// Null for another widget class or an unknown name. The match is exact, and the function returned
// is the routed one, not the bare handler, so that play-now instances are served too.
kiv::KivHostFunction ExpandButtonNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != W::ExpandButton)
        return nullptr;
    for (size_t row = 0; row < std::size(kExpandNatives); ++row)
        if (kExpandNatives[row].native == native)
            return kRoutes[row];
    return nullptr;
}

}  // namespace ui
