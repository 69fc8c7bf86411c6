#pragma once

#include "dataset/Aggregate.h"
#include "dataset/Field.h"
#include "dataset/FieldName.h"
#include "dataset/Row.h"
#include "dataset/TableObserver.h"
#include "dataset/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zrn::ds {

class Expression;
class RowPeek;

//! Where a table stands.
enum class TableState {
    Inactive, //!< closed: no cursor, no rows visible (the data stays in memory)
    Browse,   //!< open, not editing
    Edit,     //!< the current row is being changed in an edit buffer
    Insert    //!< a new row is being filled in an edit buffer
};

//! How locate() compares texts.
struct LocateOptions {
    bool caseInsensitive = false; //!< compare texts without regard to (ASCII) case
    bool partialKey = false;      //!< a text matches when it begins with the value
};

//! A remembered row. Stays valid across edits, posts, reorders and filters of the row;
//! going to a bookmark whose row was deleted (or is filtered out) is an error.
class Bookmark {
public:
    Bookmark() = default;
    //! False for a bookmark taken on an empty or closed table.
    bool isSet() const { return id_ != 0; }
    bool operator==(const Bookmark&) const = default;

private:
    friend class Table;
    explicit Bookmark(unsigned long long id) : id_(id) {}
    unsigned long long id_ = 0;
};

//! An in-memory table: field definitions, rows, a cursor, editing with an edit buffer,
//! order, filters, a change log, aggregates and observers.
//!
//! What always holds:
//! - The visible rows are the stored rows that pass the filter, in index order (stable:
//!   rows with equal keys keep their stored order). A row being inserted is visible at its
//!   insert position until it is posted or cancelled.
//! - Moving the cursor (first/next/prior/last/setRecNo/locate/gotoBookmark) first ends an
//!   open edit: a modified row is posted, an unmodified one is cancelled.
//! - A failed operation leaves the table as it was (a refused post keeps the row in edit).
//! - A detail table (the nestedTable() of a Nested field) shows the nested rows of its
//!   master's current row; editing it puts the master into edit, and posting it writes into
//!   the master's edit buffer. The detail object lives as long as its field, whatever
//!   happens to the master's rows. When the master's current row changes, the detail goes
//!   to its first row and its observers get refreshed(); no scroll events of the detail run
//!   (call first() for those).
//! - Messages of errors are zrn::Error texts for the user.
class Table {
public:
    //! An empty, closed table; the name appears in error messages.
    explicit Table(std::string name = {});
    //! Tells the observers; a bound table with unmerged changes is written back first, as
    //! close() does (a failure to write can be reported to nobody then and is ignored).
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    //! The name given at construction.
    const std::string& name() const { return name_; }

    // ---- fields ----

    //! Declares a field (only while closed); the table takes ownership. Returns it.
    Field& addField(std::unique_ptr<Field> field);
    //! Declares a field of a subclass: add<TMetricField>("lengte", ...).
    template <class F, class... Args> F& add(Args&&... args) {
        auto field = std::make_unique<F>(std::forward<Args>(args)...);
        F& ref = *field;
        addField(std::move(field));
        return ref;
    }
    //! Declares a text field of the given width in characters.
    Field& addStringField(const std::string& name, int width);
    //! Declares a real-number field.
    Field& addFloatField(const std::string& name);
    //! Declares a whole-number field.
    Field& addIntegerField(const std::string& name);
    //! Declares a yes/no field.
    Field& addBooleanField(const std::string& name);
    //! Declares a nested field; declare the detail's fields on its nestedTable().
    Field& addNestedField(const std::string& name);
    //! Removes every field (only while closed).
    void clearFields();
    //! Number of fields.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    //! The field at a position.
    Field& field(int index) const { return *fields_.at(index); }
    //! The field of that name (case-insensitive), or null.
    Field* findField(std::string_view name) const;
    //! A number for the table's current list of fields, never given to another list of any
    //! table: a field found while it stays the same is still the field of that name.
    std::uint64_t fieldsStamp() const { return fieldsStamp_; }
    //! The field of that name; throws "Field '<name>' not found" when there is none.
    Field& fieldByName(std::string_view name) const;
    //! fieldByName for a name written in the program ("lengte"_field): the field found is
    //! remembered with the state of this table's fields, so asking again costs a comparison.
    template <FieldNameText S> Field& fieldByName(FieldName<S> name) const {
        struct Found {
            std::uint64_t fieldsStamp = 0; // no table's fields ever have stamp 0
            Field* field = nullptr;
        };
        thread_local Found found;
        if (found.fieldsStamp != fieldsStamp_)
            found = Found{fieldsStamp_, &fieldByName(std::string_view(name))};
        return *found.field;
    }

