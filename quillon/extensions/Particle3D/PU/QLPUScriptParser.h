#pragma once
// quillon::PUScriptParser: turns a script's tokens into a forest of concrete nodes: statements
// with their values, object headers with their braced blocks, and "import" and "set" directives
// as nodes of their own (nothing is loaded or substituted here). Malformed directives and colons
// print a short message to standard output and parsing goes on; it never reads past the last
// token. Engine thread only.
#include "quillon/extensions/Particle3D/PU/QLPUConcreteNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptToken.h"

NS_QL_BEGIN

class PUScriptParser {
public:
    PUScriptParser() = default;
    ~PUScriptParser() = default;

    // Appends the top-level nodes made from `tokens` to `nodes`; the caller owns them.
    void parse(PUConcreteNodeList& nodes, const PUScriptTokenList& tokens);

private:
    // The first position at or after `i` whose token is not a line end (`end` if none).
    PUScriptTokenList::const_iterator skipNewlines(PUScriptTokenList::const_iterator i,
                                                   PUScriptTokenList::const_iterator end);
};

NS_QL_END
