// The sun's place in the sky of an observer, from the ephemeris library
// (libnova) where the build has it. Owns nothing: the positions, the
// refraction and the sun's semidiameter are the library's, and this file is
// the one place the viewer reaches it, so a build without it (the browser
// page) loses only the sun.
#pragma once

// False where the build has no ephemeris: every other function then gives 0.
bool solar_ephemeris_available();

// Right ascension and declination of the sun at Julian day jd (UT), on the
// equator of the date, degrees.
void sun_equatorial(double jd, double& right_ascension, double& declination);

// Azimuth (degrees clockwise from true north) and true altitude (degrees,
// no refraction) of a body at (right_ascension, declination) seen from
// east-positive longitude `east` and latitude `north` at jd.
void sky_place(double jd, double right_ascension, double declination, double east, double north,
               double& azimuth, double& altitude);

// How much the atmosphere lifts a body seen at apparent altitude `apparent`
// (degrees), at 1010 hPa and 10 degrees C.
double refraction_at(double apparent);

// The sun's semidiameter at jd, degrees.
double sun_semidiameter(double jd);
