/*
 * Turns a text predicate and sort keys into pieces of SQLite SQL: a WHERE text with ? marks, the
 * values bound to them, the joins that key paths need, and an ORDER BY. Query::addPredicate runs a
 * Parser, which pulls tokens from its Lexer and emits SQL as it recognises each rule, with no tree
 * in between. For a property name the parser calls back into Query::column, which may append a
 * join to the same Query. Values go into the parameter list, not into the SQL, so marks and values
 * must be produced in the same order.
 */
#include "phone/store/Query.h"

#include <cctype>
#include <cstdlib>

#include "phone/store/Schema.h"
#include "phone/store/SQLiteSupport.h"

namespace phone::detail {

namespace {

// Being noreturn, this lets value() and comparison() end in a failure without a dummy return. The
// whole predicate goes into the message, so the caller can tell which one was refused.
[[noreturn]] void bad(const std::string& format, const std::string& what) {
    throwStoreError(StoreError::InvalidQuery, "predicate \"" + format + "\": " + what);
}

// A default token is End, which is how the lexer reports that the text is used up.
struct Token {
    enum Kind { End, Ident, Number, String, Op, Arg, KeyArg, LParen, RParen, LBrace, RBrace, Comma } kind = End;
    std::string text;  // identifier / operator / string contents / number text
    bool isDouble = false;
};

// Only a is upper-cased, so b must be given in capitals: ieq("between", "BETWEEN") is true, while
// a lower-case b would match nothing.
bool ieq(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// Keeps a reference to the text, which must outlive the lexer. Its errors are plain
// std::runtime_error, because it doesn't build the full message; Parser::advance and comparison()
// catch them and add the predicate.
class Lexer {
public:
    explicit Lexer(const std::string& s) : s_(s) {}
    Token next() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
        Token t;
        if (i_ >= s_.size()) return t;
        char c = s_[i_];
        auto isIdStart = [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_' || ch == '@' || ch == '$'; };
        if (isIdStart(c)) {
            // Dots belong to the identifier, so a key path such as owner.name arrives as one token
            // and is split later by Query::column. A '[' ends it, which leaves the modifier of
            // CONTAINS[c] unread for modifiers().
            size_t b = i_;
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '.' || s_[i_] == '@' || s_[i_] == '$')) ++i_;
            t.kind = Token::Ident;
            t.text = s_.substr(b, i_ - b);
            return t;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && i_ + 1 < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_ + 1])) || s_[i_ + 1] == '.'))) {
            size_t b = i_++;
            // A sign inside a number is taken only right after an e or E: 1.5e-3 is one token,
            // marked as a double by its dot and its exponent.
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' ||
                                      ((s_[i_] == '-' || s_[i_] == '+') && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E')))) {
                if (s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E') t.isDouble = true;
                ++i_;
            }
            t.kind = Token::Number;
            t.text = s_.substr(b, i_ - b);
            return t;
        }
        if (c == '\'' || c == '"') {
            char q = c;
            ++i_;
            std::string out;
            while (i_ < s_.size() && s_[i_] != q) {
                // A backslash makes the next character literal, so a quote can stand inside the
                // text: 'it\'s' gives it's. There are no other escapes; \n gives the letter n.
                if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
                out += s_[i_++];
            }
            if (i_ >= s_.size()) throw std::runtime_error("unterminated text literal");
            ++i_;
            t.kind = Token::String;
            t.text = out;
            return t;
        }
        if (c == '%') {
            size_t b = i_++;
            while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_])) == 0 && s_[i_] != '@') ++i_;
            if (i_ < s_.size() && s_[i_] == '@') {
                ++i_;
            } else {
                // %d %i %u %ld %lld %lu %f %lf %s %K ...
                while (i_ < s_.size() && (s_[i_] == 'l' || s_[i_] == 'h' || s_[i_] == 'q')) ++i_;
                if (i_ >= s_.size() || !std::isalpha(static_cast<unsigned char>(s_[i_]))) throw std::runtime_error("bad format at " + s_.substr(b));
                ++i_;
            }
            // Only K is told apart, as it stands for a property name. The other letters and @ all
            // give Arg, and the letter isn't checked against the argument: the QueryArg's own kind
            // decides how it is bound.
            t.kind = s_[i_ - 1] == 'K' ? Token::KeyArg : Token::Arg;
            t.text = s_.substr(b, i_ - b);
            return t;
        }
        ++i_;
        switch (c) {
            case '(': t.kind = Token::LParen; return t;
            case ')': t.kind = Token::RParen; return t;
            case '{': t.kind = Token::LBrace; return t;
            case '}': t.kind = Token::RBrace; return t;
            case ',': t.kind = Token::Comma; return t;
            default: break;
        }
        t.kind = Token::Op;
        t.text = std::string(1, c);
        if (i_ < s_.size()) {
            // The longer operator wins: c is already consumed, so >= must be recognised here or it
            // would come out as > followed by a stray =.
            std::string two = t.text + s_[i_];
            if (two == "==" || two == "!=" || two == "<=" || two == ">=" || two == "=<" || two == "=>" || two == "<>" ||
                two == "&&" || two == "||") {
                t.text = two;
                ++i_;
            }
        }
        // Other spellings are folded into one, so comparison() has just ==, !=, <= and >= to test
        // for.
        if (t.text == "=<") t.text = "<=";
        if (t.text == "=>") t.text = ">=";
        if (t.text == "=") t.text = "==";
        if (t.text == "<>") t.text = "!=";
        static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "&&", "||", "!"};
        // A single & or | gets this far and is refused, since only the doubled forms are
        // operators.
        for (auto o : ops)
            if (t.text == o) return t;
        throw std::runtime_error("unexpected character '" + t.text + "'");
    }
    // Reads "[c]", "[d]", "[cd]" directly after an operator.
    std::string modifiers() {
        if (i_ < s_.size() && s_[i_] == '[') {
            size_t e = s_.find(']', i_);
            if (e == std::string::npos) throw std::runtime_error("unterminated [ modifier");
            std::string m = s_.substr(i_ + 1, e - i_ - 1);
            i_ = e + 1;
            for (char ch : m)
                if (ch != 'c' && ch != 'd') throw std::runtime_error("unknown modifier [" + m + "]");
            return m;
        }
        return "";
    }

