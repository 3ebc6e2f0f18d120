// A whole drawing of the current view, on whichever target the plot device
// has: what every drawing does before its terrain (quadrant, basis, screen
// mode, terrain colour) and after it (trails, heading scale). The terrain
// itself is the renderer's own.
#pragma once
#include "base/numeric.h"
#include "base/text_sink.h"

struct FarArena;
struct HorizonClipper;
struct MapHeader;
struct PlotDevice;
struct ScanLines;
struct TrailStore;
struct ViewBasis;
struct ViewGeometry;
struct ViewQuadrant;

// The records one drawing reads and writes, held by reference. The session
// makes one for each drawing; a test makes one over records of its own. The
// kernels take it as const: the references in it still reach the records
// they write.
struct DetailLevels;

struct DrawingRecords {
  const MapHeader& map;        // grid size and edges, origins
  const FarArena& arena;       // the posts and the trail store's words
  const ViewGeometry& view;    // eye and target
  float field_half_width;      // direction component that maps to half the width
  ViewQuadrant& quadrant;      // set at the start of the drawing
  ViewBasis& basis;            // set at the start of the drawing
  ScanLines& scan;             // the renderer's two lines of posts
  HorizonClipper& clipper;     // reset by "v"; its coverage hides trails after either
  TrailStore& trails;          // its cursor walks the store
  i16& trails_present;         // 1 while trails are drawn; a bad store clears it
  PlotDevice& plot;            // where the drawing goes
  TextSink& text;              // the heading scale and the trail message
  int helper_threads = -1;     // threads beside the caller's for "v": -1 as many as pay off, 0 none
  DetailLevels* detail = nullptr;  // a large map's coarser levels, built on first use; null: every line at the base stride
};

// The start every drawing shares, the map of what is visible too: no end
// point to continue from and, on the picture target, the display in
// graphics mode with console text landing in the picture.
void begin_frame(PlotDevice& plot);
// Console text stops landing in the picture.
void end_frame(PlotDevice& plot);

// Readies a drawing of the current view on the plot device's target: the
// picture target switches the display to graphics and lets console text
// land in the picture. False when the view has no direction (eye on the
// target, straight above it, or not finite): such a view draws no terrain.
bool begin_drawing(const DrawingRecords& d);

// Draws the trails over a view that has a direction, prints the heading
// scale, and stops console text from landing in the picture.
void end_drawing(const DrawingRecords& d);
