// View labels on the bundled example's views, both drawings: the skyline the
// plot device records against the pixels the renderers set, each label on
// the picture standing in empty sky on a leader that reaches its mark, and a
// named summit placed ahead of the crowd.
#include "render/view_labels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "output/display.h"
#include "render/direct_renderer.h"
#include "render/hidden_renderer.h"
#include "render/projection.h"
#include "session/session.h"
#include "session/sight_commands.h"
#include "support/example_session.h"
#include "support/label_check.h"

namespace {
struct View {
  const char* name;
  std::vector<const char*> lines;  // typed before the drawing
};

const View views[] = {
    {"the first view", {}},
    {"turned left 30 degrees", {"rtl", "rtl", "rtl"}},
    {"carried around the target", {"rvr", "rvr", "rvr", "rvr", "rvr"}},
    {"halfway to the target", {"md 0.5"}},
    {"the eye under the ground: terrain overhead", {"svz 1200", "md 0.5"}},
    {"every post drawn, from far off", {"sk0", "md 3"}},
};

// Topmost row at or below the heading scale's text row that is not blank.
int lit_top(const Display& d, int x) {
  for (int y = view_label_frame.top; y < picture_height; ++y)
    if (display_pixel(d, x, y) != 0) return y;
  return picture_height;
}
}  // namespace

TEST(ViewLabels, TheRecordedSkylineIsTheTopOfWhatWasDrawn) {
  for (const View& v : views) {
    for (const bool hidden : {true, false}) {
      SCOPED_TRACE(std::string(v.name) + (hidden ? ", v" : ", f"));
      ExampleSession e(RIDGEVIEW_SOURCE_DIR);
      for (const char* line : v.lines) e.feed(line);
      Session& s = e.s;
      start_skyline(s.plot.skyline);
      (hidden ? draw_hidden_view : draw_terrain_direct)(drawing_records(s));
      stop_skyline(s.plot.skyline);
      int drawn_columns = 0;
      for (int x = 0; x < picture_width; ++x) {
        const int lit = lit_top(s.display, x), top = s.plot.skyline.top[x];
        drawn_columns += lit < picture_height;
        // At or above what was drawn; a row above at most, unless the lines
        // ran on above the text row.
        EXPECT_LE(top, lit) << x;
        if (top >= view_label_frame.top) {
          EXPECT_GE(top, lit - 1) << x;
        }
      }
      EXPECT_GT(drawn_columns, 600);
    }
  }
}

TEST(ViewLabels, EachStandsInEmptySkyOnALeaderFromItsMark) {
  std::size_t labelled = 0;
  for (const View& v : views) {
    for (const char* drawing : {"v", "f"}) {
      SCOPED_TRACE(std::string(v.name) + ", " + drawing);
      ExampleSession e(RIDGEVIEW_SOURCE_DIR);
      e.feed("pr 0");  // every summit: a crowd
      e.feed("lb");
      for (const char* line : v.lines) e.feed(line);
      e.feed(drawing);
      Session& s = e.s;
      const Display& d = s.display;
      // Laid out again as the drawing laid them out, over the same skyline.
      const std::vector<PlacedLabel> placed = draw_view_labels(drawing_records(s), current_landmarks(s));
      EXPECT_EQ(label_fault(placed, view_label_frame, s.plot.skyline.top), "");
      labelled += placed.size();
      for (const PlacedLabel& l : placed) {
        SCOPED_TRACE(l.text);
        // The leader, unbroken from the text's bottom row down through the mark.
        for (int y = l.stem.top; y <= l.y + label_mark_radius; ++y) ASSERT_EQ(display_pixel(d, l.x, y), 15) << y;
        // Nothing but labels (white) between the top of the frame and the
        // text's clearance below it, over its columns and one either side.
        for (int x = l.box.left - 1; x <= l.box.right + 1; ++x) {
          for (int y = view_label_frame.top; y <= l.box.bottom + label_sky_clearance; ++y) {
            const int p = display_pixel(d, x, y);
            ASSERT_TRUE(p == 0 || p == 15) << x << "," << y << " is " << p;
          }
        }
      }
    }
  }
  EXPECT_GT(labelled, 40u);
}

TEST(ViewLabels, ANamedSummitKeepsItsPlaceInACrowd) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  Session& s = e.s;
  e.feed("pr 0");
  e.feed("lb");
  e.feed("v");
  const std::vector<Landmark> landmarks = current_landmarks(s);
  const std::vector<PlacedLabel> crowd = draw_view_labels(drawing_records(s), landmarks);
  // A summit the eye sees, with sky above it, that the crowd leaves out.
  const Landmark* left_out = nullptr;
  for (const Landmark& l : landmarks) {
    if (!l.visible) continue;
    const MapHeader& m = s.map;
    const ScreenPoint p = project_point_hidden(
        s.basis, s.view, s.field_half_width, to_float((m.x_first + 30 * l.place.column - m.x_origin) / 10.0),
        to_float((m.y_first + 30 * l.place.row - m.y_origin) / 10.0), to_float(l.place.height / 10.0));
    const std::string text = landmark_label(l);
    const bool alone = !lay_out_labels({{p.sx, p.sy, "Pick " + text, 1}}, view_label_frame, s.plot.skyline.top).empty();
    const bool drawn = std::any_of(crowd.begin(), crowd.end(), [&](const PlacedLabel& c) { return c.text == text; });
    if (alone && !drawn) {
      left_out = &l;
      break;
    }
  }
  ASSERT_NE(left_out, nullptr);
  // Named, it is placed before every summit.
  double lon, lat;
  grid_to_lonlat(s.transform, (s.map.x_first + 30 * left_out->place.column - s.map.x_origin) / 10.0,
                 (s.map.y_first + 30 * left_out->place.row - s.map.y_origin) / 10.0, lon, lat);
  char text[128];
  std::snprintf(text, sizeof text, "Pick\t%.6f\t%.6f\n", lon + s.map.lon_origin, lat + s.map.lat_origin);
  e.folder.write("points.txt", text);
  e.feed("np points.txt");
  e.feed("v");
  const std::vector<PlacedLabel> named = draw_view_labels(drawing_records(s), current_landmarks(s));
  EXPECT_EQ(label_fault(named, view_label_frame, s.plot.skyline.top), "");
  ASSERT_FALSE(named.empty());
  EXPECT_EQ(named.front().text.rfind("Pick ", 0), 0u);
}