private:
    const std::string& s_;
    size_t i_ = 0;
};

// Recursive descent with one token of lookahead: tok_ is the token not yet consumed, and each rule
// leaves it on the first token after its own text. The rules return finished SQL and append to
// params_ as they go. The format and the arguments are held by reference and must outlive the
// parser.
class Parser {
public:
    Parser(Query& q, const std::string& format, const std::vector<QueryArg>& args, std::vector<Value>& params)
        : q_(q), format_(format), args_(args), params_(params), lex_(format) {
        advance();
    }

    std::string parse() {
        std::string sql = orExpr();
        // Text left over after a complete expression is an error, as in "a == 1 b == 2", and so is
        // an argument that no placeholder used, which would otherwise hide a mistake in the
        // predicate.
        if (tok_.kind != Token::End) fail("unexpected '" + tok_.text + "'");
        if (argIndex_ != args_.size())
            fail(std::to_string(args_.size()) + " arguments given, " + std::to_string(argIndex_) + " used");
        return sql;
    }

private:
    [[noreturn]] void fail(const std::string& what) { bad(format_, what); }
    void advance() {
        try {
            tok_ = lex_.next();
        } catch (const std::runtime_error& e) {
            fail(e.what());
        }
    }
    bool isKeyword(const char* k) const { return tok_.kind == Token::Ident && ieq(tok_.text, k); }
    const QueryArg& nextArg() {
        if (argIndex_ >= args_.size()) fail("more placeholders than arguments");
        return args_[argIndex_++];
    }

