/*
 * Checks PostScript text line by line against the exact forms the plot output may take, and
 * separately has Ghostscript run a file. The line check is a single pass: the fixed prolog, then
 * drawing lines, pixel blocks, labels and page ends, with one flag telling whether a page is still
 * open. It stops at the first line that fits no form. The page count and the Ghostscript run share
 * no state with it, so each can be called alone.
 */
#include "support/psout_check.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>

namespace {
const char* const prolog[] = {
    "%!PS-Adobe-2.0",
    "/Helvetica findfont 8 scalefont setfont",
    "/m {moveto} def  /l {lineto} def",
    "/c {setrgbcolor} def /n {stroke newpath} def",
    "0 setlinewidth",
};

// Compared as whole lines: the same grey spelled "0.5 0.5 0.5 c" is refused.
const char* const colour_lines[] = {".5 .5 .5 c", "0 0 1 c", "0 1 0 c", "1 0 0 c", "1 1 0 c", "1 1 1 c"};

// A number as "%.2f" writes it: an optional minus, digits, a point, two
// digits. NaN and the infinities do not match.
bool fixed2(const std::string& s, std::size_t& at) {
  if (at < s.size() && s[at] == '-') ++at;
  const std::size_t digits = at;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
  // The size test keeps the two digit reads below in bounds. In "-12.50 m" the point is at 3 and
  // `at` ends at 6. After a failure `at` may have moved, so callers give up at once.
  if (at == digits || at + 3 > s.size() || s[at] != '.') return false;
  if (s[at + 1] < '0' || s[at + 1] > '9' || s[at + 2] < '0' || s[at + 2] > '9') return false;
  at += 3;
  return true;
}

// "x y m" or "x y l".
bool point_line(const std::string& s) {
  std::size_t at = 0;
  if (!fixed2(s, at) || at >= s.size() || s[at++] != ' ') return false;
  // The second number must leave exactly a blank and a letter: in "1.00 2.00 m" it ends at 9 and
  // the size is 11.
  if (!fixed2(s, at) || at + 2 != s.size() || s[at] != ' ') return false;
  return s[at + 1] == 'm' || s[at + 1] == 'l';
}

// A labelled point, as the labels of "lb" write it.
bool label_line(const std::string& s) {
  static const std::string f = "-?[0-9]+\\.[0-9]{2}";
  static const std::string p = f + " " + f;
  // Inside the parentheses, a parenthesis or backslash must be escaped by a backslash; other
  // characters are printable ASCII or three-digit octal escapes.
  static const std::regex label("gsave 0 0 0 c newpath " + p + " m " + p + " l " + p + " m " + p +
                                " l stroke /Courier findfont " + f + " scalefont setfont " + p +
                                " m 90 rotate \\((\\\\[()\\\\]|\\\\[0-7]{3}|[ -'*-\\[\\]-~])*\\) show grestore");
  return std::regex_match(s, label);
}

// The first line of a block of pixels ("map"): the mapping to screen pixels.
bool pixels_head(const std::string& s) {
  // The matrix entries have six decimals and no sign; the translation has one decimal and may be
  // negative.
  static const std::regex head("gsave \\[0 [0-9]+\\.[0-9]{6} [0-9]+\\.[0-9]{6} 0 [0-9]+\\.[0-9]{6} "
                               "[0-9]+\\.[0-9]{6}\\] concat -?[0-9]+\\.[0-9] -?[0-9]+\\.[0-9] translate");
  return std::regex_match(s, head);
}

bool drawing_line(const std::string& s) {
  if (s == " n" || point_line(s)) return true;
  for (const char* c : colour_lines)
    if (s == c) return true;
  return false;
}
}  // namespace

