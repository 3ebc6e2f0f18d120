// The records one drawing of the current view reads and writes, held by
// reference: what the frame (render/drawing), the renderers and the trails
// (render/trail_drawing) are handed.
#pragma once
#include "base/numeric.h"
#include "base/text_sink.h"

struct DetailLevels;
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
