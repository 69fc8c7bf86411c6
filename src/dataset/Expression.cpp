/*
 * Parses a filter condition text into a tree of Nodes and evaluates it against a row with
 * three-valued logic, in which null means unknown and a row passes only when the result is true.
 * Parse keeps the parsed expressions of each thread by text. Every field name met gets a slot in
 * names_ in order of first appearance, and ":n" stands for a value given apart at evaluation.
 * plan() notes whether the whole condition is a plain "and" of "name op constant" comparisons; if
 * so, holdsRow and selectRows test those terms directly, keyTerm picks one equality term a caller
 * can use to narrow the rows, and skipTerm leaves that term out. Any other condition is evaluated
 * by walking the tree.
 */
#include "dataset/Expression.h"

#include "dataset/TextUtil.h"
#include "rtl/Error.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace zrn::ds {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

// The members used depend on the kind: literal for Literal, slot for Name (a field slot) and Param
// (a value index), op for Compare, negated for IsNull, and a and b for the operands.
struct Expression::Node {
    enum class Kind { Literal, Name, Param, Not, And, Or, Compare, IsNull, Negate } kind;
    Value literal;
    int slot = -1;
    Op op = Op::Eq;
    bool negated = false; // IS NOT NULL
    std::unique_ptr<Node> a;
    std::unique_ptr<Node> b;
};

// literal points into the tree of the same Expression, so a Term is valid only while its
// Expression lives.
struct Expression::Term {
    int slot = -1;  // the name
    Op op = Op::Eq; // name op constant
    int param = -1; // the value given apart, or -1 for the literal
    const Value* literal = nullptr;
};

namespace {

using Node = Expression::Node;

// number holds the value of a Number token and the index of a Param token; text keeps the source
// spelling for error messages.
struct Token {
    enum class Type { End, Number, Text, Name, Param, Op, LParen, RParen, Minus } type;
    std::string text;
    double number = 0;
};

// Truth values of three-valued logic; null is "unknown".
Value Truth(const Value& v) {
    switch (v.kind()) {
    case ValueKind::Null:
        return Value();
    case ValueKind::Boolean:
        return v;
    case ValueKind::Integer:
    case ValueKind::Float:
        return Value(v.asFloat() != 0);
    case ValueKind::String:
        if (text::EqualsIgnoreCase(v.asString(), "true"))
            return Value(true);
        if (text::EqualsIgnoreCase(v.asString(), "false"))
            return Value(false);
        return Value();
    }
    return Value();
}

// A value as a number for a mixed comparison, or none.
std::optional<double> AsNumber(const Value& v) {
    switch (v.kind()) {
    case ValueKind::Integer:
    case ValueKind::Float:
        return v.asFloat();
    case ValueKind::Boolean:
        return v.asBoolean() ? 1.0 : 0.0;
    case ValueKind::String:
        return text::ParseFileNumber(v.asString());
    default:
        return std::nullopt;
    }
}

template <class T> bool Holds(Op op, const T& x, const T& y) {
    switch (op) {
    case Op::Eq:
        return x == y;
    case Op::Ne:
        return x != y;
    case Op::Lt:
        return x < y;
    case Op::Le:
        return x <= y;
    case Op::Gt:
        return x > y;
    case Op::Ge:
        return x >= y;
    }
    return false;
}

// Two texts compare as std::string, byte by byte; a boolean on either side compares the truth
// values as 0 and 1; anything else compares as numbers. So '10' < '9' is true, while '10' < 9 is
// false, and a text that is no number gives null.
Value Compare(Op op, const Value& x, const Value& y) {
    if (x.isNull() || y.isNull())
        return Value();
    if (x.kind() == ValueKind::String && y.kind() == ValueKind::String)
        return Value(Holds(op, x.asString(), y.asString()));
    if (x.kind() == ValueKind::Boolean || y.kind() == ValueKind::Boolean) {
        Value tx = Truth(x), ty = Truth(y);
        if (tx.isNull() || ty.isNull())
            return Value();
        return Value(Holds(op, static_cast<int>(tx.asBoolean()), static_cast<int>(ty.asBoolean())));
    }
    auto nx = AsNumber(x), ny = AsNumber(y);
    if (!nx || !ny)
        return Value();
    return Value(Holds(op, *nx, *ny));
}

// Evaluates a node. get(slot, scratch) gives a name's value, either a reference to where
// it lives or a copy left in scratch; operands are read in place, so comparing a field
// with a literal copies no text.
template <class Get> Value Eval(const Node& n, const Get& get);

// A single static null, so a reference to it can be returned from anywhere.
const Value& NullValue() {
    static const Value null;
    return null;
}

// The values given apart while a condition is evaluated (a condition evaluates on one thread).
thread_local const std::vector<Value>* tParams = nullptr;

// Sets the values given apart for the length of one evaluation.
struct ParamScope {
    // The previous values are restored on leaving, so scopes nest.
    const std::vector<Value>* saved;
    explicit ParamScope(const std::vector<Value>& params) : saved(tParams) { tParams = &params; }
    ~ParamScope() { tParams = saved; }
    ParamScope(const ParamScope&) = delete;
    ParamScope& operator=(const ParamScope&) = delete;
};

// An index with no value given yields null, so a comparison with it is unknown.
const Value& Param(int index) {
    return tParams && index < static_cast<int>(tParams->size()) ? (*tParams)[index] : NullValue();
}

// Literals, names and parameters are returned by reference without copying; other kinds are
// evaluated into scratch. The returned reference may point at scratch, so scratch must outlive its
// use.
template <class Get> const Value& Operand(const Node& n, const Get& get, Value& scratch) {
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Name:
        return get(n.slot, scratch);
    case Node::Kind::Param:
        return Param(n.slot);
    default:
        scratch = Eval(n, get);
        return scratch;
    }
}

