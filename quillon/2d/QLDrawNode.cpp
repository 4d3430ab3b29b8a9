/*
 * Collects vertices in three growing client buffers (triangles, lines, points) and draws them from
 * GL vertex buffers. drawPolygon appends triangles and marks their buffer dirty; draw only queues
 * a command for each buffer that holds vertices, and the command later calls onDraw, onDrawGLLine
 * or onDrawGLPoint. Those go through drawBuffer, which uploads a dirty buffer before drawing it.
 * Buffer holds references, so reserve and drawBuffer take it by value and still change the node's
 * own fields. The commands are members and capture this, so the node must stay alive until they
 * have run.
 */
#include "quillon/2d/QLDrawNode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

DrawNode::DrawNode(int lineWidth) : _blendFunc(BlendFunc::PREMULTIPLIED_OVER), _lineWidth(lineWidth), _defaultLineWidth(lineWidth) {}

DrawNode::~DrawNode() {
    if (_useVAO) GL::bindVAO(0);
    // Zeroing through b reaches the node's own fields. A name of 0 means the object was never
    // made, so a node that never had a GL context makes no GL delete call here.
    for (const Buffer& b : {triangles(), glLines(), glPoints()}) {
        free(b.data);
        b.data = nullptr;
        if (b.vbo) glDeleteBuffers(1, &b.vbo);
        b.vbo = 0;
        if (b.vao) glext::deleteVertexArrays(1, &b.vao);
        b.vao = 0;
    }
}

// Position, colour and texture coordinates of the bound array buffer's 20-byte vertices.
void DrawNode::describeAttributes() {
    // Two floats of position, four colour bytes and two floats of texture coordinates give the
    // offsets 0, 8 and 12. GL takes them as offsets, not addresses, only while a vertex buffer is
    // bound.
    const GLsizei stride = sizeof(ColoredTexturedVertex2D);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(8));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
}

DrawNode* DrawNode::create(int defaultLineWidth) {
    return createAutoreleased<DrawNode>([&](DrawNode* node) {
        node->_lineWidth = node->_defaultLineWidth = defaultLineWidth;
        return node->init();
    });
}

bool DrawNode::init() {
    _blendFunc = BlendFunc::PREMULTIPLIED_OVER;
    ensureCapacity(512);
    ensureCapacityGLPoint(64);
    ensureCapacityGLLine(256);
    // GL buffers are made with a context only; without one the node still collects geometry.
    Director* director = Director::getInstanceIfExists();
    if (director && director->hasGLContext()) {
        setGLProgramState(
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR));
        _useVAO = Configuration::getInstance()->supportsShareableVAO();
        for (const Buffer& b : {triangles(), glLines(), glPoints()}) {
            if (_useVAO) {
                glext::genVertexArrays(1, &b.vao);
                GL::bindVAO(b.vao);
            }
            glGenBuffers(1, &b.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ColoredTexturedVertex2D) * b.capacity),
                         b.data, GL_STREAM_DRAW);
            // The vertex array object records the enabled attributes and the buffer bound at this
            // moment, so drawBuffer later just binds it. Without one, the same setup is done at
            // every draw.
            if (_useVAO) {
                glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
                glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
                glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
                describeAttributes();
            }
        }
        if (_useVAO) GL::bindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        QL_CHECK_GL_ERROR();
        _glObjects = true;
    }
    _dirty = _dirtyGLLine = _dirtyGLPoint = true;
    return true;
}

