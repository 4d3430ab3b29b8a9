#pragma once
// quillon::PUScriptCompiler: the one entry of the script machinery. Given a particle or material
// script's name it reads the file, tokenizes and parses it and converts the tree into abstract
// nodes, which it keeps for the rest of the process: a later request for the same name (byte for
// byte) is served from that cache. Directives are not acted on: "import" and "set" reach the
// translators as properties, and a "$variable" as an atom. Engine thread only.
#include <map>
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUConcreteNode.h"

NS_QL_BEGIN

class PUScriptCompiler {
public:
    // Blocks nested deeper than this refuse the whole script (with one log line naming the file
    // and the line): real scripts nest four or five, and every step after the parser recurses
    // once per block.
    static constexpr unsigned kMaxBlockDepth = 64;

    static PUScriptCompiler* getInstance();

    // The file's top-level nodes (owned by the compiler, alive until the process ends), or null
    // for a file that is missing, unreadable, holds nothing to parse or nests too deep (not
    // cached, so a later call reads it again). `isFirstCompile` is true when the file was read on this call.
    const PUAbstractNodeList* compile(const std::string& file, bool& isFirstCompile);

    virtual ~PUScriptCompiler();
    PUScriptCompiler(const PUScriptCompiler&) = delete;
    PUScriptCompiler& operator=(const PUScriptCompiler&) = delete;

protected:
    PUScriptCompiler() = default;

private:
    bool compile(const PUConcreteNodeList& nodes, const std::string& file);
    void convertToAST(const PUConcreteNodeList& nodes, PUAbstractNodeList& aNodes);
    void visitList(const PUConcreteNodeList& nodes);
    void visit(PUConcreteNode* node);

    std::map<std::string, PUAbstractNodeList> _compiledScripts;
    PUAbstractNode* _current = nullptr;
    PUAbstractNodeList* _nodes = nullptr;
};

NS_QL_END
