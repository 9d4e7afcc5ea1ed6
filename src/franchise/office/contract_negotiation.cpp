#include "franchise/office/contract_negotiation.h"

#include <memory>
#include <new>

namespace franchise {
namespace {

struct NegotiationState {
    std::unique_ptr<ContractNegotiation> record;
};
NegotiationState state;

}  // namespace

void ContractNegotiationCreate()
{
    if (state.record)
        return;
    std::unique_ptr<ContractNegotiation> record(new (std::nothrow) ContractNegotiation);
    if (!record)
        return;
    record->Reset();
    state.record = std::move(record);
}

void ContractNegotiationDestroy()
{
    state.record.reset();
}

ContractNegotiation* ContractNegotiationCurrent()
{
    return state.record.get();
}

}  // namespace franchise