    // OR binds loosest, then AND, then NOT. "a == 1 OR b == 2 AND c == 3" becomes (a OR (b AND
    // c)). Every combination gets its own parentheses, so the grouping doesn't depend on SQL's
    // precedence, and addPredicate can join the result with AND as it is.
    std::string orExpr() {
        std::string l = andExpr();
        while (isKeyword("OR") || (tok_.kind == Token::Op && tok_.text == "||")) {
            advance();
            l = "(" + l + " OR " + andExpr() + ")";
        }
        return l;
    }
    std::string andExpr() {
        std::string l = notExpr();
        while (isKeyword("AND") || (tok_.kind == Token::Op && tok_.text == "&&")) {
            advance();
            l = "(" + l + " AND " + notExpr() + ")";
        }
        return l;
    }
    std::string notExpr() {
        // NOT applies to the single comparison or parenthesised group after it: "NOT a == 1 AND b
        // == 2" negates only the first. Recursing into notExpr lets NOT be repeated.
        if (isKeyword("NOT") || (tok_.kind == Token::Op && tok_.text == "!")) {
            advance();
            return "(NOT " + notExpr() + ")";
        }
        return primary();
    }
    std::string primary() {
        if (tok_.kind == Token::LParen) {
            advance();
            std::string e = orExpr();
            if (tok_.kind != Token::RParen) fail("missing ')'");
            advance();
            return "(" + e + ")";
        }
        if (isKeyword("TRUEPREDICATE")) { advance(); return "1"; }
        if (isKeyword("FALSEPREDICATE")) { advance(); return "0"; }
        return comparison();
    }

    // A value on the right of an operator: placeholder, literal or {list}. A placeholder's
    // argument is given as it is, not copied (an IN list may hold hundreds of ids); anything
    // else is made in own.
    const QueryArg& valueRef(QueryArg& own) {
        if (tok_.kind == Token::Arg) {
            const QueryArg& a = nextArg();
            advance();
            return a;
        }
        own = value();
        return own;
    }
    QueryArg value() {
        QueryArg a;
        switch (tok_.kind) {
            case Token::Arg: a = nextArg(); advance(); return a;
            case Token::String: a.kind = QueryArg::Kind::String; a.value = tok_.text; advance(); return a;
            case Token::Number:
                if (tok_.isDouble) { a.kind = QueryArg::Kind::Double; a.value = std::strtod(tok_.text.c_str(), nullptr); }
                else { a.kind = QueryArg::Kind::Int; a.value = static_cast<int64_t>(std::strtoll(tok_.text.c_str(), nullptr, 10)); }
                advance();
                return a;
            case Token::LBrace: {
                advance();
                a.kind = QueryArg::Kind::List;
                // An empty {} is accepted here, and IN gives it a meaning later. Elements go
                // through value() again, so a list may mix literals and placeholders. If the text
                // ends before the brace, the End token causes a failure, so the loop can't run on.
                while (tok_.kind != Token::RBrace) {
                    a.list.push_back(value());
                    if (tok_.kind == Token::Comma) advance();
                    else if (tok_.kind != Token::RBrace) fail("expected ',' or '}' in a list");
                }
                advance();
                return a;
            }
            case Token::Ident:
                if (isKeyword("YES") || isKeyword("TRUE")) { advance(); a.kind = QueryArg::Kind::Bool; a.value = int64_t(1); return a; }
                if (isKeyword("NO") || isKeyword("FALSE")) { advance(); a.kind = QueryArg::Kind::Bool; a.value = int64_t(0); return a; }
                // The untouched QueryArg is the null value; bindable() turns it into an empty
                // Value, which comparison() writes as IS NULL or IS NOT NULL.
                if (isKeyword("NIL") || isKeyword("NULL")) { advance(); return a; }
                fail("'" + tok_.text + "' is not a value (text needs quotes or %@)");
            default: fail("expected a value");
        }
    }

