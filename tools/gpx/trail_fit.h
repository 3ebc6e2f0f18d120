// Fitting trails to the viewer: dense enough that a view's edge leaves out
// no long segment, small enough for the trail store behind the map's grid.
// The store's size comes from the viewer's own region and store records;
// the words per point and per piece follow the viewer's trail reader.
#pragma once
#include <vector>

#include "common/utm_frame.h"
#include "gpx/gpx_trails.h"
#include "terrain/map_file.h"

// Longest gap between two stored points of a piece: one post spacing.
constexpr double densify_spacing_m = 30.0;

// Douglas-Peucker tolerances tried: from a centimetre to a tolerance that
// keeps only the first and last point of every run on the map.
constexpr double min_tolerance_m = 0.01;
constexpr double max_tolerance_m = 1e7;

// Store words free behind the map's grid when the viewer starts reading
// the trail data file.
long long trail_store_capacity(const MapHeader& map);

// The point lies in the map area as the viewer tests it, after rounding to
// the trail data file's millionths.
bool on_map(const MapHeader& map, double lon, double lat);

// Store words the viewer writes for the trails at most: for each trail its
// start, colour and end words, three per point on the map and three more
// where a piece starts again after leaving the map; one end word in all.
// (The viewer also drops points on the west and south edges and on ground
// below 1 m, which only ever saves words.)
long long trail_store_words(const MapHeader& map, const std::vector<GpxTrail>& trails);

struct TrailFit {
  std::vector<GpxTrail> trails;  // as to be written
  long long words = 0;           // trail_store_words of them
  long long capacity = 0;        // trail_store_capacity of the map
  double tolerance_m = 0;        // Douglas-Peucker tolerance; 0 = not simplified
  double spacing_m = 0;          // longest gap left by densifying; 0 = not densified
  long long added = 0;           // points put in by densifying
  long long removed = 0;         // points taken out by simplifying
};

// Densifies every trail in the map's UTM zone (points along the straight
// line, only where they fall on the map) so that no two points are more than
// densify_spacing_m apart; when that does not fit the store, simplifies
// every run of points on the map (Douglas-Peucker, its first and last point
// kept) with the smallest tolerance that fits, found by bisection; when even
// the runs' ends do not fit densified, widens the spacing the same way.
// Returns false, with fit.words and fit.capacity set, when the trails do not
// fit even as the runs' ends alone. frame is null where the map's grid lies
// in no UTM zone (a hand-made header): then nothing is densified.
bool fit_trails(const MapHeader& map, const UtmFrame* frame, const std::vector<GpxTrail>& trails,
                TrailFit& fit);

// The UTM frame the map's grid lies in, the zone the viewer's raster
// names too (view/map_georeference.h). False when it lies in none.
bool map_utm_frame(const MapHeader& map, UtmFrame& frame);
