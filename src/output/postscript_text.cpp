// PostScript text: page numbers copied from their kept texts, the lines of
// the three primitives, and the flush and cut-back of a page that could not
// be written.
#include "output/postscript_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "output/display.h"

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

namespace {
// "x y" of screen (sx, sy) on the page: page x from the row.
std::string page_point(PsStream& ps, i16 sx, i16 sy) {
  char text[2 * ps_number_room + 2];
  std::size_t n = ps_number(ps.numbers, ps.scale, ps.offset, sy, text);
  text[n++] = ' ';
  n += ps_number(ps.numbers, ps.scale, ps.offset, sx, text + n);
  return std::string(text, n);
}

i16 moved(i16 v, int by) { return wrap16(static_cast<i32>(v) + by); }

// Row of the text's baseline in its 16-pixel cell, as the screen font sits.
constexpr int baseline_row = 12;
}  // namespace

void ps_label(PsStream& ps, i16 x, i16 y, int mark_radius, i16 leader_top, i16 text_x, i16 text_y,
              std::string_view text) {
  std::string line = "gsave 0 0 0 c newpath ";
  line += page_point(ps, moved(x, -mark_radius), y) + " m " + page_point(ps, moved(x, mark_radius), y) + " l ";
  const i16 upright_top = std::min(leader_top, moved(y, -mark_radius));
  line += page_point(ps, x, upright_top) + " m " + page_point(ps, x, moved(y, mark_radius)) + " l stroke ";
  // Courier's characters are 0.6 of its size wide: 8 pixels a character.
  char font[80];
  std::snprintf(font, sizeof font, "/Courier findfont %.2f scalefont setfont ", 8 * ps.scale / 0.6);
  line += font;
  line += page_point(ps, text_x, moved(text_y, baseline_row)) + " m 90 rotate (";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '(' || c == ')' || c == '\\') {
      line += '\\';
      line += ch;
    } else if (c < 32 || c > 126) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      line += octal;
    } else {
      line += ch;
    }
  }
  line += ") show grestore\n";
  ps_write(ps, line);
}

void ps_pixels(PsStream& ps, i16 x, i16 y, int width, int height, const std::uint8_t* indices) {
  if (width <= 0 || height <= 0) return;
  char head[400];
  // User space is screen pixels; each pixel's square is centred on its point.
  std::snprintf(head, sizeof head, "gsave [0 %.6f %.6f 0 %.6f %.6f] concat %.1f %.1f translate\n", ps.scale,
                ps.scale, ps.offset, ps.offset, x - 0.5, y - 0.5);
  std::string out = head;
  out += "[/Indexed /DeviceRGB 15 <";
  static const char digits[] = "0123456789abcdef";
  for (const auto& rgb : palette_rgb) {
    for (const std::uint8_t v : rgb) {
      out += digits[v >> 4];
      out += digits[v & 15];
    }
  }
  out += ">] setcolorspace\n";
  std::snprintf(head, sizeof head,
                "<< /ImageType 1 /Width %d /Height %d /BitsPerComponent 4 /Decode [0 15] "
                "/ImageMatrix [1 0 0 1 0 0] /DataSource currentfile /ASCIIHexDecode filter >> image\n",
                width, height);
  out += head;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      out += digits[indices[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(col)] & 15];
    }
    // Rows are whole bytes: an odd width ends on a padding nibble.
    if (width % 2 == 1) out += '0';
    out += '\n';
  }
  out += ">\ngrestore\n";
  ps_write(ps, out);
}
