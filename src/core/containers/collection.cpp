#include "core/containers/collection.h"

#include "core/library_switch.h"

namespace core {
namespace {

LibrarySwitch library(ErrorCode::CollAlreadyStarted, ErrorCode::CollNotStarted);

}  // namespace

ErrorCode CollInit()
{
    return library.Start();
}

ErrorCode CollShutdown()
{
    return library.Stop();
}

}  // namespace core
