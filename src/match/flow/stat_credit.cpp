#include "match/flow/stat_credit.h"

namespace match {
namespace {

struct StatCreditModule {
    /// While the challenge review recredits an overturned play, its challengeable events stand for their rulings.
    bool stopping = false;
};
StatCreditModule credit;

}  // namespace

bool CreditStoppingMode()
{
    return credit.stopping;
}

}  // namespace match
