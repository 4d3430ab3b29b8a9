#!/usr/bin/env python3
"""Writes tracks/sample_run.gpx, the demo's recorded outdoor run: two laps of a 400 m-radius
circle in Beijing's Olympic park at about 5:30 per km (one fix a second, 5 km), with a 40 s stand
at 2.6 km, one fix thrown 300 m off at 3.5 km and a stretch of weak signal at 4.2 km.
Deterministic: run it again and the file is the same."""
import math, os, random

random.seed(2026)
lat0, lon0, r = 40.0130, 116.3900, 400.0
m_per_deg_lat = 111132.0
m_per_deg_lon = 111320.0 * math.cos(math.radians(lat0))
speed = 1000.0 / 330.0
t0 = 1778000000  # 2026-05-05 16:53:20 UTC
pts, s, t, stood, thrown = [], 0.0, 0, False, False
while s < 5000.0:
    a = s / r
    x, y = r * math.sin(a), r - r * math.cos(a)
    x += random.uniform(-0.8, 0.8)
    y += random.uniform(-0.8, 0.8)
    hdop = 1.0 + random.uniform(0, 0.6)
    if 4200 <= s < 4260:
        hdop = 30.0
    if not thrown and s >= 3500:
        thrown = True
        x += 300.0
    pts.append((lat0 + y / m_per_deg_lat, lon0 + x / m_per_deg_lon, 45.0 + 3 * math.sin(a), t, hdop))
    t += 1
    if not stood and s >= 2600:
        stood = True
        for _ in range(40):
            pts.append((lat0 + y / m_per_deg_lat + random.uniform(-3e-6, 3e-6), lon0 + x / m_per_deg_lon,
                        45.0 + 3 * math.sin(a), t, hdop))
            t += 1
    s += speed * random.uniform(0.92, 1.08)

out = ['<?xml version="1.0" encoding="UTF-8"?>',
       '<gpx version="1.1" creator="zestrel" xmlns="http://www.topografix.com/GPX/1/1">',
       '<trk><name>sample run</name><trkseg>']
for lat, lon, ele, dt, hdop in pts:
    tm = t0 + dt
    stamp = '%04d-%02d-%02dT%02d:%02d:%02dZ' % (__import__('time').gmtime(tm)[:6])
    out.append('<trkpt lat="%.7f" lon="%.7f"><ele>%.1f</ele><time>%s</time><hdop>%.2f</hdop></trkpt>'
               % (lat, lon, ele, stamp, hdop))
out += ['</trkseg></trk>', '</gpx>', '']
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, '..', 'tracks', 'sample_run.gpx'), 'w') as f:
    f.write('\n'.join(out))
