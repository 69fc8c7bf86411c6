#pragma once

#include "dataset/Row.h"
#include "dataset/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zrn::ds {

//! A parsed condition over named values, the language of filters and field constraints:
//! names (case-insensitive), numbers ("." or "," before the decimals), texts in
//! apostrophes ('' for an apostrophe), TRUE, FALSE, NULL, = <> < <= > >=, IS [NOT] NULL,
//! and, or, not, unary minus and parentheses, and values given apart: ":0", ":1", ... stand
//! for the values passed with the condition, so a condition used again with other values is
//! parsed once.
//!
//! Comparisons follow three-valued logic: a comparison with a null value is unknown, and
//! a row is accepted only when the whole condition is true. A text compared with a number
//! compares as a number when the text reads as one ("." decimals), else it is unknown.
//! "x = NULL" and "x <> NULL" test for null.
class Expression {
public:
    //! Parses a condition; kind ("filter", "constraint") names it in the error message
    //! 'Invalid <kind> expression "<text>": <reason>'.
    static std::shared_ptr<const Expression> Parse(const std::string& text,
                                                   const std::string& kind);
    ~Expression();

    //! The text it was parsed from.
    const std::string& text() const { return text_; }
    //! The distinct names it uses, in order of first appearance; a name's position is
    //! the slot evaluate() asks for.
    const std::vector<std::string>& names() const { return names_; }
    //! How many values it takes (one more than the highest ":n"); 0 for none.
    int parameterCount() const { return parameterCount_; }
    //! True when the condition holds for the values lookup(slot) gives.
    bool accepts(const std::function<Value(int)>& lookup) const;
    //! As accepts(), for values that stay in place while it runs: lookup(slot) refers to
    //! them and nothing is copied. params are the values of ":0", ":1", ...
    bool holds(const std::function<const Value&(int)>& lookup,
               const std::vector<Value>& params = {}) const;
    //! As holds(), for names that are cells of one row: name slot k is values[slots[k]].
    //! A condition that is a plain "and" of comparisons is decided without a tree walk;
    //! skipTerm names one of its comparisons (see keyTerm) the caller knows to hold.
    bool holdsRow(const Value* values, const int* slots, const std::vector<Value>& params,
                  int skipTerm = -1) const;
    //! Adds to `out`, in order, each of the positions `candidates` (every row of `rows` when
    //! null) whose row holds the condition, as holdsRow() decides it for that row's cells.
    void selectRows(const detail::Rows& rows, const std::vector<int>* candidates, const int* slots,
                    const std::vector<Value>& params, int skipTerm, std::vector<int>& out) const;
    //! For a plain "and" of comparisons: a name that must equal a text or a number for the
    //! condition to hold ("name = 'text'", "name = :0"), as its slot and that value (a text
    //! first), and which comparison that is in `term`. False when there is none.
    bool keyTerm(const std::vector<Value>& params, int& slot, const Value*& key,
                 int* term = nullptr) const;

    struct Node;
    //! One comparison of a name with a literal or a value given apart.
    struct Term;

private:
    Expression() = default;
    void plan();
    std::string text_;
    std::vector<std::string> names_;
    std::unique_ptr<Node> root_;
    int parameterCount_ = 0;
    std::vector<Term> terms_; // the comparisons of a plain "and"; empty for any other shape
    bool planned_ = false;
};

} // namespace zrn::ds
