#include "pending/franchise_season.h"

namespace pending {

uint32_t OfficeEnabledButtons()
{
    constexpr uint32_t kAllNineteenButtons = (1u << 19) - 1;
    return kAllNineteenButtons;
}

bool TaskTypeIconMarked(int32_t)
{
    return false;
}

bool OwnerGoalsOpen(int32_t)
{
    return true;
}

void OwnerGoalsClose() {}

std::vector<OwnerGoal> OwnerGoals()
{
    return {};
}

void OfferTaskRowsSettle() {}

void MarkSkivorForCall(int32_t) {}

bool CalendarInFreeAgencyPeriod()
{
    return false;
}

LaterAnswerSlot NegotiationLaterAnswerSlot()
{
    return LaterAnswerSlot::None;
}

bool TenderPeriodCurrent()
{
    return false;
}

bool OfferSheetPeriodCurrent()
{
    return false;
}

void AnswerCallSchedule(int32_t, int32_t) {}

std::vector<core::ListedRecord*> CareerStateObjects()
{
    return {};
}

std::vector<tdb::DbResult (*)()> ModeCacheLoadHooks()
{
    return {};
}

std::vector<void (*)()> ModeCacheReleaseHooks()
{
    return {};
}

}  // namespace pending
