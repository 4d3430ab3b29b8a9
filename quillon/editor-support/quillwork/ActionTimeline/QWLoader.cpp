/*
 * Builds a node tree from binary scene bytes, and picks by file suffix between that route and the
 * JSON one. A file or a buffer is verified whole first, then checked against the build id, then
 * its sprite sheets are loaded, and only then does a recursive walk turn each entry into a node
 * and attach its children. Nested project files re-enter the same walk, so the node depth, the
 * list of files in progress, the callback handler stack and the load budget live in the loader and
 * run on across files. Each of these has to be put back when a level ends, or the next load starts
 * from stale state.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"

#include <flatbuffers/flatbuffers.h>

#include <algorithm>

#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineCache.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLWidgetCallBackHandlerProtocol.h"
#include "quillon/editor-support/quillwork/QLComAudio.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLBoneNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLButtonReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLCheckBoxReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLComAudioReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLImageViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLayoutReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLoadingBarReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLProjectNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSingleNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSkeletonNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSpriteReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLScrollViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLListViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLPageViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSliderReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextAtlasReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextBMFontReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextFieldReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLArmatureNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLGameMapReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLGameNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLight3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLParticle3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLParticleReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSprite3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLUserCameraReader.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UICheckBox.h"
#include "quillon/ui/UIImageView.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UILoadingBar.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIScrollView.h"
#include "quillon/ui/UISlider.h"
#include "quillon/ui/UIText.h"
#include "quillon/ui/UITextAtlas.h"
#include "quillon/ui/UITextBMFont.h"
#include "quillon/ui/UITextField.h"
#include "quillon/ui/UIWidget.h"

namespace quillon {

namespace {

// The reader registered for an entry's kind, or null.
quillwork::NodeReaderProtocol* loaderReaderFor(const qwb::NodeTree* entry) {
    // A custom class name that is present and not empty replaces the plain one before the lookup.
    // An entry of class "Label" becomes "Text" and so asks the factory for "TextReader", while a
    // custom class "Hero" asks for "HeroReader".
    std::string className = entry->classname() ? entry->classname()->str() : std::string();
    if (entry->customClassName() && entry->customClassName()->size() > 0) className = entry->customClassName()->str();
    Ref* object = ObjectFactory::getInstance()->createObject(QWLoader::getLegacyWidgetClassName(className) + "Reader");
    // The cast also gives null when the factory hands back null or an object that is no node
    // reader, so callers need just one null test.
    return dynamic_cast<quillwork::NodeReaderProtocol*>(object);
}

// Null means that the entry carries no options at all. The bytes are not checked here:
// verifyNodeTree passes this same pointer to the reader's check before the building pass uses it
// again.
const flatbuffers::Table* loaderOptionsData(const qwb::NodeTree* entry) {
    return entry->options() ? quillwork::asTable(entry->options()->data()) : nullptr;
}

}  // namespace

QWLoader::LoadScope::LoadScope(QWLoader& loader) : _loader(loader) {
    // The test sees the count as it was before this scope. Only a scope opened at 0 resets the
    // counters; one opened at 1 or more belongs to a load already running, such as a child entry
    // or a nested file, and keeps adding to the same totals.
    if (_loader._openLoads++ > 0) return;
    _loader._loadNodes = 0;
    _loader._loadFiles = 0;
    _loader._loadBudgetSpent = false;
}

std::string QWLoader::loadBudgetWhere() const {
    if (_filesInProgress.empty()) return "in memory";
    if (_filesInProgress.size() == 1) return _filesInProgress.front();
    return _filesInProgress.front() + " (in " + _filesInProgress.back() + ")";
}

// Has to be called inside a LoadScope, because the outermost scope is what zeroes the count. Entry
// 65536 is still accepted and entry 65537 spends the budget; after that the first test answers
// false, so the message is logged once per load.
bool QWLoader::takeNodeFromBudget() {
    if (_loadBudgetSpent) return false;
    if (++_loadNodes <= kMaxLoadNodes) return true;
    _loadBudgetSpent = true;
    log("QWLoader: the scene %s builds more than %d nodes, its nested files included; the load is refused",
        loadBudgetWhere().c_str(), kMaxLoadNodes);
    return false;
}

// Shares the spent flag with the node budget, so running out of either one stops both. File 1024
// is still accepted and file 1025 is refused.
bool QWLoader::takeFileFromBudget(const std::string& name) {
    if (_loadBudgetSpent) return false;
    if (++_loadFiles <= kMaxLoadFiles) return true;
    _loadBudgetSpent = true;
    log("QWLoader: the scene %s loads more than %d nested files (the last %s); the load is refused",
        loadBudgetWhere().c_str(), kMaxLoadFiles, name.c_str());
    return false;
}

QWLoader* QWLoader::getInstance() {
    // Held through a pointer that is never deleted, so no destructor runs at program exit.
    static QWLoader* instance = new QWLoader();
    return instance;
}

QWLoader::QWLoader() {
    // Makes sure every reader's name is there whenever the loader exists; a reader that is not part
    // of this program stays absent, and its entries are skipped.
    const std::pair<const char*, ObjectFactory::Instance> readers[] = {
        {"NodeReader", &quillwork::NodeReader::createInstance},
        {"SingleNodeReader", &quillwork::SingleNodeReader::createInstance},
        {"SpriteReader", &quillwork::SpriteReader::createInstance},
        {"ParticleReader", &quillwork::ParticleReader::createInstance},
        {"GameMapReader", &quillwork::GameMapReader::createInstance},
        {"ButtonReader", &quillwork::ButtonReader::createInstance},
        {"CheckBoxReader", &quillwork::CheckBoxReader::createInstance},
        {"ImageViewReader", &quillwork::ImageViewReader::createInstance},
        {"TextBMFontReader", &quillwork::TextBMFontReader::createInstance},
        {"TextReader", &quillwork::TextReader::createInstance},
        {"TextFieldReader", &quillwork::TextFieldReader::createInstance},
        {"TextAtlasReader", &quillwork::TextAtlasReader::createInstance},
        {"LoadingBarReader", &quillwork::LoadingBarReader::createInstance},
        {"SliderReader", &quillwork::SliderReader::createInstance},
        {"LayoutReader", &quillwork::LayoutReader::createInstance},
        {"ScrollViewReader", &quillwork::ScrollViewReader::createInstance},
        {"PageViewReader", &quillwork::PageViewReader::createInstance},
        {"ListViewReader", &quillwork::ListViewReader::createInstance},
        {"ArmatureNodeReader", &ArmatureNodeReader::createInstance},
        {"Node3DReader", &quillwork::Node3DReader::createInstance},
        {"Sprite3DReader", &quillwork::Sprite3DReader::createInstance},
        {"UserCameraReader", &quillwork::UserCameraReader::createInstance},
        {"Particle3DReader", &quillwork::Particle3DReader::createInstance},
        {"GameNode3DReader", &quillwork::GameNode3DReader::createInstance},
        {"Light3DReader", &quillwork::Light3DReader::createInstance},
        {"BoneNodeReader", &BoneNodeReader::createInstance},
        {"SkeletonNodeReader", &SkeletonNodeReader::createInstance},
        // Not a reader: the component of JSON scenes' "ComAudio" entries, made by name too.
        {"ComAudio", &quillwork::ComAudio::createInstance},
    };
    // The names have to equal the key that loaderReaderFor builds, the class name after legacy
    // renaming plus "Reader". An entry whose key is not known to the factory gets no reader and is
    // dropped with its children.
    for (const auto& reader : readers) ObjectFactory::TypeEntry(reader.first, reader.second);
    // Fills the lookup tables of the JSON path, which have to be there before the first JSON node
    // is loaded.
    initNodeTypeLoaders();
}

// Gives the text after the last dot, in its own letter case: "ui/menu.v2.qwb" gives "qwb" and
// "menu." gives an empty string. A name with no dot comes back whole, so a file called just "json"
// counts as JSON.
std::string QWLoader::getFileSuffix(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(dot + 1);
}

// The comparison is exact, so "QWB" or "Json" matches nothing and gives null without a log line.
// JSON SubGraph entries come through here as well, which is how a JSON scene can nest a binary
// one.
Node* QWLoader::createNode(const std::string& fileName) {
    const std::string suffix = getFileSuffix(fileName);
    if (suffix == "qwb") return getInstance()->createNodeWithBinaryFile(fileName);
    if (suffix == "json" || suffix == "QwJson") return getInstance()->createNodeFromJsonFile(fileName);
    return nullptr;
}

// Uses the same suffix rules as createNode, so a file name that selects a node route selects the
// timeline of the same format.
quillwork::timeline::ActionTimeline* QWLoader::createTimeline(const std::string& fileName) {
    const std::string suffix = getFileSuffix(fileName);
    auto* cache = quillwork::timeline::ActionTimelineCache::getInstance();
    if (suffix == "qwb") return cache->createActionFromBinaryFile(fileName);
    if (suffix == "json" || suffix == "QwJson") return cache->createActionFromJsonFile(fileName);
    return nullptr;
}

// Maps the names of older scenes to the current ones. Current names pass through unchanged, so
// applying it twice does no harm, and callers may append "Reader" to the result directly.
std::string QWLoader::getLegacyWidgetClassName(const std::string& name) {
    if (name == "Panel") return "Layout";
    if (name == "TextArea" || name == "Label") return "Text";
    if (name == "TextButton") return "Button";
    if (name == "LabelAtlas") return "TextAtlas";
    if (name == "LabelBMFont") return "TextBMFont";
    return name;
}

// The first cast that succeeds wins. A class that derives from another one in this list has to be
// tested before it, or its objects would get the base class's reader; keep that in mind when
// adding or moving a line. A null widget gives an empty name.
std::string QWLoader::getReaderClassNameForWidget(ui::Widget* widget) {
    if (!widget) return std::string();
    if (dynamic_cast<ui::Button*>(widget)) return "ButtonReader";
    if (dynamic_cast<ui::CheckBox*>(widget)) return "CheckBoxReader";
    if (dynamic_cast<ui::ImageView*>(widget)) return "ImageViewReader";
    if (dynamic_cast<ui::TextAtlas*>(widget)) return "TextAtlasReader";
    if (dynamic_cast<ui::TextBMFont*>(widget)) return "TextBMFontReader";
    if (dynamic_cast<ui::Text*>(widget)) return "TextReader";
    if (dynamic_cast<ui::LoadingBar*>(widget)) return "LoadingBarReader";
    if (dynamic_cast<ui::Slider*>(widget)) return "SliderReader";
    if (dynamic_cast<ui::TextField*>(widget)) return "TextFieldReader";
    if (dynamic_cast<ui::PageView*>(widget)) return "PageViewReader";
    if (dynamic_cast<ui::ListView*>(widget)) return "ListViewReader";
    if (dynamic_cast<ui::ScrollView*>(widget)) return "ScrollViewReader";
    if (dynamic_cast<ui::Layout*>(widget)) return "LayoutReader";
    return "WidgetReader";
}

Node* QWLoader::createNodeWithBinaryFile(const std::string& fileName) {
    return createNodeWithBinaryFile(fileName, nullptr);
}

Node* QWLoader::createNodeWithBinaryFile(const std::string& fileName, const LoadCallback& callback) {
    return nodeWithFlatBuffersFile(fileName, callback);
}

Node* QWLoader::nodeWithFlatBuffersFile(const std::string& fileName, const LoadCallback& callback) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fileName);
    Data data;
    // An unresolved path or a missing file leaves the data null, so both end in the same failure
    // message as a file that cannot be read.
    if (!fullPath.empty() && files->isFileExist(fullPath)) data = files->getDataFromFile(fullPath);
    if (data.isNull()) {
        log("QWLoader::nodeWithFlatBuffersFile - failed read file: %s", fileName.c_str());
        return nullptr;
    }
    // The resolved path, not the name as given, becomes the key in the list of files in progress.
    // Nested entries are compared by resolved path too, so two spellings of one file are
    // recognised as the same.
    return nodeWithVerifiedScene(data, fullPath, callback, false);
}

Node* QWLoader::createNode(const Data& data, const LoadCallback& callback) {
    if (data.isNull()) return nullptr;
    // The empty key says that these bytes belong to no known file. They are then not entered in
    // the list of files in progress, and messages call them "in memory".
    return getInstance()->nodeWithVerifiedScene(data, std::string(), callback, true);
}

Node* QWLoader::nodeWithVerifiedScene(const Data& data, const std::string& fileKey, const LoadCallback& callback,
                                      bool logTextureCount) {
    // Nothing of the file is read before all of it, every entry's own options table included, is
    // known to lie inside the bytes.
    flatbuffers::Verifier verifier(data.getBytes(), static_cast<size_t>(data.getSize()), kSceneVerifierDepth);
    // The order of the two tests matters. The general check proves that the scene's own tables lie
    // inside the buffer, and only after that may verifyNodeTree follow them to the options tables,
    // which are stored as plain bytes that the general check does not look into.
    if (!qwb::VerifySceneFileBuffer(verifier) ||
        !verifyNodeTree(qwb::GetSceneFile(data.getBytes())->nodeTree(), verifier)) {
        log("QWLoader: the scene file %s is damaged (it failed verification, or its nodes nest deeper than %d)",
            fileKey.empty() ? "in memory" : fileKey.c_str(), kMaxNodeDepth);
        return nullptr;
    }
    const qwb::SceneFile* scene = qwb::GetSceneFile(data.getBytes());
    // A file that carries no version is accepted; one that carries a version has to match the
    // loader's build id exactly. The check stands before the sheets so that a refused file leaves
    // nothing in the sprite frame cache.
    if (scene->version() && scene->version()->str() != _qwBuildID) {
        logError("Assert failed: %s", buildIdMessage(scene->version()->str()).c_str());
        return nullptr;
    }
    const auto* textures = scene->textures();
    if (logTextureCount) log("textureSize = %d", textures ? static_cast<int>(textures->size()) : 0);
    // The sheets have to be in the frame cache before the nodes are built, since readers may look
    // frames up by name. A scene with no sheet list simply skips this.
    if (textures) {
        for (const flatbuffers::String* plist : *textures) {
            // Sheets are named relative to the resource folders; others are not followed.
            if (utils::isSafeRelativePath(plist->str())) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist->str());
        }
    }

    // A scene's sky box reaches the cameras of that scene and its nested files only: the slot is
    // emptied when the outermost load starts and when it ends.
    const bool outermost = _filesInProgress.empty();
    if (outermost) quillwork::GameNode3DReader::clearSkyBoxBrush();
    // Pushed here and popped after the build. The code between the two must not return early, or
    // the path would stay listed and later loads would take the file for one that nests itself.
    if (!fileKey.empty()) _filesInProgress.push_back(fileKey);
    // Handlers of the outer file stay below this mark. Widgets of a nested file can therefore bind
    // to an outer handler until a handler of their own is pushed, and the pop afterwards removes
    // just the ones this scene added.
    const ssize_t handlerDepth = _callbackHandlerStack.size();
    Node* node = nodeWithFlatBuffers(scene->nodeTree(), callback);
    popCallbackHandlersTo(handlerDepth);
    if (!fileKey.empty()) _filesInProgress.pop_back();
    if (outermost) quillwork::GameNode3DReader::clearSkyBoxBrush();
    return node;
}

// Walks the tree before anything is built and stops at the first entry that fails. The choice by
// class name has to stay in step with nodeWithFlatBuffers: if the two picked different readers for
// an entry, its options would be checked as one kind and read as another. An entry with no reader
// passes, since the build skips it and never reads its options.
bool QWLoader::verifyNodeTree(const qwb::NodeTree* entry, flatbuffers::Verifier& verifier) {
    if (!entry) return true;
    const std::string className = entry->classname() ? entry->classname()->str() : std::string();
    const flatbuffers::Table* options = loaderOptionsData(entry);
    bool ok = true;
    if (className == "ProjectNode") {
        ok = quillwork::ProjectNodeReader::getInstance()->verifyOptions(verifier, options);
    } else if (className == "SimpleAudio") {
        ok = quillwork::ComAudioReader::getInstance()->verifyOptions(verifier, options);
    } else if (quillwork::NodeReaderProtocol* reader = loaderReaderFor(entry)) {
        ok = reader->verifyOptions(verifier, options);
    }
    if (!ok) return false;
    if (const auto* children = entry->children()) {
        for (const qwb::NodeTree* child : *children) {
            // One bad entry refuses the whole scene, not just its own branch.
            if (!verifyNodeTree(child, verifier)) return false;
        }
    }
    return true;
}

// Builds one entry and then, by calling itself, its children. Null tells the caller to leave this
// branch out, or, once the budget is spent, to give up as well.
Node* QWLoader::nodeWithFlatBuffers(const qwb::NodeTree* entry, const LoadCallback& callback) {
    if (!entry) return nullptr;
    // Opened before the budget is touched: for the outermost entry this resets the counters that
    // the next line uses.
    const LoadScope scope(*this);
    if (!takeNodeFromBudget()) return nullptr;
    // The depth is 0 at the outermost entry, so 128 levels are built and the next one is refused.
    // A nested file does not start again at 0: if its project entry sits at depth 10, the nested
    // root is built at depth 11.
    if (_nodeDepth >= kMaxNodeDepth) {
        log("QWLoader: the scene's nodes are nested deeper than %d; the rest is skipped", kMaxNodeDepth);
        return nullptr;
    }
    // Lowers the depth again on every way out of the method, the early returns included.
    struct Depth {
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
        int& depth;
    } depth(_nodeDepth);
    const std::string className = entry->classname() ? entry->classname()->str() : std::string();
    Node* node = nullptr;
    // These two kinds are chosen by the plain class name alone, so a custom class name has no
    // effect on them. Both are built by methods of the loader and not by a looked-up reader.
    if (className == "ProjectNode") {
        node = nodeWithProjectEntry(entry, callback);
    } else if (className == "SimpleAudio") {
        node = nodeWithAudioEntry(entry);
    } else {
        quillwork::NodeReaderProtocol* reader = loaderReaderFor(entry);
        const flatbuffers::Table* options = loaderOptionsData(entry);
        // Every reader reads a table: an entry without one is skipped with its subtree.
        if (reader && options) node = reader->createNodeFromOptions(options);
        if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
            // Bound before the node itself may become the handler below. A widget that is also a
            // handler therefore looks for its own callback in the handler around it, while its
            // children look in it.
            bindCallback(widget->getCallbackName(), widget->getCallbackType(), widget, _rootNode);
        }
        // The newest handler serves the entries built after it until the scene ends. It is not
        // popped when its own subtree is done, so later siblings see it too.
        if (dynamic_cast<quillwork::WidgetCallBackHandlerProtocol*>(node)) {
            _callbackHandlerStack.pushBack(node);
            _rootNode = _callbackHandlerStack.back();
        }
    }
    // Without a node there is nothing to attach children to, so the whole branch is skipped.
    if (!node || loadBudgetSpent()) return nullptr;

    if (const auto* children = entry->children()) {
        for (const qwb::NodeTree* childEntry : *children) {
            // The child comes back with its own subtree finished, before it is attached here.
            Node* child = nodeWithFlatBuffers(childEntry, callback);
            // Tested before the null check, because a null child normally means just one skipped
            // entry, while a spent budget has to end the load at every level.
            if (loadBudgetSpent()) return nullptr;
            if (!child) continue;
            // The kind of the parent decides how a child goes in. Pages have to be layouts and
            // list items have to be widgets; a child of another kind is not attached, though the
            // callback below still receives it.
            if (auto* pageView = dynamic_cast<ui::PageView*>(node)) {
                if (auto* layout = dynamic_cast<ui::Layout*>(child)) pageView->addPage(layout);
            } else if (auto* listView = dynamic_cast<ui::ListView*>(node)) {
                if (auto* widget = dynamic_cast<ui::Widget*>(child)) listView->pushBackCustomItem(widget);
            } else {
                node->addChild(child);
            }
            // The calls run from the leaves up: a grandchild is reported before its parent. The
            // root of the outermost scene is not reported, since it has no parent loop; the caller
            // gets it as the return value.
            if (callback) callback(child);
        }
    }
    return node;
}

// Two kinds of failure are kept apart. With an empty, refused or missing file name the entry
// becomes a plain node, so its options and children still count. When the file is there but nests
// itself, lies too deep, exceeds the budget or cannot be loaded, the result is null and the
// children go too.
Node* QWLoader::nodeWithProjectEntry(const qwb::NodeTree* entry, const LoadCallback& callback) {
    quillwork::ProjectNodeReader* reader = quillwork::ProjectNodeReader::getInstance();
    const flatbuffers::Table* table = loaderOptionsData(entry);
    const auto* options = table ? quillwork::optionsAs<qwb::ProjectNodeOptions>(table) : nullptr;
    const std::string nestedName = options && options->fileName() ? options->fileName()->str() : std::string();

    FileUtils* files = FileUtils::getInstance();
    Node* node = nullptr;
    quillwork::timeline::ActionTimeline* action = nullptr;
    // A nested file is named relative to the resource folders; a name that climbs out of them is
    // treated as missing.
    if (!nestedName.empty() && utils::isSafeRelativePath(nestedName) && files->isFileExist(nestedName)) {
        const std::string fullPath = files->fullPathForFilename(nestedName);
        if (std::find(_filesInProgress.begin(), _filesInProgress.end(), fullPath) != _filesInProgress.end()) {
            log("QWLoader: the project file %s nests itself; the entry is skipped", nestedName.c_str());
            return nullptr;
        }
        // The list holds the outermost file as well. With 16 files in progress the next one is
        // refused, so a scene loaded from disk can have 15 levels of nested files below it.
        if (_filesInProgress.size() >= static_cast<size_t>(kMaxProjectDepth)) {
            log("QWLoader: the project file %s is nested %d files deep, the most that is followed; the entry is skipped",
                nestedName.c_str(), kMaxProjectDepth);
            return nullptr;
        }
        if (!takeFileFromBudget(nestedName)) return nullptr;
        const Data data = files->getDataFromFile(fullPath);
        if (data.isNull()) return nullptr;
        node = nodeWithVerifiedScene(data, fullPath, callback, true);
        if (!node) return nullptr;
        auto* cache = quillwork::timeline::ActionTimelineCache::getInstance();
        // The timeline comes from the bytes already read. What the cache returns is shared by
        // later users of the file, so this node runs a clone and its speed and frame stay its own.
        // A file without a timeline still gives its node.
        if (auto* prototype = cache->loadAnimationWithDataBuffer(data, nestedName)) action = prototype->clone();
    } else {
        node = Node::create();
    }
    if (!node) return nullptr;
    // Applied to the nested root after it is built, so the settings of this entry come on top of
    // those from the nested file.
    reader->applyOptions(node, table);
    if (action) {
        // The options need no null test here: a timeline exists only if a file name was read from
        // them.
        action->setTimeSpeed(options->innerActionSpeed());
        node->runAction(action);
        // Follows runAction, so the timeline already belongs to the node when it is sent to its
        // first frame and paused there.
        action->gotoFrameAndPause(0);
    }
    return node;
}

// Sound is a component and not a node, so a plain node is made to carry it. If the options are
// missing or no component can be made, the bare node is still returned and the children of the
// entry keep their parent.
Node* QWLoader::nodeWithAudioEntry(const qwb::NodeTree* entry) {
    Node* node = Node::create();
    if (!node) return nullptr;
    quillwork::ComAudioReader* reader = quillwork::ComAudioReader::getInstance();
    const flatbuffers::Table* options = loaderOptionsData(entry);
    if (!options) return node;
    if (quillwork::ComAudio* audio = reader->createComponentFromOptions(options)) {
        node->addComponent(audio);
        reader->applyOptions(node, options);
    }
    return node;
}

// The type selects both the lookup in the handler and the kind of listener set on the widget.
// "Click" with the name "onStart" asks for a click callback of that name and adds it as a click
// listener. A null handler, one without the callback protocol, an unknown type and an unknown name
// all end in the log line and false.
bool QWLoader::bindCallback(const std::string& callbackName, const std::string& callbackType, ui::Widget* sender,
                            Node* handler) {
    auto* protocol = dynamic_cast<quillwork::WidgetCallBackHandlerProtocol*>(handler);
    if (protocol && sender) {
        if (callbackType == "Click") {
            if (auto callback = protocol->findClickCallback(callbackName)) {
                sender->addClickEventListener(callback);
                return true;
            }
        } else if (callbackType == "Touch") {
            if (auto callback = protocol->findTouchCallback(callbackName)) {
                sender->addTouchEventListener(callback);
                return true;
            }
        } else if (callbackType == "Event") {
            if (auto callback = protocol->findEventCallback(callbackName)) {
                sender->addGenericEventListener(callback);
                return true;
            }
        }
    }
    log("callBackName %s cannot be found", callbackName.c_str());
    return false;
}

void QWLoader::popCallbackHandlersTo(ssize_t depth) {
    // A scene that pushed no handler changes nothing, and the current handler stays as it was.
    if (_callbackHandlerStack.size() <= depth) return;
    while (_callbackHandlerStack.size() > depth) _callbackHandlerStack.popBack();
    // Keeps _rootNode equal to the top of the stack. With three handlers and a depth of 1, two are
    // popped and the first is current again; with a depth of 0 the stack is emptied and the
    // pointer has to become null.
    if (_callbackHandlerStack.empty()) {
        _rootNode = nullptr;
        log("Call back handler container has been clear.");
    } else {
        _rootNode = _callbackHandlerStack.back();
        log("after pop back _rootNode name = %s", _rootNode->getName().c_str());
    }
}

std::string QWLoader::buildIdMessage(const std::string& version) const {
    return "The reader build id of your Quillon exported file(" + version + ") and the reader build id in your Quillon(" +
           _qwBuildID + ") are not match.\n" + "Please get the correct reader(build id " + version + ")from " +
           _buildIdHelpAddress + " and replace it in your Quillon";
}

}  // namespace quillon
