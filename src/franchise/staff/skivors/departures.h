// The skivors who leave the league each year. Every departure is listed in OCRI; it is carried out at once or, while
// departures are being scheduled, entered in CRTS for one of the next two days.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/calendar.h"

#include <functional>

namespace franchise {

/// CRRE.
enum class DepartureReason : int32_t { Age, LosingSeasons, LongTenure, Titles, LostFinals };

enum class DepartureTiming { Immediate, Scheduled };
void DepartureTimingSet(DepartureTiming timing);

/// Told of every departure that is scheduled; a failure stops the step.
using DepartureObserver = std::function<DbResult(TeamId team, SkivorId skivor, Slot slot)>;
void DepartureObserverSet(DepartureObserver observer);

DbResult SkivorDepartureRecord(SkivorId skivor, DepartureReason reason);
/// `retired` tells whether he has gone to the archive already.
DbResult SkivorDepartureSchedule(SkivorId skivor, bool& retired);

DbResult DeparturesByAge();
DbResult DeparturesByLosingRuns();
DbResult DeparturesByTenure(int32_t season);
DbResult DeparturesByRecentRecord(int32_t season);
/// The four checks, in that order, each departure carried out at once.
DbResult DepartureChecksRun();
/// The same for that season, each departure scheduled for one of the next two days.
DbResult DepartureChecksScheduled(int32_t season);
DbResult DepartureRecordsClear();

/// Whether the league can spare him: he is not the user's, and his post has more skivors than there are teams.
DbResult SkivorRoleSurplus(SkivorId skivor, bool& surplus);
/// Retires him to the archive, if the league can spare him.
DbResult SkivorSurplusRetire(SkivorId skivor, bool& retired);

}  // namespace franchise
