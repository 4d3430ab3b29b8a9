#include "quillon/2d/QLCameraBackgroundBrush.h"

#include <GLES2/gl2.h>

#include <new>

#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"

NS_QL_BEGIN

CameraBackgroundBrush::~CameraBackgroundBrush() { QL_SAFE_RELEASE(_glProgramState); }

CameraBackgroundBrush* CameraBackgroundBrush::createNoneBrush() {
    auto* brush = new (std::nothrow) CameraBackgroundBrush();
    if (!brush) return nullptr;
    brush->init();
    brush->autorelease();
    return brush;
}

CameraBackgroundDepthBrush* CameraBackgroundBrush::createDepthBrush(float depth) {
    return CameraBackgroundDepthBrush::create(depth);
}

CameraBackgroundDepthBrush* CameraBackgroundDepthBrush::create(float depth) {
    auto* brush = new (std::nothrow) CameraBackgroundDepthBrush();
    if (!brush) return nullptr;
    brush->_depth = depth;
    brush->init();
    brush->autorelease();
    return brush;
}

bool CameraBackgroundDepthBrush::init() {
    // The program exists only once a GL context has made the cache; it is looked up again at draw.
    _quad.topLeft.position = Vec3(-1, 1, 0);
    _quad.bottomLeft.position = Vec3(-1, -1, 0);
    _quad.topRight.position = Vec3(1, 1, 0);
    _quad.bottomRight.position = Vec3(1, -1, 0);
    for (ColoredTexturedVertex* v : {&_quad.topLeft, &_quad.bottomLeft, &_quad.topRight, &_quad.bottomRight}) {
        v->color = Color4B(0, 0, 0, 1);
    }
    _quad.topLeft.uv = Tex2F{0, 1};
    _quad.bottomLeft.uv = Tex2F{0, 0};
    _quad.topRight.uv = Tex2F{1, 1};
    _quad.bottomRight.uv = Tex2F{1, 0};
    return true;
}

void CameraBackgroundDepthBrush::drawBackground(Camera*) {
    Director* director = Director::getInstanceIfExists();
    if (director == nullptr || !director->hasGLContext()) return;
    if (_glProgramState == nullptr) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_CAMERA_CLEAR);
        if (program == nullptr) return;
        _glProgramState = GLProgramState::getOrCreateWithGLProgram(program);
        QL_SAFE_RETAIN(_glProgramState);
        if (_glProgramState == nullptr) return;
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(0);
    const GLboolean oldDepthTest = glIsEnabled(GL_DEPTH_TEST);
    GLint oldDepthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &oldDepthFunc);
    GLboolean oldDepthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &oldDepthMask);

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);

    _glProgramState->setUniformFloat("depth", _depth);
    _glProgramState->apply(Mat4::IDENTITY);
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(7);
    const auto* base = reinterpret_cast<const unsigned char*>(&_quad);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredTexturedVertex), base);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColoredTexturedVertex), base + 12);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColoredTexturedVertex), base + 16);
    static const GLushort indices[6] = {0, 1, 2, 3, 2, 1};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);

    if (!oldDepthTest) glDisable(GL_DEPTH_TEST);
    glDepthFunc(static_cast<GLenum>(oldDepthFunc));
    if (!oldDepthMask) glDepthMask(GL_FALSE);
    glStencilMask(0xFFFFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

NS_QL_END
