// Plot device: move, line and colour on the display or as PostScript text,
// with the page mapping (screen row to page x, screen column to page y) and
// the stroke of long paths.
#include "output/plot_device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "session/session.h"

// The viewer has one thread: the stream needs no lock around every line.
void ps_write(Session& s, std::string_view text) {
  if (s.plot.ps_page_failed) return;
  if (fwrite_unlocked(text.data(), 1, text.size(), s.ps_file.get()) != text.size()) s.plot.ps_page_failed = true;
}

// Length of psout on disk; 0 for a device, which has none.
static long ps_length_on_disk(std::FILE* f) {
  struct stat info;
  if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<long>(info.st_size);
}

void ps_begin_page(Session& s) {
  std::FILE* f = s.ps_file.get();
  // What is already written (the prolog) goes to disk first, so the length
  // is the one a failed page is cut back to.
  if (std::fflush(f) != 0) s.plot.ps_page_failed = true;
  s.plot.ps_page_start = ps_length_on_disk(f);
}

bool ps_end_page(Session& s) {
  PlotDevice& p = s.plot;
  std::FILE* f = s.ps_file.get();
  if (std::fflush(f) != 0 || std::ferror(f)) p.ps_page_failed = true;
  if (!p.ps_page_failed) return true;
  console_print(s, "can't write psout\n");
  // The torn page goes; on a device there is nothing to cut, and the stream
  // carries on from where the device stands.
  std::clearerr(f);
  if (ps_length_on_disk(f) > p.ps_page_start) {
    const int cut = ftruncate(fileno(f), p.ps_page_start);
    static_cast<void>(cut);  // a file that cannot be cut keeps the torn page
  }
  std::fseek(f, 0, SEEK_END);
  p.ps_page_failed = false;
  return false;
}

// "%.2f %.2f op\n" with page x (from the row) first, the numbers copied from
// their kept texts.
static void ps_point(Session& s, i16 x, i16 y, char op) {
  PlotDevice& p = s.plot;
  char text[2 * ps_number_room + 4];
  std::size_t n = ps_number(p.ps_numbers, p.ps_scale, p.ps_offset, y, text);
  text[n++] = ' ';
  n += ps_number(p.ps_numbers, p.ps_scale, p.ps_offset, x, text + n);
  text[n++] = ' ';
  text[n++] = op;
  text[n++] = '\n';
  ps_write(s, std::string_view(text, n));
}

void plot_forget_end_point(PlotDevice& plot) { plot.last_line_known = false; }

void plot_move(Session& s, i16 x, i16 y) {
  PlotDevice& p = s.plot;
  // 1. The pen is already there: the polyline continues.
  if (p.last_line_known && x == p.last_line_x && y == p.last_line_y) return;
  if (p.to_postscript == 0) {
    display_move(s.display, x, y);
    return;
  }
  if (p.ps_pending_segments > 100) {
    ps_write(s, " n\n");
    p.ps_pending_segments = 0;
  }
  ps_point(s, x, y, 'm');
}

void plot_line(Session& s, i16 x, i16 y) {
  PlotDevice& p = s.plot;
  p.last_line_x = x;
  p.last_line_y = y;
  p.last_line_known = true;
  if (p.to_postscript == 0) {
    display_line(s.display, x, y);
    return;
  }
  ps_point(s, x, y, 'l');
  // Held at 32767 rather than wrapped: a count that went negative would skip
  // the stroke at the next move and at the end of the page, and the page
  // would lose the whole path.
  if (p.ps_pending_segments < 32767) p.ps_pending_segments = static_cast<i16>(p.ps_pending_segments + 1);
}

static const char* ps_colour_line(i16 colour) {
  switch (colour) {
    case 7: return ".5 .5 .5 c\n";
    case 9: return "0 0 1 c\n";
    case 10: return "0 1 0 c\n";
    case 12: return "1 0 0 c\n";
    case 14: return "1 1 0 c\n";
    case 15: return "1 1 1 c\n";
    default: return nullptr;
  }
}

void plot_colour(Session& s, i16 colour) {
  PlotDevice& p = s.plot;
  if (p.to_postscript == 0) {
    display_colour(s.display, colour);
    return;
  }
  const char* line = ps_colour_line(colour);
  if (!line) return;
  // A colour set in the middle of a path would recolour the whole path at
  // its next stroke: stroke what is pending first, and make the next move
  // start a fresh path.
  if (p.ps_pending_segments > 0) {
    ps_write(s, " n\n");
    p.ps_pending_segments = 0;
    plot_forget_end_point(p);
  }
  ps_write(s, line);
}
