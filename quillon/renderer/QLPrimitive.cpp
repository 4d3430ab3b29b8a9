/*
 * Retains vertex data and an optional index buffer for its lifetime, and draws from them the range
 * set by start and count.
 */
#include "quillon/renderer/QLPrimitive.h"

#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLVertexData.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

Primitive* Primitive::create(VertexData* verts, IndexBuffer* indices, GLenum type) {
    if (verts == nullptr) return nullptr;
    return createAutoreleased<Primitive>([&](Primitive* primitive) {
        primitive->_verts = verts;
        verts->retain();
        primitive->_indices = indices;
        QL_SAFE_RETAIN(indices);
        primitive->_type = type;
        return true;
    });
}

Primitive::~Primitive() {
    QL_SAFE_RELEASE(_verts);
    QL_SAFE_RELEASE(_indices);
}

void Primitive::draw() {
    if (!_verts) return;
    _verts->use();
    if (_indices) {
        // An index type other than the 16-bit one is drawn as 32-bit.
        const bool wide = _indices->getIndexType() != IndexBuffer::IndexType::INDEX_TYPE_SHORT_16;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices->getVBO());
        // With an element buffer bound, the last argument is a byte offset, not an index: start 6
        // with 2-byte indices gives 12.
        glDrawElements(_type, _count, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                       reinterpret_cast<GLvoid*>(static_cast<intptr_t>(_start) * _indices->getSizePerIndex()));
    } else {
        glDrawArrays(_type, _start, _count);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

NS_QL_END
