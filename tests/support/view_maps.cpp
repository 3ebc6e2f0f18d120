// The view tests' maps, built in code, and the reply to a session's last line.
#include "support/view_maps.h"

MapFixture survey_map() {
  MapFixture m;
  m.x_first = 361020;
  // 400 posts have 399 gaps, so the last column lies at 361020 + 11970 = 372990.
  m.x_last = m.x_first + 30 * 399;
  m.y_first = 3787050;
  m.y_last = m.y_first + 30 * 399;
  m.x_origin = 360000;
  m.y_origin = 3780000;
  m.lon_origin = 118.0;
  m.lat_origin = 34.0;
  const double coef[21] = {
      4906.211848, -9198.470512, -193.89048, 0.0,      // to_x
      -1687.94929, -163.2761936, 11090.53545, 0.0,     // to_y
      0.53, -0.00010868, -1.9e-06, 1.2e-11,            // to_lon
      0.16, -1.6e-06, 9.0139e-05, -4e-12,              // to_lat
      0.4567, 0.2345,                                  // target
      0.44, 0.2, 6500.0,                               // eye and its height in feet
  };
  for (int k = 0; k < 21; ++k) m.coef[k] = coef[k];
  m.posts.resize(400 * 400);
  for (int i = 0; i < 400; ++i) {
    for (int k = 0; k < 400; ++k) {
      // Rows weigh double, so the hill falls faster north and south: 100 columns from the top the
      // ground is 1600, 100 rows from it 1400.
      int z = 1800 - ((i - 250) * (i - 250) + 2 * (k - 180) * (k - 180)) / 50;
      // The plain around the hill ripples between 250 and 256 instead of sinking below zero:
      // column 0, row 399 works out at -1368 and becomes 250.
      if (z < 250) z = 250 + (i + k) % 7;
      m.posts[static_cast<std::size_t>(i * 400 + k)] = static_cast<std::int16_t>(z);
    }
  }
  return m;
}

MapFixture slope_map() {
  MapFixture m = flat_map(101, 101);
  for (int i = 0; i < 101; ++i)
    for (int k = 0; k < 101; ++k) m.posts[static_cast<std::size_t>(i * 101 + k)] = static_cast<std::int16_t>(100 + i);
  return m;
}

std::string last_reply(const std::string& console_output) {
  const std::string prompt = "enter a command:";
  const std::size_t last = console_output.rfind(prompt);
  // With no prompt, or one at the very start, there is no earlier prompt to cut at; the test for 0
  // also keeps last - 1 from wrapping round.
  if (last == std::string::npos || last == 0) return console_output;
  // The last prompt closes the reply and the one before it opens it, so the result starts after
  // the earlier prompt and still holds the last one.
  const std::size_t before = console_output.rfind(prompt, last - 1);
  return before == std::string::npos ? console_output : console_output.substr(before + prompt.size());
}
