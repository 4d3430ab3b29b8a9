// The scene loader's JSON path: a scene saved as JSON ("json", "QwJson") turned into nodes by
// the loader of each node type, widgets filled by their readers' old JSON operation, components
// by their own loaders. Names inside a scene are relative to the resource folders (or, for
// images and sheets, to the scene's folder); a name that climbs out is treated as missing.
#include <algorithm>
#include <cstring>
#include <memory>

#include "quillon/2d/QLParticleSystemQuad.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/2d/QLTMXTiledMap.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLJsonText.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineCache.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineData.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/QLComAudio.h"
#include "quillon/editor-support/quillwork/QLGUIReader.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QLWidgetPropertiesReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReaderProtocol.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIWidget.h"

namespace quillon {

namespace {

quillwork::JsonValueHelper* jsonHelper() {
    return quillwork::JsonValueHelper::getInstance();
}

// A missing member and a null text both give an empty string, so callers only test for empty and
// no string is ever built from a null pointer.
std::string jsonText(const rapidjson::Value& object, const char* key) {
    const char* text = jsonHelper()->getStringMember(object, key, "");
    return text ? text : "";
}

// Keeps the lowest eight bits and does not clamp: 255 stays 255, 256 becomes 0 and 300 becomes 44.
uint8_t lowByte(int value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// Used twice: each name gets loadWidget as its node loader, and isWidgetType answers from the same
// list. Old and current names stand side by side, since loadWidget renames the old ones before it
// asks the factory for a class.
const char* const kWidgetTypes[] = {"LabelAtlas", "LabelBMFont", "Panel",      "Button",     "CheckBox", "ImageView",
                                    "TextAtlas",  "TextBMFont",  "Text",       "LoadingBar", "TextField", "Slider",
                                    "Layout",     "ScrollView",  "ListView",   "PageView",   "Widget",   "Label"};

// The node levels of the JSON path being built now, nested files included.
int jsonNodeDepth = 0;

// A refused text logs the parser's code, then the reason.
bool parseSceneText(rapidjson::Document& document, const std::string& text, const std::string& source) {
    utils::JsonParseFailure failure;
    // On false the document holds no usable scene, and callers must not go on to read members from
    // it.
    if (utils::parseJsonText(document, text, source, failure)) return true;
    log("GetParseError %d\n", failure.code);
    log("%s", failure.detail.c_str());
    return false;
}

}  // namespace

// The keys are the "classname" values of node entries. The widget names all share one loader,
// which finds the actual class in the options. The loaders hold a pointer to this object, so they
// must not outlive it.
void QWLoader::initNodeTypeLoaders() {
    auto add = [this](const std::string& type, NodeLoader loader) { _nodeTypeLoaders.emplace(type, std::move(loader)); };
    add("Node", [this](const rapidjson::Value& o) { return loadSimpleNode(o); });
    add("SubGraph", [this](const rapidjson::Value& o) { return loadSubGraph(o); });
    add("Sprite", [this](const rapidjson::Value& o) { return loadSprite(o); });
    add("Particle", [this](const rapidjson::Value& o) { return loadParticle(o); });
    add("TMXTiledMap", [this](const rapidjson::Value& o) { return loadTmxMap(o); });
    for (const char* type : kWidgetTypes) add(type, [this](const rapidjson::Value& o) { return loadWidget(o); });
    _componentTypeLoaders.emplace("ComAudio", [this](const rapidjson::Value& o) { return loadComAudio(o); });
}

// An exact comparison, letter case included; a name that is not listed can still be a custom
// widget type.
bool QWLoader::isWidgetType(const std::string& type) const {
    return std::any_of(std::begin(kWidgetTypes), std::end(kWidgetTypes), [&](const char* t) { return type == t; });
}

// Finds out by having the factory make an object of that name and testing its class, so each call
// creates an instance if the name is known. An unknown name gives null, which the cast turns into
// false. loadWidget asks this only after isWidgetType has said no.
bool QWLoader::isCustomWidgetType(const std::string& type) const {
    return dynamic_cast<ui::Widget*>(ObjectFactory::getInstance()->createObject(type)) != nullptr;
}

// Sets up the state that the loaders of one file read (folder, version, GUI reader path, files in
// progress) and puts it back afterwards. The list of files is shared with the binary path, so the
// nesting limit counts files of both formats together.
Node* QWLoader::createNodeFromJsonFile(const std::string& fileName) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fileName);
    // A name that could not be resolved gives an empty path. Empty paths are never put in the
    // list, so such a name is not mistaken for a file that nests itself.
    if (std::find(_filesInProgress.begin(), _filesInProgress.end(), fullPath) != _filesInProgress.end()) {
        log("QWLoader: the scene file %s nests itself; the entry is skipped", fileName.c_str());
        return nullptr;
    }
    if (_filesInProgress.size() >= static_cast<size_t>(kMaxProjectDepth)) {
        log("QWLoader: the scene file %s is nested %d files deep, the most that is followed; the entry is skipped",
            fileName.c_str(), kMaxProjectDepth);
        return nullptr;
    }
    const size_t slash = fileName.rfind('/');
    // Keeps the final slash so that names can be appended directly: "ui/menu.json" gives "ui/",
    // and "menu.json" gives an empty folder.
    const std::string directory = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);

    // A nested file gives the outer one its folder and version back, so the outer file's later
    // names resolve where they belong.
    quillwork::GUIReader* gui = quillwork::GUIReader::getInstance();
    const std::string outerDirectory = _jsonDirectory, outerVersion = _jsonEditorVersion, outerGuiPath = gui->getFilePath();
    // The GUI reader keeps a path of its own beside _jsonDirectory. Both have to be set and
    // restored together, or widgets and sprites of one scene would be working from different
    // folders.
    gui->setFilePath(directory);
    _jsonDirectory = directory;
    if (!fullPath.empty()) _filesInProgress.push_back(fullPath);
    // The state is restored whether this gives a node or null, so nothing between the saving above
    // and the restoring below may return early.
    Node* node = loadNodeWithFile(fileName);
    if (!fullPath.empty()) _filesInProgress.pop_back();
    _jsonDirectory = outerDirectory;
    // The version is saved here but replaced in loadNodeWithContent. Without this line the
    // children still to come in the outer file would be placed by the nested file's version.
    _jsonEditorVersion = outerVersion;
    gui->setFilePath(outerGuiPath);
    return node;
}

