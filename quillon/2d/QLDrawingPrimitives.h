#pragma once
// Immediate outline drawing with one shared single-colour program; for use inside a render pass
// (a custom command's draw function).
#include <cstdint>

#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

namespace DrawingPrimitives {

// Fetches the program and its uniform locations on first use.
void lazy_init();
// Drops the program; the next drawing call fetches it again. The Director calls it on reset.
void releaseShader();
// True between the first drawing call and releaseShader.
bool isReady();
// One connected line through the points, closed back to the first when `closed` is true.
void drawPolyline(const Vec2* points, uint32_t count, bool closed);

}  // namespace DrawingPrimitives

NS_QL_END