    // Converts an argument to the value bound for a property; throws on a type mismatch.
    Value bindable(const Property& p, const QueryArg& a, const std::string& key) {
        using K = QueryArg::Kind;
        auto mismatch = [&](const char* want) -> Value { fail("'" + key + "' is " + want + ", the value is not"); };
        // Null is accepted for every property type, before the type checks, so callers must handle
        // a null result themselves.
        if (a.kind == K::Null) return Value();
        switch (p.type) {
            case PropertyType::String:
                if (a.kind != K::String) return mismatch("text");
                return a.value;
            case PropertyType::Bool:
            case PropertyType::Int:
            case PropertyType::Double:
                if (a.kind != K::Int && a.kind != K::Double && a.kind != K::Bool) return mismatch("a number");
                return a.value;
            case PropertyType::Date:
                // Plain numbers are accepted for a date, and everything is bound as a double, so
                // an integer 5 is compared as 5.0.
                if (a.kind != K::Date && a.kind != K::Int && a.kind != K::Double) return mismatch("a date");
                return valueToDouble(a.value);
            case PropertyType::Data:
                if (a.kind != K::Data) return mismatch("data");
                return a.value;
            case PropertyType::Link: {
                if (a.kind != K::Object) return mismatch("a link");
                const auto& st = ObjectAccess::state(*a.object);
                // The type is checked by the address of its schema. With != the same -1 differs
                // from any stored link, so such an object makes rows match instead of excluding
                // them.
                if (!st.store || &a.object->objectSchema() != &p.target()) return int64_t(-1);  // matches nothing
                return st.rowId;
            }
            default: fail("'" + key + "' cannot be queried");
        }
    }
    // Call this exactly once for each ? written, in the order the marks appear: SQLite numbers
    // plain ? marks from left to right.
    std::string param(Value v) {
        params_.push_back(std::move(v));
        return "?";
    }

    std::string comparison() {
        std::string key;
        if (tok_.kind == Token::Ident) key = tok_.text;
        else if (tok_.kind == Token::KeyArg) {
            // A name given through %K isn't tested against keywords, so it also reaches a property
            // called, say, "not", which in plain text would be read as the operator.
            const QueryArg& a = nextArg();
            if (a.kind != QueryArg::Kind::String) fail("%K needs a property name");
            key = std::get<std::string>(a.value);
        } else {
            fail("expected a property name");
        }
        advance();
        bool nullable = false;
        const Property* prop = nullptr;
        std::string col;
        try {
            // Besides the column text, this tells whether the column can be NULL in the result,
            // through the property itself or a link on the path; the SQL forms below depend on it.
            col = q_.column(key, &nullable, &prop);
        } catch (const Exception& e) {
            fail(e.error().message);
        }

        std::string op;
        if (tok_.kind == Token::Op) op = tok_.text;
        else if (isKeyword("BETWEEN")) op = "BETWEEN";
        else if (isKeyword("IN")) op = "IN";
        else if (isKeyword("CONTAINS")) op = "CONTAINS";
        else if (isKeyword("BEGINSWITH")) op = "BEGINSWITH";
        else if (isKeyword("ENDSWITH")) op = "ENDSWITH";
        else fail("expected an operator after '" + key + "'");
        std::string mods;
        try {
            // Must run before advance(): the lexer still stands right behind the operator, and
            // next() would refuse '[' as an unexpected character. For the same reason no space may
            // come before the bracket.
            mods = lex_.modifiers();
        } catch (const std::runtime_error& e) {
            fail(e.what());
        }
        bool ci = mods.find('c') != std::string::npos;
        advance();
        QueryArg own;
        const QueryArg& rhs = valueRef(own);

        bool isText = prop->type == PropertyType::String;
        std::string collate = ci && isText ? " COLLATE NOCASE" : "";
        // A comparison with a NULL column gives NULL in SQL, and NOT NULL is NULL again, so "NOT
        // age < 30" would drop rows without an age. IFNULL makes the inner result 0, and NOT then
        // makes it 1.
        auto guard = [&](const std::string& e) { return nullable ? "IFNULL(" + e + ", 0)" : e; };
        if ((prop->type == PropertyType::Link || prop->type == PropertyType::Data) && op != "==" && op != "!=")
            fail("'" + key + "' can only be compared with == or !=");

        if (op == "IN" || op == "BETWEEN") {
            if (rhs.kind != QueryArg::Kind::List) fail(op + " needs a list");
            if (op == "BETWEEN") {
                if (rhs.list.size() != 2) fail("BETWEEN needs {low, high}");
                // Both ends are included: {10, 20} matches 10 and 20. Low is bound first because
                // its mark comes first.
                std::string lo = param(bindable(*prop, rhs.list[0], key));
                std::string hi = param(bindable(*prop, rhs.list[1], key));
                return guard("(" + col + collate + " BETWEEN " + lo + " AND " + hi + ")");
            }
            // Nothing is in an empty list, so the test is the constant 0 and binds no value;
            // negated with NOT it matches every row.
            if (rhs.list.empty()) return "0";
            std::string in = "(" + col + collate + " IN (";
            // Each element takes at most three characters (", ?"), and the closing brackets two:
            // 500 ids need 1,498 + 2, within the 1,502 reserved.
            in.reserve(in.size() + rhs.list.size() * 3 + 2);
            params_.reserve(params_.size() + rhs.list.size());
            for (size_t i = 0; i < rhs.list.size(); ++i) {
                if (i) in += ", ";
                params_.push_back(bindable(*prop, rhs.list[i], key));
                in += '?';
            }
            in += "))";
            return guard(in);
        }
        if (rhs.kind == QueryArg::Kind::List) fail(op + " does not take a list");
        Value v = bindable(*prop, rhs, key);
        if (op == "CONTAINS" || op == "BEGINSWITH" || op == "ENDSWITH") {
            if (!isText) fail(op + " needs a text property");
            if (valueIsNull(v)) return "0";
            // Both sides are lowered for [c], as COLLATE has no effect on instr(). The functions
            // used here, unlike LIKE, treat % and _ in the searched text as ordinary characters.
            std::string c = ci ? "lower(" + col + ")" : col;
            auto arg = [&]() { return ci ? "lower(" + param(v) + ")" : param(v); };
            if (op == "CONTAINS") return guard("(instr(" + c + ", " + arg() + ") > 0)");
            if (op == "BEGINSWITH") {
                // The value is needed once for its length and once for the comparison, and each
                // mark takes its own parameter. For "ab" the test is substr(column, 1, 2) = 'ab'.
                std::string a1 = param(v);
                return guard("(substr(" + c + ", 1, length(" + a1 + ")) = " + arg() + ")");
            }
            // A negative start counts from the end: for ".jpg" the last 4 characters are compared.
            // An empty suffix needs the length test, since substr(column, 0) gives the whole text,
            // which would equal '' only for empty columns. All three parameters hold the same
            // value, so their order doesn't matter.
            std::string a1 = param(v), a2 = param(v);
            return guard("(length(" + a1 + ") = 0 OR substr(" + c + ", -length(" + a2 + ")) = " + arg() + ")");
        }
        // = and <> with NULL are never true in SQL, so null gets its own forms. Ordering against
        // null matches nothing.
        if (valueIsNull(v)) {
            if (op == "==") return "(" + col + " IS NULL)";
            if (op == "!=") return "(" + col + " IS NOT NULL)";
            return "0";
        }
        // IS answers 0 or 1 even when the column is NULL, so NOT around it works without the
        // guard.
        if (op == "==") return nullable ? "(" + col + " IS " + param(v) + collate + ")" : "(" + col + " = " + param(v) + collate + ")";
        // A missing value counts as different: "status != 2" also matches rows whose optional
        // status is NULL, which <> would leave out.
        if (op == "!=") return nullable ? "(" + col + " IS NOT " + param(v) + collate + ")" : "(" + col + " <> " + param(v) + collate + ")";
        if (op == "<" || op == "<=" || op == ">" || op == ">=") return guard("(" + col + " " + op + " " + param(v) + collate + ")");
        fail("unknown operator '" + op + "'");
    }

