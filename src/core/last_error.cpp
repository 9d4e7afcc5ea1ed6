/*
 * Keeps one error code per thread, handed back as it is set so that callers can return it
 * directly, and ends the program on internal errors.
 */
#include "core/last_error.h"

#include <cstdio>
#include <cstdlib>

namespace core {
namespace {

thread_local ErrorCode lastError = ErrorCode::Ok;

}  // namespace

ErrorCode SetLastErrorCode(ErrorCode code)
{
    return lastError = code;
}

ErrorCode GetLastErrorCode()
{
    return lastError;
}

void Panic(std::string_view what)
{
    std::fprintf(stderr, "Internal error: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace core
