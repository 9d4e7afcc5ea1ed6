// The game's two help facilities, which share the "HP" family of text ids. The help browser offers a two-level tree
// of topics: the user picks a group, then a topic, and the screen shows its title and body from the output buffers.
// The first-time help shows a popup once per topic, the first time the user reaches a screen, an office task or a
// match situation; which topics and screen helps were seen is kept as bits that are saved with the game state.
// Main thread only. Topics run 0..166; anything above has no cell, is never seen and shows nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/containers/record_list.h"
#include "ui/screens/overlay_bridge.h"

namespace ui {

inline constexpr int32_t kFirstHelpTopicCount = 167;
/// What a topic kind without a first-time topic maps to.
inline constexpr int32_t kNoFirstHelpTopic = 167;
inline constexpr int32_t kScreenHelpCount = 26;
/// What a screen without a screen help maps to.
inline constexpr int32_t kNoScreenHelp = 26;
inline constexpr size_t kHelpTitleBytes = 128;
inline constexpr size_t kHelpBodyBytes = 2048;
/// The bytes of seen bits that the game state saves: the topic bits, then the screen-help word.
inline constexpr size_t kFirstHelpStateBytes = 25;

// The browser.

/// Back to the root group, no topic shown; always true.
bool HelpBrowserReset();
/// 0 without a current group.
[[nodiscard]] int32_t HelpBrowserChildCount();
/// Hides a shown topic, else goes up to the parent group; false at the root with no topic shown.
bool HelpBrowserBack();
/// The name of the current group's child; empty for an index outside the group. At most `size - 1` characters.
[[nodiscard]] std::string HelpChildText(int32_t index, size_t size);
/// Writes a child's title, body and extra value into the output, whatever its kind.
void HelpShowChild(int32_t index);
/// A link enters its group; a topic is shown. An index outside the group changes nothing.
void HelpSelectChild(int32_t index);
/// Set when a link or a step back made a group current, cleared when a topic is shown or the browser is reset;
/// reading it clears nothing.
[[nodiscard]] bool HelpBrowserInGroup();
/// Whether a topic of the current group is shown.
[[nodiscard]] bool HelpTopicShown();
/// Copy the output texts into a buffer, always terminated, cut to the buffer.
void TutorialBodyText(std::span<char> buffer);
void TutorialTitleText(std::span<char> buffer);
[[nodiscard]] int32_t TutorialItemNumber();
/// Every write of the output texts sets the flag; the reader clears it.
[[nodiscard]] uint8_t TutorialTextChanged();
void TutorialSetTextChanged(uint8_t changed);

// First-time help.

[[nodiscard]] int32_t FirstHelpKindTopic(int32_t kind);
/// The screen help of a screen id, kNoScreenHelp for none.
[[nodiscard]] int32_t ScreenHelpIndex(int32_t screenId);
/// A topic's seen bit, with no folding; false above the last topic.
[[nodiscard]] bool FirstHelpTopicSeen(int32_t topic);
/// Shows an unseen topic's popup; the topic counts as seen once the popup closes. A topic without help shows none.
void FirstHelpShowTopic(int32_t topic);
/// Shows an unseen topic's popup with the caller's listener, and counts it as seen at once.
void FirstHelpShowTopicOnce(int32_t topic, GenPopResultCallback listener);
/// Shows the topic's popup whether it was seen or not, and marks nothing.
void FirstHelpShowTopicAlways(int32_t topic);
/// The information popup of a topic kind, seen or not.
void FirstHelpInfoForKind(int32_t kind);
/// Whether the first-time topic of a kind was seen.
[[nodiscard]] bool FirstHelpSeen(int32_t kind);
/// Shows the first-time topic of a kind unless it was seen; its close marks it and hands the match back to its
/// play call.
void FirstHelpAsk(int32_t kind);
/// The close of the popup that `FirstHelpAsk` showed.
void FirstHelpAskListener(uint8_t answer);
/// Whether the screen's help was seen; false for a screen without one.
[[nodiscard]] bool ScreenHelpNeeded(int32_t screenId);
/// Sets or clears a screen's seen bit; nothing for a screen without a help.
void ScreenHelpMark(int32_t screenId, bool seen);
/// Forgets every seen topic and screen help, as a new game state begins.
void FirstHelpSeenReset();
/// The seen bits into and out of the game state's buffer; both answer kFirstHelpStateBytes, or 0 when the buffer is
/// too small (nothing is then written or read).
size_t FirstHelpStateWrite(std::span<uint8_t> buffer);
size_t FirstHelpStateRead(std::span<const uint8_t> buffer);
/// The seen bits as one record of a career's saved state, so that a loaded career does not show its help again.
[[nodiscard]] core::ListedRecord& FirstHelpRecord();

// The front end's attract mode.

/// Counts an idle frame of the front end; the 900th starts the attract mode and counting begins again.
void AttractIdleTick();
void AttractIdleReset();
[[nodiscard]] int32_t AttractIdleCount();

/// The label of the first two file types ("CAREER", "ROSTER"), cut to `size - 1` characters; any other type writes
/// nothing and answers the type minus one, else the label's length.
int32_t FileTypeLabel(int32_t fileType, std::span<char> buffer);

}  // namespace ui
