/*
 * Collects Bullet's debug lines as pairs of coloured vertices in a growing array and draws them
 * all with one GL_LINES call. drawLine appends to the array and marks it dirty, draw() queues a
 * command, and onDraw uploads the array if it is dirty before drawing the first _count vertices.
 * clear() starts a new set of lines while keeping the memory. The GL buffer is always given
 * _capacity vertices, so it grows along with the array.
 */
#include "quillon/3d/QLPhysics3DDebugDrawer.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

namespace {
// Counted in vertices, so this is room for 256 lines.
constexpr int kInitialCapacity = 512;
}  // namespace

Physics3DDebugDrawer::Physics3DDebugDrawer() : _blendFunc(BlendFunc::DISABLE) {
    _program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    QL_SAFE_RETAIN(_program);
    // This has to run before the upload below, which takes its size and data from _capacity and
    // _vertices.
    ensureCapacity(kInitialCapacity);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_V4F)) * _capacity, _vertices, GL_STREAM_DRAW);
    _dirty = false;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    initVAO();
}

Physics3DDebugDrawer::~Physics3DDebugDrawer() {
    QL_SAFE_RELEASE(_program);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) {
        glext::deleteVertexArrays(1, &_vao);
        GL::bindVAO(0);
    }
    std::free(_vertices);
}

void Physics3DDebugDrawer::initVAO() {
    if (!Configuration::getInstance()->supportsShareableVAO()) return;
    glext::genVertexArrays(1, &_vao);
    // With _vao left at 0, onDraw sets the attributes up on each draw instead.
    if (_vao == 0) return;
    GL::bindVAO(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(V3F_V4F), nullptr);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    // The colour follows three floats of position, so it starts at byte 12 of a 28-byte vertex.
    // The vertex array remembers the buffer's name, not its storage, so later uploads of another
    // size need no new setup here.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(V3F_V4F),
                          reinterpret_cast<GLvoid*>(offsetof(V3F_V4F, color)));
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Leaves _capacity as it was when the request is too large or memory runs out, so callers must
// check it again afterwards. A full array of 512 asked for 514 grows to 1024.
void Physics3DDebugDrawer::ensureCapacity(int needed) {
    if (needed <= _capacity) return;
    // A count the buffer's byte size could not hold is not grown to: the line is dropped.
    constexpr int kMaxCapacity = std::numeric_limits<int>::max() / static_cast<int>(2 * sizeof(V3F_V4F));
    if (needed > kMaxCapacity) return;
    int capacity = _capacity > 0 ? _capacity : kInitialCapacity;
    while (capacity < needed) capacity = capacity > kMaxCapacity / 2 ? kMaxCapacity : capacity * 2;
    // The result goes into a separate pointer because a failed realloc leaves the old block valid
    // and still owned by _vertices.
    auto* grown = static_cast<V3F_V4F*>(std::realloc(_vertices, sizeof(V3F_V4F) * static_cast<size_t>(capacity)));
    if (!grown) return;
    // The whole capacity is uploaded, not just the used part, so the new tail is zeroed rather
    // than sent uninitialised.
    std::memset(grown + _capacity, 0, sizeof(V3F_V4F) * static_cast<size_t>(capacity - _capacity));
    _vertices = grown;
    _capacity = capacity;
    _dirty = true;
}

void Physics3DDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    ensureCapacity(_count + 2);
    // Both ends must fit or neither is stored: a lone vertex would shift the pairing of the lines
    // after it.
    if (_count + 2 > _capacity) return;
    const float r = color.x(), g = color.y(), b = color.z();
    _vertices[_count++] = {{static_cast<float>(from.x()), static_cast<float>(from.y()), static_cast<float>(from.z())},
                           {r, g, b, 1.0f}};
    _vertices[_count++] = {{static_cast<float>(to.x()), static_cast<float>(to.y()), static_cast<float>(to.z())},
                           {r, g, b, 1.0f}};
    _dirty = true;
}

void Physics3DDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance,
                                            int /*lifeTime*/, const btVector3& color) {
    // Drawn from the point on B along the normal for the contact distance. With a normal of (0, 1,
    // 0) and a distance of -0.5, the line ends 0.5 below the point.
    drawLine(pointOnB, pointOnB + normalOnB * distance, color);
}

void Physics3DDebugDrawer::reportErrorWarning(const char* warningString) { log("warning: physics: %s", warningString); }

void Physics3DDebugDrawer::clear() { _count = 0; }

void Physics3DDebugDrawer::draw(Renderer* renderer) {
    _command.init(0, Mat4::IDENTITY, 0);
    // The callback holds a plain this and reads _count when it runs, so the drawer must stay alive
    // and its lines uncleared until then. The transform is the identity because the vertices are
    // already in world coordinates.
    _command._func = [this]() { onDraw(Mat4::IDENTITY, 0); };
    renderer->addCommand(&_command);
}

void Physics3DDebugDrawer::onDraw(const Mat4& transform, uint32_t /*flags*/) {
    if (!_program) return;
    _program->use();
    _program->setUniformsForBuiltins(transform);
    glEnable(GL_DEPTH_TEST);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    if (_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_V4F)) * _capacity, _vertices,
                     GL_STREAM_DRAW);
        _dirty = false;
    }
    if (_vao) {
        GL::bindVAO(_vao);
    } else {
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(V3F_V4F), nullptr);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(V3F_V4F),
                              reinterpret_cast<GLvoid*>(offsetof(V3F_V4F, color)));
    }
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_count));
    // Unbinding keeps attribute changes made by later drawing code out of this vertex array.
    if (_vao) GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Director* director = Director::getInstanceIfExists();
    if (Renderer* renderer = director ? director->getRenderer() : nullptr) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(static_cast<ssize_t>(_count));
    }
    glDisable(GL_DEPTH_TEST);
    // The depth test was switched directly through GL, so the shared default state is brought into
    // line with it.
    if (RenderState::StateBlock::_defaultState) RenderState::StateBlock::_defaultState->setDepthTest(false);
}

NS_QL_END
