// The office HUD's help line and what asks for it: hints by group and number, each turned into one or two localized
// texts, and the HUD's prompt mode. The line holds a main text and, above it, an optional second one. Whether the
// head skivor is being created and whether the season is fast-forwarding change some hints; the shell binds those
// two questions. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace office {
class OfficeEnvironment;
}

namespace office {

/// What Enter does to the object in focus, as the HUD's prompt names it.
enum class HudObjectPrompt : int32_t {
    Talk = 0,
    Computer = 1,
    Phone = 2,
    Reports = 3,
    None = 6,
    Trophy = 7,
    Television = 8,
    Notebook = 10,  ///< the war room's clipboard, which opens the draft notebook
};

/// What the HUD shows on its help line and how it prompts.
struct HudHelp {
    bool exists = false;
    /// Set with the hint of the hotspot in focus; none when the line was asked for by a hint of its own.
    std::optional<HudObjectPrompt> objectPrompt;
    std::string main;
    std::string upper;
    int32_t promptGroup = -1;  ///< the hint group whose prompt is up; -1 for none
    bool promptEnabled = false;
    int32_t mode = 0;
    uint8_t modeByte = 0;  ///< 255 in mode 1, 10 otherwise
    int32_t modePrompt = 23;
};

/// The two facts of the game that hints depend on.
struct HintQueries {
    bool (*creatingSkivor)() = nullptr;
    bool (*fastForwarding)() = nullptr;
};
void OfficeSetHintQueries(const HintQueries& queries);
/// Where a changed help line goes: the HUD that shows it. Unbound, the line is only kept.
using HintDisplay = void (*)(const HudHelp& help);
void OfficeSetHintDisplay(HintDisplay display);
/// Marks the HUD as there or gone; hints are shown only while it is there, and a new HUD starts with the hint of
/// the room's hotspot in focus, or with no line when none is.
void OfficeHudHelpSetExists(bool exists);

[[nodiscard]] HudHelp& OfficeHudHelp();
/// Shows the hint; with alsoPrompt, then the group's prompt, off while the skivor is being created and not at all
/// while the season fast-forwards. Nothing without a HUD.
void OfficeShowHint(int32_t group, int32_t number, bool alsoPrompt);
/// Shows the hint of the room's hotspot in focus as the single help line: the text of its prompt kind, or, for a
/// hotspot that the running task gave no prompt, the hint of the object itself (the computer, the in-tray, ...), so
/// that the user always reads what Enter will do; the HUD's prompt names what Enter does to it. Nothing without a
/// HUD.
void OfficeShowHotspotHint(const OfficeEnvironment& room);
/// The same for the current room.
void OfficeShowHotspotHint();
/// The text that OfficeShowHotspotHint shows for the room, cut to fit a buffer of that size (its last place kept for
/// the end of the text); empty for a size of 0.
[[nodiscard]] std::string OfficeHotspotHintText(const OfficeEnvironment& room, size_t size);
/// Stores a new mode and tells the HUD the current hotspot's prompt kind.
void OfficeSetHudMode(int32_t mode, int32_t currentPrompt);

}  // namespace office