    // ---- aggregates ----

    //! Defines an aggregate such as addAggregate("SomLengte", "sum(lengte)").
    Aggregate& addAggregate(const std::string& name, const std::string& expression);
    //! The aggregate of that name (case-insensitive), or null.
    Aggregate* findAggregate(std::string_view name) const;
    //! The aggregate of that name; throws when there is none.
    Aggregate& aggregateByName(std::string_view name) const;

    // ---- open, close, state ----

    //! Opens the table on the rows in memory (declared fields, no rows at first) and goes
    //! to the first row. A detail table opens only while its master is open.
    void open();
    //! Closes the table: an open edit is cancelled; when the table is bound to a file and
    //! holds unmerged changes, the change log is merged and the table written to that file.
    //! The rows stay in memory: open() shows them again.
    void close();
    //! True when open.
    bool isActive() const { return active_ && (!master_ || master_->isActive()); }
    //! The current state.
    TableState state() const { return isActive() ? state_ : TableState::Inactive; }
    //! True in Edit or Insert state.
    bool isEditing() const {
        return isActive() && (state_ == TableState::Edit || state_ == TableState::Insert);
    }
    //! True when a field was written since edit()/insert() began.
    bool modified() const { return modified_; }

    // ---- cursor ----

    //! Number of visible rows (0 when closed).
    int recordCount() const;
    //! True when there is no visible row.
    bool isEmpty() const { return recordCount() == 0; }
    //! 1-based position of the current row among the visible rows; 0 when there is none.
    int recNo() const;
    //! Goes to the row at that 1-based position.
    void setRecNo(int recNo);
    //! Goes to the first row; sets bof.
    void first();
    //! Goes to the last row; sets eof.
    void last();
    //! Goes one row on; at the last row sets eof and stays.
    void next();
    //! Goes one row back; at the first row sets bof and stays.
    void prior();
    //! True after next() on the last row, after last(), or on an empty table.
    bool eof() const;
    //! True after prior() on the first row, after first(), or on an empty table.
    bool bof() const;
    //! Goes to the first visible row whose fields ("a;b") match the values; true when found.
    //! Numbers compare as numbers, texts exactly and case-sensitively unless options say
    //! otherwise. The cursor stays where it was when nothing matches.
    bool locate(std::string_view fieldNames, const std::vector<Value>& values,
                LocateOptions options = {}) {
        return locateValues(fieldNames, values, options);
    }
    //! locate() with the values written in place ({a, b}): nothing is allocated for them.
    bool locate(std::string_view fieldNames, std::initializer_list<Value> values,
                LocateOptions options = {}) {
        return locateValues(fieldNames, values, options);
    }
    //! locate() by names written in the program ("a;b"_field), found once per field list.
    template <FieldNameText S>
    bool locate(FieldName<S> fieldNames, std::initializer_list<Value> values,
                LocateOptions options = {}) {
        return locateValues(fieldNames, values, options, namedFields(fieldNames));
    }
    //! The 0-based position of the first visible row that locate() would go to, or -1; the
    //! cursor stays, an open edit stays open (its row is compared as edited) and no event
    //! runs: a look-up by key that reads rows in place (with peekRow).
    int find(std::string_view fieldNames, const std::vector<Value>& values,
             LocateOptions options = {}) {
        return findValues(fieldNames, values, options);
    }
    //! find() with the values written in place ({a, b}): nothing is allocated for them.
    int find(std::string_view fieldNames, std::initializer_list<Value> values,
             LocateOptions options = {}) {
        return findValues(fieldNames, values, options);
    }
    //! find() by names written in the program ("a;b"_field), found once per field list.
    template <FieldNameText S>
    int find(FieldName<S> fieldNames, std::initializer_list<Value> values,
             LocateOptions options = {}) {
        return findValues(fieldNames, values, options, namedFields(fieldNames));
    }
    //! Remembers the current row (an unset bookmark on an empty table).
    Bookmark bookmark() const;
    //! True when the bookmarked row is visible.
    bool bookmarkValid(const Bookmark& bookmark) const;
    //! Goes back to a remembered row; throws "Record not found: ..." when it is gone.
    void gotoBookmark(const Bookmark& bookmark);
    //! Makes a visible row the active row for reading, without moving the cursor and
    //! without events, while the returned guard lives (grids reading any row).
    RowPeek peekRow(int position);

