#include "match/engine/kicking/play_kind.h"

#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"

#include <array>
#include <cstring>

namespace match {
namespace {

constexpr uint8_t kKickOffCommand = 45;
constexpr uint8_t kPlaceKickCommand = 54;
constexpr uint8_t kPuntCommand = 55;
constexpr uint8_t kOnsideOperand = 3;
/// The last play's result code of a safety, after which the kick is a free kick.
constexpr int8_t kSafetyResult = -2;

constexpr size_t kEntryCommands = 10;
using EntryCommands = std::array<AssignmentCommand, kEntryCommands>;

/// The commands of the player's entry in his side's current play list; false without one.
bool EntryOf(const FieldPlayer& player, EntryCommands& commands)
{
    PlayRecord* play = TeamPlayList(player.team);
    if (play == nullptr)
        return false;
    if (player.index >= kFormationPositions)
        return false;
    commands = PlayListEntry(*play, player.index).commands;
    return true;
}

uint8_t OpcodeOf(const AssignmentCommand& command)
{
    return command.bytes[0] & kAssignOpcodeMask;
}

/// The first of the side's eleven players (index order) whose ball role is not the ordinary one; null when none.
FieldPlayer* FirstBallRolePlayerOf(uint8_t side)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(side, index);
        if (player != nullptr && PlayerBallRole(*player) != PlayKind::Scrimmage)
            return player;
    }
    return nullptr;
}

FieldPlayer* FirstBallRolePlayer()
{
    return FirstBallRolePlayerOf(static_cast<uint8_t>(ScrimSnapOffenseSide()));
}

/// The kicking player: the one the during-play phase kept in live play, else the first with a ball role.
FieldPlayer* KickingPlayer()
{
    if (CurrentPlayPhase() == PlayPhase::DuringPlay)
        return DuringPlayBallRolePlayer();
    return FirstBallRolePlayer();
}

}  // namespace

PlayKind PlayerBallRole(const FieldPlayer& player)
{
    EntryCommands commands{};
    if (!EntryOf(player, commands))
        return PlayKind::Scrimmage;
    const AssignmentCommand& first = commands[0];
    // A stored assignment ends at the command that carries the last mark; nothing of it follows that one.
    const bool hasSecond = (first.bytes[0] & kAssignLastMark) == 0;
    if (hasSecond && OpcodeOf(commands[1]) == kKickOffCommand)
        return PlayKind::KickBehind;
    switch (OpcodeOf(first)) {
    case kKickOffCommand:
        if (first.bytes[1] == kOnsideOperand)
            return PlayKind::OnsideKick;
        if (ScrimLastResultKind() == kSafetyResult)
            return PlayKind::SafetyFreeKick;
        return PlayKind::KickOff;
    case kPlaceKickCommand:
        return PlayKind::PlaceKick;
    case kPuntCommand:
        return PlayKind::Punt;
    default:
        return PlayKind::Scrimmage;
    }
}

PlayKind CurrentPlayKind()
{
    if (CurrentPlayPhase() == PlayPhase::DuringPlay)
        return static_cast<PlayKind>(DuringPlayKind());
    const FieldPlayer* player = FirstBallRolePlayer();
    return player != nullptr ? PlayerBallRole(*player) : PlayKind::Scrimmage;
}

PlayKind SidePlayKind(uint8_t side)
{
    const FieldPlayer* player = FirstBallRolePlayerOf(side);
    return player != nullptr ? PlayerBallRole(*player) : PlayKind::Scrimmage;
}

bool IsPlayKindSet()
{
    return CurrentPlayKind() != PlayKind::Scrimmage;
}

FieldPlayer* BallRolePlayer()
{
    return FirstBallRolePlayer();
}

PlayKind PlayBallRole()
{
    const FieldPlayer* player = BallRolePlayer();
    return player != nullptr ? PlayerBallRole(*player) : PlayKind::Scrimmage;
}

bool SpecialPlayerMirrors()
{
    return false;
}

uint8_t CurrentPlayKindVariant()
{
    const PlayKind kind = CurrentPlayKind();
    if (kind != PlayKind::PlaceKick && kind != PlayKind::Punt)
        return 0;
    const FieldPlayer* kicker = KickingPlayer();
    if (kicker == nullptr)
        return 0;
    EntryCommands commands{};
    return EntryOf(*kicker, commands) ? commands[0].bytes[1] : 0;
}

}  // namespace match
