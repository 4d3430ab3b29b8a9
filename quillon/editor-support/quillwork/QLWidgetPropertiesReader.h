#pragma once
// quillwork::WidgetPropertiesReader0300: walks an older UI file's widget tree, as a JSON document
// or as the binary JSON-like one, depth first: each widget is made from its class name, its
// reader applies the widget's "options", a custom class gets its custom properties, and the
// children are attached as the parent's kind asks (pages, list items, or plain children shifted
// into a plain widget's frame). The whole-document operations also load the sheets, store the
// design size, size a zero-sized root layout and hand the "animation" to the action manager.
//
// One walk at a time; made with new by its user and deleted after use.
#include <string>

#include <rapidjson/document.h>

#include "quillon/base/QLRef.h"

namespace quillon::ui {
class Widget;
}

namespace quillwork {

class BinaryJsonLoader;
class BinaryJsonNode;
class WidgetReaderProtocol;

class WidgetPropertiesReader : public quillon::Ref {
public:
    ~WidgetPropertiesReader() override = default;

    // `directory` is the file's folder with its trailing "/"; `fileName` names the file for the
    // design-size store and the action manager.
    virtual quillon::ui::Widget* createWidgetFromJson(const rapidjson::Value& document, const std::string& directory,
                                                      const std::string& fileName) = 0;
    virtual quillon::ui::Widget* widgetFromJson(const rapidjson::Value& node) = 0;
    virtual void applyReaderJsonProperties(WidgetReaderProtocol* reader, quillon::ui::Widget* widget,
                                           const rapidjson::Value& options) = 0;
    virtual void applyCustomJsonProperties(const std::string& classType, quillon::ui::Widget* widget,
                                           const rapidjson::Value& customProperty) = 0;
    virtual quillon::ui::Widget* createWidgetFromBinary(BinaryJsonLoader* loader, BinaryJsonNode* root,
                                                        const std::string& fileName) = 0;
    virtual quillon::ui::Widget* widgetFromBinaryNode(BinaryJsonLoader* loader, BinaryJsonNode* node) = 0;
    virtual void applyReaderBinaryProperties(WidgetReaderProtocol* reader, quillon::ui::Widget* widget,
                                             BinaryJsonLoader* loader, BinaryJsonNode* options) = 0;

protected:
    std::string _filePath;
};

class WidgetPropertiesReader0300 : public WidgetPropertiesReader {
public:
    // The deepest widget nesting that is followed; deeper widgets are skipped, so a hostile file
    // cannot exhaust the stack.
    static const int kMaxWidgetDepth = 128;

    quillon::ui::Widget* createWidgetFromJson(const rapidjson::Value& document, const std::string& directory,
                                              const std::string& fileName) override;
    quillon::ui::Widget* widgetFromJson(const rapidjson::Value& node) override;
    void applyReaderJsonProperties(WidgetReaderProtocol* reader, quillon::ui::Widget* widget,
                                   const rapidjson::Value& options) override;
    void applyCustomJsonProperties(const std::string& classType, quillon::ui::Widget* widget,
                                   const rapidjson::Value& customProperty) override;
    quillon::ui::Widget* createWidgetFromBinary(BinaryJsonLoader* loader, BinaryJsonNode* root,
                                                const std::string& fileName) override;
    quillon::ui::Widget* widgetFromBinaryNode(BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    void applyReaderBinaryProperties(WidgetReaderProtocol* reader, quillon::ui::Widget* widget, BinaryJsonLoader* loader,
                                     BinaryJsonNode* options) override;
    virtual void applyCustomBinaryProperties() {}

    // Attaches a child as the parent's kind asks: a page view's page, a list view's item, or a
    // child (shifted by the parent's anchor when the parent is not a layout).
    static void attachChild(quillon::ui::Widget* parent, quillon::ui::Widget* child);

private:
    // The reader for the class, or for the widget's own type when the class has none (a custom
    // widget); applies the custom properties parsed from `customText` in that case. False when
    // neither reader nor widget is there.
    template <typename ApplyReader>
    bool applyReaderAndCustom(const std::string& className, quillon::ui::Widget* widget, const std::string& customText,
                              ApplyReader applyReader);
    void storeDesignSize(const std::string& fileName, float width, float height);
    void sizeRootLayout(quillon::ui::Widget* root, float width, float height);

    int _depth = 0;
};

}  // namespace quillwork
