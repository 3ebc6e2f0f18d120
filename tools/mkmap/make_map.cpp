// Map making with GDAL: reading the raster, the warp onto the UTM grid,
// the coefficient fit and the first view.
#include "mkmap/make_map.h"

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "common/map_data_file.h"
#include "common/utm_frame.h"
#include "mkmap/fit.h"

namespace {
// Closing through the deleter covers the many early returns in make_map. unique_ptr skips it for
// null, so a failed open needs no special case.
struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;
// OGR hands out transformations to be given back through DestroyCT, not deleted directly.
struct TransformCloser {
  void operator()(OGRCoordinateTransformation* t) const {
    OGRCoordinateTransformation::DestroyCT(t);
  }
};
using Transform = std::unique_ptr<OGRCoordinateTransformation, TransformCloser>;

std::string degrees(double lon, double lat) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.6f, %.6f)", lon, lat);
  return text;
}

// Longitude first, whatever the authority's axis order.
void set_lonlat_order(OGRSpatialReference& srs) {
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
}

// The raster's pixel position of a point of the raster's own frame lies
// within its extent (edges included: the edge pixels' outer halves count).
bool inside_raster(const double inverse[6], int width, int height, double x, double y) {
  // The inverse geotransform gives columns and rows counted from the raster's outer corner, so the
  // far edges are at width and height. A point that came out as NaN or infinity fails these
  // comparisons and counts as outside.
  const double px = inverse[0] + inverse[1] * x + inverse[2] * y;
  const double py = inverse[3] + inverse[4] * x + inverse[5] * y;
  return px >= 0 && px <= width && py >= 0 && py <= height;
}

bool valid_place(double lon, double lat) {
  return std::isfinite(lon) && std::isfinite(lat) && lon >= -180 && lon <= 180 && lat >= -84 &&
         lat <= 84;
}
}  // namespace

// The range check comes before the sea rule, so -100 m becomes 0 but -40000 m is refused, not
// flattened to 0. On false, post is left as it was. 0.4 m gives 0 and 0.5 m gives 1.
bool map_data_post_height(double metres, i16& post) {
  if (!post_height_fits(metres)) return false;
  post = metres >= 0.5 ? post_height(metres) : 0;
  return true;
}

// The whole name must match once it is in lower case; blanks are not trimmed. On false, metres is
// left as it was.
bool metres_per_unit(const std::string& unit, double& metres) {
  std::string name;
  // tolower is undefined for negative values other than EOF, and a plain char beyond ASCII may be
  // negative, hence the cast.
  for (char c : unit) name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  const struct {
    const char* name;
    double metres;
  } units[] = {{"", 1},          {"m", 1},         {"metre", 1},         {"metres", 1},
               {"meter", 1},     {"meters", 1},    {"ft", 0.3048},       {"foot", 0.3048},
               {"feet", 0.3048}, {"us-ft", 1200.0 / 3937}, {"ftus", 1200.0 / 3937},
               {"us survey foot", 1200.0 / 3937},  {"us survey feet", 1200.0 / 3937}};
  for (const auto& u : units)
    if (name == u.name) {
      metres = u.metres;
      return true;
    }
  return false;
}

