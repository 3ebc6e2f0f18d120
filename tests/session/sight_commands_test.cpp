// The commands about what the eye sees, in whole sessions on the bundled
// example: the matching order (every existing command still does what it
// did), labels that agree with the visibility at each summit post and keep
// to the frame and off each other, the map of what is visible on the screen
// and on a page Ghostscript renders, and the messages of "pr" and "np".
#include "session/sight_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "render/view_labels.h"
#include "render/visibility_map.h"
#include "session/session.h"
#include "support/example_session.h"
#include "support/psout_check.h"
#include "support/session_runner.h"
#include "view/visibility.h"

namespace {
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

// Each line in a session of its own; what it did, told by the session.
TEST(SightCommands, MatchingOrderKeepsEveryCommand) {
  enum Kind { status, error, hidden, direct, map, panorama, profile, quit };
  struct Case {
    const char* line;
    Kind kind;
    const char* printed;  // also printed ("" for nothing in particular)
  } cases[] = {
      // The existing commands, and words of theirs that hold a new one.
      {"sh", status, ""}, {"stla 36.3", status, ""}, {"svlo 84.2", status, ""}, {"svz 3000", status, ""},
      {"sk2", status, ""}, {"ps", status, ""}, {"mtf100", status, ""}, {"mvu100", status, ""},
      {"rtl", status, ""}, {"rvr", status, ""}, {"md2", status, ""}, {"md0", status, "bad multiplier"},
      {"v", hidden, ""}, {"vmap", hidden, ""}, {"vlb", hidden, ""}, {"f", direct, ""}, {"fmap", direct, ""},
      {"fnp x", direct, ""}, {"q", quit, ""}, {"qmap", quit, ""}, {"quit", quit, ""},
      // Lines no command takes, then or now.
      {"ma", error, ""}, {"mp", error, ""}, {"m", error, ""}, {"l", error, ""}, {"lc", error, ""},
      {"p", error, ""}, {"pa", error, ""}, {"n", error, ""}, {"nq", error, ""}, {"w", error, ""},
      {"wx", error, ""}, {"x", error, ""}, {"", error, ""},
      // The new commands.
      {"lb", status, "labels on\n"}, {"lbx", status, "labels on\n"},
      {"pr 500", status, "summits shown from 500 feet of prominence\n"}, {"pr", status, "from 0 feet"},
      {"pr -1", error, ""}, {"np", error, ""}, {"np   ", error, ""},
      {"np missing.txt", status, "can't open missing.txt, no named points read\n"},
      {"wv", error, ""}, {"wv out.tif", status, "out.tif: "}, {"map", map, ""}, {"mapping", map, ""},
      // The trail profile, and the words of older commands that hold it.
      {"t", error, ""}, {"tq", error, ""}, {"pt", error, ""}, {"vtp 1", hidden, ""}, {"ftp", direct, ""},
      {"stp", error, ""}, {"ptp", error, ""}, {"qtp", quit, ""},
      {"tp", status, "trail 1 (High ridge crest"}, {"tp 2", profile, "trail 2 (Valley floor"},
      {"tp2", profile, "trail 2 (Valley floor"}, {"tp 9", status, "there is no trail 9"},
      {"tp 1 p.csv", status, "p.csv: the profile of trail 1"},
      // The skyline's commands, and the words beside them that stay errors.
      {"cr 0.13", status, "curvature and refraction on, k = 0.13\n"}, {"cr", error, ""}, {"c", error, ""},
      {"hz", error, ""}, {"h", error, ""}, {"hz out.txt", status, "give a name ending in .csv"},
      {"hz out.csv", status, "out.csv: 3600 azimuths"}, {"pan", panorama, ""}, {"panorama", panorama, ""},
      {"su", error, ""}, {"sun", error, ""}, {"sun 2026-06-21", status, "sunrise over the skyline "},
      {"sunny", status, "bad date ny"}, {"svz", status, ""}, {"skyline", status, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.line + "\"");
    ExampleSession e(RIDGEVIEW_SOURCE_DIR);
    const SessionStep step = e.feed(c.line);
    const bool shows_status = has(step.printed, "enter a command:");
    EXPECT_TRUE(has(step.printed, c.printed)) << step.printed;
    EXPECT_EQ(has(step.printed, "ERROR, try again"), c.kind == error) << step.printed;
    EXPECT_EQ(step.ended, c.kind == quit);
    EXPECT_EQ(shows_status, c.kind == status || c.kind == error);
    if (c.kind == hidden || c.kind == direct || c.kind == map || c.kind == panorama || c.kind == profile) {
      EXPECT_TRUE(e.s.display.graphics);
      EXPECT_EQ(e.s.render_mode, c.kind == hidden     ? RenderMode::hidden_lines
                                 : c.kind == direct   ? RenderMode::wire_frame
                                 : c.kind == map      ? RenderMode::visibility_map
                                 : c.kind == panorama ? RenderMode::panorama
                                                      : RenderMode::trail_profile);
    }
  }
}

TEST(SightCommands, LabelsAgreeWithTheVisibilityAtEachSummitPost) {
  for (const char* drawing : {"v", "f"}) {
    SCOPED_TRACE(drawing);
    ExampleSession e(RIDGEVIEW_SOURCE_DIR);
    e.feed("pr 0");  // every summit
    e.feed("lb");
    e.feed(drawing);
    Session& s = e.s;
    const std::vector<Landmark> landmarks = current_landmarks(s);
    VisibilityRaster seen;
    compute_visibility(s.landmarks.field, eye_point(s.map, s.view), seen);
    int visible = 0;
    for (const Landmark& l : landmarks) {
      ASSERT_TRUE(l.summit);
      const int post = post_index(s.landmarks.field, static_cast<int>(l.place.column), static_cast<int>(l.place.row));
      EXPECT_EQ(l.visible, seen.visible[static_cast<std::size_t>(post)] == 1);
      visible += l.visible;
    }
    ASSERT_GT(visible, 10);
    // The labels drawn are those of the picture: laid out again the same way.
    const std::vector<PlacedLabel> placed = draw_view_labels(drawing_records(s), landmarks);
    ASSERT_GT(placed.size(), 5u);
    for (std::size_t a = 0; a < placed.size(); ++a) {
      const PlacedLabel& l = placed[a];
      SCOPED_TRACE(l.text);
      EXPECT_GE(l.box.left, 0);
      EXPECT_GE(l.box.top, 16);
      EXPECT_LE(l.box.right, 639);
      EXPECT_LE(l.box.bottom, 479);
      for (std::size_t b = a + 1; b < placed.size(); ++b) EXPECT_FALSE(boxes_overlap(l.box, placed[b].box));
      // Its landmark is one the eye sees, and the mark is in the picture.
      int owners = 0;
      for (const Landmark& m : landmarks) owners += m.visible && landmark_label(m) == l.text;
      EXPECT_GE(owners, 1);
      EXPECT_EQ(display_pixel(s.display, l.x, l.y), 15);
    }
  }
}

namespace {
// A binary PPM ("P6") as Ghostscript's ppmraw device writes it.
bool read_ppm(const std::string& bytes, int& width, int& height, std::string& rgb) {
  std::istringstream in(bytes);
  std::string magic;
  int maximum;
  in >> magic >> std::ws;
  while (in.peek() == '#') in.ignore(1 << 20, '\n');  // Ghostscript's comment
  if (!(in >> width >> height >> maximum) || magic != "P6") return false;
  in.get();
  rgb.assign(std::istreambuf_iterator<char>(in), {});
  return rgb.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}
}  // namespace

TEST(SightCommands, MapOfWhatIsVisibleOnTheScreenAndOnAPage) {
  ASSERT_EQ(std::system("command -v gs >/dev/null 2>&1"), 0) << "Ghostscript missing: run scripts/deps test";
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  Session& s = e.s;
  e.feed("map");
  const std::vector<std::uint8_t> picture = s.display.pixels;
  const MapLayout layout = map_layout(s.map.nx, s.map.ny);
  EXPECT_EQ(layout.width, 480);
  EXPECT_EQ(layout.left, 80);
  // Seen ground in its own colours, about as much as the eye sees.
  VisibilityRaster seen;
  compute_visibility(s.landmarks.field, eye_point(s.map, s.view), seen);
  double seen_share = 0, tinted = 0;
  for (const unsigned char v : seen.visible) seen_share += v;
  seen_share /= static_cast<double>(seen.visible.size());
  for (int y = layout.top; y < layout.top + layout.height; ++y) {
    for (int x = layout.left; x < layout.left + layout.width; ++x) {
      const int p = display_pixel(s.display, x, y);
      tinted += p == 6 || p == 14;
    }
  }
  EXPECT_NEAR(tinted / (layout.width * layout.height), seen_share, 0.02);
  double ex, ey;
  const SightPoint eye = eye_point(s.map, s.view);
  map_pixel(layout, s.map.ny, eye.column, eye.row, ex, ey);
  EXPECT_EQ(display_pixel(s.display, static_cast<int>(ex + 3.5), static_cast<int>(ey + 0.5)), map_eye_colour);

  // Its page, and a labelled view's, render; the page shows the screen's colours.
  e.feed("ps");
  e.feed("lb");
  e.feed("v");
  e.feed("ps");
  const std::string psout = e.folder.read("psout");
  EXPECT_EQ(psout_problem(psout), "");
  EXPECT_EQ(psout_page_count(psout), 2);
  EXPECT_EQ(ghostscript_problem(e.folder.file("psout")), "");
  char command[512];
  std::snprintf(command, sizeof command,
                "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -sPAPERSIZE=letter -dFIXEDMEDIA "
                "-r%.6f -dFirstPage=1 -dLastPage=1 -sOutputFile=%s/map.ppm %s/psout >%s/gs.log 2>&1",
                72.0 * 479.0 / 540.0, e.folder.path.c_str(), e.folder.path.c_str(), e.folder.path.c_str());
  ASSERT_EQ(std::system(command), 0) << e.folder.read("gs.log");
  int width, height;
  std::string rgb;
  ASSERT_TRUE(read_ppm(e.folder.read("map.ppm"), width, height, rgb));
  // Screen (x, y) lies at device column y + 31, row height - 1 - (x + 31);
  // pixels whose neighbours share their colour are compared.
  int compared = 0, differing = 0;
  for (int y = layout.top + 2; y < layout.top + layout.height - 2; y += 3) {
    for (int x = layout.left + 2; x < layout.left + layout.width - 2; x += 3) {
      const std::uint8_t p = picture[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
      bool uniform = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          uniform = uniform && picture[static_cast<std::size_t>(y + dy) * 640 + static_cast<std::size_t>(x + dx)] == p;
      if (!uniform) continue;
      const int col = y + 31, row = height - 1 - (x + 31);
      const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)) * 3;
      ++compared;
      for (int k = 0; k < 3; ++k) differing += std::abs(static_cast<unsigned char>(rgb[at + k]) - palette_rgb[p][k]) > 2;
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_EQ(differing, 0);
}

TEST(SightCommands, NamedPointsReadNameSummitsAndAreLabelled) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  Session& s = e.s;
  e.feed("pr 0");
  prepare_landmarks(s.landmarks, s.map, s.arena);
  // The most prominent summit, and a place on the map near nothing in particular.
  const Summit& top = s.landmarks.summits.front();
  const double x = (s.map.x_first + 30.0 * top.column - s.map.x_origin) / 10;
  const double y = (s.map.y_first + 30.0 * top.row - s.map.y_origin) / 10;
  double lon, lat;
  grid_to_lonlat(s.transform, x + 3, y, lon, lat);  // 30 m east of the summit
  char text[256];
  std::snprintf(text, sizeof text, "# test points\nTop\t%.6f\t%.6f\nNo tab here\nFar away\t10\t10\n", lon + s.map.lon_origin,
                lat + s.map.lat_origin);
  e.folder.write("points.txt", text);
  const SessionStep step = e.feed("np points.txt");
  EXPECT_TRUE(has(step.printed, "points.txt line 3: expected NAME, LONGITUDE and LATITUDE separated by tabs; "
                                "line skipped\n2 named points read from points.txt\n"))
      << step.printed;
  const std::vector<Landmark> landmarks = current_landmarks(s);
  int named = 0;
  for (const Landmark& l : landmarks) {
    if (l.name.empty()) continue;
    ++named;
    EXPECT_EQ(l.name, "Top");
    EXPECT_TRUE(l.summit);
    EXPECT_EQ(l.place.column, top.column);
    EXPECT_EQ(landmark_label(l).rfind("Top ", 0), 0u);
  }
  EXPECT_EQ(named, 1);  // the point far off the map is not listed
}

// What the eye saw is kept for the next picture from the same eye: a map
// drawn after a move, a change of height or of the curvature is the one a
// session that never drew a map before gives there.
TEST(SightCommands, MapAfterAChangeIsTheMapOfTheNewEye) {
  ExampleSession kept(RIDGEVIEW_SOURCE_DIR);
  std::vector<std::string> changes;
  for (const char* line : {"", "mvf 2000", "cr 0.5", "svz 5000", "rvl", "cr 1", ""}) {
    SCOPED_TRACE(line);
    if (*line) {
      kept.feed(line);
      changes.push_back(line);
    }
    kept.feed("map");
    ExampleSession fresh(RIDGEVIEW_SOURCE_DIR);
    for (const std::string& change : changes) fresh.feed(change);
    fresh.feed("map");
    EXPECT_TRUE(kept.s.display.pixels == fresh.s.display.pixels);
  }
}
