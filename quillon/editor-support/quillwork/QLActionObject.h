/*
 * Declares the animation object that groups the action nodes of one UI animation and holds the
 * scheduler it unschedules itself from on destruction. One of the two init methods fills it.
 */
#pragma once
// One named animation of an older UI file: its action nodes, loop flag and unit time.
#include <string>

#include <rapidjson/document.h>

#include "quillon/base/QLScheduler.h"
#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLActionNode.h"

namespace quillwork {

class ActionObject : public quillon::Ref {
public:
    ActionObject();
    ~ActionObject() override;

    // A null name is stored as an empty string.
    void setName(const char* name) { _name = name ? name : ""; }
    // The pointer belongs to _name, so it must not be used after the next setName or after the
    // object is gone.
    const char* getName() const { return _name.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool getLoop() const { return _loop; }
    void setUnitTime(float fTime);
    float getUnitTime() const { return _unitTime; }
    const quillon::Vector<ActionNode*>& getActionNodeList() const { return _actionNodeList; }

    void initWithDictionary(const rapidjson::Value& dic, quillon::Ref* root);
    void initWithBinary(BinaryJsonLoader* loader, BinaryJsonNode* node, quillon::Ref* root);

private:
    quillon::Vector<ActionNode*> _actionNodeList;
    std::string _name;
    bool _loop = false;
    // Stays in force when a binary file has no unittime member.
    float _unitTime = 0.1f;
    quillon::Scheduler* _scheduler = nullptr;
};

}  // namespace quillwork
