// The moves a key or a mouse gesture of a front end can stand for. The
// drivers (window, terminal, browser page) name them; the lines they stand
// for are session/key_commands' business.
#pragma once

enum class ViewKey {
  forward, back,                                              // the viewpoint along the line of sight
  look_left, look_right,                                      // the target turned about the viewpoint
  target_forward, target_back, target_left, target_right,     // the target moved
  up, down,                                                   // the viewpoint raised or lowered
  closer, farther,                                            // the viewing distance scaled
  coarser, finer,                                             // the skip
  hidden_lines, wire_frame,                                   // the drawing
  page,                                                       // a PostScript page of the drawing
  quit,
};
