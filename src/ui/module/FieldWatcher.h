#pragma once

#include "dataset/TableObserver.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zrn::ds {
class Field;
class Table;
} // namespace zrn::ds

namespace zrn::ui {

//! Tells a window when the user changed one of a few fields of a record. A unit switch asks
//! every control to show a value again without changing it, so a change counts only when
//! the stored value differs from the one seen last. A record replaced as a whole (a load, a
//! reset, another row) is taken as seen and reported by onReplaced instead.
class FieldWatcher : public ds::TableObserver {
public:
    //! Watches fieldNames of table (attached until the watcher goes).
    FieldWatcher(ds::Table& table, std::vector<std::string> fieldNames);
    ~FieldWatcher() override;
    FieldWatcher(const FieldWatcher&) = delete;
    FieldWatcher& operator=(const FieldWatcher&) = delete;

    //! A watched field changed its stored value.
    std::function<void(ds::Field& field)> onChanged;
    //! The record was replaced as a whole.
    std::function<void()> onReplaced;

    //! The stored form of a field's value: metric for a quantity, whatever is shown.
    static std::string StoredText(const ds::Field& field);

private:
    void fieldChanged(ds::Table& table, ds::Field& field) override;
    void recordChanged(ds::Table& table) override { Replaced(); }
    void refreshed(ds::Table& table) override { Replaced(); }
    void scrolled(ds::Table& table) override { Replaced(); }
    void Remember();
    void Replaced();

    ds::Table& table_;
    std::vector<std::string> names_;
    std::map<std::string, std::string> seen_;
};

} // namespace zrn::ui
