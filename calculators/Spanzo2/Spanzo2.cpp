// Maximum and minimum feasible magnification: twice and 0.13 times the
// aperture in millimetres.
#include "platform/win32.h"
#include "dialog_shell/calculator.h"

namespace {

constexpr double maximum_per_mm = 2.0;   // highest useful magnification per mm of aperture
constexpr double minimum_per_mm = 0.13;  // lowest useful magnification per mm of aperture

// Diameter D (mm) → maximum and minimum magnification; any D, 0 gives 0.
void magnification_range(const double* in, double* out) {
    const double diameter = in[0];  // mm
    out[0] = diameter * maximum_per_mm;
    out[1] = diameter * minimum_per_mm;
}

constexpr shell::CalculatorTool spanzo2 = {
    100,                  // main template
    106, 105,             // Calculate, Exit
    {102}, 1,             // mirror diameter
    {{103, 0}, {104, 0}}, 2,  // maximum, minimum, no decimals
    {102}, 1,             // the diameter may not be zero
    magnification_range,
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return shell::run_calculator<spanzo2>(instance);
}
