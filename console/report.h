// The seven lines of the sunrise/sunset report.
#pragma once
#include <string>
#include <vector>

#include "console/sunrise.h"

namespace horizal {

// Text of one whole number as the stream writes it ("-4", "23"), right-aligned
// in two places filled with "0" when padded ("05"); "--" for NaN.
std::string report_number(double value, bool padded);

// The report lines for the values of one pass, without line ends.
std::vector<std::string> report_lines(const SunriseTimes& t);

}  // namespace horizal
