#pragma once

#include "dataset/Table.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace zrn::ds::test {

//! Appends one posted row with the given values, field by field in field order.
inline void AddRow(Table& t, const std::vector<Value>& values) {
    t.append();
    for (size_t i = 0; i < values.size(); ++i)
        t.field(static_cast<int>(i)).setValue(values[i]);
    t.post();
}

//! The text of one field for every visible row, in view order; the cursor ends on the last row.
inline std::vector<std::string> Column(Table& t, const std::string& field) {
    std::vector<std::string> out;
    for (t.first(); !t.eof(); t.next())
        out.push_back(t.fieldByName(field).asString());
    return out;
}

//! Records what a table tells its observers, one line per callback.
class RecordingObserver : public TableObserver {
public:
    std::vector<std::string> events;
    void fieldChanged(Table&, Field& f) override { events.push_back("field " + f.name()); }
    void recordChanged(Table&) override { events.push_back("record"); }
    void scrolled(Table&) override { events.push_back("scroll"); }
    void stateChanged(Table&) override { events.push_back("state"); }
    void rowsAboutToBeInserted(Table&, int first, int count) override {
        events.push_back("before insert " + std::to_string(first) + "+" + std::to_string(count));
    }
    void rowsInserted(Table&, int first, int count) override {
        events.push_back("inserted " + std::to_string(first) + "+" + std::to_string(count));
    }
    void rowsAboutToBeRemoved(Table&, int first, int count) override {
        events.push_back("before remove " + std::to_string(first) + "+" + std::to_string(count));
    }
    void rowsRemoved(Table&, int first, int count) override {
        events.push_back("removed " + std::to_string(first) + "+" + std::to_string(count));
    }
    void refreshed(Table&) override { events.push_back("refresh"); }
    void tableDestroyed(Table&) override { events.push_back("destroyed"); }

    //! True when the line was recorded.
    bool saw(const std::string& line) const {
        for (const auto& e : events)
            if (e == line)
                return true;
        return false;
    }
};

inline const char* TypeName(FieldType t) {
    switch (t) {
    case FieldType::String:
        return "string";
    case FieldType::Float:
        return "r8";
    case FieldType::Integer:
        return "i4";
    case FieldType::Boolean:
        return "boolean";
    case FieldType::Nested:
        return "nested";
    }
    return "?";
}

//! Everything a table holds, field for field and row for row, nested rows included.
inline void Dump(Table& t, std::ostream& out, const std::string& indent = "") {
    for (int i = 0; i < t.fieldCount(); ++i) {
        const Field& f = t.field(i);
        out << indent << "field " << f.name() << " " << TypeName(f.type()) << " " << f.size()
            << " '" << f.subtype() << "'" << (f.required() ? " required" : "") << "\n";
    }
    for (t.first(); !t.eof(); t.next()) {
        out << indent << "row\n";
        for (int i = 0; i < t.fieldCount(); ++i) {
            const Field& f = t.field(i);
            if (f.type() == FieldType::Nested)
                Dump(f.nestedTable(), out, indent + "  ");
            else
                out << indent << "  " << f.name() << "="
                    << (f.isNull() ? "null" : f.value().toString()) << "\n";
        }
    }
}

inline std::string Dump(Table& t) {
    std::ostringstream s;
    Dump(t, s);
    return s.str();
}

} // namespace zrn::ds::test
