#!/usr/bin/python3
"""Turns matplotlib's sample DEM jacksboro_fault_dem.npz into a GeoTIFF.

The archive holds the elevations (int16, 344 rows of 403 posts, 3 arc-seconds
apart) and the cell-edge bounds xmin, xmax (longitudes, east positive) and
ymin, ymax. Row 0 is the north edge, at ymax (36.446); ymin (36.733) is ymax
plus the raster's height where it should be ymax minus it, so the south edge
is taken as ymax less the height (see README.md). The rows are written as
they are: the usual north-up GeoTIFF.

usage: jacksboro_dem_to_geotiff.py DEM.npz OUT.tif
"""
import sys

import numpy
from osgeo import gdal, osr


def main(source, target):
    dem = numpy.load(source)
    elevation = dem["elevation"]  # row 0 at the north
    rows, columns = elevation.shape
    west, east = float(dem["xmin"]), float(dem["xmax"])
    north = float(dem["ymax"])
    height = abs(float(dem["ymin"]) - north)  # rows times the spacing
    geo = (west, (east - west) / columns, 0.0, north, 0.0, -height / rows)

    tiff = gdal.GetDriverByName("GTiff").Create(target, columns, rows, 1, gdal.GDT_Int16)
    tiff.SetGeoTransform(geo)
    frame = osr.SpatialReference()
    frame.ImportFromEPSG(4326)
    tiff.SetProjection(frame.ExportToWkt())
    tiff.GetRasterBand(1).WriteArray(elevation)
    tiff.FlushCache()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
