// Focal ratio: the telescope's focal length over its aperture.
#include "platform/win32.h"
#include "dialog_shell/calculator.h"

namespace {

// Focal length F (mm) and diameter D (mm) → F / D; D = 0 gives ±inf or nan.
void focal_ratio(const double* in, double* out) {
    const double focal_length = in[0];  // mm
    const double diameter = in[1];      // mm
    out[0] = focal_length / diameter;
}

constexpr shell::CalculatorTool ratiox2 = {
    100,             // main template
    106, 105,        // Calculate, Exit
    {102, 103}, 2,   // focal length, mirror diameter
    {{104, 1}}, 1,   // focal ratio, one decimal
    {103}, 1,        // the diameter may not be zero
    focal_ratio,
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return shell::run_calculator<ratiox2>(instance);
}