bool make_map(const MapRequest& rq, MadeMap& made, std::string& error) {
  GDALAllRegister();
  // The counts and worst errors below only grow from what made holds, so it must start afresh.
  // After a failure made may be partly filled.
  made = MadeMap{};

  // 1. The place: a centre, or the centre of the box.
  double centre_lon = rq.centre_lon, centre_lat = rq.centre_lat;
  if (rq.by_box) {
    // Negated comparisons turn away equal sides too. A box across the 180 degree meridian has west
    // > east and is refused here.
    if (!valid_place(rq.west, rq.south) || !valid_place(rq.east, rq.north) ||
        !(rq.west < rq.east) || !(rq.south < rq.north)) {
      error = "the box needs west < east and south < north, longitudes within -180..180 "
              "and latitudes within -84..84";
      return false;
    }
    centre_lon = (rq.west + rq.east) / 2;
    centre_lat = (rq.south + rq.north) / 2;
  } else {
    if (!valid_place(centre_lon, centre_lat)) {
      error = "the centre needs a longitude within -180..180 and a latitude within -84..84";
      return false;
    }
    if (rq.nx < 2 || rq.nx > max_grid_posts || rq.ny < 2 || rq.ny > max_grid_posts) {
      error = "the area does not fit: " + std::to_string(rq.nx) + " x " + std::to_string(rq.ny) +
              " posts asked for, 2 to 400 a side allowed";
      return false;
    }
  }

  // 2. The raster and its frame. A FIFO or a device would block or never
  // end; a folder may be a dataset.
  struct stat st;
  // A path that stat cannot find goes on to GDAL, which also opens names that are not files and
  // otherwise supplies the reason for the failure.
  if (stat(rq.raster_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    error = "raster '" + rq.raster_path + "' is not a regular file";
    return false;
  }
  // The quiet handler keeps GDAL from printing, yet the last message is still recorded for the
  // error text below. The reset keeps an older message from being blamed for this raster.
  CPLPushErrorHandler(CPLQuietErrorHandler);
  CPLErrorReset();
  Dataset src(static_cast<GDALDataset*>(GDALOpenEx(rq.raster_path.c_str(),
                                                   GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr,
                                                   nullptr, nullptr)));
  CPLPopErrorHandler();
  if (!src) {
    const std::string why = CPLGetLastErrorMsg();
    error = "cannot read raster '" + rq.raster_path + "'" + (why.empty() ? "" : ": " + why);
    return false;
  }
  double geo[6], inverse[6];
  const OGRSpatialReference* src_frame = src->GetSpatialRef();
  // The order matters: the inverse can be computed only after GetGeoTransform has filled geo. A
  // geotransform that has no inverse is refused too, since no post could then be placed on a
  // pixel.
  if (src->GetRasterCount() < 1 || src->GetGeoTransform(geo) != CE_None || !src_frame ||
      !GDALInvGeoTransform(geo, inverse)) {
    error = "raster '" + rq.raster_path + "' has no elevation band placed on the earth";
    return false;
  }
  const int width = src->GetRasterXSize(), height = src->GetRasterYSize();
  GDALRasterBand* band = src->GetRasterBand(1);
  made.z_unit = rq.z_unit.empty() ? band->GetUnitType() : rq.z_unit;
  if (!metres_per_unit(made.z_unit, made.metres_per_z_unit)) {
    error = rq.z_unit.empty()
                ? "raster '" + rq.raster_path + "' gives its heights in '" + made.z_unit +
                      "', a unit not known here; give --z-unit m, ft or us-ft to say what it is"
                : "unknown --z-unit '" + rq.z_unit + "': m, ft or us-ft";
    return false;
  }
  // The list belongs to the caller and may be null, which both the loop and CSLDestroy accept.
  char** files = src->GetFileList();
  for (char** f = files; f && *f; ++f) made.source_files.emplace_back(*f);
  CSLDestroy(files);
  // src_frame belongs to the dataset, so the axis order is changed on a copy.
  OGRSpatialReference src_srs(*src_frame), geographic, utm;
  set_lonlat_order(src_srs);
  geographic.SetWellKnownGeogCS("WGS84");
  set_lonlat_order(geographic);
  // The centre alone picks the zone and hemisphere, even for a box that reaches into a
  // neighbouring zone. EPSG numbers the northern zones from 32601 and the southern from 32701, so
  // a centre at 10 E, 47 N gives 32632. The equator counts as north.
  made.utm_zone = utm_zone_of(centre_lon);
  made.southern = centre_lat < 0;
  utm.importFromEPSG((made.southern ? 32700 : 32600) + made.utm_zone);
  set_lonlat_order(utm);
  Transform to_src(OGRCreateCoordinateTransformation(&geographic, &src_srs));
  Transform to_utm(OGRCreateCoordinateTransformation(&geographic, &utm));
  Transform utm_to_src(OGRCreateCoordinateTransformation(&utm, &src_srs));
  Transform to_geographic(OGRCreateCoordinateTransformation(&utm, &geographic));
  if (!to_src || !to_utm || !utm_to_src || !to_geographic) {
    error = "cannot convert between the raster's frame and longitude/latitude";
    return false;
  }
  {
    double x = centre_lon, y = centre_lat;
    // Only the centre is tested here, for an early and plain message; the posts are tested one by
    // one once the grid is known.
    if (!to_src->Transform(1, &x, &y) || !inside_raster(inverse, width, height, x, y)) {
      error = "the place " + degrees(centre_lon, centre_lat) + " lies outside raster '" +
              rq.raster_path + "'";
      return false;
    }
  }

  // 3. The grid in the UTM frame, on whole multiples of the post spacing.
  MapHeader& h = made.header;
  double cx = centre_lon, cy = centre_lat;
  to_utm->Transform(1, &cx, &cy);
  long long x_first = 0, x_last = 0, y_first = 0, y_last = 0;
  if (rq.by_box) {
    // The largest grid-aligned rectangle inside the box's outline.
    const int samples = 64;
    // The box's sides are curves in the UTM frame, so each is sampled at 65 points and its
    // innermost value kept: the greatest x of the west side, the least x of the east side, and
    // likewise for y. The huge starting values give way to the first sample.
    double x_lo = -1e300, x_hi = 1e300, y_lo = -1e300, y_hi = 1e300;
    for (int s = 0; s <= samples; ++s) {
      const double f = s / static_cast<double>(samples);
      double wx = rq.west, wy = rq.south + f * (rq.north - rq.south);
      double ex = rq.east, ey = wy;
      double sx = rq.west + f * (rq.east - rq.west), sy = rq.south;
      double nxp = sx, nyp = rq.north;
      to_utm->Transform(1, &wx, &wy);
      to_utm->Transform(1, &ex, &ey);
      to_utm->Transform(1, &sx, &sy);
      to_utm->Transform(1, &nxp, &nyp);
      x_lo = std::max(x_lo, wx);
      x_hi = std::min(x_hi, ex);
      y_lo = std::max(y_lo, sy);
      y_hi = std::min(y_hi, nyp);
    }
    // Rounding goes inward, up at the west and south, down at the east and north, so that no post
    // leaves the sampled bounds. With x_lo 500010.5 and x_hi 501000 the columns run from 500040 to
    // 501000, which is 960 / 30 + 1 = 33 posts.
    x_first = static_cast<long long>(std::ceil(x_lo / post_spacing_m)) * 30;
    x_last = static_cast<long long>(std::floor(x_hi / post_spacing_m)) * 30;
    y_first = static_cast<long long>(std::ceil(y_lo / post_spacing_m)) * 30;
    y_last = static_cast<long long>(std::floor(y_hi / post_spacing_m)) * 30;
    const long long nx = (x_last - x_first) / 30 + 1, ny = (y_last - y_first) / 30 + 1;
    if (nx < 2 || nx > max_grid_posts || ny < 2 || ny > max_grid_posts) {
      error = "the area does not fit: the box holds " + std::to_string(nx) + " x " +
              std::to_string(ny) + " posts 30 m apart, 2 to 400 a side allowed";
      return false;
    }
  } else {
    // The post nearest the centre is the anchor. The integer division puts the odd post of an even
    // size to the east and north: 40 columns leave 19 west of the anchor and 20 east of it.
    x_first = static_cast<long long>(std::llround(cx / post_spacing_m) - (rq.nx - 1) / 2) * 30;
    y_first = static_cast<long long>(std::llround(cy / post_spacing_m) - (rq.ny - 1) / 2) * 30;
    x_last = x_first + 30LL * (rq.nx - 1);
    y_last = y_first + 30LL * (rq.ny - 1);
  }
  h.x_first = static_cast<i32>(x_first);
  h.x_last = static_cast<i32>(x_last);
  h.y_first = static_cast<i32>(y_first);
  h.y_last = static_cast<i32>(y_last);
  h.nx = static_cast<i16>((x_last - x_first) / 30 + 1);
  h.ny = static_cast<i16>((y_last - y_first) / 30 + 1);
  const int nx = h.nx, ny = h.ny;
  const std::size_t count = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);

  // 4. Every post must lie on the raster; meanwhile its true place.
  std::vector<double> lon(count), lat(count), sx(count), sy(count);
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < ny; ++k) {
      // Posts are numbered column after column from the southwest, the order of made.posts; every
      // per-post array here shares this index. Both pairs of arrays start as UTM coordinates and
      // are converted in place below.
      const std::size_t s = static_cast<std::size_t>(i) * static_cast<std::size_t>(ny) +
                            static_cast<std::size_t>(k);
      lon[s] = sx[s] = static_cast<double>(x_first + 30LL * i);
      lat[s] = sy[s] = static_cast<double>(y_first + 30LL * k);
    }
  const int n = static_cast<int>(count);
  if (!to_geographic->Transform(n, lon.data(), lat.data()) ||
      !utm_to_src->Transform(n, sx.data(), sy.data())) {
    error = "cannot convert the grid's posts to longitude/latitude";
    return false;
  }
  for (std::size_t s = 0; s < count; ++s)
    if (!inside_raster(inverse, width, height, sx[s], sy[s])) {
      error = "the area does not fit on raster '" + rq.raster_path + "': the post at " +
              degrees(lon[s], lat[s]) + " lies outside it";
      return false;
    }

  // 5. The warp onto the posts: one pixel per post, centred on it. Floats
  // hold any height a post can, but not every value of a band of doubles:
  // 1e300 would become infinite and pass for no data.
  const GDALDataType band_type = band->GetRasterDataType();
  const bool doubles = band_type == GDT_Float64 || band_type == GDT_CFloat64;
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
  Dataset grid(memory->Create("", nx, ny, 1, doubles ? GDT_Float64 : GDT_Float32, nullptr));
  // The geotransform names the outer corner of the northwest pixel, half a post beyond the first
  // column and the last row. The centre of column 0 is then x_first - 15 + 15 = x_first, and rows
  // run southward from y_last.
  double grid_geo[6] = {static_cast<double>(x_first) - 15, 30, 0,
                        static_cast<double>(y_last) + 15, 0, -30};
  grid->SetGeoTransform(grid_geo);
  grid->SetSpatialRef(&utm);
  const double no_data = -1e30;
  // GDALDestroyWarpOptions frees the arrays hung on the options with GDAL's own allocator, so they
  // must come from CPLMalloc. The two datasets stay owned by src and grid.
  GDALWarpOptions* wo = GDALCreateWarpOptions();
  wo->hSrcDS = src.get();
  wo->hDstDS = grid.get();
  wo->nBandCount = 1;
  wo->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
  wo->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
  wo->panSrcBands[0] = wo->panDstBands[0] = 1;
  wo->eResampleAlg = GRA_Bilinear;
  int has_no_data = 0;
  const double src_no_data = band->GetNoDataValue(&has_no_data);
  // The padfSrcNoDataReal array is set only when the band declares a no-data value;
  // GetNoDataValue's result means nothing otherwise.
  if (has_no_data) {
    wo->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
    wo->padfSrcNoDataReal[0] = src_no_data;
  }
  wo->padfDstNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
  wo->padfDstNoDataReal[0] = no_data;
  // Fills the grid with the marker before the warp, so that pixels it never writes stay
  // recognisable. Left at zero they would pass for ground at sea level.
  wo->papszWarpOptions = CSLSetNameValue(wo->papszWarpOptions, "INIT_DEST", "NO_DATA");
  // The transformer takes its frames and geotransforms from the two datasets, so the grid's must
  // be set before this call.
  wo->pTransformerArg = GDALCreateGenImgProjTransformer2(src.get(), grid.get(), nullptr);
  wo->pfnTransformer = GDALGenImgProjTransform;
  std::vector<double> values(count);
  // Starts as a failure so that a transformer that could not be made takes the same error path as
  // a failed warp. Each later step runs only if the one before it succeeded.
  CPLErr warped = CE_Failure;
  if (wo->pTransformerArg) {
    GDALWarpOperation warp;
    CPLPushErrorHandler(CPLQuietErrorHandler);
    warped = warp.Initialize(wo);
    if (warped == CE_None) warped = warp.ChunkAndWarpImage(0, 0, nx, ny);
    if (warped == CE_None)
      warped = grid->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, nx, ny, values.data(), nx, ny,
                                                GDT_Float64, 0, 0, nullptr);
    CPLPopErrorHandler();
    GDALDestroyGenImgProjTransformer(wo->pTransformerArg);
  }
  GDALDestroyWarpOptions(wo);
  if (warped != CE_None) {
    error = "cannot resample raster '" + rq.raster_path + "': " + CPLGetLastErrorMsg();
    return false;
  }

  // 6. Whole metres; no data, sea and ground below it become 0, and a
  // height no post holds is refused. The warp moves the stored values; a
  // band's scale and offset (netCDF, packed GeoTIFF) and its unit turn them
  // into heights, and being linear they commute with the bilinear
  // interpolation.
  const double scale = band->GetScale(), offset = band->GetOffset();
  made.posts.resize(count);
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < ny; ++k) {
      // The warped grid runs row by row from the north, the posts column by column from the south.
      // With 40 rows, k = 0 reads row 39, the southernmost.
      const double warped_value =
          values[static_cast<std::size_t>(ny - 1 - k) * static_cast<std::size_t>(nx) +
                 static_cast<std::size_t>(i)];
      // Taken as the float a grid of floats holds, so that a band of doubles
      // gives the posts it always gave; a value beyond a float's range is
      // kept to be refused as it is.
      const double stored = std::fabs(warped_value) <= static_cast<double>(std::numeric_limits<float>::max())
                                ? static_cast<double>(static_cast<float>(warped_value))
                                : warped_value;
      // Scale and offset apply first, then the unit: a stored 1000 with scale 0.1 and offset 0 in
      // feet is 100 ft, or 30.48 m.
      const double value = (stored * scale + offset) * made.metres_per_z_unit;
      const bool has_data =
          stored != static_cast<double>(static_cast<float>(no_data)) && !std::isnan(value);
      const std::size_t s = static_cast<std::size_t>(i) * static_cast<std::size_t>(ny) +
                            static_cast<std::size_t>(k);
      i16 post = 0;
      if (has_data && !map_data_post_height(value, post)) {
        char beyond[128];
        std::snprintf(beyond, sizeof beyond, " a height of %g m, outside the %.0f to %.0f m",
                      value, lowest_post_height_m, highest_post_height_m);
        error = "raster '" + rq.raster_path + "' gives the post in column " + std::to_string(i) +
                ", row " + std::to_string(k) + " at " + degrees(lon[s], lat[s]) + beyond +
                " a map data file holds";
        return false;
      }
      // Counts posts without data together with sea and ground below half a metre, so
      // no_data_posts is never more than zero_posts.
      if (post == 0) ++made.zero_posts;
      if (!has_data) ++made.no_data_posts;
      made.posts[s] = post;
    }

  const double no_data_share = made.no_data_posts / static_cast<double>(count);
  // A share of exactly the limit passes: of 1600 posts, 320 without data are accepted and 321
  // refused.
  if (no_data_share > most_no_data_share && !rq.allow_no_data) {
    char share[160];
    std::snprintf(share, sizeof share, "%.1f %% of the posts have no data (more than %.0f %%)",
                  100 * no_data_share, 100 * most_no_data_share);
    error = std::string(share) + " in raster '" + rq.raster_path +
            "'; give --allow-nodata to make the map with them at 0";
    return false;
  }
  // Index 0 is the first column's southernmost post and the last index the last column's
  // northernmost.
  made.sw_lon = lon[0];
  made.sw_lat = lat[0];
  made.ne_lon = lon[count - 1];
  made.ne_lat = lat[count - 1];

  // 7. Origins: the southwest post, and its longitude (westward) and
  // latitude to a hundredth of a degree, so relative values stay small.
  h.x_origin = h.x_first;
  h.y_origin = h.y_first;
  // The header counts longitude positive to the west, hence the sign. A post at 9.9921 E gives the
  // origin -9.99 and a relative longitude of -0.0021.
  h.lon_origin = std::round(-lon[0] * 100) / 100;
  h.lat_origin = std::round(lat[0] * 100) / 100;

  // 8. The four coefficient groups, fitted over every post.
  std::vector<double> gx(count), gy(count), rel_lon(count), rel_lat(count);
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < ny; ++k) {
      const std::size_t s = static_cast<std::size_t>(i) * static_cast<std::size_t>(ny) +
                            static_cast<std::size_t>(k);
      gx[s] = 3.0 * i;  // 30 map units, 3 internal units per post
      gy[s] = 3.0 * k;
      rel_lon[s] = -lon[s] - h.lon_origin;
      rel_lat[s] = lat[s] - h.lat_origin;
    }
  // The first two groups turn relative longitude and latitude into grid x and y, the last two turn
  // grid x and y back. This order fixes the places of coefficients 0 to 15 in the header.
  const std::array<double, 4> groups[4] = {
      fit_bilinear(rel_lon, rel_lat, gx), fit_bilinear(rel_lon, rel_lat, gy),
      fit_bilinear(gx, gy, rel_lon), fit_bilinear(gx, gy, rel_lat)};
  for (int g = 0; g < 4; ++g)
    for (int j = 0; j < 4; ++j) h.coef[4 * g + j] = groups[g][static_cast<std::size_t>(j)];
  // Built from the header just filled, so the errors measured below are those of the stored
  // coefficients.
  const GridTransform t = grid_transform_of(h);

  // 9. The fit's worst errors, through the viewer's own conversions.
  const double pi = std::acos(-1.0);
  for (std::size_t s = 0; s < count; ++s) {
    double x, y, lo, la;
    lonlat_to_grid(t, rel_lon[s], rel_lat[s], x, y);
    // One internal unit is 10 m, as 3 units span a 30 m post spacing.
    made.worst_grid_error_m =
        std::max(made.worst_grid_error_m, 10.0 * std::hypot(x - gx[s], y - gy[s]));
    grid_to_lonlat(t, gx[s], gy[s], lo, la);
    const double metres_per_degree = 111320.0;
    made.worst_lonlat_error_m = std::max(
        made.worst_lonlat_error_m,
        metres_per_degree * std::hypot((lo - rel_lon[s]) * std::cos(lat[s] * pi / 180),
                                       la - rel_lat[s]));
  }

  // 10. First view: the target at the middle of the grid, the eye due south
  // of it (at most 3 km, and no farther than the south edge) a few hundred
  // feet above the post nearest to it.
  const double mid_x = static_cast<double>(x_first + x_last) / 2;
  const double mid_y = static_cast<double>(y_first + y_last) / 2;
  // On a grid 40 posts high the middle lies 585 m from the south edge, so the eye stands 585 m
  // away instead of 3000 m, right on that edge.
  made.view_distance_m = std::min(view_south_m, mid_y - static_cast<double>(y_first));
  // Entry 0 is the target and entry 1 the eye; coefficients 16 to 19 take them in that order,
  // longitude before latitude, relative to the origins.
  double place_x[2] = {mid_x, mid_x}, place_y[2] = {mid_y, mid_y - made.view_distance_m};
  to_geographic->Transform(2, place_x, place_y);
  h.coef[16] = -place_x[0] - h.lon_origin;
  h.coef[17] = place_y[0] - h.lat_origin;
  h.coef[18] = -place_x[1] - h.lon_origin;
  h.coef[19] = place_y[1] - h.lat_origin;
  // An even number of columns puts the middle between two posts and lround takes the eastern one:
  // 19.5 becomes 20. The view distance never passes the south edge, so the row stays on the grid.
  const int eye_i = static_cast<int>(std::lround((mid_x - static_cast<double>(x_first)) / 30));
  const int eye_k = static_cast<int>(
      std::lround((mid_y - made.view_distance_m - static_cast<double>(y_first)) / 30));
  const i16 ground = made.posts[static_cast<std::size_t>(eye_i) * static_cast<std::size_t>(ny) +
                                static_cast<std::size_t>(eye_k)];
  // Posts are in metres, the eye's height in feet: ground at 100 m gives 328.08 + 500, rounded to
  // 828.
  h.coef[20] = std::round(ground / 0.3048 + view_above_ground_ft);

  // The area is relative to the origin in units of 10 m. As the origin is the southwest post, both
  // minimums are 0, and 40 columns give a maximum of 117.
  h.area_x_min = static_cast<double>(h.x_first - h.x_origin) / 10.0;
  h.area_x_max = static_cast<double>(h.x_last - h.x_origin) / 10.0;
  h.area_y_min = static_cast<double>(h.y_first - h.y_origin) / 10.0;
  h.area_y_max = static_cast<double>(h.y_last - h.y_origin) / 10.0;
  return true;
}
