// True field of view: the eyepiece's apparent field over the magnification.
#include "platform/win32.h"
#include "dialog_shell/calculator.h"

namespace {

// Apparent field A (degrees) and magnification M → true field A / M in
// degrees; M = 0 gives ±inf or nan.
void true_field(const double* in, double* out) {
    const double apparent_field = in[0];  // degrees
    const double magnification = in[1];   // times
    out[0] = apparent_field / magnification;
}

constexpr shell::CalculatorTool skypatch2 = {
    101,             // main template
    106, 105,        // Calculate, Exit
    {102, 103}, 2,   // apparent field, magnification
    {{104, 1}}, 1,   // true field, one decimal
    {102}, 1,        // only the apparent field is checked for zero
    true_field,
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return shell::run_calculator<skypatch2>(instance);
}
