#include "ui/saves/jump_save_prompt.h"

#include <optional>
#include <string>

#include "franchise/data/people_queries.h"
#include "ui/saves/save_load_state.h"
#include "ui/saves/save_screen_listener.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/menus/file_slot_list.h"

namespace ui {
namespace {

constexpr int32_t kScreenLevel = 2;
constexpr int32_t kNoPopupKind = 0;
// The prompt's body: "Save your career now?", after why it is worth it.
constexpr uint32_t kNothingSavedBit = 1u << 1;
constexpr uint32_t kChangedBit = 1u << 2;
constexpr uint32_t kSaveCareerBit = 1u << 3;
constexpr const char* kTitle = "SL06";

/// The choice's answer, apart from the answer to the storage notice that the listener base takes.
class JumpSaveChoice final : public GenPopResultListener {
public:
    explicit JumpSaveChoice(class JumpSavePrompt& prompt) : prompt_(prompt) {}
    void OnPopupResult(uint8_t answer) override;

private:
    JumpSavePrompt& prompt_;
};

class JumpSavePrompt final : public SaveChoiceDialog, public SaveScreenListener {
public:
    void Open(franchise::RowId task, TaskJump jump)
    {
        task_ = task;
        jump_ = jump;
        MakeCurrent();
    }
    [[nodiscard]] bool Pending() const { return !IsNotCurrent(); }
    /// Ends it while it waits: with a code of a done save it jumps, with any other it only lets go.
    void End(int32_t code)
    {
        if (Pending())
            SaveScreenListenerFinish(*this, code);
    }

    void Finish(int32_t code) override
    {
        if (code == kJumpSaveDone && jump_ != nullptr)
            jump_(task_);
    }

    void Prepare() override {}
    int32_t FillBody(std::string& body) override
    {
        SaveLoadState& flow = GetSaveLoadState();
        uint32_t flags = kSaveCareerBit;
        if (flow.CareerDiffers(franchise::FranHasUserSkivor()))
            flags |= kChangedBit;
        else
            flags |= kNothingSavedBit;
        int32_t kind = 0;
        body = SaveLoadPromptText(kNoPopupKind, flags, kind);
        return kind;
    }
    void Finish() override { End(kJumpSaveListGone); }
    GenPopResultListener* Listener() override { return &choice_; }

    void Chosen(uint8_t answer)
    {
        switch (SaveChoiceAnswerBit(answer)) {
        case kSaveYes:
            // The saved files finish the prompt: with the save done, or when they go without one.
            (void)ScreenRequestSubmit(kFileSlotScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
            return;
        case kSaveNo:
            End(kJumpSaveDone);
            return;
        default:
            End(kJumpSaveListGone);
            return;
        }
    }

private:
    JumpSaveChoice choice_{*this};
    franchise::RowId task_{};
    TaskJump jump_ = nullptr;
};
JumpSavePrompt prompt;

void JumpSaveChoice::OnPopupResult(uint8_t answer)
{
    prompt_.Chosen(answer);
}

}  // namespace

bool JumpSavePromptStart(franchise::RowId task, TaskJump jump)
{
    if (!franchise::FranHasUserSkivor())
        return false;
    prompt.Open(task, jump);
    if (IsAutoSaveOn()) {
        // The save's end finishes the prompt, a refused start included.
        prompt.Start();
        return true;
    }
    SaveChoiceShow(prompt, kTitle, 0, kSaveYes | kSaveNo | kSaveCancel);
    return true;
}

bool JumpSavePromptPending()
{
    return prompt.Pending();
}

void JumpSavePromptFinish(int32_t code)
{
    prompt.End(code);
}

}  // namespace ui