    Query& q_;
    const std::string& format_;
    const std::vector<QueryArg>& args_;
    std::vector<Value>& params_;
    Lexer lex_;
    Token tok_;
    size_t argIndex_ = 0;
};

}  // namespace

// JSON has no dates, but a number still works against a date property, because bindable() accepts
// one there; a string doesn't. Arrays become lists for IN and BETWEEN.
QueryArg makeArg(const Json& j) {
    if (j.is_string()) return makeArg(j.get<std::string>());
    if (j.is_boolean()) return makeArg(j.get<bool>());
    if (j.is_number_integer() || j.is_number_unsigned()) return makeArg(j.get<int64_t>());
    if (j.is_number_float()) return makeArg(j.get<double>());
    if (j.is_array()) {
        QueryArg a;
        a.kind = QueryArg::Kind::List;
        for (const auto& e : j) a.list.push_back(makeArg(e));
        return a;
    }
    if (j.is_null()) return QueryArg();
    throwStoreError(StoreError::InvalidQuery, "a JSON object is not a query value");
}

// Follows a dotted path link by link, one LEFT JOIN per link. "owner.city.name" adds j1 for
// "owner" and j2 for "owner.city", and answers the name column of j2. The final property goes to
// *prop, and *nullable is set when it is optional, a link, or reached through a link.
std::string Query::column(const std::string& keyPath, bool* nullable, const Property** prop) {
    const Schema* s = schema_;
    std::string alias = "t0";
    std::string prefix;
    *nullable = false;
    size_t start = 0;
    while (true) {
        size_t dot = keyPath.find('.', start);
        std::string name = keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const Property* p = s->property(name);
        if (!p) throwStoreError(StoreError::InvalidQuery, "unknown property '" + name + "' of " + s->className());
        // Tested before the dot is looked at, so a path can neither end in a list or JSON property
        // nor pass through one.
        if (p->type == PropertyType::List || p->type == PropertyType::Json)
            throwStoreError(StoreError::InvalidQuery, "'" + keyPath + "' cannot be queried");
        if (dot == std::string::npos) {
            if (p->optional || p->type == PropertyType::Link) *nullable = true;
            *prop = p;
            return alias + "." + quoteId(p->name);
        }
        if (p->type != PropertyType::Link)
            throwStoreError(StoreError::InvalidQuery, "'" + name + "' in '" + keyPath + "' is not a link");
        prefix += (prefix.empty() ? "" : ".") + name;
        const Schema& target = p->target();
        std::string next;
        // The path so far identifies a join, so a later "owner.age" reuses j1, whether it comes
        // from the same predicate, another one or a sort key.
        for (const auto& j : joins_)
            if (j.prefix == prefix) next = j.alias;
        if (next.empty()) {
            next = "j" + std::to_string(joins_.size() + 1);
            // A LEFT JOIN keeps rows whose link is null, with NULL in the joined columns, hence
            // *nullable below. A join is appended after the one it starts from, so its ON clause
            // refers to an alias already introduced.
            joins_.push_back({prefix, next,
                              " LEFT JOIN " + quoteId(target.className()) + " " + next + " ON " + next + ".\"_id\" = " + alias + "." +
                                  quoteId(p->name)});
        }
        *nullable = true;
        alias = next;
        s = &target;
        start = dot + 1;
    }
}

