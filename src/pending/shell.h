// Stand-ins for what the shell's session keeps and hands to the franchise and the screens before the shell's own
// parts hold it.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pending {

/// The skivors whom the user has asked to interview, as the session keeps them; none yet.
std::vector<int32_t> InterviewCandidates();
void InterviewCandidateRemove(int32_t skivor);

/// A side's vibration setting (0 home, 1 away); off until the side settings exist.
[[nodiscard]] bool SideVibrationSetting(int32_t side);

/// The step that the head skivor's creation has reached; the creation's steps are not written yet, so it is 0.
[[nodiscard]] int32_t SkivorCreationStep();

/// The franchise settings' chosen offer and the accepted offer's terms, which the franchise flow will keep and act
/// on; only kept.
void SettingsStoreChosenOffer(uint8_t flag, int32_t offer);
/// The offer last chosen (its place in the letters, from 1), until it is cleared for a new career.
[[nodiscard]] std::optional<int32_t> SettingsChosenOffer();
void SettingsChosenOfferClear();
void AcceptedOfferRecord(int32_t offer, int32_t salaryCents, int32_t years);
struct AcceptedOffer {
    int32_t offer = 0;
    int32_t salaryCents = 0;
    int32_t years = 0;
};
[[nodiscard]] std::optional<AcceptedOffer> AcceptedOfferRecorded();

}  // namespace pending
