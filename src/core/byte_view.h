// A checked window over bytes laid out as a file or memory image states them: numbers at offsets, little-endian
// unless asked otherwise. Every read and write is checked against the window. One that falls outside gives 0 (or
// an empty window), changes nothing, and marks the view as failed, so that a reader can take a whole record and
// then ask once whether all of it was there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace core {

enum class ByteOrder { Little, Big };

/// Reverses the bytes of a number.
template <typename T>
constexpr T SwapBytes(T value)
{
    T swapped = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        swapped = static_cast<T>(swapped << 8 | ((value >> (8 * i)) & 0xFF));
    return swapped;
}

class ByteView {
public:
    ByteView() = default;
    explicit ByteView(std::span<std::byte> bytes) : bytes_(bytes) {}

    /// For bytes that are only read; the writing calls fail on such a view.
    static ByteView ReadOnly(std::span<const std::byte> bytes)
    {
        ByteView view(std::span(const_cast<std::byte*>(bytes.data()), bytes.size()));
        view.readOnly_ = true;
        return view;
    }

    [[nodiscard]] size_t Size() const { return bytes_.size(); }
    [[nodiscard]] bool Failed() const { return failed_; }
    void ClearFailure() const { failed_ = false; }

    /// Overflow-proof: true when [offset, offset + length) lies inside.
    [[nodiscard]] bool Holds(uint64_t offset, uint64_t length) const
    {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    [[nodiscard]] uint8_t U8(uint64_t offset) const { return Read<uint8_t>(offset, ByteOrder::Little); }
    [[nodiscard]] uint16_t U16(uint64_t offset, ByteOrder order = ByteOrder::Little) const
    {
        return Read<uint16_t>(offset, order);
    }
    [[nodiscard]] uint32_t U32(uint64_t offset, ByteOrder order = ByteOrder::Little) const
    {
        return Read<uint32_t>(offset, order);
    }

    bool SetU8(uint64_t offset, uint8_t value) const { return Write(offset, value, ByteOrder::Little); }
    bool SetU16(uint64_t offset, uint16_t value, ByteOrder order = ByteOrder::Little) const
    {
        return Write(offset, value, order);
    }
    bool SetU32(uint64_t offset, uint32_t value, ByteOrder order = ByteOrder::Little) const
    {
        return Write(offset, value, order);
    }

    /// The window [offset, offset + length); empty, and failed, when it does not lie inside.
    [[nodiscard]] ByteView Sub(uint64_t offset, uint64_t length) const
    {
        if (!Holds(offset, length)) {
            failed_ = true;
            return {};
        }
        ByteView part(bytes_.subspan(static_cast<size_t>(offset), static_cast<size_t>(length)));
        part.readOnly_ = readOnly_;
        return part;
    }

    /// From the offset to the end.
    [[nodiscard]] ByteView From(uint64_t offset) const
    {
        return Sub(offset, offset <= bytes_.size() ? bytes_.size() - offset : 0);
    }

    [[nodiscard]] std::span<const std::byte> Bytes() const { return bytes_; }

    /// Empty for a read-only view.
    [[nodiscard]] std::span<std::byte> MutableBytes() const { return readOnly_ ? std::span<std::byte>() : bytes_; }

    /// Where an offset of the window lies in memory; for telling apart views of one block.
    [[nodiscard]] const std::byte* Address() const { return bytes_.data(); }

private:
    template <typename T>
    T Read(uint64_t offset, ByteOrder order) const
    {
        if (!Holds(offset, sizeof(T))) {
            failed_ = true;
            return 0;
        }
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return order == ByteOrder::Big ? SwapBytes(value) : value;
    }

    template <typename T>
    bool Write(uint64_t offset, T value, ByteOrder order) const
    {
        if (readOnly_ || !Holds(offset, sizeof(T))) {
            failed_ = true;
            return false;
        }
        const T stored = order == ByteOrder::Big ? SwapBytes(value) : value;
        std::memcpy(bytes_.data() + offset, &stored, sizeof(T));
        return true;
    }

    std::span<std::byte> bytes_;
    bool readOnly_ = false;
    mutable bool failed_ = false;
};

}  // namespace core
