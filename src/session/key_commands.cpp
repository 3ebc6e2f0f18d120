// The key-to-lines table. The commands are the typed ones: a key press
// replays as a transcript, and the session cannot tell a key from a line.
#include "session/key_commands.h"

#include <cmath>
#include <cstdio>

#include "view/status.h"

namespace {
// Closer and farther change the distance by a quarter: 0.8 and its inverse,
// typed as the session reads them back.
constexpr const char* closer_factor = "0.8";
constexpr const char* farther_factor = "1.25";
constexpr double closer_scale = 0.8, farther_scale = 1.25;

// Where the eye stands from the target, in feet, not rounded: along the
// ground and in all three coordinates (the distance "md" scales).
struct EyeOffset {
  double ground = 0, height = 0;
  double distance() const { return std::hypot(ground, height); }
};

EyeOffset eye_offset(const ViewGeometry& v) {
  return {std::hypot(v.view_x - v.target_x, v.view_y - v.target_y) / v.units_per_foot,
          (v.view_z - v.target_z) / v.units_per_foot};
}

// A key may move the eye to `after` when it stays between the bounds, or
// comes nearer to them from beyond (where only a typed "md" can put it).
// A distance that is not a number fails every comparison: no key then.
bool within_key_bounds(const EyeOffset& before, const EyeOffset& after, double farthest) {
  const double d0 = before.distance(), d1 = after.distance();
  return (d1 >= nearest_key_feet || d1 >= d0) && (d1 <= farthest || d1 <= d0);
}
}  // namespace

double farthest_key_feet(const ViewGeometry& v, const MapHeader& m) {
  return 10 * std::hypot(m.area_x_max - m.area_x_min, m.area_y_max - m.area_y_min) / v.units_per_foot;
}

long move_step_feet(const ViewGeometry& v) {
  const long tenth = static_cast<long>(target_distance_feet(v)) / 10;
  return tenth > 30 ? tenth : 30;
}

std::vector<std::string> key_lines(ViewKey key, const ViewGeometry& v, const MapHeader& m, RenderMode render_mode) {
  const long step_feet = move_step_feet(v);
  const auto feet = static_cast<double>(step_feet);
  const std::string step = " " + std::to_string(step_feet);
  // 1. Where the eye would stand. Along the ground, forward (and the target
  // back) stops short of the target: past it the line of sight turns round
  // and back no longer undoes forward; on it, it has no direction at all.
  const EyeOffset now = eye_offset(v);
  EyeOffset after = now;
  switch (key) {
    case ViewKey::forward:
    case ViewKey::target_back:
      after.ground = now.ground - feet;
      if (!(after.ground >= nearest_key_feet)) return {};
      break;
    case ViewKey::back: after.ground = now.ground + feet; break;
    case ViewKey::up: after.height = now.height + feet; break;
    case ViewKey::down: after.height = now.height - feet; break;
    case ViewKey::closer: after = {now.ground * closer_scale, now.height * closer_scale}; break;
    case ViewKey::farther: after = {now.ground * farther_scale, now.height * farther_scale}; break;
    default: break;  // the target moved on and aside stays on the map; turns keep the distance
  }
  if (!within_key_bounds(now, after, farthest_key_feet(v, m))) return {};
  // 2. The command.
  std::string command;
  switch (key) {
    case ViewKey::forward: command = "mvf" + step; break;
    case ViewKey::back: command = "mvb" + step; break;
    case ViewKey::look_left: command = "rtl"; break;
    case ViewKey::look_right: command = "rtr"; break;
    case ViewKey::target_forward: command = "mtf" + step; break;
    case ViewKey::target_back: command = "mtb" + step; break;
    case ViewKey::target_left: command = "mtl" + step; break;
    case ViewKey::target_right: command = "mtr" + step; break;
    case ViewKey::up: command = "mvu" + step; break;
    case ViewKey::down: command = "mvd" + step; break;
    case ViewKey::closer: command = std::string("md ") + closer_factor; break;
    case ViewKey::farther: command = std::string("md ") + farther_factor; break;
    case ViewKey::coarser:
      if (v.skip >= max_skip) return {};
      command = "sk" + std::to_string(v.skip + 1);  // the skip is read from right after "sk"
      break;
    case ViewKey::finer:
      if (v.skip <= 0) return {};
      command = "sk" + std::to_string(v.skip - 1);
      break;
    // These are drawings, a page of the drawing or the end themselves.
    case ViewKey::hidden_lines: return {"v"};
    case ViewKey::wire_frame: return {"f"};
    case ViewKey::page: return {"ps"};
    case ViewKey::quit: return {"q"};
  }
  // 3. The last drawing again: the wire frame, the map of what is visible,
  // or the hidden-line drawing (also before any drawing).
  const char* redraw = render_mode == RenderMode::wire_frame       ? "f"
                       : render_mode == RenderMode::visibility_map ? "map"
                                                                   : "v";
  return {command, redraw};
}

std::string view_title(const ViewGeometry& v, const MapHeader& m) {
  const auto shown = status_value;
  char title[256];
  std::snprintf(title, sizeof title,
                "ridgeview  viewpoint %.4f %.4f %.f ft  target %.4f %.4f %.f ft  distance %ld ft  skip %i",
                shown(v.view_lon + m.lon_origin), shown(v.view_lat + m.lat_origin), v.view_z_feet,
                shown(v.target_lon + m.lon_origin), shown(v.target_lat + m.lat_origin),
                shown(v.target_z / v.units_per_foot), static_cast<long>(target_distance_feet(v)), static_cast<int>(v.skip));
  return title;
}
