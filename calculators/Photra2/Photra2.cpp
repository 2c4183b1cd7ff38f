// Light gathering power: how many times more light the aperture collects
// than a 7 mm dark-adapted pupil.
#include "platform/win32.h"
#include "dialog_shell/calculator.h"

namespace {

constexpr double eye_pupil = 7.0;  // mm, the dark-adapted pupil

// Diameter D (mm) → (D / 7)², squared by one multiplication; any D.
void light_gathering_power(const double* in, double* out) {
    const double diameter = in[0];  // mm
    const double ratio = diameter / eye_pupil;
    out[0] = ratio * ratio;
}

constexpr shell::CalculatorTool photra2 = {
    101,             // main template
    105, 104,        // Calculate, Exit
    {102}, 1,        // mirror diameter
    {{103, 0}}, 1,   // light gathering power, no decimals
    {102}, 1,        // the diameter may not be zero
    light_gathering_power,
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return shell::run_calculator<photra2>(instance);
}
