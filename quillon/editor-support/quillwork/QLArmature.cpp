/*
 * Builds a skeleton of bones from the data registered under a name, then updates, draws and
 * measures it. init looks up the animation and armature data, creates the bones with their
 * ancestors first, and poses them from the first frame of the first movement. Each frame, update
 * advances the animation before the top bones, and visit sets up the matrix and hands over to
 * draw, which picks a drawing path by display type. The dictionary serves lookup by name, the top
 * list drives updates, and the node's child list gives the drawing order.
 */
#include "quillon/editor-support/quillwork/QLArmature.h"

#include <unordered_set>
#include <vector>

#include "quillon/2d/QLDrawingPrimitives.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLMacros.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLColliderDetector.h"
#include "quillon/editor-support/quillwork/QLDisplayFactory.h"
#include "quillon/editor-support/quillwork/QLDisplayManager.h"
#include "quillon/editor-support/quillwork/QLSkin.h"
#include "quillon/math/QLAffineTransform.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLTexture2D.h"

namespace quillwork {

namespace {
// Armatures whose _scriptKind equals this offer their enter and exit events to the script engine
// first.
constexpr int kArmatureScriptKind = 2;
const char* const kNewArmatureName = "new_armature";
}  // namespace

Armature* Armature::create() {
    auto* armature = new Armature();
    // A failed init is answered with a plain delete, which is right only because autorelease has
    // not been called yet.
    if (!armature->init()) {
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    if (!armature->init(name)) {
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

Armature* Armature::create(const std::string& name, Bone* parentBone) {
    auto* armature = new Armature();
    if (!armature->init(name, parentBone)) {
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

Armature::Armature() = default;

Armature::~Armature() {
    // Particle displays point at the armature as their parent without being its children:
    // they must not reach back into it while it goes.
    for (const auto& entry : _boneDic) {
        for (auto* deco : entry.second->getDisplayManager()->getDecorativeDisplayList()) {
            quillon::Node* display = deco->getDisplay();
            if (display != nullptr && display->getParent() == this) display->setParent(nullptr);
        }
    }
    // Every bone is held by the dictionary too: emptying the child lists first lets the bones go
    // one by one rather than each parent taking its children down the stack with it.
    for (const auto& entry : _boneDic) entry.second->getChildren().clear();
    _boneDic.clear();
    _topBoneList.clear();
    _animation.reset();
}

bool Armature::init() { return init(""); }

bool Armature::init(const std::string& name, Bone* parentBone) {
    // Stored before the bones are built, so that the setArmature call in addBone already finds the
    // parent bone in place.
    _parentBone = parentBone;
    return init(name);
}

bool Armature::init(const std::string& name) {
    // The armatures the bones show, and theirs, are built inside: one budget for all of them.
    const DisplayFactory::ArmatureBuild build;
    // Drops the children, bones and animation of an earlier init, so the method can run again on
    // the same armature.
    removeAllChildren();
    _animation.reset(new ArmatureAnimation());
    _animation->init(this);
    _boneDic.clear();
    _topBoneList.clear();
    _blendFunc = quillon::BlendFunc::ALPHA_PREMULTIPLIED;
    setName(name);

    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    if (!name.empty()) {
        // A name needs both animation data and armature data. If either is not found, init returns
        // false and the create functions return null.
        AnimationData* animationData = manager->getAnimationData(name);
        QLREPORT(animationData != nullptr, "AnimationData not exist! ");
        if (animationData == nullptr) return false;
        _animation->setAnimationData(animationData);

        ArmatureData* armatureData = manager->getArmatureData(name);
        QLREPORT(armatureData != nullptr, "armatureData doesn't exists!");
        if (armatureData == nullptr) return false;
        _armatureData = armatureData;

        // Keys first: createBone may add bones out of the dictionary's order.
        for (const auto& boneName : armatureData->boneDataDic.keys()) {
            Bone* bone = createBone(boneName);
            // Without a movement, a track for this bone or a first frame, the bone keeps the
            // display index -1 that createBone gave it.
            if (bone == nullptr || animationData->movementNames.empty()) continue;
            MovementData* movData = animationData->getMovement(animationData->movementNames.at(0));
            if (movData == nullptr) continue;
            MovementBoneData* track = movData->getMovementBoneData(bone->getName());
            if (track == nullptr || track->frameList.empty()) continue;
            FrameData* frame = track->getFrameData(0);
            if (frame == nullptr) continue;
            bone->getTweenData()->copy(frame);
            bone->changeDisplayWithIndex(frame->displayIndex, false);
        }
        // A step of zero time applies the starting pose. It has to come before updateOffsetPoint,
        // which measures the displays as they then stand.
        update(0);
        updateOffsetPoint();
    } else {
        // An unnamed armature starts without bones and registers fresh data under the fixed name,
        // the same key for every unnamed armature.
        setName(kNewArmatureName);
        _armatureData = ArmatureData::create();
        _armatureData->name = kNewArmatureName;
        AnimationData* animationData = AnimationData::create();
        animationData->name = kNewArmatureName;
        manager->addArmatureData(kNewArmatureName, _armatureData);
        manager->addAnimationData(kNewArmatureName, animationData);
        _animation->setAnimationData(animationData);
    }

    setGLProgramState(quillon::GLProgramState::getOrCreateWithGLProgramName(
        quillon::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    // With both cascades off, setColorAndOpacity would return before it updates any bone.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// Returns the bone of that name, creating it and its missing ancestors if needed, or null when the
// armature data does not know it. If hand hangs below arm and arm below body, and none exists, the
// chain is hand, arm, body; it is built in reverse, so each parent is in the dictionary before its
// child is added, and hand is returned.
Bone* Armature::createBone(const std::string& boneName) {
    if (Bone* existing = getBone(boneName)) return existing;
    if (_armatureData->getBoneData(boneName) == nullptr) return nullptr;
    // The bone's ancestors that do not exist yet, nearest first, walked without recursion so that
    // a long chain cannot exhaust the stack. A chain that comes back to a bone already on it has
    // no root: none of its bones is made.
    std::vector<std::string> chain;
    std::unordered_set<std::string> onChain;
    for (std::string name = boneName; !name.empty() && getBone(name) == nullptr;) {
        BoneData* data = _armatureData->getBoneData(name);
        // A parent name without data ends the chain. The bone below it is still made, and addBone
        // puts it among the top bones because the parent is not found.
        if (data == nullptr) break;
        if (!onChain.insert(name).second) {
            quillon::log("Armature %s: the bone %s is its own ancestor; %s is not created", getName().c_str(),
                         name.c_str(), boneName.c_str());
            // Nothing has been created at this point, so a cycle leaves the armature unchanged.
            return nullptr;
        }
        chain.push_back(name);
        name = data->parentName;
    }
    Bone* bone = nullptr;
    for (auto name = chain.rbegin(); name != chain.rend(); ++name) {
        BoneData* data = _armatureData->getBoneData(*name);
        bone = Bone::create(*name);
        if (bone == nullptr) return nullptr;
        addBone(bone, data->parentName);
        bone->setBoneData(data);
        bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
    }
    return bone;
}

// Enters the bone in the dictionary, in the child list, and either below its parent or in the top
// list. A name already in use is refused, and an empty or unknown parent name makes a top bone.
void Armature::addBone(Bone* bone, const std::string& parentName) {
    QLREPORT(bone != nullptr, "Argument must be non-nil");
    if (bone == nullptr) return;
    const bool fresh = _boneDic.at(bone->getName()) == nullptr;
    QLREPORT(fresh, "bone already added. It can't be added again");
    if (!fresh) return;
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    if (parent != nullptr) {
        parent->addChildBone(bone);
    } else {
        _topBoneList.pushBack(bone);
    }
    bone->setArmature(this);
    _boneDic.insert(bone->getName(), bone);
    addChild(bone);
}

// Null when no bone has that name; createBone relies on this to tell what it still has to build.
Bone* Armature::getBone(const std::string& name) const { return _boneDic.at(name); }

// Sets both values with the flag raised, then lowers it and calls updateColor once on each bone
// among the children, when the colour and the opacity are both in place.
void Armature::setColorAndOpacity(const quillon::Color3B& color, uint8_t opacity) {
    _holdingBoneColors = true;
    setColor(color);
    setOpacity(opacity);
    _holdingBoneColors = false;
    // The bones the cascades reached: every child, when either cascades.
    if (!_cascadeColorEnabled && !_cascadeOpacityEnabled) return;
    for (quillon::Node* child : _children) {
        if (auto* bone = dynamic_cast<Bone*>(child)) bone->updateColor();
    }
}

void Armature::removeBone(Bone* bone, bool recursion) {
    QLREPORT(bone != nullptr, "bone must be added to the bone dictionary!");
    if (bone == nullptr) return;
    // The steps below take the bone out of the containers that hold it, while its name and pointer
    // are still needed; this reference keeps it alive until the last one.
    bone->retain();
    bone->setArmature(nullptr);
    bone->removeFromParent(recursion);
    if (_topBoneList.contains(bone)) _topBoneList.eraseObject(bone);
    // Erases by the current name, so a bone must still carry the name it was added under.
    _boneDic.erase(bone->getName());
    removeChild(bone, true);
    bone->release();
}

void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    QLREPORT(bone != nullptr, "bone must be added to the bone dictionary!");
    if (bone == nullptr) return;
    // A bone cannot hang below itself or one of its own descendants: the move is refused.
    for (Bone* above = parentName.empty() ? nullptr : _boneDic.at(parentName); above != nullptr;
         above = above->getParentBone()) {
        if (above == bone) {
            quillon::log("Armature %s: the bone %s cannot become a child of %s, which it holds", getName().c_str(),
                         bone->getName().c_str(), parentName.c_str());
            return;
        }
    }
    // Keeps the bone alive while it is moved from one parent's list to another.
    bone->retain();
    if (Bone* oldParent = bone->getParentBone()) {
        oldParent->getChildren().eraseObject(bone);
        bone->setParentBone(nullptr);
    }
    if (!parentName.empty()) {
        if (Bone* parent = _boneDic.at(parentName)) {
            parent->addChildBone(bone);
            // update() runs the top bones directly, so a bone that has gained a parent must leave
            // that list.
            if (_topBoneList.contains(bone)) _topBoneList.eraseObject(bone);
        } else {
            _topBoneList.pushBack(bone);
        }
    }
    bone->release();
}

void Armature::setParentBone(Bone* parentBone) {
    _parentBone = parentBone;
    // Calls setArmature again on every bone, now that the new parent bone is stored.
    for (const auto& entry : _boneDic) entry.second->setArmature(this);
}

const quillon::Mat4& Armature::getNodeToParentTransform() const {
    // Recorded before the base class call, which deals with the dirty transform itself. The flag
    // then stays set until the end of the next update.
    if (_transformDirty) _armatureTransformDirty = true;
    return quillon::Node::getNodeToParentTransform();
}

void Armature::update(float dt) {
    _animation->update(dt);
    // The animation has already advanced, so the bones work from this frame's values. The dirty
    // flag is cleared only after them, so it still holds its value while they update.
    for (auto* bone : _topBoneList) bone->update(dt);
    _armatureTransformDirty = false;
}

// Replaces the usual walk over the children: they are sorted here, but draw decides how each one
// is rendered. All early returns come before pushMatrix, which keeps the matrix stack balanced.
void Armature::visit(quillon::Renderer* renderer, const quillon::Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisitableByVisitingCamera()) return;
    auto* director = quillon::Director::getInstanceIfExists();
    QLREPORT(director != nullptr, "Director is null when setting matrix stack");
    if (director == nullptr) return;
    director->pushMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    sortAllChildren();
    draw(renderer, _modelViewTransform, flags);
    director->popMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Armature::draw(quillon::Renderer* renderer, const quillon::Mat4& transform, uint32_t flags) {
    for (auto* object : _children) {
        auto* bone = dynamic_cast<Bone*>(object);
        if (bone == nullptr) {
            // Children that are not bones, such as nodes added by hand, are visited like those of
            // any node.
            object->visit(renderer, transform, flags);
            continue;
        }
        quillon::Node* node = bone->getDisplayRenderNode();
        if (node == nullptr) continue;
        switch (bone->getDisplayRenderNodeType()) {
            case DisplayType::Sprite: {
                // The cast is unchecked: a display whose type is Sprite has to be a Skin.
                auto* skin = static_cast<Skin*>(node);
                skin->updateTransform();
                const quillon::BlendFunc boneBlend = bone->getBlendFunc();
                // ALPHA_PREMULTIPLIED on a bone counts as no choice of its own. The armature's
                // blend then applies, except that when it is ALPHA_PREMULTIPLIED too and the
                // texture's alpha is not premultiplied, the non-premultiplied blend is used. A
                // bone with any other blend wins over both.
                if (boneBlend != quillon::BlendFunc::ALPHA_PREMULTIPLIED) {
                    skin->setBlendFunc(boneBlend);
                } else if (_blendFunc == quillon::BlendFunc::ALPHA_PREMULTIPLIED && skin->getTexture() != nullptr &&
                           !skin->getTexture()->hasPremultipliedAlpha()) {
                    skin->setBlendFunc(quillon::BlendFunc::ALPHA_NON_PREMULTIPLIED);
                } else {
                    skin->setBlendFunc(_blendFunc);
                }
                skin->draw(renderer, transform, flags);
                break;
            }
            case DisplayType::Armature:
                // A nested armature is drawn directly, so the visibility test, matrix push and
                // child sorting of visit() do not run for it.
                node->draw(renderer, transform, flags);
                break;
            default:
                node->visit(renderer, transform, flags);
                break;
        }
    }
}

void Armature::onEnter() {
    // When the script engine reports the event as handled, neither the base class call nor the
    // scheduling of updates happens here.
    if (_scriptKind == kArmatureScriptKind && quillon::ScriptEngineManager::sendNodeEventToScriptExtended(this, 0)) {
        return;
    }
    quillon::Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    if (_scriptKind == kArmatureScriptKind && quillon::ScriptEngineManager::sendNodeEventToScriptExtended(this, 1)) {
        return;
    }
    quillon::Node::onExit();
    unscheduleUpdate();
}

// Joins the boxes of the bones' displays and converts the result to the parent's space. Boxes (0,
// 0, 10, 10) and (5, -5, 10, 10), given as x, y, width and height, join to (0, -5, 15, 15).
// Without any display the joined box is the zero rectangle.
quillon::Rect Armature::getBoundingBox() const {
    float minx = 0, miny = 0, maxx = 0, maxy = 0;
    bool first = true;
    quillon::Rect boundingBox(0, 0, 0, 0);
    for (const auto* object : _children) {
        const auto* bone = dynamic_cast<const Bone*>(object);
        if (bone == nullptr) continue;
        const quillon::Rect r = bone->getDisplayManager()->getBoundingBox();
        // A zero rectangle stands for a bone with nothing to show; joining it would stretch the
        // box to the origin.
        if (r.equals(quillon::Rect(0, 0, 0, 0))) continue;
        // The first real box is taken as it is, since comparing it with the initial zero rectangle
        // would also pull in the origin.
        if (first) {
            minx = r.getMinX();
            miny = r.getMinY();
            maxx = r.getMaxX();
            maxy = r.getMaxY();
            first = false;
        } else {
            minx = r.getMinX() < boundingBox.getMinX() ? r.getMinX() : boundingBox.getMinX();
            miny = r.getMinY() < boundingBox.getMinY() ? r.getMinY() : boundingBox.getMinY();
            maxx = r.getMaxX() > boundingBox.getMaxX() ? r.getMaxX() : boundingBox.getMaxX();
            maxy = r.getMaxY() > boundingBox.getMaxY() ? r.getMaxY() : boundingBox.getMaxY();
        }
        boundingBox.setRect(minx, miny, maxx - minx, maxy - miny);
    }
    return quillon::RectApplyTransform(boundingBox, getNodeToParentTransform());
}

// Fits the content size to the current displays and puts the anchor where the box's origin offset
// falls. A box at x -20 with width 40 and y 0 gives the offset (20, 0) and the anchor (0.5, 0).
// Size and offset are set first because setAnchorPoint reads both.
void Armature::updateOffsetPoint() {
    const quillon::Rect rect = getBoundingBox();
    setContentSize(rect.size);
    _offsetPoint.set(-rect.origin.x, -rect.origin.y);
    // An empty box would mean a division by zero, so the anchor is left as it was.
    if (rect.size.width != 0 && rect.size.height != 0) {
        setAnchorPoint(quillon::Vec2(_offsetPoint.x / rect.size.width, _offsetPoint.y / rect.size.height));
    }
}

// Computes two pivots: one with the offset taken off, and the real one measured from the corner of
// the content box. With width 40, offset 20 and a new anchor of 0.5, the x values are 40 * 0.5 -
// 20 = 0 and 20.
void Armature::setAnchorPoint(const quillon::Vec2& point) {
    if (point.equals(_anchorPoint)) return;
    _anchorPoint = point;
    _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x - _offsetPoint.x,
                             _contentSize.height * _anchorPoint.y - _offsetPoint.y);
    _realAnchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    _transformDirty = _inverseTransformDirty = true;
}

// Outlines the collider bodies of every bone in the dictionary, using their calculated vertices;
// bones without a detector are skipped.
void Armature::drawContour() {
    for (const auto& entry : _boneDic) {
        ColliderDetector* detector = entry.second->getColliderDetector();
        if (detector == nullptr) continue;
        for (auto* body : detector->getColliderBodyList()) {
            const std::vector<quillon::Vec2> points = body->getCalculatedVertexList();
            quillon::DrawingPrimitives::drawPolyline(points.data(), static_cast<unsigned int>(points.size()), true);
        }
    }
}

}  // namespace quillwork
