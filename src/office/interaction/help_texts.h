// The texts of the office bar's context help: for each help context (the object or situation in focus, 0..21) a
// title and a text for the bar's help panel, and a shorter hint for the office's help line. Context 20 is the draft:
// its title and text are built for the prospect on the draft screen and the team on the clock, with the scouted
// ranges that team has of him. A context outside the tables leaves the caller's text as it was.
#pragma once

#include "franchise/data/db.h"

#include <cstdint>
#include <string>

namespace office {

inline constexpr int32_t kHelpContexts = 22;
inline constexpr int32_t kDraftClipboardContext = 7;
inline constexpr int32_t kDraftHelpContext = 20;
inline constexpr int32_t kNoHelpContext = 23;

/// Each writes the context's localized text into `out` and returns true; other contexts leave `out` unchanged.
bool OfficeHelpTitle(int32_t context, std::string& out);
/// The title of the object in focus in the current room, by its help context; empty when nothing is in focus.
[[nodiscard]] std::string OfficeFocusedCaption();
bool OfficeHelpText(int32_t context, std::string& out);
bool OfficeHintText(int32_t context, std::string& out);

/// The draft's help panel for one prospect: the title names who is picking ("YOU'RE ON THE CLOCK" for the user's
/// team), and the text has six lines: position and name, college, then the overall and three ratings that matter
/// at his position, each as the low and high end of what the picking team's scouts report (127 when unknown).
struct DraftHelp {
    std::string title;
    std::string text;
};
[[nodiscard]] DraftHelp OfficeDraftHelp(franchise::PlayerId player, franchise::TeamId picking);
/// The same for the prospect that the draft screen shows now: the staff's candidate while a team is on the clock,
/// else the player just taken, with the team that took him.
[[nodiscard]] DraftHelp OfficeDraftHelpNow();

}  // namespace office
