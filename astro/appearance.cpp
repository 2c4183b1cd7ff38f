#include "astro/appearance.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"

namespace astro {
namespace {

// coefficient * FV^power, FV the phase angle in degrees.
struct PhaseTerm {
    double coefficient;
    int power;
};

// One planet's size and magnitude law: log10(r R) * 5 + constant + terms.
struct AppearanceRow {
    double diameter_at_1au;  // seconds of arc
    double constant;         // magnitudes
    int term_count;
    PhaseTerm terms[2];
    bool rings;              // adds saturn_ring_term
};

// Rows in planet order, Mercury (1) to Neptune (7).
constexpr AppearanceRow appearance_table[] = {
    {6.74, -0.36, 2, {{0.027, 1}, {2.2E-13, 6}}, false},
    {16.92, -4.34, 2, {{0.013, 1}, {4.2E-7, 3}}, false},
    {9.36, -1.51, 1, {{0.016, 1}, {0, 0}}, false},
    {196.94, -9.25, 1, {{0.014, 1}, {0, 0}}, false},
    {165.6, -9.0, 1, {{0.044, 1}, {0, 0}}, true},
    {65.8, -7.15, 1, {{0.001, 1}, {0, 0}}, false},
    {62.2, -6.9, 1, {{0.001, 1}, {0, 0}}, false},
};

constexpr int planet_count = sizeof appearance_table / sizeof appearance_table[0];

const AppearanceRow* row_of(PlanetId planet) {
    const int index = static_cast<int>(planet) - 1;
    if (index < 0 || index >= planet_count) return nullptr;
    return &appearance_table[index];
}

// x to a whole power by repeated multiplication, x * x * ... * x.
double power_of(double x, int power) {
    double p = x;
    for (int k = 1; k < power; ++k) p = p * x;
    return p;
}

}  // namespace

double diameter_at_1au(PlanetId planet) {
    const AppearanceRow* row = row_of(planet);
    return row ? row->diameter_at_1au : std::nan("");
}

double saturn_ring_term(double d, double los, double las) {
    const double ir = saturn_ring_inclination_rad;
    const double Nr = (saturn_ring_node_rate * d + saturn_ring_node_deg) * deg_to_rad;
    const double B = std::asin(std::sin(las) * std::cos(ir) -
                               std::cos(las) * std::sin(ir) * std::sin(los - Nr));
    return std::sin(B) * (1.2 * std::sin(B)) + (-2.6) * std::sin(std::fabs(B));
}

PlanetAppearance planet_appearance(PlanetId planet, double d, double rs, double r,
                                   double R, double los, double las) {
    PlanetAppearance a;
    const AppearanceRow* row = row_of(planet);
    if (!row) {
        const double nan = std::nan("");
        return {nan, nan, nan, nan, nan};
    }
    a.diameter = row->diameter_at_1au / R;
    a.elongation = clamped_acos((rs * rs + R * R - r * r) / (2.0 * rs * R)) * rad_to_deg;
    a.phase_angle = clamped_acos((r * r + R * R - rs * rs) / (2.0 * r * R));
    const double FV = rad_to_deg * a.phase_angle;
    a.illuminated = (std::cos(a.phase_angle) + 1) / 2.0 * 100.0;

    a.magnitude = std::log10(r * R) * 5.0 + row->constant;
    for (int k = 0; k < row->term_count; ++k) {
        const PhaseTerm& t = row->terms[k];
        a.magnitude = a.magnitude + t.coefficient * power_of(FV, t.power);
    }
    if (row->rings) a.magnitude = a.magnitude + saturn_ring_term(d, los, las);
    return a;
}

}  // namespace astro
