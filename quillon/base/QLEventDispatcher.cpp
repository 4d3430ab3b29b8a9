/*
 * Routes events to registered listeners, grouped by listener id, and keeps those groups consistent
 * while callbacks add, remove or dispatch further. Each group holds scene-graph listeners, ordered
 * by how their nodes are drawn, and fixed-priority listeners, ordered by number. dispatchEvent
 * raises a depth counter, sorts what is marked dirty, and calls negative priorities, then
 * scene-graph listeners, then positive ones. While the depth is above zero, additions and removals
 * are parked, and updateListeners carries them out at the end of the outermost dispatch. The
 * dispatcher holds one reference per listener, taken in addEventListener and given back on
 * removal.
 */
#include "quillon/base/QLEventDispatcher.h"

#include <algorithm>

#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventTouch.h"
#include "quillon/base/QLTouch.h"
#include "quillon/base/QLEvent.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventListenerAcceleration.h"
#include "quillon/base/QLEventListenerCustom.h"
#include "quillon/base/QLEventListenerKeyboard.h"
#include "quillon/base/QLEventListenerTouch.h"

NS_QL_BEGIN

namespace {
// Keeps the dispatch depth right on every way out of dispatchEvent.
struct DispatchGuard {
    explicit DispatchGuard(int& depth) : depth(depth) { ++depth; }
    ~DispatchGuard() { --depth; }
    int& depth;
};

template <typename T>
void eraseFirst(std::vector<T*>& list, T* listener) {
    auto it = std::find(list.begin(), list.end(), listener);
    if (it != list.end()) list.erase(it);
}
}  // namespace

// --- ListenerGroup ---

EventDispatcher::ListenerGroup::~ListenerGroup() {
    // Deletes the vectors alone. The references to the listeners belong to the dispatcher, which
    // must release them before the group goes.
    delete _sceneGraphListeners;
    delete _fixedListeners;
}

size_t EventDispatcher::ListenerGroup::size() const {
    size_t count = 0;
    if (_sceneGraphListeners) count += _sceneGraphListeners->size();
    if (_fixedListeners) count += _fixedListeners->size();
    return count;
}

bool EventDispatcher::ListenerGroup::empty() const {
    return (_sceneGraphListeners == nullptr || _sceneGraphListeners->empty()) &&
           (_fixedListeners == nullptr || _fixedListeners->empty());
}

void EventDispatcher::ListenerGroup::add(EventListener* listener) {
    // The priority picks the list, so it must be set before this call: 0 means scene graph,
    // anything else means fixed.
    if (listener->getFixedPriority() == 0) {
        if (_sceneGraphListeners == nullptr) {
            _sceneGraphListeners = new std::vector<EventListener*>();
            _sceneGraphListeners->reserve(100);
        }
        _sceneGraphListeners->push_back(listener);
    } else {
        if (_fixedListeners == nullptr) {
            _fixedListeners = new std::vector<EventListener*>();
            _fixedListeners->reserve(100);
        }
        _fixedListeners->push_back(listener);
    }
}

void EventDispatcher::ListenerGroup::clearSceneGraphPriorityListeners() {
    delete _sceneGraphListeners;
    _sceneGraphListeners = nullptr;
}

void EventDispatcher::ListenerGroup::clearFixedPriorityListeners() {
    delete _fixedListeners;
    _fixedListeners = nullptr;
}

void EventDispatcher::ListenerGroup::clear() {
    clearSceneGraphPriorityListeners();
    clearFixedPriorityListeners();
}

// --- Construction ---

EventDispatcher::EventDispatcher() {
    _pendingAdditions.reserve(50);
    _pendingRemovals.reserve(50);
    _internalCustomIds.insert("event_come_to_foreground");
    _internalCustomIds.insert("event_come_to_background");
    _internalCustomIds.insert("event_renderer_recreated");
}

EventDispatcher::~EventDispatcher() {
    // Every listener goes, those of the internal ids included.
    _internalCustomIds.clear();
    removeAllEventListeners();
}

// --- Registering ---

void EventDispatcher::linkNodeAndListener(Node* node, EventListener* listener) {
    std::vector<EventListener*>*& list = _nodeListeners[node];
    if (list == nullptr) list = new std::vector<EventListener*>();
    list->push_back(listener);
}

