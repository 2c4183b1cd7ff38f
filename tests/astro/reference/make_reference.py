#!/usr/bin/python3
"""Writes pyephem_1950_2050.txt: positions of the Sun, the planets and the
Moon from PyEphem for 300 dates from 1950 to 2050, the reference that
test_astro_accuracy compares the astronomy core with.

Run from this folder with Debian's python3-ephem:  /usr/bin/python3 make_reference.py
"""
import datetime
import math

import ephem

DATES = 300
FIRST = datetime.datetime(1950, 1, 1)
LAST = datetime.datetime(2050, 12, 31)
# Irregular steps in the time of day, so no body is always seen at one hour.
STEP = (LAST - FIRST) / (DATES - 1)

BODIES = [
    ("sun", ephem.Sun),
    ("mercury", ephem.Mercury),
    ("venus", ephem.Venus),
    ("mars", ephem.Mars),
    ("jupiter", ephem.Jupiter),
    ("saturn", ephem.Saturn),
    ("uranus", ephem.Uranus),
    ("neptune", ephem.Neptune),
    ("moon", ephem.Moon),
]


def main():
    with open("pyephem_1950_2050.txt", "w") as out:
        out.write("# PyEphem %s, geocentric, astrometric, mean equinox of date.\n"
                  % ephem.__version__)
        out.write("# year month day hour minute second body ra_deg dec_deg "
                  "distance_au elongation_deg illuminated_percent "
                  "diameter_arcsec magnitude\n")
        for k in range(DATES):
            t = FIRST + STEP * k + datetime.timedelta(seconds=(k * 7919) % 86400)
            t = t.replace(microsecond=0)
            when = ephem.Date((t.year, t.month, t.day, t.hour, t.minute, t.second))
            for name, make in BODIES:
                body = make()
                body.compute(when, epoch=when)
                out.write("%d %d %d %d %d %d %s %.6f %.6f %.9f %.4f %.4f %.4f %.3f\n" % (
                    t.year, t.month, t.day, t.hour, t.minute, t.second, name,
                    math.degrees(body.a_ra), math.degrees(body.a_dec),
                    body.earth_distance, abs(math.degrees(body.elong)),
                    body.phase, body.size, body.mag))


if __name__ == "__main__":
    main()
