#pragma once
// quillon::QWLoader: turns an editor scene file into a tree of engine nodes. A binary file
// (".qwb") is verified whole before anything of it is read; its sprite sheets go to the sprite
// frame cache, then each node entry is built by the reader registered under its class name
// followed by "Reader", and children are attached by the kind of their parent. Nested project
// files load through the same loader with their own paused copy of their timeline.
//
// Engine thread only: the loader is made on first use without a lock, and two loads must not run
// at once.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLData.h"
#include "quillon/base/QLVector.h"

namespace qwb {
struct NodeTree;
}

namespace flatbuffers {
class Verifier;
}

namespace quillwork::timeline {
class ActionTimeline;
}

namespace quillon {

class Component;

namespace ui {
class Widget;
}

class QWLoader {
public:
    using LoadCallback = std::function<void(Ref*)>;

    // The deepest chain of nested project files that is followed; deeper entries are skipped.
    static constexpr int kMaxProjectDepth = 16;
    // The deepest nesting of nodes that is followed, counted across nested files; deeper entries
    // are skipped with a log line.
    static constexpr int kMaxNodeDepth = 128;
    // The table nesting the scene verifier accepts: the node levels the loader follows, one table
    // each, and the scene and an entry's options tables around them. Deeper is refused as damaged.
    static constexpr unsigned kSceneVerifierDepth = kMaxNodeDepth + 16;
    // What one top-level load may build, its nested files included on both paths: node entries,
    // and nested files loaded. A file naming others several times multiplies them; far past what
    // a real scene holds, the whole load is refused with one line.
    static constexpr int kMaxLoadNodes = 1 << 16;
    static constexpr int kMaxLoadFiles = 1024;

    static QWLoader* getInstance();

    // By the suffix: "qwb" the binary path, "json" or "QwJson" the JSON path; null otherwise.
    static Node* createNode(const std::string& fileName);
    // From binary scene bytes held in memory (nested project files use it too).
    static Node* createNode(const Data& data, const LoadCallback& callback);
    // A new copy of the file's timeline from the timeline cache, or null.
    static quillwork::timeline::ActionTimeline* createTimeline(const std::string& fileName);

    static std::string getLegacyWidgetClassName(const std::string& name);
    static std::string getReaderClassNameForWidget(ui::Widget* widget);
    static std::string getFileSuffix(const std::string& fileName);

    Node* createNodeWithBinaryFile(const std::string& fileName);
    Node* createNodeWithBinaryFile(const std::string& fileName, const LoadCallback& callback);
    Node* nodeWithFlatBuffersFile(const std::string& fileName, const LoadCallback& callback);
    // The entry must come from a verified buffer (nodeWithFlatBuffersFile and createNode verify).
    Node* nodeWithFlatBuffers(const qwb::NodeTree* nodeTree, const LoadCallback& callback);

    bool bindCallback(const std::string& callbackName, const std::string& callbackType, ui::Widget* sender,
                      Node* handler);

    // The address named in the message for a file of another reader build id.
    void setReaderBuildIdHelpAddress(const std::string& address) { _buildIdHelpAddress = address; }
    const std::string& getBuildId() const { return _qwBuildID; }
    Node* getCallbackHandler() const { return _rootNode; }
    const Vector<Node*>& getCallbackHandlerStack() const { return _callbackHandlerStack; }

    // --- The JSON path (".json" and ".QwJson" scenes). ---
    using NodeLoader = std::function<Node*(const rapidjson::Value& options)>;
    using ComponentLoader = std::function<Component*(const rapidjson::Value& component)>;

    // Sets the folder of the file for its resource names and loads it; a nested file restores
    // the outer file's folder and version when it is done.
    Node* createNodeFromJsonFile(const std::string& fileName);
    // Loads the file's nodes and keeps its timeline in the timeline cache.
    Node* loadNodeWithFile(const std::string& fileName);
    // `source` names the text in the log line when it is no JSON.
    Node* loadNodeWithContent(const std::string& content, const std::string& source = std::string());
    Node* loadNode(const rapidjson::Value& json);
    Component* loadComponent(const rapidjson::Value& json);
    // The common properties of a JSON node's options.
    void initNode(Node* node, const rapidjson::Value& options);
    Node* loadSimpleNode(const rapidjson::Value& options);
    Node* loadSubGraph(const rapidjson::Value& options);
    Node* loadSprite(const rapidjson::Value& options);
    Node* loadParticle(const rapidjson::Value& options);
    Node* loadTmxMap(const rapidjson::Value& options);
    Node* loadWidget(const rapidjson::Value& options);
    Component* loadComAudio(const rapidjson::Value& options);
    bool isWidgetType(const std::string& type) const;
    bool isCustomWidgetType(const std::string& type) const;
    const std::string& getJsonDirectory() const { return _jsonDirectory; }
    const std::string& getJsonEditorVersion() const { return _jsonEditorVersion; }

protected:
    QWLoader();
    void initNodeTypeLoaders();

    std::unordered_map<std::string, NodeLoader> _nodeTypeLoaders;
    std::unordered_map<std::string, ComponentLoader> _componentTypeLoaders;
    std::string _jsonDirectory;
    std::string _jsonEditorVersion;

    // Builds the tree of verified scene bytes: the build-id check, the sheets, the nodes; the
    // handlers pushed while building are popped again at the end. `fileKey` names the file for the
    // nesting guard (empty for bytes of no known file).
    Node* nodeWithVerifiedScene(const Data& data, const std::string& fileKey, const LoadCallback& callback,
                                bool logTextureCount);
    // Whether every entry's options table, read as the kind its class name selects, lies inside
    // the buffer.
    bool verifyNodeTree(const qwb::NodeTree* entry, flatbuffers::Verifier& verifier);
    Node* nodeWithProjectEntry(const qwb::NodeTree* entry, const LoadCallback& callback);
    Node* nodeWithAudioEntry(const qwb::NodeTree* entry);
    // Pops the handlers pushed since the stack held `depth` of them.
    void popCallbackHandlersTo(ssize_t depth);
    std::string buildIdMessage(const std::string& version) const;

    std::string _qwBuildID = "2.1.0.0";
    std::string _buildIdHelpAddress = "the project's docs/running.md (editor scenes)";
    Node* _rootNode = nullptr;  // the last of _callbackHandlerStack
    Vector<Node*> _callbackHandlerStack;
    // Full paths of the project files being loaded, outermost first: a file met again inside
    // itself is not followed.
    std::vector<std::string> _filesInProgress;
    // The node levels of the binary path being built now, nested files included.
    int _nodeDepth = 0;

    // One load on either path, held while it builds: the outermost one starts a new budget.
    class LoadScope {
    public:
        explicit LoadScope(QWLoader& loader);
        ~LoadScope() { --_loader._openLoads; }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;

    private:
        QWLoader& _loader;
    };
    // Takes one node entry, or the nested file `name`, from the budget of the load in progress;
    // false once it is spent (said once, naming the outermost file and the one being read).
    bool takeNodeFromBudget();
    bool takeFileFromBudget(const std::string& name);
    // A spent budget refuses the whole load: each level in progress gives null.
    bool loadBudgetSpent() const { return _loadBudgetSpent; }
    std::string loadBudgetWhere() const;
    int _openLoads = 0;
    int _loadNodes = 0;
    int _loadFiles = 0;
    bool _loadBudgetSpent = false;
};

}  // namespace quillon
