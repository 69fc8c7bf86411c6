#include "dataset/Table.h"

#include "dataset/Packet.h"
#include "dataset/TextUtil.h"
#include "rtl/Error.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace zrn::ds {

namespace {

// Stamps for field lists, never given twice (see Table::fieldsStamp_).
std::uint64_t NextFieldsStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

Table::Table(std::string name) : name_(std::move(name)), fieldsStamp_(NextFieldsStamp()) {}

Table::~Table() {
    // A bound table writes its unsaved changes back when it goes, as when it is closed.
    // There is nobody to tell about a failure here any more.
    if (!master_ && active_ && !fileName_.empty() && changeCount_ > 0) {
        try {
            close();
        } catch (...) {
        }
    }
    std::vector<TableObserver*> observers;
    observers.swap(observers_);
    for (TableObserver* o : observers) {
        auto& tables = o->tables_;
        tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
        o->tableDestroyed(*this);
    }
}

std::string Table::messagePrefix() const {
    return name_.empty() ? std::string() : name_ + ": ";
}

// ---- fields ----

void Table::visitRowLists(const std::function<void(detail::Rows&)>& fn) {
    if (!master_) {
        fn(rows_);
        fn(baseRows_);
        return;
    }
    int fi = masterFieldIndex_;
    master_->visitRowLists([&](detail::Rows& rows) {
        for (detail::Row& r : rows)
            fn(r.nested[fi]);
    });
}

void Table::resizeRows() {
    size_t n = fields_.size();
    visitRowLists([n](detail::Rows& rows) {
        for (detail::Row& r : rows) {
            r.values.resize(n);
            r.nested.resize(n);
        }
    });
}

Field& Table::addField(std::unique_ptr<Field> field) {
    if (!field)
        throw Error(messagePrefix() + "No field to add");
    if (isActive())
        throw Error(messagePrefix() + "Cannot add field '" + field->name() + "' to an open table");
    if (findField(field->name()))
        throw Error(messagePrefix() + "Duplicate field name '" + field->name() + "'");
    field->declared_ = true;
    field->attachTo(this, static_cast<int>(fields_.size()));
    fields_.push_back(std::move(field));
    fieldIndex_.emplace(fields_.back()->name(), static_cast<int>(fields_.size() - 1));
    fieldsChanged();
    resizeRows();
    return *fields_.back();
}

Field& Table::addStringField(const std::string& name, int width) {
    return addField(std::make_unique<Field>(name, FieldType::String, width));
}

Field& Table::addFloatField(const std::string& name) {
    return addField(std::make_unique<Field>(name, FieldType::Float));
}

Field& Table::addIntegerField(const std::string& name) {
    return addField(std::make_unique<Field>(name, FieldType::Integer));
}

Field& Table::addBooleanField(const std::string& name) {
    return addField(std::make_unique<Field>(name, FieldType::Boolean));
}

Field& Table::addNestedField(const std::string& name) {
    return addField(std::make_unique<Field>(name, FieldType::Nested));
}

void Table::clearFields() {
    if (isActive())
        throw Error(messagePrefix() + "Cannot remove the fields of an open table");
    fields_.clear();
    fieldIndex_.clear();
    fieldsChanged();
    resizeRows();
}

size_t Table::NameHash::operator()(std::string_view name) const {
    // Eight bytes at a time, each with bit 0x20 set: a letter and its capital hash alike, and
    // names equal but for ASCII case differ only in letters. Names are short, so the length,
    // the first and the last eight bytes decide nearly every lookup.
    const size_t n = name.size();
    auto word = [&](size_t at, size_t count) {
        unsigned long long w = 0;
        std::memcpy(&w, name.data() + at, count);
        return w | (0x2020202020202020ull >> (8 * (8 - count)));
    };
    unsigned long long h = n * 0x9E3779B97F4A7C15ull;
    if (n <= 8) {
        if (n > 0)
            h ^= word(0, n);
    } else {
        for (size_t at = 0; at + 8 < n; at += 8)
            h = (h ^ word(at, 8)) * 0xFF51AFD7ED558CCDull;
        h ^= word(n - 8, 8);
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

bool Table::NameEqual::operator()(std::string_view a, std::string_view b) const {
    // Names are nearly always written as declared: the plain comparison settles most.
    return a.size() == b.size() && (a == b || text::EqualsIgnoreCase(a, b));
}

void Table::rebuildFieldIndex() {
    fieldIndex_.clear();
    for (size_t i = 0; i < fields_.size(); ++i)
        fieldIndex_.emplace(fields_[i]->name(), static_cast<int>(i));
    fieldsChanged();
}

void Table::fieldsChanged() {
    // What was worked out from the field list is worked out again when next needed.
    fieldsStamp_ = NextFieldsStamp();
    calculatedFields_ = -1;
    indexSlotsValid_ = false;
    filterSlotsFor_ = nullptr;
    keyIndexes_.clear();
    nameCache_.fill(NameCacheEntry{});
}

namespace {

// Equal bytes, compared in place: field names are short, shorter than a call to memcmp costs.
// Words are compared whole; the last word may overlap the one before.
bool SameBytes(const char* a, const char* b, size_t n) {
    auto word = [](const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    auto half = [](const char* p) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (word(a + i) != word(b + i))
                return false;
        return word(a + n - 8) == word(b + n - 8);
    }
    if (n >= 4)
        return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

Field* Table::findField(std::string_view name) const {
    // The remembered field counts only when its name is exactly the one asked for; the
    // index then gives the same field for it (the first of that name).
    // The place comes from the top bits of the address times a large odd number: texts
    // that lie close together spread over all places.
    const std::uint64_t mixed =
        (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name.data())) ^ name.size()) *
        0x9E3779B97F4A7C15ull;
    static_assert(std::tuple_size_v<decltype(nameCache_)> == 256);
    NameCacheEntry& remembered = nameCache_[mixed >> 56];
    if (remembered.data == name.data() && remembered.size == name.size() && remembered.index >= 0 &&
        remembered.index < static_cast<int>(fields_.size())) {
        const std::string& n = fields_[remembered.index]->name();
        if (n.size() == name.size() && SameBytes(n.data(), name.data(), n.size()))
            return fields_[remembered.index].get();
    }
    auto it = fieldIndex_.find(name);
    if (it == fieldIndex_.end())
        return nullptr;
    if (name.size() <= UINT32_MAX)
        remembered =
            NameCacheEntry{name.data(), static_cast<std::uint32_t>(name.size()), it->second};
    return fields_[it->second].get();
}

Field& Table::fieldByName(std::string_view name) const {
    if (Field* f = findField(name))
        return *f;
    throw Error(messagePrefix() + "Field '" + std::string(name) + "' not found");
}

bool Table::findCalculatedFields() const {
    calculatedFields_ = 0;
    for (const auto& f : fields_)
        if (f->fieldKind() == FieldKind::Calculated)
            calculatedFields_ = 1;
    return calculatedFields_ == 1;
}

// ---- aggregates ----

Aggregate& Table::addAggregate(const std::string& name, const std::string& expression) {
    if (findAggregate(name))
        throw Error(messagePrefix() + "Duplicate aggregate name '" + name + "'");
    aggregates_.push_back(std::unique_ptr<Aggregate>(new Aggregate(*this, name, expression)));
    return *aggregates_.back();
}

Aggregate* Table::findAggregate(std::string_view name) const {
    for (const auto& a : aggregates_)
        if (text::EqualsIgnoreCase(a->name(), name))
            return a.get();
    return nullptr;
}

Aggregate& Table::aggregateByName(std::string_view name) const {
    if (Aggregate* a = findAggregate(name))
        return *a;
    throw Error(messagePrefix() + "Aggregate '" + std::string(name) + "' not found");
}

// ---- open and close ----

void Table::refuseClosed() const {
    throw Error(messagePrefix() + "Cannot perform this operation on a closed dataset");
}

void Table::open() {
    if (isActive())
        return;
    if (master_ && !master_->isActive())
        throw Error(messagePrefix() + "Cannot open a detail table while its master is closed");
    active_ = true;
    state_ = TableState::Browse;
    modified_ = false;
    buffer_ = detail::Row{};
    try {
        rebuildView();
    } catch (...) {
        active_ = false;
        view_.clear();
        throw;
    }
    cursor_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    recalc();
    notifyRefresh();
    for (auto& f : fields_)
        if (f->nested_) {
            f->nested_->active_ = true;
            f->nested_->masterRowChanged();
        }
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Table::discardEdit() {
    for (auto& f : fields_)
        if (f->nested_ && f->nested_->isEditing())
            f->nested_->discardEdit();
    if (state_ == TableState::Insert && cursor_ >= 0 && cursor_ < static_cast<int>(view_.size()))
        view_.erase(view_.begin() + cursor_);
    state_ = TableState::Browse;
    modified_ = false;
    buffer_ = detail::Row{};
}

void Table::close() {
    if (!isActive()) {
        if (!master_)
            active_ = false;
        return;
    }
    if (beforeClose)
        beforeClose(*this);
    discardEdit();
    if (!master_ && !fileName_.empty() && changeCount_ > 0) {
        // Written before anything is dropped: a failed write leaves the table open with its
        // changes still pending, so they are neither lost nor shown as saved.
        SaveToFile(*this, fileName_);
        mergeChangeLog();
    }
    active_ = false;
    view_.clear();
    cursor_ = -1;
    calc_.clear();
    bof_ = eof_ = true;
    notify([this](TableObserver& o) { o.stateChanged(*this); });
    notifyRefresh();
    notifyDetails();
}

// ---- cursor ----

int Table::recordCount() const {
    return isActive() ? static_cast<int>(view_.size()) : 0;
}

int Table::recNo() const {
    return (isActive() && cursor_ >= 0) ? cursor_ + 1 : 0;
}

bool Table::eof() const {
    return !isActive() || view_.empty() || eof_;
}

bool Table::bof() const {
    return !isActive() || view_.empty() || bof_;
}

void Table::moveTo(int position) {
    cursor_ = position;
    recalc();
    notify([this](TableObserver& o) { o.scrolled(*this); });
    notifyDetails();
}

void Table::scrollTo(int position, bool bof, bool eof) {
    if (beforeScroll)
        beforeScroll(*this);
    moveTo(position);
    // The flags are right before afterScroll runs: it may move on by itself.
    bof_ = bof || view_.empty();
    eof_ = eof || view_.empty();
    if (afterScroll)
        afterScroll(*this);
}

void Table::first() {
    ensureActive();
    checkBrowseMode();
    scrollTo(view_.empty() ? -1 : 0, true, false);
}

void Table::last() {
    ensureActive();
    checkBrowseMode();
    scrollTo(static_cast<int>(view_.size()) - 1, false, true);
}

void Table::next() {
    ensureActive();
    checkBrowseMode();
    if (view_.empty() || cursor_ >= static_cast<int>(view_.size()) - 1) {
        eof_ = true;
        return;
    }
    scrollTo(cursor_ + 1, false, false);
}

void Table::prior() {
    ensureActive();
    checkBrowseMode();
    if (view_.empty() || cursor_ <= 0) {
        bof_ = true;
        return;
    }
    scrollTo(cursor_ - 1, false, false);
}

void Table::setRecNo(int recNo) {
    ensureActive();
    checkBrowseMode();
    if (recNo < 1 || recNo > static_cast<int>(view_.size()))
        throw Error(messagePrefix() + "Record number " + std::to_string(recNo) + " out of range");
    scrollTo(recNo - 1, false, false);
}

// ---- observers ----

void Table::attach(TableObserver& observer) {
    if (std::find(observers_.begin(), observers_.end(), &observer) != observers_.end())
        return;
    observers_.push_back(&observer);
    observer.tables_.push_back(this);
}

void Table::detach(TableObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer),
                     observers_.end());
    auto& tables = observer.tables_;
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

void Table::notifyObservers(const std::function<void(TableObserver&)>& tell) {
    // An observer may detach (itself or another) while being told.
    std::vector<TableObserver*> observers = observers_;
    for (TableObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
            tell(*o);
}

void Table::notifyField(Field& field) {
    if (holdCount_ > 0 && disableCount_ == 0) {
        // Once anything else happened one refresh is sent instead: no list to keep.
        if (heldRefresh_)
            return;
        // Each field is listed once: a mark per field says it is listed already.
        if (heldMarks_.size() != fields_.size()) {
            heldMarks_.assign(fields_.size(), 0);
            for (Field* held : heldFields_)
                if (held->index() >= 0 && held->index() < static_cast<int>(heldMarks_.size()))
                    heldMarks_[held->index()] = 1;
        }
        const int fi = field.index();
        if (fi >= 0 && fi < static_cast<int>(heldMarks_.size()) && fields_[fi].get() == &field) {
            if (!heldMarks_[fi]) {
                heldMarks_[fi] = 1;
                heldFields_.push_back(&field);
            }
        } else if (std::find(heldFields_.begin(), heldFields_.end(), &field) == heldFields_.end()) {
            heldFields_.push_back(&field);
        }
        return;
    }
    notify([this, &field](TableObserver& o) { o.fieldChanged(*this, field); });
}

void Table::notifyRefresh() {
    notify([this](TableObserver& o) { o.refreshed(*this); });
}

void Table::holdNotifications() {
    ++holdCount_;
}

void Table::releaseNotifications() {
    if (holdCount_ == 0 || --holdCount_ > 0)
        return;
    std::vector<Field*> fields;
    fields.swap(heldFields_);
    for (Field* field : fields)
        if (field->index() >= 0 && field->index() < static_cast<int>(heldMarks_.size()))
            heldMarks_[field->index()] = 0;
    const bool refresh = heldRefresh_;
    heldRefresh_ = false;
    if (refresh)
        notifyRefresh();
    else
        for (Field* field : fields)
            notifyField(*field);
    // The list's storage serves the next hold, unless one began meanwhile.
    fields.clear();
    if (heldFields_.empty())
        heldFields_.swap(fields);
}

void Table::disableControls() {
    ++disableCount_;
}

void Table::enableControls() {
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0)
        notifyRefresh();
}

void Table::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    notify([this](TableObserver& o) { o.stateChanged(*this); });
}

Field* Table::masterField() const {
    return master_ ? &master_->field(masterFieldIndex_) : nullptr;
}

// ---- rows of a detail ----

detail::Rows* Table::storage() {
    return master_ ? master_->nestedStorageFor(masterFieldIndex_) : &rows_;
}

const detail::Rows* Table::storage() const {
    return const_cast<Table*>(this)->storage();
}

detail::Rows* Table::nestedStorageFor(int fieldIndex) {
    if (!isActive() || cursor_ < 0)
        return nullptr;
    detail::Row* row = isEditing() ? &buffer_ : &(*storage())[view_[cursor_]];
    return &row->nested[fieldIndex];
}

void Table::notifyDetails() {
    for (auto& f : fields_)
        if (f->nested_)
            f->nested_->masterRowChanged();
}

void Table::masterRowChanged() {
    // The master's edit rules end a detail's edit before its row changes; whatever is
    // still open here belongs to rows that are gone.
    if (state_ != TableState::Browse)
        discardEdit();
    if (isActive()) {
        rebuildView();
        cursor_ = view_.empty() ? -1 : 0;
    } else {
        view_.clear();
        cursor_ = -1;
    }
    bof_ = true;
    eof_ = view_.empty();
    recalc();
    notifyRefresh();
    notifyDetails();
}

// ---- active row ----

const detail::Row* Table::activeRow() const {
    if (!peeks_.empty())
        return peeks_.back().row;
    if (!isActive() || cursor_ < 0)
        return nullptr;
    if (state_ == TableState::Edit || state_ == TableState::Insert) // editing: active already
        return &buffer_;
    return &(*storage())[view_[cursor_]];
}

detail::Row* Table::writableActiveRow() {
    return isEditing() ? &buffer_ : nullptr;
}

std::vector<Value>* Table::activeCalc() {
    return peeks_.empty() ? &calc_ : &peeks_.back().calc;
}

const std::vector<Value>* Table::activeCalc() const {
    return peeks_.empty() ? &calc_ : &peeks_.back().calc;
}

void Table::computeCalcFields(const detail::Row* row, std::vector<Value>& calc) {
    // Without calculated fields nothing reads the slots: no need to make them.
    if (!hasCalculatedFields()) {
        calc.clear();
        return;
    }
    if (!row || !onCalcFields) {
        // Nothing fills the slots: they only need to be empty, which they mostly are.
        if (calc.size() != fields_.size())
            calc.assign(fields_.size(), Value());
        else
            for (Value& v : calc)
                if (!v.isNull())
                    v = Value();
        return;
    }
    calc.assign(fields_.size(), Value());
    peeks_.push_back(Peek{row, std::move(calc)});
    bool wasInCalc = inCalcFields_;
    inCalcFields_ = true;
    struct Restore {
        Table& t;
        std::vector<Value>& calc;
        bool wasInCalc;
        ~Restore() {
            calc = std::move(t.peeks_.back().calc);
            t.peeks_.pop_back();
            t.inCalcFields_ = wasInCalc;
        }
    } restore{*this, calc, wasInCalc};
    onCalcFields(*this);
}

void Table::recalcRow() {
    // Without calculated fields there is nothing to work out (computeCalcFields would only
    // empty the slots).
    if (!hasCalculatedFields()) {
        calc_.clear();
        return;
    }
    const detail::Row* row = nullptr;
    if (isActive() && cursor_ >= 0)
        row = isEditing() ? &buffer_ : &(*storage())[view_[cursor_]];
    // Peeks belong to readers further up the stack; the current row is computed apart.
    std::vector<Peek> saved;
    saved.swap(peeks_);
    try {
        computeCalcFields(row, calc_);
    } catch (...) {
        peeks_.swap(saved);
        throw;
    }
    peeks_.swap(saved);
}

} // namespace zrn::ds