Node* QWLoader::loadNodeWithFile(const std::string& fileName) {
    const std::string content = FileUtils::getInstance()->getStringFromFile(fileName);
    Node* node = loadNodeWithContent(content, fileName);
    // The file's timeline is built and kept now, so that createTimeline for the file finds it.
    // The cache reads the text again (a file that is no JSON is named twice): on a first load of
    // a 274 KB scene of 500 nodes that is 15.0 M instructions beside the 24.5 M of the nodes'
    // load (callgrind); later loads find the timeline kept and read the text once. The game's
    // own scenes are binary.
    quillwork::timeline::ActionTimelineCache::getInstance()->loadActionFromJsonContent(fileName, content);
    return node;
}

// The order is fixed: the version first, because loadNode uses it to place children; then the
// sheets, because loadSprite looks for a frame by name before it tries a file; then the nodes.
Node* QWLoader::loadNodeWithContent(const std::string& content, const std::string& source) {
    rapidjson::Document document;
    if (!parseSceneText(document, content, source.empty() ? std::string("QWLoader: the JSON scene") : source)) {
        return nullptr;
    }
    quillwork::JsonValueHelper* json = jsonHelper();
    _jsonEditorVersion = jsonText(document, "quillonVersion");
    const int sheets = json->getArrayMemberCount(document, "textures");
    for (int i = 0; i < sheets; ++i) {
        // The two arrays are paired by index, so image 2 belongs to sheet 2. A sheet name that
        // fails the check skips its image as well, while an image name that fails it still lets
        // the sheet load through the call without an image.
        const std::string plist = json->getStringFromMemberArray(document, "textures", i, "");
        const std::string image = json->getStringFromMemberArray(document, "texturesPng", i, "");
        if (!utils::isSafeRelativePath(plist)) continue;
        if (utils::isSafeRelativePath(image)) {
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_jsonDirectory + plist, _jsonDirectory + image);
        } else {
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_jsonDirectory + plist);
        }
    }
    return loadNode(json->getMemberValue(document, "nodeTree"));
}

