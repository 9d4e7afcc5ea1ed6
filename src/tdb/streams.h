// The streams that database images are read from and written to.
// A driver is made with its source or target, and serves one image between each Open and Close.
#pragma once

#include "tdb/result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace tdb {

enum class DbAccess { Read, Write };

class DbIoOps {
public:
    virtual ~DbIoOps() = default;

    /// `length` is that of the image to be written; 0 for reading.
    virtual DbResult Open(DbAccess access, size_t length) = 0;
    /// Writing drivers commit here.
    virtual DbResult Close() = 0;
    /// Both move all the bytes, or fail.
    virtual DbResult Read(std::span<uint8_t> bytes) = 0;
    virtual DbResult Write(std::span<const uint8_t> bytes) = 0;
    virtual DbResult Skip(size_t count) = 0;
};

/// A block of memory, which the image must fill exactly.
[[nodiscard]] std::unique_ptr<DbIoOps> DbMemorySource(std::span<const uint8_t> block);
[[nodiscard]] std::unique_ptr<DbIoOps> DbMemoryTarget(std::span<uint8_t> block);

/// A file of the game's file system. A written file replaces the old one only once it is whole.
[[nodiscard]] std::unique_ptr<DbIoOps> DbFileStream(std::string_view fileName);

/// An item of a resource file, which is left open or closed as it was found. A written image must have the item's size.
[[nodiscard]] std::unique_ptr<DbIoOps> DbResourceStream(std::string_view fileName, int32_t item);

}  // namespace tdb