template <class Get> Value Eval(const Node& n, const Get& get) {
    Value scratch;
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Name:
        return get(n.slot, scratch);
    case Node::Kind::Param:
        return Param(n.slot);
    // Integers and floats are negated as they are; a text only when it reads as a number ('3'
    // gives -3). Booleans and null give null.
    case Node::Kind::Negate: {
        const Value& v = Operand(*n.a, get, scratch);
        if (v.kind() == ValueKind::Integer)
            return Value(-v.asInteger());
        if (v.kind() == ValueKind::Float)
            return Value(-v.asFloat());
        auto num = AsNumber(v);
        return num && v.kind() == ValueKind::String ? Value(-*num) : Value();
    }
    case Node::Kind::Not: {
        Value t = Truth(Operand(*n.a, get, scratch));
        return t.isNull() ? t : Value(!t.asBoolean());
    }
    // The right operand is not evaluated when the left is false. null and false gives false, while
    // null and true gives null.
    case Node::Kind::And: {
        Value l = Truth(Operand(*n.a, get, scratch));
        if (!l.isNull() && !l.asBoolean())
            return Value(false);
        Value r = Truth(Operand(*n.b, get, scratch));
        if (!r.isNull() && !r.asBoolean())
            return Value(false);
        return (l.isNull() || r.isNull()) ? Value() : Value(true);
    }
    // The right operand is not evaluated when the left is true. null or true gives true, while
    // null or false gives null.
    case Node::Kind::Or: {
        Value l = Truth(Operand(*n.a, get, scratch));
        if (!l.isNull() && l.asBoolean())
            return Value(true);
        Value r = Truth(Operand(*n.b, get, scratch));
        if (!r.isNull() && r.asBoolean())
            return Value(true);
        return (l.isNull() || r.isNull()) ? Value() : Value(false);
    }
    case Node::Kind::Compare: {
        // The right operand gets its own scratch, because the left one's reference may point into
        // scratch.
        Value other;
        return Compare(n.op, Operand(*n.a, get, scratch), Operand(*n.b, get, other));
    }
    // Tests the operand's value itself, not its truth: the text 'yes' is not null.
    case Node::Kind::IsNull: {
        bool isNull = Operand(*n.a, get, scratch).isNull();
        return Value(n.negated ? !isNull : isNull);
    }
    }
    return Value();
}

