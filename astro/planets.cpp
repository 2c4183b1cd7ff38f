#include "astro/planets.h"

#include <cmath>

#include "astro/angles.h"

namespace astro {
namespace {

// Rows in planet order, Mercury (1) to Neptune (7).
constexpr LinearElements element_table[] = {
    {{48.3313, 3.24587E-5}, {7.0047, 5.0E-8}, {29.1241, 1.01444E-5},
     {0.387098, 0}, {0.205635, 5.59E-10}, {168.6562, 4.0923344368}},
    {{76.6799, 2.4659E-5}, {3.3946, 2.75E-8}, {54.891, 1.38374E-5},
     {0.72333, 0}, {0.006773, -1.302E-9}, {48.0052, 1.6021302244}},
    {{49.5574, 2.11081E-5}, {1.8497, -1.78E-8}, {286.5016, 2.92961E-5},
     {1.523688, 0}, {0.093405, 2.516E-9}, {18.6021, 0.5240207766}},
    {{100.4542, 2.76854E-5}, {1.303, -1.557E-7}, {273.8777, 1.64505E-5},
     {5.20256, 0}, {0.048498, 4.469E-9}, {19.895, 0.0830853001}},
    {{113.6634, 2.3898E-5}, {2.4886, -1.081E-7}, {339.3939, 2.97661E-5},
     {9.55475, 0}, {0.055546, -9.499E-9}, {316.967, 0.0334442282}},
    {{74.0005, 1.3978E-5}, {0.7733, 1.9E-8}, {96.6612, 3.0565E-5},
     {19.18171, -1.55E-8}, {0.047318, 7.45E-9}, {142.5905, 0.011725806}},
    {{131.7806, 3.0173E-5}, {1.77, -2.55E-7}, {272.8461, -6.027E-6},
     {30.05826, 3.313E-8}, {0.008606, 2.15E-9}, {260.2471, 0.005995147}},
};

constexpr int planet_count = sizeof element_table / sizeof element_table[0];

}  // namespace

OrbitalElements planet_elements(PlanetId planet, double d) {
    const int index = static_cast<int>(planet) - 1;
    if (index < 0 || index >= planet_count) {
        const double nan = std::nan("");
        return {nan, nan, nan, nan, nan, nan};
    }
    OrbitalElements el = elements_at(element_table[index], d);
    el.M = reduce360(el.M);
    return el;
}

}  // namespace astro
