/*
 * Both calls return at once and keep no state.
 */
#include "pending/franchise_office.h"

namespace pending {

void OfficeModuleWork(std::string_view, bool) {}

void OfficeSkivorStaffSetUp() {}

}  // namespace pending
