#!/usr/bin/python3
"""Turns matplotlib's sample DEM jacksboro_fault_dem.npz into a GeoTIFF.

The archive holds the elevations (int16, 344 rows of 403 posts, 3 arc-seconds
apart) and the cell-edge bounds xmin, xmax (longitudes, east positive) and
ymin, ymax. ymin holds the larger latitude (36.733) and ymax the smaller
(36.446), and the terrain puts row 0 at the south edge (see README.md), so the
rows are reversed here to give the usual north-up GeoTIFF.

usage: jacksboro_dem_to_geotiff.py DEM.npz OUT.tif
"""
import sys

import numpy
from osgeo import gdal, osr


def main(source, target):
    dem = numpy.load(source)
    elevation = dem["elevation"][::-1, :]  # row 0 at the north
    rows, columns = elevation.shape
    west, east = float(dem["xmin"]), float(dem["xmax"])
    north = max(float(dem["ymin"]), float(dem["ymax"]))
    south = min(float(dem["ymin"]), float(dem["ymax"]))
    geo = (west, (east - west) / columns, 0.0, north, 0.0, -(north - south) / rows)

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
