#pragma once
// quillon::EventDispatcher: the registry of event listeners and the delivery of events to them.
//
// A listener is registered either bound to a node (scene-graph priority, fixed priority 0) or
// with a non-zero fixed priority: negative ones are asked before the scene-graph listeners,
// positive ones after them. Listener callbacks may register, remove, pause and re-prioritise
// listeners while a dispatch runs: the lists change only when the outermost dispatch ends.
// Engine thread only; no locks.
#include <sys/types.h>

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "quillon/base/QLEventListener.h"
#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Bound to the node; paused until the node runs (or resumes). Contract: both non-null and
    // the listener not registered yet. A listener failing checkAvailable() is left alone.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Contract: non-null, not registered, priority not 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener for the name at fixed priority 1; the result is autoreleased.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForListenerID(const EventListener::ListenerID& listenerID);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    // Every listener except those of "event_come_to_foreground", "event_come_to_background" and
    // "event_renderer_recreated".
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // Changes the priority of a listener in a fixed-priority list (pending ones keep theirs).
    void setPriority(EventListener* listener, int fixedPriority);

    void setEnabled(bool isEnabled) { _enabled = isEnabled; }
    bool isEnabled() const { return _enabled; }

    // Marks the node and its whole subtree for re-sorting at the next dispatch.
    void setDirtyForNode(Node* node);

    // Delivers the event synchronously; nothing while disabled.
    void dispatchEvent(Event* event);

protected:
    // The listeners of one id: the fixed-priority list and the scene-graph list, each absent
    // until its first listener arrives.
    class ListenerGroup {
    public:
        ListenerGroup() = default;
        ~ListenerGroup();
        ListenerGroup(const ListenerGroup&) = delete;
        ListenerGroup& operator=(const ListenerGroup&) = delete;

        size_t size() const;
        bool empty() const;
        void add(EventListener* listener);
        // Delete a list (not the listeners) and mark it absent.
        void clearSceneGraphPriorityListeners();
        void clearFixedPriorityListeners();
        void clear();

        std::vector<EventListener*>* getFixedPriorityListeners() const { return _fixedListeners; }
        std::vector<EventListener*>* getSceneGraphPriorityListeners() const { return _sceneGraphListeners; }
        ssize_t getGt0Index() const { return _gt0Index; }
        void setGt0Index(ssize_t index) { _gt0Index = index; }

    private:
        std::vector<EventListener*>* _fixedListeners = nullptr;
        std::vector<EventListener*>* _sceneGraphListeners = nullptr;
        ssize_t _gt0Index = 0;
    };

    enum DirtyFlag {
        NONE = 0,
        FIXED_PRIORITY = 1 << 0,
        SCENE_GRAPH_PRIORITY = 1 << 1,
        ALL = FIXED_PRIORITY | SCENE_GRAPH_PRIORITY,
    };

    void addEventListener(EventListener* listener);
    void forceAddEventListener(EventListener* listener);
    ListenerGroup* getListeners(const EventListener::ListenerID& listenerID) const;
    void updateDirtyFlagForSceneGraph();
    // The listener id an event goes to (contract: not a touch event).
    static const EventListener::ListenerID& __getListenerID(Event* event);
    void sortEventListeners(const EventListener::ListenerID& listenerID);
    void sortEventListenersOfFixedPriority(const EventListener::ListenerID& listenerID);
    // Orders the scene-graph list by drawing order of the nodes under root, the node drawn last
    // first.
    void sortEventListenersOfSceneGraphPriority(const EventListener::ListenerID& listenerID, Node* rootNode);
    // Numbers the nodes with listeners in drawing order (global Z first, then in-order).
    void visitTarget(Node* node, bool isRootNode);
    // One-by-one listeners touch by touch (claiming, swallowing), then all-at-once listeners.
    void dispatchTouchEvent(EventTouch* event);
    // The end-of-dispatch step: applies removals and additions once the outermost dispatch ends.
    void updateListeners(Event* event);
    void releasePendingRemovals();
    void purgeUnregistered(const EventListener::ListenerID& listenerID);
    // Asks negative fixed priorities, the scene-graph listeners, then positive fixed priorities,
    // until onEvent answers true.
    void dispatchEventToListeners(ListenerGroup* listeners, const std::function<bool(EventListener*)>& onEvent);
    // The camera-aware traversal: scene-graph listeners are asked camera by camera through the
    // running scene, so without one only the fixed priorities are.
    void dispatchTouchEventToListeners(ListenerGroup* listeners, const std::function<bool(EventListener*)>& onEvent);
    void linkNodeAndListener(Node* node, EventListener* listener);
    void unlinkNodeAndListener(Node* node, EventListener* listener);
    void setDirty(const EventListener::ListenerID& listenerID, DirtyFlag flag);
    bool takeOut(std::vector<EventListener*>* listeners, EventListener* listener);

    std::unordered_map<EventListener::ListenerID, ListenerGroup*> _listenerGroups;
    std::unordered_map<EventListener::ListenerID, int> _dirtyFlags;
    std::unordered_map<Node*, std::vector<EventListener*>*> _nodeListeners;
    std::unordered_map<Node*, int> _nodeDrawOrder;
    std::unordered_map<float, std::vector<Node*>> _nodesByGlobalZ;
    std::vector<EventListener*> _pendingAdditions;
    std::vector<EventListener*> _pendingRemovals;
    std::set<Node*> _nodesToResort;
    int _inDispatch = 0;
    bool _enabled = false;
    int _drawOrderCounter = 0;
    std::set<std::string> _internalCustomIds;
};

NS_QL_END
