/*
 * Records debug geometry as ranges over one shared vertex array and draws it later from a render
 * command. Recast's drawing code calls begin, vertex and end; each such group becomes a Primitive
 * that remembers its range, depth mask and size. draw only queues the command, and the GL work
 * happens in drawImplement when the renderer runs it. The vertices are uploaded again only after
 * they have changed, so an unchanged recording can be drawn for many frames.
 */
#include "quillon/3d/QLNavMeshDebugDraw.h"

#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

NavMeshDebugDraw::NavMeshDebugDraw() {
    _stateBlock = RenderState::StateBlock::create();
    QL_SAFE_RETAIN(_stateBlock);
    if (_stateBlock) {
        // Culling is off so that triangles show from both sides, and the blend function suits
        // colours whose alpha has not been multiplied in.
        _stateBlock->setCullFace(false);
        _stateBlock->setDepthTest(true);
        _stateBlock->setBlend(true);
        _stateBlock->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    }
}

NavMeshDebugDraw::~NavMeshDebugDraw() {
    clear();
    // A primitive begun but not ended is not yet in _primitives, so clear does not free it.
    delete _currentPrimitive;
    QL_SAFE_RELEASE(_program);
    QL_SAFE_RELEASE(_stateBlock);
    if (_vbo) glDeleteBuffers(1, &_vbo);
}

void NavMeshDebugDraw::begin(duDebugDrawPrimitives prim, float size) {
    // Groups do not nest: a second begin before end is ignored, and its vertices join the open
    // primitive.
    if (_currentPrimitive) return;
    _currentPrimitive = new Primitive();
    switch (prim) {
    case DU_DRAW_LINES: _currentPrimitive->type = GL_LINES; break;
    case DU_DRAW_TRIS: _currentPrimitive->type = GL_TRIANGLES; break;
    // Other types, quads included, are recorded as points, which drawImplement passes over.
    default: _currentPrimitive->type = GL_POINTS; break;
    }
    _currentPrimitive->depthMask = _currentDepthMask;
    // The range opens at the current vertex count. With 6 vertices stored, a triangle gets start 6
    // and, in end, end 9, so 3 vertices are drawn.
    _currentPrimitive->start = static_cast<unsigned short>(_vertices.size());
    _currentPrimitive->size = size;
}

void NavMeshDebugDraw::vertex(const float x, const float y, const float z, unsigned int color) {
    if (!_currentPrimitive) return;
    // Primitive bounds are 16-bit: past 65535 vertices between clears the rest is dropped.
    if (_vertices.size() >= 0xFFFF) return;
    const float k = 1.0f / 255.0f;
    // Red sits in the lowest byte and alpha in the highest: 0x80FF0000 gives red 0, green 0, blue
    // 1 and alpha 128/255, about 0.5.
    _vertices.push_back({{x, y, z},
                         {(color & 0xFF) * k, ((color >> 8) & 0xFF) * k, ((color >> 16) & 0xFF) * k,
                          ((color >> 24) & 0xFF) * k}});
    _dirtyBuffer = true;
}

void NavMeshDebugDraw::end() {
    if (!_currentPrimitive) return;
    _currentPrimitive->end = static_cast<unsigned short>(_vertices.size());
    _primitives.push_back(_currentPrimitive);
    _currentPrimitive = nullptr;
}

void NavMeshDebugDraw::clear() {
    _vertices.clear();
    for (Primitive* primitive : _primitives) delete primitive;
    _primitives.clear();
    _dirtyBuffer = true;
}

void NavMeshDebugDraw::draw(Renderer* renderer) {
    _customCommand.init(0, Mat4::IDENTITY, 8);
    // The command is a member and its function captures this, so the drawer must stay alive until
    // the renderer has run it.
    _customCommand._func = [this]() { drawImplement(Mat4::IDENTITY, 0); };
    renderer->addCommand(&_customCommand);
}

void NavMeshDebugDraw::drawImplement(const Mat4& transform, uint32_t /*flags*/) {
    // GL objects are made at the first draw, where a context is current.
    if (!_program) {
        _program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
        QL_SAFE_RETAIN(_program);
    }
    if (!_vbo) glGenBuffers(1, &_vbo);
    if (!_program || !_stateBlock) return;
    _program->use();
    _program->setUniformsForBuiltins(transform);
    GL::bindVAO(0);
    // Must precede the attribute pointers: they refer to the buffer bound at the time of the call,
    // and their last argument is then a byte offset, 0 for position and 12 for colour.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<GLvoid*>(offsetof(Vertex, color)));
    if (_dirtyBuffer) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex) * _vertices.size()), _vertices.data(),
                     GL_STATIC_DRAW);
        _dirtyBuffer = false;
    }
    Director* director = Director::getInstanceIfExists();
    Renderer* renderer = director ? director->getRenderer() : nullptr;
    for (const Primitive* primitive : _primitives) {
        if (primitive->type == GL_POINTS) continue;
        // The state block is shared by the primitives, so its depth write is set before each bind.
        _stateBlock->setDepthWrite(primitive->depthMask);
        if (primitive->type == GL_LINES) glLineWidth(primitive->size);
        _stateBlock->bind();
        glDrawArrays(primitive->type, primitive->start, primitive->end - primitive->start);
        // Only the statistics need the director; drawing goes on without it.
        if (renderer) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(primitive->end - primitive->start);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

NS_QL_END
