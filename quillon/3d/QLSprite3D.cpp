/*
 * Loads a model into a scene node and draws it. A load takes parsed data from the model cache or a
 * file, then makes vertex data, skeleton, nodes and attachments in that order, since each step
 * looks things up in the earlier ones. Rigid parts may become child sprites, while skinned parts
 * stay on the node that owns the skeleton. Materials are chosen late, by the first draw or by an
 * accessor that needs them, and chosen again when lights start or stop reaching the node. Drawing
 * updates the bones before the meshes are submitted.
 */
#include "quillon/3d/QLSprite3D.h"

#include <cstring>

#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLLight.h"
#include "quillon/2d/QLScene.h"
#include "quillon/3d/QLAttachNode.h"
#include "quillon/3d/QLBundle3D.h"
#include "quillon/3d/QLMeshSkin.h"
#include "quillon/3d/QLModelDataCache.h"
#include "quillon/3d/QLSkeleton3D.h"
#include "quillon/3d/QLSprite3DMaterial.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLMaterial.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

Sprite3D::Sprite3D() : _blend(BlendFunc::ALPHA_NON_PREMULTIPLIED) {}

Sprite3D* Sprite3D::create() { return createAutoreleased<Sprite3D>(); }

Sprite3D* Sprite3D::create(const std::string& modelPath) {
    // Reported, not a stop: a caller handed a bad name gets null, as for any unloadable model.
    QLREPORT(modelPath.length() >= 4, "invalid filename for Sprite3D");
    if (modelPath.length() < 4) return nullptr;
    return createAutoreleased<Sprite3D>([&](Sprite3D* sprite) { return sprite->initWithFile(modelPath); });
}

Sprite3D::~Sprite3D() {
    _meshes.clear();
    _vertexDatas.clear();
    QL_SAFE_RELEASE_NULL(_skeleton);
    removeAllAttachNodes();
}

// The old meshes, skeleton and attachment nodes go before the new model is tried, so the node can
// be loaded again. A path that fails to load leaves it without meshes or skeleton.
bool Sprite3D::initWithFile(const std::string& path) {
    _aabbDirty = true;
    _meshes.clear();
    _vertexDatas.clear();
    QL_SAFE_RELEASE_NULL(_skeleton);
    removeAllAttachNodes();

    if (initFromCache(path)) return true;

    // Held by unique_ptr so that the failure return below frees whatever was parsed up to then.
    std::unique_ptr<MeshDatas> meshdatas(new MeshDatas());
    std::unique_ptr<MaterialDatas> materialdatas(new MaterialDatas());
    std::unique_ptr<NodeDatas> nodedatas(new NodeDatas());
    if (!loadFromFile(path, nodedatas.get(), meshdatas.get(), materialdatas.get()) ||
        !buildFromData(*nodedatas, *meshdatas, *materialdatas)) {
        return false;
    }
    // Node and material data move into the cache entry, so the next load of this path can rebuild
    // its nodes without reading the file. The mesh data are not kept: the vertex datas built from
    // them take their place, shared by the sprites of this path.
    std::unique_ptr<ModelDataCache::Entry> entry(new ModelDataCache::Entry());
    entry->vertexDatas = _vertexDatas;
    for (Mesh* mesh : _meshes) {
        if (GLProgramState* state = mesh->getGLProgramState()) entry->programStates.pushBack(state);
    }
    entry->nodeDatas = std::move(nodedatas);
    entry->materialDatas = std::move(materialdatas);
    ModelDataCache::getInstance()->add(path, std::move(entry));

    // Width and height come from the x and y extent of the mesh box; depth is dropped.
    const Rect box = getBoundingBox();
    _contentSize = box.size;
    return true;
}

