/*
 * Builds a tree of concrete nodes from the token list with a cursor, parent, and two states. Ready
 * waits for the start of a statement or the end of a block; Object adds items to the open
 * statement until its line ends or its block begins. An object's braces become two sibling nodes
 * under its header, with the block's statements under the opening one, and the compiler recognises
 * objects by that pair. Nodes copy the text, file and line they need, so the tokens can be deleted
 * afterwards.
 */
#include "quillon/extensions/Particle3D/PU/QLPUScriptParser.h"

#include <cstdio>

NS_QL_BEGIN

namespace {

using TokenIt = PUScriptTokenList::const_iterator;
using TT = PUScriptTokenType;
using NT = PUConcreteNodeType;

PUConcreteNode* makeScriptNode(const PUScriptToken* token, NT type, const std::string& text) {
    auto* node = new PUConcreteNode();
    node->token = text;
    node->file = token->file;
    node->line = token->line;
    node->type = type;
    return node;
}

std::string withoutQuoteMarks(const std::string& lexeme) {
    // Cuts the first and last byte without looking at them; a lexeme of fewer than two bytes gives
    // an empty text.
    return lexeme.size() >= 2 ? lexeme.substr(1, lexeme.size() - 2) : std::string();
}

// A directive's target, source or value: a word stays a word, anything else is read as a quote.
PUConcreteNode* makeDirectiveOperand(const PUScriptToken* token, PUConcreteNode* parent) {
    PUConcreteNode* node = token->type == TT::Word ? makeScriptNode(token, NT::Word, token->lexeme)
                                                   : makeScriptNode(token, NT::Quote, withoutQuoteMarks(token->lexeme));
    node->parent = parent;
    parent->children.push_back(node);
    return node;
}

bool isWordOrQuote(const PUScriptToken* token) { return token->type == TT::Word || token->type == TT::Quote; }

}  // namespace

TokenIt PUScriptParser::skipNewlines(TokenIt i, TokenIt end) {
    while (i != end && (*i)->type == TT::Newline) ++i;
    return i;
}

