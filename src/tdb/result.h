// The status of every database operation.
#pragma once

#include <cstdint>

namespace tdb {

enum class [[nodiscard]] DbResult : int32_t{
    Ok = 0,
};

}  // namespace tdb