bool DrawNode::reserve(Buffer buffer, int count) {
    QLASSERT(count >= 0, "capacity must be >= 0");
    if (count < 0) return false;
    if (static_cast<int64_t>(buffer.count) + count <= buffer.capacity) return true;
    // The capacity is raised only once the block has grown: after a failed grow it still tells
    // the room there is.
    const int64_t capacity = static_cast<int64_t>(buffer.capacity) + std::max(buffer.capacity, count);
    // Growing by the larger of capacity and count at least doubles the buffer and leaves enough
    // room, since the used count never exceeds the capacity: 512 with 500 used grows to 1024 for
    // 24 more vertices, and to 1112 for 600 more.
    if (capacity > std::numeric_limits<int>::max()) return false;
    auto* grown = static_cast<ColoredTexturedVertex2D*>(
        realloc(buffer.data, static_cast<size_t>(capacity) * sizeof(ColoredTexturedVertex2D)));
    if (grown == nullptr) {
        log("quillon: DrawNode: not enough memory for %d more vertices", count);
        return false;
    }
    // realloc may have moved the block, so a pointer into it must be taken after reserving, as
    // drawPolygon does with its cursor.
    buffer.data = grown;
    buffer.capacity = static_cast<int>(capacity);
    return true;
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    QLASSERT(count >= 0, "invalid count value");
    // Fewer than 2 vertices make no polygon; the reserved room would not cover what a border
    // writes, so nothing is appended.
    if (count < 2 || verts == nullptr) return;
    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    const int fillTriangles = count - 2;
    // A fan has count - 2 triangles and each border side has two: a bordered square needs 3 * (2 +
    // 8) = 30 vertices, a plain one 6. The put calls below must write exactly this many, as
    // nothing checks the cursor.
    const int vertexCount = 3 * (fillTriangles + (outline ? 2 * count : 0));
    if (!ensureCapacity(vertexCount)) return;
    ColoredTexturedVertex2D* cursor = _buffer + _bufferCount;
    const Color4B fill(fillColor);
    auto vertex = [](const Vec2& p, const Color4B& c, const Vec2& uv) {
        return ColoredTexturedVertex2D{p, c, uv.x, uv.y};
    };
    auto put = [&](const ColoredTexturedTriangle2D& triangle) {
        std::memcpy(static_cast<void*>(cursor), &triangle, sizeof triangle);
        cursor += 3;
    };
    for (int i = 0; i < fillTriangles; ++i) {
        put({vertex(verts[0], fill, Vec2::ZERO), vertex(verts[i + 1], fill, Vec2::ZERO),
             vertex(verts[i + 2], fill, Vec2::ZERO)});
    }
    if (outline) {
        struct Extrude {
            Vec2 offset, normal;
        };
        std::vector<Extrude> extrude(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const Vec2 v0 = verts[(i - 1 + count) % count];
            const Vec2 v1 = verts[i];
            const Vec2 v2 = verts[(i + 1) % count];
            Vec2 n1 = Vec2(-(v1 - v0).y, (v1 - v0).x);
            n1.normalize();
            Vec2 n2 = Vec2(-(v2 - v1).y, (v2 - v1).x);
            n2.normalize();
            // The offset (n1 + n2) / (1 + n1.n2) moves the corner so that the border is equally
            // wide along both sides. With n1 = (1, 0) and n2 = (0, 1) the factor is 1 and the
            // offset (1, 1); where two sides run straight on, the factor is 0.5 and the offset is
            // the normal itself.
            const float factor = static_cast<float>(1.0 / (static_cast<double>((n1.x * n2.x + n1.y * n2.y)) + 1.0));
            extrude[static_cast<size_t>(i)] = {(n1 + n2) * factor, n2};
        }
        const Color4B border(borderColor);
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            const Vec2 v0 = verts[i], v1 = verts[j];
            const Vec2 n0 = extrude[static_cast<size_t>(i)].normal;
            const Vec2 offset0 = extrude[static_cast<size_t>(i)].offset;
            const Vec2 offset1 = extrude[static_cast<size_t>(j)].offset;
            // The border reaches borderWidth to each side of the outline, so it is twice that
            // across. Which of the two sides is really the inner one depends on the winding, and
            // the covered area is the same either way.
            const Vec2 inner0 = v0 - offset0 * borderWidth, inner1 = v1 - offset1 * borderWidth;
            const Vec2 outer0 = v0 + offset0 * borderWidth, outer1 = v1 + offset1 * borderWidth;
            // The texture coordinates run from -n0 to n0 across the border, so their length is 1
            // at both rims and 0 on the outline. The fill has zero throughout.
            put({vertex(inner0, border, -n0), vertex(inner1, border, -n0), vertex(outer1, border, n0)});
            put({vertex(inner0, border, -n0), vertex(outer0, border, n0), vertex(outer1, border, n0)});
        }
    }
    _bufferCount += vertexCount;
    _dirty = true;
}

