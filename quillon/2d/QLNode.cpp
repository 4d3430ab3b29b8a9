/*
 * Implements the scene-graph node: ordered children, lazily built transforms, the visit, the enter
 * and exit lifecycle, and colour and opacity passed down the tree. Geometry setters store a value
 * and mark the transform dirty; the next visit folds the marks into flags, builds the model-view
 * matrix from the parent's and hands both to the children, those with negative z before the node
 * itself is drawn. A child added to a running node enters at once, and one removed exits before it
 * loses its parent. Actions, timers and listeners live in retained managers and pause and resume
 * with the node.
 */
#include "quillon/2d/QLNode.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <typeinfo>

#include "quillon/2d/QLActionManager.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLComponentContainer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLNodeHeap.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/math/QLMathUtil.h"
#include "quillon/renderer/QLGLProgramState.h"

NS_QL_BEGIN

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

int installedScriptKind() {
    ScriptEngine* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    // 0 means that no engine is installed. The constructor reads this once, so a node keeps the
    // kind that was current when it was built.
    return engine ? engine->getScriptKind() : 0;
}

// The script engine forgets a node's per-frame function (nothing to do when none is installed).
void removeScriptUpdateHandler(int handler) {
    // The destructor can reach this, so it has to cope with there being no manager and no engine.
    ScriptEngineManager* manager = ScriptEngineManager::getInstanceIfExists();
    if (ScriptEngine* engine = manager ? manager->getScriptEngine() : nullptr) engine->removeScriptHandler(handler);
}
}  // namespace

// Shared by all nodes: adding or reordering a child takes the next number, so among siblings of
// equal z the one added or reordered last sorts last.
int Node::s_globalOrderOfArrival = 1;

// Strict order by z, then by arrival: (z 0, arrival 7) comes after (z -1, arrival 12) and before
// (z 0, arrival 9). std::sort is not stable, so the arrival number is what keeps equal z values in
// a fixed order.
bool nodeComparisonLess(Node* n1, Node* n2) {
    return n1->getLocalZOrder() < n2->getLocalZOrder() ||
           (n1->getLocalZOrder() == n2->getLocalZOrder() && n1->getOrderOfArrival() < n2->getOrderOfArrival());
}

// All the forms of new and delete below go through nodeheap, so a block is returned to the heap it
// came from whichever form is used. Derived classes inherit them.
void* Node::operator new(std::size_t size) {
    void* block = nodeheap::allocate(size);
    // The plain form may not return null, so a failed allocation becomes an exception; the nothrow
    // forms pass the null on to the caller.
    if (!block) throw std::bad_alloc();
    return block;
}
void* Node::operator new(std::size_t size, std::align_val_t) { return operator new(size); }
void* Node::operator new(std::size_t size, const std::nothrow_t&) noexcept { return nodeheap::allocate(size); }
void* Node::operator new(std::size_t size, std::align_val_t, const std::nothrow_t&) noexcept {
    return nodeheap::allocate(size);
}
void Node::operator delete(void* block) noexcept { nodeheap::release(block); }
void Node::operator delete(void* block, std::align_val_t) noexcept { nodeheap::release(block); }
void Node::operator delete(void* block, const std::nothrow_t&) noexcept { nodeheap::release(block); }
void Node::operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    nodeheap::release(block);
}

// Each service is retained here, which the destructor or the setter that swaps the service
// balances.
Node::Node() {
    _director = Director::getInstance();
    _actionManager = _director->getActionManager();
    QL_SAFE_RETAIN(_actionManager);
    _scheduler = _director->getScheduler();
    QL_SAFE_RETAIN(_scheduler);
    _eventDispatcher = _director->getEventDispatcher();
    QL_SAFE_RETAIN(_eventDispatcher);
    _scriptKind = installedScriptKind();
}

Node* Node::create() {
    return createAutoreleased<Node>();
}

// The order matters: components, actions and timers are taken down while the managers they use are
// still held, and the dispatcher goes last because the listeners are removed through it.
Node::~Node() {
    if (_scriptUpdateHandler) removeScriptUpdateHandler(_scriptUpdateHandler);
    QL_SAFE_RELEASE_NULL(_userObject);
    QL_SAFE_RELEASE_NULL(_glProgramState);
    // A child that someone else retains outlives this node, and must not be left pointing at a
    // destroyed parent.
    for (Node* child : _children) child->_parent = nullptr;
    removeAllComponents();
    QL_SAFE_DELETE(_componentContainer);
    stopAllActions();
    unscheduleAllCallbacks();
    QL_SAFE_RELEASE_NULL(_actionManager);
    QL_SAFE_RELEASE_NULL(_scheduler);
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    // A destructor cannot refuse: report the broken contract and finish the teardown.
    QLREPORT(!_running,
             "Node still marked as running on node destruction! Was base class onExit() called in derived class "
             "onExit() implementations?");
    QL_SAFE_RELEASE(_eventDispatcher);
}

std::string Node::getDescription() const {
    // The longest result, with a tag such as -2147483648, has 25 characters and a terminator, so
    // it fits.
    char text[48];
    snprintf(text, sizeof text, "<Node | Tag = %d", _tag);
    return text;
}

// --- order ---

void Node::setLocalZOrder(int z) {
    // Setting the same z again also keeps the arrival number, so the node does not move behind its
    // siblings.
    if (z == _localZOrder) return;
    _localZOrder = z;
    // The parent hands out a new arrival number and sorts later: a node moved to z 2 lands after
    // the siblings already at 2.
    if (_parent) _parent->reorderChild(this, z);
    // Listeners with scene-graph priority follow the drawing order, so the dispatcher has to hear
    // of the change.
    if (_eventDispatcher) _eventDispatcher->setDirtyForNode(this);
}

void Node::setGlobalZOrder(float z) {
    if (_globalZOrder == z) return;
    _globalZOrder = z;
    if (_eventDispatcher) _eventDispatcher->setDirtyForNode(this);
}