void PUScriptParser::parse(PUConcreteNodeList& nodes, const PUScriptTokenList& tokens) {
    enum class ParseState { Ready, Object };
    ParseState state = ParseState::Ready;
    PUConcreteNode* parent = nullptr;
    const TokenIt end = tokens.end();

    auto insert = [&](PUConcreteNode* node) {
        node->parent = parent;
        if (parent) {
            parent->children.push_back(node);
        } else {
            nodes.push_back(node);
        }
    };
    auto goUp = [&] {
        // At the top this does nothing, so a surplus "}" cannot lead past the root.
        if (parent) parent = parent->parent;
    };

    TokenIt i = tokens.begin();
    while (i != end) {
        const PUScriptToken* token = *i;
        if (state == ParseState::Ready) {
            if (token->type == TT::Word && token->lexeme == "import") {
                // import * from "base" gives an Import node with two operands, the word * and the
                // quote base; the word from leaves no node.
                PUConcreteNode* node = makeScriptNode(token, NT::Import, "import");
                // An unfinished directive keeps what it has and stops at the last token.
                ++i;
                if (i == end || !isWordOrQuote(*i))
                    std::printf("Except,expected import target at line :%d,ScriptParser::parse", int(node->line));
                if (i != end) {
                    makeDirectiveOperand(*i, node);
                    // The token after the target is skipped, whatever it is.
                    ++i;
                    if (i != end) ++i;
                    if (i == end || !isWordOrQuote(*i))
                        std::printf("expected import source at line :%d,ScriptParser::parse", int(node->line));
                    if (i != end) {
                        makeDirectiveOperand(*i, node);
                        // A word or quote is still under i here; the shared ++i at the end of the
                        // Ready branch steps past it.
                        i = skipNewlines(i, end);
                    }
                }
                insert(node);
                // Leaves before the shared ++i, which must not move an iterator past the end.
                if (i == end) break;
            } else if (token->type == TT::Word && token->lexeme == "set") {
                // "set $size 10" gives a VariableAssign node holding the variable $size and the
                // word 10.
                PUConcreteNode* node = makeScriptNode(token, NT::VariableAssign, "set");
                ++i;
                if (i == end || (*i)->type != TT::Variable) std::printf("Exception");
                if (i != end) {
                    PUConcreteNode* variable = makeScriptNode(*i, NT::Variable, (*i)->lexeme);
                    variable->parent = node;
                    node->children.push_back(variable);
                    ++i;
                    if (i == end || !isWordOrQuote(*i))
                        std::printf("expected variable value at line %d ScriptParser::parse\n", int(node->line));
                    if (i != end) {
                        makeDirectiveOperand(*i, node);
                        i = skipNewlines(i, end);
                    }
                }
                insert(node);
                if (i == end) break;
            } else if (token->type == TT::Word) {
                PUConcreteNode* node = makeScriptNode(token, NT::Word, token->lexeme);
                insert(node);
                // The statement becomes the parent, so the items that follow on its line hang
                // under it.
                parent = node;
                state = ParseState::Object;
            } else if (token->type == TT::CloseBrace) {
                // Inside a block, parent is the opening brace: one step up reaches the header,
                // where "}" lands beside "{", and the second step leaves the object.
                goUp();
                insert(makeScriptNode(token, NT::CloseBrace, token->lexeme));
                goUp();
            }
            // Tokens that match no branch, such as a line end between statements, are passed over.
            ++i;
            continue;
        }

        // Object: the items of a statement, up to its line end or block.
        switch (token->type) {
            case TT::Newline: {
                // The brace may stand on a later line: with "emitter Box" and "{" below it the
                // statement stays open, so the brace becomes its child.
                const TokenIt next = skipNewlines(i, end);
                if (next == end || (*next)->type != TT::OpenBrace) {
                    goUp();
                    state = ParseState::Ready;
                }
                ++i;
                break;
            }
            case TT::Colon: {
                PUConcreteNode* colon = makeScriptNode(token, NT::Colon, token->lexeme);
                TokenIt j = skipNewlines(i + 1, end);
                if (j == end || !isWordOrQuote(*j))
                    std::printf("expected object identifier at line %d ScriptParser::parse\n", int(colon->line));
                // Takes the names that follow one another; i then moves to the first token that is
                // not one.
                while (j != end && isWordOrQuote(*j)) {
                    PUConcreteNode* base = makeScriptNode(*j, (*j)->type == TT::Word ? NT::Word : NT::Quote, (*j)->lexeme);
                    base->parent = colon;
                    colon->children.push_back(base);
                    ++j;
                }
                insert(colon);
                i = j;
                break;
            }
            case TT::OpenBrace: {
                PUConcreteNode* brace = makeScriptNode(token, NT::OpenBrace, token->lexeme);
                insert(brace);
                parent = brace;
                state = ParseState::Ready;
                ++i;
                break;
            }
            case TT::CloseBrace:
                // The block closes on the statement's own line, as in "a { width 5 }": the steps
                // go from width to the brace, then to a, where "}" is added, and then out of a.
                goUp();
                if (parent && parent->type == NT::OpenBrace && parent->parent) goUp();
                insert(makeScriptNode(token, NT::CloseBrace, token->lexeme));
                goUp();
                state = ParseState::Ready;
                ++i;
                break;
            case TT::Variable:
                insert(makeScriptNode(token, NT::Variable, token->lexeme));
                ++i;
                break;
            case TT::Quote:
                // The marks go, and the Quote type alone keeps the text apart from a word; a
                // variable keeps its "$".
                insert(makeScriptNode(token, NT::Quote, withoutQuoteMarks(token->lexeme)));
                ++i;
                break;
            case TT::Word:
                insert(makeScriptNode(token, NT::Word, token->lexeme));
                ++i;
                break;
        }
    }
}

NS_QL_END
