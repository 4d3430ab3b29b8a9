#pragma once
// quillon::Action and quillon::FiniteTimeAction: the roots of the action classes. An action is
// started on a node, stepped once a frame by the action manager and dropped when done.
#include <string>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Node;

class Action : public Ref, public Clonable {
public:
    static const int INVALID_TAG = -1;

    ~Action() override = default;

    virtual std::string getDescription() const;
    // Not implemented in the abstract classes: a fatal assertion.
    Action* clone() const override;
    virtual Action* reverse() const;
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getStartTarget() const { return _startTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

protected:
    Action();

    // Offers an update of the named action to the script engine; true when it took it.
    bool sendUpdateEventToScript(float t, Action* actionObject);

    Node* _startTarget = nullptr;  // not counted; survives stop
    Node* _target = nullptr;       // not counted
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
    int _scriptKind = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;
    float _duration = 0;
};

NS_QL_END