// Repeats the steps of buildFromData on cached data. Vertex datas are shared with the entry, while
// skeleton, meshes and nodes are made anew, so two sprites of one model can be posed apart.
bool Sprite3D::initFromCache(const std::string& path) {
    const ModelDataCache::Entry* entry = ModelDataCache::getInstance()->find(path);
    if (!entry) return false;
    for (MeshVertexData* data : entry->vertexDatas) _vertexDatas.pushBack(data);
    _skeleton = Skeleton3D::create(entry->nodeDatas->skeleton);
    QL_SAFE_RETAIN(_skeleton);
    const bool singleSprite = entry->nodeDatas->nodes.size() == 1;
    for (NodeData* node : entry->nodeDatas->nodes) {
        if (node) createNode(node, this, *entry->materialDatas, singleSprite);
    }
    for (NodeData* node : entry->nodeDatas->skeleton) {
        if (node) createAttachNode(node, *entry->materialDatas);
    }
    // Each node gets program states of its own.
    for (ssize_t i = 0; i < _meshes.size() && i < entry->programStates.size(); ++i) {
        // States and meshes are paired by position in their lists, and the loop ends with the
        // shorter one.
        _meshes.at(i)->setGLProgramState(entry->programStates.at(i)->clone());
    }
    // A model cached before its first draw has no program states yet: its built-ins come then.
    if (entry->programStates.empty()) _builtInMaterialsPending = true;
    return true;
}

bool Sprite3D::loadFromFile(const std::string& path, NodeDatas* nodedatas, MeshDatas* meshdatas,
                            MaterialDatas* materialdatas) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    const std::string ext = FileUtils::getInstance()->getFileExtension(path);
    if (ext == ".obj") return Bundle3D::loadObj(*meshdatas, *materialdatas, *nodedatas, fullPath);
    // Extensions other than .obj, .q3b and .q3t are refused before a bundle is created.
    if (ext != ".q3b" && ext != ".q3t") return false;
    Bundle3D* bundle = Bundle3D::createBundle();
    if (!bundle) return false;
    // The chain stops at the first step that fails. The result is kept in a variable so that the
    // bundle is destroyed on success and failure alike.
    const bool ok = bundle->load(fullPath) && bundle->loadMeshDatas(*meshdatas) &&
                    bundle->loadMaterials(*materialdatas) && bundle->loadNodes(*nodedatas);
    Bundle3D::destroyBundle(bundle);
    return ok;
}

bool Sprite3D::buildFromData(const NodeDatas& nodedatas, const MeshDatas& meshdatas,
                             const MaterialDatas& materialdatas) {
    // Vertex datas must be in place before the nodes are made, because makeMesh finds a part by
    // searching them for its id.
    for (const MeshData* mesh : meshdatas.meshes) {
        if (!mesh) continue;
        if (MeshVertexData* data = MeshVertexData::create(*mesh)) _vertexDatas.pushBack(data);
    }
    // The skeleton comes before the nodes: makeMesh binds skins to it, and attachNodeForBone looks
    // up its bones. The retain below is paired with the releases in the destructor and in
    // initWithFile.
    _skeleton = Skeleton3D::create(nodedatas.skeleton);
    QL_SAFE_RETAIN(_skeleton);
    // With a single top node, its rigid parts become meshes of this sprite instead of child
    // sprites, which saves a level in the scene graph.
    const bool singleSprite = nodedatas.nodes.size() == 1;
    for (NodeData* node : nodedatas.nodes) {
        if (node) createNode(node, this, materialdatas, singleSprite);
    }
    // Skeleton nodes can carry parts too, such as an object held in a hand. Those hang from
    // attachment nodes and follow the bone.
    for (NodeData* node : nodedatas.skeleton) {
        if (node) createAttachNode(node, materialdatas);
    }
    // The built-in materials are picked at the first draw, which knows whether a light reaches
    // the model: picked here, a lit model built the unlit programs too (the GL driver's compiler
    // memory with them, 0.75 MB each) and never drew with them.
    _builtInMaterialsPending = true;
    return true;
}

// Searches the vertex datas in list order and returns the first part with that id.
MeshIndexData* Sprite3D::findMeshIndexData(const std::string& indexId) const {
    for (MeshVertexData* data : _vertexDatas) {
        if (MeshIndexData* part = data->getMeshIndexDataById(indexId)) return part;
    }
    return nullptr;
}

