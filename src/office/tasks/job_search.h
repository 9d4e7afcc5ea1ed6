// The office's side of a head skivor looking for work: the letters of the teams that offer him a job wait in his
// in-tray, on the days he has to find one and on the day that closes a year.
#pragma once

#include "franchise/season/hooks.h"

#include <cstdint>

namespace office {

/// Puts the job offers into the in-tray for the running task and tells how many there are. On a day of looking for
/// work a set already drawn (or kept by the save) comes back, and without one a new set is drawn. On the day that
/// closes a year the offers are those that teams have made the user's skivor, unless he already leads his team;
/// offers that have just arrived open their letters.
int32_t OfficeSetUpJobOffers(franchise::OffersArrival arrival);
/// Whether the running task has offer letters waiting in the in-tray.
[[nodiscard]] bool OfficeJobOffersWaiting();

}  // namespace office
