/*
 * Passes the sort library's start and stop to one shared LibrarySwitch, whose result they return.
 */
#include "core/containers/sort.h"

#include "core/library_switch.h"

namespace core {
namespace {

LibrarySwitch library(ErrorCode::SortAlreadyStarted, ErrorCode::SortNotStarted);

}  // namespace

ErrorCode SortInit()
{
    return library.Start();
}

ErrorCode SortShutdown()
{
    return library.Stop();
}

}  // namespace core
