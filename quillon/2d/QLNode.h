#pragma once
// quillon::Node, the element of the scene graph: tree, geometry, lifecycle, visiting, scheduling,
// actions, components and the colour and opacity cascade. Engine thread only.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/base/QLVector.h"
#include "quillon/math/QLAffineTransform.h"
#include "quillon/math/QLGeometry.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLQuaternion.h"
#include "quillon/math/QLTypes.h"
#include "quillon/math/QLVec2.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class Action;
class ActionManager;
class Camera;
class Component;
class ComponentContainer;
class Director;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class Renderer;
class Scene;

// Returns whether the screen point, cast through the camera into node space, hits the rectangle.
bool isScreenPointInRect(const Vec2& pt, const Camera* camera, const Mat4& w2l, const Rect& rect, Vec3* p);

class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    enum {
        VISIT_TRANSFORM_CHANGED = 1,
        VISIT_CONTENT_SIZE_CHANGED = 2,
        VISIT_DIRTY_MASK = 3,
        VISIT_RENDER_3D = 8,
    };

    static Node* create();

    ~Node() override;

    // Every node, of whatever class, lives in the node heap (QLNodeHeap.h), packed with the
    // others of its size.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t size, std::align_val_t, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, std::align_val_t) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept;

    // A new text describing the node; node classes give their own.
    virtual std::string getDescription() const;

    // --- order ---
    virtual void setLocalZOrder(int localZOrder);
    virtual void setZOrder(int localZOrder) { setLocalZOrder(localZOrder); }
    virtual void storeLocalZOrder(int localZOrder) { _localZOrder = localZOrder; }
    virtual int getLocalZOrder() const { return _localZOrder; }
    virtual int getZOrder() const { return getLocalZOrder(); }
    virtual void setGlobalZOrder(float globalZOrder);
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    void setOrderOfArrival(int orderOfArrival);
    int getOrderOfArrival() const { return _orderOfArrival; }

    // --- geometry ---
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }
    virtual void setScale(float scale);
    virtual float getScale() const;
    virtual void setScale(float scaleX, float scaleY);
    virtual void setPosition(const Vec2& position) { setPosition(position.x, position.y); }
    virtual void setNormalizedPosition(const Vec2& position);
    virtual const Vec2& getPosition() const { return _position; }
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }
    // Inline: a frame may move every node.
    virtual void setPosition(float x, float y) {
        if (_position.x == x && _position.y == y) return;
        _position.x = x;
        _position.y = y;
        markGeometryDirty();
        _normalizedPositionInUse = false;
    }
    virtual void getPosition(float* x, float* y) const { *x = _position.x; *y = _position.y; }
    virtual void setPositionX(float x) { setPosition(x, _position.y); }
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y) { setPosition(_position.x, y); }
    virtual float getPositionY() const { return _position.y; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    virtual void setPositionZ(float positionZ);
    virtual void setVertexZ(float vertexZ) { setPositionZ(vertexZ); }
    virtual float getPositionZ() const { return _positionZ; }
    virtual float getVertexZ() const { return getPositionZ(); }
    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    virtual void setRotation(float rotation);
    virtual float getRotation() const;
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const;
    virtual void setRotationQuat(const Quaternion& quat);
    virtual Quaternion getRotationQuat() const { return _rotationQuat; }
    virtual void setRotationSkewX(float rotationX);
    virtual void setRotationX(float rotationX) { setRotationSkewX(rotationX); }
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual float getRotationX() const { return getRotationSkewX(); }
    virtual void setRotationSkewY(float rotationY);
    virtual void setRotationY(float rotationY) { setRotationSkewY(rotationY); }
    virtual float getRotationSkewY() const { return _rotationZ_Y; }
    virtual float getRotationY() const { return getRotationSkewY(); }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const { return static_cast<T>(getChildByName(name)); }
    // Callback answers true to stop. Paths: "name", "a/b", "//name" (recursive), "name/.." (below
    // an alphanumeric child); each level is a whole-name regular expression.
    virtual void enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const;
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }
    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();
    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name);
    virtual void* getUserData() { return _userData; }
    virtual const void* getUserData() const { return _userData; }
    virtual void setUserData(void* userData) { _userData = userData; }
    virtual Ref* getUserObject() { return _userObject; }
    virtual const Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(Ref* userObject);

    // --- program state ---
    virtual void setGLProgram(GLProgram* glprogram);
    virtual void setGLProgramState(GLProgramState* glProgramState);
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    GLProgram* getGLProgram() const;

    // --- lifecycle and visiting ---
    virtual bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    virtual void draw();
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void visit();
    virtual Scene* getScene() const;
    virtual Rect getBoundingBox() const;
    virtual Rect boundingBox() const { return getBoundingBox(); }

    // --- services ---
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual const ActionManager* getActionManager() const { return _actionManager; }
    virtual Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    Action* getActionByTag(int tag);
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    virtual const Scheduler* getScheduler() const { return _scheduler; }
    virtual void resume();
    virtual void pause();
    virtual void update(float delta);
    virtual void updateTransform();

    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void schedule(SEL_SCHEDULE selector, float interval);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllCallbacks();

    // --- transforms ---
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
    virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual AffineTransform nodeToParentTransform() const { return getNodeToParentAffineTransform(); }
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual AffineTransform parentToNodeTransform() const { return getParentToNodeAffineTransform(); }
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual AffineTransform nodeToWorldTransform() const { return getNodeToWorldAffineTransform(); }
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    virtual AffineTransform worldToNodeTransform() const { return getWorldToNodeAffineTransform(); }
    void setAdditionalTransform(const Mat4* additionalTransform);
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- components ---
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    virtual void removeAllComponents();
    Component* getComponent(const std::string& name);

    // --- colour and opacity ---
    virtual uint8_t getOpacity() const { return _realOpacity; }
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(uint8_t opacity);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return _cameraMask; }

    virtual bool init() { return true; }

    // Lifecycle hooks run by the enter and exit calls.
    void setOnEnterCallback(const std::function<void()>& callback) { _onEnterCallback = callback; }
    void setOnExitCallback(const std::function<void()>& callback) { _onExitCallback = callback; }
    void setOnEnterTransitionDidFinishCallback(const std::function<void()>& callback) {
        _onEnterTransitionDidFinishCallback = callback;
    }
    void setOnExitTransitionDidStartCallback(const std::function<void()>& callback) {
        _onExitTransitionDidStartCallback = callback;
    }

    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    bool isVisitableByVisitingCamera() const;
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

