// The size of the picture every drawing is made for: the frame the
// projection centres on, the horizon's columns and rows, the in-memory
// picture and the page mapping all count in these pixels.
#pragma once

constexpr int screen_width = 640;   // pixels across
constexpr int screen_height = 480;  // pixels down: 3 * screen_width / 4

// The frame's last column and row.
constexpr int frame_last_column = screen_width - 1;  // 639
constexpr int frame_last_row = screen_height - 1;    // 479
// The centre the projection scales about, 0.4 past the middle pixel so that
// truncating the screen coordinate rounds it.
constexpr double frame_centre_x = 320.4;
constexpr double frame_centre_y = 240.4;
// Inside the wire frame's edges: below these, by the same 0.4.
constexpr double frame_inside_x = 639.4;
constexpr double frame_inside_y = 479.4;

// The heading scale under the picture: one text line of 80 columns, a
// heading for each of the columns 0 to 76 (a heading of three digits
// starting at 76 still fits), the line of sight at column 38, and half the
// field of view spread over 40 columns.
constexpr int heading_line_columns = 80;
constexpr int heading_last_column = 76;
constexpr int heading_sight_column = 38;
constexpr double heading_half_field_columns = 40.0;
