#pragma once
// quillon::PUScriptToken: one token of a particle or material script, as the lexer makes it. A
// token list holds pointers; its owner (the compiler) deletes the tokens.
#include <cstdint>
#include <string>
#include <vector>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

enum class PUScriptTokenType : int32_t {
    OpenBrace = 0,
    CloseBrace = 1,
    Colon = 2,
    Variable = 3,
    Word = 4,
    Quote = 5,
    Newline = 6,
};

struct PUScriptToken {
    std::string lexeme;  // as read; a quoted text keeps its quote marks
    std::string file;    // the source name given to the lexer
    PUScriptTokenType type = PUScriptTokenType::Word;
    uint32_t line = 0;   // 1-based line on which the token ends
};

using PUScriptTokenList = std::vector<PUScriptToken*>;

NS_QL_END
