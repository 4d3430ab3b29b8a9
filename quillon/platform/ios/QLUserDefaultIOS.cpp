// The user-defaults store on the phone's standard user defaults: the store itself is the
// platform's, so this lives beside the other phone-backed platform code.
#include "quillon/base/QLUserDefault.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/UserDefaults.h"
#include "quillon/base/QLBase64.h"
#include "quillon/base/QLConsole.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

UserDefault* UserDefault::_userDefault = nullptr;
// Empty until initXMLFilePath has run; isXMLFileExist takes an empty path as no file.
std::string UserDefault::_filePath;
// Not reset by destroyInstance, so the path is built once and serves later instances too.
bool UserDefault::_isFilePathInitialized = false;

namespace {
const char* const kXMLFileName = "UserDefault.xml";

phone::UserDefaults& store() {
    return phone::UserDefaults::standard();
}

// Tells an absent key from a stored false or 0, so that the getters use the caller's default only
// for the former.
bool hasValue(const char* key) {
    return !store().objectForKey(key).is_null();
}

void platformLog(const char* message) {
    phone::Logger::shared().info(message);
}
}  // namespace

UserDefault::~UserDefault() = default;

UserDefault* UserDefault::getInstance() {
    if (_userDefault == nullptr) {
        // The path must be known before the first read, because every getter looks in the old XML
        // file first.
        initXMLFilePath();
        _userDefault = new UserDefault();
    }
    return _userDefault;
}

// Stored values are not lost, as they live in the platform store; the next getInstance makes a new
// object.
void UserDefault::destroyInstance() {
    delete _userDefault;
    _userDefault = nullptr;
}

void UserDefault::initXMLFilePath() {
    if (!_isFilePathInitialized) {
        _filePath = phone::AppFolders::caches() + "/" + kXMLFileName;
        _isFilePathInitialized = true;
    }
}

const std::string& UserDefault::getXMLFilePath() {
    return _filePath;
}

bool UserDefault::isXMLFileExist() {
    return !_filePath.empty() && FileUtils::getInstance()->isFileExist(_filePath);
}

// When a node is returned, the caller owns *doc and must free it, and the node lives only as long
// as that document. When null is returned, *doc is null too and there is nothing to free. A null
// key counts as not found.
tinyxml2::XMLElement* UserDefault::getXMLNodeForKey(const char* key, tinyxml2::XMLDocument** doc) {
    *doc = nullptr;
    if (key == nullptr || !isXMLFileExist()) {
        return nullptr;
    }
    // Whitespace is preserved so that a string value keeps its leading and trailing spaces.
    auto* xmlDoc = new tinyxml2::XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE);
    const std::string content = FileUtils::getInstance()->getStringFromFile(_filePath);
    if (content.empty()) {
        platformLog("can not read xml file");
        delete xmlDoc;
        return nullptr;
    }
    xmlDoc->Parse(content.c_str(), content.size());
    tinyxml2::XMLElement* root = xmlDoc->RootElement();
    if (root == nullptr) {
        platformLog("read root node error");
        delete xmlDoc;
        return nullptr;
    }
    tinyxml2::XMLElement* node = root->FirstChildElement();
    if (node == nullptr) {
        // Everything has moved out: the old file is done with.
        delete xmlDoc;
        // Moving out the last value saves a file whose root is empty; the next lookup, for
        // whatever key, comes here and removes it.
        FileUtils::getInstance()->removeFile(_filePath);
        return nullptr;
    }
    for (; node != nullptr; node = node->NextSiblingElement()) {
        // The match is exact and case-sensitive, and the first element of that name wins.
        if (std::strcmp(node->Name(), key) == 0) {
            *doc = xmlDoc;
            return node;
        }
    }
    delete xmlDoc;
    return nullptr;
}

// Ends the caller's ownership of the document, whether or not there is a node to remove. The file
// is written only when an element was taken out.
void UserDefault::deleteNode(tinyxml2::XMLDocument* doc, tinyxml2::XMLElement* node) {
    if (doc == nullptr) {
        return;
    }
    if (node != nullptr) {
        doc->DeleteNode(node);
        doc->SaveFile(_filePath.c_str());
    }
    delete doc;
}

void UserDefault::removeFromXMLFile(const char* key) {
    tinyxml2::XMLDocument* doc = nullptr;
    tinyxml2::XMLElement* node = getXMLNodeForKey(key, &doc);
    // Needs no check of its own: for a key that was not found doc is null, and deleteNode returns
    // at once.
    deleteNode(doc, node);
}