std::string psout_problem(const std::string& text) {
  if (text.empty()) return "";
  // getline returns an unfinished last line like any other, so a cut file has to be caught here.
  if (text.back() != '\n') return "psout does not end with a line end";
  std::istringstream in(text);
  std::string line;
  int number = 0;
  for (const char* expected : prolog) {
    std::getline(in, line);
    ++number;
    // A text that ends inside the prolog leaves `line` empty, which matches no prolog line.
    if (line != expected) return "line " + std::to_string(number) + " is not the prolog: " + line;
  }
  bool in_page = false;
  while (std::getline(in, line)) {
    ++number;
    // Most lines are the plot device's: those are told apart without a
    // regular expression.
    if (drawing_line(line)) {
      in_page = true;
      continue;
    }
    if (pixels_head(line)) {
      // The palette, the image and its rows of hexadecimal digits, a row
      // of whole bytes each, then the end of the data.
      in_page = true;
      std::string palette, image;
      std::getline(in, palette);
      std::getline(in, image);
      // Both lines are counted at once, so the palette is reported as number - 1.
      number += 2;
      static const std::regex image_line(
          "<< /ImageType 1 /Width ([0-9]+) /Height ([0-9]+) /BitsPerComponent 4 /Decode \\[0 15\\] "
          "/ImageMatrix \\[1 0 0 1 0 0\\] /DataSource currentfile /ASCIIHexDecode filter >> image");
      std::smatch size;
      // 25 characters of prefix, 16 colours of six hexadecimal digits, 16 characters of suffix.
      // The length is tested before compare, which throws when its start lies past the end.
      if (palette.rfind("[/Indexed /DeviceRGB 15 <", 0) != 0 || palette.size() != 25 + 96 + 16 ||
          palette.compare(25 + 96, std::string::npos, ">] setcolorspace") != 0)
        return "line " + std::to_string(number - 1) + " is not the palette: " + palette;
      if (!std::regex_match(image, size, image_line))
        return "line " + std::to_string(number) + " is not an image: " + image;
      const int width = std::stoi(size[1]), height = std::stoi(size[2]);
      for (int row = 0; row < height; ++row) {
        std::getline(in, line);
        ++number;
        // Four bits per pixel make one digit each, padded to a whole byte: a width of 5 needs 6
        // digits.
        if (static_cast<int>(line.size()) != width + width % 2 ||
            line.find_first_not_of("0123456789abcdef") != std::string::npos)
          return "line " + std::to_string(number) + " is not a row of pixels: " + line.substr(0, 40);
      }
      std::getline(in, line);
      std::string end;
      std::getline(in, end);
      number += 2;
      // ">" ends the hexadecimal data, and grestore undoes the gsave of the block's first line.
      if (line != ">" || end != "grestore") return "line " + std::to_string(number) + " does not end the pixels";
      continue;
    }
    if (label_line(line)) {
      in_page = true;
      continue;
    }
    // The last stroke may share its line with showpage. A page without any drawing is accepted
    // too.
    if (line == "showpage" || line == " n showpage") {
      in_page = false;
    } else {
      return "line " + std::to_string(number) + " is not a plot line: " + line;
    }
  }
  if (in_page) return "the last page has no showpage";
  return "";
}

// Counts the same two page endings as the check above, whether or not the rest of the text is well
// formed.
int psout_page_count(const std::string& text) {
  int pages = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) pages += line == "showpage" || line == " n showpage";
  return pages;
}

std::string ghostscript_problem(const std::string& path) {
  // Error messages join standard output, the one stream popen reads, and the empty input keeps gs
  // from waiting for typing.
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + path + "' 2>&1 </dev/null";
  std::FILE* gs = popen(command.c_str(), "r");
  if (!gs) return "cannot start gs";
  std::string messages;
  std::array<char, 512> chunk;
  // Reads to the end before pclose, so that gs cannot block on a full pipe.
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), gs)) > 0;) messages.append(chunk.data(), n);
  const int status = pclose(gs);
  // With -q a good run prints nothing, so a message is a problem even at status 0.
  if (status == 0 && messages.empty()) return "";
  return "gs status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + messages;
}
