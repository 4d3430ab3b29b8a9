#include "quillon/3d/QLMeshVertexIndexData.h"

#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

MeshIndexData* MeshIndexData::create(const std::string& id, MeshVertexData* vertexData, IndexBuffer* indexbuffer,
                                     const AABB& aabb) {
    return createAutoreleased<MeshIndexData>([&](MeshIndexData* data) {
        data->_id = id;
        data->_indexBuffer = indexbuffer;
        data->_vertexData = vertexData;
        QL_SAFE_RETAIN(indexbuffer);
        data->_aabb = aabb;
        return true;
    });
}

MeshIndexData::~MeshIndexData() { QL_SAFE_RELEASE(_indexBuffer); }

VertexBuffer* MeshIndexData::getVertexBuffer() const { return _vertexData ? _vertexData->getVertexBuffer() : nullptr; }

MeshVertexData::~MeshVertexData() { QL_SAFE_RELEASE(_vertexBuffer); }

NS_QL_END
