// The height profile of one trail, read from the trail store through the
// trail index: distance walked, ground height and grade along its stored
// points, and the figures of a walk (climb, highest and lowest, steepest
// stretch, walking time). Plain functions over the store; printing and
// drawing them is for others.
#pragma once
#include <vector>

#include "base/numeric.h"
#include "trails/trail_index.h"
#include "trails/trail_store.h"

struct FarArena;
struct GridTransform;
struct MapHeader;

struct ProfilePoint {
  double distance_m = 0;  // walked on the map from the trail's first point; a gap adds nothing
  double height_m = 0;    // the ground under the point, as the store holds it
  i32 x = 0, y = 0;       // as the store holds them: metres east and north of the first grid column and row
  // The trail was off the map before it: a later piece's first point, or a
  // return to the map the index notes.
  bool after_gap = false;
};

struct TrailProfile {
  i16 colour = 0;                    // palette index of the trail
  std::vector<ProfilePoint> points;  // in the trail's order, every piece's points
};

// A rise or a fall counts once it is this far from the last turning point:
// smaller ups and downs are the steps of the elevation model.
constexpr double climb_hysteresis_m = 3;
// The stretch over which the steepest grade is measured.
constexpr double steepest_stretch_m = 100;

struct ProfileFigures {
  double length_m = 0;  // distance walked, gaps not counted
  double ascent_m = 0, descent_m = 0;
  double highest_m = 0, lowest_m = 0;
  double steepest_percent = 0;            // largest height change over steepest_over_m, as a grade
  double steepest_over_m = 0;             // steepest_stretch_m, or the longest piece when all are shorter
  double steepest_from_m = 0;             // distance where that stretch begins
  double steepest_heights_m[2] = {0, 0};  // the ground at its two ends
  double tobler_hours = 0, naismith_hours = 0;
};

// Trail `number` (from 1) of the index, read from the store (its cursor is
// moved). False when the store does not hold it as the reader writes it.
bool read_trail_profile(const FarArena& arena, TrailStore& store, const TrailIndex& index, int number,
                        TrailProfile& profile);

// Grade of the stretch that ends at point k, in percent; false for the first
// point of the trail or of a piece, and for a stretch of no length.
bool stretch_grade(const TrailProfile& profile, std::size_t k, double& percent);

// Ascent and descent with the hysteresis, each piece on its own.
void climb(const TrailProfile& profile, double& ascent_m, double& descent_m);

// The largest height change between two places steepest_over_m apart on one
// piece, as a grade in percent, where it begins and the heights at its ends
// (the steepest_ fields of f; the others are left alone).
void steepest_stretch(const TrailProfile& profile, ProfileFigures& f);

// Walking time by Tobler's hiking function, 6 e^(-3.5 |grade + 0.05|) km/h
// over each stretch's horizontal length.
double tobler_hours(const TrailProfile& profile);
// Walking time by Naismith's rule: 5 km/h plus an hour for every 600 m up.
double naismith_hours(double length_m, double ascent_m);

// Every figure of a profile with at least one point.
ProfileFigures profile_figures(const TrailProfile& profile);

// Longitude (east positive) and latitude in degrees of a profile point.
void profile_point_lonlat(const MapHeader& map, const GridTransform& transform, const ProfilePoint& p, double& lon_east,
                          double& lat);
