/*
 * Reports changes to a few named fields of a table's current record. seen_ holds the last stored
 * text of each watched field, and a field change only reaches onChanged when its stored text
 * differs from that entry. Record-level notifications (record changed, refresh, scroll) record the
 * texts again and call onReplaced instead.
 */
#include "ui/module/FieldWatcher.h"

#include "dataset/Field.h"
#include "dataset/Table.h"
#include "lang/MetricField.h"
#include "rtl/Format.h"

#include <algorithm>

namespace zrn::ui {

FieldWatcher::FieldWatcher(ds::Table& table, std::vector<std::string> fieldNames)
    : table_(table), names_(std::move(fieldNames)) {
    // The texts are remembered before attaching, so the first notification compares against the
    // values present at construction.
    Remember();
    table_.attach(*this);
}

FieldWatcher::~FieldWatcher() {
    // Iterates over a copy of the observed tables, since detaching may change that list.
    for (ds::Table* table : std::vector<ds::Table*>(observedTables()))
        table->detach(*this);
}

std::string FieldWatcher::StoredText(const ds::Field& field) {
    if (field.isNull())
        return {};
    if (const auto* metric = dynamic_cast<const lang::TMetricField*>(&field))
        return rtl::FloatToStr(metric->MetricValue());
    // A yes/no field's text is its display value, which follows the language.
    if (field.type() == ds::FieldType::Boolean)
        return field.asBoolean() ? "1" : "0";
    return field.asString();
}

void FieldWatcher::Remember() {
    if (!table_.isActive() || table_.isEmpty())
        return;
    for (const std::string& name : names_)
        seen_[name] = StoredText(table_.fieldByName(name));
}

void FieldWatcher::Replaced() {
    if (!table_.isActive())
        return;
    Remember();
    if (onReplaced)
        onReplaced();
}

void FieldWatcher::fieldChanged(ds::Table&, ds::Field& field) {
    if (std::find(names_.begin(), names_.end(), field.name()) == names_.end())
        return;
    const std::string now = StoredText(field);
    // operator[] adds an empty entry for a field not remembered yet, so a null value arriving
    // first is not reported.
    std::string& before = seen_[field.name()];
    if (now == before)
        return;
    before = now;
    if (onChanged)
        onChanged(field);
}

} // namespace zrn::ui
