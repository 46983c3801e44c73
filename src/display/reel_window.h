// The reel window: each moving reel drawn in a half-step frame and then a full-step frame, so the
// symbols roll down one text row per frame; a stopped reel costs the reel-weight wait instead.
#pragma once

#include "core/machine.h"

namespace velmo {

void drawReelWindow(Machine& g, int left, int centre, int right);
void drawSymbol(Machine& g, int stop, int row, int column, int reel);
void drawSymbolTop(Machine& g, int stop, int row, int column, int reel);
void drawSymbolBottom(Machine& g, int stop, int row, int column, int reel);

}  // namespace velmo
