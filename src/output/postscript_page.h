// PostScript page ("ps"): the framing of one page appended to psout. The
// caller draws the page between the two calls, through the plot device; the
// prolog is written before the first page.
#pragma once
#include "base/text_sink.h"
#include "output/plot_device.h"

// Turns the plot device to the page, remembers what psout holds, writes the
// prolog and sets the page mapping before the first page, and starts a
// fresh path with no end point to continue from.
void begin_ps_page(PlotDevice& plot);

// The final stroke and showpage; the page reaches the disk or is cut off
// whole with "can't write psout\n" on the text sink. Turns the plot device
// back to the picture.
void end_ps_page(PlotDevice& plot, TextSink& text);