// A false result and an unknown result both refuse the row.
template <class Get> bool Accepts(const Node& root, const Get& get) {
    Value scratch;
    Value v = Truth(Operand(root, get, scratch));
    return !v.isNull() && v.asBoolean();
}

// Deepest nesting of parentheses, "not" and unary minus a condition may have. Each level is a
// level of the parser's recursion and of the tree it builds; far beyond any condition a
// person writes, far below what the stack holds.
constexpr int MaxNesting = 100;

// A recursive descent parser with one token of lookahead: or binds loosest, then and, not, a
// comparison and a primary. tok_ always holds the next token not yet used, and the constructor
// reads the first one.
class Parser {
public:
    Parser(const std::string& text, std::vector<std::string>& names) : s_(text), names_(names) {
        advance();
    }

    std::unique_ptr<Node> parseAll() {
        auto n = parseOr();
        if (tok_.type != Token::Type::End)
            fail("unexpected '" + tok_.text + "'");
        return n;
    }

    // Parse turns a Reason into an Error that names the kind of expression and the text.
    [[noreturn]] void fail(const std::string& why) { throw Reason{why}; }
    //! One more than the highest ":n" met.
    int parameterCount() const { return parameterCount_; }
    struct Reason {
        std::string why;
    };

private:
    bool isKeyword(const char* kw) const {
        return tok_.type == Token::Type::Name && text::EqualsIgnoreCase(tok_.text, kw);
    }

    std::unique_ptr<Node> make(Node::Kind k, std::unique_ptr<Node> a = {},
                               std::unique_ptr<Node> b = {}) {
        auto n = std::make_unique<Node>();
        n->kind = k;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }

