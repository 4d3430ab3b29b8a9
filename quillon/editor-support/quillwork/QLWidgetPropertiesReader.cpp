/*
 * Builds a widget tree from a parsed UI document, either JSON or its binary node form. Both entry
 * points load the sprite sheets, store the design size, build the tree by recursion and then start
 * the action data on the finished root. The two walks differ in how they find a node's parts, but
 * share the steps that pick a reader, apply custom properties and attach children. A depth counter
 * held by the object spans the recursion, so one object serves one walk at a time. A node that
 * yields no widget is dropped together with its subtree, while its siblings go on loading.
 */
#include "quillon/editor-support/quillwork/QLWidgetPropertiesReader.h"

#include <cstring>

#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLJsonText.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLActionManagerEx.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLGUIReader.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReaderProtocol.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIWidget.h"

namespace quillwork {

namespace {

using quillon::ui::Widget;

// Binary node types.
constexpr int kObjectNode = 3;
constexpr int kArrayNode = 4;

// A node without a name gives the empty text, since building a std::string from a null pointer is
// undefined. The key comparisons then simply don't match.
std::string nameOf(BinaryJsonLoader* loader, BinaryJsonNode* node) {
    const char* name = node->getName(loader);
    return name ? name : "";
}

// The same null handling for values: a node without one reads as the empty text.
std::string valueOf(BinaryJsonLoader* loader, BinaryJsonNode* node) {
    const char* value = node->getValue(loader);
    return value ? value : "";
}

// Counts one level of the walk for as long as it lives.
struct DepthGuard {
    // Holds a reference to the reader's counter, so each return path of a walk function takes its
    // level back.
    explicit DepthGuard(int& depth) : _depth(depth) { ++_depth; }
    ~DepthGuard() { --_depth; }
    int& _depth;
};

}  // namespace

// One bad side discards both: 960 by 0 stores the window size, not 960 by the window's height.
void WidgetPropertiesReader0300::storeDesignSize(const std::string& fileName, float width, float height) {
    if (width <= 0 || height <= 0) {
        quillon::log("Read design size error!\n");
        GUIReader::getInstance()->storeFileDesignSize(fileName, quillon::Director::getInstance()->getWinSize());
    } else {
        GUIReader::getInstance()->storeFileDesignSize(fileName, quillon::Size(width, height));
    }
}

// Both conditions must hold: a root that already has a size keeps it, and a root that is not a
// layout is left alone even at zero size.
void WidgetPropertiesReader0300::sizeRootLayout(Widget* root, float width, float height) {
    if (root->getContentSize().equals(quillon::Size(0, 0)) && dynamic_cast<quillon::ui::Layout*>(root)) {
        root->setContentSize(quillon::Size(width, height));
    }
}

quillon::ui::Widget* WidgetPropertiesReader0300::createWidgetFromJson(const rapidjson::Value& document,
                                                                      const std::string& directory,
                                                                      const std::string& fileName) {
    JsonValueHelper* json = JsonValueHelper::getInstance();
    _filePath = directory;
    // The sheets go into the frame cache before the tree is built, so their frames are already
    // there when the widget readers run.
    const int textures = json->getArrayMemberCount(document, "textures");
    for (int i = 0; i < textures; ++i) {
        const char* sheet = json->getStringFromMemberArray(document, "textures", i, "");
        // Sheets are named relative to the file's folder; others are not followed.
        if (quillon::utils::isSafeRelativePath(sheet)) quillon::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(directory + sheet);
    }
    const float width = json->getFloatMember(document, "designWidth");
    const float height = json->getFloatMember(document, "designHeight");
    storeDesignSize(fileName, width, height);
    Widget* root = widgetFromJson(json->getMemberValue(document, "widgetTree"));
    if (!root) return nullptr;
    sizeRootLayout(root, width, height);
    // The action data is bound to the root, so this has to wait until the whole tree is attached.
    ActionManagerEx::getInstance()->initWithDictionary(fileName.c_str(), json->getMemberValue(document, "animation"), root);
    return root;
}

// Shared by the JSON and binary walks, which differ only in the callable that hands their options
// to the reader. A class with its own reader is finished after that one call, and its customText
// is not parsed. Only the fallback path, where the reader is found through the widget's own type,
// goes on to the custom properties.
template <typename ApplyReader>
bool WidgetPropertiesReader0300::applyReaderAndCustom(const std::string& className, Widget* widget,
                                                      const std::string& customText, ApplyReader applyReader) {
    WidgetReaderProtocol* reader = GUIReader::createReaderByClassName(GUIReader::getReaderClassNameForClass(className));
    if (reader) {
        if (widget) applyReader(reader, widget);
        // True even without a widget, because the result reports on the reader; callers check the
        // widget separately.
        return true;
    }
    // A custom widget: the reader of the kind it is, then its own properties.
    reader = GUIReader::createReaderByClassName(GUIReader::getReaderClassNameForWidget(widget));
    if (!reader || !widget) return false;
    applyReader(reader, widget);
    // An absent property reads as the empty text, which parses to nothing and is logged as any
    // failure is; the widget then gets a null document.
    rapidjson::Document custom;
    quillon::utils::JsonParseFailure failure;
    if (!quillon::utils::parseJsonText(custom, customText, "GUIReader: the custom property of a " + className, failure)) {
        quillon::log("GetParseError %d\n", failure.code);
        quillon::log("%s", failure.detail.c_str());
    }
    // Runs after the reader, so a custom callback sees the widget with its ordinary options
    // applied and can override them.
    applyCustomJsonProperties(className, widget, custom);
    return true;
}

quillon::ui::Widget* WidgetPropertiesReader0300::widgetFromJson(const rapidjson::Value& node) {
    // The root enters with a depth of 0 and the 128th nested level with 127; the next one finds
    // 128 and returns null, which the parent treats as a child to skip.
    if (_depth >= kMaxWidgetDepth) return nullptr;
    // Placed after the limit check, so a refused call leaves the count unchanged.
    DepthGuard guard(_depth);
    JsonValueHelper* json = JsonValueHelper::getInstance();
    const std::string className = json->getStringMember(node, "classname", "");
    const rapidjson::Value& options = json->getMemberValue(node, "options");
    Widget* widget = GUIReader::createWidgetByClassName(className);
    // The widget's own options are applied before its children are built, because attachChild
    // reads the parent's anchor to place them.
    const bool found = applyReaderAndCustom(className, widget, json->getStringMember(options, "customProperty", ""),
                                            [&](WidgetReaderProtocol* reader, Widget* w) {
                                                applyReaderJsonProperties(reader, w, options);
                                            });
    // Only a message: a widget that was created but has no reader still gets its children and is
    // returned.
    if (!found) quillon::log("Widget or WidgetReader doesn't exists!!!  Please check your json file.");
    if (!widget) return nullptr;
    const int count = json->getArrayMemberCount(node, "children");
    for (int i = 0; i < count; ++i) {
        Widget* child = widgetFromJson(json->getMemberArrayItem(node, "children", i));
        if (child) attachChild(widget, child);
    }
    return widget;
}

void WidgetPropertiesReader0300::applyReaderJsonProperties(WidgetReaderProtocol* reader, Widget* widget,
                                                           const rapidjson::Value& options) {
    reader->readJsonProperties(widget, options);
}

// The callback runs only if an object is registered for the class as well. The document it
// receives can be null JSON when the text was absent or malformed, so callbacks must check its
// type before reading members.
void WidgetPropertiesReader0300::applyCustomJsonProperties(const std::string& classType, Widget* widget,
                                                           const rapidjson::Value& customProperty) {
    GUIReader::ParseCallback callback = GUIReader::getInstance()->getParseCallback(classType);
    if (callback && GUIReader::getInstance()->getParseObject(classType)) callback(classType, widget, customProperty);
}

// Walks the root's children by key in file order. Sheets listed ahead of the widget tree are
// therefore loaded before it is built.
quillon::ui::Widget* WidgetPropertiesReader0300::createWidgetFromBinary(BinaryJsonLoader* loader, BinaryJsonNode* root,
                                                                        const std::string& fileName) {
    if (!loader || !root) return nullptr;
    Widget* widget = nullptr;
    float width = 0, height = 0;
    BinaryJsonNode* children = root->getChildren(loader);
    for (int i = 0; children && i < root->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = nameOf(loader, child);
        if (key == "textures") {
            BinaryJsonNode* sheets = child->getChildren(loader);
            for (int j = 0; sheets && j < child->getChildCount(); ++j) {
                const std::string sheet = valueOf(loader, &sheets[j]);
                if (quillon::utils::isSafeRelativePath(sheet)) quillon::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
            }
        } else if (key == "designWidth") {
            width = static_cast<float>(quillon::utils::atof(valueOf(loader, child).c_str()));
        } else if (key == "designHeight") {
            height = static_cast<float>(quillon::utils::atof(valueOf(loader, child).c_str()));
        } else if (key == "widgetTree") {
            // Uses the sizes read so far, so designWidth and designHeight have to precede
            // widgetTree in the file. If they come later, both are still 0 here and the window
            // size is stored.
            storeDesignSize(fileName, width, height);
            if (child->getType(loader) == kObjectNode) widget = widgetFromBinaryNode(loader, child);
            if (widget) sizeRootLayout(widget, width, height);
        }
    }
    if (!widget) return nullptr;
    // A second pass, because the animation needs the finished root wherever its node stands among
    // the children. Only the first such node is used.
    for (int i = 0; children && i < root->getChildCount(); ++i) {
        if (nameOf(loader, &children[i]) != "animation") continue;
        ActionManagerEx::getInstance()->initWithBinary(fileName.c_str(), widget, loader, &children[i]);
        break;
    }
    return widget;
}

// Collects the parts first and acts on them after the loop, so "options" or "children" may come
// before "classname" in the file.
quillon::ui::Widget* WidgetPropertiesReader0300::widgetFromBinaryNode(BinaryJsonLoader* loader, BinaryJsonNode* node) {
    if (!loader || !node || _depth >= kMaxWidgetDepth) return nullptr;
    DepthGuard guard(_depth);
    std::string className;
    Widget* widget = nullptr;
    BinaryJsonNode* options = nullptr;
    BinaryJsonNode* childList = nullptr;
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = nameOf(loader, child);
        if (key == "classname") {
            const std::string value = valueOf(loader, child);
            if (value.empty()) {
                quillon::log("Warning!!! classname not found!");
            } else {
                className = value;
                widget = GUIReader::createWidgetByClassName(className);
            }
        } else if (key == "children") {
            childList = child;
        } else if (key == "options") {
            options = child;
        }
    }
    // The custom text is looked up here so the shared helper gets it as a plain string, just as
    // the JSON walk passes it. The first match wins.
    std::string customText;
    BinaryJsonNode* optionItems = options ? options->getChildren(loader) : nullptr;
    for (int i = 0; optionItems && i < options->getChildCount(); ++i) {
        if (nameOf(loader, &optionItems[i]) == "customProperty") {
            customText = valueOf(loader, &optionItems[i]);
            break;
        }
    }
    const bool found = applyReaderAndCustom(className, widget, customText, [&](WidgetReaderProtocol* reader, Widget* w) {
        // A widget without an options node gets its reader's defaults from an empty pass.
        if (options) applyReaderBinaryProperties(reader, w, loader, options);
    });
    if (!found) quillon::log("Widget or WidgetReader doesn't exists!!!  Please check your qwb file.");
    if (!widget) return nullptr;
    if (childList && childList->getType(loader) == kArrayNode) {
        BinaryJsonNode* entries = childList->getChildren(loader);
        for (int i = 0; entries && i < childList->getChildCount(); ++i) {
            // Only object nodes can describe a widget; other entries are passed over without
            // ending the loop.
            if (entries[i].getType(loader) != kObjectNode) continue;
            Widget* child = widgetFromBinaryNode(loader, &entries[i]);
            if (child) attachChild(widget, child);
        }
    }
    return widget;
}