Mesh* Sprite3D::makeMesh(NodeData* nodedata, ModelData* modeldata) {
    MeshIndexData* indexData = findMeshIndexData(modeldata->meshPartId);
    if (!indexData) {
        log("warning: model part '%s' of node '%s' has no mesh data and is skipped", modeldata->meshPartId.c_str(),
            nodedata->id.c_str());
        return nullptr;
    }
    Mesh* mesh = Mesh::create(nodedata->id, indexData);
    // A part that names no bones stays rigid, and so does any part when there is no skeleton.
    if (_skeleton && !modeldata->bones.empty()) {
        MeshSkin* skin = MeshSkin::create(_skeleton, modeldata->bones, modeldata->invBindPose);
        if (!skin) {
            log("warning: model part '%s' of node '%s' cannot be skinned and is skipped",
                modeldata->meshPartId.c_str(), nodedata->id.c_str());
            return nullptr;
        }
        mesh->setSkin(skin);
    }
    return mesh;
}

// A node keeps position, rotation and scale apart, so the matrix is split into these three. Shear
// in the matrix has no place among them and is lost.
void Sprite3D::setTransformFrom(Node* node, const Mat4& transform) {
    Vec3 scale, translation;
    Quaternion rotation;
    transform.decompose(&scale, &rotation, &translation);
    node->setPosition3D(translation);
    node->setRotationQuat(rotation);
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
    node->setScaleZ(scale.z);
}

void Sprite3D::applyPartMaterial(Mesh* mesh, ModelData* modeldata, const MaterialDatas& materialdatas) {
    // A part without a material id borrows the diffuse texture of the first material. An id that
    // is not found below leaves the mesh as it was made.
    if (modeldata->materialId.empty()) {
        if (materialdatas.materials.empty()) return;
        if (const TextureData* texture = materialdatas.materials[0].getTextureData(TextureData::Usage::Diffuse)) {
            mesh->setTexture(texture->filename);
        }
        return;
    }
    const MaterialData* material = materialdatas.getMaterialData(modeldata->materialId);
    if (!material) return;
    if (const TextureData* diffuse = material->getTextureData(TextureData::Usage::Diffuse)) {
        mesh->setTexture(diffuse->filename);
        if (Texture2D* tex = mesh->getTexture()) {
            // Linear filtering without mipmaps is fixed here; only the two wrap modes come from
            // the model.
            tex->setTexParameters({GL_LINEAR, GL_LINEAR, diffuse->wrapModeU, diffuse->wrapModeV});
        }
        // The mere presence of a transparency texture entry marks the mesh transparent; the image
        // itself is not examined.
        mesh->setTransparent(material->getTextureData(TextureData::Usage::Transparency) != nullptr);
    }
    if (const TextureData* normal = material->getTextureData(TextureData::Usage::Normal)) {
        // An empty file name skips the load, and the normal slot is then given null.
        Texture2D* tex = normal->filename.empty()
                             ? nullptr
                             : Director::getInstance()->getTextureCache()->addImage(normal->filename);
        if (tex) tex->setTexParameters({GL_LINEAR, GL_LINEAR, normal->wrapModeU, normal->wrapModeV});
        mesh->setTexture(tex, TextureData::Usage::Normal);
    }
}

// Builds one node and, by recursion, its descendants. The holder is what the children are added
// to: this sprite when the part became one of its own meshes, the child sprite made for the part,
// or a plain node when there are no parts. With several parts the last one handled decides.
void Sprite3D::createNode(NodeData* nodedata, Node* root, const MaterialDatas& materialdatas, bool singleSprite) {
    Node* holder = nullptr;
    for (ModelData* modeldata : nodedata->parts) {
        if (!modeldata) continue;
        // Skinned parts must stay here because child sprites have no skeleton of their own. For
        // example, two top nodes with one rigid part each give two child sprites, while a single
        // top node with two rigid parts gives two meshes on this sprite.
        if (!modeldata->bones.empty() || singleSprite) {
            if (singleSprite && root) root->setName(nodedata->id);
            Mesh* mesh = makeMesh(nodedata, modeldata);
            if (!mesh) continue;
            _meshes.pushBack(mesh);
            applyPartMaterial(mesh, modeldata, materialdatas);
            // The node's transform is written to this sprite itself, so a position, rotation or
            // scale set before loading is overwritten.
            setTransformFrom(this, nodedata->transform);
            holder = this;
        } else {
            Sprite3D* child = createChildModelNode(nodedata, modeldata, materialdatas);
            if (child && root) root->addChild(child);
            holder = child;
        }
    }
    // A node without parts still matters: its transform places the descendants, so a plain node
    // stands in for it.
    if (nodedata->parts.empty()) {
        holder = Node::create();
        if (holder) {
            holder->setName(nodedata->id);
            setTransformFrom(holder, nodedata->transform);
            if (root) root->addChild(holder);
        }
    }
    for (NodeData* child : nodedata->children) {
        if (child) createNode(child, holder, materialdatas, nodedata->children.size() == 1);
    }
}