    // One level deeper for the life of the guard; refused beyond MaxNesting.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser) {
            if (++parser_.nesting_ > MaxNesting)
                parser_.fail("nested more than " + std::to_string(MaxNesting) + " levels deep");
        }
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // A run of "and" (or of "or") becomes a balanced tree: its depth grows with the logarithm
    // of its length, not with the length, and the operands keep their order, so evaluation
    // still goes from left to right and stops as soon as the outcome is known.
    std::unique_ptr<Node> balanced(Node::Kind k, std::vector<std::unique_ptr<Node>>& operands,
                                   size_t from, size_t to) {
        // Five operands split at 2 into 0..2 and 2..5, which split again into single operands,
        // giving depth 3 instead of 4.
        if (to - from == 1)
            return std::move(operands[from]);
        const size_t middle = from + (to - from) / 2;
        auto left = balanced(k, operands, from, middle);
        return make(k, std::move(left), balanced(k, operands, middle, to));
    }

    std::unique_ptr<Node> parseOr() {
        std::vector<std::unique_ptr<Node>> operands;
        operands.push_back(parseAnd());
        while (isKeyword("or")) {
            advance();
            operands.push_back(parseAnd());
        }
        return balanced(Node::Kind::Or, operands, 0, operands.size());
    }

    std::unique_ptr<Node> parseAnd() {
        std::vector<std::unique_ptr<Node>> operands;
        operands.push_back(parseNot());
        while (isKeyword("and")) {
            advance();
            operands.push_back(parseNot());
        }
        return balanced(Node::Kind::And, operands, 0, operands.size());
    }

    // Each "not" is one nesting level, so a long run of "not not ..." hits MaxNesting.
    std::unique_ptr<Node> parseNot() {
        if (isKeyword("not")) {
            Nesting level(*this);
            advance();
            return make(Node::Kind::Not, parseNot());
        }
        return parseComparison();
    }

    static bool IsNullLiteral(const Node& n) {
        return n.kind == Node::Kind::Literal && n.literal.isNull();
    }

    std::unique_ptr<Node> parseComparison() {
        auto l = parsePrimary();
        if (isKeyword("is")) {
            advance();
            bool negated = false;
            if (isKeyword("not")) {
                negated = true;
                advance();
            }
            if (!isKeyword("null"))
                fail("NULL expected after IS");
            advance();
            auto n = make(Node::Kind::IsNull, std::move(l));
            n->negated = negated;
            return n;
        }
        // Without an operator the primary stands alone, such as a boolean field name.
        if (tok_.type != Token::Type::Op)
            return l;
        // The tokenizer gives only =, <>, <, <=, > and >=, so the last branch can only be >=.
        Op op = Op::Eq;
        const std::string& t = tok_.text;
        if (t == "=")
            op = Op::Eq;
        else if (t == "<>")
            op = Op::Ne;
        else if (t == "<")
            op = Op::Lt;
        else if (t == "<=")
            op = Op::Le;
        else if (t == ">")
            op = Op::Gt;
        else
            op = Op::Ge;
        advance();
        auto r = parsePrimary();
        // "x = NULL" reads as a null test, the way users write it.
        if ((op == Op::Eq || op == Op::Ne) && (IsNullLiteral(*l) || IsNullLiteral(*r))) {
            auto n = make(Node::Kind::IsNull, IsNullLiteral(*l) ? std::move(r) : std::move(l));
            n->negated = op == Op::Ne;
            return n;
        }
        auto n = make(Node::Kind::Compare, std::move(l), std::move(r));
        n->op = op;
        // A chain such as "a < b < c" is refused.
        if (tok_.type == Token::Type::Op)
            fail("unexpected '" + tok_.text + "'");
        return n;
    }

    std::unique_ptr<Node> parsePrimary() {
        switch (tok_.type) {
        case Token::Type::LParen: {
            Nesting level(*this);
            advance();
            auto n = parseOr();
            if (tok_.type != Token::Type::RParen)
                fail("')' expected");
            advance();
            return n;
        }
        case Token::Type::Minus: {
            Nesting level(*this);
            advance();
            return make(Node::Kind::Negate, parsePrimary());
        }
        case Token::Type::Number: {
            auto n = make(Node::Kind::Literal);
            n->literal = Value(tok_.number);
            advance();
            return n;
        }
        case Token::Type::Param: {
            auto n = make(Node::Kind::Param);
            n->slot = static_cast<int>(tok_.number);
            parameterCount_ = std::max(parameterCount_, n->slot + 1);
            advance();
            return n;
        }
        case Token::Type::Text: {
            auto n = make(Node::Kind::Literal);
            n->literal = Value(tok_.text);
            advance();
            return n;
        }
        // The four keywords are errors where a value is expected; null, true and false become
        // literals, and any other name gets a slot.
        case Token::Type::Name: {
            if (isKeyword("and") || isKeyword("or") || isKeyword("not") || isKeyword("is"))
                fail("unexpected '" + tok_.text + "'");
            auto n = make(Node::Kind::Literal);
            if (isKeyword("null")) {
                n->literal = Value();
            } else if (isKeyword("true")) {
                n->literal = Value(true);
            } else if (isKeyword("false")) {
                n->literal = Value(false);
            } else {
                n->kind = Node::Kind::Name;
                n->slot = slotOf(tok_.text);
            }
            advance();
            return n;
        }
        // fail never returns, so no case falls through or needs a return.
        case Token::Type::End:
            fail("unexpected end");
        default:
            fail("unexpected '" + tok_.text + "'");
        }
    }

    // Names match by EqualsIgnoreCase, so "Breedte" and "breedte" share one slot; the first
    // spelling met is kept.
    int slotOf(const std::string& name) {
        for (size_t i = 0; i < names_.size(); ++i)
            if (text::EqualsIgnoreCase(names_[i], name))
                return static_cast<int>(i);
        names_.push_back(name);
        return static_cast<int>(names_.size() - 1);
    }

    // Skips white space and reads one token into tok_; at the end of the text tok_ is End.
    void advance() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
        tok_ = Token{Token::Type::End, {}, 0};
        if (pos_ >= s_.size())
            return;
        char c = s_[pos_];
        auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
        if (c == '(' || c == ')') {
            tok_.type = c == '(' ? Token::Type::LParen : Token::Type::RParen;
            tok_.text = std::string(1, c);
            ++pos_;
        } else if (c == '-') {
            tok_.type = Token::Type::Minus;
            tok_.text = "-";
            ++pos_;
        } else if (c == '=' || c == '<' || c == '>') {
            tok_.type = Token::Type::Op;
            tok_.text = std::string(1, c);
            ++pos_;
            // "<=", ">=" and "<>" become one token; "==" is refused.
            if (pos_ < s_.size() && (s_[pos_] == '=' || (c == '<' && s_[pos_] == '>'))) {
                if (c == '=')
                    fail("unexpected '='");
                tok_.text += s_[pos_++];
            }
        } else if (c == '\'') {
            tok_.type = Token::Type::Text;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size())
                    fail("unterminated text");
                // A doubled quote inside a text stands for one quote: 'it''s' reads as it's.
                if (s_[pos_] == '\'') {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                        tok_.text += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                tok_.text += s_[pos_++];
            }
        } else if (isDigit(c) || (c == '.' && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1]))) {
            size_t start = pos_;
            std::string number;
            while (pos_ < s_.size() && isDigit(s_[pos_]))
                number += s_[pos_++];
            // A decimal comma comes from numbers formatted with the user's separator.
            if (pos_ + 1 < s_.size() && (s_[pos_] == '.' || s_[pos_] == ',') &&
                isDigit(s_[pos_ + 1])) {
                number += '.';
                ++pos_;
                while (pos_ < s_.size() && isDigit(s_[pos_]))
                    number += s_[pos_++];
            } else if (pos_ < s_.size() && s_[pos_] == '.') {
                ++pos_;
            }
            if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
                size_t save = pos_;
                std::string exp = "e";
                ++pos_;
                if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-'))
                    exp += s_[pos_++];
                if (pos_ < s_.size() && isDigit(s_[pos_])) {
                    while (pos_ < s_.size() && isDigit(s_[pos_]))
                        exp += s_[pos_++];
                    number += exp;
                } else {
                    pos_ = save;
                }
            }
            if (pos_ < s_.size() &&
                (std::isalpha(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
                fail("malformed number '" + s_.substr(start, pos_ - start + 1) + "'");
            auto v = text::ParseFileNumber(number);
            if (!v)
                fail("malformed number '" + number + "'");
            tok_.type = Token::Type::Number;
            tok_.number = *v;
            tok_.text = s_.substr(start, pos_ - start);
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
                   static_cast<unsigned char>(c) >= 0x80) {
            tok_.type = Token::Type::Name;
            while (pos_ < s_.size() &&
                   (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' ||
                    static_cast<unsigned char>(s_[pos_]) >= 0x80))
                tok_.text += s_[pos_++];
        } else if (c == ':' && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1])) {
            size_t start = pos_++;
            long long index = 0;
            while (pos_ < s_.size() && isDigit(s_[pos_])) {
                index = index * 10 + (s_[pos_++] - '0');
                if (index > 999)
                    fail("value number too large in '" + s_.substr(start, pos_ - start) + "'");
            }
            tok_.type = Token::Type::Param;
            tok_.number = static_cast<double>(index);
            tok_.text = s_.substr(start, pos_ - start);
        } else if (c == '[') {
            size_t close = s_.find(']', pos_);
            if (close == std::string::npos || close == pos_ + 1)
                fail("unterminated name");
            tok_.type = Token::Type::Name;
            tok_.text = s_.substr(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
        } else {
            fail(std::string("unexpected '") + c + "'");
        }
    }

    // A reference to the text, which must outlive the parser.
    const std::string& s_;
    std::vector<std::string>& names_;
    int parameterCount_ = 0;
    int nesting_ = 0;
    size_t pos_ = 0;
    Token tok_;
};

} // namespace