    // ---- order and filter ----

    //! Orders the visible rows by fields "a;b" (numbers as numbers, texts byte-wise, nulls
    //! first); "" restores the stored order. Unknown fields are an error.
    void setIndexFieldNames(const std::string& fieldNames);
    //! The current order.
    const std::string& indexFieldNames() const { return indexFieldNames_; }
    //! Compares two texts of the order: negative, zero or positive as a comes before, with
    //! or after b. An empty function (the default) compares byte-wise.
    using TextOrder = std::function<int(std::string_view a, std::string_view b)>;
    //! Orders the texts of the index by a comparison of the caller's (a person's order for
    //! a grid a user sorts); the rows are ordered again at once.
    void setTextOrder(TextOrder order);
    //! Sets the filter expression, e.g. "(matserie = 12) and (afst_tm >= 0.5)". A malformed
    //! expression or, while filtering, an unknown field is an error naming the expression;
    //! the previous filter then stays.
    void setFilter(const std::string& expression);
    //! Sets a filter whose ":0", ":1", ... are the given values, e.g.
    //! setFilter("(:0 >= v1) and (:0 < v2)", {speed}). Setting the same expression again
    //! with other values parses nothing: only the rows are looked at again.
    void setFilter(const std::string& expression, const std::vector<Value>& values) {
        setFilterValues(expression, values);
    }
    //! setFilter() with the values written in place ({a, b}): they are copied into the
    //! filter's own list, whose room is kept from one filter to the next.
    void setFilter(const std::string& expression, std::initializer_list<Value> values) {
        setFilterValues(expression, values);
    }
    //! The filter expression.
    const std::string& filter() const { return filterText_; }
    //! The values of the filter's ":0", ":1", ...
    const std::vector<Value>& filterValues() const { return filterValues_; }
    //! Switches filtering (expression and handler together) on or off.
    void setFiltered(bool filtered);
    //! True while filtering.
    bool filtered() const { return filtered_; }
    //! Sets a handler that accepts (true) or refuses each row; it reads the row through
    //! the fields. Takes effect while filtering. An empty function removes it.
    void setFilterHandler(std::function<bool(Table&)> handler);
    //! Applies the filter and order again (after a change the filter depends on).
    void refresh();

    // ---- observers ----

    //! Registers an observer (once; attaching twice has no effect).
    void attach(TableObserver& observer);
    //! Deregisters an observer.
    void detach(TableObserver& observer);
    //! Suspends observer notifications; nests.
    void disableControls();
    //! Ends one disableControls(); the outermost sends one refreshed().
    void enableControls();
    //! True while notifications are suspended.
    bool controlsDisabled() const { return disableCount_ > 0; }
    //! Holds notifications back instead of dropping them; nests. The outermost
    //! releaseNotifications() sends what was held: one fieldChanged() per changed field of
    //! the current row, in the order they first changed, or one refreshed() when anything
    //! else happened meanwhile (rows, cursor, state).
    void holdNotifications();
    //! Ends one holdNotifications(); see there.
    void releaseNotifications();

    // ---- editing ----

