#pragma once
// The GL layout of the batched 2D path, shared by the renderer's buffers and every texture
// atlas: vertices are ColoredTexturedVertex records (24 bytes), and quad k is drawn as two
// triangles with the indices 4k, 4k+1, 4k+2, 4k+3, 4k+2, 4k+1.
#include <GLES2/gl2.h>
#include <sys/types.h>

#include <cstddef>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

// Writes the six indices of each of `quadCount` quads.
void fillQuadIndices(GLushort* indices, ssize_t quadCount);

// Points the position, colour and texture-coordinate attributes at the vertices of the bound
// array buffer from byte `offset` on; enabling the arrays is the caller's.
void pointQuadVertexAttribs(size_t offset = 0);

NS_QL_END
