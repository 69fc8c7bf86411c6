/*
 * Keeps one edit buffer for the current row and carries it through edit, insert or append, then
 * post or cancel, and also deletes rows, empties the table and tracks changes. An insert puts a -1
 * placeholder into view_ that stands for buffer_ until post moves the buffer into storage or
 * cancel removes it. Post either keeps the view or rebuilds it around the posted row's id. Before
 * storage first changes, keepBase copies the rows as a base that cancelUpdates can restore. A
 * detail table hands its change log, its change count and its edit state to its master.
 */
#include "dataset/Table.h"
#include "dataset/TextUtil.h"
#include "rtl/Error.h"

#include <algorithm>

// Editing a table: the edit buffer, new rows, post, cancel, delete and the change log.
namespace zrn::ds {

namespace {

// The default of a new row, written like a file value ("100", "0.5", "TRUE", "'text'").
Value DefaultValue(const Field& f) {
    // Surrounding blanks are dropped before parsing, so " 100 " reads as 100.
    std::string_view e = text::Trim(f.defaultExpression());
    auto invalid = [&]() {
        return Error("Invalid default value \"" + f.defaultExpression() + "\" for field '" +
                     f.name() + "'");
    };
    switch (f.type()) {
    case FieldType::String:
        // Only a text quoted at both ends loses its quotes: "'abc'" gives abc, and unquoted text
        // is kept as it is; either way it is cut to the field's size.
        if (e.size() >= 2 && e.front() == '\'' && e.back() == '\'')
            e = e.substr(1, e.size() - 2);
        return Value(text::CutToChars(std::string(e), f.size()));
    case FieldType::Float:
        if (auto v = text::ParseFileNumber(e))
            return Value(*v);
        throw invalid();
    case FieldType::Integer:
        if (auto v = text::ParseFileInteger(e))
            return Value(*v);
        throw invalid();
    case FieldType::Boolean:
        if (text::EqualsIgnoreCase(e, "true"))
            return Value(true);
        if (text::EqualsIgnoreCase(e, "false"))
            return Value(false);
        throw invalid();
    case FieldType::Nested:
        throw invalid();
    }
    // Reached only for a type value that no case names.
    throw invalid();
}

// Copies a row into the edit buffer, keeping the buffer's storage. Most nested lists are
// empty on both sides, and an empty list needs no assignment.
void CopyRow(detail::Row& to, const detail::Row& from) {
    to.values = from.values;
    to.id = from.id;
    // When the counts differ, the list is replaced whole; otherwise each slot is copied only when
    // one side holds something.
    if (to.nested.size() != from.nested.size()) {
        to.nested = from.nested;
        return;
    }
    for (size_t i = 0; i < from.nested.size(); ++i)
        if (!from.nested[i].empty() || !to.nested[i].empty())
            to.nested[i] = from.nested[i];
}

} // namespace

void Table::checkCanModify() const {
    if (readOnly_)
        throw Error(messagePrefix() + "Cannot modify a read-only dataset");
}

// Gives one value and one nested slot per field, addressed by the field's index, plus a fresh id;
// DefaultValue throws on a bad default, so newRow throws too.
detail::Row Table::newRow() const {
    detail::Row row;
    row.values.resize(fields_.size());
    row.nested.resize(fields_.size());
    row.id = detail::NextRowId();
    for (const auto& f : fields_)
        if (f->isStored() && f->type() != FieldType::Nested && !f->defaultExpression().empty())
            row.values[f->index()] = DefaultValue(*f);
    return row;
}

void Table::edit() {
    ensureActive();
    if (isEditing())
        return;
    checkCanModify();
    // Editing an empty view starts a new row at the end instead.
    if (view_.empty()) {
        append();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // The master is put in edit first, so its row is being edited whenever the detail's rows
    // change.
    if (master_ && !master_->isEditing())
        master_->edit();
    // The stored row stays untouched until post swaps the buffer in.
    CopyRow(buffer_, (*storage())[view_[cursor_]]);
    state_ = TableState::Edit;
    modified_ = false;
    notify([this](TableObserver& o) { o.stateChanged(*this); });
    if (afterEdit)
        afterEdit(*this);
}

void Table::insert() {
    startNewRow(false);
}

void Table::append() {
    startNewRow(true);
}

void Table::startNewRow(bool atEnd) {
    ensureActive();
    checkCanModify();
    // Any pending edit is posted or cancelled before a new row begins.
    checkBrowseMode();
    detail::Row row = newRow(); // an invalid default refuses before anything changes
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll)
        beforeScroll(*this);
    if (master_ && !master_->isEditing())
        master_->edit();
    detail::Rows* rows = storage();
    if (!rows)
        throw Error(messagePrefix() + "No master row to add a detail row to");
    int viewPos, storagePos;
    // At the end, the row goes after every view entry and every stored row; otherwise it goes
    // before the current one. Example: cursor_ 2 with view_[2] == 5 gives viewPos 2 and storagePos
    // 5.
    if (atEnd || view_.empty() || cursor_ < 0) {
        viewPos = static_cast<int>(view_.size());
        storagePos = static_cast<int>(rows->size());
    } else {
        viewPos = cursor_;
        storagePos = view_[cursor_];
    }
    notify([&](TableObserver& o) { o.rowsAboutToBeInserted(*this, viewPos, 1); });
    buffer_ = std::move(row);
    // rowIdAt reads a negative entry as buffer_.id.
    view_.insert(view_.begin() + viewPos, -1);
    cursor_ = viewPos;
    insertStoragePos_ = storagePos;
    state_ = TableState::Insert;
    modified_ = false;
    bof_ = eof_ = false;
    notify([&](TableObserver& o) { o.rowsInserted(*this, viewPos, 1); });
    recalc();
    notifyDetails();
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // A failing onNewRecord undoes the insert unless the handler already ended it; the error
        // still propagates.
        if (state_ == TableState::Insert)
            cancel();
        throw;
    }
    // Values set by onNewRecord do not count as changes, so checkBrowseMode cancels a row nobody
    // touched afterwards instead of posting it.
    modified_ = false;
    notify([this](TableObserver& o) { o.stateChanged(*this); });
    notify([this](TableObserver& o) { o.scrolled(*this); });
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Table::checkRequiredAndConstraints() const {
    for (const auto& f : fields_) {
        if (!f->isStored() || f->type() == FieldType::Nested)
            continue;
        const Value& v = buffer_.values[f->index()];
        // Like the classic engine, a read-only field is the program's business, not the
        // user's, so it is not asked for.
        if (f->fieldKind() == FieldKind::Data && f->required() && !f->readOnly() && v.isNull())
            throw Error("Field '" + f->displayLabel() + "' must have a value");
        if (!f->constraint().empty())
            f->checkValue(v, false);
    }
}

void Table::post() {
    if (!isEditing())
        return;
    // Nested tables end their own edits before this row is checked and stored.
    for (auto& f : fields_)
        if (f->nested_)
            f->nested_->checkBrowseMode();
    if (beforePost)
        beforePost(*this);
    if (!isEditing())
        return; // beforePost ended the edit itself
    checkRequiredAndConstraints();

    // The base copy and the dropped key indexes must come before storage changes.
    keepBase();
    rowsChanged();
    detail::Rows& rows = *storage();
    unsigned long long id = buffer_.id;
    std::vector<int> expected;
    int oldCursor = cursor_;
    bool keepView = false;
    if (state_ == TableState::Insert) {
        expected = view_;
        // Clamped into 0..rows.size() because rows may have changed since the insert began.
        int sp = std::clamp(insertStoragePos_, 0, static_cast<int>(rows.size()));
        rows.insert(rows.begin() + sp, std::move(buffer_));
        // The view as it will be if nothing moves: the placeholder becomes sp, and positions at or
        // after sp shift up. Example: sp 3 turns [0,-1,3,5] into [0,3,4,6].
        for (int& v : expected)
            v = v < 0 ? sp : (v >= sp ? v + 1 : v);
        buffer_ = detail::Row{};
    } else {
        detail::Row* stored = nullptr;
        // Fast path: the row under the cursor, if its id matches; otherwise the row is searched
        // for by id.
        if (cursor_ >= 0 && cursor_ < static_cast<int>(view_.size())) {
            const int sp = view_[cursor_];
            if (sp >= 0 && sp < static_cast<int>(rows.size()) && rows[sp].id == id)
                stored = &rows[sp];
        }
        if (!stored)
            stored = &*std::find_if(rows.begin(), rows.end(),
                                    [id](const detail::Row& r) { return r.id == id; });
        // Decided before the swap, while stored still holds the old values.
        keepView = postKeepsView(*stored);
        if (!keepView)
            expected = view_;
        // The buffer keeps the old row's storage: the next edit copies into it.
        std::swap(*stored, buffer_);
    }
    state_ = TableState::Browse;
    modified_ = false;
    // A detail change marks the master modified, so the master posts it; only a table without a
    // master counts changes.
    if (master_)
        master_->modified_ = true;
    else
        ++changeCount_;

    // A posted row takes its place in the order and may leave the filter.
    int pos = oldCursor;
    if (!keepView) {
        try {
            rebuildView();
        } catch (...) {
            // If the view cannot be rebuilt, the position-adjusted old view stands.
            view_ = expected;
        }
        pos = viewPositionOf(id);
        if (pos < 0)
            pos = view_.empty() ? -1 : std::min(oldCursor, static_cast<int>(view_.size()) - 1);
    }
    cursor_ = pos;
    recalc();
    // An unchanged view needs only a record notice; otherwise observers refresh.
    if (keepView || view_ == expected)
        notify([this](TableObserver& o) { o.recordChanged(*this); });
    else
        notifyRefresh();
    notify([this](TableObserver& o) { o.stateChanged(*this); });
    if (currentId() != id)
        notifyDetails();
    if (afterPost)
        afterPost(*this);
}

bool Table::postKeepsView(const detail::Row& stored) {
    // The row keeps its place when no field of the order changed, and its answer to the
    // filter when no field the filter reads changed; a filter handler may read anything.
    if (filtered_ && filterHandler_)
        return false;
    auto same = [&](int fi) { return stored.values[fi] == buffer_.values[fi]; };
    if (filtered_ && filterExpr_) {
        try {
            // An expression whose fields cannot be resolved is treated as changed.
            resolveFilterSlots();
        } catch (...) {
            return false;
        }
        for (int fi : filterSlots_)
            if (!fields_[fi]->isStored() || !same(fi))
                return false;
    }
    try {
        // indexSlots can throw for unknown order fields; that also counts as changed.
        for (int fi : indexSlots())
            if (!same(fi))
                return false;
    } catch (...) {
        return false;
    }
    return true;
}

void Table::cancel() {
    if (!isEditing())
        return;
    for (auto& f : fields_)
        if (f->nested_)
            f->nested_->cancel();
    bool wasInsert = state_ == TableState::Insert;
    state_ = TableState::Browse;
    modified_ = false;
    buffer_ = detail::Row{};
    if (wasInsert) {
        int pos = cursor_;
        notify([&](TableObserver& o) { o.rowsAboutToBeRemoved(*this, pos, 1); });
        view_.erase(view_.begin() + pos);
        // Example: cursor 4 in a 5-row view becomes 3 after the erase; an emptied view gets -1.
        cursor_ = view_.empty() ? -1 : std::min(pos, static_cast<int>(view_.size()) - 1);
        notify([&](TableObserver& o) { o.rowsRemoved(*this, pos, 1); });
    }
    recalc();
    notify([this](TableObserver& o) { o.recordChanged(*this); });
    notify([this](TableObserver& o) { o.stateChanged(*this); });
    if (wasInsert)
        notify([this](TableObserver& o) { o.scrolled(*this); });
    notifyDetails();
    if (afterCancel)
        afterCancel(*this);
}

void Table::checkBrowseMode() {
    if (!isActive())
        return;
    for (auto& f : fields_)
        if (f->nested_)
            f->nested_->checkBrowseMode();
    if (!isEditing())
        return;
    // A changed buffer is kept by posting, and an untouched one is dropped.
    if (modified_)
        post();
    else
        cancel();
}

void Table::deleteRecord() {
    ensureActive();
    checkCanModify();
    // Deleting a row still being inserted just cancels it.
    if (state_ == TableState::Insert) {
        cancel();
        return;
    }
    if (view_.empty())
        throw Error(messagePrefix() + "Cannot perform this operation on an empty dataset");
    if (state_ == TableState::Edit) {
        // A pending edit is dropped, not posted, before the row goes.
        discardEdit();
        notify([this](TableObserver& o) { o.stateChanged(*this); });
    }
    if (beforeDelete)
        beforeDelete(*this);
    if (beforeScroll)
        beforeScroll(*this);
    if (master_ && !master_->isEditing())
        master_->edit();
    keepBase();
    rowsChanged();
    detail::Rows& rows = *storage();
    int pos = cursor_;
    int sp = view_[pos];
    bool wasLast = pos == static_cast<int>(view_.size()) - 1;
    notify([&](TableObserver& o) { o.rowsAboutToBeRemoved(*this, pos, 1); });
    rows.erase(rows.begin() + sp);
    view_.erase(view_.begin() + pos);
    // Storage indices above the erased row shift down. Example: erasing sp 2 turns [4,2,0,3] into
    // [4,0,3] and then [3,0,2].
    for (int& v : view_)
        if (v > sp)
            --v;
    cursor_ = view_.empty() ? -1 : std::min(pos, static_cast<int>(view_.size()) - 1);
    if (master_)
        master_->modified_ = true;
    else
        ++changeCount_;
    // Deleting the last row leaves the cursor on the new last row, flagged as end.
    eof_ = wasLast || view_.empty();
    bof_ = view_.empty();
    notify([&](TableObserver& o) { o.rowsRemoved(*this, pos, 1); });
    recalc();
    notify([this](TableObserver& o) { o.scrolled(*this); });
    notifyDetails();
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Table::emptyTable() {
    ensureActive();
    checkCanModify();
    if (isEditing())
        cancel();
    // A detail table without a master row has nothing to clear.
    if (master_ && !storage())
        return; // no master row, so no detail rows
    if (!storage()->empty()) {
        if (master_ && !master_->isEditing())
            master_->edit();
        keepBase();
        rowsChanged();
        storage()->clear();
        if (master_)
            master_->modified_ = true;
        else
            ++changeCount_;
    }
    view_.clear();
    cursor_ = -1;
    bof_ = eof_ = true;
    recalc();
    notifyRefresh();
    notifyDetails();
}

// ---- change log ----

int Table::changeCount() const {
    // Detail tables report their master's count.
    return master_ ? master_->changeCount() : changeCount_;
}

void Table::mergeChangeLog() {
    if (master_) {
        master_->mergeChangeLog();
        return;
    }
    // The current rows become the base, and no changes remain pending.
    baseRows_.clear();
    baseIsRows_ = true;
    changeCount_ = 0;
}

void Table::keepBase() {
    // The base is copied only when the rows are about to differ from it: tables that are only
    // read never hold their rows twice.
    if (master_) {
        master_->keepBase();
        return;
    }
    // baseIsRows_ means the base is the rows themselves, so the copy is made only once between
    // merges.
    if (baseIsRows_) {
        baseRows_ = rows_;
        baseIsRows_ = false;
    }
}

void Table::rowsChanged() {
    keyIndexes_.clear();
}

void Table::cancelUpdates() {
    if (master_) {
        master_->cancelUpdates();
        return;
    }
    if (isEditing())
        cancel();
    if (!baseIsRows_) {
        // The base replaces the rows, and every change since the last merge is lost.
        rows_ = std::move(baseRows_);
        baseRows_.clear();
        baseIsRows_ = true;
        rowsChanged();
    }
    changeCount_ = 0;
    if (isActive())
        applyView(false);
    notifyDetails();
}

void Table::installRows(detail::Rows rows) {
    // Installed rows become the base, with no changes pending.
    rows_ = std::move(rows);
    baseRows_.clear();
    baseIsRows_ = true;
    rowsChanged();
    changeCount_ = 0;
}

} // namespace zrn::ds