// Predicates add up with AND: "status == 2" and then "age > 30" give two marks and the parameters
// 2, 30. The new values are appended last because their text is. A failing parse throws before
// where_ and params_ change.
void Query::addPredicate(const std::string& format, const std::vector<QueryArg>& args) {
    std::vector<Value> params;
    Parser parser(*this, format, args, params);
    std::string sql = parser.parse();
    // Parameters of joins come first in the text only if joins had any; they have none.
    where_ = where_.empty() ? sql : "(" + where_ + " AND " + sql + ")";
    for (auto& p : params) params_.push_back(std::move(p));
}

// Replaces the earlier sort instead of adding to it. The text is built aside, so a refused key
// leaves order_ as it was.
void Query::setSort(const std::vector<SortKey>& keys) {
    std::string order;
    for (const auto& k : keys) {
        bool nullable = false;
        const Property* p = nullptr;
        std::string col = column(k.keyPath, &nullable, &p);
        if (p->type == PropertyType::Link || p->type == PropertyType::Data)
            throwStoreError(StoreError::InvalidQuery, "cannot sort by '" + k.keyPath + "'");
        order += (order.empty() ? " ORDER BY " : ", ") + col + (k.ascending ? " ASC" : " DESC");
    }
    // The row id comes last as a tie-breaker, so rows with equal keys have a fixed order; without
    // keys it is the whole sort.
    order += (order.empty() ? " ORDER BY " : ", ") + std::string("t0.\"_id\" ASC");
    order_ = order;
}

// The joins are written in the order they were added, which their ON clauses rely on. The sort
// isn't part of this text, but a join that a sort key needed is.
std::string Query::fromWhereSql() const {
    std::string sql = "FROM " + quoteId(schema_->className()) + " t0";
    for (const auto& j : joins_) sql += j.sql;
    if (!where_.empty()) sql += " WHERE " + where_;
    return sql;
}

}  // namespace phone::detail
