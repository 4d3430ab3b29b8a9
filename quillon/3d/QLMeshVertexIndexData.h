#pragma once
// quillon::MeshVertexData and quillon::MeshIndexData: a mesh's GPU vertex buffer with its vertex
// layout, and one part of it (an index buffer over those vertices). So far only what the
// renderer's vertex-attribute bindings read of them; the model loader fills them.
#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "quillon/3d/QLBundle3DData.h"
#include "quillon/base/QLRef.h"
#include "quillon/platform/QLFrustumTypes.h"

NS_QL_BEGIN

class IndexBuffer;
class VertexBuffer;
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
    ~MeshVertexData() override;

    VertexBuffer* getVertexBuffer() const { return _vertexBuffer; }
    ssize_t getAttributeCount() const { return static_cast<ssize_t>(_attribs.size()); }
    // No bounds check: callers loop below getAttributeCount().
    const MeshVertexAttrib& getAttribute(int index) const { return _attribs[index]; }

protected:
    MeshVertexData() = default;

    VertexBuffer* _vertexBuffer = nullptr;  // retained
    std::vector<MeshVertexAttrib> _attribs;
};

NS_QL_END
