#pragma once
// Typed reads of editor JSON values with defaults, shared by every reader of the editor's JSON
// files. A missing or null member gives the caller's default; so does a member of another type
// than the getter reads (logged once per process), so a damaged file never stops the program.
// References and character pointers point into the caller's document.
//
// Engine thread only: the shared instance is made on first use without a lock.
#include <rapidjson/document.h>

namespace quillwork {

class JsonValueHelper {
public:
    static JsonValueHelper* getInstance();

    int getIntMember(const rapidjson::Value& root, const char* key, int def = 0) const;
    float getFloatMember(const rapidjson::Value& root, const char* key, float def = 0.0f) const;
    bool getBoolMember(const rapidjson::Value& root, const char* key, bool def = false) const;
    const char* getStringMember(const rapidjson::Value& root, const char* key,
                                const char* def = nullptr) const;
    int getArrayMemberCount(const rapidjson::Value& root, const char* key, int def = 0) const;

    float getFloatFromMemberArray(const rapidjson::Value& root, const char* key, int index,
                                  float def = 0.0f) const;
    const char* getStringFromMemberArray(const rapidjson::Value& root, const char* key, int index,
                                         const char* def = nullptr) const;

    // The member itself; a shared null value when root is not an object or lacks the key, so
    // the getters above then give their defaults.
    const rapidjson::Value& getMemberValue(const rapidjson::Value& root, const char* key) const;
    // Element `index` of the array member (the two names are one operation); the shared null
    // value when there is no such element.
    const rapidjson::Value& getMemberArrayItem(const rapidjson::Value& root, const char* key,
                                               int index) const;
    const rapidjson::Value& getMemberArrayObject(const rapidjson::Value& root, const char* key,
                                                 int index) const;
    const rapidjson::Value& getArrayItem(const rapidjson::Value& array, int index) const;

    bool isNotNull(const rapidjson::Value& value) const;
    // A member whose value is null counts as present; false for anything but an object.
    bool hasMember(const rapidjson::Value& root, const char* key) const;
    bool hasArrayItem(const rapidjson::Value& value, int index) const;

private:
    JsonValueHelper() = default;
    // The member, or nullptr when root is null or lacks the key or the member is null.
    const rapidjson::Value* presentMember(const rapidjson::Value& root, const char* key) const;
    const rapidjson::Value* arrayElement(const rapidjson::Value& root, const char* key,
                                         int index) const;
    void reportWrongType(const char* key, const char* wanted) const;
};

}  // namespace quillwork
