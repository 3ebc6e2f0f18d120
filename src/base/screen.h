// The size of the picture every drawing is made for: the frame the
// projection centres on, the horizon's columns and rows, the in-memory
// picture and the page mapping all count in these pixels.
#pragma once

constexpr int screen_width = 640;   // pixels across
constexpr int screen_height = 480;  // pixels down: 3 * screen_width / 4
