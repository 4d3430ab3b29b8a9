/*
 * Creates, fills and deletes GL buffers for vertices and indices. Both classes work alike: init
 * stores the element size and count and allocates storage of that size, and the update methods
 * pass these to one shared upload routine that keeps writes inside it. Each helper binds the
 * buffer only for its own call and leaves the target at 0, so a caller must bind again before
 * drawing.
 */
#include "quillon/renderer/QLVertexIndexBuffer.h"

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

namespace {

// Shared by both buffers: clamps (begin, count) into [0, number) and uploads.
bool upload(GLenum target, GLuint vbo, const void* data, int count, int begin, int number, int elementSize,
            const char* beginMessage, const char* overflowMessage) {
    if (count < 1 || data == nullptr) return false;
    // Only the position moves, not the data pointer: begin -5 with count 10 writes the first 10
    // elements of data to elements 0 to 9.
    if (begin < 0) {
        log(beginMessage, begin);
        begin = 0;
    }
    // With number 100, begin 90 and count 20 the count becomes 10; with begin 100 it becomes 0 and
    // the next test returns false.
    if (begin + count > number) {
        log("%s", overflowMessage);
        count = number - begin;
    }
    // A begin at or past the end leaves nothing to write: no zero or negative upload reaches GL.
    if (count < 1) return false;
    glBindBuffer(target, vbo);
    glBufferSubData(target, static_cast<GLintptr>(begin) * elementSize, static_cast<GLsizeiptr>(count) * elementSize,
                    data);
    glBindBuffer(target, 0);
    return true;
}

// A new GL buffer of `size` bytes (contents undefined) on the target, left unbound.
GLuint vertexIndexBufferMake(GLenum target, GLsizeiptr size, GLenum usage) {
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(target, vbo);
    glBufferData(target, size, nullptr, usage);
    glBindBuffer(target, 0);
    return vbo;
}

void vertexIndexBufferDelete(GLuint& vbo) {
    // glIsBuffer is false for 0, so a buffer object whose init failed or never ran deletes
    // nothing.
    if (glIsBuffer(vbo)) {
        glDeleteBuffers(1, &vbo);
        vbo = 0;
    }
}

}  // namespace

VertexBuffer* VertexBuffer::create(int sizePerVertex, int vertexNumber, GLenum usage) {
    return createAutoreleased<VertexBuffer>([&](VertexBuffer* result) {
        return result->init(sizePerVertex, vertexNumber, usage);
    });
}

VertexBuffer::~VertexBuffer() { vertexIndexBufferDelete(_vbo); }

bool VertexBuffer::init(int sizePerVertex, int vertexNumber, GLenum usage) {
    if (sizePerVertex <= 0 || vertexNumber <= 0) return false;
    _sizePerVertex = sizePerVertex;
    _vertexNumber = vertexNumber;
    _usage = usage;
    // getSize multiplies the two fields set above, so they must be stored first: 32 bytes times
    // 100 vertices allocates 3200.
    _vbo = vertexIndexBufferMake(GL_ARRAY_BUFFER, getSize(), _usage);
    return true;
}

bool VertexBuffer::updateVertices(const void* verts, int count, int begin) {
    return upload(GL_ARRAY_BUFFER, _vbo, verts, count, begin, _vertexNumber, _sizePerVertex,
                  "Update vertices with begin = %d, will set begin to 0",
                  "updated vertices exceed the max size of vertex buffer, will set count to _vertexNumber-begin");
}

IndexBuffer* IndexBuffer::create(IndexType type, int number, GLenum usage) {
    return createAutoreleased<IndexBuffer>([&](IndexBuffer* result) { return result->init(type, number, usage); });
}

IndexBuffer::~IndexBuffer() { vertexIndexBufferDelete(_vbo); }

bool IndexBuffer::init(IndexType type, int number, GLenum usage) {
    if (number <= 0) return false;
    _type = type;
    _indexNumber = number;
    _usage = usage;
    // The size depends on _type as well as the count: 6 indices take 12 bytes as
    // INDEX_TYPE_SHORT_16 and 24 as INDEX_TYPE_UINT_32.
    _vbo = vertexIndexBufferMake(GL_ELEMENT_ARRAY_BUFFER, getSize(), _usage);
    return true;
}

bool IndexBuffer::updateIndices(const void* indices, int count, int begin) {
    return upload(GL_ELEMENT_ARRAY_BUFFER, _vbo, indices, count, begin, _indexNumber, getSizePerIndex(),
                  "Update indices with begin = %d, will set begin to 0",
                  "updated indices exceed the max size of vertex buffer, will set count to _indexNumber-begin");
}

NS_QL_END
