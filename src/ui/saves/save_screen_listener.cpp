/*
 * Carries a save screen's listener from the start of a save to a single finish code. Start makes
 * the listener current before it calls the flow, because a refused start can report back within
 * that same call. WriteFinished then either finishes the listener or, for detail 2, leaves it
 * waiting until OnPopupResult. All listeners share one set of state, which the free functions at
 * the end read or clear.
 */
#include "ui/saves/save_screen_listener.h"

#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"

namespace ui {
namespace {

// The flow's details of a failed save that the screens tell apart.
constexpr int32_t kDetailStorageNotReady = 2;
constexpr int32_t kDetailStorageMissing = 3;
constexpr int32_t kReadWhileNotReady = 2;
constexpr int32_t kOverwriteCode = static_cast<int32_t>(SaveLoadCode::Overwrite);
constexpr int32_t kNoPopup = 0;
constexpr int32_t kOkPopup = 0;

struct SaveScreenShared {
    SaveScreenListener* current = nullptr;
    bool errorSeen = false;
    bool deviceMissing = false;
    int32_t popupType = kNoPopup;
};
SaveScreenShared shared;

}  // namespace

SaveScreenListener::~SaveScreenListener()
{
    // A listener that goes while it waits is simply let go: nothing is left to tell.
    if (shared.current == this)
        shared.current = nullptr;
}

void SaveScreenListener::MakeCurrent()
{
    // Replaces a listener that was still current without finishing it. The missing-device flag is
    // left alone here; only the end of a write changes it.
    shared.current = this;
    shared.errorSeen = false;
    shared.popupType = kNoPopup;
}

void SaveScreenListener::Start()
{
    MakeCurrent();
    // A refused start is told at once, as a failed save, which finishes the listener.
    (void)GetSaveLoadState().BeginSaveCareerNow(this);
}

int32_t SaveScreenListener::FinishCode(int32_t code) const
{
    // A failure seen on the way outranks even success: in the reporting mode, code 0 becomes 2
    // once errorSeen is set.
    return mode_ == Mode::ReportsFailures && shared.errorSeen ? kSaveScreenFailedOnTheWay : code;
}

void SaveScreenListener::FinishWith(int32_t code)
{
    if (shared.current == this)
        shared.current = nullptr;
    // The listener is already let go here, so a Finish that makes another listener current does
    // not have that one cleared afterwards.
    Finish(FinishCode(code));
}

void SaveScreenListener::StorageNotice(int32_t)
{
    FinishWith(kSaveScreenNotDone);
}

void SaveScreenListener::ReadFinished(int32_t code, int32_t detail)
{
    // Code 2 with detail 11 counts as done, while code 2 with any other detail gives 3.
    const bool done = code == 0 || (code == kReadWhileNotReady && detail == kOverwriteCode);
    FinishWith(done ? kSaveScreenDone : kSaveScreenNotDone);
}

void SaveScreenListener::RemoveFinished(int32_t code, int32_t detail)
{
    ReadFinished(code, detail);
}

void SaveScreenListener::WriteFinished(int32_t code, int32_t detail)
{
    shared.deviceMissing = false;
    if (code == 0) {
        FinishWith(kSaveScreenDone);
        return;
    }
    if (detail == kDetailStorageNotReady) {
        // The listener stays current until the user has read why nothing was saved.
        shared.popupType = kSaveScreenStoragePopup;
        GenPopShowTypedObj("SL06", "MC40", this, kOkPopup, 0, RequestMode::Deferred);
        return;
    }
    if (detail == kDetailStorageMissing)
        shared.deviceMissing = true;
    FinishWith(kSaveScreenNotDone);
}

int32_t SaveScreenListener::ProgressCode(int32_t code)
{
    if (code != 0 && code != kOverwriteCode)
        shared.errorSeen = true;
    return code;
}

void SaveScreenListener::OnPopupResult(uint8_t)
{
    if (shared.popupType == kSaveScreenStoragePopup)
        shared.popupType = kNoPopup;
    // An answer that arrives after another listener became current finishes nothing.
    if (shared.current == this)
        FinishWith(kSaveScreenNotDone);
}

bool SaveScreenListener::IsNotCurrent() const
{
    return shared.current != this;
}

void SaveScreenListenerFinish(SaveScreenListener& listener, int32_t code)
{
    shared.current = nullptr;
    listener.Finish(listener.FinishCode(code));
}

SaveScreenListener* SaveScreenListenerCurrent()
{
    return shared.current;
}

bool SaveScreenErrorSeen()
{
    return shared.errorSeen;
}

bool SaveScreenDeviceMissing()
{
    return shared.deviceMissing;
}

int32_t SaveScreenPopupType()
{
    return shared.popupType;
}

}  // namespace ui
