// UTM zones and OGR's conversions for them.
#include "common/utm_frame.h"

#include <cpl_error.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>

int utm_zone_of(double lon) {
  // Zones are six degrees wide, counted from -180: -105.3 gives floor(12.45) + 1 = 13. Longitude
  // 180 would give 61, which the clamp brings back to 60.
  const int zone = static_cast<int>(std::floor((lon + 180.0) / 6.0)) + 1;
  return std::clamp(zone, 1, 60);
}

bool make_utm_frame(int zone, bool southern, UtmFrame& frame) {
  frame.zone = zone;
  frame.southern = southern;
  OGRSpatialReference geographic, utm;
  geographic.SetWellKnownGeogCS("WGS84");
  // Puts longitude before latitude. Without it OGR would follow the authority's latitude-first
  // order and read x and y swapped.
  geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  // Zone 13 is EPSG 32613 in the north and 32713 in the south.
  if (utm.importFromEPSG((frame.southern ? 32700 : 32600) + frame.zone) != OGRERR_NONE)
    return false;
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  auto destroy = [](OGRCoordinateTransformation* t) { OGRCoordinateTransformation::DestroyCT(t); };
  frame.to_utm.reset(OGRCreateCoordinateTransformation(&geographic, &utm), destroy);
  frame.to_lonlat.reset(OGRCreateCoordinateTransformation(&utm, &geographic), destroy);
  return frame.to_utm && frame.to_lonlat;
}

namespace {
void convert(OGRCoordinateTransformation& t, std::vector<double>& x, std::vector<double>& y,
             std::vector<int>& ok) {
  // Each point counts as failed until Transform says otherwise, and ok gets the length of x even
  // when that is zero.
  ok.assign(x.size(), 0);
  if (x.empty()) return;
  // Points far outside the zone may fail; each says so in ok.
  CPLPushErrorHandler(CPLQuietErrorHandler);
  t.Transform(static_cast<int>(x.size()), x.data(), y.data(), nullptr, ok.data());
  CPLPopErrorHandler();
  // An infinite or NaN result counts as a failure whatever flag Transform set.
  for (std::size_t n = 0; n < x.size(); ++n)
    if (!std::isfinite(x[n]) || !std::isfinite(y[n])) ok[n] = 0;
}
}  // namespace

void to_utm(const UtmFrame& frame, std::vector<double>& x, std::vector<double>& y,
            std::vector<int>& ok) {
  convert(*frame.to_utm, x, y, ok);
}

void to_lonlat(const UtmFrame& frame, std::vector<double>& x, std::vector<double>& y,
               std::vector<int>& ok) {
  convert(*frame.to_lonlat, x, y, ok);
}
