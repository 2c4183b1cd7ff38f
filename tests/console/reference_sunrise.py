# Independent computation of the sunrise/sunset report, from the published
# steps, used to make the table of sunrise_test.cpp. Reads lines
# "year month day longitude latitude offset y|n" and prints seven report
# lines for each. Single precision by packing into 32-bit floats.
import math, struct, sys
def f32(x):
    try: return struct.unpack('f', struct.pack('f', x))[0]
    except OverflowError: return math.copysign(math.inf, x)
def fl(x): return float(math.floor(x)) if math.isfinite(x) else x
D2R = 3.141592/180; R2D = 180/3.141592
def dsin(x): return f32(math.sin(f32(f32(x)*D2R)))
def dcos(x): return f32(math.cos(f32(f32(x)*D2R)))
def dtan(x): return f32(math.tan(f32(f32(x)*D2R)))
def inv(fn, x):
    try: a = f32(fn(f32(x)))
    except ValueError: a = math.nan
    return f32(a*R2D)
def wrap(v, p):
    if v < 0: return v + p
    if v > p: return v - p
    return v
def split(v):
    u = fl(v); f = (v-u)*60; m = fl(f); s = fl((f-m)*60); return u, m, s
def event(N, lh, lat, rising):
    t = N + ((6 if rising else 18) - lh)/24
    M = 0.9856*t - 3.289
    L = (dsin(f32(M))*1.916 + M) + dsin(f32(2*M))*0.02 + 282.634
    L = wrap(L, 360)
    RA = inv(math.atan, f32(0.91764*dtan(f32(L))))
    RA = wrap(RA, 360)
    RA = (fl(L/90)*90 - fl(RA/90)*90) + RA
    RA = RA/15
    sd = dsin(f32(L))*0.39782
    cd = dcos(inv(math.asin, f32(sd)))
    ch = (dcos(f32(90.83)) - sd*dsin(f32(lat)))/(dcos(f32(lat))*cd)
    a = inv(math.acos, f32(ch))
    H = (360 - a)/15 if rising else a/15
    T = ((H + RA) - 0.06571*t) - 6.622
    UT = wrap(T - lh, 24)
    return UT, RA, inv(math.asin, f32(sd))
def report(year, month, day, lng, lat, off, dst):
    year, month, day = f32(year), f32(month), f32(day)
    N1 = fl(f32(month*275/9)); N2 = fl(f32((month+9)/12))
    Q = fl(f32(year/4)); N3 = fl(f32((year - Q*4 + 2)/3)) + 1
    N = f32(N1 - N2*N3 + day - 30)
    lh = lng/15
    r = event(N, lh, lat, True); s = event(N, lh, lat, False)
    noon = (r[0] + s[0])/2
    w = float(math.trunc(off))
    def num(v, pad):
        if math.isnan(v): return '--'
        t = '%g' % v
        return t.rjust(2, '0') if pad else t
    def tl(head, hpad, ut):
        h, m, _ = split(ut); lo = w + h + dst
        return f"{head}{num(h, hpad)}:{num(m,1)} UT - this is {num(lo,1)}:{num(m,1)} in local time."
    ra = lambda head, v: "%s%sh%sm%ss" % ((head,) + tuple(num(x,0) for x in split(v)))
    de = lambda head, v: "%s%sd %s'%s''" % ((head,) + tuple(num(x,0) for x in split(v)))
    return [tl("The Sun will rise at approx. ", 1, r[0]), tl("The Sun will set at approx. ", 1, s[0]),
            ra("The Sun's RA at sunrise will be approx. ", r[1]), ra("The Sun's RA at sunset will be approx. ", s[1]),
            de("The Sun's Dec at sunrise will be approx. ", r[2]), de("The Sun's Dec at sunset will be approx. ", s[2]),
            tl("Solar noon occurs at approx. ", 0, noon)]
if __name__ == '__main__':
    for line in sys.stdin:
        y, mo, d, lng, lat, off, dst = line.split()
        print('\n'.join(report(float(y), float(mo), float(d), float(lng), float(lat), float(off), 1.0 if dst == 'y' else 0.0)))
