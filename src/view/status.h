// Status display: brings the view up to date and prints where it stands,
// then the prompt for the next command.
#pragma once

struct Session;

// Confines the target, interpolates the ground under it, refreshes the eye
// height in feet, and prints the seven lines of the status block.
void show_status(Session& s);
