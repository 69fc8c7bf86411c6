/*
 * Ties one control to a named field of a table as a table observer. bind attaches to and detaches
 * from tables, and every observed event ends in changed, which counts the notification and runs
 * the control's callback. field looks the name up and caches the result until the table's fields
 * stamp changes.
 */
#include "ui/common/FieldLink.h"

#include "dataset/Field.h"
#include "dataset/Table.h"

namespace zrn::ui {

FieldLink::FieldLink(std::function<void()> changed) : changed_(std::move(changed)) {
    // Counts the live links, one per bound control.
    ++links_;
}

// Leaving the table is done by the observer base.
FieldLink::~FieldLink() {
    --links_;
}

void FieldLink::setDataSource(ds::DataSource* source) {
    source_ = source;
    bind(source ? source->table() : nullptr);
}

void FieldLink::setTable(ds::Table* table) {
    ownSource_.setTable(table);
    // A bare table is reached through the link's own data source.
    source_ = table ? &ownSource_ : nullptr;
    bind(table);
}

void FieldLink::setFieldName(std::string name) {
    fieldName_ = std::move(name);
    foundStamp_ = 0;
    changed();
}

ds::DataSource* FieldLink::dataSource() const {
    // After the table is destroyed no source is given, though source_ still points somewhere.
    return table_ ? source_ : nullptr;
}

ds::Field* FieldLink::field() const {
    if (!table_ || fieldName_.empty())
        return nullptr;
    if (foundStamp_ != table_->fieldsStamp()) {
        found_ = table_->findField(fieldName_);
        foundStamp_ = table_->fieldsStamp();
    }
    return found_;
}

bool FieldLink::canModify() const {
    const ds::Field* f = field();
    return f && table_->isActive() && !table_->readOnly() && !f->readOnly() && f->isStored() &&
           f->type() != ds::FieldType::Nested;
}

bool FieldLink::ensureEditing() {
    ds::DataSource* source = dataSource();
    return source && source->ensureEditing();
}

void FieldLink::fieldChanged(ds::Table&, ds::Field& changedField) {
    // Only a change of this link's own field makes the control redraw.
    if (&changedField == field())
        changed();
}

void FieldLink::recordChanged(ds::Table&) {
    changed();
}
void FieldLink::scrolled(ds::Table&) {
    changed();
}
void FieldLink::stateChanged(ds::Table&) {
    changed();
}
void FieldLink::rowsInserted(ds::Table&, int, int) {
    changed();
}
void FieldLink::rowsRemoved(ds::Table&, int, int) {
    changed();
}
void FieldLink::refreshed(ds::Table&) {
    changed();
}

void FieldLink::tableDestroyed(ds::Table& table) {
    if (&table != table_)
        return;
    table_ = nullptr;
    ownSource_.setTable(nullptr);
    changed();
}

void FieldLink::bind(ds::Table* table) {
    // Rebinding to the same table skips detach and attach but still notifies the control.
    if (table_ != table) {
        if (table_)
            table_->detach(*this);
        table_ = table;
        if (table_)
            table_->attach(*this);
    }
    changed();
}

void FieldLink::changed() {
    ++notifications_;
    if (changed_)
        changed_();
}

} // namespace zrn::ui
