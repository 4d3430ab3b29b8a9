#pragma once
// quillon::ActionManager: every running action, grouped by target node, stepped once a frame.
// Actions may add, remove and stop actions while they are stepped: the action being stepped and
// the element being walked are kept alive (salvaged) until the step returns.
#include <unordered_map>

#include "quillon/base/QLRef.h"
#include "quillon/base/qlCArray.h"

NS_QL_BEGIN

class Action;
class Node;

class ActionManager : public Ref {
public:
    struct TargetElement {
        qlArray* actions = nullptr;
        Node* target = nullptr;
        int actionIndex = 0;
        Action* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
        TargetElement* prev = nullptr;
        TargetElement* next = nullptr;
    };

    ActionManager() = default;
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

protected:
    void removeActionAtIndex(ssize_t index, TargetElement* element);
    void deleteElement(TargetElement* element);
    TargetElement* find(const Node* target) const;

    // The table: looked up by target, walked in insertion order through prev/next.
    std::unordered_map<const Node*, TargetElement*> _index;
    TargetElement* _targets = nullptr;
    TargetElement* _tail = nullptr;
    TargetElement* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
};

NS_QL_END
