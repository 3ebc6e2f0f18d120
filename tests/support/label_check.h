// What every laid-out label must be, whatever the crowd: inside the frame, in
// the sky above its mark on a leader that meets its text, and clear of every
// other label by the layout's gaps.
#pragma once
#include <string>
#include <vector>

#include "render/label_layout.h"

// The first fault found, naming the label, or "" when there is none.
// `skyline_top` as lay_out_labels reads it.
std::string label_fault(const std::vector<PlacedLabel>& placed, const LabelBox& frame, const int* skyline_top);
