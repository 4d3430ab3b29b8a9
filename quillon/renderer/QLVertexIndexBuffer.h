#pragma once
// quillon::VertexBuffer and quillon::IndexBuffer: one GL array or element buffer each, with its
// element size, count and usage. No CPU-side copy is kept.
#include <GLES2/gl2.h>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class VertexBuffer : public Ref {
public:
    static VertexBuffer* create(int sizePerVertex, int vertexNumber, GLenum usage = GL_STATIC_DRAW);
    ~VertexBuffer() override;

    bool init(int sizePerVertex, int vertexNumber, GLenum usage = GL_STATIC_DRAW);
    // Uploads `count` vertices at vertex `begin` (a negative begin becomes 0, a count past the
    // end is cut). False when nothing would be written: no data, a count below 1, or a begin at
    // or past the end of the buffer.
    bool updateVertices(const void* verts, int count, int begin);

    int getSizePerVertex() const { return _sizePerVertex; }
    int getVertexNumber() const { return _vertexNumber; }
    int getSize() const { return _sizePerVertex * _vertexNumber; }
    GLuint getVBO() const { return _vbo; }

protected:
    friend struct CreateAccess;
    VertexBuffer() = default;
    GLuint _vbo = 0;
    int _sizePerVertex = 0;
    int _vertexNumber = 0;
    GLenum _usage = GL_STATIC_DRAW;
};

class IndexBuffer : public Ref {
public:
    enum class IndexType { INDEX_TYPE_SHORT_16, INDEX_TYPE_UINT_32 };

    static IndexBuffer* create(IndexType type, int number, GLenum usage = GL_STATIC_DRAW);
    ~IndexBuffer() override;

    bool init(IndexType type, int number, GLenum usage = GL_STATIC_DRAW);
    // As VertexBuffer::updateVertices, for indices.
    bool updateIndices(const void* indices, int count, int begin);

    IndexType getIndexType() const { return _type; }
    int getSizePerIndex() const { return _type == IndexType::INDEX_TYPE_SHORT_16 ? 2 : 4; }
    int getIndexNumber() const { return _indexNumber; }
    int getSize() const { return getSizePerIndex() * _indexNumber; }
    GLuint getVBO() const { return _vbo; }

protected:
    friend struct CreateAccess;
    IndexBuffer() = default;
    GLuint _vbo = 0;
    IndexType _type = IndexType::INDEX_TYPE_SHORT_16;
    int _indexNumber = 0;
    GLenum _usage = GL_STATIC_DRAW;
};

NS_QL_END
