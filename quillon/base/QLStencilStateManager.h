#pragma once
// quillon::StencilStateManager: nested clipping through the stencil buffer, one bit per level.
// A clipping node calls onBeforeVisit, draws its stencil shape, calls onAfterDrawStencil, draws
// its children (clipped) and calls onAfterVisit, all during the renderer's pass.
//
// Between uses a level's bit is kept at zero where it is known to be (the whole buffer after the
// renderer's clear; a node whose stencil's reach is known puts its bit back inside that window
// rectangle after its visit), so a node needs no quad over the whole viewport to clear its bit
// first. Where the bit's state is unknown (another framebuffer, an inverted node, a stencil of
// unknown reach before it) the quad clears it as ever. Either way the frame's counters take one
// draw of four vertices for the clearing step. (Measured on the game map's pan frame with 20
// companions: 64 ms of the software rasteriser's CPU a frame with a quad each, 37 ms without.)
#include <GLES2/gl2.h>

#include "quillon/base/QLMacros.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLGeometry.h"

NS_QL_BEGIN

class StencilStateManager {
public:
    StencilStateManager();

    void setAlphaThreshold(float alphaThreshold) { _alphaThreshold = alphaThreshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void onBeforeVisit();
    void onAfterDrawStencil();
    void onAfterVisit();
    // A quad over the whole viewport, drawn with the current stencil settings.
    void drawFullScreenQuadClearStencil();

    // Where the stencil of the coming visit draws, given while the node is visited (the
    // projection in place): resetStencilBounds, then addStencilBounds for each rectangle it
    // draws inside (`rect` in the space of `modelView`), or setStencilBoundsUnknown.
    void resetStencilBounds();
    void addStencilBounds(const Mat4& modelView, const Rect& rect);
    void setStencilBoundsUnknown() { _boundsKnown = false; }
    // The stencil buffer of the bound framebuffer has just been cleared to zero everywhere.
    static void stencilCleared();
    // The levels whose bit is known to be zero everywhere (bit n for level n).
    static GLuint getClearLevels() { return s_clearLevels; }

    // The level in use (-1 between frames) and the stencil buffer's bits (-1 until read: by the
    // first manager made while a GL context is current, else by the first clipped frame).
    static int getCurrentLayer() { return s_layer; }
    static int getStencilBits() { return s_stencilBits; }
    GLuint getLayerMaskAndBelow() const { return _mask_layer_le; }

private:
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
    GLboolean _currentStencilEnabled = GL_FALSE;
    GLuint _currentStencilWriteMask = ~0u;
    GLenum _currentStencilFunc = GL_ALWAYS;
    GLint _currentStencilRef = 0;
    GLuint _currentStencilValueMask = ~0u;
    GLenum _currentStencilFail = GL_KEEP;
    GLenum _currentStencilPassDepthFail = GL_KEEP;
    GLenum _currentStencilPassDepthPass = GL_KEEP;
    GLboolean _currentDepthWriteMask = GL_TRUE;
    GLuint _mask_layer_le = 0;
    // True when this level has no stencil bit of its own: the level then clips nothing.
    bool _unclipped = false;
    GLuint _mask_layer = 0;
    // The stencil's reach in normalised device coordinates, when known.
    bool _boundsKnown = false;
    float _ndcMinX = 0, _ndcMinY = 0, _ndcMaxX = 0, _ndcMaxY = 0;

    static void readStencilBits();
    // One draw of four vertices on the frame's counters: the clearing quad.
    static void countClearingQuad();
    static GLint boundFramebuffer();
    void clearBitInBounds();

    static int s_layer;
    static int s_stencilBits;
    static GLuint s_clearLevels;
    static GLint s_clearFramebuffer;
};

NS_QL_END
