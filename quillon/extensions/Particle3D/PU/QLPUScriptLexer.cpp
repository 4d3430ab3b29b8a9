/*
 * Cuts the script text into tokens in one pass over its bytes, without looking ahead. A state says
 * what kind of lexeme is open, lexeme gathers its bytes, and the byte before the current one
 * settles two-byte marks such as comment openings and escapes. Each finished lexeme goes to
 * setToken, which decides the type from the text alone. The parser depends on the line end tokens
 * to tell where a statement stops.
 */
#include "quillon/extensions/Particle3D/PU/QLPUScriptLexer.h"

#include <cstdio>

NS_QL_BEGIN

namespace {

// Ready means that no lexeme is open; PossibleComment means that a lone "/" is held until the next
// byte decides.
enum class PUScriptLexerState { Ready = 0, LineComment, BlockComment, Word, Quote, Variable, PossibleComment };
using PULexState = PUScriptLexerState;

bool isScriptLexerBrace(char c) { return c == '{' || c == '}' || c == ':'; }

}  // namespace

bool PUScriptLexer::isNewline(char c) const { return c == '\n' || c == '\r'; }

// '\r' passes isNewline too, and tokenize asks that first, so there it ends a line and does not
// count as a blank.
bool PUScriptLexer::isWhitespace(char c) const { return c == ' ' || c == '\r' || c == '\t'; }

void PUScriptLexer::tokenize(const std::string& str, const std::string& source, PUScriptTokenList& tokens) {
    PUScriptLexerState state = PULexState::Ready;
    char c = 0, lastc = 0;
    std::string lexeme;
    uint32_t line = 1;
    for (const char byte : str) {
        lastc = c;
        c = byte;
        // A lexeme that began with "/" is a word unless a comment opens: its byte is then
        // handled by the word rules at once.
        if (state == PULexState::PossibleComment) {
            if (c == '/' && lastc == '/') {
                lexeme.clear();
                state = PULexState::LineComment;
            } else if (c == '*' && lastc == '/') {
                lexeme.clear();
                state = PULexState::BlockComment;
            } else {
                state = PULexState::Word;
            }
        }
        switch (state) {
            case PULexState::Ready:
                // Here lastc can be "/" only just after a block comment closed; a "/" read in this
                // state leaves it at once.
                if (c == '/' && lastc == '/') {
                    lexeme.clear();
                    state = PULexState::LineComment;
                } else if (c == '*' && lastc == '/') {
                    lexeme.clear();
                    state = PULexState::BlockComment;
                } else if (c == '"') {
                    lexeme = c;
                    state = PULexState::Quote;
                } else if (c == '$') {
                    lexeme = c;
                    state = PULexState::Variable;
                } else if (isNewline(c)) {
                    lexeme = c;
                    setToken(lexeme, line, source, tokens);
                } else if (!isWhitespace(c)) {
                    // A brace starts a lexeme here too; if a blank or a line end follows, setToken
                    // gets "{" alone and types it as a brace.
                    lexeme = c;
                    state = c == '/' ? PULexState::PossibleComment : PULexState::Word;
                }
                break;
            case PULexState::LineComment:
                if (isNewline(c)) state = PULexState::Ready;
                break;
            case PULexState::BlockComment:
                if (c == '/' && lastc == '*') state = PULexState::Ready;
                break;
            case PULexState::Quote:
                // A backslash before a quote mark is dropped, and before an ordinary byte it is
                // kept: \" adds one mark, \n adds both bytes.
                if (c == '\\') {
                    // held until the next byte says what it escapes
                } else if (c == '"' && lastc == '\\') {
                    lexeme += c;
                } else if (c == '"') {
                    lexeme += c;
                    setToken(lexeme, line, source, tokens);
                    state = PULexState::Ready;
                } else if (lastc == '\\') {
                    lexeme += '\\';
                    lexeme += c;
                } else {
                    lexeme += c;
                }
                break;
            case PULexState::Word:
            case PULexState::Variable:
                if (isNewline(c)) {
                    setToken(lexeme, line, source, tokens);
                    lexeme = c;
                    setToken(lexeme, line, source, tokens);
                    state = PULexState::Ready;
                } else if (isWhitespace(c)) {
                    setToken(lexeme, line, source, tokens);
                    state = PULexState::Ready;
                } else if (isScriptLexerBrace(c)) {
                    // The word goes out before the byte that ended it, so "Box{" gives the word
                    // and then the brace.
                    setToken(lexeme, line, source, tokens);
                    lexeme = c;
                    setToken(lexeme, line, source, tokens);
                    state = PULexState::Ready;
                } else {
                    lexeme += c;
                }
                break;
            default: break;
        }
        // Counted after the switch, so a line end token carries the number of the line it closes.
        // "\r\n" counts once, at the "\r".
        if (c == '\r' || (c == '\n' && lastc != '\r')) ++line;
    }
    // The text may stop without a line end, which leaves the last word still open.
    if ((state == PULexState::Word || state == PULexState::Variable) && !lexeme.empty()) {
        setToken(lexeme, line, source, tokens);
    } else if (state == PULexState::Quote) {
        std::printf("Exception\n");
    }
}

void PUScriptLexer::setToken(const std::string& lexeme, uint32_t line, const std::string& source,
                             PUScriptTokenList& tokens) {
    auto* token = new PUScriptToken();
    token->lexeme = lexeme;
    token->line = line;
    token->file = source;
    if (lexeme.size() == 1 && isNewline(lexeme[0])) {
        if (!tokens.empty() && tokens.back()->type == PUScriptTokenType::Newline) {
            delete token;
            return;
        }
        token->type = PUScriptTokenType::Newline;
    } else if (lexeme == "{") {
        token->type = PUScriptTokenType::OpenBrace;
    } else if (lexeme == "}") {
        token->type = PUScriptTokenType::CloseBrace;
    } else if (lexeme == ":") {
        token->type = PUScriptTokenType::Colon;
    } else if (!lexeme.empty() && lexeme[0] == '$') {
        token->type = PUScriptTokenType::Variable;
    } else if (lexeme.size() >= 2 && lexeme.front() == '"' && lexeme.back() == '"') {
        // Quoted text still has its marks here, so a quoted { is three bytes long and a quoted $x
        // starts with a mark: neither passes for a brace or a variable in the tests above.
        token->type = PUScriptTokenType::Quote;
    } else {
        token->type = PUScriptTokenType::Word;
    }
    tokens.push_back(token);
}

NS_QL_END
