// Checks on a finished psout that hold after any session: the file is the
// prolog and pages made only of the plot device's lines, with finite numbers,
// and Ghostscript renders every page without an error.
#pragma once
#include <string>

// "" when the text is a well-formed psout (an empty one included); otherwise
// the first line that is not, with its line number.
std::string psout_problem(const std::string& text);

// Number of pages: the "showpage" lines.
int psout_page_count(const std::string& text);

// Renders the file at `path` with Ghostscript on its null device. "" when
// every page renders; otherwise Ghostscript's exit status and messages.
std::string ghostscript_problem(const std::string& path);
