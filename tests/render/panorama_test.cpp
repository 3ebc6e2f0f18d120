// The panorama's geometry: azimuth and elevation to pixels, the span drawn,
// and the labels on their leaders: crowded summits get rows of their own,
// no text touches another or a leader, every label stands above its
// summit, and the less prominent are dropped first.
#include "render/panorama.h"

#include <gtest/gtest.h>

#include "render/label_layout.h"

TEST(Panorama, AzimuthAndElevationToPixels) {
  struct Case {
    double azimuth, x;
  } xs[] = {{0, 0}, {90, 159.75}, {180, 319.5}, {359.9, 638.8225}, {360, 0}, {-90, 479.25}, {450, 159.75}};
  for (const Case& c : xs) {
    SCOPED_TRACE(c.azimuth);
    EXPECT_NEAR(panorama_x(c.azimuth), c.x, 1e-9);
  }
  EXPECT_EQ(panorama_y(-2, -2, 6), panorama_bottom);
  EXPECT_EQ(panorama_y(6, -2, 6), panorama_top);
  EXPECT_EQ(panorama_y(2, -2, 6), (panorama_top + panorama_bottom) / 2.0);

  struct Span {
    const char* name;
    std::vector<double> skyline;
    double lowest, highest;
  } spans[] = {
      {"widened by a twentieth each way", {-4, 0, 16}, -5, 17},
      {"a level skyline gets half a degree each way", {0, 0, 0}, -0.5, 0.5},
      {"nothing drawn", {}, -0.5, 0.5},
  };
  for (const Span& s : spans) {
    SCOPED_TRACE(s.name);
    PanoramaScene scene;
    scene.skyline = s.skyline;
    double lowest, highest;
    panorama_range(scene, lowest, highest);
    EXPECT_DOUBLE_EQ(lowest, s.lowest);
    EXPECT_DOUBLE_EQ(highest, s.highest);
  }
}

TEST(Panorama, CrowdedLabelsStandApartAboveTheirSummits) {
  std::vector<PanoramaLabel> labels;
  // Twenty summits within 60 degrees, then two far apart, one off the span.
  for (int k = 0; k < 20; ++k) {
    labels.push_back({100 + 3.0 * k, 1 + 0.2 * k, "1480 ft 2.8 mi", 1000 - k});
  }
  labels.push_back({250, 3, "Far Peak 2000 ft 1.0 mi", 5000});
  labels.push_back({300, 2, "low", 1});
  labels.push_back({310, 50, "above the span", 9999});
  const std::vector<PanoramaPlacedLabel> placed = place_panorama_labels(labels, -1, 6);
  ASSERT_GE(placed.size(), 6u);
  ASSERT_LT(placed.size(), labels.size());
  auto box = [](const PanoramaPlacedLabel& l) {
    return LabelBox{l.text_x, l.text_y, l.text_x + label_char_width * static_cast<int>(l.text.size()) - 1,
                    l.text_y + label_char_height - 1};
  };
  for (std::size_t a = 0; a < placed.size(); ++a) {
    const PanoramaPlacedLabel& l = placed[a];
    SCOPED_TRACE(l.text + " at " + std::to_string(l.x));
    const LabelBox b = box(l);
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.right, 639);
    EXPECT_GE(b.top, 0);
    EXPECT_LT(b.bottom, l.y) << "not above its summit";
    EXPECT_LT(b.bottom, panorama_top);
    EXPECT_NE(l.text, "above the span");
    for (std::size_t o = 0; o < placed.size(); ++o) {
      if (o == a) continue;
      const LabelBox other = box(placed[o]);
      // Texts a few pixels apart; the other's leader clear of this text.
      EXPECT_FALSE(boxes_overlap(LabelBox{b.left - 3, b.top - 1, b.right + 3, b.bottom + 1}, other))
          << "touches " << placed[o].text;
      const bool leader_crosses = placed[o].x >= b.left - 1 && placed[o].x <= b.right + 1 && other.bottom < b.top;
      EXPECT_FALSE(leader_crosses) << "crossed by the leader of " << placed[o].text << " at " << placed[o].x;
    }
  }
  // The most prominent go first: the far peak, then the crowd's first.
  EXPECT_EQ(placed[0].text, "Far Peak 2000 ft 1.0 mi");
  EXPECT_EQ(placed[1].x, static_cast<int>(std::floor(panorama_x(100) + 0.5)));
}
