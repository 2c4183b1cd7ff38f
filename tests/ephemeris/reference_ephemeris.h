// A second, separate working of the ephemeris formulas, written from their
// definitions for the tests: what the two dialogs should show for a date.
#pragma once

#include <string>
#include <vector>

namespace reference {

// The moment as the dialogs read it: date parts already whole numbers.
struct Moment {
    int year, month, day;
    double hour, minute, second;
};

// Days since 1999-12-31 0h UT.
double day_number(const Moment& m);

// Texts of Wandrel's outputs for planet 1..7, in the order written:
// 116 117 118 119 120 121 124 122 123 125.
std::vector<std::string> planet_texts(int planet, const Moment& m);

// Texts of the Moon tool's outputs, in the order written:
// 1023 1025 1032 1030 1031 1033 1018 1020.
std::vector<std::string> moon_texts(const Moment& m);

// The Moon's declination in degrees, to pick dates for the tests.
double moon_declination(const Moment& m);
// A planet's declination in degrees.
double planet_declination(int planet, const Moment& m);

}  // namespace reference
