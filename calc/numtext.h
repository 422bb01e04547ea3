// The short way of the report's numbers: the numbers of most lines, written
// inline where a line is built. Everything else goes to WriteNumLong.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kv::detail {

extern std::atomic<char> gDecimalSeparator;

// 10^N for N = 0 .. 30, as the nearest doubles.
inline constexpr std::array<double, 31> kTenTo{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                               1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21,
                                               1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30};

// Every number the short path of WriteNum leaves: decimals outside 0 - 7, 10^8
// units or more, near a half unit, not finite.
char* WriteNumLong(char* out, int decimals, double x);

// Number of decimal digits of v (0 for 0).
inline int DigitCount(std::uint64_t v)
{
    static constexpr std::array<std::uint64_t, 20> kPowers = [] {
        std::array<std::uint64_t, 20> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    const int n = (std::bit_width(v | 1) * 1233) >> 12;  // about log10(2^bits)
    return n + (v >= kPowers[n] ? 1 : 0);
}

// The four decimal digits of each n < 10^4, leading zeros included, as the
// characters of a 32-bit word in memory order (first digit in the lowest
// byte of this little-endian machine).
extern const std::array<std::uint32_t, 10000> kFourDigits;

// The eight decimal digits of v < 10^8 in the same way, in a 64-bit word:
// two look-ups. A report's formatting is bound by the instructions it runs;
// these are fewer than splitting the digits by arithmetic, and the 40-storey
// report took about 13 % less time (the table is 40 KiB, mostly in cache).
inline std::uint64_t EightDigits(std::uint64_t v)
{
    const auto v32 = static_cast<std::uint32_t>(v);
    return kFourDigits[v32 / 10000] | std::uint64_t{kFourDigits[v32 % 10000]} << 32;
}

// Writes `units` < 10^8 (x * 10^decimals rounded to a whole number, decimals
// < 8) at `out` with the decimal separator placed `decimals` digits from the
// right, at least one digit before it, and returns the end. The digits and
// the separator are placed by shifts and written as two words, without a
// branch on their count; up to 16 bytes at `out` are overwritten.
inline char* WriteShortFixed(char* out, std::uint64_t units, int decimals, char separator)
{
    static_assert(std::endian::native == std::endian::little);
    const int shown = std::max(DigitCount(units), decimals + 1);
    const int whole = shown - decimals;
    const std::uint64_t digits = EightDigits(units) >> (8 * (8 - shown));
    // digits >> 8 * whole, in two steps as whole may be 8
    const std::uint64_t fraction = (digits >> (4 * whole)) >> (4 * whole);
    const std::uint64_t tail = static_cast<unsigned char>(separator) | fraction << 8;
    std::memcpy(out, &digits, 8);
    std::memcpy(out + whole, &tail, 8);
    return out + shown + (decimals > 0 ? 1 : 0);
}

// Adding 2^52 rounds a non-negative double below 2^52 to the nearest whole
// number, which the low 52 bits of the sum then hold, and subtracting it
// again gives that number exactly. Away from a half unit this is the
// rounding; at a tie the callers' margins send the value the long way.
inline constexpr double kTwoTo52 = 0x1p52;
inline std::uint64_t LowBits52(double shifted) { return std::bit_cast<std::uint64_t>(shifted) & ((1ULL << 52) - 1); }

}  // namespace kv::detail

namespace kv {

// Writes FormatNum(decimals, x) at `out`, where kMaxNumLength bytes must be
// free, and returns the end of the text. Always inlined: a report line holds
// up to a dozen numbers, and with a call for each the 40-storey report took
// about 3 % longer.
[[gnu::always_inline]] inline char* WriteNum(char* out, int decimals, double x)
{
    using namespace detail;
    // The common case, most of a report: fewer than 8 decimals, fewer than 10^8
    // units and more than 10^-4 of a unit away from a half unit. That margin
    // is at least the 1e-12 of the value that WriteNumLong keeps for the same
    // rounding, so the digits are the same.
    if (static_cast<unsigned>(decimals) < 8) {
        const double scaled = std::fabs(x) * kTenTo[static_cast<unsigned>(decimals)];
        const double shifted = scaled + kTwoTo52;
        const double nearest = shifted - kTwoTo52;
        if (scaled < 99999999.0 && std::fabs(scaled - nearest) < 0.5 - 1e-4) {
            const std::uint64_t units = LowBits52(shifted);
            *out = '-';
            out += x < 0 && units != 0 ? 1 : 0;
            return WriteShortFixed(out, units, decimals, gDecimalSeparator.load(std::memory_order_relaxed));
        }
    }
    return WriteNumLong(out, decimals, x);
}

}  // namespace kv