Expression::~Expression() = default;

// The store is keyed by the text alone. kind appears only in error messages, and failing texts are
// never kept, so each failure reports with its own kind.
std::shared_ptr<const Expression> Expression::Parse(const std::string& text,
                                                    const std::string& kind) {
    // The calculation sets the same few filters again on every pass; a parsed expression
    // never changes, so it is shared. Only texts that parse are kept, and the store is
    // emptied when it grows large, so ever new texts cannot pile up.
    constexpr size_t MaxRemembered = 256;
    thread_local std::unordered_map<std::string, std::shared_ptr<const Expression>> parsed;
    if (auto it = parsed.find(text); it != parsed.end())
        return it->second;
    std::shared_ptr<Expression> e(new Expression());
    e->text_ = text;
    try {
        Parser p(text, e->names_);
        e->root_ = p.parseAll();
        e->parameterCount_ = p.parameterCount();
    } catch (const Parser::Reason& r) {
        throw Error("Invalid " + kind + " expression \"" + text + "\": " + r.why);
    }
    e->plan();
    // Emptying the store drops only its own references; expressions held by callers stay valid.
    if (parsed.size() >= MaxRemembered)
        parsed.clear();
    parsed.emplace(text, e);
    return e;
}

// The lookup returns each value by copy into scratch. No values are given apart, so any ":n" is
// null here and a comparison with it is unknown.
bool Expression::accepts(const std::function<Value(int)>& lookup) const {
    static const std::vector<Value> none;
    ParamScope scope(none);
    return Accepts(*root_, [&](int slot, Value& scratch) -> const Value& {
        scratch = lookup(slot);
        return scratch;
    });
}

