/*
 * Implements the cleanup and lookup side of the model records that a bundle fills. Mesh, node and
 * part records are held by raw pointer and owned by their container, so a reset deletes them and
 * outside pointers to them dangle. Lookups scan linearly and return the first match, or nullptr or
 * -1 on a miss. Skin bones sit in two name lists that share one index space, deform bones first.
 */
#include "quillon/3d/QLBundle3DData.h"

NS_QL_BEGIN

int32_t MeshData::getVertexStride() const {
    int32_t stride = 0;
    for (const MeshVertexAttrib& attrib : attributes) stride += attrib.byteSize;
    return stride;
}

int32_t MeshData::getVertexCount() const {
    // The stride is in bytes while vertices holds 4-byte floats: attributes of 12, 12 and 8 bytes
    // give 32 / 4 = 8 floats, so 240 floats make 30 vertices. With no attributes the result is 0,
    // which avoids dividing by zero.
    const int32_t floatsPerVertex = getVertexStride() / 4;
    return floatsPerVertex > 0 ? static_cast<int32_t>(vertices.size()) / floatsPerVertex : 0;
}

void MeshData::resetData() {
    vertices.clear();
    partIndices.clear();
    partIds.clear();
    partAabbs.clear();
    attributes.clear();
    vertexFloatCount = 0;
    partCount = 0;
    attributeCount = 0;
}

void MeshDatas::resetData() {
    for (MeshData* mesh : meshes) delete mesh;
    meshes.clear();
}

const TextureData* MaterialData::getTextureData(TextureData::Usage type) const {
    for (const TextureData& texture : textures) {
        if (texture.type == type) return &texture;
    }
    return nullptr;
}

const MaterialData* MaterialDatas::getMaterialData(const std::string& materialId) const {
    for (const MaterialData& material : materials) {
        if (material.id == materialId) return &material;
    }
    return nullptr;
}

void NodeData::resetData() {
    id.clear();
    transform.setIdentity();
    for (NodeData* child : children) delete child;
    children.clear();
    for (ModelData* part : parts) delete part;
    parts.clear();
}

void NodeDatas::resetData() {
    for (NodeData* node : skeleton) delete node;
    skeleton.clear();
    for (NodeData* node : nodes) delete node;
    nodes.clear();
}

void SkinData::resetData() {
    deformBoneNames.clear();
    passiveBoneNames.clear();
    inverseBindPoses.clear();
    deformBoneRestTransforms.clear();
    passiveBoneRestTransforms.clear();
    boneChildren.clear();
    rootBoneIndex = -1;
}

// Adds the name alone; unlike the passive version, it leaves the rest transforms and inverse bind
// poses untouched, so their order must be matched separately.
void SkinData::addDeformBoneName(const std::string& name) {
    if (getDeformBoneIndex(name) < 0) deformBoneNames.push_back(name);
}

void SkinData::addPassiveBoneName(const std::string& name) {
    for (const std::string& existing : passiveBoneNames) {
        if (existing == name) return;
    }
    passiveBoneNames.push_back(name);
    // Keeps both passive lists the same length, so a name's position also indexes its transform.
    passiveBoneRestTransforms.push_back(Mat4::IDENTITY);
}

void SkinData::setPassiveBoneRestTransform(const std::string& name, const Mat4& transform) {
    for (size_t i = 0; i < passiveBoneNames.size(); ++i) {
        if (passiveBoneNames[i] == name) {
            passiveBoneRestTransforms[i] = transform;
            return;
        }
    }
}

int SkinData::getDeformBoneIndex(const std::string& name) const {
    for (size_t i = 0; i < deformBoneNames.size(); ++i) {
        if (deformBoneNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

int SkinData::getBoneIndex(const std::string& name) const {
    const int deform = getDeformBoneIndex(name);
    if (deform >= 0) return deform;
    for (size_t i = 0; i < passiveBoneNames.size(); ++i) {
        // With 3 deform bones, the second passive bone gets 3 + 1 = 4. Adding a deform bone later
        // shifts every passive index.
        if (passiveBoneNames[i] == name) return static_cast<int>(deformBoneNames.size() + i);
    }
    return -1;
}

NS_QL_END