Sprite3D* Sprite3D::createChildModelNode(NodeData* nodedata, ModelData* modeldata,
                                         const MaterialDatas& materialdatas) {
    // The mesh is made by this sprite, not by the child, because the lookup by part id goes
    // through this sprite's vertex datas. addMesh then gives the child its own entry for them.
    Mesh* mesh = makeMesh(nodedata, modeldata);
    if (!mesh) return nullptr;
    Sprite3D* sprite = createAutoreleased<Sprite3D>([](Sprite3D*) { return true; });
    if (!sprite) return nullptr;
    sprite->setName(nodedata->id);
    applyPartMaterial(mesh, modeldata, materialdatas);
    setTransformFrom(sprite, nodedata->transform);
    sprite->addMesh(mesh);
    // The child picks its materials at its own draw, by its own light mask.
    sprite->_builtInMaterialsPending = true;
    return sprite;
}

void Sprite3D::createAttachNode(NodeData* nodedata, const MaterialDatas& materialdatas) {
    for (ModelData* modeldata : nodedata->parts) {
        if (!modeldata) continue;
        // The attachment node is requested per part, so bones without parts get none here, and
        // several parts of one bone share the same node.
        if (AttachNode* attach = attachNodeForBone(nodedata->id)) {
            if (Sprite3D* child = createChildModelNode(nodedata, modeldata, materialdatas)) attach->addChild(child);
        }
    }
    for (NodeData* child : nodedata->children) {
        if (child) createAttachNode(child, materialdatas);
    }
}

void Sprite3D::addMesh(Mesh* mesh) {
    MeshIndexData* part = mesh->getMeshIndexData();
    MeshVertexData* data = part ? part->getMeshVertexData() : nullptr;
    if (!data) return;  // a mesh without vertex data cannot be drawn nor given a material
    _vertexDatas.pushBack(data);
    _meshes.pushBack(mesh);
}

// Const so that the mesh getters can call it. The pick is unlit because no lights are examined
// here; a draw that finds a light then differs from _materialsLit and switches to lit materials.
void Sprite3D::resolveBuiltInMaterials() const {
    if (_builtInMaterialsPending) const_cast<Sprite3D*>(this)->applyBuiltInMaterials(false);
}

// Works in two passes: one material is chosen for each distinct vertex data, then handed to the
// meshes that use it.
void Sprite3D::applyBuiltInMaterials(bool useLight) {
    _builtInMaterialsPending = false;
    // Records what was asked for, not what was picked. A mesh without normals stays unlit even
    // under a light, and storing the pick instead would make draw run this again each frame.
    _materialsLit = useLight;
    std::map<MeshVertexData*, Sprite3DMaterial*> picked;
    for (MeshVertexData* data : _vertexDatas) {
        // addMesh can list the same vertex data twice, when two meshes share it.
        if (picked.count(data)) continue;
        const bool textured = data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD);
        const bool skinned = data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_BLEND_INDEX) &&
                             data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT);
        const bool tangentSpace = data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TANGENT) &&
                                  data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_BINORMAL);
        const bool lit = data->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_NORMAL) && useLight;
        using Type = Sprite3DMaterial::MaterialType;
        Type type = lit ? Type::DiffuseNoTexture : Type::UnlitNoTexture;
        // With a light, normals plus texture coordinates give Diffuse, and tangents plus binormals
        // raise that to BumpedDiffuse. Without normals the same textured mesh gets Unlit, whatever
        // the lights.
        if (textured) type = lit ? (tangentSpace ? Type::BumpedDiffuse : Type::Diffuse) : Type::Unlit;
        picked[data] = Sprite3DMaterial::createBuiltInMaterial(type, skinned);
    }
    for (Mesh* mesh : _meshes) {
        MeshIndexData* part = mesh->getMeshIndexData();
        // A mesh without a part looks up null, finds nothing and keeps the material it has.
        auto it = picked.find(part ? part->getMeshVertexData() : nullptr);
        Sprite3DMaterial* material = it == picked.end() ? nullptr : it->second;
        if (!material) continue;
        // The old material's state block carries the culling and blend settings over.
        if (Material* old = mesh->getMaterial()) material->setStateBlock(old->getStateBlock());
        // A count of 1 means that no mesh has taken the material yet, so it can be used directly.
        // Otherwise the mesh gets a clone, which gives meshes of one vertex data separate material
        // objects.
        if (material->getReferenceCount() == 1) {
            mesh->setMaterial(material);
        } else {
            mesh->setMaterial(material->clone());
        }
    }
}