void EventDispatcher::unlinkNodeAndListener(Node* node, EventListener* listener) {
    auto found = _nodeListeners.find(node);
    if (found == _nodeListeners.end()) return;
    std::vector<EventListener*>* list = found->second;
    eraseFirst(*list, listener);
    // An entry must not outlive its last listener: setDirtyForNode and visitTarget take the mere
    // presence of the node's key as a sign that it has listeners.
    if (list->empty()) {
        delete list;
        _nodeListeners.erase(found);
    }
}

void EventDispatcher::addEventListener(EventListener* listener) {
    // During a dispatch the listener waits in _pendingAdditions, so the lists being walked neither
    // grow nor reallocate, and it does not hear the current event. updateListeners adds it later.
    if (_inDispatch == 0) {
        forceAddEventListener(listener);
    } else {
        _pendingAdditions.push_back(listener);
    }
    // This one reference covers both the waiting time and the time in a group.
    // forceAddEventListener takes none, so a removal must give back exactly this one.
    listener->retain();
}

void EventDispatcher::forceAddEventListener(EventListener* listener) {
    const EventListener::ListenerID& listenerID = listener->getListenerID();
    ListenerGroup*& group = _listenerGroups[listenerID];
    if (group == nullptr) group = new ListenerGroup();
    group->add(listener);

    if (listener->getFixedPriority() != 0) {
        setDirty(listenerID, FIXED_PRIORITY);
        return;
    }
    setDirty(listenerID, SCENE_GRAPH_PRIORITY);
    Node* node = listener->getAssociatedNode();
    QLASSERT(node != nullptr, "Invalid scene graph priority!");
    if (node == nullptr) return;
    linkNodeAndListener(node, listener);
    // If the node already runs, its listeners are unpaused at once, which also marks the node and
    // its descendants for sorting. If it does not, the listener keeps its pause state until a
    // resume.
    if (node->isRunning()) resumeEventListenersForTarget(node);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    QLASSERT(listener && node, "Invalid parameters.");
    QLASSERT(!listener->isRegistered(), "The listener has been registered.");
    if (!listener->checkAvailable()) return;
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    addEventListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    QLASSERT(listener, "Invalid parameters.");
    QLASSERT(!listener->isRegistered(), "The listener has been registered.");
    QLASSERT(fixedPriority != 0, "0 priority is forbidden for fixed priority since it's used for scene graph based priority.");
    if (!listener->checkAvailable()) return;
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setRegistered(true);
    // Resuming works through the associated node, and a fixed-priority listener has none, so the
    // pause has to be cleared here.
    listener->setPaused(false);
    addEventListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (listener) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::setDirty(const EventListener::ListenerID& listenerID, DirtyFlag flag) {
    auto found = _dirtyFlags.find(listenerID);
    if (found == _dirtyFlags.end()) {
        _dirtyFlags.emplace(listenerID, flag);
    } else {
        // The flags are bits and accumulate: a fixed change followed by a scene-graph change
        // leaves both sorts due at the next dispatch of this id.
        found->second |= flag;
    }
}

// --- Removing ---

bool EventDispatcher::takeOut(std::vector<EventListener*>* listeners, EventListener* listener) {
    // Takes the listener out of one list, or returns false with nothing changed if it is not
    // there. On success the listener is still alive, and the caller must release one reference
    // after its last use of it.
    if (listeners == nullptr) return false;
    auto it = std::find(listeners->begin(), listeners->end(), listener);
    if (it == listeners->end()) return false;
    // Counting the dispatcher's reference as 1, this makes 2. Outside a dispatch the release below
    // leaves 1 and the one in removeEventListener leaves 0. During a dispatch removeEventListener
    // leaves 1, which goes when the parked entry is taken out of the list.
    listener->retain();
    listener->setRegistered(false);
    if (Node* node = listener->getAssociatedNode()) {
        unlinkNodeAndListener(node, listener);
        listener->setAssociatedNode(nullptr);
    }
    if (_inDispatch == 0) {
        listeners->erase(it);
        listener->release();
    } else {
        // The entry stays in the list so that indexes hold. With A, B, C, if B removed itself at
        // index 1, erasing it would move C to 1, and the walk, going on to 2, would skip C. The
        // cleared registered flag keeps B from being called meanwhile.
        _pendingRemovals.push_back(listener);
    }
    return true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr) return;
    bool found = false;
    for (auto it = _listenerGroups.begin(); it != _listenerGroups.end();) {
        ListenerGroup* group = it->second;
        // Read the id before the listener may go: the take-out keeps it alive until below.
        if (takeOut(group->getSceneGraphPriorityListeners(), listener)) {
            found = true;
            setDirty(listener->getListenerID(), SCENE_GRAPH_PRIORITY);
        } else if (takeOut(group->getFixedPriorityListeners(), listener)) {
            found = true;
            setDirty(listener->getListenerID(), FIXED_PRIORITY);
        }
        if (group->empty()) {
            _dirtyFlags.erase(it->first);
            delete group;
            it = _listenerGroups.erase(it);
        } else {
            ++it;
        }
        if (found) break;
    }
    if (found) {
        listener->release();
        return;
    }
    // A listener added during the current dispatch is in no group and not yet linked to its node,
    // so dropping the waiting entry and its reference undoes the addition.
    auto pending = std::find(_pendingAdditions.begin(), _pendingAdditions.end(), listener);
    if (pending != _pendingAdditions.end()) {
        listener->setRegistered(false);
        _pendingAdditions.erase(pending);
        listener->release();
    }
}

