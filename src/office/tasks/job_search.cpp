#include "office/tasks/job_search.h"

#include "franchise/office/job_offers.h"
#include "franchise/season/season_manager.h"
#include "office/interaction/help_hints.h"

#include <cstdio>

namespace office {
namespace {

/// The hint shown as the offer letters of the year's end open.
constexpr int32_t kLettersHintGroup = 3;
constexpr int32_t kLettersHintNumber = 42;

bool OffersTask(franchise::TaskType type)
{
    return type == franchise::TaskType::Unemployed || type == franchise::TaskType::ReadOffers;
}

franchise::DbResult SetUp(franchise::TaskType type)
{
    // The save's set is read again every day of the search, so the letters of the first day are those of the last,
    // and those of a career that was loaded are its own.
    franchise::JobOffersClear(franchise::JobOfferSaveClear::Keep);
    if (type == franchise::TaskType::ReadOffers)
        return franchise::JobOffersFromUserRows();
    DB_TRY(franchise::JobOffersRestore());
    return franchise::JobOffersExist() ? franchise::DbResult::Ok : franchise::JobOffersDraw();
}

}  // namespace

int32_t OfficeSetUpJobOffers(franchise::OffersArrival arrival)
{
    const franchise::TaskType type = franchise::Season().GetTaskType();
    if (!OffersTask(type))
        return 0;
    const franchise::DbResult result = SetUp(type);
    if (result != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The job offers cannot be drawn (%d).\n", static_cast<int32_t>(result));
        franchise::JobOffersClear(franchise::JobOfferSaveClear::Keep);
        return 0;
    }
    const auto offers = static_cast<int32_t>(franchise::JobOfferCount());
    if (type == franchise::TaskType::ReadOffers && arrival == franchise::OffersArrival::Begin && offers > 0) {
        franchise::Screens().Request(franchise::ScreenId::OfferLetter, franchise::ScreenLevel::Main);
        OfficeShowHint(kLettersHintGroup, kLettersHintNumber, false);
    }
    return offers;
}

bool OfficeJobOffersWaiting()
{
    return franchise::SeasonIsActive() && OffersTask(franchise::Season().GetTaskType()) &&
           franchise::JobOffersExist() && franchise::JobOfferCount() > 0;
}

}  // namespace office
