// GPX reading through GDAL/OGR and the trail data file text.
#include "gpx/gpx_trails.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>

namespace {
struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};

void add_line(const OGRLineString& line, const GpxTrail& like, std::vector<GpxTrail>& trails) {
  if (line.getNumPoints() == 0) return;
  GpxTrail trail = like;
  for (int p = 0; p < line.getNumPoints(); ++p) trail.points.emplace_back(line.getX(p), line.getY(p));
  trails.push_back(std::move(trail));
}

// Reads one layer ("tracks" or "routes"); every feature is one track or
// route and takes the next colour.
void read_layer(GDALDataset& gpx, const char* layer_name, int& next_colour,
                std::vector<GpxTrail>& trails) {
  OGRLayer* layer = gpx.GetLayerByName(layer_name);
  if (!layer) return;
  layer->ResetReading();
  for (const auto& feature : *layer) {
    const OGRGeometry* shape = feature->GetGeometryRef();
    if (!shape) continue;
    GpxTrail like;
    const int name_field = feature->GetFieldIndex("name");
    if (name_field >= 0 && feature->IsFieldSetAndNotNull(name_field))
      like.name = feature->GetFieldAsString(name_field);
    const std::size_t colours = sizeof trail_colours / sizeof trail_colours[0];
    like.colour = trail_colours[static_cast<std::size_t>(next_colour++) % colours];
    const OGRwkbGeometryType type = wkbFlatten(shape->getGeometryType());
    if (type == wkbMultiLineString) {
      for (const OGRLineString* segment : *shape->toMultiLineString()) add_line(*segment, like, trails);
    } else if (type == wkbLineString) {
      add_line(*shape->toLineString(), like, trails);
    }
  }
}
}  // namespace

bool read_gpx_trails(const std::string& path, int& next_colour, std::vector<GpxTrail>& trails,
                     std::string& error) {
  GDALAllRegister();
  const char* const drivers[] = {"GPX", nullptr};
  CPLPushErrorHandler(CPLQuietErrorHandler);
  CPLErrorReset();
  std::unique_ptr<GDALDataset, DatasetCloser> gpx(GDALDataset::Open(
      path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, drivers, nullptr, nullptr));
  CPLPopErrorHandler();
  if (!gpx) {
    const std::string why = CPLGetLastErrorMsg();
    error = "cannot read GPX file '" + path + "'" + (why.empty() ? "" : ": " + why);
    return false;
  }
  read_layer(*gpx, "tracks", next_colour, trails);
  read_layer(*gpx, "routes", next_colour, trails);
  return true;
}

std::pair<long long, long long> trail_point(const MapHeader& map, double lon, double lat) {
  const long long rel_lon = std::llround((-lon - map.lon_origin) * 1e6);
  const long long rel_lat = std::llround((lat - map.lat_origin) * 1e6);
  // 2 where a longitude is read ends the trail: nudge it by one millionth.
  return {rel_lon == 2 ? 3 : rel_lon, rel_lat};
}

std::string trail_file_text(const MapHeader& map, const std::vector<GpxTrail>& trails) {
  std::string out = "; trail data file: longitude (west positive) and latitude in millionths\n"
                    "; of a degree relative to the map's origins\n";
  for (const GpxTrail& trail : trails) {
    // The comment stands on a line of its own: directly after a number the
    // ';' would be taken as the number's end and the name read as data.
    std::string name = trail.name.empty() ? "(no name)" : trail.name;
    for (char& c : name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    out += "; " + name + "\n1 " + std::to_string(trail.colour) + "\n";
    for (const auto& [lon, lat] : trail.points) {
      const auto [x, y] = trail_point(map, lon, lat);
      out += std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    out += "2\n";
  }
  out += "3\n";
  return out;
}
