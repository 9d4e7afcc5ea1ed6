#include "office/job_search.h"

#include "franchise/office/job_offers.h"
#include "franchise/season/season_manager.h"

#include <cstdio>

namespace office {
namespace {

bool OffersTask(franchise::TaskType type)
{
    return type == franchise::TaskType::Unemployed || type == franchise::TaskType::ReadOffers;
}

}  // namespace

int32_t OfficeSetUpJobOffers()
{
    const franchise::TaskType type = franchise::Season().GetTaskType();
    if (!OffersTask(type))
        return 0;
    // The save's set is read again every day of the search, so the letters of the first day are those of the last,
    // and those of a career that was loaded are its own.
    franchise::JobOffersClear(franchise::JobOfferSaveClear::Keep);
    franchise::DbResult result = franchise::JobOffersRestore();
    if (result == franchise::DbResult::Ok && !franchise::JobOffersExist() && type == franchise::TaskType::Unemployed)
        result = franchise::JobOffersDraw();
    if (result != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The job offers cannot be drawn (%d).\n", static_cast<int32_t>(result));
        franchise::JobOffersClear(franchise::JobOfferSaveClear::Keep);
        return 0;
    }
    return static_cast<int32_t>(franchise::JobOfferCount());
}

bool OfficeJobOffersWaiting()
{
    return franchise::SeasonIsActive() && OffersTask(franchise::Season().GetTaskType()) &&
           franchise::JobOffersExist() && franchise::JobOfferCount() > 0;
}

}  // namespace office