AttachNode* Sprite3D::attachNodeForBone(const std::string& boneName) {
    auto it = _attachNodes.find(boneName);
    if (it != _attachNodes.end()) return it->second;
    if (!_skeleton) return nullptr;
    Bone3D* bone = _skeleton->getBoneByName(boneName);
    if (!bone) return nullptr;
    AttachNode* attach = AttachNode::create(bone);
    addChild(attach);
    // The map stores a bare pointer, so an attachment node should leave through removeAttachNode
    // or removeAllAttachNodes, which drop the entry as well.
    _attachNodes[boneName] = attach;
    return attach;
}

void Sprite3D::removeAttachNode(const std::string& boneName) {
    auto it = _attachNodes.find(boneName);
    if (it == _attachNodes.end()) return;
    // Detaching comes first because removeChild may free the node. The entry is erased last, as
    // both calls read the node through it.
    it->second->detachBone();
    removeChild(it->second, true);
    _attachNodes.erase(it);
}

void Sprite3D::removeAllAttachNodes() {
    for (auto& entry : _attachNodes) {
        // One kept alive by another owner stops following a bone that is going.
        entry.second->detachBone();
        // The map is left alone inside the loop, which keeps the iteration valid; it is cleared
        // afterwards.
        removeChild(entry.second, true);
    }
    _attachNodes.clear();
}

Mesh* Sprite3D::getMeshByName(const std::string& name) const {
    resolveBuiltInMaterials();
    for (Mesh* mesh : _meshes) {
        if (mesh->getName() == name) return mesh;
    }
    return nullptr;
}

// Meshes take the id of their node as name, so a node with three parts on this sprite yields three
// meshes here, where getMeshByName returns just the first.
std::vector<Mesh*> Sprite3D::getMeshArrayByName(const std::string& name) const {
    resolveBuiltInMaterials();
    std::vector<Mesh*> found;
    for (Mesh* mesh : _meshes) {
        if (mesh->getName() == name) found.push_back(mesh);
    }
    return found;
}

void Sprite3D::setTexture(const std::string& texFile) {
    setTexture(Director::getInstance()->getTextureCache()->addImage(texFile));
}

void Sprite3D::setTexture(Texture2D* texture) {
    // Reaches this node's own meshes only; child sprites keep their textures.
    for (Mesh* mesh : _meshes) mesh->setTexture(texture);
}

void Sprite3D::setGLProgram(GLProgram* glprogram) { setGLProgramState(GLProgramState::create(glprogram)); }

void Sprite3D::setGLProgramState(GLProgramState* glProgramState) {
    resolveBuiltInMaterials();
    Node::setGLProgramState(glProgramState);
    for (Mesh* mesh : _meshes) mesh->setGLProgramState(glProgramState);
}

void Sprite3D::setBlendFunc(const BlendFunc& blendFunc) {
    if (_blend == blendFunc) return;
    _blend = blendFunc;
    for (Mesh* mesh : _meshes) mesh->setBlendFunc(blendFunc);
}

void Sprite3D::setCullFace(GLenum cullFace) {
    // Culling is kept in the material's state block, so the materials must exist before it can be
    // set. applyBuiltInMaterials hands the block on when it replaces them.
    resolveBuiltInMaterials();
    for (Mesh* mesh : _meshes) {
        if (mesh->getMaterial() && mesh->getMaterial()->getStateBlock()) {
            mesh->getMaterial()->getStateBlock()->setCullFaceSide(cullFace);
        }
    }
}

