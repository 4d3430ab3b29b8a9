// The script lexer over the shapes a script's text takes: words and line ends, comments,
// braces and colons, quoted texts with their escapes, variables and slashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUScriptLexer.h"

namespace quillon {
namespace {

// Each token as "Kind lexeme line"; line ends show as "\n".
std::vector<std::string> lexed(const std::string& text, std::string* printed = nullptr) {
    PUScriptTokenList tokens;
    ::testing::internal::CaptureStdout();
    PUScriptLexer().tokenize(text, "a.pu", tokens);
    const std::string out = ::testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    static const char* const kinds[] = {"{", "}", ":", "Var", "Word", "Quote", "NL"};
    std::vector<std::string> seen;
    for (PUScriptToken* t : tokens) {
        EXPECT_EQ(t->file, "a.pu");
        const std::string lexeme = t->type != PUScriptTokenType::Newline ? t->lexeme : t->lexeme == "\r" ? "\\r" : "\\n";
        seen.push_back(std::string(kinds[int(t->type)]) + " " + lexeme + " " + std::to_string(t->line));
        delete t;
    }
    return seen;
}

using Tokens = std::vector<std::string>;

TEST(ScriptLexerTest, TokensLinesAndComments) {
    struct Case {
        const char* text;
        Tokens tokens;
    } cases[] = {
        {"", {}},
        {"  \t// only a comment\n/* and a\nblock */ ", {}},
        {"a b\n", {"Word a 1", "Word b 1", "NL \\n 1"}},
        // Runs of line ends are one token; CR LF is one line end, LF CR two.
        {"a\r\n\r\n\nb", {"Word a 1", "NL \\r 1", "Word b 4"}},
        {"a\n\rb", {"Word a 1", "NL \\n 1", "Word b 3"}},
        // The line end closing a line comment makes no token.
        {"p 1 // note\nq 2\n", {"Word p 1", "Word 1 1", "Word q 2", "Word 2 2", "NL \\n 2"}},
        {"// first\nword", {"Word word 2"}},
        {"/* one\n */w", {"Word w 2"}},
        // "*/" then "/" opens a line comment (kept as the language reads it).
        {"a /* c *// rest of line\nb", {"Word a 1", "Word b 2"}},
        {"w{", {"Word w 1", "{ { 1"}},
        {"{x", {"Word {x 1"}},
        {"{}", {"{ { 1", "} } 1"}},
        {"a:b", {"Word a 1", ": : 1", "Word b 1"}},
        {"$v{ a$b", {"Var $v 1", "{ { 1", "Word a$b 1"}},
        {"a //", {"Word a 1"}},
        {"a /", {"Word a 1"}},
        {"/\n/a x//y", {"Word / 1", "NL \\n 1", "Word /a 2", "Word x//y 2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lexed(c.text), c.tokens) << c.text;
}

TEST(ScriptLexerTest, QuotedTextsAndTheirEscapes) {
    struct Case {
        const char* text;
        Tokens tokens;
    } cases[] = {
        {"\"a b\"", {"Quote \"a b\" 1"}},
        {"\"\"", {"Quote \"\" 1"}},
        {R"("a\"b")", {R"(Quote "a"b" 1)"}},    // an escaped quote does not close the text
        {R"("a\\"b")", {R"(Quote "a"b" 1)"}},   // nor do two backslashes before it
        {R"("a\nb")", {R"(Quote "a\nb" 1)"}},   // any other escape keeps both characters
        {R"("\\\x")", {R"(Quote "\x" 1)"}},     // a run of backslashes leaves one
        {"\"two\nlines\" x", {"Quote \"two\nlines\" 2", "Word x 2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lexed(c.text), c.tokens) << c.text;

    std::string printed;
    EXPECT_EQ(lexed("a b \"never closed", &printed), (Tokens{"Word a 1", "Word b 1"}));
    EXPECT_EQ(printed, "Exception\n");
}

}  // namespace
}  // namespace quillon
