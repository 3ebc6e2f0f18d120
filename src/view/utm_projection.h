// The Universal Transverse Mercator projection on WGS 84, forward only:
// longitude and latitude to a zone's easting and northing. Plain
// arithmetic, so that the viewer and the browser build need no projection
// library; the converters' own conversions (through OGR) agree with it to
// well under a millimetre within a zone and its neighbours.
#pragma once

// Easting and northing in metres of (lon, lat), degrees with longitude
// positive eastward, in the zone (1..60) of the given hemisphere (false
// easting 500 km; false northing 10,000 km in the south).
void lonlat_to_utm(double lon, double lat, int zone, bool southern, double& easting, double& northing);