void Sprite3D::setCullFaceEnabled(bool enable) {
    resolveBuiltInMaterials();
    for (Mesh* mesh : _meshes) {
        if (mesh->getMaterial() && mesh->getMaterial()->getStateBlock()) {
            mesh->getMaterial()->getStateBlock()->setCullFace(enable);
        }
    }
}

// The returned reference is to a cached box that a later call may overwrite, so copy it to keep
// it.
const AABB& Sprite3D::getAABB() const {
    const Mat4 nodeToWorld = getNodeToWorldTransform();
    // The cache holds while nothing marked it dirty and the world matrix is the same bit for bit.
    // A difference such as 0 against -0 costs a recomputation and nothing more.
    if (!_aabbDirty && std::memcmp(nodeToWorld.m, _aabbTransform.m, sizeof(nodeToWorld.m)) == 0) return _aabb;
    _aabb.reset();
    if (!_meshes.empty()) {
        // Mesh boxes are merged first and the result is moved to world space once. Without meshes
        // the box stays reset and the dirty flag stays set, so each call comes back here until a
        // mesh exists.
        for (Mesh* mesh : _meshes) _aabb.merge(mesh->getAABB());
        _aabb.transform(nodeToWorld);
        _aabbTransform = nodeToWorld;
        _aabbDirty = false;
    }
    return _aabb;
}

Rect Sprite3D::getBoundingBox() const {
    const AABB& box = getAABB();
    // Corners (-1, 0) and (1, 2) in x and y give origin (-1, 0) and size (2, 2).
    return Rect(box._min.x, box._min.y, box._max.x - box._min.x, box._max.y - box._min.y);
}

// Draws children with negative local z order first, then this node, then the rest. The hidden case
// returns before the matrix is pushed, so push and pop stay balanced.
void Sprite3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags) | VISIT_RENDER_3D;
    _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    // The camera test gates only this node's own draw; its children are visited either way.
    const bool visibleByCamera = isVisitableByVisitingCamera();
    if (_children.empty()) {
        if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
    } else {
        sortAllChildren();
        ssize_t i = 0;
        for (; i < _children.size(); ++i) {
            Node* node = _children.at(i);
            if (node && node->getLocalZOrder() < 0) {
                node->visit(renderer, _modelViewTransform, flags);
            } else {
                // The children are sorted, so the first one not below zero ends this pass, and the
                // loop after the draw continues from the same index.
                break;
            }
        }
        if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
        for (; i < _children.size(); ++i) _children.at(i)->visit(renderer, _modelViewTransform, flags);
    }
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    const Camera* camera = Camera::getVisitingCamera();
    // The box covers just this node's own meshes, so a node with children is not culled by it.
    // Culling would also skip the bone update below, which attachment children rely on.
    if (_children.empty() && camera && !camera->isVisibleInFrustum(&getAABB())) return;
    // Must precede the mesh draws, which use the bones for skinning, and the visit of the children
    // drawn after this node.
    if (_skeleton) _skeleton->updateBoneMatrices();

    const Color3B color = getDisplayedColor();
    // Channels go from 0..255 to 0..1, so 51 becomes 0.2; opacity is passed as alpha.
    const Vec4 colour(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, getDisplayedOpacity() / 255.0f);

    if (Scene* scene = _director ? _director->getRunningScene() : nullptr) {
        bool lit = false;
        for (BaseLight* light : scene->getLights()) {
            // One enabled light that shares a bit with the mask is enough. Flag 2 reaches a node
            // with mask 3 but not one with mask 1.
            if (light->isEnabled() && (static_cast<unsigned int>(light->getLightFlag()) & _lightMask) != 0) {
                lit = true;
                break;
            }
        }
        // Materials are rebuilt only on the first draw or when the answer changes, for instance
        // when the last matching light is switched off.
        if (_builtInMaterialsPending || lit != _materialsLit) applyBuiltInMaterials(lit);
    }
    // Covers a draw without a running scene, where the block above did not run and the choice may
    // still be pending.
    resolveBuiltInMaterials();
    for (Mesh* mesh : _meshes) mesh->draw(renderer, _globalZOrder, transform, flags, _lightMask, colour);
}

NS_QL_END
