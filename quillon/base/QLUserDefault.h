#pragma once
// The engine's persistent settings: flags, numbers, texts and byte blocks under text keys.
//
// Values live in the platform's standard user defaults, the store the app's own screens use,
// under the key exactly as given. Values still found in the old "UserDefault.xml" (caches
// folder) move into the platform store the first time their key is read, and leave the file
// when their key is written or deleted.
#include <string>

#include "quillon/base/QLData.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

NS_QL_BEGIN

class UserDefault {
public:
    // A null key reads as missing (the default) and is never written.
    virtual bool getBoolForKey(const char* key, bool defaultValue = false);
    virtual int getIntegerForKey(const char* key, int defaultValue = 0);
    virtual float getFloatForKey(const char* key, float defaultValue = 0.0f);
    virtual double getDoubleForKey(const char* key, double defaultValue = 0.0);
    virtual std::string getStringForKey(const char* key, const std::string& defaultValue);
    virtual Data getDataForKey(const char* key, const Data& defaultValue = Data::Null);

    // Writers do not flush.
    virtual void setBoolForKey(const char* key, bool value);
    virtual void setIntegerForKey(const char* key, int value);
    virtual void setFloatForKey(const char* key, float value);
    virtual void setDoubleForKey(const char* key, double value);
    virtual void setStringForKey(const char* key, const std::string& value);
    virtual void setDataForKey(const char* key, const Data& value);

    // Writes the platform store to disk.
    virtual void flush();
    // Removes the key from the platform store and from the old file, then flushes.
    virtual void deleteValueForKey(const char* key);

    virtual ~UserDefault();

    std::string getStringForKey(const char* key) { return getStringForKey(key, std::string()); }

    // Sets the old file's path on the first call and creates the instance.
    static UserDefault* getInstance();
    static void destroyInstance();

    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

private:
    UserDefault() = default;
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    static void initXMLFilePath();
    // The element of key in the old file, with its document (released by deleteNode); null,
    // and the document already released, when there is none.
    static tinyxml2::XMLElement* getXMLNodeForKey(const char* key, tinyxml2::XMLDocument** doc);
    // Deletes the element, saves the file and releases the document.
    static void deleteNode(tinyxml2::XMLDocument* doc, tinyxml2::XMLElement* node);
    // Drops the key's element from the old file, if it has one.
    static void removeFromXMLFile(const char* key);

    template <typename T, typename Convert, typename Store>
    bool migrate(const char* key, Convert convert, Store store, T* value);

    static UserDefault* _userDefault;
    static std::string _filePath;
    static bool _isFilePathInitialized;
};

NS_QL_END
