/*
 * Packs the state of the providers in one table into a single run of bytes and unpacks it again.
 * Sizing, writing and reading walk that table in the same order, so a record starts at the sum of
 * the sizes above it, and no tag or length is added between records.
 */
#include "shell/saves/state_providers.h"

#include <cstdint>

#include "ui/help_topics.h"

namespace shell {

namespace {

// Both functions return the bytes they handled, and any count but `bytes` is taken as failure.
struct StateProvider {
    size_t bytes;
    size_t (*write)(std::span<uint8_t> buffer);
    size_t (*read)(std::span<const uint8_t> buffer);
};

/// The first-time help's seen bits follow a career, so that a loaded career does not show its help again.
constexpr StateProvider kProviders[] = {
    {ui::kFirstHelpStateBytes, ui::FirstHelpStateWrite, ui::FirstHelpStateRead},
};

}  // namespace

size_t StateProvidersSize()
{
    size_t total = 0;
    for (const StateProvider& provider : kProviders)
        total += provider.bytes;
    return total;
}

bool WriteStateProviders(std::span<std::byte> records)
{
    if (records.size() < StateProvidersSize())
        return false;
    size_t at = 0;
    for (const StateProvider& provider : kProviders) {
        const std::span<std::byte> record = records.subspan(at, provider.bytes);
        const auto bytes = std::span(reinterpret_cast<uint8_t*>(record.data()), record.size());
        if (provider.write(bytes) != provider.bytes)
            return false;
        at += provider.bytes;
    }
    return true;
}

bool ReadStateProviders(std::span<const std::byte> records)
{
    // Checked before the first read, so that a short buffer changes no provider and subspan stays
    // in range.
    if (records.size() < StateProvidersSize())
        return false;
    size_t at = 0;
    for (const StateProvider& provider : kProviders) {
        const std::span<const std::byte> record = records.subspan(at, provider.bytes);
        const auto bytes = std::span(reinterpret_cast<const uint8_t*>(record.data()), record.size());
        if (provider.read(bytes) != provider.bytes)
            return false;
        at += provider.bytes;
    }
    return true;
}

}  // namespace shell
