// SPDX-License-Identifier: GPL-2.0-or-later
// The spray's dot lattice, apart from its dialogue so that it can be
// measured on its own.
#pragma once

namespace zadiriz {

class DrawingCanvas;

// Lays dots of `colour`, `spacing` pixels apart, from (x, y) along its row
// to the right and then to the left, and from each column it reaches down
// and up that column; a run of `spacing` pixels holding the border colour
// stops a direction. The whole walk stops where a step would leave the
// drawing area, keeping the dots set so far.
void spray_walk(DrawingCanvas& canvas, int x, int y, int colour, int border, int spacing);

}  // namespace zadiriz
