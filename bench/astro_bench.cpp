// Benchmark of the astronomy core: the cost of one planet position (Sun,
// elements, orbit, perturbations, geocentric position, appearance) and of one
// Moon position, against the floor set by libm: the same libm calls with the
// same arguments, replayed alone. The program is linked with the libm
// functions the core calls wrapped (-Wl,--wrap=...), so one pass records them.
//   orrerix_astro_bench [--markdown FILE]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/astro.h"
#include "report.h"

// The wrapped libm functions: each call is recorded while recording is on.
#define ORRERIX_LIBM_FUNCTIONS(X) \
    X(sin) X(cos) X(tan) X(asin) X(acos) X(atan) X(sqrt) X(floor) X(log10) X(exp) X(log)

namespace {

enum class Op : unsigned char {
#define ORRERIX_OP(f) f,
    ORRERIX_LIBM_FUNCTIONS(ORRERIX_OP) atan2, pow, fmod, sincos
#undef ORRERIX_OP
};

struct Call {
    Op op;
    double x, y;
};

bool recording = false;
std::vector<Call> calls;

void record(Op op, double x, double y = 0) {
    if (recording) calls.push_back({op, x, y});
}

}  // namespace

extern "C" {
#define ORRERIX_WRAP(f)                   \
    double __real_##f(double);            \
    double __wrap_##f(double x) {         \
        record(Op::f, x);                 \
        return __real_##f(x);             \
    }
ORRERIX_LIBM_FUNCTIONS(ORRERIX_WRAP)
#undef ORRERIX_WRAP
#define ORRERIX_WRAP2(f)                      \
    double __real_##f(double, double);        \
    double __wrap_##f(double x, double y) {   \
        record(Op::f, x, y);                  \
        return __real_##f(x, y);              \
    }
ORRERIX_WRAP2(atan2) ORRERIX_WRAP2(pow) ORRERIX_WRAP2(fmod)
#undef ORRERIX_WRAP2
void __real_sincos(double, double*, double*);
void __wrap_sincos(double x, double* s, double* c) {
    record(Op::sincos, x);
    __real_sincos(x, s, c);
}
}

namespace {

double now_ns() {
    using namespace std::chrono;
    return duration<double, std::nano>(steady_clock::now().time_since_epoch()).count();
}

volatile double sink;

// Days from the epoch of the elements spread over two centuries.
std::vector<double> days() {
    std::vector<double> d;
    for (int k = 0; k < 512; ++k) d.push_back(-36500 + k * 142.73);
    return d;
}

double planet(double d, int p) {
    using namespace astro;
    const SunPosition sun = sun_position(d);
    const auto id = static_cast<PlanetId>(p);
    const HeliocentricPosition position = perturb(id, d, heliocentric_position(planet_elements(id, d)));
    const GeocentricPosition geo = geocentric_position(position, sun);
    const PlanetAppearance looks = planet_appearance(id, d, sun.r, position.r, geo.R, geo.los, geo.las);
    return geo.ra + geo.dec + looks.magnitude;
}

double moon(double d, int) {
    const astro::MoonPosition m = astro::moon_position(d, astro::sun_position(d));
    return m.ra + m.dec;
}

double replay(const std::vector<Call>& list) {
    double sum = 0, s = 0, c = 0;
    for (const Call& k : list) {
        switch (k.op) {
#define ORRERIX_REPLAY(f) \
    case Op::f: sum += __real_##f(k.x); break;
            ORRERIX_LIBM_FUNCTIONS(ORRERIX_REPLAY)
#undef ORRERIX_REPLAY
            case Op::atan2: sum += __real_atan2(k.x, k.y); break;
            case Op::pow: sum += __real_pow(k.x, k.y); break;
            case Op::fmod: sum += __real_fmod(k.x, k.y); break;
            case Op::sincos: __real_sincos(k.x, &s, &c); sum += s + c; break;
        }
    }
    return sum;
}

struct Cost {
    double ns = 0, floor_ns = 0, libm_calls = 0;
};

// Nanoseconds per position, best of several passes over all days (and
// planets), with the floor measured the same way.
Cost measure(double (*position)(double, int), int first, int last) {
    const std::vector<double> d = days();
    const double count = double(d.size()) * (last - first + 1);
    calls.clear();
    recording = true;
    for (double day : d)
        for (int p = first; p <= last; ++p) sink = position(day, p);
    recording = false;
    const std::vector<Call> recorded = calls;
    Cost cost{1e300, 1e300, double(recorded.size()) / count};
    for (int pass = 0; pass < 30; ++pass) {
        double t0 = now_ns();
        for (double day : d)
            for (int p = first; p <= last; ++p) sink = position(day, p);
        double t1 = now_ns();
        sink = replay(recorded);
        double t2 = now_ns();
        cost.ns = std::min(cost.ns, (t1 - t0) / count);
        cost.floor_ns = std::min(cost.floor_ns, (t2 - t1) / count);
    }
    return cost;
}

}  // namespace

int main(int argc, char** argv) {
    std::string markdown;
    for (int k = 1; k + 1 < argc; ++k)
        if (std::string(argv[k]) == "--markdown") markdown = argv[++k];
    std::string table =
        "## Astronomy core\n\nBest of 30 passes over 512 dates; the libm floor replays the same libm calls "
        "with the same arguments.\n\n"
        "| position | ns | libm floor, ns | ratio | libm calls |\n|---|---|---|---|---|\n";
    const struct {
        const char* name;
        double (*position)(double, int);
        int first, last;
    } kinds[] = {{"planet (any of the seven)", planet, 1, 7}, {"Moon", moon, 0, 0}};
    for (const auto& kind : kinds) {
        Cost c = measure(kind.position, kind.first, kind.last);
        char row[160];
        std::snprintf(row, sizeof row, "| %s | %.0f | %.0f | %.2f | %.0f |\n", kind.name, c.ns, c.floor_ns,
                      c.ns / c.floor_ns, c.libm_calls);
        table += row;
    }
    table += "\n";
    return report_table(table, markdown, argv[0]);
}
