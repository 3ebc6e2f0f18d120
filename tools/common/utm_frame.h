// UTM zones and conversions between longitude/latitude and a zone's metres,
// through OGR. The map maker places its grid in the zone of the area's
// centre; the trail converter densifies trails in it.
#pragma once
#include <memory>
#include <vector>

class OGRCoordinateTransformation;

// The UTM zone (1..60) whose central meridian is nearest to lon, east positive.
int utm_zone_of(double lon);

struct UtmFrame {
  int zone = 0;           // 1..60
  bool southern = false;  // zone of the southern hemisphere
  std::shared_ptr<OGRCoordinateTransformation> to_utm, to_lonlat;
};

// The conversions of a zone. Returns false when OGR cannot make them.
bool make_utm_frame(int zone, bool southern, UtmFrame& frame);

// Converts points in place: (lon east positive, lat) degrees to UTM metres,
// or back. ok[n] says whether point n could be converted.
void to_utm(const UtmFrame& frame, std::vector<double>& x, std::vector<double>& y,
            std::vector<int>& ok);
void to_lonlat(const UtmFrame& frame, std::vector<double>& x, std::vector<double>& y,
               std::vector<int>& ok);
