/*
 * Holds the chosen offer and the accepted offer's terms in one shared record, and answers the
 * other session queries with an empty, false or zero result.
 */
#include "pending/shell.h"

namespace pending {

std::vector<int32_t> InterviewCandidates()
{
    return {};
}

void InterviewCandidateRemove(int32_t) {}

bool SideVibrationSetting(int32_t)
{
    return false;
}

int32_t SkivorCreationStep()
{
    return 0;
}

namespace {
struct OfferChoice {
    uint8_t flag = 0;
    std::optional<int32_t> offer;
    std::optional<AcceptedOffer> accepted;
};
OfferChoice offerChoice;
}  // namespace

void SettingsStoreChosenOffer(uint8_t flag, int32_t offer)
{
    offerChoice.flag = flag;
    offerChoice.offer = offer;
}

std::optional<int32_t> SettingsChosenOffer()
{
    return offerChoice.offer;
}

void SettingsChosenOfferClear()
{
    // Resets the whole record, so the flag and the accepted terms go with the chosen offer and
    // both getters return nullopt afterwards.
    offerChoice = {};
}

void AcceptedOfferRecord(int32_t offer, int32_t salaryCents, int32_t years)
{
    offerChoice.accepted = AcceptedOffer{offer, salaryCents, years};
}

std::optional<AcceptedOffer> AcceptedOfferRecorded()
{
    return offerChoice.accepted;
}

}  // namespace pending
