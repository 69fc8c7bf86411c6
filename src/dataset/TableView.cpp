#include "dataset/Expression.h"
#include "dataset/Table.h"
#include "dataset/TextUtil.h"
#include "rtl/Error.h"

#include <algorithm>
#include <optional>
#include <span>

// The visible rows of a table: filter, order, locate, bookmarks and peeking.
namespace zrn::ds {

namespace {

int KindRank(const Value& v) {
    switch (v.kind()) {
    case ValueKind::Null:
        return 0;
    case ValueKind::Boolean:
        return 1;
    case ValueKind::Integer:
    case ValueKind::Float:
        return 2;
    case ValueKind::String:
        return 3;
    }
    return 4;
}

int CompareValues(const Value& a, const Value& b, const Table::TextOrder& textOrder) {
    int ra = KindRank(a), rb = KindRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (a.kind()) {
    case ValueKind::Null:
        return 0;
    case ValueKind::Boolean:
        return static_cast<int>(a.asBoolean()) - static_cast<int>(b.asBoolean());
    case ValueKind::Integer:
    case ValueKind::Float: {
        double x = a.asFloat(), y = b.asFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ValueKind::String: {
        int c =
            textOrder ? textOrder(a.asString(), b.asString()) : a.asString().compare(b.asString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

bool MatchValue(const Field& field, const Value& stored, const Value& wanted,
                const LocateOptions& options) {
    if (wanted.isNull())
        return stored.isNull();
    if (stored.isNull())
        return false;
    switch (stored.kind()) {
    case ValueKind::String: {
        // A wanted text is compared as it is; other values as their file text.
        std::string converted;
        if (wanted.kind() != ValueKind::String)
            converted = wanted.toString();
        const std::string& w = wanted.kind() == ValueKind::String ? wanted.asString() : converted;
        const std::string& s = stored.asString();
        if (options.partialKey)
            return text::StartsWith(s, w, options.caseInsensitive);
        return options.caseInsensitive ? text::EqualsIgnoreCase(s, w) : s == w;
    }
    case ValueKind::Integer:
    case ValueKind::Float: {
        std::optional<double> w;
        if (wanted.isNumber())
            w = wanted.asFloat();
        else if (wanted.kind() == ValueKind::String)
            w = text::ParseFileNumber(wanted.asString());
        else if (wanted.kind() == ValueKind::Boolean)
            w = wanted.asBoolean() ? 1.0 : 0.0;
        return w && stored.asFloat() == *w;
    }
    case ValueKind::Boolean: {
        if (wanted.kind() == ValueKind::Boolean)
            return stored.asBoolean() == wanted.asBoolean();
        if (wanted.isNumber())
            return stored.asBoolean() == (wanted.asFloat() != 0);
        if (wanted.kind() == ValueKind::String)
            return text::EqualsIgnoreCase(wanted.asString(), stored.asBoolean() ? "true" : "false");
        return false;
    }
    default:
        return false;
    }
    (void)field;
}

} // namespace

std::vector<int> Table::resolveIndex(const std::string& names) const {
    std::vector<int> out;
    for (const std::string& n : text::SplitNames(names)) {
        Field& f = fieldByName(n);
        if (!f.isStored() || f.type() == FieldType::Nested)
            throw Error(messagePrefix() + "Cannot order by field '" + f.name() + "'");
        out.push_back(f.index());
    }
    return out;
}

std::vector<int> Table::resolveFilter(const Expression& expr) const {
    std::vector<int> slots;
    for (const std::string& n : expr.names()) {
        Field* f = findField(n);
        if (!f || f->type() == FieldType::Nested)
            throw Error(messagePrefix() + "Field '" + n + "' not found in filter expression \"" +
                        expr.text() + "\"");
        slots.push_back(f->index());
    }
    return slots;
}

const std::vector<int>& Table::indexSlots() {
    if (!indexSlotsValid_) {
        indexSlots_ = resolveIndex(indexFieldNames_);
        indexSlotsValid_ = true;
    }
    return indexSlots_;
}

void Table::resolveFilterSlots() {
    if (filterSlotsFor_ == filterExpr_.get())
        return;
    filterSlots_ = resolveFilter(*filterExpr_);
    filterSlotsFor_ = filterExpr_.get();
}

bool Table::rowAccepted(const detail::Row& row) {
    if (!filterExpr_ && !filterHandler_)
        return true;
    // The calculated fields of the row are only worked out when something reads them: the
    // handler, which reads through the fields, or the expression naming one.
    bool needsCalc = static_cast<bool>(filterHandler_);
    if (filterExpr_ && !needsCalc)
        for (int fi : filterSlots_)
            if (!fields_[fi]->isStored()) {
                needsCalc = true;
                break;
            }
    if (!needsCalc)
        return filterExpr_->holdsRow(row.values.data(), filterSlots_.data(), filterValues_);
    std::vector<Value> calc;
    computeCalcFields(&row, calc);
    peeks_.push_back(Peek{&row, std::move(calc)});
    struct Pop {
        Table& t;
        ~Pop() { t.peeks_.pop_back(); }
    } pop{*this};
    if (filterExpr_) {
        bool ok = filterExpr_->holds(
            [&](int slot) -> const Value& {
                int fi = filterSlots_[slot];
                return fields_[fi]->isStored() ? row.values[fi] : peeks_.back().calc[fi];
            },
            filterValues_);
        if (!ok)
            return false;
    }
    return !filterHandler_ || filterHandler_(*this);
}

bool Table::filterReadsCalculated() const {
    for (int fi : filterSlots_)
        if (!fields_[fi]->isStored())
            return true;
    return false;
}

Table::KeyIndex* Table::keyIndexFor(int fieldIndex, const detail::Rows& rows) {
    for (KeyIndex& k : keyIndexes_)
        if (k.field == fieldIndex)
            return k.usable ? &k : nullptr;
    KeyIndex made;
    made.field = fieldIndex;
    made.usable = true;
    for (int i = 0; i < static_cast<int>(rows.size()) && made.usable; ++i) {
        const Value& v = rows[i].values[fieldIndex];
        if (v.kind() == ValueKind::String)
            made.rows[v.asString()].push_back(i);
        else if (!v.isNull())
            made.usable = false;
    }
    keyIndexes_.push_back(std::move(made));
    return keyIndexes_.back().usable ? &keyIndexes_.back() : nullptr;
}

bool Table::viewByKey(const detail::Rows& rows, std::vector<int>& view) {
    // A filter that asks for one text of a stored text field, or for one number of it, needs
    // to look only at the rows holding that text (or a text reading as that number); the
    // others fail that comparison. Only where nothing else runs per row: no handler, no
    // calculated field.
    if (master_ || filterHandler_ || !filterExpr_ || filterReadsCalculated())
        return false;
    int slot = -1;
    const Value* key = nullptr;
    int term = -1;
    if (!filterExpr_->keyTerm(filterValues_, slot, key, &term))
        return false;
    const int fi = filterSlots_[slot];
    if (fields_[fi]->type() != FieldType::String)
        return false;
    KeyIndex* index = keyIndexFor(fi, rows);
    if (!index)
        return false;
    const std::vector<int>* found = nullptr;
    if (key->kind() == ValueKind::String) {
        auto it = index->rows.find(key->asString());
        if (it != index->rows.end())
            found = &it->second;
    } else {
        // A text compares with a number as the number it reads as (see Expression).
        if (!index->numbersMade) {
            for (const auto& [keyText, positions] : index->rows)
                if (std::optional<double> number = text::ParseFileNumber(keyText)) {
                    std::vector<int>& list = index->numbers[*number];
                    list.insert(list.end(), positions.begin(), positions.end());
                }
            for (auto& entry : index->numbers)
                std::sort(entry.second.begin(), entry.second.end());
            index->numbersMade = true;
        }
        auto it = index->numbers.find(key->asFloat());
        if (it != index->numbers.end())
            found = &it->second;
    }
    // Nothing but the expression decides (see above): it reads the stored cells. The rows
    // found hold exactly that text, or a text reading as exactly that number (no number equals
    // a NaN, so none is found for one): the key's comparison holds for them all and is not
    // made again, which for a number would read every text again.
    if (found)
        filterExpr_->selectRows(rows, found, filterSlots_.data(), filterValues_, term, view);
    return true;
}

void Table::rebuildView() {
    // Built apart and swapped in, so a failure leaves the view as it was; the buffer of the
    // old view is used for the next one.
    std::vector<int> view;
    view.swap(viewScratch_); // taken out: a filter handler may come back here
    view.clear();
    const detail::Rows* rows = isActive() ? storage() : nullptr;
    if (rows) {
        const std::vector<int>& index = indexSlots();
        if (filtered_ && filterExpr_)
            resolveFilterSlots();
        bool filtering = filtered_ && (filterExpr_ || filterHandler_);
        // An expression over stored cells alone is asked directly, row by row.
        const bool cellsOnly =
            filtering && filterExpr_ && !filterHandler_ && !filterReadsCalculated();
        if (cellsOnly) {
            if (!viewByKey(*rows, view))
                filterExpr_->selectRows(*rows, nullptr, filterSlots_.data(), filterValues_, -1,
                                        view);
        } else if (!filtering || !viewByKey(*rows, view)) {
            for (int i = 0; i < static_cast<int>(rows->size()); ++i)
                if (!filtering || rowAccepted((*rows)[i]))
                    view.push_back(i);
        }
        if (!index.empty())
            std::stable_sort(view.begin(), view.end(), [&](int a, int b) {
                for (int fi : index) {
                    int c = CompareValues((*rows)[a].values[fi], (*rows)[b].values[fi], textOrder_);
                    if (c != 0)
                        return c < 0;
                }
                return false;
            });
    }
    view_.swap(view);
    viewScratch_.swap(view);
}

unsigned long long Table::rowIdAt(int position) const {
    int sp = view_[position];
    return sp < 0 ? buffer_.id : (*storage())[sp].id;
}

unsigned long long Table::currentId() const {
    if (!isActive() || cursor_ < 0)
        return 0;
    return rowIdAt(cursor_);
}

int Table::viewPositionOf(unsigned long long id) const {
    if (id == 0 || !isActive())
        return -1;
    for (int pos = 0; pos < static_cast<int>(view_.size()); ++pos)
        if (rowIdAt(pos) == id)
            return pos;
    return -1;
}

void Table::applyView(bool toFirst) {
    unsigned long long keep = currentId();
    rebuildView();
    int pos = toFirst ? -1 : viewPositionOf(keep);
    if (pos < 0)
        pos = view_.empty() ? -1 : 0;
    bool moved = idAtOrZero(pos) != keep;
    cursor_ = pos;
    bof_ = pos <= 0;
    eof_ = view_.empty();
    recalc();
    notifyRefresh();
    if (moved) {
        notifyDetails();
        if (afterScroll)
            afterScroll(*this);
    }
}

unsigned long long Table::idAtOrZero(int position) const {
    return position < 0 ? 0 : rowIdAt(position);
}

// ---- order ----

void Table::setIndexFieldNames(const std::string& fieldNames) {
    if (isActive()) {
        resolveIndex(fieldNames); // refuse unknown fields before anything changes
        checkBrowseMode();
        indexFieldNames_ = fieldNames;
        indexSlotsValid_ = false;
        applyView(false);
    } else {
        indexFieldNames_ = fieldNames;
        indexSlotsValid_ = false;
    }
}

void Table::setTextOrder(TextOrder order) {
    textOrder_ = std::move(order);
    if (isActive() && !indexFieldNames_.empty()) {
        checkBrowseMode();
        applyView(false);
    }
}

// ---- filter ----

void Table::setFilter(const std::string& expression) {
    setFilterValues(expression, {});
}

void Table::setFilterValues(const std::string& expression, std::span<const Value> values) {
    // The same expression again keeps its parsed form and its resolved fields.
    const bool same = filterExpr_ && expression == filterText_;
    std::shared_ptr<const Expression> expr =
        same ? filterExpr_
             : (text::Trim(expression).empty() ? nullptr : Expression::Parse(expression, "filter"));
    if (expr && expr->parameterCount() > static_cast<int>(values.size()))
        throw Error(messagePrefix() + "The filter \"" + expression + "\" needs " +
                    std::to_string(expr->parameterCount()) + " values, " +
                    std::to_string(values.size()) + " given");
    auto take = [&]() {
        if (!same) {
            filterText_ = expression;
            filterExpr_ = std::move(expr);
            filterSlotsFor_ = nullptr;
        }
        // The list keeps its room: a filter set per pass allocates nothing for its values.
        if (values.data() != filterValues_.data())
            filterValues_.assign(values.begin(), values.end());
        else // its own values (or the first of them) again
            filterValues_.resize(values.size());
    };
    if (isActive() && filtered_) {
        if (expr && filterSlotsFor_ != expr.get())
            resolveFilter(*expr);
        checkBrowseMode();
        take();
        applyView(true);
    } else {
        take();
    }
}

void Table::setFiltered(bool filtered) {
    if (filtered == filtered_)
        return;
    if (isActive()) {
        if (filtered && filterExpr_)
            resolveFilter(*filterExpr_);
        checkBrowseMode();
        filtered_ = filtered;
        applyView(true);
    } else {
        filtered_ = filtered;
    }
}

void Table::setFilterHandler(std::function<bool(Table&)> handler) {
    filterHandler_ = std::move(handler);
    if (isActive() && filtered_) {
        checkBrowseMode();
        applyView(true);
    }
}

void Table::refresh() {
    if (!isActive())
        return;
    checkBrowseMode();
    applyView(false);
}

// ---- locate and bookmarks ----

namespace {

// The fields of "a;b" for locate and find; up to eight are kept without allocating.
struct FieldList {
    Field* few[8];
    std::vector<Field*> many;
    std::span<Field* const> fields;

    FieldList(const Table& table, std::string_view names) {
        // One name as it is declared, the usual case: nothing to split or trim.
        if (!names.empty() && names.find(';') == std::string_view::npos && names.front() != ' ' &&
            names.front() != '\t' && names.back() != ' ' && names.back() != '\t') {
            few[0] = &table.fieldByName(names);
            fields = std::span<Field* const>(few, 1);
            return;
        }
        // As text::SplitNames splits them: blanks around a name and empty names do not count.
        size_t count = 0;
        size_t start = 0;
        while (start <= names.size()) {
            size_t semi = names.find(';', start);
            if (semi == std::string_view::npos)
                semi = names.size();
            const std::string_view part = text::Trim(names.substr(start, semi - start));
            if (!part.empty()) {
                Field* f = &table.fieldByName(part);
                if (count < std::size(few)) {
                    few[count] = f;
                } else {
                    if (many.empty())
                        many.assign(few, few + count);
                    many.push_back(f);
                }
                ++count;
            }
            start = semi + 1;
        }
        fields = many.empty() ? std::span<Field* const>(few, count) : std::span<Field* const>(many);
    }
};

} // namespace

int Table::matchPosition(std::span<Field* const> fields, std::span<const Value> values,
                         const LocateOptions& options) {
    const detail::Rows* rows = storage();
    if (!rows)
        return -1;
    const bool needCalc =
        std::any_of(fields.begin(), fields.end(), [](Field* f) { return !f->isStored(); });
    auto matches = [&](const detail::Row& row, const std::vector<Value>& calc) {
        for (size_t k = 0; k < fields.size(); ++k) {
            const int fi = fields[k]->index();
            const Value& stored = fields[k]->isStored() ? row.values[fi] : calc[fi];
            if (!MatchValue(*fields[k], stored, values[k], options))
                return false;
        }
        return true;
    };
    // Rows in their stored order and none being edited: the rows holding an asked-for text
    // come from the key index of its field (the one with the fewest such rows), in that order.
    bool inStoredOrder = !master_ && !needCalc && !options.caseInsensitive && !options.partialKey &&
                         state_ == TableState::Browse && view_.size() == rows->size();
    // Only a text asked of a text field has a key index to use.
    bool textAsked = false;
    for (size_t k = 0; k < fields.size() && !textAsked; ++k)
        textAsked = fields[k]->type() == FieldType::String && values[k].kind() == ValueKind::String;
    inStoredOrder = inStoredOrder && textAsked;
    // Neither filtered nor ordered, every stored row is visible in its stored order; else look.
    const bool allRowsAsStored =
        !(filtered_ && (filterExpr_ || filterHandler_)) && indexFieldNames_.empty();
    for (size_t i = 0; inStoredOrder && !allRowsAsStored && i < view_.size(); ++i)
        inStoredOrder = view_[i] == static_cast<int>(i);
    if (inStoredOrder) {
        const std::vector<int>* fewest = nullptr;
        bool keyed = false;
        for (size_t k = 0; k < fields.size(); ++k) {
            if (fields[k]->type() != FieldType::String || values[k].kind() != ValueKind::String)
                continue;
            KeyIndex* index = keyIndexFor(fields[k]->index(), *rows);
            if (!index)
                continue;
            keyed = true;
            auto it = index->rows.find(values[k].asString());
            if (it == index->rows.end())
                return -1;
            if (!fewest || it->second.size() < fewest->size())
                fewest = &it->second;
        }
        if (keyed) {
            static const std::vector<Value> noCalc;
            for (int i : *fewest)
                if (matches((*rows)[i], noCalc))
                    return i;
            return -1;
        }
    }
    // The row being edited or inserted is compared as it stands in the edit buffer.
    const int edited = isEditing() ? cursor_ : -1;
    // Rows ordered by a number field that is looked up by a number: the rows holding that
    // number are found by halving the view, which is in the order of the stored values. The
    // row being edited is compared apart, as edited.
    if (!needCalc && state_ != TableState::Insert && !view_.empty() && values[0].isNumber() &&
        (fields[0]->type() == FieldType::Integer || fields[0]->type() == FieldType::Float) &&
        !indexFieldNames_.empty()) {
        const std::vector<int>* order = nullptr;
        try {
            order = &indexSlots();
        } catch (const Error&) {
        }
        const int fi = fields[0]->index();
        if (order && !order->empty() && order->front() == fi) {
            const double wanted = values[0].asFloat();
            auto keyOf = [&](int pos) -> const Value& { return (*rows)[view_[pos]].values[fi]; };
            int low = 0, high = static_cast<int>(view_.size());
            while (low < high) {
                const int mid = low + (high - low) / 2;
                const Value& v = keyOf(mid);
                if (v.isNull() || (v.isNumber() && v.asFloat() < wanted))
                    low = mid + 1;
                else
                    high = mid;
            }
            static const std::vector<Value> noCalc;
            int found = -1;
            for (int pos = low; pos < static_cast<int>(view_.size()); ++pos) {
                const Value& v = keyOf(pos);
                if (!v.isNumber() || v.asFloat() != wanted)
                    break;
                if (pos != edited && matches((*rows)[view_[pos]], noCalc)) {
                    found = pos;
                    break;
                }
            }
            if (edited >= 0 && (found < 0 || edited < found) && matches(buffer_, noCalc))
                found = edited;
            return found;
        }
    }
    std::vector<Value> calc;
    for (int pos = 0; pos < static_cast<int>(view_.size()); ++pos) {
        const detail::Row& row = pos == edited ? buffer_ : (*rows)[view_[pos]];
        if (needCalc)
            computeCalcFields(&row, calc);
        if (matches(row, calc))
            return pos;
    }
    return -1;
}

int Table::resolveFieldNames(std::string_view fieldNames, Field** out, int room) const {
    const FieldList list(*this, fieldNames);
    if (list.fields.size() > static_cast<size_t>(room))
        return -1;
    std::copy(list.fields.begin(), list.fields.end(), out);
    return static_cast<int>(list.fields.size());
}

int Table::lookUp(const char* operation, std::string_view fieldNames, std::span<const Value> values,
                  const LocateOptions& options, std::span<Field* const> named, bool endEdit) {
    ensureActive();
    std::optional<FieldList> list;
    if (named.empty())
        named = list.emplace(*this, fieldNames).fields;
    if (named.size() != values.size() || named.empty())
        throw Error(messagePrefix() + operation + " needs one value per field of \"" +
                    std::string(fieldNames) + "\"");
    if (endEdit)
        checkBrowseMode();
    return matchPosition(named, values, options);
}

bool Table::locateValues(std::string_view fieldNames, std::span<const Value> values,
                         LocateOptions options, std::span<Field* const> named) {
    const int pos = lookUp("Locate", fieldNames, values, options, named, true);
    if (pos < 0)
        return false;
    scrollTo(pos, false, false);
    return true;
}

int Table::findValues(std::string_view fieldNames, std::span<const Value> values,
                      LocateOptions options, std::span<Field* const> named) {
    return lookUp("Find", fieldNames, values, options, named, false);
}

Bookmark Table::bookmark() const {
    return Bookmark(currentId());
}

bool Table::bookmarkValid(const Bookmark& bookmark) const {
    return viewPositionOf(bookmark.id_) >= 0;
}

void Table::gotoBookmark(const Bookmark& bookmark) {
    ensureActive();
    checkBrowseMode();
    int pos = viewPositionOf(bookmark.id_);
    if (pos < 0)
        throw Error(messagePrefix() +
                    "Record not found: the remembered row was deleted or is filtered out");
    scrollTo(pos, false, false);
}

// ---- peeking ----

RowPeek Table::peekRow(int position) {
    return RowPeek(*this, position);
}

RowPeek::RowPeek(Table& table, int position) : table_(&table) {
    if (!table.isActive() || position < 0 || position >= static_cast<int>(table.view_.size()))
        throw Error(table.messagePrefix() + "Row " + std::to_string(position) + " out of range");
    // The current row of a table being edited is shown as edited.
    const detail::Row* row = (table.isEditing() && position == table.cursor_)
                                 ? &table.buffer_
                                 : &(*table.storage())[table.view_[position]];
    // Without calculated fields a peek only names its row.
    if (!table.hasCalculatedFields()) {
        table.peeks_.push_back(Table::Peek{row, {}});
        return;
    }
    // The calculated values of a finished peek are kept for the next one.
    std::vector<Value> calc;
    if (!table.calcPool_.empty()) {
        calc = std::move(table.calcPool_.back());
        table.calcPool_.pop_back();
    }
    try {
        table.computeCalcFields(row, calc);
    } catch (...) {
        table.calcPool_.push_back(std::move(calc));
        throw;
    }
    table.peeks_.push_back(Table::Peek{row, std::move(calc)});
}

RowPeek::~RowPeek() {
    if (table_->peeks_.back().calc.capacity() == 0) {
        table_->peeks_.pop_back();
        return;
    }
    std::vector<Value> calc = std::move(table_->peeks_.back().calc);
    table_->peeks_.pop_back();
    // A bound on what is kept: peeks nest only a few deep.
    if (table_->calcPool_.size() < 8)
        table_->calcPool_.push_back(std::move(calc));
}

} // namespace zrn::ds
