#pragma once
// quillon::ComponentContainer: a node's components, keyed by component name.
#include <string>
#include <unordered_map>
#include <vector>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class Component;
class Node;

class ComponentContainer {
public:
    explicit ComponentContainer(Node* owner) : _owner(owner) {}
    ~ComponentContainer();
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    // Contract: non-null, without owner, its name not present. Retains it, sets its owner, onAdd.
    bool add(Component* component);
    // False when absent; otherwise onRemove, owner cleared, released.
    bool remove(const std::string& name);
    bool remove(Component* component);
    void removeAll();
    Component* get(const std::string& name) const;
    bool isEmpty() const { return _components.empty(); }

    // Updates every component; the owner stays alive meanwhile.
    void visit(float delta);
    void onEnter();
    void onExit();

private:
    Node* _owner;
    // Kept in addition order so updates run in a fixed order.
    std::vector<Component*> _order;
    std::unordered_map<std::string, Component*> _components;
};

NS_QL_END
