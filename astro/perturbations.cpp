#include "astro/perturbations.h"

#include <cmath>

#include "astro/constants.h"

namespace astro {
namespace {

enum class Anomaly { Mj, Ms, Mu };
enum class Target { lon, lat };
enum class Fn { sin, cos };

// sign * coefficient (degrees) * fn(k1 * A1 - k2 * A2 + c), c in radians.
struct Term {
    PlanetId planet;
    Target target;
    double sign;
    double coefficient;
    Fn fn;
    double k1;
    Anomaly a1;
    double k2;
    Anomaly a2;
    double c;
};

// Constant angles of the arguments, held in radians.
constexpr double c2 = 0.03490658503988659;    // 2 degrees
constexpr double c3 = 0.05235987755982989;    // 3 degrees
constexpr double c6 = 0.10471975511965978;    // 6 degrees
constexpr double c20 = 0.3490658503988659;    // 20 degrees
constexpr double c21 = 0.3665191429188092;    // 21 degrees
constexpr double c32 = 0.5585053606381855;    // 32 degrees
constexpr double c33 = 0.5759586531581288;    // 33 degrees
constexpr double c49 = 0.8552113334772214;    // 49 degrees
constexpr double c52 = 0.9075712110370514;    // 52 degrees
constexpr double c67_6 = 1.1798425743481666;  // 67.6 degrees
constexpr double c69 = 1.2042771838760873;    // 69 degrees

using P = PlanetId;
using A = Anomaly;
using T = Target;

// Applied in this order to the running longitude or latitude.
constexpr Term terms[] = {
    {P::Jupiter, T::lon, -1, 0.332, Fn::sin, 2, A::Mj, 5, A::Ms, -c67_6},
    {P::Jupiter, T::lon, -1, 0.056, Fn::sin, 2, A::Mj, 2, A::Ms, c21},
    {P::Jupiter, T::lon, +1, 0.042, Fn::sin, 3, A::Mj, 5, A::Ms, c21},
    {P::Jupiter, T::lon, -1, 0.036, Fn::sin, 1, A::Mj, 2, A::Ms, 0},
    {P::Jupiter, T::lon, +1, 0.022, Fn::cos, 1, A::Mj, 1, A::Ms, 0},
    {P::Jupiter, T::lon, +1, 0.023, Fn::sin, 2, A::Mj, 3, A::Ms, c52},
    {P::Jupiter, T::lon, -1, 0.016, Fn::sin, 1, A::Mj, 5, A::Ms, -c69},

    {P::Saturn, T::lon, +1, 0.812, Fn::sin, 2, A::Mj, 5, A::Ms, -c67_6},
    {P::Saturn, T::lon, -1, 0.229, Fn::cos, 2, A::Mj, 4, A::Ms, -c2},
    {P::Saturn, T::lon, +1, 0.119, Fn::sin, 1, A::Mj, 2, A::Ms, -c3},
    {P::Saturn, T::lon, +1, 0.046, Fn::sin, 2, A::Mj, 6, A::Ms, -c69},
    {P::Saturn, T::lon, +1, 0.014, Fn::sin, 1, A::Mj, 3, A::Ms, c32},
    {P::Saturn, T::lat, -1, 0.020, Fn::cos, 2, A::Mj, 4, A::Ms, -c2},
    {P::Saturn, T::lat, +1, 0.018, Fn::sin, 2, A::Mj, 6, A::Ms, -c49},

    {P::Uranus, T::lon, +1, 0.040, Fn::sin, 1, A::Ms, 2, A::Mu, c6},
    {P::Uranus, T::lon, +1, 0.035, Fn::sin, 1, A::Ms, 3, A::Mu, c33},
    {P::Uranus, T::lon, -1, 0.015, Fn::sin, 1, A::Mj, 1, A::Mu, c20},
};

// Mean anomaly of a planet of the element table, reduced, in radians.
double mean_anomaly_rad(PlanetId planet, double d) {
    return planet_elements(planet, d).M * deg_to_rad;
}

}  // namespace

HeliocentricPosition perturb(PlanetId planet, double d, HeliocentricPosition position) {
    const double anomaly[] = {mean_anomaly_rad(P::Jupiter, d),
                              mean_anomaly_rad(P::Saturn, d),
                              mean_anomaly_rad(P::Uranus, d)};
    for (const Term& t : terms) {
        if (t.planet != planet) continue;
        // A missing constant (0) leaves the argument's value unchanged.
        const double arg = t.k1 * anomaly[static_cast<int>(t.a1)] -
                           t.k2 * anomaly[static_cast<int>(t.a2)] + t.c;
        const double f = t.fn == Fn::sin ? std::sin(arg) : std::cos(arg);
        const double change = t.sign * (f * t.coefficient * deg_to_rad);
        double& value = t.target == T::lon ? position.lon : position.lat;
        value = value + change;
    }
    return position;
}

}  // namespace astro