namespace {

// True when the comparison of two values holds; what Compare() gives, without making values.
bool CompareHolds(Op op, const Value& x, const Value& y) {
    if (x.isNumber() && y.isNumber()) {
        const double a = x.asFloat(), b = y.asFloat();
        return Holds(op, a, b);
    }
    if (x.kind() == ValueKind::String && y.kind() == ValueKind::String)
        return Holds(op, x.asString(), y.asString());
    const Value v = Compare(op, x, y);
    return !v.isNull() && v.asBoolean();
}

// Turns "5 < x" into "x > 5", so every term has its name on the left; = and <> stay as they are.
Op Mirrored(Op op) {
    switch (op) {
    case Op::Lt:
        return Op::Gt;
    case Op::Le:
        return Op::Ge;
    case Op::Gt:
        return Op::Lt;
    case Op::Ge:
        return Op::Le;
    default:
        return op;
    }
}

// Collects the comparisons of a plain "and" of "name op constant"; false for any other shape.
bool CollectTerms(const Node& n, std::vector<Expression::Term>& terms) {
    if (n.kind == Node::Kind::And)
        return CollectTerms(*n.a, terms) && CollectTerms(*n.b, terms);
    if (n.kind != Node::Kind::Compare)
        return false;
    auto isConstant = [](const Node& c) {
        return c.kind == Node::Kind::Literal || c.kind == Node::Kind::Param;
    };
    const Node* name = nullptr;
    const Node* constant = nullptr;
    Op op = n.op;
    if (n.a->kind == Node::Kind::Name && isConstant(*n.b)) {
        name = n.a.get();
        constant = n.b.get();
    } else if (n.b->kind == Node::Kind::Name && isConstant(*n.a)) {
        name = n.b.get();
        constant = n.a.get();
        op = Mirrored(op);
    } else {
        return false;
    }
    Expression::Term t;
    t.slot = name->slot;
    t.op = op;
    if (constant->kind == Node::Kind::Param)
        t.param = constant->slot;
    else
        t.literal = &constant->literal;
    terms.push_back(t);
    return true;
}

} // namespace

void Expression::plan() {
    // "a and b" is true only when both are: a row passes a plain "and" of comparisons when
    // every comparison is true, and an unknown one (a null) refuses it as a false one does.
    planned_ = CollectTerms(*root_, terms_);
    if (!planned_)
        terms_.clear();
}

// The lookup returns references, so no cell value is copied.
bool Expression::holds(const std::function<const Value&(int)>& lookup,
                       const std::vector<Value>& params) const {
    ParamScope scope(params);
    return Accepts(*root_, [&](int slot, Value&) -> const Value& { return lookup(slot); });
}

namespace {

// The value a comparison compares with: its literal or the value given for its ":n"; null
// when no value was given for it.
const Value* ConstantOf(const Expression::Term& t, const std::vector<Value>& params) {
    return t.literal                                   ? t.literal
           : t.param < static_cast<int>(params.size()) ? &params[t.param]
                                                       : nullptr;
}

} // namespace

