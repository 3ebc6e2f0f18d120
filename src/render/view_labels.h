// Labels of a drawing of the current view: each landmark the eye sees whose
// point projects inside the frame gets a mark and its label in the sky above
// the drawing, on a leader, laid out so that none covers another. Draws only
// through the plot device, on top of the finished drawing.
#pragma once
#include <vector>

#include "base/screen.h"
#include "render/drawing.h"
#include "render/label_layout.h"
#include "view/landmarks.h"

// The frame labels are kept in: the picture less its top text row, where
// the heading scale is printed.
constexpr LabelBox view_label_frame{0, 16, frame_last_column, frame_last_row};

// Lays out and draws the labels of the visible landmarks with the view
// basis of the drawing just made and the skyline the plot device recorded
// while it was drawn (start_skyline before the drawing, stop_skyline
// after); named points outrank summits, and among summits the more
// prominent wins. Returns what was drawn. A view without a direction gets
// none.
std::vector<PlacedLabel> draw_view_labels(const DrawingRecords& d, const std::vector<Landmark>& landmarks);
