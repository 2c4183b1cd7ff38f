#!/usr/bin/python3
"""Prints the golden table of astro_cases_test.cpp (`golden[]`, used by
Chain.ReproducesAnIndependentEvaluationToTheBit): the Sun, the seven
planets and the Moon for three dates, evaluated here from the published
formulas, operation by operation and in the written order, in IEEE double
(Python's float, with the C library's sin, cos, atan2, ... underneath), with
none of the astronomy core's code.

Run from anywhere:  /usr/bin/python3 make_golden.py
and paste what it prints over the table.
"""
import math

D2R = 0.017453292519943295
R2D = 57.29577951308232

DATES = [
    (1583, 2, 28, 23.0, 59.0, 59.0),
    (2000, 1, 1, 12.0, 0.0, 0.0),
    (2468, 11, 5, 6.0, 30.0, 15.0),
]


def sind(x):
    return math.sin(x * D2R)


def cosd(x):
    return math.cos(x * D2R)


def reduce360(x):
    return x - math.floor(x / 360.0) * 360.0


def int32_div(a, b):
    """Division of 32-bit integers, truncating toward zero as C does."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def day_number(year, month, day, hour, minute, second):
    fraction = hour / 24.0 + minute / 1440.0
    fraction = fraction + second / 86400.0
    q1 = int32_div(month + 9, 12)
    q2 = int32_div(7 * (year + q1), 4)
    q3 = int32_div(275 * month, 9)
    n = 367 * year - q2 + day + q3 - 730530
    return float(n) + fraction


def sun_position(d):
    w = 4.70935E-5 * d + 282.9404
    e = 0.016709 - 1.151E-9 * d
    M = 0.9856002585 * d + 356.047
    L = w + M
    M = reduce360(M)
    L = reduce360(L)
    obliquity = 23.4393 - 3.563E-7 * d
    E = M + R2D * e * sind(M) * (1 + e * cosd(M))
    xv = cosd(E) - e
    yv = math.sqrt(1 - e * e) * sind(E)
    r = math.sqrt(xv * xv + yv * yv)
    v = math.atan2(yv, xv) * R2D
    lon = reduce360(v + w)
    xs = r * cosd(lon)
    ys = r * sind(lon)
    zs = 0.0
    xe = xs
    ye = ys * cosd(obliquity) - zs * sind(obliquity)
    ze = ys * sind(obliquity) + zs * cosd(obliquity)
    ra = reduce360(math.atan2(ye, xe) * R2D)
    dec = math.atan2(ze, math.sqrt(xe * xe + ye * ye)) * R2D
    return dict(M=M, L=L, obliquity=obliquity, r=r, xs=xs, ys=ys, zs=zs, ra=ra, dec=dec)


# Per planet: (constant, rate) of N, i, w, a, e, M; a negative rate is
# written as a subtraction, which IEEE arithmetic makes the same number.
ELEMENTS = {
    1: [(48.3313, 3.24587E-5), (7.0047, 5.0E-8), (29.1241, 1.01444E-5),
        (0.387098, 0.0), (0.205635, 5.59E-10), (168.6562, 4.0923344368)],
    2: [(76.6799, 2.4659E-5), (3.3946, 2.75E-8), (54.891, 1.38374E-5),
        (0.72333, 0.0), (0.006773, -1.302E-9), (48.0052, 1.6021302244)],
    3: [(49.5574, 2.11081E-5), (1.8497, -1.78E-8), (286.5016, 2.92961E-5),
        (1.523688, 0.0), (0.093405, 2.516E-9), (18.6021, 0.5240207766)],
    4: [(100.4542, 2.76854E-5), (1.303, -1.557E-7), (273.8777, 1.64505E-5),
        (5.20256, 0.0), (0.048498, 4.469E-9), (19.895, 0.0830853001)],
    5: [(113.6634, 2.3898E-5), (2.4886, -1.081E-7), (339.3939, 2.97661E-5),
        (9.55475, 0.0), (0.055546, -9.499E-9), (316.967, 0.0334442282)],
    6: [(74.0005, 1.3978E-5), (0.7733, 1.9E-8), (96.6612, 3.0565E-5),
        (19.18171, -1.55E-8), (0.047318, 7.45E-9), (142.5905, 0.011725806)],
    7: [(131.7806, 3.0173E-5), (1.77, -2.55E-7), (272.8461, -6.027E-6),
        (30.05826, 3.313E-8), (0.008606, 2.15E-9), (260.2471, 0.005995147)],
}


def linear(constant, rate, d):
    return constant + rate * d


def planet_elements(planet, d):
    N, i, w, a, e, M = (linear(c, k, d) for c, k in ELEMENTS[planet])
    return N, i, w, a, e, reduce360(M)


def solve_kepler(M, e):
    E0 = M + R2D * e * sind(M) * (1 + e * cosd(M))
    while True:
        E1 = E0 - (E0 - R2D * e * sind(E0) - M) / (1 - e * cosd(E0))
        if abs(E1 - E0) < 1E-8:
            return E1
        E0 = E1


def heliocentric_position(N, i, w, a, e, M):
    E = solve_kepler(M, e)
    xv = a * (cosd(E) - e)
    yv = math.sqrt(1 - e * e) * a * sind(E)
    r = math.sqrt(xv * xv + yv * yv)
    v = math.atan2(yv, xv)
    Nr, wr, ir = N * D2R, w * D2R, i * D2R
    u = v + wr
    xh = r * (math.cos(Nr) * math.cos(u) - math.sin(Nr) * math.sin(u) * math.cos(ir))
    yh = r * (math.sin(Nr) * math.cos(u) + math.cos(Nr) * math.sin(u) * math.cos(ir))
    zh = r * math.sin(u) * math.sin(ir)
    lon = math.atan2(yh, xh)
    lat = math.atan2(zh, math.sqrt(xh * xh + yh * yh))
    return r, lon, lat


# Perturbation terms: (corrected, sign, coefficient, function, k1, A1, k2, A2, c).
C = {
    2: 0.03490658503988659, 3: 0.05235987755982989, 6: 0.10471975511965978,
    20: 0.3490658503988659, 21: 0.3665191429188092, 32: 0.5585053606381855,
    33: 0.5759586531581288, 49: 0.8552113334772214, 52: 0.9075712110370514,
    67.6: 1.1798425743481666, 69: 1.2042771838760873,
}
TERMS = {
    4: [("lon", -1, 0.332, math.sin, 2, "j", 5, "s", -C[67.6]),
        ("lon", -1, 0.056, math.sin, 2, "j", 2, "s", +C[21]),
        ("lon", +1, 0.042, math.sin, 3, "j", 5, "s", +C[21]),
        ("lon", -1, 0.036, math.sin, 1, "j", 2, "s", None),
        ("lon", +1, 0.022, math.cos, 1, "j", 1, "s", None),
        ("lon", +1, 0.023, math.sin, 2, "j", 3, "s", +C[52]),
        ("lon", -1, 0.016, math.sin, 1, "j", 5, "s", -C[69])],
    5: [("lon", +1, 0.812, math.sin, 2, "j", 5, "s", -C[67.6]),
        ("lon", -1, 0.229, math.cos, 2, "j", 4, "s", -C[2]),
        ("lon", +1, 0.119, math.sin, 1, "j", 2, "s", -C[3]),
        ("lon", +1, 0.046, math.sin, 2, "j", 6, "s", -C[69]),
        ("lon", +1, 0.014, math.sin, 1, "j", 3, "s", +C[32]),
        ("lat", -1, 0.020, math.cos, 2, "j", 4, "s", -C[2]),
        ("lat", +1, 0.018, math.sin, 2, "j", 6, "s", -C[49])],
    6: [("lon", +1, 0.040, math.sin, 1, "s", 2, "u", +C[6]),
        ("lon", +1, 0.035, math.sin, 1, "s", 3, "u", +C[33]),
        ("lon", -1, 0.015, math.sin, 1, "j", 1, "u", +C[20])],
}


def term_argument(k1, a1, k2, a2, c):
    # A constant written "- c" is held as -c: adding it is the subtraction.
    x = k1 * a1 - k2 * a2
    return x if c is None else x + c


def perturb(planet, d, r, lon, lat):
    anomalies = {
        "j": reduce360(0.0830853001 * d + 19.895) * D2R,
        "s": reduce360(0.0334442282 * d + 316.967) * D2R,
        "u": reduce360(0.011725806 * d + 142.5905) * D2R,
    }
    value = {"lon": lon, "lat": lat}
    for corrected, sign, coefficient, function, k1, a1, k2, a2, c in TERMS.get(planet, []):
        x = function(term_argument(k1, anomalies[a1], k2, anomalies[a2], c)) * coefficient * D2R
        value[corrected] = value[corrected] + x if sign > 0 else value[corrected] - x
    return r, value["lon"], value["lat"]


def geocentric_position(r, lon, lat, sun):
    xh = math.cos(lat) * (math.cos(lon) * r)
    yh = math.cos(lat) * (math.sin(lon) * r)
    zh = math.sin(lat) * r
    xg = sun["xs"] + xh
    yg = sun["ys"] + yh
    zg = sun["zs"] + zh
    los = math.atan2(yg, xg)
    las = math.atan2(zg, math.sqrt(xg * xg + yg * yg))
    eps = sun["obliquity"] * D2R
    xe = xg
    ye = yg * math.cos(eps) - zg * math.sin(eps)
    ze = yg * math.sin(eps) + zg * math.cos(eps)
    ra = math.atan2(ye, xe) * R2D / 15.0
    ra = ra - math.floor(ra / 24.0) * 24.0
    dec = math.atan2(ze, math.sqrt(xe * xe + ye * ye)) * R2D
    R = math.sqrt(xe * xe + ye * ye + ze * ze)
    return dict(ra=ra, dec=dec, R=R, los=los, las=las)


# Per planet: the constant, then the phase terms of FV (degrees), added in
# this order; powers by repeated multiplication.
MAGNITUDE = {
    1: (-0.36, [lambda fv: 0.027 * fv, lambda fv: 2.2E-13 * (fv * fv * fv * fv * fv * fv)]),
    2: (-4.34, [lambda fv: 0.013 * fv, lambda fv: 4.2E-7 * (fv * fv * fv)]),
    3: (-1.51, [lambda fv: 0.016 * fv]),
    4: (-9.25, [lambda fv: 0.014 * fv]),
    5: (-9.0, [lambda fv: 0.044 * fv]),
    6: (-7.15, [lambda fv: 0.001 * fv]),
    7: (-6.9, [lambda fv: 0.001 * fv]),
}


def saturn_ring_term(d, los, las):
    ir = 0.4897393881096089
    Nr = (3.82E-5 * d + 169.51) * D2R
    B = math.asin(math.sin(las) * math.cos(ir) - math.cos(las) * math.sin(ir) * math.sin(los - Nr))
    return math.sin(B) * (1.2 * math.sin(B)) + (-2.6) * math.sin(abs(B))


def magnitude(planet, d, rs, r, g):
    R = g["R"]
    phase_angle = math.acos((r * r + R * R - rs * rs) / (2.0 * r * R))
    fv = R2D * phase_angle
    constant, phase_terms = MAGNITUDE[planet]
    m = math.log10(r * R) * 5.0 + constant
    for term in phase_terms:
        m = m + term(fv)
    if planet == 5:
        m = m + saturn_ring_term(d, g["los"], g["las"])
    return m


LONGITUDE_TERMS = [  # (coefficient, argument)
    (-1.274, lambda M, Ms, D, F: M - 2 * D), (+0.658, lambda M, Ms, D, F: 2 * D),
    (-0.186, lambda M, Ms, D, F: Ms), (-0.059, lambda M, Ms, D, F: 2 * M - 2 * D),
    (-0.057, lambda M, Ms, D, F: M - 2 * D + Ms), (+0.053, lambda M, Ms, D, F: M + 2 * D),
    (+0.046, lambda M, Ms, D, F: 2 * D - Ms), (+0.041, lambda M, Ms, D, F: M - Ms),
    (-0.035, lambda M, Ms, D, F: D), (-0.031, lambda M, Ms, D, F: M + Ms),
    (-0.015, lambda M, Ms, D, F: 2 * F - 2 * D), (+0.011, lambda M, Ms, D, F: M - 4 * D),
]
LATITUDE_TERMS = [
    (-0.173, lambda M, Ms, D, F: F - 2 * D), (-0.055, lambda M, Ms, D, F: M - F - 2 * D),
    (-0.046, lambda M, Ms, D, F: M + F - 2 * D), (+0.033, lambda M, Ms, D, F: F + 2 * D),
    (+0.017, lambda M, Ms, D, F: 2 * M + F),
]


def moon_position(d, sun):
    N = reduce360(125.1228 - 0.0529538083 * d)
    i = 5.1454
    w = reduce360(318.0634 + 0.1643573223 * d)
    a = 60.2666
    e = 0.0549
    M = reduce360(115.3654 + 13.0649929509 * d)
    Lm = N + w + M
    r, lon, lat = heliocentric_position(N, i, w, a, e, M)
    lon = lon * R2D
    lat = lat * R2D
    Ms, Ls, eps = sun["M"], sun["L"], sun["obliquity"]
    D = Lm - Ls
    F = Lm - N
    for coefficient, argument in LONGITUDE_TERMS:
        lon = lon + coefficient * sind(argument(M, Ms, D, F))
    lon = reduce360(lon)
    for coefficient, argument in LATITUDE_TERMS:
        lat = lat + coefficient * sind(argument(M, Ms, D, F))
    r = r + -0.58 * cosd(M - 2 * D)
    r = r + -0.46 * cosd(2 * D)
    r_au = r * 6378.0 / 149598000.0
    km = r_au * 149598000.0
    xg = r * cosd(lon) * cosd(lat)
    yg = r * sind(lon) * cosd(lat)
    zg = r * sind(lat)
    xe = xg
    ye = yg * cosd(eps) - zg * sind(eps)
    ze = yg * sind(eps) + zg * cosd(eps)
    ra = reduce360(math.atan2(ye, xe) * R2D)
    dec = math.atan2(ze, math.sqrt(xe * xe + ye * ye)) * R2D
    return ra, dec, km


def rows_for(date):
    d = day_number(*date)
    sun = sun_position(d)
    rows = [(sun["ra"], sun["dec"], sun["r"])]
    for planet in range(1, 8):
        r, lon, lat = perturb(planet, d, *heliocentric_position(*planet_elements(planet, d)))
        g = geocentric_position(r, lon, lat, sun)
        rows.append((g["ra"], g["dec"], magnitude(planet, d, sun["r"], r, g)))
    rows.append(moon_position(d, sun))
    return rows


def main():
    print("constexpr GoldenDate golden[] = {")
    for date in DATES:
        year, month, day, hour, minute, second = date
        print("    {%d, %d, %d, %d, %d, %d, {" % (year, month, day, hour, minute, second))
        for row in rows_for(date):
            print("        {" + ", ".join(repr(x) for x in row) + "},")
        print("    }},")
    print("};")


if __name__ == "__main__":
    main()