    //! Starts editing the current row; on an empty table appends a new row instead.
    //! Does nothing while already editing.
    void edit();
    //! Starts a new row before the current one (defaults applied, then onNewRecord).
    void insert();
    //! Starts a new row at the end (defaults applied, then onNewRecord).
    void append();
    //! Stores the edited row: beforePost, required and constraint checks, store, afterPost.
    //! A refused post leaves the row in edit. Does nothing while browsing.
    void post();
    //! Drops the edit buffer (an inserted row disappears). Does nothing while browsing.
    void cancel();
    //! Deletes the current row (cancelling an insert deletes the new row).
    void deleteRecord();
    //! Deletes every row.
    void emptyTable();
    //! Ends an open edit as a move does: post when modified, else cancel.
    void checkBrowseMode();
    //! A read-only table refuses edit, insert, delete and every field write.
    void setReadOnly(bool readOnly);
    //! True when read-only.
    bool readOnly() const { return readOnly_; }

    // ---- change log ----

    //! Number of posts and deletes since the last load or merge (of the master for a
    //! detail table).
    int changeCount() const;
    //! Makes the current rows the base that cancelUpdates returns to.
    void mergeChangeLog();
    //! Cancels an open edit and restores the rows as they were at the last load or merge.
    void cancelUpdates();

    // ---- nesting ----

    //! The master of a detail table, or null.
    Table* master() const { return master_; }
    //! The master's Nested field this detail belongs to, or null.
    Field* masterField() const;

    // ---- file binding ----

    //! Binds the table to a file: close() writes unmerged changes back to it. "" unbinds.
    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }
    //! The bound file ("" when unbound).
    const std::string& fileName() const { return fileName_; }

    // ---- events (each gets the table) ----

    std::function<void(Table&)> afterOpen;    //!< after open() and after a load
    std::function<void(Table&)> beforeClose;  //!< before close()
    std::function<void(Table&)> beforeEdit;   //!< before edit() copies the row
    std::function<void(Table&)> afterEdit;    //!< after edit()
    std::function<void(Table&)> beforeInsert; //!< before insert()/append()
    std::function<void(Table&)> onNewRecord;  //!< fills a new row after the defaults
    std::function<void(Table&)> afterInsert;  //!< after insert()/append()
    std::function<void(Table&)> beforePost;   //!< before the checks of post(); may throw
    std::function<void(Table&)> afterPost;    //!< after a post
    std::function<void(Table&)> afterCancel;  //!< after cancel()
    std::function<void(Table&)> beforeDelete; //!< before deleteRecord(); may throw
    std::function<void(Table&)> afterDelete;  //!< after deleteRecord()
    std::function<void(Table&)> beforeScroll; //!< before the cursor moves
    std::function<void(Table&)> afterScroll;  //!< after the cursor moved (also after open)
    //! Fills the calculated fields of the active row; runs whenever a row is read.
    std::function<void(Table&)> onCalcFields;
    //! The record's calculation hook: runs after a Data field of the row being edited got
    //! a value (not after InternalCalc or calculated fields), before that field's
    //! onChange. Writes to InternalCalc fields inside it do not run it again; writes to
    //! Data fields do (the hook guards itself when that matters).
    std::function<void(Table&, Field&)> calculationHook;

