// The bytes in which a task in progress travels with a saved franchise: numbers lowest byte first, and records that
// begin with their 16-bit length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace franchise {

class StateWriter {
public:
    /// Integers, flags and enums, each in its own width.
    template <typename... Values>
    void Put(Values... values)
    {
        (PutNumber(static_cast<uint32_t>(values), sizeof(Values)), ...);
    }

    void PutRecord(std::span<const std::byte> record)
    {
        Put(static_cast<uint16_t>(record.size()));
        bytes_.insert(bytes_.end(), record.begin(), record.end());
    }

    [[nodiscard]] const std::vector<std::byte>& Bytes() const { return bytes_; }

private:
    void PutNumber(uint32_t number, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            bytes_.push_back(static_cast<std::byte>(number >> (8 * i)));
    }

    std::vector<std::byte> bytes_;
};

/// Past the end it reads zeros and empty records, and remembers that it has failed.
class StateReader {
public:
    explicit StateReader(std::span<const std::byte> bytes) : rest_(bytes) {}

    template <typename... Values>
    void Get(Values&... values)
    {
        ((values = static_cast<Values>(GetNumber(sizeof(Values)))), ...);
    }

    [[nodiscard]] std::span<const std::byte> GetRecord() { return Take(GetNumber(sizeof(uint16_t))); }
    [[nodiscard]] bool Failed() const { return failed_; }

private:
    std::span<const std::byte> Take(size_t size)
    {
        failed_ |= size > rest_.size();
        if (failed_)
            return {};
        const std::span<const std::byte> taken = rest_.first(size);
        rest_ = rest_.subspan(size);
        return taken;
    }

    uint32_t GetNumber(size_t size)
    {
        uint32_t number = 0;
        for (size_t i = 0; const std::byte byte : Take(size))
            number |= static_cast<uint32_t>(byte) << (8 * i++);
        return number;
    }

    std::span<const std::byte> rest_;
    bool failed_ = false;
};

}  // namespace franchise
