#pragma once
// quillon::StencilStateManager: nested clipping through the stencil buffer, one bit per level.
// A clipping node calls onBeforeVisit, draws its stencil shape, calls onAfterDrawStencil, draws
// its children (clipped) and calls onAfterVisit, all during the renderer's pass.
#include <GLES2/gl2.h>

#include "quillon/base/QLMacros.h"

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

    static void readStencilBits();

    static int s_layer;
    static int s_stencilBits;
};

NS_QL_END
