// Pseudo-random generators. A generator is a plain value, so it can sit in a state block or be copied for a replay.
// One seed always gives one sequence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

namespace core {

enum class RandKind : uint32_t { Congruential, Shuffled, Subtractive };

class RandGen {
public:
    /// The kind that the whole game uses.
    explicit RandGen(uint32_t seed = 0) : state_(Congruential{seed}) {}
    RandGen(RandKind kind, uint32_t seed);

    [[nodiscard]] RandKind Kind() const { return static_cast<RandKind>(state_.index()); }

    friend float RandFloat(RandGen& generator);
    friend size_t RandStateSize(const RandGen& generator);

private:
    struct Congruential {
        float Next();

        uint32_t state;
    };

    /// The minimal-standard multiplicative generator, with a shuffle table.
    struct Shuffled {
        explicit Shuffled(uint32_t seed);
        float Next();

        int32_t last = 0;
        std::array<int32_t, 32> table{};
        int32_t state;
    };

    /// Knuth's subtractive generator. Entry 0 of the values is unused.
    struct Subtractive {
        explicit Subtractive(uint32_t seed);
        float Next();

        uint32_t first = 0;
        uint32_t second = 31;
        std::array<int32_t, 56> values{};
    };

    std::variant<Congruential, Shuffled, Subtractive> state_;
};

/// Makes a generator in the default heap; null when that is full.
[[nodiscard]] RandGen* RandCreate(RandKind kind, uint32_t seed);
void RandDestroy(RandGen* generator);

/// A draw from [0, 1).
float RandFloat(RandGen& generator);

/// A draw from [0, n); 0 when n is not positive. It always takes one draw.
int32_t RandInt(RandGen& generator, int32_t n);

/// Copies the state of a generator of the same kind; false, with nothing copied, for any other kind.
[[nodiscard]] bool RandCopy(RandGen& destination, const RandGen& source);

/// The bytes that the generator's kind and state take.
[[nodiscard]] size_t RandStateSize(const RandGen& generator);

/// A seed from the cycle counter, which a test can set.
[[nodiscard]] uint32_t CpuCycleSeed();

}  // namespace core
