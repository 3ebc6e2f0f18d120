// Large map making with GDAL: the rasters' frame, units and overlaps; the
// mosaic as one virtual raster, so the bilinear warp reads across the seams
// as across any other pixels; which posts the rasters cover; the heights.
// The numbered steps are those of "Making one" in docs/large-map.md.
#include "mkmap/make_large_map.h"

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "common/large_map_file.h"
#include "common/utm_frame.h"
#include "mkmap/make_map.h"
#include "mkmap/post_height.h"
#include "terrain/utm.h"

namespace {
struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;
struct TransformCloser {
  void operator()(OGRCoordinateTransformation* t) const { OGRCoordinateTransformation::DestroyCT(t); }
};
using Transform = std::unique_ptr<OGRCoordinateTransformation, TransformCloser>;

std::string degrees(double lon, double lat) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.6f, %.6f)", lon, lat);
  return text;
}

// A large map lies on one side of 180 degrees (its reader refuses a grid
// across it); the box, whose west is less than its east, cannot cross it.
const std::string one_side = "; a large map lies on one side of it: make one of each side";

bool valid_place(double lon, double lat) {
  return std::isfinite(lon) && std::isfinite(lat) && lon >= -180 && lon <= 180 && lat >= -84 &&
         lat <= 84;
}

// One raster of the request, open, with what the checks need of it.
struct Raster {
  std::string path;
  Dataset data;
  double geo[6] = {};
  int width = 0, height = 0;
  double scale = 1, offset = 0;
  bool has_no_data = false;
  double no_data = 0;
  // Its extent in the frame: x from west to east, y from south to north.
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  double value(double stored) const { return stored * scale + offset; }
};

// Opens a raster; it must be north up (the mosaic is built of such).
bool open_raster(const std::string& path, Raster& r, std::string& error) {
  r.path = path;
  // A FIFO or a device would block or never end; a folder may be a dataset.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    error = "raster '" + path + "' is not a regular file";
    return false;
  }
  CPLPushErrorHandler(CPLQuietErrorHandler);
  CPLErrorReset();
  r.data.reset(static_cast<GDALDataset*>(GDALOpenEx(
      path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr, nullptr, nullptr)));
  CPLPopErrorHandler();
  if (!r.data) {
    const std::string why = CPLGetLastErrorMsg();
    error = "cannot read raster '" + path + "'" + (why.empty() ? "" : ": " + why);
    return false;
  }
  if (r.data->GetRasterCount() < 1 || r.data->GetGeoTransform(r.geo) != CE_None ||
      !r.data->GetSpatialRef()) {
    error = "raster '" + path + "' has no elevation band placed on the earth";
    return false;
  }
  if (r.geo[2] != 0 || r.geo[4] != 0 || !(r.geo[1] > 0) || !(r.geo[5] < 0)) {
    error = "raster '" + path + "' is not north up; warp it to a north-up frame first";
    return false;
  }
  r.width = r.data->GetRasterXSize();
  r.height = r.data->GetRasterYSize();
  r.x_min = r.geo[0];
  r.x_max = r.geo[0] + r.width * r.geo[1];
  r.y_max = r.geo[3];
  r.y_min = r.geo[3] + r.height * r.geo[5];
  GDALRasterBand* band = r.data->GetRasterBand(1);
  r.scale = band->GetScale();
  r.offset = band->GetOffset();
  int has = 0;
  r.no_data = band->GetNoDataValue(&has);
  r.has_no_data = has != 0;
  return true;
}