// Moves the key's value out of the old file into the platform store. True, with the value,
// when the file had one; false when reading goes on with the platform store.
template <typename T, typename Convert, typename Store>
bool UserDefault::migrate(const char* key, Convert convert, Store storeValue, T* value) {
    tinyxml2::XMLDocument* doc = nullptr;
    tinyxml2::XMLElement* node = getXMLNodeForKey(key, &doc);
    if (node == nullptr) {
        return false;
    }
    // An element without content holds no value, so it is dropped and the platform store decides.
    if (node->FirstChild() == nullptr) {
        deleteNode(doc, node);
        return false;
    }
    // GetText gives null when the first child is not text; the converter then sees an empty
    // string.
    const char* text = node->GetText();
    if (!convert(text ? text : "", value)) {
        delete doc;  // the element stays in the file
        return false;
    }
    // storeValue is one of the public setters, which loads its own copy of the file and strikes
    // the element there before storing. The document held here is a separate copy, so node stays
    // valid, and the deleteNode below saves the same result once more.
    storeValue(*value);
    flush();
    deleteNode(doc, node);
    return true;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    bool value = false;
    // Only the exact text "true" counts as true; "TRUE" or "1" moves over as false.
    if (migrate(key, [](const char* t, bool* v) { *v = std::strcmp(t, "true") == 0; return true; },
                [&](bool v) { setBoolForKey(key, v); }, &value)) {
        return value;
    }
    // A null key also ends here, since migrate finds no node for it.
    if (key == nullptr || !hasValue(key)) {
        return defaultValue;
    }
    return store().boolForKey(key);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    int value = 0;
    // atoi takes the leading number, so "12px" moves over as 12 and "abc" as 0.
    if (migrate(key, [](const char* t, int* v) { *v = atoi(t); return true; },
                [&](int v) { setIntegerForKey(key, v); }, &value)) {
        return value;
    }
    if (key == nullptr || !hasValue(key)) {
        return defaultValue;
    }
    return static_cast<int>(store().integerForKey(key));
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    float value = 0.0f;
    if (migrate(key, [](const char* t, float* v) { *v = static_cast<float>(atof(t)); return true; },
                [&](float v) { setFloatForKey(key, v); }, &value)) {
        return value;
    }
    if (key == nullptr || !hasValue(key)) {
        return defaultValue;
    }
    // setFloatForKey stores a double, so it is read back as one; a float survives the trip through
    // double unchanged.
    return static_cast<float>(store().doubleForKey(key));
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    double value = 0.0;
    if (migrate(key, [](const char* t, double* v) { *v = atof(t); return true; },
                [&](double v) { setDoubleForKey(key, v); }, &value)) {
        return value;
    }
    if (key == nullptr || !hasValue(key)) {
        return defaultValue;
    }
    return store().doubleForKey(key);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string value;
    if (migrate(key, [](const char* t, std::string* v) { *v = t; return true; },
                [&](const std::string& v) { setStringForKey(key, v); }, &value)) {
        return value;
    }
    if (key == nullptr) {
        return defaultValue;
    }
    const std::optional<std::string> stored = store().stringForKey(key);
    // A stored empty string is returned as it is; the default stands in only for an absent value.
    return stored ? *stored : defaultValue;
}

Data UserDefault::getDataForKey(const char* key, const Data& defaultValue) {
    Data value;
    auto decode = [](const char* t, Data* v) {
        unsigned char* bytes = nullptr;
        const int length = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(t),
                                             static_cast<unsigned int>(std::strlen(t)), &bytes);
        // A null buffer marks a failed decode. It is the one converter that can fail, and migrate
        // then leaves the element in the file and lets the platform store answer.
        if (bytes == nullptr) {
            return false;
        }
        v->adoptBytes(bytes, length);
        return true;
    };
    if (migrate(key, decode, [&](const Data& v) { setDataForKey(key, v); }, &value)) {
        return value;
    }
    if (key == nullptr) {
        return defaultValue;
    }
    const std::optional<phone::UserDefaults::Data> stored = store().dataForKey(key);
    if (!stored) {
        return defaultValue;
    }
    // The stored bytes are copied into the engine's own Data type, as the two stores use different
    // containers.
    Data copy;
    copy.copy(stored->data(), static_cast<ssize_t>(stored->size()));
    return copy;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    if (key == nullptr) {
        return;
    }
    // The old element has to go, as in the other setters: the next read would otherwise find it
    // first and move the old value over the new one.
    removeFromXMLFile(key);
    store().setBool(key, value);
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (key == nullptr) {
        return;
    }
    removeFromXMLFile(key);
    store().setInteger(key, value);
}

void UserDefault::setFloatForKey(const char* key, float value) {
    if (key == nullptr) {
        return;
    }
    removeFromXMLFile(key);
    // Widened to double, which getFloatForKey expects when it reads the value back.
    store().setDouble(key, static_cast<double>(value));
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    if (key == nullptr) {
        return;
    }
    removeFromXMLFile(key);
    store().setDouble(key, value);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (key == nullptr) {
        return;
    }
    removeFromXMLFile(key);
    store().setString(key, value);
}

void UserDefault::setDataForKey(const char* key, const Data& value) {
    if (key == nullptr) {
        return;
    }
    removeFromXMLFile(key);
    const unsigned char* bytes = value.getBytes();
    // Data without bytes is stored as an empty value, so the key exists afterwards and reads back
    // as empty data, not as the default.
    store().setData(key, bytes ? phone::UserDefaults::Data(bytes, bytes + value.getSize()) : phone::UserDefaults::Data());
}

// The setters do not call this themselves; moving a value out of the old file and deleting a key
// do.
void UserDefault::flush() {
    // The engine reports and goes on; the next write or flush retries.
    if (!store().synchronize()) log("UserDefault: flush failed");
}

void UserDefault::deleteValueForKey(const char* key) {
    // Unlike the setters, which ignore a null key silently, this one logs it.
    if (key == nullptr) {
        log("the key is invalid");
        return;
    }
    // The old file's element goes too: otherwise the next read would bring the value back.
    removeFromXMLFile(key);
    store().removeObjectForKey(key);
    flush();
}

NS_QL_END
