#include "console/sunrise.h"

#include <cmath>

namespace horizal {

namespace {

constexpr double pi = 3.141592;                // the almanac's value of pi
constexpr double deg_to_rad = pi / 180;         // 0.01745328888888889
constexpr double rad_to_deg = 180 / pi;         // 57.29579143313326
constexpr double zenith = 90.83;               // degrees: refraction and the Sun's radius
constexpr double degrees_per_hour = 15;
constexpr double rise_hour = 6;                 // local hour of the approximate sunrise
constexpr double set_hour = 18;                 // local hour of the approximate sunset
constexpr double hours_per_day = 24;
constexpr double full_circle = 360;             // degrees
constexpr double quadrant = 90;                // degrees
constexpr double mean_anomaly_per_day = 0.9856;   // degrees per day
constexpr double mean_anomaly_offset = 3.289;    // degrees
constexpr double centre_first = 1.916;          // degrees, equation of the centre, sin M
constexpr double centre_second = 0.02;          // degrees, equation of the centre, sin 2M
constexpr double longitude_offset = 282.634;    // degrees, perigee longitude + 180
constexpr double cos_obliquity = 0.91764;
constexpr double sin_obliquity = 0.39782;
constexpr double sidereal_hours_per_day = 0.06571;
constexpr double local_time_offset = 6.622;      // hours
constexpr double sixty = 60;

// UT of one event in hours (NaN without a rise or set), the Sun's right
// ascension in hours and its declination in degrees at that time.
struct SunEvent {
    double ut;
    double ra_hours;
    float dec;
};

// Sunrise (rising) or sunset of day n at longitude lng_hour (hours, east
// positive) and latitude (degrees).
SunEvent sun_event(float n, double lng_hour, double latitude, bool rising) {
    double t = n + ((rising ? rise_hour : set_hour) - lng_hour) / hours_per_day;
    double m = mean_anomaly_per_day * t - mean_anomaly_offset;
    double l = (degree_sin(float(m)) * centre_first + m) + degree_sin(float(2 * m)) * centre_second
               + longitude_offset;
    l = wrap_once(l, full_circle);

    double ra = degree_atan(float(cos_obliquity * degree_tan(float(l))));
    ra = wrap_once(ra, full_circle);
    // Put the right ascension into the same quadrant as the longitude.
    double lq = std::floor(l / quadrant) * quadrant;
    double raq = std::floor(ra / quadrant) * quadrant;
    ra = (lq - raq) + ra;
    ra = ra / degrees_per_hour;

    double sin_dec = degree_sin(float(l)) * sin_obliquity;
    double cos_dec = degree_cos(degree_asin(float(sin_dec)));
    double cos_h = (degree_cos(float(zenith)) - sin_dec * degree_sin(float(latitude)))
                   / (degree_cos(float(latitude)) * cos_dec);
    float angle = degree_acos(float(cos_h));
    double h = (rising ? full_circle - angle : angle) / degrees_per_hour;

    double local_mean_time = ((h + ra) - sidereal_hours_per_day * t) - local_time_offset;
    double ut = wrap_once(local_mean_time - lng_hour, hours_per_day);
    return {ut, ra, degree_asin(float(sin_dec))};
}

}  // namespace

float degree_sin(float x) { return float(std::sin(double(float(x * deg_to_rad)))); }
float degree_cos(float x) { return float(std::cos(double(float(x * deg_to_rad)))); }
float degree_tan(float x) { return float(std::tan(double(float(x * deg_to_rad)))); }

float degree_asin(float x) { return float(float(std::asin(double(x))) * rad_to_deg); }
float degree_acos(float x) { return float(float(std::acos(double(x))) * rad_to_deg); }
float degree_atan(float x) { return float(float(std::atan(double(x))) * rad_to_deg); }

double wrap_once(double v, double period) {
    if (v < 0) return v + period;
    if (v > period) return v - period;
    return v;
}

FloorSplit floor_split(double v) {
    double whole = std::floor(v);
    double f = (v - whole) * sixty;
    double minutes = std::floor(f);
    double seconds = std::floor((f - minutes) * sixty);
    return {whole, minutes, seconds};
}

float day_of_year(float year, float month, float day) {
    float n1 = std::floor(float(month * 275.0 / 9));
    float n2 = std::floor(float((month + 9.0) / 12));
    float q = std::floor(float(year / 4.0));
    float n3 = std::floor(float((year - q * 4.0 + 2) / 3)) + 1;
    return float(double(n1) - double(n2) * n3 + day - 30);
}

double whole_offset_hours(double offset) { return std::trunc(offset); }

SunriseTimes compute_sunrise(const SunriseInput& in) {
    float n = day_of_year(in.year, in.month, in.day);
    double lng_hour = in.longitude / degrees_per_hour;
    SunEvent rise = sun_event(n, lng_hour, in.latitude, true);
    SunEvent set = sun_event(n, lng_hour, in.latitude, false);
    double noon = (rise.ut + set.ut) / 2;

    SunriseTimes r;
    r.rise = floor_split(rise.ut);
    r.set = floor_split(set.ut);
    r.noon = floor_split(noon);
    double whole = whole_offset_hours(in.offset);
    r.local_rise_hour = whole + r.rise.whole + in.dst;
    r.local_set_hour = whole + r.set.whole + in.dst;
    r.local_noon_hour = whole + r.noon.whole + in.dst;
    r.rise_ra = floor_split(rise.ra_hours);
    r.set_ra = floor_split(set.ra_hours);
    r.rise_dec = floor_split(rise.dec);
    r.set_dec = floor_split(set.dec);
    return r;
}

}  // namespace horizal
