/*
 * Keeps vertex streams in a map keyed by attribute semantic and sets them up for drawing.
 * setStream fills the map and holds a reference to each buffer until it is replaced or the object
 * dies; use then walks the map in ascending semantic order.
 */
#include "quillon/renderer/QLVertexData.h"

#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

VertexData* VertexData::create() {
    return createAutoreleased<VertexData>([](VertexData*) { return true; });
}

VertexData::~VertexData() {
    for (auto& e : _streams) QL_SAFE_RELEASE(e.second.first);
    _streams.clear();
}

bool VertexData::setStream(VertexBuffer* buffer, const VertexStreamFormat& format) {
    if (buffer == nullptr) return false;
    // Retained before the old buffer is released, so setting the same buffer again cannot destroy
    // it in between.
    buffer->retain();
    auto it = _streams.find(format.semantic);
    if (it == _streams.end()) {
        _streams.emplace(format.semantic, std::make_pair(buffer, format));
    } else {
        it->second.first->release();
        it->second = std::make_pair(buffer, format);
    }
    return true;
}

void VertexData::use() {
    uint32_t flags = 0;
    // One bit per attribute index: semantics 0 and 2 give flags 5.
    for (const auto& e : _streams) flags |= 1u << e.second.second.semantic;
    GL::enableVertexAttribs(flags);

    GLuint lastVBO = 0;
    bool first = true;
    for (const auto& e : _streams) {
        VertexBuffer* buffer = e.second.first;
        const VertexStreamFormat& format = e.second.second;
        // The first stream binds regardless of lastVBO, whose starting 0 is no real buffer.
        // Streams in buffers A, A, B bind twice, but A, B, A three times.
        if (first || buffer->getVBO() != lastVBO) {
            glBindBuffer(GL_ARRAY_BUFFER, buffer->getVBO());
            lastVBO = buffer->getVBO();
            first = false;
        }
        glVertexAttribPointer(static_cast<GLuint>(format.semantic), format.size, format.type,
                              format.normalize ? GL_TRUE : GL_FALSE, buffer->getSizePerVertex(),
                              reinterpret_cast<GLvoid*>(static_cast<intptr_t>(format.offset)));
    }
}

NS_QL_END
