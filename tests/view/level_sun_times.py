"""Sunrise and sunset of the sun's upper limb over a level horizon, from
another ephemeris than the viewer's, for the sun tests: one line of
"rise set" in seconds after 0 h UT of each date (-1 where there is none).
Arguments: east longitude, latitude, then the dates as YYYY-MM-DD.

The refraction at the horizon is pinned to the viewer's, 34.46 arc minutes
(1010 hPa, 10 degrees C): ephem's own formula, applied to the true
altitude, lifts the sun some 3' more there, which alone moves a rise at
62 degrees north by up to a minute. What is compared is then the two
ephemerides' sun."""
import sys

import ephem

east, north = sys.argv[1], sys.argv[2]
for date in sys.argv[3:]:
    observer = ephem.Observer()
    observer.lon, observer.lat = east, north
    observer.elevation = 0
    observer.pressure = 0
    observer.horizon = "-0:34.46"
    start = ephem.Date(date.replace("-", "/") + " 00:00:00")
    observer.date = start
    times = []
    for find in (observer.next_rising, observer.next_setting):
        try:
            times.append(round((find(ephem.Sun(), start=start) - start) * 86400, 1))
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            times.append(-1)
    print(*times)
