#pragma once
// quillon::PUScriptLexer: turns the bytes of a particle or material script into tokens (words,
// quoted texts, variables, braces, colons and line ends), dropping comments. It keeps no state
// between calls. Engine thread only.
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUScriptToken.h"

NS_QL_BEGIN

class PUScriptLexer {
public:
    PUScriptLexer() = default;
    ~PUScriptLexer() = default;

    // Appends the tokens of `str` to `tokens`, each carrying `source` as its file. A text that
    // ends inside quotes prints "Exception\n" and keeps the tokens made before it.
    void tokenize(const std::string& str, const std::string& source, PUScriptTokenList& tokens);

private:
    // Classifies and appends one finished lexeme; a line end right after another is dropped.
    void setToken(const std::string& lexeme, uint32_t line, const std::string& source, PUScriptTokenList& tokens);
    bool isNewline(char c) const;
    bool isWhitespace(char c) const;
};

NS_QL_END