void Node::setOrderOfArrival(int order) {
    QLASSERT(order >= 0, "Invalid orderOfArrival");
    _orderOfArrival = order;
}

// --- geometry ---

void Node::setScaleX(float s) {
    if (_scaleX == s) return;
    _scaleX = s;
    // The scale and depth setters raise this mark besides the usual dirty one; the rotation and
    // skew setters do not.
    _scaleOrDepthMoved = true;
    markGeometryDirty();
}
void Node::setScaleY(float s) {
    if (_scaleY == s) return;
    _scaleY = s;
    _scaleOrDepthMoved = true;
    markGeometryDirty();
}
void Node::setScaleZ(float s) {
    if (_scaleZ == s) return;
    _scaleZ = s;
    _scaleOrDepthMoved = true;
    markGeometryDirty();
}
void Node::setScale(float s) {
    if (_scaleX == s && _scaleY == s && _scaleZ == s) return;
    _scaleX = _scaleY = _scaleZ = s;
    _scaleOrDepthMoved = true;
    markGeometryDirty();
}
void Node::setScale(float sx, float sy) {
    // Leaves _scaleZ as it was, unlike the one-argument form, which sets all three axes.
    if (_scaleX == sx && _scaleY == sy) return;
    _scaleX = sx;
    _scaleY = sy;
    _scaleOrDepthMoved = true;
    markGeometryDirty();
}
float Node::getScale() const {
    // Compares X with Y only; a Z scale that differs is not reported.
    QLASSERT(_scaleX == _scaleY, "QLNode#scale. ScaleX != ScaleY. Don't know which one to return");
    return _scaleX;
}

void Node::setPositionZ(float z) {
    if (_positionZ == z) return;
    _positionZ = z;
    _scaleOrDepthMoved = true;
    markGeometryDirty();
}

void Node::setPosition3D(const Vec3& p) {
    setPositionZ(p.z);
    setPosition(p.x, p.y);
}

void Node::setNormalizedPosition(const Vec2& p) {
    if (_normalizedPosition.equals(p)) return;
    _normalizedPosition = p;
    // The position in points depends on the parent's content size, so it is worked out later, in
    // processParentFlags().
    _normalizedPositionInUse = true;
    _normalizedPositionDirty = true;
    markGeometryDirty();
}

void Node::setSkewX(float v) {
    if (_skewX == v) return;
    _skewX = v;
    markGeometryDirty();
    // Changes of skew, rotation and additional transform are followed by noteShape(), since the
    // short unturned path handles scale and translation alone. A new setter of that sort needs the
    // call too.
    noteShape();
}
void Node::setSkewY(float v) {
    if (_skewY == v) return;
    _skewY = v;
    markGeometryDirty();
    noteShape();
}

void Node::setAnchorPoint(const Vec2& point) {
    if (point.equals(_anchorPoint)) return;
    _anchorPoint = point;
    // The anchor in points is derived from size and anchor, so setContentSize() recomputes it as
    // well: a size of 200 x 100 with anchor (0.5, 0.5) gives (100, 50).
    noteAnchorInPoints(Vec2(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y));
    markGeometryDirty();
}

void Node::setContentSize(const Size& size) {
    if (size.equals(_contentSize)) return;
    _contentSize = size;
    noteAnchorInPoints(Vec2(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y));
    markGeometryDirty();
    // Becomes VISIT_CONTENT_SIZE_CHANGED at the next visit, which makes children with a normalised
    // position place themselves again.
    _contentSizeDirty = true;
}

void Node::setVisible(bool visible) {
    if (visible == _visible) return;
    _visible = visible;
    // A hidden node is skipped by visit() and misses the flags its parent passes down meanwhile,
    // so its model-view matrix may be out of date when it is shown again.
    if (_visible) markGeometryDirty();
}

void Node::setRotation(float r) {
    if (_rotationZ_X == r) return;
    // Both Z angles move together here, which getRotation() and getRotation3D() require.
    _rotationZ_X = _rotationZ_Y = r;
    markGeometryDirty();
    syncQuaternionFromAngles();
}

float Node::getRotation() const {
    QLASSERT(_rotationZ_X == _rotationZ_Y, "QLNode#rotation. RotationX != RotationY. Don't know which one to return");
    return _rotationZ_X;
}

void Node::setRotation3D(const Vec3& r) {
    if (_rotationX == r.x && _rotationY == r.y && _rotationZ_X == r.z) return;
    markGeometryDirty();
    _rotationX = r.x;
    _rotationY = r.y;
    _rotationZ_Y = _rotationZ_X = r.z;
    syncQuaternionFromAngles();
}

Vec3 Node::getRotation3D() const {
    QLASSERT(_rotationZ_X == _rotationZ_Y, "_rotationZ_X != _rotationZ_Y");
    return Vec3(_rotationX, _rotationY, _rotationZ_X);
}

void Node::setRotationQuat(const Quaternion& q) {
    _rotationQuat = q;
    // The angles are derived from the quaternion, so the angle getters agree with it; noteShape()
    // is called in there.
    syncAnglesFromQuaternion();
    markGeometryDirty();
}

void Node::setRotationSkewX(float r) {
    if (_rotationZ_X == r) return;
    _rotationZ_X = r;
    markGeometryDirty();
    syncQuaternionFromAngles();
}

void Node::setRotationSkewY(float r) {
    if (_rotationZ_Y == r) return;
    _rotationZ_Y = r;
    markGeometryDirty();
    syncQuaternionFromAngles();
}

// Works on half angles. Z is negated, as a positive node rotation runs clockwise: a rotation of 90
// about Z alone gives (0, 0, -0.7071, 0.7071).
void Node::syncQuaternionFromAngles() {
    const float hx = _rotationX * kDegToRad / 2;
    const float hy = _rotationY * kDegToRad / 2;
    // With unequal Z angles one quaternion cannot hold both, so it carries X and Y only and
    // computeTransform() applies the two Z angles itself.
    const float hz = _rotationZ_X == _rotationZ_Y ? -(_rotationZ_X * kDegToRad / 2) : 0.0f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    _rotationQuat.x = sx * cy * cz - cx * sy * sz;
    _rotationQuat.y = cx * sy * cz + sx * cy * sz;
    _rotationQuat.z = cx * cy * sz - sx * sy * cz;
    _rotationQuat.w = cx * cy * cz + sx * sy * sz;
    noteShape();
}

