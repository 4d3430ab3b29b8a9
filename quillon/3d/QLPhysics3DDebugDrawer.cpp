#include "quillon/3d/QLPhysics3DDebugDrawer.h"

#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

Physics3DDebugDrawer::Physics3DDebugDrawer() : _blendFunc(BlendFunc::DISABLE) {
    _program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    QL_SAFE_RETAIN(_program);
    glGenBuffers(1, &_vbo);
}

Physics3DDebugDrawer::~Physics3DDebugDrawer() {
    QL_SAFE_RELEASE(_program);
    if (_vbo) glDeleteBuffers(1, &_vbo);
}

void Physics3DDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    const float r = color.x(), g = color.y(), b = color.z();
    _buffer.push_back({{static_cast<float>(from.x()), static_cast<float>(from.y()), static_cast<float>(from.z())},
                       {r, g, b, 1.0f}});
    _buffer.push_back({{static_cast<float>(to.x()), static_cast<float>(to.y()), static_cast<float>(to.z())},
                       {r, g, b, 1.0f}});
    _dirty = true;
}

void Physics3DDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance,
                                            int /*lifeTime*/, const btVector3& color) {
    drawLine(pointOnB, pointOnB + normalOnB * distance, color);
}

void Physics3DDebugDrawer::reportErrorWarning(const char* warningString) { log("warning: physics: %s", warningString); }

void Physics3DDebugDrawer::clear() {
    _buffer.clear();
    _dirty = true;
}

void Physics3DDebugDrawer::draw(Renderer* renderer) {
    _customCommand.init(0, Mat4::IDENTITY, 0);
    _customCommand._func = [this]() { onDraw(Mat4::IDENTITY, 0); };
    renderer->addCommand(&_customCommand);
}

void Physics3DDebugDrawer::onDraw(const Mat4& transform, uint32_t /*flags*/) {
    if (!_program) return;
    _program->use();
    _program->setUniformsForBuiltins(transform);
    glEnable(GL_DEPTH_TEST);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    GL::bindVAO(0);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    if (_dirty) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_V4F) * _buffer.size()), _buffer.data(),
                     GL_STREAM_DRAW);
        _dirty = false;
    }
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(V3F_V4F), nullptr);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(V3F_V4F),
                          reinterpret_cast<GLvoid*>(offsetof(V3F_V4F, color)));
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_buffer.size()));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Director* director = Director::getInstanceIfExists();
    if (Renderer* renderer = director ? director->getRenderer() : nullptr) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(static_cast<ssize_t>(_buffer.size()));
    }
    glDisable(GL_DEPTH_TEST);
    if (RenderState::StateBlock::_defaultState) RenderState::StateBlock::_defaultState->setDepthTest(false);
}

NS_QL_END
