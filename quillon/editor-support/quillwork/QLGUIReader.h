#pragma once
// quillwork::GUIReader: the state and name service that reading the older UI files shares: the
// folder of the UI file being read (put in front of its resource names), each file's design
// size, the custom widget classes' property parsers, and the class-name rules by which widgets
// and their readers are found. Its creation makes sure the standard widgets and readers are
// registered with the object factory.
//
// Engine thread only: made on first use without a lock.
#include <map>
#include <string>

#include <rapidjson/document.h>

#include "quillon/base/QLRef.h"
#include "quillon/base/QLValue.h"
#include "quillon/math/QLGeometry.h"

namespace quillon::ui {
class Widget;
}

namespace quillwork {

class WidgetReaderProtocol;

class GUIReader : public quillon::Ref {
public:
    using ParseCallback = std::function<void(const std::string& classType, quillon::ui::Widget* widget,
                                             const rapidjson::Value& customProperty)>;

    static GUIReader* getInstance();

    void setFilePath(const std::string& path) { _filePath = path; }
    const std::string& getFilePath() const { return _filePath; }
    void storeFileDesignSize(const std::string& fileName, const quillon::Size& size);
    // The stored design size, or (0, 0) for a file never stored.
    quillon::Size getFileDesignSize(const std::string& fileName) const;

    // A custom widget class: its properties are handed to `callback` on `object`.
    void registerTypeAndCallBack(const std::string& classType, quillon::Ref* object, const ParseCallback& callback);
    // The parser of a custom class, or an empty one.
    ParseCallback getParseCallback(const std::string& classType) const;
    // The object a custom class's parser runs on, or null.
    quillon::Ref* getParseObject(const std::string& classType) const;

    static std::string getLegacyWidgetClassName(const std::string& name);
    static std::string getReaderClassNameForClass(const std::string& name);
    static std::string getReaderClassNameForWidget(quillon::ui::Widget* widget);
    static quillon::ui::Widget* createWidgetByClassName(const std::string& name);
    static WidgetReaderProtocol* createReaderByClassName(const std::string& readerName);

protected:
    GUIReader();

    std::string _filePath;
    quillon::ValueMap _fileDesignSizes;
    std::map<std::string, ParseCallback> _mapParseSelector;
    std::map<std::string, quillon::Ref*> _mapObject;
};

}  // namespace quillwork
