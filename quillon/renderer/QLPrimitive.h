#pragma once
// quillon::Primitive: one draw out of vertex streams, optionally indexed: the GL primitive
// type, the first vertex (or index) and the count.
#include <GLES2/gl2.h>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class IndexBuffer;
class VertexData;

class Primitive : public Ref {
public:
    // Retains both (the index buffer may be null: the draw is then not indexed). Null without
    // vertex data.
    static Primitive* create(VertexData* verts, IndexBuffer* indices, GLenum type);
    ~Primitive() override;

    const VertexData* getVertexData() const { return _verts; }
    const IndexBuffer* getIndexData() const { return _indices; }
    GLenum getType() const { return _type; }

    void setStart(int start) { _start = start; }
    int getStart() const { return _start; }
    void setCount(int count) { _count = count; }
    int getCount() const { return _count; }

    // Uses the vertex data, draws (elements of the index buffer or arrays) and unbinds the
    // array and element-array buffers. Nothing without vertex data.
    void draw();

protected:
    friend struct CreateAccess;
    Primitive() = default;

    VertexData* _verts = nullptr;
    IndexBuffer* _indices = nullptr;
    int _start = 0;
    int _count = 0;
    GLenum _type = GL_POINTS;
};

NS_QL_END
