/*
 * Keeps a node's components both in a map for lookup by name and in a list that fixes the order of
 * update, enter and exit calls. The two must change together, as add and remove do. The container
 * holds one reference to each component from add until remove.
 */
#include "quillon/2d/QLComponentContainer.h"

#include <algorithm>

#include "quillon/2d/QLComponent.h"
#include "quillon/2d/QLNode.h"

NS_QL_BEGIN

ComponentContainer::~ComponentContainer() { removeAll(); }

bool ComponentContainer::add(Component* component) {
    // A refused component returns false before anything is changed or retained.
    QLASSERT(component != nullptr, "Component must be non-nil");
    if (component == nullptr) return false;
    QLASSERT(component->getOwner() == nullptr, "Component already added. It can't be added again");
    if (component->getOwner() != nullptr) return false;
    const std::string& name = component->getName();
    QLASSERT(_components.find(name) == _components.end(), "ComponentContainer already have this kind of component");
    if (_components.find(name) != _components.end()) return false;
    _components[name] = component;
    _order.push_back(component);
    component->retain();
    component->setOwner(_owner);
    component->onAdd();
    return true;
}

bool ComponentContainer::remove(const std::string& name) {
    auto it = _components.find(name);
    if (it == _components.end()) return false;
    Component* component = it->second;
    _components.erase(it);
    _order.erase(std::find(_order.begin(), _order.end(), component));
    // onRemove still sees the owner. The release comes last because it may destroy the component,
    // and with it the string that name refers to when removeAll calls.
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
    return true;
}

bool ComponentContainer::remove(Component* component) {
    return component != nullptr && remove(component->getName());
}

void ComponentContainer::removeAll() {
    if (_order.empty()) return;
    while (!_order.empty()) remove(_order.front()->getName());
    // The node scheduled its update for its components; with none left it needs no update.
    if (_owner) _owner->unscheduleUpdate();
}

Component* ComponentContainer::get(const std::string& name) const {
    auto it = _components.find(name);
    return it == _components.end() ? nullptr : it->second;
}

void ComponentContainer::visit(float delta) {
    if (_order.empty()) return;
    // Keeps the node alive if an update drops its last other reference.
    _owner->retain();
    // A component may remove components while it updates; walk a retained copy.
    std::vector<Component*> snapshot = _order;
    for (Component* c : snapshot) c->retain();
    for (Component* c : snapshot) {
        // If the first component removes the second, the second's owner is now null and its update
        // is skipped, while the snapshot's reference keeps it valid for this check.
        if (c->getOwner() == _owner) c->update(delta);
    }
    for (Component* c : snapshot) c->release();
    _owner->release();
}

void ComponentContainer::onEnter() {
    for (Component* c : std::vector<Component*>(_order)) c->onEnter();
}

void ComponentContainer::onExit() {
    for (Component* c : std::vector<Component*>(_order)) c->onExit();
}

NS_QL_END