void WidgetPropertiesReader0300::applyReaderBinaryProperties(WidgetReaderProtocol* reader, Widget* widget,
                                                             BinaryJsonLoader* loader, BinaryJsonNode* options) {
    reader->readBinaryProperties(widget, loader, options);
}

// The order of the tests matters: page views and list views are handled and returned from first,
// so their children are never shifted.
void WidgetPropertiesReader0300::attachChild(Widget* parent, Widget* child) {
    if (auto* pageView = dynamic_cast<quillon::ui::PageView*>(parent)) {
        // A page must be a layout; a child of another kind is not added to the page view.
        if (auto* page = dynamic_cast<quillon::ui::Layout*>(child)) pageView->addPage(page);
        return;
    }
    if (auto* listView = dynamic_cast<quillon::ui::ListView*>(parent)) {
        listView->pushBackCustomItem(child);
        return;
    }
    // Child positions in the file count from the parent's anchor, while addChild places them from
    // its corner. With a parent anchor of (0.5, 0.5), a percent position of (0.1, 0.2) becomes
    // (0.6, 0.7).
    if (!dynamic_cast<quillon::ui::Layout*>(parent)) {
        if (child->getPositionType() == Widget::PositionType::PERCENT) {
            const quillon::Vec2 percent = child->getPositionPercent();
            const quillon::Vec2 anchor = parent->getAnchorPoint();
            child->setPositionPercent(quillon::Vec2(percent.x + anchor.x, percent.y + anchor.y));
        }
        // The same shift for the absolute position: with the anchor at (50, 20) in points, a child
        // at (-10, 5) moves to (40, 25).
        const quillon::Vec2 anchorInPoints = parent->getAnchorPointInPoints();
        child->setPosition(quillon::Vec2(child->getPositionX() + anchorInPoints.x, child->getPositionY() + anchorInPoints.y));
    }
    parent->addChild(child);
}

}  // namespace quillwork
