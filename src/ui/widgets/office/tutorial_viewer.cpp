/*
 * Hands the help browser's current texts to the panel's movie and carries its back button to the
 * browser. When the frame loop finds through WantsUpdate that the texts have changed, Update calls
 * the movie, and RetrieveTutorialData is the native that returns the new texts. The controller
 * holds no text of its own, so the browser's state is the one source for both directions.
 */
#include "ui/widgets/office/tutorial_viewer.h"

#include <array>
#include <vector>

#include "kiv/runtime/extension.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/screen_flows.h"
#include "ui/script/game_script_object.h"

namespace ui {

namespace {

kiv::KivValue* RetrieveTutorialData(kiv::KivValue*, int32_t)
{
    // Both buffers start zeroed, so a text that is not written reads as an empty string.
    std::array<char, kHelpTitleBytes> title{};
    std::array<char, kHelpBodyBytes> body{};
    TutorialTitleText(title);
    TutorialBodyText(body);
    // The script receives these by position: title, body, item number, then whether a topic is
    // shown.
    std::vector<kiv::KivValue*> data{kiv::KivNewString(title.data()), kiv::KivNewString(body.data()),
                                     kiv::KivNewInteger(TutorialItemNumber()), kiv::KivNewBoolean(HelpTopicShown())};
    return kiv::KivNewArray(data);
}

kiv::KivValue* OnBackButton(kiv::KivValue*, int32_t)
{
    // At the root of the tree there is nothing to step back to: the user goes back to the office.
    if (!HelpBrowserBack())
        OfficeActivateFocusedView();
    return GameScriptObject::Undefined();
}

struct ViewerNative {
    std::string_view name;
    kiv::KivHostFunction function;
};
constexpr ViewerNative kViewerNatives[] = {
    {"RetrieveTutorialData", RetrieveTutorialData},
    {"OnBackButton", OnBackButton},
};

}  // namespace

TutorialViewerController::TutorialViewerController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path)
{}

bool TutorialViewerController::WantsUpdate()
{
    const bool changed = TutorialTextChanged() != 0;
    // Clearing after the read makes one change cause one update: a second call without a new
    // change returns false.
    TutorialSetTextChanged(0);
    return changed;
}

void TutorialViewerController::Update()
{
    // The movie function is called with a single undefined argument; the texts themselves are not
    // passed along.
    const std::array<kiv::KivValue*, 1> arguments{GameScriptObject::Undefined()};
    (void)CallValues("UpdateTutorialText", arguments);
}

kiv::KivHostFunction TutorialViewerNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorTutorialViewer)
        return nullptr;
    for (const ViewerNative& row : kViewerNatives)
        if (row.name == native)
            return row.function;
    return nullptr;
}

}  // namespace ui
