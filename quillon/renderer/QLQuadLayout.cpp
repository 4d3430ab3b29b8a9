/*
 * Produces the two halves of the quad drawing setup, the index pattern that turns four corners
 * into two triangles and the attribute pointers that match ColoredTexturedVertex in memory.
 */
#include "quillon/renderer/QLQuadLayout.h"

#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

void fillQuadIndices(GLushort* indices, ssize_t quadCount) {
    // Quad 2 gets 8, 9, 10, 11, 10, 9. Indices are 16 bits wide, so quad 16,383, ending at 65,535,
    // is the last that fits; a count of 0 writes nothing.
    for (ssize_t i = 0; i < quadCount; i++) {
        indices[i * 6 + 0] = static_cast<GLushort>(i * 4 + 0);
        indices[i * 6 + 1] = static_cast<GLushort>(i * 4 + 1);
        indices[i * 6 + 2] = static_cast<GLushort>(i * 4 + 2);
        indices[i * 6 + 3] = static_cast<GLushort>(i * 4 + 3);
        indices[i * 6 + 4] = static_cast<GLushort>(i * 4 + 2);
        indices[i * 6 + 5] = static_cast<GLushort>(i * 4 + 1);
    }
}

void pointQuadVertexAttribs(size_t offset) {
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredTexturedVertex),
                          reinterpret_cast<GLvoid*>(offset + offsetof(ColoredTexturedVertex, position)));
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColoredTexturedVertex),
                          reinterpret_cast<GLvoid*>(offset + offsetof(ColoredTexturedVertex, color)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(ColoredTexturedVertex),
                          reinterpret_cast<GLvoid*>(offset + offsetof(ColoredTexturedVertex, uv)));
}

NS_QL_END