void DrawNode::clear() {
    // The blocks and their capacity are kept for the next shapes; with counts of 0, draw queues
    // nothing.
    _bufferCount = _bufferCountGLLine = _bufferCountGLPoint = 0;
    _dirty = _dirtyGLLine = _dirtyGLPoint = true;
    _lineWidth = _defaultLineWidth;
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr) return;
    if (_bufferCount > 0) {
        _customCommand.init(_globalZOrder, transform, flags);
        // The transform is captured by value because the command runs after this call has
        // returned.
        _customCommand._func = [this, transform, flags] { onDraw(transform, flags); };
        renderer->addCommand(&_customCommand);
    }
    if (_bufferCountGLPoint > 0) {
        _customCommandGLPoint.init(_globalZOrder, transform, flags);
        _customCommandGLPoint._func = [this, transform, flags] { onDrawGLPoint(transform, flags); };
        renderer->addCommand(&_customCommandGLPoint);
    }
    if (_bufferCountGLLine > 0) {
        _customCommandGLLine.init(_globalZOrder, transform, flags);
        _customCommandGLLine._func = [this, transform, flags] { onDrawGLLine(transform, flags); };
        renderer->addCommand(&_customCommandGLLine);
    }
}

void DrawNode::drawBuffer(Buffer buffer, GLProgram* program, GLenum mode, const Mat4& transform) {
    if (program == nullptr) return;
    // A node set up without a GL context gets its vertex buffer here but no vertex array object,
    // and so takes the plain attribute path below.
    if (buffer.vbo == 0) glGenBuffers(1, &buffer.vbo);
    program->use();
    program->setUniformsForBuiltins(transform);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    if (buffer.dirty) {
        // The whole capacity is uploaded, not just the used part. The buffer keeps its name when
        // it gets new storage, so the vertex array object made in init still fits after the client
        // buffer has grown.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ColoredTexturedVertex2D) * buffer.capacity),
                     buffer.data, GL_STREAM_DRAW);
        buffer.dirty = false;
    }
    if (_useVAO && buffer.vao != 0) {
        GL::bindVAO(buffer.vao);
    } else {
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR |
                                GL::VERTEX_ATTRIB_FLAG_TEX_COORD);
        describeAttributes();
    }
    if (mode == GL_LINES) glLineWidth(static_cast<GLfloat>(_lineWidth));
    glDrawArrays(mode, 0, buffer.count);
    // Code that hands client memory to glVertexAttribPointer, as drawPolyline does, needs no array
    // buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (_useVAO && buffer.vao != 0) GL::bindVAO(0);
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(buffer.count);
    }
    QL_CHECK_GL_ERROR();
}

void DrawNode::onDraw(const Mat4& transform, uint32_t) {
    // Serves a node whose init ran without a GL context and so set no program state.
    if (_glProgramState == nullptr) {
        setGLProgramState(
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR));
    }
    drawBuffer(triangles(), getGLProgram(), GL_TRIANGLES, transform);
}

void DrawNode::onDrawGLLine(const Mat4& transform, uint32_t) {
    drawBuffer(glLines(), GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR),
               GL_LINES, transform);
}

void DrawNode::onDrawGLPoint(const Mat4& transform, uint32_t) {
    drawBuffer(glPoints(), GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE),
               GL_POINTS, transform);
}

NS_QL_END
