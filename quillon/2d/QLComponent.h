#pragma once
// quillon::Component: a named piece of behaviour owned by one node, reached through the node's
// component container.
#include <string>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Node;

class Component : public Ref {
public:
    static Component* create();
    ~Component() override = default;

    virtual bool init() { return true; }
    virtual void update(float delta) { (void)delta; }
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void onAdd() {}
    virtual void onRemove() {}

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Node* getOwner() const { return _owner; }
    virtual void setOwner(Node* owner) { _owner = owner; }
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }

protected:
    friend struct CreateAccess;
    Component() = default;

    Node* _owner = nullptr;  // not counted
    std::string _name;
    bool _enabled = true;
};

NS_QL_END
