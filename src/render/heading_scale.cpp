// Heading scale: one compass heading per text column across the 77 columns
// of the picture's field of view, labelled where the heading changes.
#include "render/heading_scale.h"

#include <cmath>
#include <cstring>

#include "base/screen.h"
#include "render/view_basis.h"
#include "view/view_geometry.h"

i16 compass_heading(double x, double y) {
  // Every intermediate is stored as float: the labels must fall on the same
  // columns.
  const float k = to_float(36.0 / (2.0 * 3.14159265));  // tens of degrees per radian
  float H;
  if (std::fabs(x) >= std::fabs(y)) {
    const float r = to_float(y / x);
    const float a = to_float(widen(r) / (1.0 + 0.28 * widen(r) * widen(r)));
    H = to_float((x > 0 ? 9.0 : 27.0) - widen(a) * widen(k));
  } else {
    const float r = to_float(x / y);
    const float a = to_float(widen(r) / (1.0 + 0.28 * widen(r) * widen(r)));
    if (x >= 0 && y > 0) {
      H = to_float(widen(a) * widen(k));
    } else {
      H = to_float((y > 0 ? 36.0 : 18.0) + widen(a) * widen(k));
    }
  }
  return trunc16(widen(H));
}

void print_heading_scale(TextSink& text, const ViewGeometry& v, const ViewBasis& basis, float field_half_width) {
  const float* right = basis.right;
  // 1. The horizontal line of sight, normalised by its float length.
  float hx = to_float(v.target_x - v.view_x);
  float hy = to_float(v.target_y - v.view_y);
  const float L = to_float(std::sqrt(widen(hx) * widen(hx) + widen(hy) * widen(hy)));
  hx = to_float(widen(hx) / widen(L));
  hy = to_float(widen(hy) / widen(L));

  // 2. Blanks.
  char line[heading_line_columns];
  std::memset(line, ' ', sizeof line);

  // Without a direction (or without a right vector) no heading can be
  // taken: the line stays blank.
  const bool has_direction = std::isfinite(hx) && std::isfinite(hy) && (hx != 0.0f || hy != 0.0f) &&
                             std::isfinite(right[0]) && std::isfinite(right[1]);
  if (has_direction) {
    // 3. One heading per column; heading_sight_column is the line of sight.
    i16 previous = 0;
    for (int col = 0; col <= heading_last_column; ++col) {
      const float t = to_float((heading_sight_column - col) * widen(field_half_width) / heading_half_field_columns);
      const float dx = to_float(widen(hx) - widen(t) * widen(right[0]));
      const float dy = to_float(widen(hy) - widen(t) * widen(right[1]));
      const i16 m = compass_heading(widen(dx), widen(dy));
      if (col == 0) previous = m;
      if (m != previous) {
        previous = m;
        if (m < 10) {
          line[col] = static_cast<char>('0' + m);
          line[col + 1] = '0';
        } else {
          line[col] = static_cast<char>('0' + m / 10);
          line[col + 1] = static_cast<char>('0' + m % 10);
          line[col + 2] = '0';
        }
      }
    }
  }
  // 4. No newline.
  text.write(std::string_view(line, sizeof line));
}
