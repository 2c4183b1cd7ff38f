#include "astro/day_number.h"

#include "astro/constants.h"

namespace astro {
namespace {

// 32-bit signed sums and products that wrap instead of overflowing: the
// result of 32-bit two's-complement arithmetic, with no undefined behaviour.
std::int32_t wrap(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}
std::int32_t add(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t sub(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t mul(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace

double day_number(std::int32_t year, std::int32_t month, std::int32_t day,
                  double hour, double minute, double second) {
    double fraction = hour / hours_per_day + minute / minutes_per_day;
    fraction = fraction + second / seconds_per_day;

    // January and February count with the previous year (q1 = 0). The
    // divisors are positive, so C++ division truncates toward zero safely.
    const std::int32_t q1 = add(month, 9) / 12;
    const std::int32_t q2 = mul(7, add(year, q1)) / 4;
    const std::int32_t q3 = mul(275, month) / 9;
    const std::int32_t n =
        sub(add(add(sub(mul(367, year), q2), day), q3), day_number_epoch_offset);
    return static_cast<double>(n) + fraction;
}

}  // namespace astro
