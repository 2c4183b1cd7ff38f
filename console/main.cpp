// Horizal: times of sunrise, sunset and solar noon on the console.
#include "console/dialogue.h"

int main() {
    horizal::run_dialogue();
    return 0;
}