// The JSON counterpart of nodeWithFlatBuffers: one node, then its components, then its children by
// recursion. The entry gives the type, its "options" member goes to the loader of that type, and
// "children" is read from the entry itself and not from the options.
Node* QWLoader::loadNode(const rapidjson::Value& json) {
    // Opened before the budget is used, so that the outermost node starts the count afresh. A
    // nested file is loaded while its parent's scope is still open and adds to the same count.
    const LoadScope scope(*this);
    if (!takeNodeFromBudget()) return nullptr;
    if (jsonNodeDepth >= kMaxNodeDepth) {
        log("QWLoader: the scene's nodes are nested deeper than %d; the rest is skipped", kMaxNodeDepth);
        return nullptr;
    }
    // Counts this level until the method returns, whichever way it leaves. The check above comes
    // first, so a refused level is not counted.
    struct Depth {
        Depth() { ++jsonNodeDepth; }
        ~Depth() { --jsonNodeDepth; }
    } depth;
    quillwork::JsonValueHelper* helper = jsonHelper();
    const std::string type = jsonText(json, "classname");
    Node* node = nullptr;
    const rapidjson::Value& options = helper->getMemberValue(json, "options");
    auto loader = _nodeTypeLoaders.find(type);
    if (loader != _nodeTypeLoaders.end()) node = loader->second(options);
    // Stands before the message below. Otherwise a refused load would report an unsupported type
    // at each level on its way out.
    if (loadBudgetSpent()) return nullptr;
    if (node) {
        const int components = helper->getArrayMemberCount(options, "components");
        for (int i = 0; i < components; ++i) {
            // A component of an unknown type comes back null and is left out; the node and its
            // other components are kept.
            if (Component* component = loadComponent(helper->getMemberArrayItem(options, "components", i))) node->addComponent(component);
        }
    }
    if (!node) {
        // Reached for an unknown type and also when a known loader gave nothing, for instance a
        // particle entry whose file name was refused. The children are dropped with the node in
        // both cases.
        log("Not supported NodeType: %s", type.c_str());
        return nullptr;
    }
    const int children = helper->getArrayMemberCount(json, "children");
    for (int i = 0; i < children; ++i) {
        Node* child = loadNode(helper->getMemberArrayItem(json, "children", i));
        if (loadBudgetSpent()) return nullptr;
        if (!child) continue;
        // The same attachment rules as on the binary path: pages have to be layouts and list items
        // have to be widgets, and other children of these two parents are left out.
        if (auto* pageView = dynamic_cast<ui::PageView*>(node)) {
            if (auto* page = dynamic_cast<ui::Layout*>(child)) pageView->addPage(page);
        } else if (auto* listView = dynamic_cast<ui::ListView*>(node)) {
            if (auto* item = dynamic_cast<ui::Widget*>(child)) listView->pushBackCustomItem(item);
        } else {
            auto* widgetChild = dynamic_cast<ui::Widget*>(child);
            auto* widgetParent = dynamic_cast<ui::Widget*>(node);
            // Files of older editors placed a plain widget's children from its anchor.
            if (_jsonEditorVersion != "3.x" && widgetChild && widgetParent && !dynamic_cast<ui::Layout*>(node)) {
                // A percent position is shifted in both of its forms. With the parent's anchor at
                // (0.5, 0.5), a child at (0.2, 0.3) percent goes to (0.7, 0.8), and its position
                // in points moves by the same anchor in points.
                if (widgetChild->getPositionType() == ui::Widget::PositionType::PERCENT) {
                    const Vec2 percent = widgetChild->getPositionPercent();
                    const Vec2 anchor = widgetParent->getAnchorPoint();
                    widgetChild->setPositionPercent(Vec2(percent.x + anchor.x, percent.y + anchor.y));
                    const Vec2 inPoints = widgetParent->getAnchorPointInPoints();
                    widgetChild->setPosition(Vec2(widgetChild->getPositionX() + inPoints.x, widgetChild->getPositionY() + inPoints.y));
                } else {
                    const Size size = widgetParent->getContentSize();
                    const Vec2 anchor = widgetParent->getAnchorPoint();
                    // Moves the origin from the parent's anchor to its corner. In a parent of 200
                    // by 100 with its anchor at (0.5, 0.5), a child saved at (10, -20) ends up at
                    // (110, 30).
                    widgetChild->setPosition(Vec2(widgetChild->getPositionX() + size.width * anchor.x,
                                                  widgetChild->getPositionY() + size.height * anchor.y));
                }
            }
            node->addChild(child);
        }
    }
    return node;
}

