// Exit pupil: the aperture over the magnification.
#include "platform/win32.h"
#include "dialog_shell/calculator.h"

namespace {

// Diameter D (mm) and magnification M → exit pupil D / M in mm; M = 0 gives
// ±inf or nan.
void exit_pupil(const double* in, double* out) {
    const double diameter = in[0];       // mm
    const double magnification = in[1];  // times
    out[0] = diameter / magnification;
}

constexpr shell::CalculatorTool pupillo2 = {
    101,             // main template
    106, 105,        // Calculate, Exit
    {102, 103}, 2,   // mirror diameter, magnification
    {{104, 1}}, 1,   // exit pupil, one decimal
    {103}, 1,        // the magnification may not be zero
    exit_pupil,
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return shell::run_calculator<pupillo2>(instance);
}