void EventDispatcher::removeEventListenersForListenerID(const EventListener::ListenerID& listenerID) {
    auto found = _listenerGroups.find(listenerID);
    if (found != _listenerGroups.end()) {
        ListenerGroup* group = found->second;
        for (std::vector<EventListener*>* listeners :
             {group->getSceneGraphPriorityListeners(), group->getFixedPriorityListeners()}) {
            if (listeners == nullptr) continue;
            for (auto it = listeners->begin(); it != listeners->end();) {
                EventListener* listener = *it;
                listener->setRegistered(false);
                if (Node* node = listener->getAssociatedNode()) {
                    unlinkNodeAndListener(node, listener);
                    listener->setAssociatedNode(nullptr);
                }
                if (_inDispatch == 0) {
                    it = listeners->erase(it);
                    listener->release();
                } else {
                    // During a dispatch the entry stays, marked as unregistered, and is not put in
                    // _pendingRemovals: purgeUnregistered finds it by the flag and releases it
                    // when it next runs for this id.
                    ++it;
                }
            }
        }
        _dirtyFlags.erase(listenerID);
        if (_inDispatch == 0) {
            delete group;
            _listenerGroups.erase(found);
        }
    }
    // Additions still waiting under this id are cancelled too; otherwise they would join a group
    // at the end of the dispatch.
    for (auto it = _pendingAdditions.begin(); it != _pendingAdditions.end();) {
        EventListener* listener = *it;
        if (listener->getListenerID() == listenerID) {
            listener->setRegistered(false);
            it = _pendingAdditions.erase(it);
            listener->release();
        } else {
            ++it;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    // These containers hold bare node pointers, so the node's entries are dropped first, whether
    // or not it has listeners. This matters when the node is about to be destroyed.
    _nodeDrawOrder.erase(target);
    _nodesToResort.erase(target);

    auto found = _nodeListeners.find(target);
    if (found != _nodeListeners.end()) {
        // The loop needs a copy: removeEventListener unlinks each listener from this same vector
        // and deletes the vector with the last one.
        const std::vector<EventListener*> copy = *found->second;
        for (EventListener* listener : copy) removeEventListener(listener);
    }
    for (auto it = _pendingAdditions.begin(); it != _pendingAdditions.end();) {
        EventListener* listener = *it;
        if (listener->getAssociatedNode() == target) {
            listener->setAssociatedNode(nullptr);
            listener->setRegistered(false);
            it = _pendingAdditions.erase(it);
            listener->release();
        } else {
            ++it;
        }
    }
    if (recursive) {
        const Vector<Node*>& children = target->getChildren();
        for (ssize_t i = 0; i < children.size(); ++i) removeEventListenersForTarget(children.at(i), true);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // The ids are copied first, since removal can erase groups and would upset the iteration over
    // the map. The copied strings also stay valid while the listeners go.
    std::vector<EventListener::ListenerID> ids;
    for (const auto& entry : _listenerGroups) {
        if (_internalCustomIds.find(entry.first) == _internalCustomIds.end()) ids.push_back(entry.first);
    }
    for (const auto& id : ids) removeEventListenersForListenerID(id);
}

// --- Pausing and priorities ---

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    auto found = _nodeListeners.find(target);
    if (found != _nodeListeners.end()) {
        for (EventListener* listener : *found->second) listener->setPaused(true);
    }
    for (EventListener* listener : _pendingAdditions) {
        if (listener->getAssociatedNode() == target) listener->setPaused(true);
    }
    if (recursive) {
        const Vector<Node*>& children = target->getChildren();
        for (ssize_t i = 0; i < children.size(); ++i) pauseEventListenersForTarget(children.at(i), true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    auto found = _nodeListeners.find(target);
    if (found != _nodeListeners.end()) {
        for (EventListener* listener : *found->second) listener->setPaused(false);
    }
    for (EventListener* listener : _pendingAdditions) {
        if (listener->getAssociatedNode() == target) listener->setPaused(false);
    }
    // setDirtyForNode descends on its own, so the whole subtree is marked for sorting even when
    // recursive is false and the children's listeners keep their pause state.
    setDirtyForNode(target);
    if (recursive) {
        const Vector<Node*>& children = target->getChildren();
        for (ssize_t i = 0; i < children.size(); ++i) resumeEventListenersForTarget(children.at(i), true);
    }
}

void EventDispatcher::setDirtyForNode(Node* node) {
    // Only nodes with listeners are noted, but the children are visited either way, since a node
    // without listeners can have descendants with some. The mark becomes a dirty flag at the next
    // dispatch.
    if (_nodeListeners.find(node) != _nodeListeners.end()) _nodesToResort.insert(node);
    const Vector<Node*>& children = node->getChildren();
    for (ssize_t i = 0; i < children.size(); ++i) setDirtyForNode(children.at(i));
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr) return;
    // Only fixed-priority lists are searched. A scene-graph listener, or one still waiting in
    // _pendingAdditions, is not found and keeps its priority.
    for (auto& entry : _listenerGroups) {
        std::vector<EventListener*>* fixed = entry.second->getFixedPriorityListeners();
        if (fixed == nullptr) continue;
        if (std::find(fixed->begin(), fixed->end(), listener) == fixed->end()) continue;
        QLASSERT(listener->getAssociatedNode() == nullptr, "Can't set fixed priority with scene graph based listener.");
        if (listener->getFixedPriority() != fixedPriority) {
            listener->setFixedPriority(fixedPriority);
            setDirty(listener->getListenerID(), FIXED_PRIORITY);
        }
        return;
    }
}

// --- Dispatching ---

EventDispatcher::ListenerGroup* EventDispatcher::getListeners(const EventListener::ListenerID& listenerID) const {
    auto found = _listenerGroups.find(listenerID);
    return found == _listenerGroups.end() ? nullptr : found->second;
}

const EventListener::ListenerID& EventDispatcher::__getListenerID(Event* event) {
    static const EventListener::ListenerID none;
    switch (event->getType()) {
        case Event::Type::ACCELERATION:
            return EventListenerAcceleration::LISTENER_ID;
        case Event::Type::CUSTOM:
            return static_cast<EventCustom*>(event)->getEventName();
        case Event::Type::KEYBOARD:
            return EventListenerKeyboard::LISTENER_ID;
        case Event::Type::MOUSE:
            return LISTENER_ID_MOUSE;
        case Event::Type::FOCUS:
            return LISTENER_ID_FOCUS;
        case Event::Type::GAME_CONTROLLER:
            return LISTENER_ID_GAME_CONTROLLER;
        case Event::Type::TOUCH:
            // Touch events have two listener ids, one-by-one and all-at-once, so a single id
            // cannot stand for them. dispatchTouchEvent handles both.
            QLASSERT(false, "Don't call this method if the event is for touch.");
            return none;
    }
    QLASSERT(false, "Invalid type!");
    return none;
}

void EventDispatcher::updateDirtyFlagForSceneGraph() {
    if (_nodesToResort.empty()) return;
    // Turns marked nodes into dirty flags on the ids of their listeners. One marked node with a
    // mouse and a keyboard listener makes both of those ids sort at their next dispatch.
    for (Node* node : _nodesToResort) {
        auto found = _nodeListeners.find(node);
        if (found == _nodeListeners.end()) continue;
        for (EventListener* listener : *found->second) setDirty(listener->getListenerID(), SCENE_GRAPH_PRIORITY);
    }
    _nodesToResort.clear();
}

void EventDispatcher::sortEventListeners(const EventListener::ListenerID& listenerID) {
    auto found = _dirtyFlags.find(listenerID);
    if (found == _dirtyFlags.end() || found->second == NONE) return;
    const int flags = found->second;
    // The flags are cleared before sorting so that the branch without a running scene can set its
    // own again.
    found->second = NONE;
    if (flags & FIXED_PRIORITY) sortEventListenersOfFixedPriority(listenerID);
    if (flags & SCENE_GRAPH_PRIORITY) {
        Director* director = Director::getInstanceIfExists();
        Scene* running = director ? director->getRunningScene() : nullptr;
        if (running) {
            sortEventListenersOfSceneGraphPriority(listenerID, running);
        } else {
            // No scene runs: the sort waits for a later dispatch.
            _dirtyFlags[listenerID] = SCENE_GRAPH_PRIORITY;
        }
    }
}

void EventDispatcher::sortEventListenersOfSceneGraphPriority(const EventListener::ListenerID& listenerID,
                                                             Node* rootNode) {
    ListenerGroup* group = getListeners(listenerID);
    if (group == nullptr || group->getSceneGraphPriorityListeners() == nullptr) return;
    std::vector<EventListener*>& listeners = *group->getSceneGraphPriorityListeners();
    _drawOrderCounter = 0;
    _nodeDrawOrder.clear();
    visitTarget(rootNode, true);
    // Higher draw numbers come first, so a node drawn later, on top, hears the event before what
    // it covers. A node not reached from the running scene gets 0 from the map and goes last.
    // Listeners on the same node keep their order because the sort is stable.
    std::stable_sort(listeners.begin(), listeners.end(), [this](const EventListener* a, const EventListener* b) {
        return _nodeDrawOrder[a->getAssociatedNode()] > _nodeDrawOrder[b->getAssociatedNode()];
    });
}

// Numbers the nodes that have listeners in drawing order: children with negative local z, then the
// node, then its other children. Take children at -1 and 0, equal global z and listeners on all
// three: the -1 child gets 1, the parent 2, the other child 3, and the listeners are called in the
// order 3, 2, 1.
void EventDispatcher::visitTarget(Node* node, bool isRootNode) {
    // The children must be in z order before the loop below, which stops at the first one that is
    // not negative.
    node->sortAllChildren();
    const Vector<Node*>& children = node->getChildren();
    const ssize_t count = children.size();
    const bool hasListeners = _nodeListeners.find(node) != _nodeListeners.end();
    if (count > 0) {
        ssize_t i = 0;
        for (; i < count; ++i) {
            Node* child = children.at(i);
            if (child && child->getLocalZOrder() < 0) {
                visitTarget(child, false);
            } else {
                break;
            }
        }
        if (hasListeners) _nodesByGlobalZ[node->getGlobalZOrder()].push_back(node);
        for (; i < count; ++i) {
            if (Node* child = children.at(i)) visitTarget(child, false);
        }
    } else if (hasListeners) {
        _nodesByGlobalZ[node->getGlobalZOrder()].push_back(node);
    }
    // Numbers are given once the whole tree has been collected, lowest global z first. A node at
    // global z 1 thus gets a higher number than every node at 0, wherever it sits in the tree.
    if (isRootNode) {
        std::vector<float> globalZOrders;
        globalZOrders.reserve(_nodesByGlobalZ.size());
        for (const auto& entry : _nodesByGlobalZ) globalZOrders.push_back(entry.first);
        std::sort(globalZOrders.begin(), globalZOrders.end());
        for (float z : globalZOrders) {
            for (Node* n : _nodesByGlobalZ[z]) _nodeDrawOrder[n] = ++_drawOrderCounter;
        }
        _nodesByGlobalZ.clear();
    }
}

void EventDispatcher::sortEventListenersOfFixedPriority(const EventListener::ListenerID& listenerID) {
    ListenerGroup* group = getListeners(listenerID);
    if (group == nullptr || group->getFixedPriorityListeners() == nullptr) return;
    std::vector<EventListener*>& fixed = *group->getFixedPriorityListeners();
    // Lower numbers are called first. Unlike the scene-graph sort this one is not stable, so the
    // order between equal priorities is not guaranteed.
    std::sort(fixed.begin(), fixed.end(), [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    });
    // Counts the negative priorities, which gives the index of the first other one. Priorities -2,
    // -1, 1, 5 give 2: entries 0 and 1 run before the scene-graph listeners, entries 2 and 3
    // after.
    ssize_t index = 0;
    for (EventListener* listener : fixed) {
        if (listener->getFixedPriority() >= 0) break;
        ++index;
    }
    group->setGt0Index(index);
}

namespace {
// Asks one listener when it may hear events; true when the event must go no further.
bool askListener(EventListener* listener, const std::function<bool(EventListener*)>& onEvent) {
    // The registered test skips listeners removed earlier in this dispatch, which are still in the
    // list. The callback has to come last, so that it runs only when the other tests pass.
    return listener->isEnabled() && !listener->isPaused() && listener->isRegistered() && onEvent(listener);
}

// Asks the fixed-priority listeners at [from, to) in order; lists are walked by index, since
// additions wait for the end of the dispatch and the list does not move. Returns where it ended.
ssize_t askFixed(const std::vector<EventListener*>& fixed, ssize_t from, ssize_t to,
                 const std::function<bool(EventListener*)>& onEvent, bool& stopped) {
    ssize_t i = from;
    for (; i < to && !stopped; ++i) stopped = askListener(fixed[static_cast<size_t>(i)], onEvent);
    return i;
}
}  // namespace

// Ends at the first callback that returns true. Cameras play no part here, unlike in
// dispatchTouchEventToListeners, so scene-graph listeners are each tried once.
void EventDispatcher::dispatchEventToListeners(ListenerGroup* listeners,
                                               const std::function<bool(EventListener*)>& onEvent) {
    bool stopped = false;
    std::vector<EventListener*>* fixed = listeners->getFixedPriorityListeners();
    std::vector<EventListener*>* sceneGraph = listeners->getSceneGraphPriorityListeners();
    ssize_t i = 0;
    if (fixed) {
        QLASSERT(listeners->getGt0Index() <= static_cast<ssize_t>(fixed->size()), "Out of range exception!");
        if (!fixed->empty()) i = askFixed(*fixed, 0, listeners->getGt0Index(), onEvent, stopped);
    }
    if (!stopped && sceneGraph) {
        for (size_t k = 0; k < sceneGraph->size() && !stopped; ++k) stopped = askListener((*sceneGraph)[k], onEvent);
    }
    if (!stopped && fixed) askFixed(*fixed, i, static_cast<ssize_t>(fixed->size()), onEvent, stopped);
}

// Used for touch and mouse events. Fixed-priority listeners are called as in
// dispatchEventToListeners, but scene-graph listeners are tried once for each visible camera that
// matches their node, and not at all if no scene is running.
void EventDispatcher::dispatchTouchEventToListeners(ListenerGroup* listeners,
                                                    const std::function<bool(EventListener*)>& onEvent) {
    bool stopped = false;
    std::vector<EventListener*>* fixed = listeners->getFixedPriorityListeners();
    ssize_t i = 0;
    if (fixed) {
        QLASSERT(listeners->getGt0Index() <= static_cast<ssize_t>(fixed->size()), "Out of range exception!");
        if (!fixed->empty()) i = askFixed(*fixed, 0, listeners->getGt0Index(), onEvent, stopped);
    }
    Director* director = Director::getInstanceIfExists();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    std::vector<EventListener*>* sceneGraph = listeners->getSceneGraphPriorityListeners();
    if (!stopped && scene && sceneGraph) {
        // The candidates are chosen before the first callback and not tested again.
        std::vector<EventListener*> candidates;
        candidates.reserve(sceneGraph->size());
        for (EventListener* l : *sceneGraph) {
            if (l->isEnabled() && !l->isPaused() && l->isRegistered()) candidates.push_back(l);
        }
        // A copy, so callbacks that change the scene's cameras do not disturb this walk. It runs
        // from the end, so the last camera gets the event first.
        const std::vector<Camera*> cameras = scene->getCameras();
        for (auto it = cameras.rbegin(); it != cameras.rend() && !stopped; ++it) {
            Camera* camera = *it;
            if (!camera->isVisible()) continue;
            Camera::setVisitingCamera(camera);
            const auto cameraFlag = static_cast<unsigned short>(camera->getCameraFlag());
            for (EventListener* l : candidates) {
                Node* node = l->getAssociatedNode();
                // A listener removed by an earlier callback has lost its node and is skipped. Flag
                // and mask are compared bitwise: mask 3 matches flags 1 and 2, so such a listener
                // is called for both cameras unless the walk ends first.
                if (node == nullptr || (cameraFlag & node->getCameraMask()) == 0) continue;
                if (onEvent(l)) {
                    stopped = true;
                    break;
                }
            }
        }
        Camera::setVisitingCamera(nullptr);
    }
    if (!stopped && fixed) askFixed(*fixed, i, static_cast<ssize_t>(fixed->size()), onEvent, stopped);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    sortEventListeners(EventListenerTouchOneByOne::LISTENER_ID);
    sortEventListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    ListenerGroup* oneByOne = getListeners(EventListenerTouchOneByOne::LISTENER_ID);
    ListenerGroup* allAtOnce = getListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    if (oneByOne == nullptr && allAtOnce == nullptr) return;

    const bool needsPruning = oneByOne != nullptr && allAtOnce != nullptr;
    const std::vector<Touch*>& originalTouches = event->getTouches();
    std::vector<Touch*> remaining(originalTouches);
    const EventTouch::EventCode code = event->getEventCode();

    if (oneByOne) {
        // Index in remaining of the touch being handled. With touches A, B, C, keeping A moves it
        // to 1. If B is swallowed, the erase leaves A, C and the index stays at 1, which is now C.
        size_t position = 0;
        for (Touch* touch : originalTouches) {
            bool swallowed = false;
            auto onEvent = [&](EventListener* l) -> bool {
                auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
                if (!listener->isRegistered()) return false;
                event->setCurrentTarget(listener->getAssociatedNode());
                bool claimed = false;
                std::vector<Touch*>& claimedTouches = listener->_claimedTouches;
                if (code == EventTouch::EventCode::BEGAN) {
                    if (listener->onTouchBegan) {
                        claimed = listener->onTouchBegan(touch, event);
                        // The callback may have removed the listener, so the claim is recorded
                        // only if it is still registered. A recorded claim is what lets later
                        // moves and the end of the touch reach this listener.
                        if (claimed && listener->isRegistered()) claimedTouches.push_back(touch);
                    }
                } else if (!claimedTouches.empty()) {
                    // Later phases go only to listeners that claimed this touch when it began; for
                    // the others claimed stays false and nothing is called.
                    auto found = std::find(claimedTouches.begin(), claimedTouches.end(), touch);
                    if (found != claimedTouches.end()) {
                        claimed = true;
                        switch (code) {
                            case EventTouch::EventCode::MOVED:
                                if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                                break;
                            case EventTouch::EventCode::ENDED:
                                if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
                                if (listener->isRegistered()) eraseFirst(claimedTouches, touch);
                                break;
                            case EventTouch::EventCode::CANCELLED:
                                if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
                                if (listener->isRegistered()) eraseFirst(claimedTouches, touch);
                                break;
                            default:
                                QLASSERT(false, "The eventcode is invalid.");
                                break;
                        }
                    }
                }
                // Stopping the event ends all of it, other touches included, whereas swallowing
                // below ends one touch. updateListeners can delete the lists being walked, so the
                // walk must not read them after this returns true.
                if (event->isStopped()) {
                    updateListeners(event);
                    return true;
                }
                QLASSERT(position < remaining.size() && remaining[position]->getID() == touch->getID(),
                         "touchesIter ID should be equal to mutableTouchesIter's ID.");
                // Swallowing keeps the touch from later one-by-one listeners through the return
                // value and from the all-at-once listeners through the erase.
                if (claimed && listener->isRegistered() && listener->isSwallowTouches()) {
                    if (needsPruning && position < remaining.size()) {
                        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(position));
                        swallowed = true;
                    }
                    return true;
                }
                return false;
            };
            dispatchTouchEventToListeners(oneByOne, onEvent);
            // The clean-up already ran in the callback and may have deleted the groups, so they
            // must not be used from here on.
            if (event->isStopped()) return;
            if (!swallowed) ++position;
        }
    }

    if (allAtOnce && !remaining.empty()) {
        auto onEvent = [&](EventListener* l) -> bool {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(l);
            if (!listener->isRegistered()) return false;
            event->setCurrentTarget(listener->getAssociatedNode());
            switch (code) {
                case EventTouch::EventCode::BEGAN:
                    if (listener->onTouchesBegan) listener->onTouchesBegan(remaining, event);
                    break;
                case EventTouch::EventCode::MOVED:
                    if (listener->onTouchesMoved) listener->onTouchesMoved(remaining, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (listener->onTouchesEnded) listener->onTouchesEnded(remaining, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (listener->onTouchesCancelled) listener->onTouchesCancelled(remaining, event);
                    break;
                default:
                    QLASSERT(false, "The eventcode is invalid.");
                    break;
            }
            if (event->isStopped()) {
                updateListeners(event);
                return true;
            }
            return false;
        };
        dispatchTouchEventToListeners(allAtOnce, onEvent);
        if (event->isStopped()) return;
    }
    updateListeners(event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled) return;
    updateDirtyFlagForSceneGraph();
    // From here on additions and removals are deferred. The guard must live until after
    // updateListeners, which expects a depth of at least 1.
    DispatchGuard guard(_inDispatch);

    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }

    // The event's own name or a constant: no copy per dispatch (a custom event's name outlives it).
    const EventListener::ListenerID& listenerID = __getListenerID(event);
    sortEventListeners(listenerID);
    if (ListenerGroup* group = getListeners(listenerID)) {
        auto onEvent = [event](EventListener* listener) {
            event->setCurrentTarget(listener->getAssociatedNode());
            listener->getCallback()(event);
            return event->isStopped();
        };
        if (event->getType() == Event::Type::MOUSE) {
            dispatchTouchEventToListeners(group, onEvent);
        } else {
            dispatchEventToListeners(group, onEvent);
        }
    }
    updateListeners(event);
}

void EventDispatcher::purgeUnregistered(const EventListener::ListenerID& listenerID) {
    ListenerGroup* group = getListeners(listenerID);
    if (group == nullptr) return;
    for (std::vector<EventListener*>* listeners :
         {group->getSceneGraphPriorityListeners(), group->getFixedPriorityListeners()}) {
        if (listeners == nullptr) continue;
        for (auto it = listeners->begin(); it != listeners->end();) {
            EventListener* listener = *it;
            if (!listener->isRegistered()) {
                it = listeners->erase(it);
                // A listener parked by takeOut is also in _pendingRemovals. Taking it out here
                // keeps releasePendingRemovals from releasing it a second time.
                eraseFirst(_pendingRemovals, listener);
                listener->release();
            } else {
                ++it;
            }
        }
    }
    // Emptied lists are deleted here, but the group object stays for the sweep in updateListeners,
    // which also drops its dirty flag.
    if (group->getSceneGraphPriorityListeners() && group->getSceneGraphPriorityListeners()->empty()) {
        group->clearSceneGraphPriorityListeners();
    }
    if (group->getFixedPriorityListeners() && group->getFixedPriorityListeners()->empty()) {
        group->clearFixedPriorityListeners();
    }
}

void EventDispatcher::updateListeners(Event* event) {
    QLASSERT(_inDispatch > 0, "If program goes here, there should be event in dispatch.");
    // A nested dispatch must leave the lists alone, because an outer one may still be walking
    // them. The outermost dispatch does the work for both.
    if (_inDispatch > 1) return;

    if (event->getType() == Event::Type::TOUCH) {
        purgeUnregistered(EventListenerTouchOneByOne::LISTENER_ID);
        purgeUnregistered(EventListenerTouchAllAtOnce::LISTENER_ID);
    } else {
        purgeUnregistered(__getListenerID(event));
    }

    QLASSERT(_inDispatch == 1, "_inDispatch should be 1 here.");

    for (auto it = _listenerGroups.begin(); it != _listenerGroups.end();) {
        if (it->second->empty()) {
            _dirtyFlags.erase(it->first);
            delete it->second;
            it = _listenerGroups.erase(it);
        } else {
            ++it;
        }
    }

    // Listeners join through forceAddEventListener, since the depth is still 1 and
    // addEventListener would append to the very list being looped over. Their reference was
    // already taken.
    if (!_pendingAdditions.empty()) {
        for (EventListener* listener : _pendingAdditions) forceAddEventListener(listener);
        _pendingAdditions.clear();
    }
    if (!_pendingRemovals.empty()) releasePendingRemovals();
}

void EventDispatcher::releasePendingRemovals() {
    // Handles removals that purgeUnregistered did not reach, for example a keyboard listener
    // removed by a touch callback. Each entry ends in one release, whether or not the listener is
    // still in a list.
    for (EventListener* listener : _pendingRemovals) {
        ListenerGroup* group = getListeners(listener->getListenerID());
        if (group == nullptr) {
            listener->release();
            continue;
        }
        bool found = false;
        std::vector<EventListener*>* sceneGraph = group->getSceneGraphPriorityListeners();
        std::vector<EventListener*>* fixed = group->getFixedPriorityListeners();
        for (std::vector<EventListener*>* listeners : {sceneGraph, fixed}) {
            if (found || listeners == nullptr) continue;
            auto it = std::find(listeners->begin(), listeners->end(), listener);
            if (it != listeners->end()) {
                found = true;
                listeners->erase(it);
                listener->release();
            }
        }
        if (found) {
            if (sceneGraph && sceneGraph->empty()) group->clearSceneGraphPriorityListeners();
            if (fixed && fixed->empty()) group->clearFixedPriorityListeners();
        } else {
            listener->release();
        }
    }
    _pendingRemovals.clear();
}

NS_QL_END
