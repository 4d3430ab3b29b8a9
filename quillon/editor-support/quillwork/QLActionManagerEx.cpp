/*
 * Turns the action list of a loaded UI file, from JSON or from the binary form, into ActionObjects
 * and stores them under the file's last path component. Both readers build a complete list first
 * and then assign it, so loading the same name again replaces the earlier entry.
 */
#include "quillon/editor-support/quillwork/QLActionManagerEx.h"

#include <cstring>

#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"

namespace quillwork {

// Created on first use and kept for the life of the process.
ActionManagerEx* ActionManagerEx::getInstance() {
    static ActionManagerEx* instance = new ActionManagerEx();
    return instance;
}

ActionManagerEx::ActionManagerEx() { _actionDic.max_load_factor(1.0f); }

// "ui/menu.json" becomes "menu.json"; a null path becomes the empty string. Files of the same name
// in different directories therefore share one key.
std::string ActionManagerEx::fileNameOf(const char* path) {
    const std::string text = path ? path : "";
    const size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

void ActionManagerEx::initWithDictionary(const char* jsonName, const rapidjson::Value& dic, quillon::Ref* root) {
    auto* h = JsonValueHelper::getInstance();
    quillon::Vector<ActionObject*> list;
    const int count = h->getArrayMemberCount(dic, "actionlist", 0);
    for (int i = 0; i < count; ++i) {
        auto* action = new ActionObject();
        // Hands the creation reference to the autorelease pool, leaving the list to keep the
        // action alive.
        action->autorelease();
        action->initWithDictionary(h->getMemberArrayObject(dic, "actionlist", i), root);
        list.pushBack(action);
    }
    _actionDic[fileNameOf(jsonName)] = list;
}

void ActionManagerEx::initWithBinary(const char* file, quillon::Ref* root, BinaryJsonLoader* loader,
                                     BinaryJsonNode* node) {
    quillon::Vector<ActionObject*> list;
    BinaryJsonNode* actionList = nullptr;
    const int count = node != nullptr && !node->isArrayValue() ? node->getChildCount() : 0;
    BinaryJsonNode* members = count > 0 ? node->getChildren(loader) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(members[i].getName(loader), "actionlist") == 0) {
            actionList = &members[i];
            break;
        }
    }
    if (actionList != nullptr && !actionList->isArrayValue()) {
        const int n = actionList->getChildCount();
        BinaryJsonNode* children = n > 0 ? actionList->getChildren(loader) : nullptr;
        for (int i = 0; i < n; ++i) {
            auto* action = new ActionObject();
            action->autorelease();
            action->initWithBinary(loader, &children[i], root);
            list.pushBack(action);
        }
    }
    // Stored even when no action list was found, so a file without animations yields an empty list
    // and not nullptr.
    _actionDic[fileNameOf(file)] = list;
}

// The name is matched as given, so pass "menu.json" without its directory. The pointer refers to
// the stored entry itself, and a reload of that file changes what it shows.
const quillon::Vector<ActionObject*>* ActionManagerEx::getActionList(const std::string& fileName) const {
    auto it = _actionDic.find(fileName);
    return it == _actionDic.end() ? nullptr : &it->second;
}

}  // namespace quillwork
