#pragma once
// The process-wide table of older UI animations by UI file name, filled by the old UI reader
// once it has built a widget tree.
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLActionObject.h"

namespace quillwork {

class ActionManagerEx : public quillon::Ref {
public:
    static ActionManagerEx* getInstance();

    void initWithDictionary(const char* jsonName, const rapidjson::Value& dic, quillon::Ref* root);
    void initWithBinary(const char* file, quillon::Ref* root, BinaryJsonLoader* loader, BinaryJsonNode* node);

    // The stored list of a file (by its last path component), or nullptr.
    const quillon::Vector<ActionObject*>* getActionList(const std::string& fileName) const;

private:
    ActionManagerEx();
    static std::string fileNameOf(const char* path);
    std::unordered_map<std::string, quillon::Vector<ActionObject*>> _actionDic;
};

}  // namespace quillwork