// Looks the loader up by "componentType" and passes it the whole component entry. An unknown type
// gives null without a log line.
Component* QWLoader::loadComponent(const rapidjson::Value& json) {
    auto loader = _componentTypeLoaders.find(jsonText(json, "componentType"));
    return loader == _componentTypeLoaders.end() ? nullptr : loader->second(json);
}

// Values equal to the default are not set, so the node keeps what its class or its nested file
// gave it. This matters for loadSubGraph, where the node arrives already filled: a member missing
// from the entry must not wipe out the nested root's own value.
void QWLoader::initNode(Node* node, const rapidjson::Value& options) {
    quillwork::JsonValueHelper* json = jsonHelper();
    const float x = json->getFloatMember(options, "x"), y = json->getFloatMember(options, "y");
    // Position, anchor, size and colour are set as a whole when any part differs from its default.
    // A width of 100 without a height therefore gives the size (100, 0).
    if (x != 0 || y != 0) node->setPosition(Vec2(x, y));
    const float scaleX = json->getFloatMember(options, "scaleX", 1), scaleY = json->getFloatMember(options, "scaleY", 1);
    if (scaleX != 1) node->setScaleX(scaleX);
    if (scaleY != 1) node->setScaleY(scaleY);
    const float rotation = json->getFloatMember(options, "rotation");
    if (rotation != 0) node->setRotation(rotation);
    const float skewRotationX = json->getFloatMember(options, "rotationSkewX");
    const float skewRotationY = json->getFloatMember(options, "rotationSkewY");
    if (skewRotationX != 0) node->setRotationSkewX(skewRotationX);
    if (skewRotationY != 0) node->setRotationSkewY(skewRotationY);
    const float skewX = json->getFloatMember(options, "skewX"), skewY = json->getFloatMember(options, "skewY");
    if (skewX != 0) node->setSkewX(skewX);
    if (skewY != 0) node->setSkewY(skewY);
    const float anchorX = json->getFloatMember(options, "anchorPointX", 0.5f);
    const float anchorY = json->getFloatMember(options, "anchorPointY", 0.5f);
    if (anchorX != 0.5f || anchorY != 0.5f) node->setAnchorPoint(Vec2(anchorX, anchorY));
    const float width = json->getFloatMember(options, "width"), height = json->getFloatMember(options, "height");
    if (width != 0 || height != 0) node->setContentSize(Size(width, height));
    const int zOrder = json->getIntMember(options, "ZOrder");
    if (zOrder != 0) node->setLocalZOrder(zOrder);
    // As the editor wrote it: a node without "visible" is hidden.
    if (!json->getBoolMember(options, "visible")) node->setVisible(false);
    // Only the lowest eight bits count, so 256 makes the node fully transparent and 511 is the
    // same as 255.
    const int opacity = json->getIntMember(options, "opacity", 255) & 0xFF;
    if (opacity != 255) node->setOpacity(static_cast<uint8_t>(opacity));
    const uint8_t red = lowByte(json->getIntMember(options, "colorR", 255));
    const uint8_t green = lowByte(json->getIntMember(options, "colorG", 255));
    const uint8_t blue = lowByte(json->getIntMember(options, "colorB", 255));
    if (red != 255 || green != 255 || blue != 255) node->setColor(Color3B(red, green, blue));
    // The tag and the timeline data are set every time, so they replace those of a nested root.
    // The action tag is stored in the user object, and other code must not put something else
    // there if the tag is still needed.
    node->setTag(json->getIntMember(options, "tag"));
    node->setUserObject(quillwork::timeline::ActionTimelineData::create(json->getIntMember(options, "actionTag")));
}

