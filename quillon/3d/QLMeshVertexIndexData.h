#pragma once
// quillon::MeshVertexData and quillon::MeshIndexData: a mesh's GPU vertex buffer with its vertex
// layout and streams, and its parts, each an index buffer over those vertices with its id and box.
// Both are made where the GL context is current (buffers are created and filled at once).
#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "quillon/3d/QLAABB.h"
#include "quillon/3d/QLBundle3DData.h"
#include "quillon/base/QLRef.h"
#include "quillon/base/QLVector.h"

NS_QL_BEGIN

class IndexBuffer;
class VertexBuffer;
class VertexData;
class MeshVertexData;

class MeshIndexData : public Ref {
public:
    // The part `id` of `vertexData` (not retained: the vertex data owns its parts), with its
    // index buffer (retained) and box; autoreleased.
    static MeshIndexData* create(const std::string& id, MeshVertexData* vertexData, IndexBuffer* indexbuffer,
                                 const AABB& aabb);
    ~MeshIndexData() override;

    const std::string& getId() const { return _id; }
    IndexBuffer* getIndexBuffer() const { return _indexBuffer; }
    // The vertex buffer of the owning vertex data, or null.
    VertexBuffer* getVertexBuffer() const;
    MeshVertexData* getMeshVertexData() const { return _vertexData; }
    const AABB& getAABB() const { return _aabb; }
    GLenum getPrimitiveType() const { return _primitiveType; }

protected:
    friend struct CreateAccess;
    MeshIndexData() = default;

    IndexBuffer* _indexBuffer = nullptr;
    MeshVertexData* _vertexData = nullptr;
    AABB _aabb;
    std::string _id;
    GLenum _primitiveType = GL_TRIANGLES;
};

class MeshVertexData : public Ref {
public:
    // One vertex buffer for all the mesh's vertices and one index buffer per part, uploaded once.
    // A part without indices is skipped with a warning (no buffer can hold it); a layout of
    // stride or vertex count 0 gives no vertex buffer, and its parts draw nothing.
    static MeshVertexData* create(const MeshData& meshdata);
    ~MeshVertexData() override;

    VertexBuffer* getVertexBuffer() const { return _vertexBuffer; }
    ssize_t getAttributeCount() const { return static_cast<ssize_t>(_attribs.size()); }
    // No bounds check: callers loop below getAttributeCount().
    const MeshVertexAttrib& getAttribute(int index) const { return _attribs[index]; }
    bool hasVertexAttrib(int attrib) const;

    ssize_t getMeshIndexDataCount() const { return _indexDatas.size(); }
    MeshIndexData* getMeshIndexDataByIndex(int index) const { return _indexDatas.at(index); }
    // The first part with exactly that id, or null.
    MeshIndexData* getMeshIndexDataById(const std::string& id) const;

protected:
    friend struct CreateAccess;
    MeshVertexData() = default;

    VertexData* _streams = nullptr;         // retained: one stream per attribute over the buffer
    VertexBuffer* _vertexBuffer = nullptr;  // retained
    Vector<MeshIndexData*> _indexDatas;
    std::vector<MeshVertexAttrib> _attribs;
};

NS_QL_END
