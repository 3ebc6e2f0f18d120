// Build-time converter: reads a gzip-compressed PC screen font (PSF1 or
// PSF2, 8 x 16) and writes the C++ table of the glyphs for the characters
// 32 to 126 that the in-memory picture draws its text with. Characters are
// found through the font's Unicode table when it has one, else by position.
//   console_font_gen FONT.psf.gz OUTPUT.cpp
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr int glyph_width = 8, glyph_height = 16;
constexpr int first_char = 32, last_char = 126;

// Ends the program with status 1, so callers need no error path of their own and the build step
// fails.
[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "console_font_gen: %s\n", why.c_str());
  std::exit(1);
}

// Returns the whole unpacked file. gzread also passes through a file that is not compressed, so a
// plain PSF font works too.
std::vector<std::uint8_t> read_gz(const char* path) {
  gzFile in = gzopen(path, "rb");
  if (!in) fail(std::string("cannot open ") + path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  int n;
  while ((n = gzread(in, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  if (n < 0) fail(std::string("cannot read ") + path);
  gzclose(in);
  return bytes;
}

// Reads four bytes low byte first; the caller makes sure that at + 3 is inside b.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

struct Font {
  // glyphs_at is the byte offset of glyph 0, and glyph_bytes the distance from one glyph to the
  // next.
  std::size_t glyph_count = 0, glyph_bytes = 0, glyphs_at = 0;
  // Glyph index for each character 32..126; -1 until found.
  long index_of[last_char + 1];
};

// Decodes one UTF-8 sequence of a PSF2 Unicode table; returns the code point.
std::uint32_t utf8_at(const std::vector<std::uint8_t>& b, std::size_t& at) {
  const std::uint8_t lead = b[at++];
  // The lead byte tells how many bytes follow: C3 A9 has one, giving 3 << 6 | 0x29 = 0xE9.
  // Characters beyond 126 are decoded as well, because at has to move past them.
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  std::uint32_t cp = more == 3 ? lead & 0x07u : more == 2 ? lead & 0x0Fu : more == 1 ? lead & 0x1Fu : lead;
  while (more-- > 0 && at < b.size()) cp = cp << 6 | (b[at++] & 0x3Fu);
  return cp;
}

void note(Font& f, std::uint32_t cp, std::size_t glyph) {
  // The range test guards the array index, and the test for -1 lets the first glyph that claims a
  // character keep it.
  if (cp >= first_char && cp <= last_char && f.index_of[cp] < 0) f.index_of[cp] = static_cast<long>(glyph);
}

// Handles both formats in three steps: the header gives the sizes and offsets, the Unicode table
// or the position fills index_of, and a last check makes sure that each printable character has a
// glyph. Trouble ends in fail, so a returned Font is complete.
Font parse(const std::vector<std::uint8_t>& b) {
  Font f;
  for (long& i : f.index_of) i = -1;
  bool has_table = false;
  std::size_t table_at = 0;
  bool psf2 = false;
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
    const std::uint8_t mode = b[2];
    f.glyph_count = (mode & 1) ? 512 : 256;
    // In PSF1 the width is fixed at 8, one byte a row, so the glyph size in bytes is also the
    // height.
    f.glyph_bytes = b[3];
    f.glyphs_at = 4;
    has_table = (mode & 0x06) != 0;
    if (f.glyph_bytes != glyph_height) fail("the font is not 8 x 16");
  } else if (b.size() >= 32 && le32(b, 0) == 0x864ab572u) {
    psf2 = true;
    f.glyphs_at = le32(b, 8);
    has_table = (le32(b, 12) & 1) != 0;
    f.glyph_count = le32(b, 16);
    f.glyph_bytes = le32(b, 20);
    if (le32(b, 24) != glyph_height || le32(b, 28) != glyph_width) fail("the font is not 8 x 16");
  } else {
    fail("not a PSF font");
  }
  // The Unicode table starts right behind the last glyph, so this offset also serves to check that
  // all glyph data is there.
  table_at = f.glyphs_at + f.glyph_count * f.glyph_bytes;
  if (table_at > b.size()) fail("the font is cut short");
  if (has_table) {
    std::size_t at = table_at;
    // The table has one entry for each glyph in glyph order, so an entry has to be read to its end
    // mark even when nothing in it is wanted; otherwise later characters would go to the wrong
    // glyphs.
    for (std::size_t glyph = 0; glyph < f.glyph_count && at < b.size(); ++glyph) {
      bool in_sequence = false;  // combining sequences map no single character
      if (psf2) {
        while (at < b.size() && b[at] != 0xFF) {
          if (b[at] == 0xFE) {
            in_sequence = true;
            ++at;
            continue;
          }
          const std::uint32_t cp = utf8_at(b, at);
          if (!in_sequence) note(f, cp, glyph);
        }
        // Steps over the 0xFF that ends the entry.
        ++at;
      } else {
        // PSF1 entries are 16-bit units, so two bytes must be left: 0xFFFF ends the entry and
        // 0xFFFE starts the sequences.
        while (at + 1 < b.size()) {
          const std::uint32_t u = b[at] | static_cast<std::uint32_t>(b[at + 1]) << 8;
          at += 2;
          if (u == 0xFFFF) break;
          if (u == 0xFFFE) in_sequence = true;
          else if (!in_sequence) note(f, u, glyph);
        }
      }
    }
  } else {
    // Without a table the glyph number is the character code: 65 is glyph 65.
    for (std::uint32_t cp = first_char; cp <= last_char; ++cp) note(f, cp, cp);
  }
  for (int c = first_char; c <= last_char; ++c) {
    // The upper bound matters for fonts without a table: with 100 glyphs, character 100 would
    // point past the last one.
    if (f.index_of[c] < 0 || static_cast<std::size_t>(f.index_of[c]) >= f.glyph_count) {
      fail("the font has no glyph for character " + std::to_string(c));
    }
  }
  return f;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail("usage: console_font_gen FONT.psf.gz OUTPUT.cpp");
  const std::vector<std::uint8_t> bytes = read_gz(argv[1]);
  const Font font = parse(bytes);
  // Opened only after the font has been parsed, so a bad font leaves an existing output file as it
  // was.
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) fail(std::string("cannot write ") + argv[2]);
  std::fprintf(out, "// Generated at build time by tools/console_font_gen from %s.\n", argv[1]);
  std::fprintf(out, "#include \"output/console_font.h\"\n\n");
  std::fprintf(out, "const std::uint8_t console_font_glyphs[%d][%d] = {\n", last_char - first_char + 1, glyph_height);
  for (int c = first_char; c <= last_char; ++c) {
    // In a PSF1 font glyph 65 starts at 4 + 65 * 16 = 1044. The row for character c in the written
    // table is c - 32.
    const std::size_t at = font.glyphs_at + static_cast<std::size_t>(font.index_of[c]) * font.glyph_bytes;
    std::fprintf(out, "    {");
    for (int row = 0; row < glyph_height; ++row) {
      std::fprintf(out, "0x%02x%s", bytes[at + static_cast<std::size_t>(row)], row + 1 < glyph_height ? ", " : "");
    }
    // A backslash at the end of a line comment would swallow the next line.
    if (c == '\\') std::fprintf(out, "},  // %d backslash\n", c);
    else std::fprintf(out, "},  // %d %c\n", c, c);
  }
  std::fprintf(out, "};\n");
  // Buffered text may reach the disk only now, so a full disk can first show up here.
  if (std::fclose(out) != 0) fail(std::string("cannot write ") + argv[2]);
  return 0;
}
