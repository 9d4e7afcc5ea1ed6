// The started flag that each core library keeps, with the two errors for a start or stop out of turn.
#pragma once

#include "core/last_error.h"

#include <utility>

namespace core {

class LibrarySwitch {
public:
    constexpr LibrarySwitch(ErrorCode alreadyStarted, ErrorCode notStarted)
        : alreadyStarted_(alreadyStarted), notStarted_(notStarted)
    {}

    ErrorCode Start() { return SetLastErrorCode(std::exchange(started_, true) ? alreadyStarted_ : ErrorCode::Ok); }
    ErrorCode Stop() { return SetLastErrorCode(std::exchange(started_, false) ? ErrorCode::Ok : notStarted_); }

private:
    ErrorCode alreadyStarted_;
    ErrorCode notStarted_;
    bool started_ = false;
};

}  // namespace core
