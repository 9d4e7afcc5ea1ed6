/*
 * Builds the save question and translates its answers, or starts the save directly when auto save
 * is on. The prompt type and the save state decide which choices are offered; their captions and
 * their bits are collected in the same order, so that a button's number can be turned back into
 * its choice. The dialog's `Prepare` runs before its body is filled or a save begins.
 */
#include "ui/screens/screen_flows.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "ui/saves/save_load_state.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows_internal.h"

#include <vector>

namespace ui {

namespace {

constexpr size_t kTitleLimit = 63;
constexpr size_t kBodyLimit = 511;

struct SaveChoiceState {
    SaveChoiceContinuation continuation;
    // The choice bit of each button on screen, indexed by the button number that the popup answers
    // with.
    std::vector<uint32_t> shownBits;
};
SaveChoiceState saveChoice;

struct SaveButtonText {
    uint32_t bit;
    const char* textId;
};
// The order here is the order of the buttons on screen; `SaveChoiceShow` relies on cancel being
// last.
constexpr SaveButtonText kSaveButtons[] = {
    {kSaveYes, "GN03"}, {kSaveOverwrite, "SL05"}, {kSaveNo, "GN04"}, {kSaveAuto, "SL07"}, {kSaveCancel, "GN06"},
};
constexpr int32_t kSavePrompt = 1;

}  // namespace

uint32_t SaveChoiceButtons(int32_t promptType, uint32_t mask, bool autoSave, bool overwrite)
{
    if (promptType == kSavePrompt) {
        if (!autoSave)
            return mask & ~kSaveAuto;
        // With yes and no in the mask and an overwrite pending, the result is yes, overwrite and
        // auto.
        if (overwrite)
            return (mask & ~kSaveNo) | kSaveYes | kSaveOverwrite | kSaveAuto;
        return mask & ~kSaveOverwrite;
    }
    return (mask & ~(kSaveOverwrite | kSaveAuto)) | kSaveYes | kSaveNo;
}

void SaveChoiceShow(SaveChoiceDialog& dialog, std::string_view titleId, uint32_t, uint32_t mask)
{
    const std::string title = franchise::LookupUiText(titleId, kTitleLimit);
    std::string body;
    const int32_t type = dialog.FillBody(body);
    if (body.size() > kBodyLimit)
        body.resize(kBodyLimit);
    const uint32_t shown = SaveChoiceButtons(type, mask, IsAutoSaveOn(), GetSaveLoadState().OverwritePending());
    std::string buttons;
    saveChoice.shownBits.clear();
    for (const SaveButtonText& button : kSaveButtons) {
        if (!(shown & button.bit))
            continue;
        if (!buttons.empty())
            buttons += '|';
        buttons += franchise::LookupUiText(button.textId);
        saveChoice.shownBits.push_back(button.bit);
    }
    // Cancel, when shown, is the last button: yes, no and cancel give 2. Without it the option is
    // 0.
    const uint8_t option = (shown & kSaveCancel) ? static_cast<uint8_t>(saveChoice.shownBits.size() - 1) : 0;
    GenPopPrepareTo(GenPopKind::YesNo, title, body, buttons, dialog.Listener(), 0, option, 0);
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager)
        return;
    (void)manager->SetBatchMode(BatchMode::CloseOthers);
    for (int32_t level = 1; level <= kLevelCount; ++level)
        if (manager->LevelScreen(level) && (!manager->Kept(level) || level == kPopupLevel || level == kHudLevel))
            (void)manager->CloseLevel(level, nullptr);
    manager->SubmitRequest({ScreenTableEntry(kGenericPopupScreen), kPopupRequest, nullptr, nullptr}, kPopupLevel,
                           false);
}

uint32_t SaveChoiceAnswerBit(uint8_t answer)
{
    // A number beyond the buttons shown gives 0, which matches no choice.
    return answer < saveChoice.shownBits.size() ? saveChoice.shownBits[answer] : 0;
}

void ShowSaveChoicePopup(SaveChoiceDialog& dialog, const SaveChoiceContinuation& continuation)
{
    saveChoice.continuation = continuation;
    dialog.Prepare();
    const uint32_t mask = continuation.buttons | (IsAutoSaveOn() ? kSaveAuto : 0u);
    SaveChoiceShow(dialog, continuation.titleId, continuation.flags, mask);
}

void SaveOrPrompt(SaveChoiceDialog& dialog, const SaveChoiceContinuation& continuation)
{
    saveChoice.continuation = continuation;
    dialog.Prepare();
    if (IsAutoSaveOn()) {
        (void)GetSaveLoadState().BeginSaveCareerNow(nullptr);
        return;
    }
    SaveChoiceShow(dialog, continuation.titleId, continuation.flags, continuation.buttons);
}

void SaveOrFinish(SaveChoiceDialog& dialog)
{
    dialog.Prepare();
    // Without a user, or with a career that doesn't differ, there is nothing to save and the
    // dialog finishes at once.
    if (!franchise::FranHasUserSkivor() || !GetSaveLoadState().CareerDiffers(true)) {
        dialog.Finish();
        return;
    }
    if (IsAutoSaveOn())
        (void)GetSaveLoadState().BeginSaveCareerNow(nullptr);
}

}  // namespace ui
