// The sun from libnova; the browser build has no libnova and no sun.
#include "view/solar_position.h"

#ifdef __EMSCRIPTEN__
bool solar_ephemeris_available() { return false; }
void sun_equatorial(double, double& right_ascension, double& declination) { right_ascension = declination = 0; }
void sky_place(double, double, double, double, double, double& azimuth, double& altitude) { azimuth = altitude = 0; }
double refraction_at(double) { return 0; }
double sun_semidiameter(double) { return 0; }
#else
#include <libnova/precession.h>
#include <libnova/refraction.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <cmath>

bool solar_ephemeris_available() { return true; }

void sun_equatorial(double jd, double& right_ascension, double& declination) {
  // The library's solar place is referred to the J2000 equator; the local
  // sky turns with the equator of the date, some 0.4 degrees on in 2026.
  ln_equ_posn j2000, of_date;
  ln_get_solar_equ_coords(jd, &j2000);
  ln_get_equ_prec(&j2000, jd, &of_date);
  right_ascension = of_date.ra;
  declination = of_date.dec;
}

void sky_place(double jd, double right_ascension, double declination, double east, double north,
               double& azimuth, double& altitude) {
  ln_equ_posn object{right_ascension, declination};
  ln_lnlat_posn observer{east, north};
  ln_hrz_posn place;
  ln_get_hrz_from_equ(&object, &observer, jd, &place);
  // The library counts azimuth from the south, westward.
  azimuth = std::fmod(place.az + 180, 360);
  altitude = place.alt;
}

double refraction_at(double apparent) { return ln_get_refraction_adj(apparent, 1010, 10); }

double sun_semidiameter(double jd) { return ln_get_solar_sdiam(jd) / 3600; }
#endif
