// The office's side of a head skivor out of work: the letters of the teams that offer him a job wait in his in-tray
// on the days he has to find one.
#pragma once

#include <cstdint>

namespace office {

/// Puts the job offers into the in-tray for the running task and tells how many there are: a set already drawn (or
/// kept by the save) comes back; on a day of looking for work without one, a new set is drawn.
int32_t OfficeSetUpJobOffers();
/// Whether the running task has offer letters waiting in the in-tray.
[[nodiscard]] bool OfficeJobOffersWaiting();

}  // namespace office