// Serves "Node" entries, which have nothing beyond the common properties.
Node* QWLoader::loadSimpleNode(const rapidjson::Value& options) {
    Node* node = Node::create();
    if (node) initNode(node, options);
    return node;
}

// An empty file name gives a plain node, so the entry can still group its children. A name that is
// refused or cannot be loaded gives null, and loadNode drops the branch. Unlike a project entry on
// the binary path, the nested file's timeline is not started on the node here.
Node* QWLoader::loadSubGraph(const rapidjson::Value& options) {
    const std::string name = jsonText(options, "fileName");
    Node* node = nullptr;
    if (!name.empty()) {
        // A nested file is named relative to the resource folders; one that climbs out is missing.
        if (utils::isSafeRelativePath(name) && takeFileFromBudget(name)) node = createNode(name);
    } else {
        node = Node::create();
    }
    // Runs after the nested file is loaded, so the entry's settings go over those of the nested
    // root.
    if (node) initNode(node, options);
    return node;
}

Node* QWLoader::loadSprite(const rapidjson::Value& options) {
    Sprite* sprite = nullptr;
    if (jsonHelper()->hasMember(options, "fileName")) {
        const std::string name = jsonText(options, "fileName");
        // A frame from a loaded sheet wins over a file of the same name. The name needs no path
        // check here, since it is only a key in the cache.
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            sprite = Sprite::createWithSpriteFrame(frame);
        } else if (utils::isSafeRelativePath(name)) {
            // Files are taken from the scene's folder: with "ui/" and "hero.png" this opens
            // "ui/hero.png".
            sprite = Sprite::create(_jsonDirectory + name);
        }
        // Also reached when a name was given but its file could not be used. The sprite without a
        // texture keeps the entry's place in the tree, so its children and properties are not lost
        // with the picture.
        if (!sprite) {
            sprite = Sprite::create();
            log("filePath is empty. Create a sprite with no texture");
        }
    } else {
        sprite = Sprite::create();
    }
    if (!sprite) return nullptr;
    initNode(sprite, options);
    if (jsonHelper()->getBoolMember(options, "flipX")) sprite->setFlippedX(true);
    if (jsonHelper()->getBoolMember(options, "flipY")) sprite->setFlippedY(true);
    return sprite;
}

// There is no substitute for a missing effect: a name that is refused or a file that gives no
// system returns null, and loadNode drops the entry with its children.
Node* QWLoader::loadParticle(const rapidjson::Value& options) {
    const std::string plist = jsonText(options, "plistFile");
    ParticleSystemQuad* system = utils::isSafeRelativePath(plist) ? ParticleSystemQuad::create(plist) : nullptr;
    if (!system) return nullptr;
    // Set after creation, so the count in the scene replaces the one from the effect file.
    system->setTotalParticles(jsonHelper()->getIntMember(options, "particleNum"));
    initNode(system, options);
    return system;
}

// A map file takes precedence over map text stored in the scene. If the file name is refused the
// result is null, even when the text is there. The text is used only together with a resource path
// that passes the same check.
Node* QWLoader::loadTmxMap(const rapidjson::Value& options) {
    const std::string tmxFile = jsonText(options, "tmxFile");
    const std::string tmxString = jsonText(options, "tmxString");
    const std::string resourcePath = jsonText(options, "resourcePath");
    if (!tmxFile.empty()) return utils::isSafeRelativePath(tmxFile) ? TMXTiledMap::create(tmxFile) : nullptr;
    if (!tmxString.empty() && !resourcePath.empty() && utils::isSafeRelativePath(resourcePath)) {
        return TMXTiledMap::createWithXML(tmxString, resourcePath);
    }
    return nullptr;
}