private:
    friend class Field;
    friend class Aggregate;
    friend class RowPeek;
    friend class PacketAccess;

    struct Peek {
        const detail::Row* row = nullptr;
        std::vector<Value> calc;
    };

    std::string messagePrefix() const;

    // Field names are looked up on every read by name; they compare without regard to
    // ASCII case.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    void rebuildFieldIndex();

    // rows and the active row
    detail::Rows* storage();
    const detail::Rows* storage() const;
    detail::Rows* nestedStorageFor(int fieldIndex);
    void visitRowLists(const std::function<void(detail::Rows&)>& fn);
    void resizeRows();
    detail::Row newRow() const;
    const detail::Row* activeRow() const;
    detail::Row* writableActiveRow();
    std::vector<Value>* activeCalc();
    const std::vector<Value>* activeCalc() const;
    bool hasCalculatedFields() const {
        return calculatedFields_ >= 0 ? calculatedFields_ == 1 : findCalculatedFields();
    }
    bool findCalculatedFields() const;
    void fieldsChanged();
    const std::vector<int>& indexSlots();
    void resolveFilterSlots();
    bool postKeepsView(const detail::Row& stored);
    void keepBase();
    void rowsChanged();
    bool filterReadsCalculated() const;
    bool viewByKey(const detail::Rows& rows, std::vector<int>& view);
    struct KeyIndex;
    KeyIndex* keyIndexFor(int fieldIndex, const detail::Rows& rows);
    // `named` are the fields of fieldNames when already known; else they are looked up.
    bool locateValues(std::string_view fieldNames, std::span<const Value> values,
                      LocateOptions options, std::span<Field* const> named = {});
    int findValues(std::string_view fieldNames, std::span<const Value> values,
                   LocateOptions options, std::span<Field* const> named = {});
    // The position locate (operation "Locate", ending an open edit first) or find ("Find")
    // gives for the values of fieldNames, whose fields are `named` when already known.
    int lookUp(const char* operation, std::string_view fieldNames, std::span<const Value> values,
               const LocateOptions& options, std::span<Field* const> named, bool endEdit);
    // The fields of "a;b" into `out`, at most `room` of them: their number, or -1 when there
    // are more (an unknown name throws as fieldByName does).
    int resolveFieldNames(std::string_view fieldNames, Field** out, int room) const;
    // The fields of names written in the program, remembered with the field list; empty
    // when there are too many to remember (they are then looked up each time).
    template <FieldNameText S> std::span<Field* const> namedFields(FieldName<S> names) const {
        struct Found {
            std::uint64_t fieldsStamp = 0;
            Field* fields[8];
            int count = 0;
        };
        thread_local Found found;
        if (found.fieldsStamp != fieldsStamp_) {
            const int count = resolveFieldNames(names, found.fields, 8);
            if (count <= 0)
                return {};
            found.fieldsStamp = fieldsStamp_;
            found.count = count;
        }
        return {found.fields, static_cast<std::size_t>(found.count)};
    }
    void setFilterValues(const std::string& expression, std::span<const Value> values);
    int matchPosition(std::span<Field* const> fields, std::span<const Value> values,
                      const LocateOptions& options);
    void computeCalcFields(const detail::Row* row, std::vector<Value>& calc);
    // Every store asks for it: a table without calculated fields answers at once.
    void recalc() {
        if (hasCalculatedFields() || !calc_.empty())
            recalcRow();
    }
    void recalcRow();
    void installRows(detail::Rows rows);

    // view and cursor
    std::vector<int> resolveIndex(const std::string& names) const;
    std::vector<int> resolveFilter(const Expression& expr) const;
    bool rowAccepted(const detail::Row& row);
    void rebuildView();
    void applyView(bool toFirst);
    unsigned long long rowIdAt(int position) const;
    unsigned long long idAtOrZero(int position) const;
    unsigned long long currentId() const;
    int viewPositionOf(unsigned long long id) const;
    void moveTo(int position);
    void scrollTo(int position, bool bof, bool eof);

    // editing
    void ensureActive() const {
        if (!isActive())
            refuseClosed();
    }
    [[noreturn]] void refuseClosed() const;
    void checkCanModify() const;
    void startNewRow(bool atEnd);
    void discardEdit();
    void checkRequiredAndConstraints() const;
    void masterRowChanged();
    void notifyDetails();

    // notifications
    // Most tables a calculation writes have nobody to tell: that is settled before anything
    // is made for the telling.
    template <class Tell> void notify(const Tell& tell) {
        if (disableCount_ > 0)
            return;
        if (holdCount_ > 0) {
            heldRefresh_ = true;
            return;
        }
        if (!observers_.empty())
            notifyObservers(tell);
    }
    void notifyObservers(const std::function<void(TableObserver&)>& tell);
    void notifyField(Field& field);
    void notifyRefresh();

    std::string name_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::unordered_map<std::string, int, NameHash, NameEqual> fieldIndex_; // the first of a name
    // The last lookups by where their name lies: a name passed again from the same place (a
    // text in the program) is found by one compare instead of by hashing.
    struct NameCacheEntry {
        const char* data = nullptr;
        std::uint32_t size = 0;
        int index = -1;
    };
    // Room for every name a module asks for in one calculation: with fewer places than
    // names, names sharing a place keep pushing each other out.
    mutable std::array<NameCacheEntry, 256> nameCache_{};
    // Unique to this table's current field list among all tables of the program: a field
    // remembered with it is still this table's field of that name.
    std::uint64_t fieldsStamp_;
    std::vector<std::unique_ptr<Aggregate>> aggregates_;
    detail::Rows rows_;
    detail::Rows baseRows_;  // what cancelUpdates returns to, once rows_ differ from it
    bool baseIsRows_ = true; // rows_ are the base still: baseRows_ is not kept
    int changeCount_ = 0;
    Table* master_ = nullptr;
    int masterFieldIndex_ = -1;

    bool active_ = false;
    TableState state_ = TableState::Browse;
    bool modified_ = false;
    detail::Row buffer_;
    int insertStoragePos_ = -1;

    std::vector<int> view_; // storage positions; -1 marks the row being inserted
    int cursor_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    std::vector<Value> calc_;
    std::vector<Peek> peeks_;
    bool inCalcFields_ = false;

    std::string indexFieldNames_;
    TextOrder textOrder_;
    std::string filterText_;
    std::shared_ptr<const Expression> filterExpr_;
    std::vector<Value> filterValues_;
    std::vector<int> filterSlots_;
    const Expression* filterSlotsFor_ = nullptr; // the expression filterSlots_ were made for
    std::vector<int> indexSlots_;
    bool indexSlotsValid_ = false;
    mutable int calculatedFields_ = -1; // 1 or 0 once known
    std::vector<int> viewScratch_;      // the next view is built here, then swapped in
    // Stored rows by the text of one text field, for filters and look-ups that ask for one
    // text of it, and by the number the text reads as, for filters comparing it with a
    // number; made when first needed, dropped whenever the rows change.
    struct KeyIndex {
        int field = -1;
        bool usable = false; // false when a value of the field is neither text nor null
        std::unordered_map<std::string, std::vector<int>> rows;
        bool numbersMade = false;
        std::unordered_map<double, std::vector<int>> numbers; // texts that read as a number
    };
    std::vector<KeyIndex> keyIndexes_;
    std::vector<std::vector<Value>> calcPool_; // calculated values of peeks, for reuse
    bool filtered_ = false;
    std::function<bool(Table&)> filterHandler_;

    int disableCount_ = 0;
    int holdCount_ = 0;
    bool heldRefresh_ = false;
    std::vector<Field*> heldFields_;
    std::vector<char> heldMarks_; // per field: listed in heldFields_
    std::vector<TableObserver*> observers_;
    bool readOnly_ = false;
    std::string fileName_;
};

//! Holds tables' notifications back for a scope (see Table::holdNotifications); they are
//! released in the order given, so the views of the first table hear first.
class NotificationHold {
public:
    explicit NotificationHold(Table& table) : NotificationHold(std::vector<Table*>{&table}) {}
    explicit NotificationHold(std::vector<Table*> tables) : tables_(std::move(tables)) {
        for (Table* table : tables_)
            table->holdNotifications();
    }
    ~NotificationHold() {
        for (Table* table : tables_)
            table->releaseNotifications();
    }
    NotificationHold(const NotificationHold&) = delete;
    NotificationHold& operator=(const NotificationHold&) = delete;

private:
    std::vector<Table*> tables_;
};

//! Keeps one visible row active for reading while it lives (see Table::peekRow).
class RowPeek {
public:
    RowPeek(Table& table, int position);
    ~RowPeek();
    RowPeek(const RowPeek&) = delete;
    RowPeek& operator=(const RowPeek&) = delete;

private:
    Table* table_;
};

} // namespace zrn::ds