protected:
    friend struct CreateAccess;
    Node();

    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    virtual void updateColor() {}

    void childrenAlloc() { _children.reserve(4); }
    void insertChild(Node* child, int z);
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, ssize_t index, bool doCleanup);
    // A child joining or leaving one of this node's child lists (ordinary or protected); the
    // caller puts it in the list first, or takes it out after. Linking sets this node as the
    // parent and starts the child as this node runs (order of arrival, enter events, cascaded
    // colour and opacity); unlinking sends the exit events while running, cleans up if asked and
    // clears the parent.
    void linkChild(Node* child);
    void unlinkChild(Node* child, bool cleanup);
    bool enumerateMatchingChildren(std::string name, std::function<bool(Node*)> callback) const;
    bool enumerateMatchingSubtree(const Node* node, const std::string& name, std::function<bool(Node*)> callback) const;
    // Whether this node's draw() may read the director's model-view stack, on which a visit puts
    // the node's model-view transform; a childless node whose draw does not (exactly a Sprite,
    // whose draw reads only its arguments) is visited without the push and pop. Asked once per
    // node. Told by the node's exact class, not by a virtual: subclasses keep the slot order.
    bool drawReadsModelViewStack() const;
    // Whether this node's transform is Node's own (getNodeToParentTransform not overridden
    // anywhere in its class): only then may a visit build an unturned transform in place without
    // storing it. True for exactly Node and exactly Sprite, whose classes do not override it.
    // Asked once per node.
    bool transformIsNodes() const;
    // The rest of a visit: the model-view pushed, the children before and after the draw, the
    // pop. Apart, so that a childless node's visit sets up a small frame.
    __attribute__((noinline)) void visitWithStack(Renderer* renderer, uint32_t flags);
    // Asks the cache for what visiting the children after child `i` will read.
    void fetchChildrenAhead(ssize_t i, ssize_t count) const;
    // The general transform: rotation, skew, the additional transform.
    const Mat4& computeTransform() const;
    // The transform of an unturned node (scale and translation alone; the caller checked
    // _unturned), written into m: the same matrix as the general path, without its rotation
    // and products. Inline, so a caller that keeps the matrix elsewhere builds the same one.
    void writeUnturnedTransform(float* m) const {
        m[1] = m[2] = m[3] = m[4] = 0.0f;
        m[6] = m[7] = m[8] = m[9] = 0.0f;
        m[11] = 0.0f;
        m[15] = 1.0f;
        writeUnturnedScaleAndTranslation(m);
    }
    // What of an unturned transform moves: the scale on the diagonal and the translation
    // (m[0], m[5], m[10], m[12] to m[14]), for a matrix that holds the rest already.
    void writeUnturnedScaleAndTranslation(float* m) const {
        m[0] = _scaleX;
        m[5] = _scaleY;
        m[10] = _scaleZ;
        unturnedTranslation(&m[12], &m[13]);
        m[14] = _positionZ;
    }
    // The x and y translation of the unturned transform.
    void unturnedTranslation(float* x12, float* y13) const {
        float x = _position.x, y = _position.y;
        if (_ignoreAnchorPointForPosition) {
            x += _anchorPointInPoints.x;
            y += _anchorPointInPoints.y;
        }
        const float anchorX = _anchorPointInPoints.x * _scaleX, anchorY = _anchorPointInPoints.y * _scaleY;
        const float tx = (anchorInPointsNonZero() ? x - anchorX : x) + anchorX;
        const float ty = (anchorInPointsNonZero() ? y - anchorY : y) + anchorY;
        *x12 = tx - anchorX;
        *y13 = ty - anchorY;
    }
    void noteAnchorInPoints(const Vec2& anchor) { _anchorPointInPoints = anchor; }
    // Whether the anchor in points is off the origin (NaN counts as off), which every transform
    // tests: compared from the line it is on rather than kept as a flag, for which the first line
    // has no byte to spare.
    bool anchorInPointsNonZero() const {
        return !(_anchorPointInPoints.x == 0.0f && _anchorPointInPoints.y == 0.0f);
    }
    void markGeometryDirty() { _transformUpdated = _transformDirty = _inverseTransformDirty = true; }
    // For code that adds to _children other than through insertChild.
    void noteChildAdded() { _hasChildren = true; }
    // Whether there are children, reading them only when some may have been added.
    bool hasChildren() const { return _hasChildren && !_children.empty(); }
    // Whether a drawable must test its visibility again: its last result holds until the
    // transform or the default camera moves, and is never kept for another camera.
    // A moved transform makes it stale whatever the camera: that test comes first and inline.
    static bool isCullingStale(uint32_t flags) {
        return (flags & VISIT_TRANSFORM_CHANGED) || isCullingStaleForCamera();
    }
    static bool isCullingStaleForCamera();
    void syncQuaternionFromAngles();
    void syncAnglesFromQuaternion();
    void noteShape() {
        _unturned = _rotationQuat.x == 0.0f && _rotationQuat.y == 0.0f && _rotationQuat.z == 0.0f &&
                    _rotationZ_X == _rotationZ_Y && _skewX == 0.0f && _skewY == 0.0f && !_additionalTransformInUse;
    }

    // Hot fields first, by cache line, the node aligned to one (its transform is): moving 10,000
    // sprites a frame and updating, visiting and drawing them sweeps every node once per pass, so
    // what a pass touches of a node is packed into as few lines as will hold it.
    // Line 0 (after Ref's table pointer and counts): all a move reads and writes (position, dirty
    // marks, whether there are children, and a sprite's own marks), what every pass tests first
    // (shape and visibility flags) and the inputs of an unturned transform that a batched sprite's
    // update reads (scale, depth, anchor): moving a sprite touches this line of it alone, and its
    // batch update this line and one of the sprite's.
    // Set by the setters of the scale and the depth (the only writers of those fields); a
    // batched sprite clears it when it has copied them into its transform to the batch, so an
    // update that only moves the sprite leaves that matrix's line alone.
    bool _scaleOrDepthMoved = true;
    // Whether _children may hold a node: set wherever one is added (insertChild; code that adds
    // to _children itself calls noteChildAdded()), refreshed where Node removes one. False
    // means none, so a pass over a childless node need not read the children on line 1.
    bool _hasChildren = false;
    // No rotation, skew or additional transform: the transform is scale and translation alone.
    // Kept by the setters of those (noteShape), so building a transform tests one flag.
    bool _unturned = true;
    bool _ignoreAnchorPointForPosition = false;
    Vec2 _position;
    float _scaleX = 1, _scaleY = 1;
    float _positionZ = 0;
    Vec2 _anchorPointInPoints;
    // What a move writes, side by side.
    mutable bool _transformDirty = true;
    mutable bool _inverseTransformDirty = true;
    mutable bool _transformUpdated = true;
    bool _normalizedPositionInUse = false;
    bool _visible = true;
    // Sprite's marks (its quad to be rewritten, the mark spread to its children, and whether it
    // is a plain Sprite: -1 not yet asked, else 0 or 1), kept here, where Node leaves room, so
    // that a sprite's move writes this line alone. Other nodes leave them alone.
    bool _dirty = false;
    bool _recursiveDirty = false;
    int8_t _plainSprite = -1;
    // Line 1: what a visit and a draw read besides (children, size, order, the depth scale,
    // camera mask, program state).
    Vector<Node*> _children;
    Size _contentSize;
    int _localZOrder = 0;
    float _globalZOrder = 0;
    float _scaleZ = 1;
    bool _contentSizeDirty = true;
    bool _additionalTransformInUse = false;
    bool _normalizedPositionDirty = false;
    bool _childOrderDirty = false;
    // drawReadsModelViewStack() once asked: -1 not yet, else 0 or 1.
    int8_t _drawReadsStack = -1;
    // transformIsNodes() once asked: -1 not yet, else 0 or 1.
    int8_t _ownTransform = -1;
    unsigned short _cameraMask = 1;
    // The bytes past the node's own lines that its draw reads and writes, as offsets from the
    // node (a subclass sets them): a parent visiting its children fetches them a few children
    // ahead, since a scene's children are rarely in the cache by the time they are drawn.
    uint16_t _drawBytesFrom = 0, _drawBytesTo = 0;
    GLProgramState* _glProgramState = nullptr;
    // Lines 2 and 3: the transform a visit builds and the model-view it makes of it.
    alignas(64) mutable Mat4 _transform;
    Mat4 _modelViewTransform;
    // Cold: what only turned, skewed or otherwise unusual nodes and the tree's services read.
    // No pass over the sprites of a frame reads the parent. The two matrices come first, on lines
    // of their own, where they need no padding.
    mutable Mat4 _inverseTransform;
    Mat4 _additionalTransform;
    Node* _parent = nullptr;
    float _rotationX = 0;
    float _rotationY = 0;
    float _rotationZ_X = 0;
    float _rotationZ_Y = 0;
    Quaternion _rotationQuat;
    float _skewX = 0, _skewY = 0;
    Director* _director = nullptr;
    uint8_t _displayedOpacity = 255;
    uint8_t _realOpacity = 255;
    Color3B _displayedColor = Color3B::WHITE;
    Color3B _realColor = Color3B::WHITE;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
    bool _running = false;
    bool _transitionFinished = false;
    Vec2 _normalizedPosition;
    Vec2 _anchorPoint;
    int _tag = INVALID_TAG;
    std::string _name;
    size_t _nameHash = 0;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    int _orderOfArrival = 0;
    // A script's per-frame function (0: none), called from update and removed with the node.
    int _scriptUpdateHandler = 0;
    int _scriptKind = 0;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    ComponentContainer* _componentContainer = nullptr;
    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterTransitionDidFinishCallback;
    std::function<void()> _onExitTransitionDidStartCallback;

    static int s_globalOrderOfArrival;

private:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

// The sort order of siblings: local Z, then order of arrival.
bool nodeComparisonLess(Node* n1, Node* n2);

NS_QL_END
