// What the files of the festival scenes share: the one state record, the one generator and the lighting.
#pragma once

#include "scene/motifs/motifs.h"

namespace motifs {

extern State g_scene;

// A uniform float in [a, b) from the scenes' generator (one 32-bit draw, kept below 1 before scaling).
float uniform(float a, float b);
// An index 0..n-1 drawn from the generator; n must be positive.
int pick(int n);
// Puts out every candle and lights the night's candles one after another, leftmost first.
void start_lighting();
bool night_by_night();

}  // namespace motifs
