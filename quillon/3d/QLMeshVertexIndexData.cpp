/*
 * Uploads a loaded mesh as one shared vertex buffer plus one index buffer for each part that can
 * be drawn. The vertex data holds its parts, while a part points back without a retain and reaches
 * the vertex buffer through that pointer. Parts are checked before their index buffer is made, so
 * a rejected one leaves nothing behind.
 */
#include "quillon/3d/QLMeshVertexIndexData.h"

#include "quillon/3d/QLBundle3D.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLVertexData.h"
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

MeshVertexData* MeshVertexData::create(const MeshData& meshdata) {
    return createAutoreleased<MeshVertexData>([&](MeshVertexData* vertexdata) {
        const int stride = meshdata.getVertexStride();
        const int floatsPerVertex = stride / 4;
        // The stride is in bytes but the vertices are stored as floats: a stride of 32 is 8
        // floats, so 240 floats make 30 vertices. Leftover floats that do not fill a vertex are
        // dropped by the division.
        const int vertexCount = floatsPerVertex > 0 ? static_cast<int>(meshdata.vertices.size()) / floatsPerVertex : 0;
        vertexdata->_vertexBuffer = VertexBuffer::create(stride, vertexCount, GL_STATIC_DRAW);
        vertexdata->_streams = VertexData::create();
        QL_SAFE_RETAIN(vertexdata->_streams);
        QL_SAFE_RETAIN(vertexdata->_vertexBuffer);

        // Attributes are interleaved in list order, so each one starts where the previous ended:
        // after a 12 byte position, the next attribute has offset 12.
        int offset = 0;
        for (const MeshVertexAttrib& attrib : meshdata.attributes) {
            vertexdata->_streams->setStream(
                vertexdata->_vertexBuffer,
                VertexStreamAttribute(attrib.attribute, attrib.type, attrib.size, offset, false));
            offset += attrib.byteSize;
        }
        vertexdata->_attribs = meshdata.attributes;

        if (vertexdata->_vertexBuffer) {
            vertexdata->_vertexBuffer->updateVertices(meshdata.vertices.data(), vertexCount, 0);
        }

        // Stored boxes are used only when there is exactly one for each part; with any other count
        // they cannot be matched by index, and every box is computed from the vertices its part
        // uses.
        const bool computeBoxes = meshdata.partAabbs.size() != meshdata.partIndices.size();
        for (size_t i = 0; i < meshdata.partIndices.size(); ++i) {
            const std::vector<unsigned short>& indices = meshdata.partIndices[i];
            // Parts beyond the end of the id list get an empty id.
            const std::string id = i < meshdata.partIds.size() ? meshdata.partIds[i] : std::string();
            if (indices.empty()) {
                log("warning: mesh part '%s' has no indices and is skipped", id.c_str());
                continue;
            }
            if (!Bundle3D::indicesInRange(meshdata.vertices, stride, indices)) {
                log("warning: mesh part '%s' names a vertex the mesh does not have and is skipped", id.c_str());
                continue;
            }
            IndexBuffer* indexBuffer = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_SHORT_16,
                                                           static_cast<int>(indices.size()), GL_STATIC_DRAW);
            if (!indexBuffer) continue;
            indexBuffer->updateIndices(indices.data(), static_cast<int>(indices.size()), 0);
            const AABB aabb = computeBoxes ? Bundle3D::computePartAabb(meshdata.vertices, stride, indices)
                                           : meshdata.partAabbs[i];
            // Skipped parts leave no gap, so an index into this list can differ from the index in
            // the mesh data: if part 1 of 0, 1, 2 is skipped, part 2 is found at index 1.
            vertexdata->_indexDatas.pushBack(MeshIndexData::create(id, vertexdata, indexBuffer, aabb));
        }
        return true;
    });
}

MeshVertexData::~MeshVertexData() {
    QL_SAFE_RELEASE(_streams);
    QL_SAFE_RELEASE(_vertexBuffer);
    _indexDatas.clear();
}

bool MeshVertexData::hasVertexAttrib(int attrib) const {
    for (const MeshVertexAttrib& a : _attribs) {
        if (a.attribute == attrib) return true;
    }
    return false;
}

MeshIndexData* MeshVertexData::getMeshIndexDataById(const std::string& id) const {
    for (MeshIndexData* part : _indexDatas) {
        if (part->getId() == id) return part;
    }
    return nullptr;
}

NS_QL_END
