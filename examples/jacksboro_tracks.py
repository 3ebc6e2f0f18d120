#!/usr/bin/python3
"""Draws the example's three GPX tracks on the posts of jacksboro.map.

Each track is a walk across the map's grid: from a starting post it steps a
fixed number of posts along the grid (north, south, east or west) and, at
each step, takes the highest (a crest) or lowest (a valley floor) post within
a few posts either side, across the step, of where the previous point lay.
The points are the true longitude and latitude of those posts (UTM zone 16N,
the map's zone): picked on the map's own elevations, not recorded on the
ground (see README.md).

usage: jacksboro_tracks.py MAPFILE OUT.gpx
"""
import struct
import sys

import numpy
from osgeo import osr

POST_SPACING_M = 30
UTM_16N = 32616

# name, pick ("high" or "low"), starting post (column i west to east, row k
# south to north), step in posts (columns, rows), number of points, posts
# searched either side of the previous point across the step.
TRACKS = [
    ("High ridge crest west of the centre, north-west to south-east",
     "high", (32, 166), (0, -10), 17, 12),
    ("Valley floor in the eastern lowland, downstream to the south",
     "low", (318, 168), (0, -15), 11, 8),
    ("Stream valley across the first view, down eastward from its head",
     "low", (195, 149), (5, 0), 10, 4),
]


def read_map(path):
    data = open(path, "rb").read()
    x_first, x_last, y_first, y_last = struct.unpack_from("<4i", data, 0)
    nx = (x_last - x_first) // POST_SPACING_M + 1
    ny = (y_last - y_first) // POST_SPACING_M + 1
    # column after column (west to east), each south to north
    posts = numpy.frombuffer(data, dtype="<i2", count=nx * ny, offset=212).reshape(nx, ny)
    return x_first, y_first, posts


def walk(posts, pick, start, step, count, across):
    """The posts of one track: step is (columns, rows), one of them 0; the
    search runs across the other axis."""
    nx, ny = posts.shape
    i, k = start
    points = []
    for _ in range(count):
        if step[0] == 0:  # northward or southward: search east and west
            lo, hi = max(i - across, 0), min(i + across, nx - 1)
            line = posts[lo:hi + 1, k]
        else:  # eastward or westward: search north and south
            lo, hi = max(k - across, 0), min(k + across, ny - 1)
            line = posts[i, lo:hi + 1]
        best = lo + int(numpy.argmax(line) if pick == "high" else numpy.argmin(line))
        i, k = (best, k) if step[0] == 0 else (i, best)
        points.append((i, k))
        i, k = i + step[0], k + step[1]
        if not (0 <= i < nx and 0 <= k < ny):
            break
    return points


def main(map_path, gpx_path):
    x_first, y_first, posts = read_map(map_path)
    utm, geographic = osr.SpatialReference(), osr.SpatialReference()
    utm.ImportFromEPSG(UTM_16N)
    geographic.ImportFromEPSG(4326)
    for frame in (utm, geographic):
        frame.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    to_lonlat = osr.CoordinateTransformation(utm, geographic)

    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Drawn by jacksboro_tracks.py for the bundled example (see README.md): the points",
        "     were picked on the example map's elevations, not recorded on the ground. -->",
        '<gpx version="1.1" creator="ridgeview example" xmlns="http://www.topografix.com/GPX/1/1">',
    ]
    for name, pick, start, step, count, across in TRACKS:
        out += ["  <trk>", "    <name>%s</name>" % name, "    <trkseg>"]
        for i, k in walk(posts, pick, start, step, count, across):
            lon, lat, _ = to_lonlat.TransformPoint(float(x_first + POST_SPACING_M * i),
                                                   float(y_first + POST_SPACING_M * k))
            out.append('      <trkpt lat="%.6f" lon="%.6f"/>' % (lat, lon))
        out += ["    </trkseg>", "  </trk>"]
    out.append("</gpx>")
    with open(gpx_path, "w") as gpx:
        gpx.write("\n".join(out) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