// Two rasters that overlap must line up pixel for pixel there and agree
// on every pixel where both have data.
bool check_overlap(const Raster& a, const Raster& b, std::string& error) {
  const double x0 = std::max(a.x_min, b.x_min), x1 = std::min(a.x_max, b.x_max);
  const double y0 = std::max(a.y_min, b.y_min), y1 = std::min(a.y_max, b.y_max);
  // Touching edges are no overlap; any area in common is.
  if (!(x1 - x0 > a.geo[1] * 1e-6) || !(y1 - y0 > -a.geo[5] * 1e-6)) return true;
  const double dx = (b.geo[0] - a.geo[0]) / a.geo[1], dy = (b.geo[3] - a.geo[3]) / a.geo[5];
  const bool lined_up = std::fabs(a.geo[1] - b.geo[1]) <= 1e-9 * a.geo[1] &&
                        std::fabs(a.geo[5] - b.geo[5]) <= 1e-9 * -a.geo[5] &&
                        std::fabs(dx - std::round(dx)) < 1e-6 && std::fabs(dy - std::round(dy)) < 1e-6;
  if (!lined_up) {
    error = "rasters '" + a.path + "' and '" + b.path + "' overlap on pixels that do not line up";
    return false;
  }
  // The common pixels, as columns and rows of a.
  const int c0 = static_cast<int>(std::lround((x0 - a.x_min) / a.geo[1]));
  const int c1 = static_cast<int>(std::lround((x1 - a.x_min) / a.geo[1]));
  const int r0 = static_cast<int>(std::lround((a.y_max - y1) / -a.geo[5]));
  const int r1 = static_cast<int>(std::lround((a.y_max - y0) / -a.geo[5]));
  const int w = c1 - c0, h = r1 - r0;
  const int bc = c0 - static_cast<int>(std::lround(dx)), br = r0 - static_cast<int>(std::lround(dy));
  if (w <= 0 || h <= 0) return true;
  std::vector<double> va(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)), vb(va.size());
  if (a.data->GetRasterBand(1)->RasterIO(GF_Read, c0, r0, w, h, va.data(), w, h, GDT_Float64, 0, 0,
                                         nullptr) != CE_None ||
      b.data->GetRasterBand(1)->RasterIO(GF_Read, bc, br, w, h, vb.data(), w, h, GDT_Float64, 0, 0,
                                         nullptr) != CE_None) {
    error = "cannot read where rasters '" + a.path + "' and '" + b.path + "' overlap";
    return false;
  }
  long long differ = 0;
  std::size_t first = 0;
  for (std::size_t p = 0; p < va.size(); ++p) {
    const bool a_data = !(a.has_no_data && va[p] == a.no_data) && std::isfinite(va[p]);
    const bool b_data = !(b.has_no_data && vb[p] == b.no_data) && std::isfinite(vb[p]);
    if (a_data && b_data && std::fabs(a.value(va[p]) - b.value(vb[p])) > most_overlap_difference_m)
      if (differ++ == 0) first = p;
  }
  if (differ == 0) return true;
  const int col = c0 + static_cast<int>(first % static_cast<std::size_t>(w));
  const int row = r0 + static_cast<int>(first / static_cast<std::size_t>(w));
  char text[256];
  std::snprintf(text, sizeof text,
                "overlap with different heights: %.1f and %.1f at (%.6f, %.6f) of their frame, "
                "%lld pixels in all",
                a.value(va[first]), b.value(vb[first]), a.geo[0] + (col + 0.5) * a.geo[1],
                a.geo[3] + (row + 0.5) * a.geo[5], differ);
  error = "rasters '" + a.path + "' and '" + b.path + "' " + text;
  return false;
}

// The extent in longitude and latitude inside a raster's outline. False
// when there is none; `across` then says whether the outline's east edge
// lies west of its west edge, as one across the antimeridian does.
bool lonlat_extent(const Raster& r, OGRCoordinateTransformation& to_lonlat, double& west,
                   double& south, double& east, double& north, bool& across) {
  across = false;
  constexpr int samples = 64;
  west = south = -1e300;
  east = north = 1e300;
  for (int s = 0; s <= samples; ++s) {
    const double f = s / static_cast<double>(samples);
    const double x = r.x_min + f * (r.x_max - r.x_min), y = r.y_min + f * (r.y_max - r.y_min);
    double px[4] = {r.x_min, r.x_max, x, x}, py[4] = {y, y, r.y_min, r.y_max};
    int ok[4] = {};
    if (!to_lonlat.Transform(4, px, py, nullptr, ok) || !ok[0] || !ok[1] || !ok[2] || !ok[3])
      return false;
    if (px[1] < px[0]) across = true;
    west = std::max(west, px[0]);
    east = std::min(east, px[1]);
    south = std::max(south, py[2]);
    north = std::min(north, py[3]);
  }
  return west < east && south < north;
}

