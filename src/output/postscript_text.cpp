// PostScript text: page numbers copied from their kept texts, the lines of
// the three primitives, and the flush and cut-back of a page that could not
// be written.
#include "output/postscript_text.h"

#include <sys/stat.h>
#include <unistd.h>

// The viewer has one thread: the stream needs no lock around every line.
void ps_write(PsStream& ps, std::string_view text) {
  if (ps.page_failed) return;
  if (fwrite_unlocked(text.data(), 1, text.size(), ps.file) != text.size()) ps.page_failed = true;
}

// Length of psout on disk; 0 for a device (or a stream in memory), which has none.
static long ps_length_on_disk(std::FILE* f) {
  struct stat info;
  const int fd = fileno(f);
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<long>(info.st_size);
}

void ps_begin_page(PsStream& ps) {
  // What is already written (the prolog) goes to disk first, so the length
  // is the one a failed page is cut back to.
  if (std::fflush(ps.file) != 0) ps.page_failed = true;
  ps.page_start = ps_length_on_disk(ps.file);
}

bool ps_end_page(PsStream& ps, TextSink& text) {
  std::FILE* f = ps.file;
  if (std::fflush(f) != 0 || std::ferror(f)) ps.page_failed = true;
  if (!ps.page_failed) return true;
  text.write("can't write psout\n");
  // The torn page goes; on a device there is nothing to cut, and the stream
  // carries on from where the device stands.
  std::clearerr(f);
  if (ps_length_on_disk(f) > ps.page_start) {
    const int cut = ftruncate(fileno(f), ps.page_start);
    static_cast<void>(cut);  // a file that cannot be cut keeps the torn page
  }
  std::fseek(f, 0, SEEK_END);
  ps.page_failed = false;
  return false;
}

// "%.2f %.2f op\n" with page x (from the row) first, the numbers copied from
// their kept texts.
static void ps_point(PsStream& ps, i16 x, i16 y, char op) {
  char text[2 * ps_number_room + 4];
  std::size_t n = ps_number(ps.numbers, ps.scale, ps.offset, y, text);
  text[n++] = ' ';
  n += ps_number(ps.numbers, ps.scale, ps.offset, x, text + n);
  text[n++] = ' ';
  text[n++] = op;
  text[n++] = '\n';
  ps_write(ps, std::string_view(text, n));
}

void ps_move(PsStream& ps, i16 x, i16 y) {
  if (ps.pending_segments > 100) {
    ps_write(ps, " n\n");
    ps.pending_segments = 0;
  }
  ps_point(ps, x, y, 'm');
}

void ps_line(PsStream& ps, i16 x, i16 y) {
  ps_point(ps, x, y, 'l');
  // Held at 32767 rather than wrapped: a count that went negative would skip
  // the stroke at the next move and at the end of the page, and the page
  // would lose the whole path.
  if (ps.pending_segments < 32767) ps.pending_segments = static_cast<i16>(ps.pending_segments + 1);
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

bool ps_colour(PsStream& ps, i16 colour) {
  const char* line = ps_colour_line(colour);
  if (!line) return false;
  // A colour set in the middle of a path would recolour the whole path at
  // its next stroke: stroke what is pending first.
  bool stroked = false;
  if (ps.pending_segments > 0) {
    ps_write(ps, " n\n");
    ps.pending_segments = 0;
    stroked = true;
  }
  ps_write(ps, line);
  return stroked;
}
