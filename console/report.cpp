#include "console/report.h"

#include <cmath>
#include <cstdio>

namespace horizal {

namespace {

constexpr int padded_width = 2;
const char* const no_value = "--";  // a time of a Sun that does not rise or set

std::string padded(double v) { return report_number(v, true); }
std::string plain(double v) { return report_number(v, false); }

// "<head>hh:mm UT - this is HH:mm in local time." with the given hour texts.
std::string time_line(const std::string& head, const std::string& hour, double minutes,
                      double local_hour) {
    return head + hour + ":" + padded(minutes) + " UT - this is " + padded(local_hour) + ":"
           + padded(minutes) + " in local time.";
}

std::string ra_line(const std::string& head, const FloorSplit& ra) {
    return head + plain(ra.whole) + "h" + plain(ra.minutes) + "m" + plain(ra.seconds) + "s";
}

std::string dec_line(const std::string& head, const FloorSplit& dec) {
    return head + plain(dec.whole) + "d " + plain(dec.minutes) + "'" + plain(dec.seconds) + "''";
}

}  // namespace

// As the C++ stream writes a double by default (six significant digits,
// "%g"), right-aligned and filled with '0' to the width when padded.
std::string report_number(double value, bool padded) {
    if (std::isnan(value)) return no_value;
    char text[48];
    std::snprintf(text, sizeof text, "%.6g", value);
    std::string out = text;
    if (padded && out.size() < size_t(padded_width)) out.insert(0, size_t(padded_width) - out.size(), '0');
    return out;
}

std::vector<std::string> report_lines(const SunriseTimes& t) {
    return {
        time_line("The Sun will rise at approx. ", padded(t.rise.whole), t.rise.minutes,
                  t.local_rise_hour),
        time_line("The Sun will set at approx. ", padded(t.set.whole), t.set.minutes,
                  t.local_set_hour),
        ra_line("The Sun's RA at sunrise will be approx. ", t.rise_ra),
        ra_line("The Sun's RA at sunset will be approx. ", t.set_ra),
        dec_line("The Sun's Dec at sunrise will be approx. ", t.rise_dec),
        dec_line("The Sun's Dec at sunset will be approx. ", t.set_dec),
        time_line("Solar noon occurs at approx. ", plain(t.noon.whole), t.noon.minutes,
                  t.local_noon_hour),
    };
}

}  // namespace horizal
