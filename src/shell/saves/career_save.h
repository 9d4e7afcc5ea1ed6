// The game's two streamed kinds of save. A career holds the settings, the user's profile, the franchise, the state
// blob of the running season and the two playbook databases, padded to the kind's fixed size, behind a summary of 48
// bytes that the load screen shows. An online roster holds the league; the export kind has no parts. The season's own
// state comes through hooks, so that a save can be made of whatever runs the season.
#pragma once

#include "saves/career_summary.h"
#include "saves/save_kinds.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace shell {

/// The user's skivor as the franchise has him now; the ranking is built for the purpose and released.
[[nodiscard]] saves::CareerSummary CareerSummaryNow(uint32_t playSeconds);

/// What the season adds to a career, and what a load must reset before the franchise's tables are replaced.
struct CareerStateHooks {
    saves::StateBlobPart::Writer writeState;
    saves::StateBlobPart::Reader readState;
    std::function<void()> resetForLoad;
    /// Once every part has been taken in; false fails the load.
    std::function<bool()> afterLoad;
};

/// The career's state blob as the game writes and reads it: the record list of the season's and the office's state
/// objects, the first-time help's seen bits and the user's staff and career session, in their fixed order. The load's
/// reset and last step are left to the caller.
[[nodiscard]] CareerStateHooks CareerStateBlobHooks();

/// The blob's hooks with the load's reset and last step of the open franchise's mode: the season and the session start
/// over before the tables are replaced, and the mode's after-load then starts the franchise's subsystems on the loaded
/// tables (the overall weights, the league structure, the phase). Without that last step, what they read before the
/// load stays.
[[nodiscard]] CareerStateHooks CareerLoadHooks();

/// Play time is counted from here; a career load moves the start so that the saved time goes on.
void PlayTimeStart();
[[nodiscard]] uint32_t PlayTimeSeconds();

/// The career export: the career's summary with the season and the user team's names, in one raw record that fills
/// the export kind's whole second part. It starts with a mark and a version, and a checksum covers what follows, so
/// that a damaged or foreign file is refused as a whole.
struct CareerExport {
    static constexpr size_t kPlaceLength = 16;
    static constexpr size_t kNicknameLength = 18;

    saves::CareerSummary summary;
    int32_t seasonYear = 0;
    std::string teamPlace;
    std::string teamNickname;

    /// False when `out` is shorter than the record.
    bool Write(std::span<std::byte> out) const;
    /// None when the bytes carry no intact export of this version.
    [[nodiscard]] static std::optional<CareerExport> Read(std::span<const std::byte> in);
};
/// The running career as an export; none without a user skivor.
[[nodiscard]] std::optional<CareerExport> CareerExportNow();

/// The kinds that the save-data client registers as 0, 1 and 2: the career, the league of an online roster, and the
/// career export, which streams nothing of its own and writes its one record raw.
[[nodiscard]] std::unique_ptr<saves::StreamingSaveKind> SaveFileCareerCreate(CareerStateHooks hooks);
[[nodiscard]] std::unique_ptr<saves::StreamingSaveKind> SaveFileLeagueCreate();
[[nodiscard]] std::unique_ptr<saves::SaveKind> SaveFileThirdCreate();

}  // namespace shell
