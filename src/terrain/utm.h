// UTM on the WGS 84 ellipsoid without a projection library: Krüger's series
// of the transverse Mercator to the sixth order in the third flattening,
// good to well under a millimetre within 1,000 km of the central meridian.
// Also the large map's grid positions of a longitude and latitude and back.
#pragma once
#include "terrain/large_map.h"

// Degrees with east and north positive; metres in the zone's frame (false
// easting 500,000 m, false northing 10,000,000 m in the southern frame).
void utm_of_lonlat(int zone, bool southern, double lon, double lat, double& easting,
                   double& northing);
void lonlat_of_utm(int zone, bool southern, double easting, double northing, double& lon,
                   double& lat);

// A place as a position on the map's grid, in posts (column 0 is the west
// edge, row 0 the south edge; fractions between posts), and back.
void grid_of_lonlat(const LargeMapHeader& map, double lon, double lat, double& column, double& row);
void lonlat_of_grid(const LargeMapHeader& map, double column, double row, double& lon, double& lat);

// True when the series gives the place a grid position on the map's side of
// the globe: a latitude within -90..90 and a longitude less than 90 degrees
// from the zone's central meridian (degrees east-positive). Beyond that the
// plane folds back on itself and the position is infinite or meaningless.
bool on_the_maps_side(const LargeMapHeader& map, double lon, double lat);
