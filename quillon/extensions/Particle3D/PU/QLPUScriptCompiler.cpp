/*
 * Turns a script file into a list of abstract nodes and keeps the list under the file's name. On a
 * cache miss the text passes through the lexer, the parser and a depth check, and then a recursive
 * walk makes an object, a property or an atom from each concrete node it visits. The walk appends
 * to wherever _current and _nodes point, so one conversion must finish before another starts.
 * Tokens and concrete nodes live for one call.
 */
#include "quillon/extensions/Particle3D/PU/QLPUScriptCompiler.h"

#include <utility>
#include <vector>

#include "quillon/base/QLConsole.h"
#include "quillon/extensions/Particle3D/PU/QLPUAtomAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptLexer.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptParser.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

namespace {
// The first node whose blocks nest deeper than `PUScriptCompiler::kMaxBlockDepth`, or null. The
// conversion below and the translators recurse once per block, so a deeper tree is refused
// before either sees it; the walk itself keeps its own stack.
const PUConcreteNode* firstTooDeep(const PUConcreteNodeList& nodes) {
    std::vector<std::pair<const PUConcreteNode*, unsigned>> pending;
    // Pushed in reverse so that nodes are popped in script order, and the node reported is the
    // first one in the text.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) pending.emplace_back(*it, 0u);
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const unsigned blocks = depth + (node->type == PUConcreteNodeType::OpenBrace ? 1u : 0u);
        // An opening brace counts itself, so 64 nested blocks pass and the brace of the 65th is
        // returned.
        if (blocks > PUScriptCompiler::kMaxBlockDepth) return node;
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) pending.emplace_back(*it, blocks);
    }
    return nullptr;
}
}  // namespace

PUScriptCompiler* PUScriptCompiler::getInstance() {
    // A function-local static: its first construction is guarded, and it goes at exit.
    struct Instance : PUScriptCompiler {};
    // The base constructor is protected; deriving a local struct gives this function a type it can
    // construct.
    static Instance instance;
    return &instance;
}

PUScriptCompiler::~PUScriptCompiler() {
    for (auto& entry : _compiledScripts)
        for (PUAbstractNode* node : entry.second) delete node;
    _compiledScripts.clear();
}

const PUAbstractNodeList* PUScriptCompiler::compile(const std::string& file, bool& isFirstCompile) {
    auto cached = _compiledScripts.find(file);
    if (cached != _compiledScripts.end()) {
        isFirstCompile = false;
        // std::map elements stay put when others are added, so a list handed out here stays valid
        // while further scripts are compiled.
        return &cached->second;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(file);
    PUScriptLexer lexer;
    PUScriptParser parser;
    PUScriptTokenList tokens;
    PUConcreteNodeList creteNodes;
    lexer.tokenize(text, file, tokens);
    parser.parse(creteNodes, tokens);
    bool compiled = false;
    if (const PUConcreteNode* deep = firstTooDeep(creteNodes)) {
        log("%s line %u: blocks nest deeper than %u; the script is refused", file.c_str(), deep->line,
            kMaxBlockDepth);
    } else {
        compiled = compile(creteNodes, file);
    }
    for (PUConcreteNode* node : creteNodes) delete node;
    for (PUScriptToken* token : tokens) delete token;
    isFirstCompile = true;
    // The lookup with [] runs only on success; on failure it would add an empty list, and the next
    // call would take that for a cached script.
    return compiled ? &_compiledScripts[file] : nullptr;
}

bool PUScriptCompiler::compile(const PUConcreteNodeList& nodes, const std::string& file) {
    if (nodes.empty()) {
        // A file that could not be read has said so already.
        if (FileUtils::getInstance()->isFileExist(file)) log("%s: the script holds nothing to read", file.c_str());
        return false;
    }
    PUAbstractNodeList aNodes;
    convertToAST(nodes, aNodes);
    _compiledScripts[file] = std::move(aNodes);
    return true;
}

void PUScriptCompiler::convertToAST(const PUConcreteNodeList& nodes, PUAbstractNodeList& aNodes) {
    _current = nullptr;
    _nodes = &aNodes;
    visitList(nodes);
}

void PUScriptCompiler::visitList(const PUConcreteNodeList& nodes) {
    for (PUConcreteNode* node : nodes) visit(node);
}

// Chooses by shape: children that end in a brace pair make an object, other children make a
// property, and no children make an atom. "emitter Box { rate 5 }" gives an object of class
// emitter named Box, whose child is the property rate holding the atom 5.
void PUScriptCompiler::visit(PUConcreteNode* node) {
    PUAbstractNode* asn = nullptr;
    if (!node->children.empty()) {
        const PUConcreteNode* last = node->children.back();
        const PUConcreteNode* before = node->children.size() >= 2 ? node->children[node->children.size() - 2] : nullptr;
        if (last->type == PUConcreteNodeType::CloseBrace && before && before->type == PUConcreteNodeType::OpenBrace) {
            auto* object = new PUObjectAbstractNode(_current);
            object->line = node->line;
            object->file = node->file;
            object->abstract = false;
            object->objectClass = node->token;
            // The header: the node itself, then its children up to the block.
            size_t i = 0;
            if (!node->children.empty() && node->children[0]->type == PUConcreteNodeType::Word) {
                object->name = node->children[0]->token;
                i = 1;
            }
            // These atoms are filed straight into values; visit() would append them to whatever
            // _current is.
            for (; i < node->children.size() && node->children[i]->type != PUConcreteNodeType::OpenBrace; ++i) {
                const PUConcreteNode* item = node->children[i];
                auto* atom = new PUAtomAbstractNode(object);
                atom->file = item->file;
                atom->line = item->line;
                atom->value = item->token;
                object->values.push_back(atom);
            }
            _current = object;
            visitList(before->children);
            // Restored before the new node is filed below; otherwise the object would be appended
            // to its own children.
            _current = object->parent;
            asn = object;
        } else {
            auto* property = new PUPropertyAbstractNode(_current);
            property->line = node->line;
            property->file = node->file;
            property->name = node->token;
            _current = property;
            visitList(node->children);
            _current = property->parent;
            asn = property;
        }
    } else {
        // A statement with no values ends up here too, so a lone word is an atom, not a property.
        auto* atom = new PUAtomAbstractNode(_current);
        atom->line = node->line;
        atom->file = node->file;
        atom->value = node->token;
        asn = atom;
    }
    if (!_current) {
        _nodes->push_back(asn);
    } else if (_current->type == PUAbstractNodeType::Property) {
        static_cast<PUPropertyAbstractNode*>(_current)->values.push_back(asn);
    } else {
        // _current is never an atom, so what is neither null nor a property here is an object and
        // the cast holds.
        static_cast<PUObjectAbstractNode*>(_current)->children.push_back(asn);
    }
}

NS_QL_END
