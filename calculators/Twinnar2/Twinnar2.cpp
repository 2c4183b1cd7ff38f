// Magnification needed to split a double star: 480 over the separation.
#include "platform/win32.h"
#include "dialog_shell/calculator.h"

namespace {

constexpr double splitting_constant = 480.0;  // magnification × arcseconds

// Separation s (arcseconds) → magnification 480 / s; s = 0 gives ±inf.
void splitting_magnification(const double* in, double* out) {
    const double separation = in[0];  // arcseconds
    out[0] = splitting_constant / separation;
}

constexpr shell::CalculatorTool twinnar2 = {
    101,             // main template
    105, 104,        // Calculate, Exit
    {102}, 1,        // angular separation
    {{103, 0}}, 1,   // magnification, no decimals
    {102}, 1,        // the separation may not be zero
    splitting_magnification,
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return shell::run_calculator<twinnar2>(instance);
}
