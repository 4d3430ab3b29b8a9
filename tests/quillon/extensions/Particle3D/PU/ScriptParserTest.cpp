// The script parser: statements, object headers and their blocks, colons with base names,
// "import" and "set" directives, and what it prints for malformed ones (it goes on, and never
// reads past the last token).
#include <gtest/gtest.h>

#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUScriptLexer.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptParser.h"

namespace quillon {
namespace {

// A tree as text: kind, token in quotes, line, then the children in brackets.
std::string shapeOf(const PUConcreteNode* node) {
    // Indexed by the node type's integer value, so the names have to stand in the enum's order; a
    // type added or moved there needs the same change here, or nodes get a wrong label.
    static const char* const kinds[] = {"Var", "Set", "Word", "Import", "Quote", "{", "}", ":"};
    std::string out = std::string(kinds[int(node->type)]) + "'" + node->token + "'" + std::to_string(node->line);
    if (!node->children.empty()) {
        out += "[";
        for (const PUConcreteNode* child : node->children) {
            // Checked at every level of the recursion, so each tree compared as text also has its
            // parent links verified.
            EXPECT_EQ(child->parent, node);
            out += shapeOf(child) + " ";
        }
        // Each child was written with a space after it; the last of those spaces becomes the
        // closing bracket, as in "Word'a'1[Word'1'1 Word'2'1]". The check for children above
        // guarantees there is such a space to overwrite.
        out.back() = ']';
    }
    return out;
}

// Lexes and parses a text and joins the shapes of the top-level nodes with " | ". Capturing starts
// after the lexer has run, so the printed text holds the parser's messages alone.
std::string parsed(const std::string& text, std::string* printed = nullptr) {
    PUScriptTokenList tokens;
    PUScriptLexer().tokenize(text, "p.pu", tokens);
    PUConcreteNodeList nodes;
    ::testing::internal::CaptureStdout();
    PUScriptParser().parse(nodes, tokens);
    const std::string out = ::testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    std::string shape;
    for (const PUConcreteNode* node : nodes) {
        EXPECT_EQ(node->parent, nullptr);
        EXPECT_EQ(node->file, "p.pu");
        shape += (shape.empty() ? "" : " | ") + shapeOf(node);
        delete node;
    }
    for (PUScriptToken* t : tokens) delete t;
    return shape;
}

TEST(ScriptParserTest, StatementsAndBlocks) {
    // An object's name and both its braces are children of the header word, while the statements
    // of a block hang under the opening brace. The closing brace is therefore a sibling of the
    // opening one and not its child.
    const std::string tree =
        "Word'system'1[Word'fire'1 {'{'2[Word'technique'3[{'{'4[Word'quota'5[Word'10'5]] }'}'6]] }'}'7]";
    EXPECT_EQ(parsed("system fire\n{\ntechnique\n{\nquota 10\n}\n}"), tree);
    // Braces at the header's end, and a closing brace on the property's line, give the same tree
    // (only the lines differ).
    EXPECT_EQ(parsed("system fire {\ntechnique {\nquota 10 }\n}"),
              "Word'system'1[Word'fire'1 {'{'1[Word'technique'2[{'{'2[Word'quota'3[Word'10'3]] }'}'3]] }'}'4]");
    EXPECT_EQ(parsed("s\n\n\n{\n}"), "Word's'1[{'{'4 }'}'5]");

    // These inputs parse without a message, even the block that is never closed, which simply has
    // no closing brace node. "import" and "set" are directives only at the start of a statement;
    // after "p" they are plain words. Quoted values lose their quotes, but a quoted base name
    // after a colon keeps them. A quote, colon or variable that opens a statement leaves no node,
    // so the tree starts at "a".
    struct Case {
        const char* text;
        const char* shape;
    } cases[] = {
        {"", ""},
        {"a 1 2\nb x", "Word'a'1[Word'1'1 Word'2'1] | Word'b'2[Word'x'2]"},
        {"t \"a b\" \"\"", "Word't'1[Quote'a b'1 Quote''1]"},
        {"e n : \n base \"q\" {\n}", "Word'e'1[Word'n'1 :':'1[Word'base'2 Quote'\"q\"'2] {'{'2 }'}'3]"},
        {"p import set $v", "Word'p'1[Word'import'1 Word'set'1 Var'$v'1]"},
        {"\"q\" : $v a b", "Word'a'1[Word'b'1]"},
        {"}", "}'}'1"},
        {"s {\n a 1\n", "Word's'1[{'{'1[Word'a'2[Word'1'2]]]"},
        {"import a from \"b.pu\"", "Import'import'1[Word'a'1 Quote'b.pu'1]"},
        {"set $x \"5\"\nq 1", "Set'set'1[Var'$x'1 Quote'5'1] | Word'q'2[Word'1'2]"},
        {"s {\n import a from b\n}", "Word's'1[{'{'1[Import'import'2[Word'a'2 Word'b'2]] }'}'3]"},
    };
    for (const Case& c : cases) {
        std::string printed;
        EXPECT_EQ(parsed(c.text, &printed), c.shape) << c.text;
        EXPECT_EQ(printed, "") << c.text;
    }
}

TEST(ScriptParserTest, MalformedDirectivesAndColonsPrintTheirLineAndGoOn) {
    // A token of the wrong kind is used up and an empty Quote stands in its place. In "import { a
    // b" the brace is taken as the target, "a" passes where "from" would stand, and "b" becomes
    // the source. "set x 1" prints its message yet keeps both the name and the value.
    struct Case {
        const char* text;
        const char* shape;
        const char* printed;
    } cases[] = {
        {"x\n\ne n : {\n}", "Word'x'1 | Word'e'3[Word'n'3 :':'3 {'{'3 }'}'4]",
         "expected object identifier at line 3 ScriptParser::parse\n"},
        {"\n\nimport { a b", "Import'import'3[Quote''3 Word'b'3]",
         "Except,expected import target at line :3,ScriptParser::parse"},
        {"import a b {", "Import'import'1[Word'a'1 Quote''1]", "expected import source at line :1,ScriptParser::parse"},
        {"set x 1", "Set'set'1[Var'x'1 Word'1'1]", "Exception"},
        {"set $x {", "Set'set'1[Var'$x'1 Quote''1]", "expected variable value at line 1 ScriptParser::parse\n"},
        // Lists that end inside a directive: the message, the partial node, nothing read past the end.
        {"import", "Import'import'1", "Except,expected import target at line :1,ScriptParser::parse"},
        {"a 1\nimport t", "Word'a'1[Word'1'1] | Import'import'2[Word't'2]",
         "expected import source at line :2,ScriptParser::parse"},
        {"import t from", "Import'import'1[Word't'1]", "expected import source at line :1,ScriptParser::parse"},
        {"set", "Set'set'1", "Exception"},
        {"set $x", "Set'set'1[Var'$x'1]", "expected variable value at line 1 ScriptParser::parse\n"},
        {"e n :", "Word'e'1[Word'n'1 :':'1]", "expected object identifier at line 1 ScriptParser::parse\n"},
    };
    for (const Case& c : cases) {
        std::string printed;
        EXPECT_EQ(parsed(c.text, &printed), c.shape) << c.text;
        // The whole output is compared, so a second message would fail the case, and so would a
        // line end gained or lost: some messages end in one and others do not.
        EXPECT_EQ(printed, c.printed) << c.text;
    }
}

}  // namespace
}  // namespace quillon
