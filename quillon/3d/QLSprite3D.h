#pragma once
// quillon::Sprite3D: the scene-graph node that shows one 3D model (a bundle or an OBJ file): its
// meshes with built-in materials picked by vertex layout and by whether the scene's lights reach
// it, its skeleton and skins, child model nodes and attachment nodes that follow bones.
#include <map>
#include <string>
#include <vector>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/3d/QLAABB.h"
#include "quillon/3d/QLBundle3DData.h"
#include "quillon/3d/QLMesh.h"
#include "quillon/3d/QLMeshVertexIndexData.h"
#include "quillon/base/QLVector.h"

NS_QL_BEGIN

class AttachNode;
class Skeleton3D;
class Texture2D;

class Sprite3D : public Node, public BlendProtocol {
public:
    static Sprite3D* create();
    // Null for a path shorter than 4 characters (a caller error) or a file that does not load.
    static Sprite3D* create(const std::string& modelPath);

    ~Sprite3D() override;

    // (Re)loads the node from a model file, from the cache when the path was loaded before.
    bool initWithFile(const std::string& path);

    void setTexture(const std::string& texFile);
    void setTexture(Texture2D* texture);

    // What hands out meshes gives them with their materials: the built-ins are picked first.
    Mesh* getMeshByIndex(int index) const {
        resolveBuiltInMaterials();
        return _meshes.at(index);
    }
    Mesh* getMeshByName(const std::string& name) const;
    std::vector<Mesh*> getMeshArrayByName(const std::string& name) const;
    Mesh* getMesh() const {
        resolveBuiltInMaterials();
        return _meshes.empty() ? nullptr : _meshes.at(0);
    }
    ssize_t getMeshCount() const { return _meshes.size(); }
    const Vector<Mesh*>& getMeshes() const {
        resolveBuiltInMaterials();
        return _meshes;
    }
    const Vector<MeshVertexData*>& getMeshVertexDatas() const { return _vertexDatas; }
    Skeleton3D* getSkeleton() const { return _skeleton; }

    // The attachment node of the bone, made on first request; null without such a bone.
    AttachNode* attachNodeForBone(const std::string& boneName);
    void removeAttachNode(const std::string& boneName);
    void removeAllAttachNodes();

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blend; }
    void setCullFace(GLenum cullFace);
    void setCullFaceEnabled(bool enable);

    // The world-space box of this node's own meshes, recomputed when the node moved.
    const AABB& getAABB() const;
    Rect getBoundingBox() const override;
    void setForce2DQueue(bool) {}
    void setLightMask(unsigned int mask) { _lightMask = mask; }
    unsigned int getLightMask() const { return _lightMask; }
    void onAABBDirty() { _aabbDirty = true; }

    void setGLProgramState(GLProgramState* glProgramState) override;
    void setGLProgram(GLProgram* glprogram) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    bool init() override { return Node::init(); }

    // Building, used while a model loads.
    bool loadFromFile(const std::string& path, NodeDatas* nodedatas, MeshDatas* meshdatas,
                      MaterialDatas* materialdatas);
    bool buildFromData(const NodeDatas& nodedatas, const MeshDatas& meshdatas, const MaterialDatas& materialdatas);
    void createNode(NodeData* nodedata, Node* root, const MaterialDatas& materialdatas, bool singleSprite);
    void createAttachNode(NodeData* nodedata, const MaterialDatas& materialdatas);
    Sprite3D* createChildModelNode(NodeData* nodedata, ModelData* modeldata, const MaterialDatas& materialdatas);
    MeshIndexData* findMeshIndexData(const std::string& indexId) const;
    void addMesh(Mesh* mesh);
    void applyBuiltInMaterials(bool useLight = false);
    // Picks the unlit built-ins now where the first draw has not picked any yet.
    void resolveBuiltInMaterials() const;
    bool areMaterialsLit() const { return _materialsLit; }

protected:
    friend struct CreateAccess;
    Sprite3D();
    bool initFromCache(const std::string& path);
    // A mesh for the part, skinned when it names bones; null (with a warning) when the part
    // names no mesh part of the file or its skin cannot be made.
    Mesh* makeMesh(NodeData* nodedata, ModelData* modeldata);
    void applyPartMaterial(Mesh* mesh, ModelData* modeldata, const MaterialDatas& materialdatas);
    void setTransformFrom(Node* node, const Mat4& transform);

    Skeleton3D* _skeleton = nullptr;  // retained
    Vector<MeshVertexData*> _vertexDatas;
    std::map<std::string, AttachNode*> _attachNodes;  // the child list holds them
    BlendFunc _blend;
    Vector<Mesh*> _meshes;
    mutable AABB _aabb;
    mutable Mat4 _aabbTransform;
    mutable bool _aabbDirty = true;
    unsigned int _lightMask = 0xFFFFFFFF;
    bool _materialsLit = false;
    // Built from a model file, not drawn yet: no built-in materials picked (see buildFromData).
    mutable bool _builtInMaterialsPending = false;
};

NS_QL_END
