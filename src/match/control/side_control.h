// The side control slots: outside live play each side of a match is in one control state (on the field, calling a
// play, a menu, the coin toss, a pop-up, a replay), which decides which screen its user sees and how his input goes.
// The slots are the state block 'chps'. A change runs the old state's exit and the new state's enter; every frame the
// current state's update runs. A match with no window has no screen to open, so the states' handlers only keep the
// state; the screens add theirs to the table when they are built.
#pragma once

#include <array>
#include <cstdint>

namespace core {
struct StateBlock;
}

namespace match {

enum class SideControlType : int32_t {
    Field = 0,
    PlayCall = 1,
    TeamMenu = 2,
    QuarterBreak = 3,
    PreSnapMenu = 4,
    CoinToss = 5,
    PauseMenu = 6,
    PlayCallPrompt = 7,
    EndPopup = 8,
    Replay = 9,
    None = 255,
};
inline constexpr int32_t kSideControlTypeCount = 10;

enum class SideControlFlag : uint32_t {
    AutoPlayCallDone = 0x01,
    CallPlayNoticeShown = 0x04,
    CallPlayNoticeDone = 0x08,
    QuickReturnArmed = 0x10,
};

/// The 'chps' block.
struct SideControlSlots {
    std::array<SideControlType, 2> previousType;
    std::array<SideControlType, 2> type;
    std::array<uint32_t, 2> flags;
};
static_assert(sizeof(SideControlSlots) == 24);

/// One control state's handlers, each taking the side; any may be absent.
struct SideControlRow {
    void (*enter)(int32_t side) = nullptr;
    void (*update)(int32_t side) = nullptr;
    void (*exit)(int32_t side) = nullptr;
};
/// The screens' handlers of a type replace the empty row.
void SetSideControlRow(SideControlType type, const SideControlRow& row);

[[nodiscard]] core::StateBlock* SideControlStart();
void SideControlStop();
/// Exit of the old type, enter of the new; a side other than 0 or 1 changes nothing.
void SetSideControlType(int32_t side, SideControlType type);
/// None without the block.
[[nodiscard]] SideControlType CurrentSideControlType(int32_t side);
void SideControlUpdate();
void ClearAutoPlayCall(int32_t side);
void ArmQuickReturn(int32_t side);
void DisarmQuickReturn(int32_t side);

}  // namespace match
