/*
 * Loads one named UI animation from either a JSON dictionary or a binary JSON tree and builds its
 * list of action nodes. Both loaders read the name, loop flag and unit time, then create one
 * ActionNode per list entry, initialise it against the root and give it the object's unit time.
 * Later calls to setUnitTime pass the new value on to the nodes already in the list.
 */
#include "quillon/editor-support/quillwork/QLActionObject.h"

#include <cstdlib>
#include <cstring>

#include "quillon/base/QLDirector.h"
#include "quillon/base/QLMacros.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"

namespace quillwork {

ActionObject::ActionObject() {
    _scheduler = quillon::Director::getInstance()->getScheduler();
    QL_SAFE_RETAIN(_scheduler);
}

ActionObject::~ActionObject() {
    // Unscheduling needs the scheduler, so the reference taken in the constructor is released
    // last.
    if (_scheduler != nullptr) _scheduler->unscheduleAllForTarget(this);
    _actionNodeList.clear();
    QL_SAFE_RELEASE(_scheduler);
}

void ActionObject::setUnitTime(float fTime) {
    _unitTime = fTime;
    for (auto* node : _actionNodeList) node->setUnitTime(_unitTime);
}

void ActionObject::initWithDictionary(const rapidjson::Value& dic, quillon::Ref* root) {
    auto* h = JsonValueHelper::getInstance();
    setName(h->getStringMember(dic, "name", ""));
    setLoop(h->getBoolMember(dic, "loop", false));
    // The list is still empty on a first load, so each node gets the unit time again in the loop
    // below.
    setUnitTime(h->getFloatMember(dic, "unittime", 0.0f));
    const int count = h->getArrayMemberCount(dic, "actionnodelist", 0);
    for (int i = 0; i < count; ++i) {
        auto* node = new ActionNode();
        node->autorelease();
        node->initWithDictionary(h->getMemberArrayObject(dic, "actionnodelist", i), root);
        node->setUnitTime(_unitTime);
        _actionNodeList.pushBack(node);
    }
}

void ActionObject::initWithBinary(BinaryJsonLoader* loader, BinaryJsonNode* node, quillon::Ref* root) {
    BinaryJsonNode* nodeList = nullptr;
    const int count = node->isArrayValue() ? 0 : node->getChildCount();
    BinaryJsonNode* members = count > 0 ? node->getChildren(loader) : nullptr;
    for (int i = 0; i < count; ++i) {
        BinaryJsonNode* m = &members[i];
        const char* key = m->getName(loader);
        if (std::strcmp(key, "name") == 0) {
            setName(m->getValue(loader));
        } else if (std::strcmp(key, "loop") == 0) {
            // Only text that atoi reads as 1 turns looping on: "1" does, while "0", "2" and "true"
            // do not.
            setLoop(std::atoi(m->getValue(loader)) == 1);
        } else if (std::strcmp(key, "unittime") == 0) {
            setUnitTime(static_cast<float>(quillon::utils::atof(m->getValue(loader))));
        } else if (std::strcmp(key, "actionnodelist") == 0) {
            // Only remembered here: unittime may follow the list among the members, and the nodes
            // need its final value.
            nodeList = m;
        }
    }
    // With no list, or one stored as an array value, the name, loop flag and unit time read so far
    // stay set and no node is added.
    if (nodeList == nullptr || nodeList->isArrayValue()) return;
    const int nodeCount = nodeList->getChildCount();
    BinaryJsonNode* children = nodeCount > 0 ? nodeList->getChildren(loader) : nullptr;
    for (int i = 0; i < nodeCount; ++i) {
        auto* actionNode = new ActionNode();
        actionNode->autorelease();
        actionNode->initWithBinary(loader, &children[i], root);
        actionNode->setUnitTime(_unitTime);
        _actionNodeList.pushBack(actionNode);
    }
}

}  // namespace quillwork
