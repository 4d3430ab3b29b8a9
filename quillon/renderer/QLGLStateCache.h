#pragma once
// quillon::GL: remembers the last program, blend pair, texture per unit, active unit, vertex
// array object and enabled attribute arrays the engine set, and skips GL calls that would set
// the same value again. Engine thread only. Direct GL calls elsewhere do not update it.
#include <GLES2/gl2.h>

#include <cstdint>

#include "quillon/base/QLMacros.h"
#include "quillon/math/QLTypes.h"

NS_QL_BEGIN

namespace GL {

enum { MAX_ACTIVE_TEXTURE = 16 };

enum {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1 << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1 << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2,
    VERTEX_ATTRIB_FLAG_NORMAL = 1 << 3,
    VERTEX_ATTRIB_FLAG_BLEND_WEIGHT = 1 << 4,
    VERTEX_ATTRIB_FLAG_BLEND_INDEX = 1 << 5,
    VERTEX_ATTRIB_FLAG_POS_COLOR_TEX = VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD,
};

// The engine run the GL names made now belong to. The end of a run (the Director's purge, which
// lets its GL view and context go) moves it on: a name kept from an ended run names nothing in
// the next run's context, or another of its objects, so it is neither deleted nor drawn with.
unsigned currentRun();
void endRun();

void invalidateStateCache();
// Resets the Director's matrix stacks (when there is a Director) and every cached value except
// the active texture unit.
void resetStateCache();
void useProgram(GLuint program);
void deleteProgram(GLuint program);
void blendFunc(GLenum sfactor, GLenum dfactor);
void blendResetToCache();
void bindTexture2D(GLuint textureId);
void bindTexture2DN(GLuint textureUnit, GLuint textureId);
void bindTextureN(GLuint textureUnit, GLuint textureId, GLuint textureType = GL_TEXTURE_2D);
void deleteTexture(GLuint textureId);
void activeTexture(GLenum texture);
void bindVAO(GLuint vaoId);
void enableVertexAttribs(uint32_t flags);
void markProjectionUnknown();

// What the cache holds (tests and tools read it).
GLuint currentProgram();
uint32_t enabledVertexAttribs();
GLuint boundVAO();

}  // namespace GL

NS_QL_END
