#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"

#include <atomic>

#include "quillon/base/QLConsole.h"

namespace quillwork {

namespace {
const rapidjson::Value& jsonNullValue() {
    static const rapidjson::Value kNull;
    return kNull;
}
}  // namespace

JsonValueHelper* JsonValueHelper::getInstance() {
    static JsonValueHelper* instance = new JsonValueHelper();
    return instance;
}

void JsonValueHelper::reportWrongType(const char* key, const char* wanted) const {
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
        quillon::log("JsonValueHelper: member \"%s\" is not %s; the default is used",
                     key ? key : "", wanted);
    }
}

const rapidjson::Value* JsonValueHelper::presentMember(const rapidjson::Value& root,
                                                       const char* key) const {
    if (root.IsNull() || key == nullptr) return nullptr;
    if (!root.IsObject()) {
        reportWrongType(key, "in an object");
        return nullptr;
    }
    auto it = root.FindMember(key);
    if (it == root.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

int JsonValueHelper::getIntMember(const rapidjson::Value& root, const char* key, int def) const {
    const rapidjson::Value* v = presentMember(root, key);
    if (v == nullptr) return def;
    if (!v->IsInt()) {
        reportWrongType(key, "a 32-bit integer");
        return def;
    }
    return v->GetInt();
}

float JsonValueHelper::getFloatMember(const rapidjson::Value& root, const char* key,
                                      float def) const {
    const rapidjson::Value* v = presentMember(root, key);
    if (v == nullptr) return def;
    if (!v->IsNumber()) {
        reportWrongType(key, "a number");
        return def;
    }
    return static_cast<float>(v->GetDouble());
}

bool JsonValueHelper::getBoolMember(const rapidjson::Value& root, const char* key,
                                    bool def) const {
    const rapidjson::Value* v = presentMember(root, key);
    if (v == nullptr) return def;
    if (!v->IsBool()) {
        reportWrongType(key, "true or false");
        return def;
    }
    return v->GetBool();
}

const char* JsonValueHelper::getStringMember(const rapidjson::Value& root, const char* key,
                                             const char* def) const {
    const rapidjson::Value* v = presentMember(root, key);
    if (v == nullptr) return def;
    if (!v->IsString()) {
        reportWrongType(key, "a string");
        return def;
    }
    return v->GetString();
}

int JsonValueHelper::getArrayMemberCount(const rapidjson::Value& root, const char* key,
                                         int def) const {
    const rapidjson::Value* v = presentMember(root, key);
    if (v == nullptr) return def;
    if (!v->IsArray()) {
        reportWrongType(key, "an array");
        return def;
    }
    return static_cast<int>(v->Size());
}

const rapidjson::Value* JsonValueHelper::arrayElement(const rapidjson::Value& root,
                                                      const char* key, int index) const {
    const rapidjson::Value* array = presentMember(root, key);
    if (array == nullptr) return nullptr;
    if (!array->IsArray()) {
        reportWrongType(key, "an array");
        return nullptr;
    }
    if (index < 0 || static_cast<rapidjson::SizeType>(index) >= array->Size()) return nullptr;
    return &(*array)[static_cast<rapidjson::SizeType>(index)];
}

float JsonValueHelper::getFloatFromMemberArray(const rapidjson::Value& root, const char* key,
                                               int index, float def) const {
    const rapidjson::Value* v = arrayElement(root, key, index);
    if (v == nullptr || v->IsNull()) return def;
    if (!v->IsNumber()) {
        reportWrongType(key, "an array of numbers");
        return def;
    }
    return static_cast<float>(v->GetDouble());
}

const char* JsonValueHelper::getStringFromMemberArray(const rapidjson::Value& root,
                                                      const char* key, int index,
                                                      const char* def) const {
    const rapidjson::Value* v = arrayElement(root, key, index);
    if (v == nullptr || v->IsNull()) return def;
    if (!v->IsString()) {
        reportWrongType(key, "an array of strings");
        return def;
    }
    return v->GetString();
}

const rapidjson::Value& JsonValueHelper::getMemberValue(const rapidjson::Value& root,
                                                        const char* key) const {
    if (key == nullptr || !root.IsObject()) return jsonNullValue();
    auto it = root.FindMember(key);
    return it == root.MemberEnd() ? jsonNullValue() : it->value;
}

const rapidjson::Value& JsonValueHelper::getMemberArrayItem(const rapidjson::Value& root,
                                                            const char* key, int index) const {
    const rapidjson::Value* v = arrayElement(root, key, index);
    return v ? *v : jsonNullValue();
}

const rapidjson::Value& JsonValueHelper::getMemberArrayObject(const rapidjson::Value& root,
                                                              const char* key, int index) const {
    return getMemberArrayItem(root, key, index);
}

const rapidjson::Value& JsonValueHelper::getArrayItem(const rapidjson::Value& array,
                                                      int index) const {
    if (!hasArrayItem(array, index)) return jsonNullValue();
    return array[static_cast<rapidjson::SizeType>(index)];
}

bool JsonValueHelper::isNotNull(const rapidjson::Value& value) const { return !value.IsNull(); }

bool JsonValueHelper::hasMember(const rapidjson::Value& root, const char* key) const {
    if (key == nullptr || !root.IsObject()) return false;
    return root.HasMember(key);
}

bool JsonValueHelper::hasArrayItem(const rapidjson::Value& value, int index) const {
    return value.IsArray() && index >= 0 && static_cast<rapidjson::SizeType>(index) < value.Size();
}

}  // namespace quillwork
