// PostScript page numbers: the kept texts of the plot device must be, byte
// for byte, what "%.2f" writes, for every screen coordinate on both axes and
// whatever mapping the device holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/file.h"
#include "output/plot_device.h"
#include "support/session_runner.h"

namespace {
// "%.2f %.2f l\n" of the line end (x, y), page x from the row.
std::string expected_line(double scale, double offset, i16 x, i16 y) {
  char text[700];
  const int n = std::snprintf(text, sizeof text, "%.2f %.2f l\n", y * scale + offset, x * scale + offset);
  return std::string(text, static_cast<std::size_t>(n));
}
}  // namespace

TEST(PsNumbers, EveryCoordinateOnBothAxesAsPrintfWritesIt) {
  struct Case {
    const char* name;
    double scale, offset;
  } cases[] = {
      {"page mapping", (8.5 * 72.0 + (-2.0) * 36.0) / 479.0, 36.0},
      {"page mapping again, from the kept texts", (8.5 * 72.0 + (-2.0) * 36.0) / 479.0, 36.0},
      {"whole pixels", 1.0, 0.0},
      {"mirrored, negative zero offset", -1.0, -0.0},
      {"mirrored, positive zero offset", -1.0, 0.0},
      {"halves, rounding to even", 0.125, 0.0},
      {"texts too long to keep", 1e300, 1.0},
  };
  PlotDevice plot;
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    File psout(std::fopen(folder.file("psout").c_str(), "w"));
    ASSERT_TRUE(psout);
    plot.page.file = psout.get();
    plot.target = PlotTarget::postscript;
    plot.page.scale = c.scale;
    plot.page.offset = c.offset;
    std::string expected;
    // Column v and row -1 - v: each axis meets every coordinate once.
    for (int v = -32768; v <= 32767; ++v) {
      const i16 x = static_cast<i16>(v), y = static_cast<i16>(-1 - v);
      plot_line(plot, x, y);
      expected += expected_line(c.scale, c.offset, x, y);
    }
    psout.reset();
    const std::string written = folder.read("psout");
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t at = 0; at < written.size(); at = expected.find('\n', at) + 1) {
      const std::size_t end = expected.find('\n', at);
      ASSERT_EQ(written.substr(at, end - at), expected.substr(at, end - at));
    }
  }
}
