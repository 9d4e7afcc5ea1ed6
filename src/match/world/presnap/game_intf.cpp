#include "match/world/presnap/game_intf.h"

#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_script.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/steps/receiving/routes.h"
#include "pending/match_rules2.h"
#include "pending/online.h"

#include <array>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kGameIntfTag = "gint"_cc;
constexpr int32_t kNoPeerLink = -1;
/// The command of a player who stays in to block, who is no default receiver once the ball is snapped.
constexpr uint8_t kOpBlockAssignment = 1;
/// Pass button b names the player of this index when the play names no receiver for it.
constexpr std::array<uint8_t, kPassButtons> kDefaultReceivers = {3, 5, 4, 2, 1};

struct GameIntfState {
    GameIntfBlock* block = nullptr;
};
GameIntfState gint;

uint8_t Flags()
{
    return gint.block != nullptr ? gint.block->flags : 0;
}

void SetFlags(uint8_t flags)
{
    if (gint.block != nullptr)
        gint.block->flags = flags;
}

/// The block is zeroed by the registry, and nothing of it needs undoing.
void Nothing(void*) {}

}  // namespace

core::StateBlock* GameIntfRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, gint.block, kGameIntfTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.init = Nothing, .free = Nothing});
    core::CommitStateBlock(*block);
    return block;
}

void GameIntfRelease()
{
    gint.block = nullptr;
}

void GameIntfPassModeSet(bool forced)
{
    if (franchise::IsOnlineMatchMode() && pending::PeerLinkState() != kNoPeerLink && pending::SideZeroPadsMapped() &&
        CurrentPlayPhase() != PlayPhase::PrePlay)
        forced = true;
    uint8_t flags = Flags() | kPassModeOn;
    if (forced)
        flags |= kPassModeForced;
    SetFlags(flags);
}

void GameIntfPassModeEnd()
{
    uint8_t flags = Flags();
    if (CurrentPlayPhase() == PlayPhase::DuringPlay && (flags & kPassModeOn) != 0)
        flags |= kPassModeLatched;
    SetFlags(static_cast<uint8_t>(flags & ~(kPassModeOn | kPassModeForced | kPassModeSpare)));
}

bool GameIntfPassModeOn()
{
    return (Flags() & kPassModeOn) != 0;
}

bool GameIntfPassModeForced()
{
    return (Flags() & kPassModeForced) != 0;
}

bool GameIntfPassModeLatched()
{
    return (Flags() & kPassModeLatched) != 0;
}

void GameIntfClearLatch()
{
    SetFlags(static_cast<uint8_t>(Flags() & ~kPassModeLatched));
}

uint8_t DefaultReceiverForButton(int32_t button)
{
    return button >= 0 && button < kPassButtons ? kDefaultReceivers[static_cast<size_t>(button)] : kNoButtonReceiver;
}

int32_t ButtonForDefaultReceiver(uint8_t playerIndex)
{
    for (int32_t button = 0; button < kPassButtons; ++button)
        if (kDefaultReceivers[static_cast<size_t>(button)] == playerIndex)
            return button;
    return kPassButtons;
}

uint8_t GameIntfReceiverForButton(int32_t button, bool allowWhenForced)
{
    if (button < 0 || button >= kPassButtons)
        return kNoButtonReceiver;
    // 1. The play's own receiver for the button.
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    uint8_t route = 0;
    uint8_t slot = PlayReceiverSlot(side, static_cast<size_t>(button), route);
    const FieldPlayer* player = slot != kNoButtonReceiver ? PlayerRecordAt(side, slot) : nullptr;
    if (slot == kNoButtonReceiver || route == 0) {
        // 2. On the line-up, and on a live play-action or screen play, the button's default receiver; once the ball
        // is snapped a default receiver who stays in to block is none.
        const PlayPhase phase = CurrentPlayPhase();
        const bool lineUp = phase == PlayPhase::PrePlay;
        if (lineUp || (phase == PlayPhase::DuringPlay && PlayTypeOffenseIs14()) || PlayTypeOffenseIs19()) {
            if (slot == kNoButtonReceiver)
                slot = DefaultReceiverForButton(button);
            if (player == nullptr)
                player = PlayerRecordAt(side, slot);
            if (!lineUp && player != nullptr &&
                AssignFind(AssignKind::Player, player->script.data(), kOpBlockAssignment, 0) != kAssignNotFound)
                slot = kNoButtonReceiver;
        } else {
            slot = kNoButtonReceiver;
        }
    }
    // 3. A forced pass mode chooses only where the caller allows it.
    if (GameIntfPassModeForced() && !allowWhenForced)
        slot = kNoButtonReceiver;
    // 4. The receiver must be one who may be thrown to, save on a play-action or screen play.
    if (PlayTypeOffenseIs14() || PlayTypeOffenseIs19() || player == nullptr || PlayerMayReceive(player))
        return slot;
    return kNoButtonReceiver;
}

}  // namespace match
