// The print every message of the session goes through, into the session's
// text, and the few questions every command asks of the record: where a
// typed name lies, which records a drawing uses.
#include "session/session_record.h"

#include <sys/stat.h>

#include <cstdarg>

#include "output/display_text.h"

void SessionText::write(std::string_view text) {
  printed.append(text);
  if (display.graphics && display.capture_text) display_text(display, text);
}

void console_print(Session& s, std::string_view text) { s.text.write(text); }

void console_printf(Session& s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  sink_vprintf(s.text, format, args);
  va_end(args);
}

DrawingRecords drawing_records(Session& s) {
  DrawingRecords records{s.map,     s.arena,  s.view,           s.field_half_width, s.quadrant, s.basis, s.scan,
                         s.clipper, s.trails, s.trails_present, s.plot,             s.text};
  // Far terrain at coarser strides on a large map wider than a map data
  // file's grid; a map data file's drawings, and those of a large map no
  // wider (which cost no more), take every line at the base stride.
  if (s.map.large && (s.map.nx > max_grid_posts || s.map.ny > max_grid_posts)) records.detail = &s.detail;
  return records;
}

std::string map_shortened(const Session& s) {
  if (!s.large_map.posts) return "";
  struct stat st;
  const std::uint64_t now = s.map_file && fstat(fileno(s.map_file.get()), &st) == 0
                                ? static_cast<std::uint64_t>(st.st_size)
                                : 0;
  return large_map_shortened(s.large_map, now, s.map_file_name);
}

std::string session_path(const Session& s, const std::string& name) {
  if (s.folder.empty() || (!name.empty() && name[0] == '/')) return name;
  return s.folder + "/" + name;
}