void Node::syncAnglesFromQuaternion() {
    const float x = _rotationQuat.x, y = _rotationQuat.y, z = _rotationQuat.z, w = _rotationQuat.w;
    _rotationX = std::atan2(2.f * (w * x + y * z), 1.f - 2.f * (x * x + y * y)) * kRadToDeg;
    float sy = 2.f * (w * y - z * x);
    // Rounding can push the value just past 1 or -1, where asin returns NaN.
    sy = std::max(-1.f, std::min(1.f, sy));
    _rotationY = std::asin(sy) * kRadToDeg;
    _rotationZ_X = -(std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (y * y + z * z)) * kRadToDeg);
    // A quaternion yields a single Z angle, so a difference between the two set earlier is lost.
    _rotationZ_Y = _rotationZ_X;
    noteShape();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    markGeometryDirty();
}

// --- tree ---

void Node::addChild(Node* child) {
    QLASSERT(child != nullptr, "Argument must be non-nil");
    if (!child) return;
    // Passes the child's own z and name back in, so that both survive the add.
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder) {
    QLASSERT(child != nullptr, "Argument must be non-nil");
    if (!child) return;
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    QLASSERT(child != nullptr, "Argument must be non-nil");
    QLASSERT(child == nullptr || child->_parent == nullptr, "child already added. It can't be added again");
    // The conditions are tested again after the assertions, so a null or already attached child is
    // refused even where an assertion does not stop the program.
    if (!child || child->_parent) return;
    addChildHelper(child, localZOrder, tag, "", true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    QLASSERT(child != nullptr, "Argument must be non-nil");
    QLASSERT(child == nullptr || child->_parent == nullptr, "child already added. It can't be added again");
    if (!child || child->_parent) return;
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::insertChild(Node* child, int z) {
    _transformUpdated = true;
    // The child goes to the end of the list whatever its z, and the sort waits for the next visit:
    // adding many children costs one sort, not one each.
    _childOrderDirty = true;
    _children.pushBack(child);
    _hasChildren = true;
    // Written directly, because setLocalZOrder() would turn to a parent and ask it to reorder.
    child->_localZOrder = z;
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    if (_children.empty()) childrenAlloc();
    insertChild(child, localZOrder);
    // Only one of tag and name is written. The child keeps the other as it was, and the argument
    // passed for it is not used.
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(name);
    }
    linkChild(child);
}

void Node::linkChild(Node* child) {
    // Must come before onEnter(), which may look for the scene through the parent, as a light
    // does.
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // If this node is not running yet, its own onEnter() will enter the child later.
    if (_running) {
        child->onEnter();
        // During a transition the child is not told yet; it hears of the end together with its
        // siblings, from this node's onEnterTransitionDidFinish().
        if (_transitionFinished) child->onEnterTransitionDidFinish();
    }
    // Only the new child's displayed colour and opacity change (this node's are up to date):
    // updating every child again made filling a node with n children cost n * n updates.
    if (_cascadeColorEnabled) child->updateDisplayedColor(getDisplayedColor());
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(getDisplayedOpacity());
}

void Node::unlinkChild(Node* child, bool cleanup) {
    // Exit runs while the parent is still set, the reverse of linkChild(), so the child can still
    // reach its scene.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the actions and timers stay registered, paused by onExit(), and go on when
    // the child enters a tree again.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
}

Node* Node::getChildByTag(int tag) const {
    QLASSERT(tag != INVALID_TAG, "Invalid tag");
    for (Node* child : _children) {
        // The first match in list order wins. With duplicate tags, a sort can therefore change
        // which child is returned.
        if (child && child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    QLASSERT(!name.empty(), "Invalid name");
    if (name.empty()) return nullptr;
    // The hashes are compared first, so most mismatches cost one integer comparison; comparing the
    // names then rules out collisions.
    const size_t hash = std::hash<std::string>()(name);
    for (Node* child : _children) {
        if (child->_nameHash == hash && child->_name == name) return child;
    }
    return nullptr;
}

void Node::enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const {
    QLASSERT(!name.empty(), "Invalid name");
    QLASSERT(callback != nullptr, "Invalid callback function");
    // Calling an empty std::function would throw, so one is refused here.
    if (name.empty() || !callback) return;
    size_t length = name.length();
    size_t subStrStart = 0;
    size_t subStrLength = length;
    bool searchRecursively = false;
    // A leading // is stripped and widens the search to all descendants: "//enemy" tries "enemy"
    // on the children of this node and of each node below it. The bare text "//" is too short to
    // count as a prefix.
    if (length > 2 && name[0] == '/' && name[1] == '/') {
        searchRecursively = true;
        subStrStart = 2;
        subStrLength -= 2;
    }
    bool searchFromParent = false;
    if (length > 3 && name[length - 3] == '/' && name[length - 2] == '.' && name[length - 1] == '.') {
        searchFromParent = true;
        subStrLength -= 3;
    }
    std::string newName = name.substr(subStrStart, subStrLength);
    if (searchFromParent) newName.insert(0, "[[:alnum:]]+/");
    if (searchRecursively) {
        enumerateMatchingSubtree(this, newName, callback);
    } else {
        enumerateMatchingChildren(newName, callback);
    }
}

// Tries the node's own children first and then each subtree in turn. A callback returning true
// ends the whole search, as the result is passed up through every level.
bool Node::enumerateMatchingSubtree(const Node* node, const std::string& name, std::function<bool(Node*)> callback) const {
    if (node->enumerateMatchingChildren(name, callback)) return true;
    for (const Node* child : node->getChildren()) {
        if (enumerateMatchingSubtree(child, name, callback)) return true;
    }
    return false;
}

// Takes one path level per call: "a/b" matches the children against "a" and passes "b" on to each
// one that fits. The callback runs on the last level only and must not add or remove children,
// since their list is being walked.
bool Node::enumerateMatchingChildren(std::string name, std::function<bool(Node*)> callback) const {
    size_t pos = name.find('/');
    std::string searchName = name;
    bool needRecursive = false;
    if (pos != std::string::npos) {
        searchName = name.substr(0, pos);
        name.erase(0, pos + 1);
        needRecursive = true;
    }
    for (Node* child : _children) {
        // The level is a regular expression that has to match the whole name, so "e" does not
        // match "enemy" but "e.*" does. A malformed pattern makes std::regex throw.
        if (std::regex_match(child->_name, std::regex(searchName))) {
            if (needRecursive) {
                if (child->enumerateMatchingChildren(name, callback)) return true;
            } else if (callback(child)) {
                return true;
            }
        }
    }
    return false;
}

void Node::setParent(Node* parent) {
    _parent = parent;
    // The cached matrices were built under the old parent, so the next visit has to rebuild them.
    _transformUpdated = _transformDirty = _inverseTransformDirty = true;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (_children.empty()) return;
    const ssize_t index = _children.getIndex(child);
    // A node that is not a child of this one is ignored.
    if (index != -1) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    QLASSERT(tag != INVALID_TAG, "Invalid tag");
    Node* child = getChildByTag(tag);
    if (child == nullptr) {
        log("quillon: removeChildByTag(tag = %d): child not found!", tag);
    } else {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    QLASSERT(!name.empty(), "Invalid name");
    if (name.empty()) return;
    Node* child = getChildByName(name);
    if (child == nullptr) {
        log("quillon: removeChildByName(name = %s): child not found!", name.c_str());
    } else {
        removeChild(child, cleanup);
    }
}

// Unlinks first and erases second, as erasing can give up the last hold on the child while its
// exit callbacks still have to run. The index was taken beforehand, so those callbacks must not
// add or remove siblings.
void Node::detachChild(Node* child, ssize_t index, bool doCleanup) {
    unlinkChild(child, doCleanup);
    _children.erase(index);
    _hasChildren = !_children.empty();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Unlinks everything in one pass and clears the list once, which spares moving the remaining
    // entries after each removal.
    for (Node* child : _children) unlinkChild(child, cleanup);
    _children.clear();
    _hasChildren = false;
}

void Node::reorderChild(Node* child, int z) {
    QLASSERT(child != nullptr, "Child must be non-nil");
    if (!child) return;
    _childOrderDirty = true;
    // Given even if z stays the same, so reordering a child to its current z moves it behind the
    // siblings it shares that z with, and it is drawn after them.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_localZOrder = z;
}

void Node::sortAllChildren() {
    // Called on each visit with children, and costs one test while the order is unchanged.
    if (!_childOrderDirty) return;
    std::sort(_children.begin(), _children.end(), nodeComparisonLess);
    _childOrderDirty = false;
}

void Node::setName(const std::string& name) {
    _name = name;
    // Must change together with the name, or getChildByName() would no longer find the node.
    _nameHash = std::hash<std::string>()(name);
}

void Node::setUserObject(Ref* userObject) {
    // Retained before the old one is released, so that passing the object already held does not
    // destroy it.
    QL_SAFE_RETAIN(userObject);
    QL_SAFE_RELEASE(_userObject);
    _userObject = userObject;
}

Scene* Node::getScene() const {
    // The climb starts at the parent, so a node without one gets null, even if it is itself a
    // Scene.
    if (!_parent) return nullptr;
    const Node* root = _parent;
    while (root->_parent) root = root->_parent;
    // Null as well when the topmost node is not a Scene, as in a subtree that has not been
    // attached yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- program state ---

GLProgram* Node::getGLProgram() const { return _glProgramState ? _glProgramState->getGLProgram() : nullptr; }

void Node::setGLProgramState(GLProgramState* state) {
    // Needed for more than speed: the old state is released before the new one is retained, so the
    // same state could be destroyed in between.
    if (state == _glProgramState) return;
    QL_SAFE_RELEASE(_glProgramState);
    _glProgramState = state;
    QL_SAFE_RETAIN(_glProgramState);
    if (_glProgramState) _glProgramState->setNodeBinding(this);
}

void Node::setGLProgram(GLProgram* program) {
    if (_glProgramState && _glProgramState->getGLProgram() == program) return;
    QL_SAFE_RELEASE(_glProgramState);
    _glProgramState = GLProgramState::getOrCreateWithGLProgram(program);
    QL_SAFE_RETAIN(_glProgramState);
    if (_glProgramState) _glProgramState->setNodeBinding(this);
}

// --- lifecycle ---

void Node::onEnter() {
    // Script kind 2 hears of the event first, and a true answer skips the rest, children included;
    // kind 1 is told at the end. The codes are 0 enter, 1 exit, 2 enter transition finished, 3
    // exit transition started and 4 cleanup.
    if (_scriptKind == 2 && ScriptEngineManager::sendNodeEventToScript(this, 0)) return;
    if (_onEnterCallback) _onEnterCallback();
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->onEnter();
    // Cleared on every entry, so that a child added during the transition is not told at once that
    // it has finished.
    _transitionFinished = false;
    for (Node* child : _children) child->onEnter();
    this->resume();
    // Set after the loop. A child added by _onEnterCallback finds the node not running, so
    // linkChild() leaves it alone and the loop enters it once instead of twice.
    _running = true;
    if (_scriptKind == 1) ScriptEngineManager::sendNodeEventToScriptAlways(this, 0);
}

void Node::onEnterTransitionDidFinish() {
    if (_scriptKind == 2 && ScriptEngineManager::sendNodeEventToScript(this, 2)) return;
    if (_onEnterTransitionDidFinishCallback) _onEnterTransitionDidFinishCallback();
    // From now on linkChild() also reports the finished transition to children added later.
    _transitionFinished = true;
    for (Node* child : _children) child->onEnterTransitionDidFinish();
    if (_scriptKind == 1) ScriptEngineManager::sendNodeEventToScriptAlways(this, 2);
}

void Node::onExitTransitionDidStart() {
    if (_scriptKind == 2 && ScriptEngineManager::sendNodeEventToScript(this, 3)) return;
    if (_onExitTransitionDidStartCallback) _onExitTransitionDidStartCallback();
    for (Node* child : _children) child->onExitTransitionDidStart();
    if (_scriptKind == 1) ScriptEngineManager::sendNodeEventToScriptAlways(this, 3);
}

void Node::onExit() {
    if (_scriptKind == 2 && ScriptEngineManager::sendNodeEventToScript(this, 1)) return;
    if (_onExitCallback) _onExitCallback();
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->onExit();
    this->pause();
    // Actions and timers started from here on, for instance by a child's exit, are registered as
    // paused, since this flag is passed along with them.
    _running = false;
    for (Node* child : _children) child->onExit();
    if (_scriptKind == 1) ScriptEngineManager::sendNodeEventToScriptAlways(this, 1);
}

void Node::cleanup() {
    if (_scriptKind == 2) {
        if (ScriptEngineManager::sendNodeEventToScript(this, 4)) return;
    } else if (_scriptKind == 1) {
        ScriptEngineManager::sendNodeEventToScriptAlways(this, 4);
    }
    // Unlike the pause in onExit(), this is final: actions and timers are removed for the whole
    // subtree and have to be started again.
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : _children) child->cleanup();
}

// --- visiting ---

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

void Node::draw() {
    Renderer* renderer = _director->getRenderer();
    // Draws with the matrix of the latest visit, so it is current only if nothing has moved since
    // then.
    draw(renderer, _modelViewTransform, 1);
}

void Node::visit() {
    Renderer* renderer = _director->getRenderer();
    const Mat4& parentTransform = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // The matrix is copied because the visit pushes onto the same stack it was read from.
    visit(renderer, Mat4(parentTransform), 1);
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    if (_normalizedPositionInUse) {
        QLASSERT(_parent != nullptr, "setNormalizedPosition() doesn't work with orphan nodes");
        // Worked out anew when the parent's size or the fraction has changed: (0.5, 0.25) in a
        // parent of 400 x 200 gives (200, 50).
        if (_parent && ((parentFlags & VISIT_CONTENT_SIZE_CHANGED) || _normalizedPositionDirty)) {
            const Size& s = _parent->getContentSize();
            _position.x = _normalizedPosition.x * s.width;
            _position.y = _normalizedPosition.y * s.height;
            // Has to happen before the flags below are read, so that the new position counts in
            // this same visit.
            markGeometryDirty();
            _normalizedPositionDirty = false;
        }
    }
    // Starts from the parent's flags, so a moved node makes its whole visited subtree rebuild the
    // model-view matrices.
    uint32_t flags = parentFlags;
    if (_transformUpdated) flags |= VISIT_TRANSFORM_CHANGED;
    if (_contentSizeDirty) flags |= VISIT_CONTENT_SIZE_CHANGED;
    // With no dirty bit, neither this node nor a parent has moved, and the matrix of the last
    // visit still holds.
    if (flags & VISIT_DIRTY_MASK) {
        // A negative value means not yet known. The class is looked up on a visit and not in the
        // constructor, where typeid would still report the base class.
        if (_ownTransform < 0) _ownTransform = transformIsNodes() ? 1 : 0;
        // A moved unturned node's transform is the matrix getNodeToParentTransform() would store,
        // taken in registers: a frame that moves every node then writes no transform line of
        // each. It stays dirty, and is built again (the same) when it is asked for.
        if (_transformDirty && _unturned && _ownTransform) {
            float tx, ty;
            unturnedTranslation(&tx, &ty);
            MathUtil::multiplyUnturned(parentTransform.m, _scaleX, _scaleY, _scaleZ, tx, ty, _positionZ,
                                       _modelViewTransform.m);
        } else {
            MathUtil::multiplyMatrixSparse(parentTransform.m, getNodeToParentTransform().m, _modelViewTransform.m);
        }
    }
    // Cleared once they are part of the flags; the return value carries them on to draw() and the
    // children.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

namespace {
// Whether the camera being visited (if any) sees a node of that camera mask; inline in the visit.
inline bool nodeVisitingCameraSees(unsigned short cameraMask) {
    const Camera* camera = Camera::getVisitingCamera();
    // With no camera being visited, every node counts as seen. Otherwise one shared bit is enough:
    // flag 2 and mask 3 share bit 2, while flag 2 and mask 1 share none.
    return camera == nullptr || (static_cast<unsigned short>(camera->getCameraFlag()) & cameraMask) != 0;
}
}  // namespace

bool Node::isVisitableByVisitingCamera() const { return nodeVisitingCameraSees(_cameraMask); }

bool Node::isCullingStaleForCamera() {
    const Camera* visiting = Camera::getVisitingCamera();
    // A culling result is kept for the default camera only, so under another camera it is always
    // stale; under the default one it is stale when the view projection has changed.
    if (visiting != Camera::getDefaultCamera()) return true;
    return visiting && visiting->isViewProjectionUpdated();
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Skips the whole subtree and leaves the dirty marks standing for a later visit.
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (_children.empty()) {
        if (_drawReadsStack < 0) _drawReadsStack = drawReadsModelViewStack() ? 1 : 0;
        // A leaf whose draw() does not read the matrix stack is drawn without the push and pop.
        // Only a plain Sprite qualifies.
        if (!_drawReadsStack) {
            if (nodeVisitingCameraSees(_cameraMask)) this->draw(renderer, _modelViewTransform, flags);
            return;
        }
    }
    visitWithStack(renderer, flags);
}

// Two steps: the node's own first lines (its flags, position, children and content size, its
// program state) eight children ahead, from the child's address alone; then, four ahead, with
// those lines arrived, its model-view and the bytes its draw names. Prefetches never fault.
inline void Node::fetchChildrenAhead(ssize_t i, ssize_t count) const {
    Node* const* children = _children.data();
    if (i + 8 < count) {
        const char* p = reinterpret_cast<const char*>(children[i + 8]);
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
        __builtin_prefetch(p + 128);
    }
    if (i + 4 < count) {
        // Reading this node's fields is cheap here, as its first lines were requested four
        // children earlier.
        const Node* node = children[i + 4];
        const char* p = reinterpret_cast<const char*>(node);
        __builtin_prefetch(&node->_modelViewTransform, 1);
        // One request for each 64-byte step: a range from 400 to 500 asks for 400 and 464, and an
        // empty range for nothing.
        for (unsigned at = node->_drawBytesFrom; at < node->_drawBytesTo; at += 64) __builtin_prefetch(p + at, 1);
    }
}

void Node::visitWithStack(Renderer* renderer, uint32_t flags) {
    // draw() functions may read the matrix from the stack, so it has to be on top while this node
    // draws. The pop at the end must balance it on every path.
    _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    // Decides on this node's own draw only; the children are visited in any case and test their
    // own masks.
    const bool visibleByCamera = isVisitableByVisitingCamera();
    if (!_children.empty()) {
        sortAllChildren();
        ssize_t i = 0;
        const ssize_t count = _children.size();
        for (; i < count; ++i) {
            Node* node = _children.at(i);
            // The list is sorted, so the first child with z 0 or more ends this part: with z
            // values -2, -1, 0 and 3, the order is -2, -1, the node itself, 0, 3.
            if (node && node->_localZOrder < 0) {
                fetchChildrenAhead(i, count);
                node->visit(renderer, _modelViewTransform, flags);
            } else {
                break;
            }
        }
        if (visibleByCamera) this->draw(renderer, _modelViewTransform, flags);
        for (; i < _children.size(); ++i) {
            fetchChildrenAhead(i, _children.size());
            _children.at(i)->visit(renderer, _modelViewTransform, flags);
        }
    } else if (visibleByCamera) {
        this->draw(renderer, _modelViewTransform, flags);
    }
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren) {
        for (Node* child : _children) child->setCameraMask(mask, applyChildren);
    }
}

void Node::updateTransform() {
    for (Node* child : _children) child->updateTransform();
}

// --- services ---

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (dispatcher == _eventDispatcher) return;
    // The listeners are removed, not moved over, so they must be registered again with the new
    // dispatcher.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    QL_SAFE_RETAIN(dispatcher);
    QL_SAFE_RELEASE(_eventDispatcher);
    _eventDispatcher = dispatcher;
}

void Node::setActionManager(ActionManager* actionManager) {
    if (actionManager == _actionManager) return;
    // Running actions belong to the old manager and are stopped here, not carried over.
    stopAllActions();
    QL_SAFE_RETAIN(actionManager);
    QL_SAFE_RELEASE(_actionManager);
    _actionManager = actionManager;
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler) return;
    // Timers are dropped in the same way, while the old scheduler is still held.
    unscheduleAllCallbacks();
    QL_SAFE_RETAIN(scheduler);
    QL_SAFE_RELEASE(_scheduler);
    _scheduler = scheduler;
}

Action* Node::runAction(Action* action) {
    QLASSERT(action != nullptr, "Argument must be non-nil");
    // The last argument adds the action paused when the node is not running; resume() in onEnter()
    // then sets it going. The schedule calls below do the same.
    if (action && _actionManager) _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) {
    if (_actionManager) _actionManager->removeAction(action);
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) {
    QLASSERT(tag != -1, "Invalid tag");
    return _actionManager ? _actionManager->getActionByTag(tag, this) : nullptr;
}

// Affects this node alone. A whole subtree pauses on exit because onExit() calls this on each
// node.
void Node::pause() {
    if (_scheduler) _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    if (_scheduler) _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    if (_scheduler) _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    if (_scheduler) _scheduler->unscheduleUpdate(this);
    if (_scriptUpdateHandler) {
        removeScriptUpdateHandler(_scriptUpdateHandler);
        // 0 means no handler, so the destructor will not remove the same one again.
        _scriptUpdateHandler = 0;
    }
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    QLASSERT(selector != nullptr, "Argument must be non-nil");
    QLASSERT(interval >= 0, "Argument must be positive");
    // Repeats the checks as a quiet return, since the scheduler should not receive a null selector
    // or a negative interval.
    if (!selector || interval < 0 || !_scheduler) return;
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, 4294967294u, 0.0f); }

void Node::unschedule(SEL_SCHEDULE selector) {
    if (selector == nullptr || !_scheduler) return;
    _scheduler->unschedule(selector, this);
}

void Node::unscheduleAllCallbacks() {
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

void Node::update(float delta) {
    if (_scriptUpdateHandler) {
        // Looked up on each update, so a handler that outlives its engine does nothing.
        ScriptEngineManager* manager = ScriptEngineManager::getInstanceIfExists();
        if (ScriptEngine* engine = manager ? manager->getScriptEngine() : nullptr) {
            // Data and event live on this stack frame, so they are valid only during the dispatch.
            SchedulerScriptData data(_scriptUpdateHandler, delta);
            ScriptEvent event(kScheduleEvent, &data);
            engine->dispatchScriptEvent(&event);
        }
    }
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->visit(delta);
}

// --- transforms ---

bool Node::transformIsNodes() const {
    // Compares the exact class: a class derived from Sprite may override the transform getter, so
    // it does not get the short path in processParentFlags().
    const std::type_info& type = typeid(*this);
    return type == typeid(Node) || type == typeid(Sprite);
}

// A plain sprite's draw reads only its arguments; any other class may draw otherwise.
bool Node::drawReadsModelViewStack() const { return typeid(*this) != typeid(Sprite); }

const Mat4& Node::getNodeToParentTransform() const {
    // The result refers to the node's own cache, so a caller who keeps it across later changes has
    // to copy it.
    if (!_transformDirty) return _transform;
    // Unturned and unskewed, as most 2D nodes are: scale and translation alone give the same
    // matrix as the general path, without its rotation and products. The general path is a call
    // of its own, so this one saves no registers and sets up no frame.
    if (!_unturned) return computeTransform();
    writeUnturnedTransform(_transform.m);
    _transformDirty = false;
    return _transform;
}

// Builds the general matrix so that a point is skewed, then scaled, then rotated about the anchor
// and last moved to the position. _transform itself serves as the workspace, so it is not valid
// until the end.
const Mat4& Node::computeTransform() const {
    float x = _position.x, y = _position.y, z = _positionZ;
    // The position then means the lower left corner. Adding the anchor cancels its subtraction
    // further down: with an anchor of (100, 50) at scale 1, position (0, 0) becomes (100, 50).
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }
    const bool needsSkewMatrix = (_skewX != 0.0f || _skewY != 0.0f);
    const Vec2 anchor(_anchorPointInPoints.x * _scaleX, _anchorPointInPoints.y * _scaleY);
    const bool anchorNonZero = anchorInPointsNonZero();
    // Without rotation, position (300, 200), anchor (100, 50) and scale 2 give an anchor offset of
    // (200, 100), so x and y become (100, 100). The translation adds the offset again and the step
    // after the rotation takes it off, leaving the origin at (100, 100) and the turning point at
    // (300, 200).
    if (!needsSkewMatrix && anchorNonZero) {
        x -= anchor.x;
        y -= anchor.y;
    }
    Mat4 translation;
    Mat4::createTranslation(x + anchor.x, y + anchor.y, z, &translation);
    Mat4::createRotation(_rotationQuat, &_transform);
    // The two axes turn by separate angles here: with Z angles of 0 for X and 90 for Y, the x axis
    // points to (0, -1) while the y axis stays at (0, 1).
    if (_rotationZ_X != _rotationZ_Y) {
        const float radiansX = -_rotationZ_X * kDegToRad;
        const float radiansY = -_rotationZ_Y * kDegToRad;
        const float cx = std::cos(radiansX), sx = std::sin(radiansX);
        const float cy = std::cos(radiansY), sy = std::sin(radiansY);
        float* m = _transform.m;
        // Copied first, because the second row of the product still needs the values that the
        // first three assignments overwrite.
        const float m0 = m[0], m1 = m[1], m4 = m[4], m5 = m[5], m8 = m[8], m9 = m[9];
        m[0] = cy * m0 - sx * m1;
        m[4] = cy * m4 - sx * m5;
        m[8] = cy * m8 - sx * m9;
        m[1] = sy * m0 + cx * m1;
        m[5] = sy * m4 + cx * m5;
        m[9] = sy * m8 + cx * m9;
    }
    _transform = translation * _transform;
    _transform.translate(-anchor.x, -anchor.y, 0);
    // Scaling the columns equals multiplying by a scale matrix on the right, and a factor of 1 is
    // skipped. The translation column is left alone, as the anchor offset was scaled before.
    if (_scaleX != 1.f) {
        _transform.m[0] *= _scaleX;
        _transform.m[1] *= _scaleX;
        _transform.m[2] *= _scaleX;
    }
    if (_scaleY != 1.f) {
        _transform.m[4] *= _scaleY;
        _transform.m[5] *= _scaleY;
        _transform.m[6] *= _scaleY;
    }
    if (_scaleZ != 1.f) {
        _transform.m[8] *= _scaleZ;
        _transform.m[9] *= _scaleZ;
        _transform.m[10] *= _scaleZ;
    }
    if (needsSkewMatrix) {
        // Stored by columns, so the second entry shifts y by x: a _skewY of 45 takes (10, 0) to
        // (10, 10).
        float skew[16] = {1, std::tan(_skewY * kDegToRad), 0, 0, std::tan(_skewX * kDegToRad), 1, 0, 0,
                          0, 0, 1, 0, 0, 0, 0, 1};
        _transform = _transform * Mat4(skew);
        // With skew, the anchor was not taken off the position above. It is subtracted here along
        // the skewed and scaled axes, which keeps the anchor point on the position.
        if (anchorNonZero) {
            _transform.m[12] += _transform.m[0] * -_anchorPointInPoints.x + _transform.m[4] * -_anchorPointInPoints.y;
            _transform.m[13] += _transform.m[1] * -_anchorPointInPoints.x + _transform.m[5] * -_anchorPointInPoints.y;
        }
    }
    if (_additionalTransformInUse) _transform.multiply(_additionalTransform);
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const {
    return AffineTransformFromMat4(getNodeToParentTransform());
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
    Mat4 t(getNodeToParentTransform());
    // The ancestor's own transform is not included. With null, or a node that is not above this
    // one, the walk goes on to the root and the result is in world space.
    for (const Node* p = _parent; p != nullptr && p != ancestor; p = p->getParent()) {
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const {
    AffineTransform t(getNodeToParentAffineTransform());
    for (const Node* p = _parent; p != nullptr && p != ancestor; p = p->getParent()) {
        // The arguments stand the other way round than in the matrix version, as the child's
        // transform is applied first.
        t = AffineTransformConcat(t, p->getNodeToParentAffineTransform());
    }
    return t;
}

// Overrides the matrix without touching position, scale or rotation. It lasts until a geometry
// setter marks the transform dirty, and is then rebuilt from those fields.
void Node::setNodeToParentTransform(const Mat4& transform) {
    _transform = transform;
    _transformDirty = false;
    _transformUpdated = true;
    _inverseTransformDirty = true;
}

const Mat4& Node::getParentToNodeTransform() const {
    // The inverse has a dirty mark of its own, so it is computed only when somebody asks for it.
    if (_inverseTransformDirty) {
        _inverseTransform = getNodeToParentTransform().getInversed();
        _inverseTransformDirty = false;
    }
    return _inverseTransform;
}

namespace {
// A singular transform has no inverse; like the matrix inverse, it is then kept unchanged rather
// than turned into non-finite numbers by a division by a zero determinant.
AffineTransform invertOrKeep(const AffineTransform& t) {
    if (t.a * t.d - t.b * t.c == 0.0f) return t;
    return AffineTransformInvert(t);
}
}  // namespace

AffineTransform Node::getParentToNodeAffineTransform() const {
    return AffineTransformFromMat4(getParentToNodeTransform());
}

Mat4 Node::getNodeToWorldTransform() const { return getNodeToParentTransform(nullptr); }

AffineTransform Node::getNodeToWorldAffineTransform() const { return getNodeToParentAffineTransform(nullptr); }

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

AffineTransform Node::getWorldToNodeAffineTransform() const { return invertOrKeep(getNodeToWorldAffineTransform()); }

void Node::setAdditionalTransform(const Mat4* additionalTransform) {
    if (additionalTransform == nullptr) {
        _additionalTransformInUse = false;
    } else {
        // The matrix is copied, so the caller's need not outlive the call.
        _additionalTransform = *additionalTransform;
        _additionalTransformInUse = true;
    }
    markGeometryDirty();
    noteShape();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    Mat4 tmp = getWorldToNodeTransform();
    // The point is taken to lie at z 0, and the z of the result is dropped.
    Vec3 vec3(worldPoint.x, worldPoint.y, 0);
    Vec3 ret;
    tmp.transformPoint(vec3, &ret);
    return Vec2(ret.x, ret.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Mat4 tmp = getNodeToWorldTransform();
    Vec3 vec3(nodePoint.x, nodePoint.y, 0);
    Vec3 ret;
    tmp.transformPoint(vec3, &ret);
    return Vec2(ret.x, ret.y);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor, not from the lower left corner: with the anchor at (100, 50), node
    // point (120, 80) becomes (20, 30).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor is added before the conversion because it is measured in node space.
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Rect Node::getBoundingBox() const {
    Rect rect(0, 0, _contentSize.width, _contentSize.height);
    // In the parent's space. For a rotated node this is the upright box around the turned
    // rectangle, so it is larger than the content.
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

// Sends a ray from the near to the far plane through the screen point, brings it into the
// rectangle's space and tests where it meets the rectangle's plane.
bool isScreenPointInRect(const Vec2& pt, const Camera* camera, const Mat4& w2l, const Rect& rect, Vec3* p) {
    // The early returns leave *p untouched.
    if (nullptr == camera || rect.size.width <= 0 || rect.size.height <= 0) return false;
    Vec3 nearP(pt.x, pt.y, -1.0f), farP(pt.x, pt.y, 1.0f);
    nearP = camera->unprojectGL(nearP);
    farP = camera->unprojectGL(farP);
    w2l.transformPoint(&nearP);
    w2l.transformPoint(&farP);
    Vec3 E = farP - nearP;
    Vec3 A(rect.origin.x, rect.origin.y, 0);
    Vec3 B(rect.origin.x + rect.size.width, rect.origin.y, 0);
    Vec3 C(rect.origin.x, rect.origin.y + rect.size.height, 0);
    B = B - A;
    C = C - A;
    Vec3 N;
    // For a rectangle of w x h the normal is (0, 0, w * h); its length cancels out in t.
    Vec3::cross(B, C, &N);
    const float ndE = N.dot(E);
    // The ray runs parallel to the plane, and the division below would be by zero.
    if (ndE == 0.0f) return false;
    // Solves N . (nearP + E * t - A) = 0: with nearP at z 10, farP at z -10 and the rectangle at z
    // 0, t is 0.5.
    const float t = (N.dot(A) - N.dot(nearP)) / ndE;
    Vec3 P = nearP + E * t;
    // Stored before the containment test, so the caller gets the point on the plane even when it
    // lies outside the rectangle.
    if (p) *p = P;
    return rect.containsPoint(Vec2(P.x, P.y));
}

// --- components ---

bool Node::addComponent(Component* component) {
    if (!_componentContainer) _componentContainer = new ComponentContainer(this);
    // update() is what runs the components each frame, so the node has to be scheduled for it.
    scheduleUpdate();
    return _componentContainer->add(component);
}

bool Node::removeComponent(const std::string& name) {
    return _componentContainer ? _componentContainer->remove(name) : false;
}

bool Node::removeComponent(Component* component) {
    return _componentContainer ? _componentContainer->remove(component) : false;
}

void Node::removeAllComponents() {
    // The container stays for later components; the destructor deletes it.
    if (_componentContainer) _componentContainer->removeAll();
}

Component* Node::getComponent(const std::string& name) {
    return _componentContainer ? _componentContainer->get(name) : nullptr;
}

// --- colour and opacity ---

void Node::setOpacity(uint8_t opacity) {
    // Sets the unscaled value first; updateCascadeOpacity() then applies the parent's share, if
    // the parent cascades.
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Worked out from the real opacity each time, so no loss builds up while a parent fades. The
    // fraction is cut off: 128 under a parent at 128 gives 64.25, stored as 64.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255.0);
    // Derived classes override this to carry the new value into what they draw.
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        disableCascadeOpacity();
    }
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    // A parent that does not cascade counts as 255, which leaves the opacity unchanged.
    if (_parent != nullptr && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    // Passing 255 gives the children their own opacity back, and each passes it further down if it
    // cascades itself.
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Scaled per channel from the real colour and cut off: 200 under a parent's 100 gives 78.4,
    // stored as 78.
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255.0);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255.0);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255.0);
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        disableCascadeColor();
    }
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
    // White multiplies each channel by 1, so the children return to their own colours.
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
}

NS_QL_END
