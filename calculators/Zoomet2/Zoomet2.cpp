// Magnification: the telescope's focal length over the eyepiece's.
#include "platform/win32.h"
#include "dialog_shell/calculator.h"

namespace {

void magnification(const double* in, double* out) {
    const double telescope_focal_length = in[0];  // mm
    const double eyepiece_focal_length = in[1];   // mm
    out[0] = telescope_focal_length / eyepiece_focal_length;
}

constexpr shell::CalculatorTool zoomet2 = {
    100,         // main template
    106, 105,    // Calculate, Exit
    {102, 103}, 2,  // telescope and eyepiece focal lengths
    {{104, 0}}, 1,  // magnification, no decimals
    {103}, 1,       // the eyepiece may not be zero
    magnification,
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return shell::run_calculator<zoomet2>(instance);
}
