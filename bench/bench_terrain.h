// Benchmark terrain: a believable synthetic landscape of ridges, valleys and
// rough ground on a map of any size, a trail data file of many points across
// it, and the same grid as text for the plotters bench/compare times us
// against.
#pragma once
#include <string>

#include "support/map_fixture.h"

// An n x n map, 30 m posts, heights 130..1400 m; the eye stands south of the
// map, a quarter of its depth back and high above it, looking at the centre.
// The eye's place and height scale with n, so every size shows a similar
// picture.
MapFixture ridged_map(int n);

// A trail data file for the map: trails running south to north across it,
// `points` points in all, in palette colours the drawings accept.
std::string trail_file_text(const MapFixture& map, int points);

// The posts of every `stride`-th column and row as "x y z" lines in metres
// from the map's south-west corner (for a grid builder), and as a matrix of
// heights, one text line per row from south to north (for a matrix plotter).
std::string xyz_text(const MapFixture& map, int stride);
std::string matrix_text(const MapFixture& map, int stride);
