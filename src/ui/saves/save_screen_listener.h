// The base of the save screens' listeners: a prompt that offers a save, and waits on the save and load flow until
// that save has ended, one way or the other. At most one of them is current at a time, from the start of its
// operation until it finishes; each finishing path lets go of it first, so a listener is never finished twice by
// the flow. The base turns the flow's notices into one finish code: 0 done, 3 not done, 2 in place of either in
// the mode that reports failures seen on the way.
#pragma once

#include <cstdint>

#include "ui/saves/save_load_state.h"
#include "ui/screens/overlay_bridge.h"

namespace ui {

/// How a save screen's operation ended, as its listener's finish hears it.
inline constexpr int32_t kSaveScreenDone = 0;
inline constexpr int32_t kSaveScreenDeclined = 1;
inline constexpr int32_t kSaveScreenFailedOnTheWay = 2;
inline constexpr int32_t kSaveScreenNotDone = 3;

/// The flow's popup type while the storage-missing notice is up.
inline constexpr int32_t kSaveScreenStoragePopup = 4;

class SaveScreenListener : public SaveLoadListener, public GenPopResultListener {
public:
    enum class Mode : int32_t { Plain = 0, ReportsFailures = 1 };
    /// Every screen listener is of kind 1.
    static constexpr int32_t kScreenKind = 1;

    explicit SaveScreenListener(int32_t kind = kScreenKind, Mode mode = Mode::Plain) : kind_(kind), mode_(mode) {}
    ~SaveScreenListener() override;
    SaveScreenListener(const SaveScreenListener&) = delete;
    SaveScreenListener& operator=(const SaveScreenListener&) = delete;

    /// Becomes the current listener and saves the running career at once.
    virtual void Start();
    /// How the operation ended, once.
    virtual void Finish(int32_t code) = 0;

    /// A failure of the storage outside the operation: nothing was saved.
    void StorageNotice(int32_t code) override;
    /// A read or a removal that ended: done on success, or on a failure that only says the file was there.
    void ReadFinished(int32_t code, int32_t detail) override;
    void RemoveFinished(int32_t code, int32_t detail) override;
    /// The save's end. Storage that is not ready yet is said in a notice, and the listener waits on the user's
    /// answer; missing storage is remembered.
    void WriteFinished(int32_t code, int32_t detail) override;
    /// A step's result on the way; any other than done or an overwrite is a failure seen. Answers the code.
    int32_t ProgressCode(int32_t code);
    /// The answer to the storage notice: the save did not happen.
    void OnPopupResult(uint8_t answer) override;

    [[nodiscard]] bool IsNotCurrent() const;
    [[nodiscard]] int32_t Kind() const { return kind_; }
    [[nodiscard]] Mode ListenerMode() const { return mode_; }

protected:
    /// Becomes the current listener without starting anything, for a screen that first asks the user.
    void MakeCurrent();
    /// The code that a finish with `code` passes on.
    [[nodiscard]] int32_t FinishCode(int32_t code) const;
    void FinishWith(int32_t code);

private:
    friend void SaveScreenListenerFinish(SaveScreenListener& listener, int32_t code);
    int32_t kind_;
    Mode mode_;
};

/// Lets go of the listener and finishes it with the code (2 in the failure-reporting mode once a failure was seen).
/// The save screens' own buttons finish with 0 and 1; the file list finishes with 3 when it goes while a listener
/// is current, and with 0 when its save succeeded.
void SaveScreenListenerFinish(SaveScreenListener& listener, int32_t code);
/// The listener whose operation runs; none when no save screen waits.
[[nodiscard]] SaveScreenListener* SaveScreenListenerCurrent();
/// Whether a failure was seen since the current listener started, and whether the storage was found missing.
[[nodiscard]] bool SaveScreenErrorSeen();
[[nodiscard]] bool SaveScreenDeviceMissing();
/// The flow's popup type: 4 while the storage notice is up, 0 otherwise.
[[nodiscard]] int32_t SaveScreenPopupType();

}  // namespace ui