// Warps src onto dst's grid, band 1 to band 1.
CPLErr warp(GDALDataset* src, GDALDataset* dst, GDALResampleAlg how, const double* src_no_data,
            double dst_no_data) {
  GDALWarpOptions* wo = GDALCreateWarpOptions();
  wo->hSrcDS = src;
  wo->hDstDS = dst;
  wo->nBandCount = 1;
  wo->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
  wo->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
  wo->panSrcBands[0] = wo->panDstBands[0] = 1;
  wo->eResampleAlg = how;
  if (src_no_data) {
    wo->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
    wo->padfSrcNoDataReal[0] = *src_no_data;
  }
  wo->padfDstNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
  wo->padfDstNoDataReal[0] = dst_no_data;
  wo->papszWarpOptions = CSLSetNameValue(wo->papszWarpOptions, "INIT_DEST", "NO_DATA");
  // The kernel stays that of one source pixel where the posts lie farther
  // apart than the pixels: a post is the bilinear value at its place, not
  // an average of the ground around it.
  wo->papszWarpOptions = CSLSetNameValue(wo->papszWarpOptions, "XSCALE", "1");
  wo->papszWarpOptions = CSLSetNameValue(wo->papszWarpOptions, "YSCALE", "1");
  wo->pTransformerArg = GDALCreateGenImgProjTransformer2(src, dst, nullptr);
  wo->pfnTransformer = GDALGenImgProjTransform;
  CPLErr result = CE_Failure;
  if (wo->pTransformerArg) {
    GDALWarpOperation operation;
    CPLPushErrorHandler(CPLQuietErrorHandler);
    result = operation.Initialize(wo);
    if (result == CE_None)
      result = operation.ChunkAndWarpImage(0, 0, dst->GetRasterXSize(), dst->GetRasterYSize());
    CPLPopErrorHandler();
    GDALDestroyGenImgProjTransformer(wo->pTransformerArg);
  }
  GDALDestroyWarpOptions(wo);
  return result;
}

std::string post_name(const LargeMapHeader& h, int i, int k) {
  double lon, lat;
  lonlat_of_grid(h, i, k, lon, lat);
  return "column " + std::to_string(i) + ", row " + std::to_string(k) + " " + degrees(lon, lat);
}
}  // namespace

