/*
 * Steps the actions of the unpaused nodes on each update call. A node with actions has one
 * element, linked into a list in the order the nodes were added and also found through _index. A
 * step may add or remove actions, its own included, so update keeps its position in
 * _currentTarget, actionIndex and currentAction; the removal methods check these and set the two
 * salvaged flags to put off freeing what update still uses.
 */
#include "quillon/2d/QLActionManager.h"

#include "quillon/2d/QLAction.h"
#include "quillon/2d/QLNode.h"
#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetElement* ActionManager::find(const Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

void ActionManager::deleteElement(TargetElement* element) {
    qlArrayFree(element->actions);
    _index.erase(element->target);
    if (element->prev) element->prev->next = element->next; else _targets = element->next;
    if (element->next) element->next->prev = element->prev; else _tail = element->prev;
    // Kept in a local because the release has to come last: it may destroy the node, which by then
    // no list or index entry mentions.
    Node* target = element->target;
    delete element;
    target->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    QLASSERT(action != nullptr, "action can't be nullptr!");
    QLASSERT(target != nullptr, "target can't be nullptr!");
    if (action == nullptr || target == nullptr) return;
    TargetElement* element = find(target);
    if (!element) {
        element = new TargetElement();
        // Used for a new element only; a node that already has one keeps its current paused state.
        element->paused = paused;
        target->retain();
        element->target = target;
        _index[target] = element;
        element->prev = _tail;
        if (_tail) _tail->next = element; else _targets = element;
        _tail = element;
    }
    if (element->actions == nullptr) {
        element->actions = qlArrayNew(4);
    } else if (element->actions->num == element->actions->max) {
        qlArrayDoubleCapacity(element->actions);
    }
    QLASSERT(!qlArrayContainsObject(element->actions, action), "action already be added!");
    if (qlArrayContainsObject(element->actions, action)) return;
    qlArrayAppendObject(element->actions, action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (TargetElement* element = _targets; element != nullptr;) {
        TargetElement* next = element->next;
        removeAllActionsFromTarget(element->target);
        element = next;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (target == nullptr) return;
    TargetElement* element = find(target);
    if (!element) return;
    if (element->actions && qlArrayContainsObject(element->actions, element->currentAction) &&
        !element->currentActionSalvaged) {
        // The step of this action may be what led here; the extra reference keeps the object alive
        // until update releases it after step returns.
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    if (element->actions) qlArrayRemoveAllObjects(element->actions);
    if (_currentTarget == element) {
        _currentTargetSalvaged = true;
    } else {
        deleteElement(element);
    }
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    // update calls this after stop(), so the start target has to survive stop for the lookup to
    // work.
    TargetElement* element = find(action->getStartTarget());
    if (!element) {
        log("quillon: removeAction: Target not found");
        return;
    }
    if (!element->actions) return;
    const ssize_t i = qlArrayGetIndexOfObject(element->actions, action);
    if (i != QL_INVALID_INDEX) removeActionAtIndex(i, element);
}

void ActionManager::removeActionAtIndex(ssize_t index, TargetElement* element) {
    Action* action = static_cast<Action*>(element->actions->arr[index]);
    if (action == element->currentAction && !element->currentActionSalvaged) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    qlArrayRemoveObjectAtIndex(element->actions, index, true);
    // Removal shifts later actions down. With A, B, C and B running at index 1, removing A leaves
    // B, C; the index drops to 0 and the loop's increment leads to C, which would otherwise miss
    // its step. Removing index 0 while it runs gives -1, then 0 again.
    if (element->actionIndex >= index) element->actionIndex--;
    if (element->actions->num == 0) {
        if (_currentTarget == element) {
            _currentTargetSalvaged = true;
        } else {
            deleteElement(element);
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    QLASSERT(tag != Action::INVALID_TAG, "Invalid tag value!");
    TargetElement* element = find(target);
    if (!element || !element->actions) return nullptr;
    const ssize_t limit = element->actions->num;
    for (ssize_t i = 0; i < limit; ++i) {
        Action* action = static_cast<Action*>(element->actions->arr[i]);
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetElement* element = find(target);
    return element && element->actions ? element->actions->num : 0;
}

void ActionManager::pauseTarget(Node* target) {
    // Without an element nothing is remembered: actions added later go by addAction's own
    // argument.
    if (TargetElement* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetElement* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    for (TargetElement* elt = _targets; elt != nullptr;) {
        _currentTarget = elt;
        _currentTargetSalvaged = false;
        // Checked once per node: a pause set from inside one of its steps takes hold in the next
        // update.
        if (!_currentTarget->paused) {
            for (_currentTarget->actionIndex = 0;
                 _currentTarget->actions && _currentTarget->actionIndex < _currentTarget->actions->num;
                 _currentTarget->actionIndex++) {
                _currentTarget->currentAction =
                    static_cast<Action*>(_currentTarget->actions->arr[_currentTarget->actionIndex]);
                if (_currentTarget->currentAction == nullptr) continue;
                _currentTarget->currentActionSalvaged = false;
                _currentTarget->currentAction->step(dt);
                if (_currentTarget->currentActionSalvaged) {
                    _currentTarget->currentAction->release();
                } else if (_currentTarget->currentAction->isDone()) {
                    _currentTarget->currentAction->stop();
                    Action* action = _currentTarget->currentAction;
                    // Cleared first, so that removeActionAtIndex doesn't take the action for one
                    // in mid-step and retain it with nobody left to release it.
                    _currentTarget->currentAction = nullptr;
                    removeAction(action);
                }
                _currentTarget->currentAction = nullptr;
            }
        }
        // Read only now, since steps may have removed or appended neighbouring elements; the
        // current one is still linked because its deletion was put off.
        elt = elt->next;
        // The count is tested again because a step may have removed everything and then added a
        // new action, which needs the element.
        if (_currentTargetSalvaged && (_currentTarget->actions == nullptr || _currentTarget->actions->num == 0)) {
            deleteElement(_currentTarget);
        }
    }
    _currentTarget = nullptr;
}

NS_QL_END
