// The panorama: the whole skyline around the eye across the frame, azimuth
// along x from true north, elevation angle up, stretched to fill the height.
// Owns PanoramaScene (what to draw, in degrees) and the placing of its
// labels on leader lines; draws only through the plot device.
#pragma once
#include <string>
#include <vector>

#include "output/plot_device.h"

struct PanoramaLabel {
  double azimuth = 0;    // degrees from true north
  double elevation = 0;  // degrees: the summit as the eye sees it
  std::string text;
  long rank = 0;         // the higher is placed first; a label that fits nowhere is dropped
};

struct PanoramaScene {
  std::vector<double> skyline;         // elevation, degrees, at equal steps of azimuth from 0
  bool field_of_view = false;          // the current drawing's view has a direction
  double view_left = 0, view_right = 0;  // its left and right edges, degrees from true north
  std::vector<PanoramaLabel> labels;
  std::vector<double> sun_azimuth, sun_altitude;  // the sun's path of the set day, degrees; empty for none
};

// Where the panorama lies on the frame.
constexpr int panorama_top = 96;      // pixels: above it the labels' rows
constexpr int panorama_bottom = 440;  // below it the compass
constexpr int panorama_label_rows = 5;

// The span of elevation drawn: the skyline's, widened a little; a level
// skyline gets a degree.
void panorama_range(const PanoramaScene& scene, double& lowest, double& highest);

// Pixel x of an azimuth and y of an elevation.
double panorama_x(double azimuth);
double panorama_y(double elevation, double lowest, double highest);

struct PanoramaPlacedLabel {
  int x = 0, y = 0;            // the summit's pixel
  int text_x = 0, text_y = 0;  // top-left of the text's first cell
  std::string text;
};

// The labels in rows above the panorama, each on a vertical leader from
// its summit at one end of its text, highest rank first: a label goes to
// the highest row where its text touches no other text and no leader, and
// its leader crosses no text; one that fits nowhere is dropped.
std::vector<PanoramaPlacedLabel> place_panorama_labels(const std::vector<PanoramaLabel>& labels, double lowest,
                                                       double highest);

// Draws the scene on the plot device's target (the picture or a page).
void draw_panorama(PlotDevice& plot, const PanoramaScene& scene);