bool make_large_map(const LargeMapRequest& rq, MadeLargeMap& made, std::string& error) {
  GDALAllRegister();
  made = MadeLargeMap{};
  if (rq.by_box && (!valid_place(rq.west, rq.south) || !valid_place(rq.east, rq.north) ||
                    !(rq.west < rq.east) || !(rq.south < rq.north))) {
    error = "the box needs west < east and south < north, longitudes within -180..180 "
            "and latitudes within -84..84";
    return false;
  }
  if (rq.spacing_given && (rq.spacing_m < 1 || rq.spacing_m > large_map_most_spacing_m)) {
    error = "a post spacing of " + std::to_string(rq.spacing_m) + " m: 1 to " +
            std::to_string(large_map_most_spacing_m) + " m allowed";
    return false;
  }

  // 1. The rasters, their one frame, their one unit, their overlaps.
  std::vector<Raster> rasters(rq.raster_paths.size());
  for (std::size_t n = 0; n < rasters.size(); ++n) {
    if (!open_raster(rq.raster_paths[n], rasters[n], error)) return false;
    char** files = rasters[n].data->GetFileList();
    for (char** f = files; f && *f; ++f) made.source_files.emplace_back(*f);
    CSLDestroy(files);
  }
  const Raster& lead = rasters.front();
  const OGRSpatialReference* frame = lead.data->GetSpatialRef();
  made.z_unit = rq.z_unit.empty() ? lead.data->GetRasterBand(1)->GetUnitType() : rq.z_unit;
  if (!metres_per_unit(made.z_unit, made.metres_per_z_unit)) {
    error = rq.z_unit.empty()
                ? "raster '" + lead.path + "' gives its heights in '" + made.z_unit +
                      "', a unit not known here; give --z-unit m, ft or us-ft to say what it is"
                : "unknown --z-unit '" + rq.z_unit + "': m, ft or us-ft";
    return false;
  }
  for (const Raster& r : rasters) {
    if (!r.data->GetSpatialRef()->IsSame(frame)) {
      error = "rasters '" + lead.path + "' and '" + r.path +
              "' are in different frames; a mosaic takes rasters of one frame";
      return false;
    }
    const std::string unit = r.data->GetRasterBand(1)->GetUnitType();
    double metres = 1;
    if (rq.z_unit.empty() && (!metres_per_unit(unit, metres) || metres != made.metres_per_z_unit)) {
      error = "rasters '" + lead.path + "' and '" + r.path + "' give their heights in different units ('" +
              made.z_unit + "' and '" + unit + "')";
      return false;
    }
    if (r.scale != lead.scale || r.offset != lead.offset) {
      error = "rasters '" + lead.path + "' and '" + r.path + "' scale their values differently";
      return false;
    }
  }
  for (std::size_t a = 0; a < rasters.size(); ++a)
    for (std::size_t b = a + 1; b < rasters.size(); ++b)
      if (!check_overlap(rasters[a], rasters[b], error)) return false;

  // 2. The area: the box, or the union of the rasters' extents.
  OGRSpatialReference src_srs(*frame), geographic;
  src_srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  geographic.SetWellKnownGeogCS("WGS84");
  geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  Transform frame_to_lonlat(OGRCreateCoordinateTransformation(&src_srs, &geographic));
  if (!frame_to_lonlat) {
    error = "cannot convert between the rasters' frame and longitude/latitude";
    return false;
  }
  double west = rq.west, south = rq.south, east = rq.east, north = rq.north;
  if (!rq.by_box) {
    west = south = 1e300;
    east = north = -1e300;
    for (const Raster& r : rasters) {
      double w, s, e, n;
      bool across = false;
      if (!lonlat_extent(r, *frame_to_lonlat, w, s, e, n, across) || !valid_place(w, s) || !valid_place(e, n)) {
        error = "raster '" + r.path + "' " +
                (across ? "reaches across the antimeridian (180 degrees of longitude)" + one_side
                        : std::string("lies in no place of longitude -180..180 and latitude -84..84"));
        return false;
      }
      west = std::min(west, w);
      south = std::min(south, s);
      east = std::max(east, e);
      north = std::max(north, n);
    }
    // Tiles on both sides of 180 degrees span the globe the other way round.
    if (east - west > 180) {
      error = "the rasters lie on both sides of the antimeridian (180 degrees of longitude)" + one_side;
      return false;
    }
  }

  // 2. The zone of the box's centre and its frame.
  LargeMapHeader& h = made.header;
  const double centre_lon = (west + east) / 2, centre_lat = (south + north) / 2;
  h.zone = utm_zone_of(centre_lon);
  h.southern = centre_lat < 0;
  OGRSpatialReference utm;
  utm.importFromEPSG((h.southern ? 32700 : 32600) + h.zone);
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  Transform frame_to_utm(OGRCreateCoordinateTransformation(&src_srs, &utm));
  if (!frame_to_utm) {
    error = "cannot convert between the rasters' frame and UTM";
    return false;
  }

  // 3. The spacing: asked for, or the side of a square as large as a pixel
  // of the finest raster at its centre, in whole metres.
  h.spacing_m = rq.spacing_m;
  if (!rq.spacing_given) {
    double finest = 1e300;
    for (const Raster& r : rasters) {
      const double cx = r.x_min + (r.width / 2 + 0.5) * r.geo[1];
      const double cy = r.y_max + (r.height / 2 + 0.5) * r.geo[5];
      double px[3] = {cx, cx + r.geo[1], cx}, py[3] = {cy, cy, cy + r.geo[5]};
      if (!frame_to_utm->Transform(3, px, py)) continue;
      finest = std::min(finest, std::sqrt(std::hypot(px[1] - px[0], py[1] - py[0]) *
                                          std::hypot(px[2] - px[0], py[2] - py[0])));
    }
    h.spacing_m = static_cast<i32>(std::clamp(std::round(finest), 1.0, 1e9));
    if (!(finest < 1e300) || h.spacing_m > large_map_most_spacing_m) {
      error = "the rasters' pixels are more than " + std::to_string(large_map_most_spacing_m) +
              " m apart; give --spacing";
      return false;
    }
  }
  const double spacing = h.spacing_m;

  // 3. A quarter of the globe or more from the zone's meridian its plane
  // folds over, and the box's outline there is no outline.
  const double meridian = 6.0 * h.zone - 183;
  if (std::max(std::fabs(west - meridian), std::fabs(east - meridian)) >= 90) {
    error = "the area reaches 90 degrees of longitude or more from the central meridian of UTM zone " +
            std::to_string(h.zone) + " (" + std::to_string(static_cast<int>(meridian)) +
            " degrees east), its centre's zone: a large map lies within 1000 km of it";
    return false;
  }

  // 3. The grid: the largest grid-aligned rectangle inside the box's outline.
  Transform lonlat_to_utm(OGRCreateCoordinateTransformation(&geographic, &utm));
  Transform utm_to_lonlat(OGRCreateCoordinateTransformation(&utm, &geographic));
  double x_lo = -1e300, x_hi = 1e300, y_lo = -1e300, y_hi = 1e300;
  constexpr int samples = 64;
  for (int s = 0; s <= samples; ++s) {
    const double f = s / static_cast<double>(samples);
    double px[4] = {west, east, west + f * (east - west), west + f * (east - west)};
    double py[4] = {south + f * (north - south), south + f * (north - south), south, north};
    if (!lonlat_to_utm || !lonlat_to_utm->Transform(4, px, py)) {
      error = "cannot convert the box to UTM zone " + std::to_string(h.zone);
      return false;
    }
    x_lo = std::max(x_lo, px[0]);
    x_hi = std::min(x_hi, px[1]);
    y_lo = std::max(y_lo, py[2]);
    y_hi = std::min(y_hi, py[3]);
  }
  const double first_x = std::ceil(x_lo / spacing), last_x = std::floor(x_hi / spacing);
  const double first_y = std::ceil(y_lo / spacing), last_y = std::floor(y_hi / spacing);
  const double columns = last_x - first_x + 1, rows = last_y - first_y + 1;
  if (!(columns >= 2 && columns <= large_map_most_posts && rows >= 2 && rows <= large_map_most_posts)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "the area does not fit: it holds %.0f x %.0f posts %d m apart, 2 to %d a side allowed",
                  std::fmax(columns, 0), std::fmax(rows, 0), h.spacing_m, large_map_most_posts);
    error = text;
    return false;
  }
  h.columns = static_cast<i32>(columns);
  h.rows = static_cast<i32>(rows);
  h.west_easting = trunc32(first_x * spacing);
  h.south_northing = trunc32(first_y * spacing);
  {
    // The grid's own limits, as the reader will check them.
    const std::string head = large_map_header_bytes_of(h);
    LargeMapHeader checked;
    const std::string problem = read_large_map_header(
        reinterpret_cast<const unsigned char*>(head.data()), head.size(),
        large_map_header_bytes + large_map_post_bytes(h), "", checked);
    if (!problem.empty()) {
      error = "the area does not fit: the large map " + problem.substr(problem.find("' ") + 2);
      return false;
    }
  }
  const int nx = h.columns, ny = h.rows;
  const std::size_t count = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);

  // 4.-5. The mosaic as one virtual raster, warped bilinearly onto the posts
  // (one pixel per post, centred on it); and, from rasters of ones in the
  // same places, which posts any raster covers.
  std::vector<GDALDatasetH> sources;
  for (const Raster& r : rasters) sources.push_back(r.data.get());
  char* vrt_args[] = {const_cast<char*>("-resolution"), const_cast<char*>("highest"), nullptr};
  GDALBuildVRTOptions* vrt_options = GDALBuildVRTOptionsNew(vrt_args, nullptr);
  CPLPushErrorHandler(CPLQuietErrorHandler);
  Dataset mosaic(static_cast<GDALDataset*>(
      GDALBuildVRT("", static_cast<int>(sources.size()), sources.data(), nullptr, vrt_options, nullptr)));
  CPLPopErrorHandler();
  GDALBuildVRTOptionsFree(vrt_options);
  if (!mosaic) {
    error = std::string("cannot join the rasters into one: ") + CPLGetLastErrorMsg();
    return false;
  }
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
  const double grid_geo[6] = {h.west_easting - spacing / 2, spacing, 0,
                              h.south_northing + spacing * (ny - 1) + spacing / 2, 0, -spacing};
  auto grid_of = [&](GDALDataType type) {
    Dataset grid(memory->Create("", nx, ny, 1, type, nullptr));
    if (grid) {
      double g[6];
      std::copy(grid_geo, grid_geo + 6, g);
      grid->SetGeoTransform(g);
      grid->SetSpatialRef(&utm);
    }
    return grid;
  };
  const double no_data = -1e30;
  Dataset heights = grid_of(GDT_Float32);
  std::vector<float> values(count);
  std::vector<unsigned char> cover(count), covered_by_one(count);
  if (!heights) {
    error = "cannot hold " + std::to_string(nx) + " x " + std::to_string(ny) + " posts in memory";
    return false;
  }
  int mosaic_has_no_data = 0;
  const double mosaic_no_data = mosaic->GetRasterBand(1)->GetNoDataValue(&mosaic_has_no_data);
  CPLErr warped = warp(mosaic.get(), heights.get(), GRA_Bilinear,
                       mosaic_has_no_data ? &mosaic_no_data : nullptr, no_data);
  if (warped == CE_None)
    warped = heights->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, nx, ny, values.data(), nx, ny,
                                                 GDT_Float32, 0, 0, nullptr);
  heights.reset();
  for (const Raster& r : rasters) {
    if (warped != CE_None) break;
    Dataset ones(memory->Create("", r.width, r.height, 1, GDT_Byte, nullptr));
    Dataset grid = grid_of(GDT_Byte);
    if (!ones || !grid) {
      warped = CE_Failure;
      break;
    }
    double g[6];
    std::copy(r.geo, r.geo + 6, g);
    ones->SetGeoTransform(g);
    ones->SetSpatialRef(frame);
    ones->GetRasterBand(1)->Fill(1);
    // A post the raster does not cover keeps the grid's no-data value, 0.
    warped = warp(ones.get(), grid.get(), GRA_NearestNeighbour, nullptr, 0);
    if (warped == CE_None)
      warped = grid->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, nx, ny, covered_by_one.data(), nx, ny,
                                                GDT_Byte, 0, 0, nullptr);
    for (std::size_t p = 0; p < count; ++p) cover[p] = static_cast<unsigned char>(cover[p] | covered_by_one[p]);
  }
  if (warped != CE_None) {
    error = std::string("cannot resample the rasters: ") + CPLGetLastErrorMsg();
    return false;
  }

  // 5.-6. Every post covered by a raster; the heights in whole metres, no
  // data, sea and ground below it 0, a height past the posts' range refused.
  const auto at = [&](int i, int k) {
    return static_cast<std::size_t>(ny - 1 - k) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i);
  };
  long long uncovered = 0;
  int gap_i = 0, gap_k = 0;
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < ny; ++k)
      if (!cover[at(i, k)] && uncovered++ == 0) {
        gap_i = i;
        gap_k = k;
      }
  if (uncovered > 0) {
    error = "no raster covers " + std::to_string(uncovered) + " of the posts, the first at " +
            post_name(h, gap_i, gap_k) +
            (rq.by_box ? ": the box reaches past the rasters or they leave a gap"
                       : ": the rasters leave a gap");
    return false;
  }
  made.posts.resize(count);
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < ny; ++k) {
      const double stored = static_cast<double>(values[at(i, k)]);
      const double value = lead.value(stored) * made.metres_per_z_unit;
      // The grid holds floats: its no-data value is the float nearest to no_data.
      const bool has_data = stored != static_cast<double>(static_cast<float>(no_data)) && std::isfinite(value);
      i16 post = 0;
      if (has_data && !post_height_fits(value)) {
        error = post_height_error(value, post_name(h, i, k));
        return false;
      }
      if (has_data && value >= 0.5)
        post = post_height(value);
      else
        ++made.zero_posts;
      if (!has_data) ++made.no_data_posts;
      made.posts[static_cast<std::size_t>(i) * static_cast<std::size_t>(ny) + static_cast<std::size_t>(k)] = post;
    }
  const double no_data_share = static_cast<double>(made.no_data_posts) / static_cast<double>(count);
  if (no_data_share > most_no_data_share && !rq.allow_no_data) {
    char share[160];
    std::snprintf(share, sizeof share, "%.1f %% of the posts have no data (more than %.0f %%)",
                  100 * no_data_share, 100 * most_no_data_share);
    error = std::string(share) + " in the rasters; give --allow-nodata to make the map with them at 0";
    return false;
  }

  // 7. Corners, and the first view: the target at the middle of the grid,
  // the eye due south of it (at most 3 km, no farther than the south edge)
  // a few hundred feet above the post it stands over.
  double cx[2] = {static_cast<double>(h.west_easting), h.west_easting + spacing * (nx - 1)};
  double cy[2] = {static_cast<double>(h.south_northing), h.south_northing + spacing * (ny - 1)};
  if (utm_to_lonlat) utm_to_lonlat->Transform(2, cx, cy);
  made.sw_lon = cx[0];
  made.sw_lat = cy[0];
  made.ne_lon = cx[1];
  made.ne_lat = cy[1];
  h.target_column = nx / 2;
  h.target_row = ny / 2;
  h.eye_column = h.target_column;
  h.eye_row = std::max(0, h.target_row - static_cast<int>(std::lround(view_south_m / spacing)));
  made.view_distance_m = (h.target_row - h.eye_row) * spacing;
  const i16 ground = made.posts[static_cast<std::size_t>(h.eye_column) * static_cast<std::size_t>(ny) +
                                static_cast<std::size_t>(h.eye_row)];
  h.eye_height_ft = static_cast<i32>(std::lround(ground / 0.3048 + view_above_ground_ft));
  return true;
}
