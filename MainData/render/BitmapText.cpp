// The bitmap font: one glyph texture per printable character, text laid out as glyph quads.
//
// Index:
//   glyphs             DrawGlyphs
#include "MainData/MyBussPutta.h"

// =============================================================================================
// glyphs

void MyBussPutta::DrawGlyphs() {}