// Only "=" terms with a known constant qualify. The first text term is returned at once; otherwise
// the first number term is kept. Booleans and nulls are never chosen. In "breedte = 5 and ketting
// = 'A'" the key is ketting. `term` receives the index a caller may pass back as skipTerm. An
// unplanned expression has no terms and gives false.
bool Expression::keyTerm(const std::vector<Value>& params, int& slot, const Value*& key,
                         int* term) const {
    // A text narrows best (it is compared exactly); a number is the next choice.
    bool found = false;
    for (size_t k = 0; k < terms_.size(); ++k) {
        const Term& t = terms_[k];
        const Value* constant = t.op == Op::Eq ? ConstantOf(t, params) : nullptr;
        if (!constant)
            continue;
        const bool text = constant->kind() == ValueKind::String;
        if (text || (constant->isNumber() && !found)) {
            slot = t.slot;
            key = constant;
            if (term)
                *term = static_cast<int>(k);
            found = true;
        }
        if (text)
            return true;
    }
    return found;
}

// slots maps a name's slot to its column in values. skipTerm names the term the caller has already
// met through the key; the tree walk for an unplanned expression ignores it.
bool Expression::holdsRow(const Value* values, const int* slots, const std::vector<Value>& params,
                          int skipTerm) const {
    if (planned_) {
        for (int k = 0; k < static_cast<int>(terms_.size()); ++k) {
            if (k == skipTerm)
                continue;
            const Term& t = terms_[k];
            const Value* constant = ConstantOf(t, params);
            if (!CompareHolds(t.op, values[slots[t.slot]], constant ? *constant : NullValue()))
                return false;
        }
        return true;
    }
    ParamScope scope(params);
    return Accepts(*root_, [&](int slot, Value&) -> const Value& { return values[slots[slot]]; });
}

// candidates, when given, lists the row indexes to test; matching indexes are appended to out in
// that order.
void Expression::selectRows(const detail::Rows& rows, const std::vector<int>* candidates,
                            const int* slots, const std::vector<Value>& params, int skipTerm,
                            std::vector<int>& out) const {
    const int count =
        candidates ? static_cast<int>(candidates->size()) : static_cast<int>(rows.size());
    auto rowAt = [&](int k) { return candidates ? (*candidates)[k] : k; };
    // The comparisons are bound to their constants once for all rows; a plain "and" of a
    // few of them is then asked row by row without looking the constants up again.
    struct Bound {
        int column;
        Op op;
        const Value* constant;
        bool isNumber; // the constant is a number, read once as `number`
        double number;
    };
    // At most eight terms are bound on the stack; more terms fall back to holdsRow row by row.
    Bound bound[8];
    int used = 0;
    bool fits = planned_ && terms_.size() <= std::size(bound);
    for (int k = 0; fits && k < static_cast<int>(terms_.size()); ++k) {
        if (k == skipTerm)
            continue;
        const Term& t = terms_[k];
        const Value* given = ConstantOf(t, params);
        // A missing value is bound to null, so every comparison with it fails.
        const Value* constant = given ? given : &NullValue();
        const bool isNumber = constant->isNumber();
        bound[used++] =
            Bound{slots[t.slot], t.op, constant, isNumber, isNumber ? constant->asFloat() : 0.0};
    }
    if (!fits) {
        for (int k = 0; k < count; ++k) {
            const int i = rowAt(k);
            if (holdsRow(rows[i].values.data(), slots, params, skipTerm))
                out.push_back(i);
        }
        return;
    }
    for (int k = 0; k < count; ++k) {
        const int i = rowAt(k);
        const Value* cells = rows[i].values.data();
        bool holds = true;
        for (int b = 0; b < used && holds; ++b) {
            const Bound& t = bound[b];
            const Value& cell = cells[t.column];
            // When both sides are numbers they are compared as doubles without CompareHolds; any
            // other pair goes through CompareHolds.
            holds = t.isNumber && cell.isNumber() ? Holds(t.op, cell.asFloat(), t.number)
                                                  : CompareHolds(t.op, cell, *t.constant);
        }
        if (holds)
            out.push_back(i);
    }
}

} // namespace zrn::ds
