// The injury notice of the match's HUD: the team and player of the last injury told, and its two lines, "QB J. DOE"
// and "KNEE SPRAIN INJ 2 WEEKS" (or "... INJ PLAYING" for one who plays on, "... INJ OUT" when no length is known). A
// notice is shown for 15 seconds of match time; it is gone as soon as the player is no longer hurt, or only for a few
// plays. There is one notice; the injuries' module clears it as it starts and as it shuts down. Main thread only.
#pragma once

#include "franchise/data/ids.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace match {

/// Whether the notice was built for an injured player (Shown) or has been cleared.
enum class InjuryNoticeState : int32_t { Active = 0, Shown = 1, Cleared = 2 };

struct InjuryNotice {
    franchise::PlayerId player = franchise::kNoPlayer;
    franchise::TeamId team = franchise::kNoTeam;
    InjuryNoticeState state = InjuryNoticeState::Cleared;
    int32_t counter = -1;  ///< the elapsed-time timer's count at which the notice ends; -1 cleared
    std::string line1;
    std::string line2;
};
/// Each line holds at most this many characters.
inline constexpr size_t kInjuryNoticeLine = 19;
/// Seconds of match time that a notice is shown.
inline constexpr int32_t kInjuryNoticeSeconds = 15;

/// The match's notice.
[[nodiscard]] InjuryNotice& TheInjuryNotice();
void InjuryNoticeClear(InjuryNotice& notice);
/// Builds the two lines of the notice's player; false when he has no injury in the match.
bool InjuryNoticeBuild(InjuryNotice& notice);
/// Tells the injury of a player of a team; false, with the notice cleared, when there is nothing to tell.
bool InjuryNoticeSet(franchise::TeamId team, franchise::PlayerId player);
/// Whether a notice stands: its player is still hurt in the match, and not just for a few plays (a notice that no
/// longer holds is dropped).
[[nodiscard]] bool InjuryNoticeActive();
/// The two lines, each cut to its size; false when no notice is active.
bool InjuryNoticeLines(std::string& line1, size_t size1, std::string& line2, size_t size2);
/// Clears an active notice whose time is up.
void InjuryNoticeExpire();
/// Both sides' HUDs show the injury.
void RequestInterrupt4BothSides();

}  // namespace match
