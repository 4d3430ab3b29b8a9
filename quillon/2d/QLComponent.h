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
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual void setOwner(Node* owner) { _owner = owner; }
    virtual void update(float delta) { (void)delta; }
    // Reads the component from a reader's description (what `data` points to is the reader's
    // and the subclass's business); the base has nothing to read.
    virtual bool serialize(void* data) {
        (void)data;
        return true;
    }
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void onAdd() {}
    virtual void onRemove() {}

    const std::string& getName() const { return _name; }
    Node* getOwner() const { return _owner; }
    bool isEnabled() const { return _enabled; }

protected:
    friend struct CreateAccess;
    Component() = default;

    Node* _owner = nullptr;  // not counted
    std::string _name;
    bool _enabled = true;
};

NS_QL_END
