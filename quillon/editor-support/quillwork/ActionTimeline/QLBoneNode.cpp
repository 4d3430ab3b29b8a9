/*
 * Implements a bone as a scene node that sorts its children into two side lists, child bones and
 * skins, and can draw itself as a small debug shape, the rack. The add and remove calls keep those
 * lists in step with the node's children and keep the root skeleton's name registry and dirty
 * flags current. A bone without a root visits its children and draws its own rack. Under a root
 * skeleton, visit passes over the skins; they go through visitSkins, and racks through
 * batchBoneDrawToSkeleton into the skeleton's buffers.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLBoneNode.h"

#include <algorithm>
#include <vector>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLMacros.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkeletonNode.h"
#include "quillon/math/QLAffineTransform.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderer.h"

namespace quillwork::timeline {

BoneNode* BoneNode::create() {
    return quillon::createAutoreleased<BoneNode>();
}

BoneNode::~BoneNode() = default;

bool BoneNode::init() {
    _rackLength = 50;
    _rackWidth = 20;
    updateVertices();
    updateColor();
    // A shader without the matrix is needed because draw transforms the rack's corners on the CPU;
    // one that applied it would transform them twice.
    setGLProgramState(quillon::GLProgramState::getOrCreateWithGLProgramName(quillon::GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    return true;
}

// The lists are updated before the base call: addToChildrenListHelper skips a child that has a
// parent, and after Node::addChild this one would have it.
void BoneNode::addChild(quillon::Node* child, int localZOrder, int tag) {
    addToChildrenListHelper(child);
    quillon::Node::addChild(child, localZOrder, tag);
}

void BoneNode::addChild(quillon::Node* child, int localZOrder, const std::string& name) {
    addToChildrenListHelper(child);
    quillon::Node::addChild(child, localZOrder, name);
}

// A child of another node is ignored. The lists let go first, while this node still holds the
// child and the casts have a live object to look at.
void BoneNode::removeChild(quillon::Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    removeFromChildrenListHelper(child);
    quillon::Node::removeChild(child, cleanup);
}

void BoneNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Each bone leaves the skeleton's registry as it would one by one.
    const quillon::Vector<BoneNode*> bones = _childBones;
    // The loop runs over a copy because removeFromBoneList erases the bone from _childBones, which
    // would upset iteration over that list itself.
    for (BoneNode* bone : bones) removeFromBoneList(bone);
    _boneSkins.clear();
    quillon::Node::removeAllChildrenWithCleanup(cleanup);
}

void BoneNode::addToChildrenListHelper(quillon::Node* child) {
    if (!child) return;
    // A child the node itself refuses (it has a parent already) joins no list either.
    if (child->getParent() != nullptr) return;
    if (auto* bone = dynamic_cast<BoneNode*>(child)) {
        addToBoneList(bone);
    } else {
        addToSkinList(child);
    }
}

void BoneNode::removeFromChildrenListHelper(quillon::Node* child) {
    if (auto* bone = dynamic_cast<BoneNode*>(child)) {
        removeFromBoneList(bone);
    } else {
        removeFromSkinList(child);
    }
}

// A joining bone brings its whole subtree into the skeleton's registry. The first holder of a name
// keeps it: a second bone called "arm" still gets the root pointer and stays in _childBones, but
// has no entry in the map.
void BoneNode::addToBoneList(BoneNode* bone) {
    _childBones.pushBack(bone);
    if (!_rootSkeleton) return;
    auto* skeleton = dynamic_cast<SkeletonNode*>(bone);
    // A nested skeleton, or a bone that has a root already, is not registered by name here; the
    // root's lists are just marked dirty.
    if (skeleton || bone->_rootSkeleton) {
        _rootSkeleton->_subBonesDirty = true;
        _rootSkeleton->_subBonesOrderDirty = true;
        return;
    }
    quillon::Vector<BoneNode*> joining = bone->collectSubBones();
    joining.pushBack(bone);
    for (BoneNode* sub : joining) {
        sub->_rootSkeleton = _rootSkeleton;
        const std::string& name = sub->getName();
        if (_rootSkeleton->_subBonesMap.at(name) == nullptr) {
            _rootSkeleton->_subBonesMap.insert(name, sub);
            _rootSkeleton->_subBonesDirty = true;
            _rootSkeleton->_subBonesOrderDirty = true;
        } else {
            quillon::log("already has a bone named %s in skeleton %s", name.c_str(), _rootSkeleton->getName().c_str());
        }
    }
}

// Takes out the whole subtree, since its bones were registered together with their parent. For a
// nested skeleton the root's lists are just marked dirty, as when it was added.
void BoneNode::removeFromBoneList(BoneNode* bone) {
    if (_rootSkeleton) {
        if (dynamic_cast<SkeletonNode*>(bone)) {
            _rootSkeleton->_subBonesDirty = true;
            _rootSkeleton->_subBonesOrderDirty = true;
        } else {
            quillon::Vector<BoneNode*> leaving = bone->collectSubBones();
            leaving.pushBack(bone);
            SkeletonNode* skeleton = _rootSkeleton;
            for (BoneNode* sub : leaving) {
                if (!sub->_rootSkeleton) continue;
                sub->_rootSkeleton = nullptr;
                // Only the bone's own entry goes, under whatever name it was registered (a rename
                // to a taken name keeps the old one): another bone of the same name stays.
                for (auto it = skeleton->_subBonesMap.begin(); it != skeleton->_subBonesMap.end(); ++it) {
                    if (it->second == sub) {
                        skeleton->_subBonesMap.erase(it);
                        break;
                    }
                }
                skeleton->_subBonesDirty = true;
                skeleton->_subBonesOrderDirty = true;
            }
        }
    }
    _childBones.eraseObject(bone);
}

// A new skin takes the bone's blending at once, so it matches skins that were present at the last
// setBlendFunc. Skins without BlendProtocol are listed and left as they are.
void BoneNode::addToSkinList(quillon::Node* skin) {
    _boneSkins.pushBack(skin);
    if (auto* blend = dynamic_cast<quillon::BlendProtocol*>(skin)) {
        const quillon::BlendFunc current = blend->getBlendFunc();
        if (current.src != _blendFunc.src || current.dst != _blendFunc.dst) blend->setBlendFunc(_blendFunc);
    }
}

void BoneNode::removeFromSkinList(quillon::Node* skin) {
    _boneSkins.eraseObject(skin);
}

void BoneNode::addSkin(quillon::Node* skin, bool display) {
    addSkin(skin, display, false);
}

void BoneNode::addSkin(quillon::Node* skin, bool display, bool hideOthers) {
    // Refused with a report: a missing skin leaves the bone as it was.
    QLREPORT(skin != nullptr, "Argument must be non-nil");
    if (!skin) return;
    if (hideOthers) {
        for (quillon::Node* other : _boneSkins) other->setVisible(false);
    }
    quillon::Node::addChild(skin);
    skin->setVisible(display);
}

// A skin that is not in this bone's list is not shown, yet hideOthers still hides the listed ones.
void BoneNode::displaySkin(quillon::Node* skin, bool hideOthers) {
    for (quillon::Node* each : _boneSkins) {
        if (each == skin) {
            each->setVisible(true);
        } else if (hideOthers) {
            each->setVisible(false);
        }
    }
}

void BoneNode::displaySkin(const std::string& skinName, bool hideOthers) {
    for (quillon::Node* each : _boneSkins) {
        if (each->getName() == skinName) {
            each->setVisible(true);
        } else if (hideOthers) {
            each->setVisible(false);
        }
    }
}

quillon::Vector<quillon::Node*> BoneNode::getVisibleSkins() const {
    quillon::Vector<quillon::Node*> visible;
    for (quillon::Node* skin : _boneSkins) {
        if (skin->isVisible()) visible.pushBack(skin);
    }
    return visible;
}

// Walks the tree with an explicit stack and leaves this bone out of the result. The last child
// comes off first: with children A and B, and C under B, the order is B, C, A.
quillon::Vector<BoneNode*> BoneNode::collectSubBones() const {
    quillon::Vector<BoneNode*> result;
    std::vector<BoneNode*> stack(_childBones.begin(), _childBones.end());
    while (!stack.empty()) {
        BoneNode* top = stack.back();
        stack.pop_back();
        result.pushBack(top);
        for (BoneNode* child : top->_childBones) stack.push_back(child);
    }
    return result;
}

// Equal values return early, so a skin whose blending was changed on its own keeps it until the
// bone gets a different value.
void BoneNode::setBlendFunc(const quillon::BlendFunc& blendFunc) {
    if (blendFunc.src == _blendFunc.src && blendFunc.dst == _blendFunc.dst) return;
    _blendFunc = blendFunc;
    for (quillon::Node* skin : _boneSkins) {
        if (auto* blend = dynamic_cast<quillon::BlendProtocol*>(skin)) blend->setBlendFunc(blendFunc);
    }
}

void BoneNode::setDebugDrawLength(float length) {
    _rackLength = quillon::utils::clampToInt(length);
    updateVertices();
}

void BoneNode::setDebugDrawWidth(float width) {
    _rackWidth = quillon::utils::clampToInt(width);
    updateVertices();
}

void BoneNode::setDebugDrawColor(const quillon::Color4F& color) {
    _rackColor = color;
    updateColor();
}

// Joins the boxes of the visible skins. The flag first makes the first box replace the zero
// corners, which would otherwise stretch the result. With the rack shown on bone and skeleton, the
// union starts from the rack: 50 by 20 and a skin from (-10, 5) to (30, 40) give origin (-10, 0)
// and size 60 by 40.
quillon::Rect BoneNode::getVisibleSkinsRect() const {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    quillon::Rect result(0, 0, 0, 0);
    if (_isRackShow && _rootSkeleton && _rootSkeleton->_isRackShow) {
        maxX = static_cast<float>(_rackLength);
        maxY = static_cast<float>(_rackWidth);
        first = false;
    }
    for (quillon::Node* skin : _boneSkins) {
        const quillon::Rect box = skin->getBoundingBox();
        if (!skin->isVisible() || box.equals(quillon::Rect::ZERO)) continue;
        if (first) {
            minX = box.getMinX();
            minY = box.getMinY();
            maxX = box.getMaxX();
            maxY = box.getMaxY();
            first = false;
        } else {
            minX = std::min(minX, box.getMinX());
            minY = std::min(minY, box.getMinY());
            maxX = std::max(maxX, box.getMaxX());
            maxY = std::max(maxY, box.getMaxY());
        }
        result.setRect(minX, minY, maxX - minX, maxY - minY);
    }
    return result;
}

quillon::Rect BoneNode::getBoundingBox() const {
    return quillon::RectApplyAffineTransform(getVisibleSkinsRect(), getNodeToParentAffineTransform());
}

// A new order changes how the skeleton's bones are sorted, not which ones there are, so just the
// order flag is set.
void BoneNode::setLocalZOrder(int localZOrder) {
    quillon::Node::setLocalZOrder(localZOrder);
    if (_rootSkeleton) _rootSkeleton->_subBonesOrderDirty = true;
}

// The rack's corners include the anchor offset in points, which depends on anchor and content
// size, so both setters recompute them.
void BoneNode::setAnchorPoint(const quillon::Vec2& anchorPoint) {
    quillon::Node::setAnchorPoint(anchorPoint);
    updateVertices();
}

void BoneNode::setContentSize(const quillon::Size& contentSize) {
    quillon::Node::setContentSize(contentSize);
    updateVertices();
}

void BoneNode::setVisible(bool visible) {
    if (visible == isVisible()) return;
    quillon::Node::setVisible(visible);
    if (_rootSkeleton) {
        _rootSkeleton->_subBonesDirty = true;
        _rootSkeleton->_subBonesOrderDirty = true;
    }
}

void BoneNode::setName(const std::string& name) {
    const std::string oldName = getName();
    quillon::Node::setName(name);
    if (!_rootSkeleton || oldName == name) return;
    auto& registry = _rootSkeleton->_subBonesMap;
    // Only this bone's own entry moves to the new name; a name taken by another bone stays its.
    if (registry.at(oldName) == this && registry.at(name) == nullptr) {
        // Holds the bone across the gap between erase and insert, when the registry has no entry
        // for it.
        retain();
        registry.erase(oldName);
        registry.insert(name, this);
        release();
    }
}

// The side lists are sorted too, since visitSkins draws from _boneSkins and not from the node's
// children. Stable sorting keeps the existing order among nodes that compare equal.
void BoneNode::sortAllChildren() {
    if (_childOrderDirty) {
        std::stable_sort(_childBones.begin(), _childBones.end(), quillon::nodeComparisonLess);
        std::stable_sort(_boneSkins.begin(), _boneSkins.end(), quillon::nodeComparisonLess);
        quillon::Node::sortAllChildren();
    }
}

// Lays out a kite that points along x. With the initial length 50 and width 20 the corners are (5,
// -10), (0, 0), (5, 10) and (50, 0) before the anchor is added. Their order matters to the
// triangle fan in onDraw.
void BoneNode::updateVertices() {
    const float length = static_cast<float>(_rackLength);
    const float width = static_cast<float>(_rackWidth);
    const quillon::Vec2 anchor = getAnchorPointInPoints();
    _squareVertices[0] = quillon::Vec2(0.1f * length, -width * 0.5f) + anchor;
    _squareVertices[1] = quillon::Vec2(0, 0) + anchor;
    _squareVertices[2] = quillon::Vec2(0.1f * length, width * 0.5f) + anchor;
    _squareVertices[3] = quillon::Vec2(length, 0) + anchor;
    _contentSizeDirty = true;
    markGeometryDirty();
}

void BoneNode::updateColor() {
    for (quillon::Color4F& color : _squareColors) color = _rackColor;
    _contentSizeDirty = true;
    markGeometryDirty();
}

// Skins get the bone's own displayed opacity, not the value passed in; child bones are not told
// from here.
void BoneNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    (void)parentOpacity;
    if (!_cascadeOpacityEnabled) return;
    for (quillon::Node* skin : _boneSkins) skin->updateDisplayedOpacity(_displayedOpacity);
}

void BoneNode::updateDisplayedColor(const quillon::Color3B& parentColor) {
    (void)parentColor;
    if (!_cascadeColorEnabled) return;
    for (quillon::Node* skin : _boneSkins) skin->updateDisplayedColor(_displayedColor);
}

void BoneNode::disableCascadeOpacity() {
    for (quillon::Node* skin : _boneSkins) skin->updateDisplayedOpacity(255);
}

void BoneNode::disableCascadeColor() {
    for (quillon::Node* skin : _boneSkins) skin->updateDisplayedColor(quillon::Color3B::WHITE);
}

// Uses _modelViewTransform, which must be current when this runs. The corners take the node's z,
// and dividing by w turns the homogeneous result back into a point.
void BoneNode::transformRackVertices(const quillon::Vec2* vertices, quillon::Vec3* out, int count) const {
    for (int i = 0; i < count; ++i) {
        quillon::Vec4 position(vertices[i].x, vertices[i].y, getPositionZ(), 1);
        _modelViewTransform.transformVector(&position);
        out[i] = quillon::Vec3(position.x, position.y, position.z) / position.w;
    }
}

// The queued command calls back into this object, so the bone has to stay alive until the renderer
// has run it. onDraw reads _noMVPVertices at that point, which is why they can be filled after
// addCommand.
void BoneNode::draw(quillon::Renderer* renderer, const quillon::Mat4& transform, uint32_t flags) {
    _customCommand.init(_globalZOrder, transform, flags);
    _customCommand._func = [this, transform, flags] { onDraw(transform, flags); };
    renderer->addCommand(&_customCommand);
    transformRackVertices(_squareVertices, _noMVPVertices, 4);
}

void BoneNode::onDraw(const quillon::Mat4& transform, uint32_t flags) {
    (void)flags;
    quillon::GLProgram* program = getGLProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    quillon::GL::enableVertexAttribs(quillon::GL::VERTEX_ATTRIB_FLAG_POSITION | quillon::GL::VERTEX_ATTRIB_FLAG_COLOR);
    // With no buffer bound, the pointers below are addresses in client memory, here the bone's own
    // arrays; with one bound they would be taken as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(quillon::GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, _noMVPVertices);
    glVertexAttribPointer(quillon::GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
    quillon::GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    // The fan draws triangles 0-1-2 and 0-2-3, which together fill the kite from updateVertices.
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    if (quillon::Renderer* renderer = quillon::Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(4);
    }
}

// Appends the corners of the given bone to the buffers of this bone's root skeleton. Vertices and
// colors share one index, so both arrays are resized together.
void BoneNode::batchBoneDrawToSkeleton(BoneNode* bone) const {
    if (!bone->isVisitableByVisitingCamera() || !_rootSkeleton) return;
    SkeletonNode* skeleton = _rootSkeleton;
    quillon::Vec3 transformed[4];
    bone->transformRackVertices(bone->_squareVertices, transformed, 4);
    const int count = skeleton->_batchedVerticesCount;
    // Growth leaves room for later bones: an empty buffer becomes 100 long, serves while the count
    // climbs by fours to 92, and becomes 196 long at 96.
    if (static_cast<int>(skeleton->_batchedBoneVertices.size()) < count + 8) {
        skeleton->_batchedBoneVertices.resize(static_cast<size_t>(count + 100));
        skeleton->_batchedBoneColors.resize(static_cast<size_t>(count + 100));
    }
    for (int i = 0; i < 4; ++i) {
        skeleton->_batchedBoneVertices[static_cast<size_t>(count + i)] = transformed[i];
        skeleton->_batchedBoneColors[static_cast<size_t>(count + i)] = bone->_squareColors[i];
    }
    skeleton->_batchedVerticesCount = count + 4;
}

// Loads the model-view matrix that the given bone already has and does not recompute it, so it
// must be up to date before the call. The sort is done here because the skins are not reached
// through the bone's own visit.
void BoneNode::visitSkins(quillon::Renderer* renderer, BoneNode* bone) const {
    if (!bone->isVisible()) return;
    quillon::Director* director = quillon::Director::getInstance();
    director->pushMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, bone->_modelViewTransform);
    if (!bone->_boneSkins.empty()) {
        bone->sortAllChildren();
        for (quillon::Node* skin : bone->_boneSkins) skin->visit(renderer, bone->_modelViewTransform, 1);
    }
    director->popMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void BoneNode::visit(quillon::Renderer* renderer, const quillon::Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // Comes first because it brings _modelViewTransform up to date, which the matrix stack, the
    // rack and the children then use.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    quillon::Director* director = quillon::Director::getInstance();
    director->pushMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    const bool drawRack = isVisitableByVisitingCamera() && _isRackShow && !_rootSkeleton;
    if (!_children.empty()) {
        sortAllChildren();
        // Inside a skeleton the skins are the skeleton's to visit.
        auto visitChild = [&](quillon::Node* child) {
            if (_rootSkeleton && !dynamic_cast<BoneNode*>(child)) return;
            child->visit(renderer, _modelViewTransform, flags);
        };
        // The rack is drawn between negative and other orders: children at -2 and -1 come before
        // it, those at 0 and 3 after. The break relies on the sort above, since it stops at the
        // first child that is not negative.
        ssize_t i = 0;
        for (; i < _children.size(); ++i) {
            quillon::Node* child = _children.at(i);
            if (child->getLocalZOrder() >= 0) break;
            visitChild(child);
        }
        if (drawRack) draw(renderer, _modelViewTransform, flags);
        for (; i < _children.size(); ++i) visitChild(_children.at(i));
    } else if (drawRack) {
        draw(renderer, _modelViewTransform, flags);
    }
    director->popMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

}  // namespace quillwork::timeline