// The class comes from "classname" inside the options, not from the entry's own type, and an
// options object without it gives null. Names in the built-in list get the reader named after
// them; other names have to be custom widget classes and borrow the reader of the class they
// derive from.
Node* QWLoader::loadWidget(const rapidjson::Value& options) {
    quillwork::JsonValueHelper* json = jsonHelper();
    if (!json->hasMember(options, "classname")) return nullptr;
    const std::string name = jsonText(options, "classname");
    quillwork::GUIReader::getInstance();  // the widget classes and readers by name
    ObjectFactory* factory = ObjectFactory::getInstance();
    std::unique_ptr<quillwork::WidgetPropertiesReader0300> properties(new quillwork::WidgetPropertiesReader0300());
    ui::Widget* widget = nullptr;
    if (isWidgetType(name)) {
        // Class and reader both follow the current name: "Panel" makes a "Layout" and fills it
        // with "LayoutReader".
        const std::string current = getLegacyWidgetClassName(name);
        widget = dynamic_cast<ui::Widget*>(factory->createObject(current));
        auto* reader = dynamic_cast<quillwork::WidgetReaderProtocol*>(factory->createObject(current + "Reader"));
        // Without a reader the widget is still returned, just with none of its saved properties
        // applied.
        if (widget && reader) properties->applyReaderJsonProperties(reader, widget, options);
    } else if (isCustomWidgetType(name)) {
        widget = dynamic_cast<ui::Widget*>(factory->createObject(name));
        // The reader is chosen from the object and not from its name: a custom class derived from
        // Button is filled by "ButtonReader".
        auto* reader = dynamic_cast<quillwork::WidgetReaderProtocol*>(factory->createObject(getReaderClassNameForWidget(widget)));
        if (widget && reader) {
            properties->applyReaderJsonProperties(reader, widget, options);
            // No custom property is the common case: the widget gets a null document, unlogged. One
            // that is there is parsed, an empty one too (its parse error is logged).
            rapidjson::Document document;
            if (json->hasMember(options, "customProperty")) {
                parseSceneText(document, jsonText(options, "customProperty"),
                               "QWLoader: the custom property of a " + name);
            }
            // Called after the reader has set the ordinary properties, so the custom ones can
            // build on them or replace them.
            properties->applyCustomJsonProperties(name, widget, document);
        } else {
            log("Widget or WidgetReader doesn't exists!!!  Please check your protocol buffers file.");
        }
    }
    if (!widget) return nullptr;
    // Widgets do not go through initNode. Their common properties are the reader's work, and only
    // the rotation and skew values and the action tag are added here, after it.
    const float skewRotationX = json->getFloatMember(options, "rotationSkewX");
    const float skewRotationY = json->getFloatMember(options, "rotationSkewY");
    const float skewX = json->getFloatMember(options, "skewX"), skewY = json->getFloatMember(options, "skewY");
    if (skewRotationX != 0) widget->setRotationSkewX(skewRotationX);
    if (skewRotationY != 0) widget->setRotationSkewY(skewRotationY);
    if (skewX != 0) widget->setSkewX(skewX);
    if (skewY != 0) widget->setSkewY(skewY);
    widget->setUserObject(quillwork::timeline::ActionTimelineData::create(json->getIntMember(options, "actionTag")));
    return widget;
}

// Fills a sound component from the component entry itself. The name is set even if the file is
// refused, so the component can still be found by it.
Component* QWLoader::loadComAudio(const rapidjson::Value& options) {
    quillwork::ComAudio* audio = quillwork::ComAudio::create();
    if (!audio) return nullptr;
    quillwork::JsonValueHelper* json = jsonHelper();
    audio->setName(jsonText(options, "componentName"));
    // A missing member reads as false, so the entry has to say that the component is enabled.
    audio->setEnabled(json->getBoolMember(options, "componentEnabled"));
    // As in the binary route: only a file inside the resource folders is a sound to play.
    const std::string file = jsonText(options, "comAudioFilePath");
    // A refused name leaves the component in place without a file, and the node keeps it with its
    // other settings.
    if (utils::isSafeRelativePath(file)) audio->setFile(file);
    audio->setLoop(json->getBoolMember(options, "comAudioloop"));
    return audio;
}

}  // namespace quillon
