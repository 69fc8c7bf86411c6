/*
 * Moves a table's content into and out of the packet model. Extract copies the stored fields,
 * recursively through nested tables, together with the posted rows laid out by those fields.
 * Loading happens in two halves. Prepare closes the table, builds a Plan per level with MakePlan
 * and checks the order and filter names, leaving the field list alone. Install then runs Commit to
 * rebuild field lists where the plan says so, installs the rows and opens the table. Between the
 * two, ConvertRows or a reader fills rows in the plan's layout, and Apply chains all of it for a
 * whole PacketData.
 */
#include "dataset/Expression.h"
#include "dataset/Packet.h"
#include "dataset/PacketModel.h"
#include "dataset/Table.h"
#include "dataset/TextUtil.h"
#include "rtl/Error.h"
#include "rtl/Format.h"

#include <climits>
#include <cmath>

namespace zrn::ds {

// An empty source gives no prefix; "a.xml" gives "\"a.xml\": ".
std::string SourcePrefix(const std::string& source) {
    return source.empty() ? std::string() : "\"" + source + "\": ";
}

namespace {

// ---- extracting ----

void ExtractFields(const Table& table, std::vector<PacketField>& out, std::vector<int>& map) {
    // Packet field k is the k-th stored table field, and map[k] records its table index. The
    // nested map is dropped because ExtractRows rebuilds each level's map with StoredFieldMap.
    for (int i = 0; i < table.fieldCount(); ++i) {
        const Field& f = table.field(i);
        if (!f.isStored())
            continue;
        PacketField pf;
        pf.name = f.name();
        pf.type = f.type();
        pf.width = f.size();
        pf.subtype = f.subtype();
        pf.required = f.required();
        if (f.type() == FieldType::Nested) {
            std::vector<int> ignored;
            ExtractFields(f.nestedTable(), pf.fields, ignored);
        }
        out.push_back(std::move(pf));
        map.push_back(i);
    }
}

// Same selection as ExtractFields, so the indices agree: for fields stored, not stored, stored the
// map is {0, 2}.
std::vector<int> StoredFieldMap(const Table& table) {
    std::vector<int> map;
    for (int i = 0; i < table.fieldCount(); ++i)
        if (table.field(i).isStored())
            map.push_back(i);
    return map;
}

// Each row is compacted to its stored fields. values and nested are both sized to the map so
// packet index k addresses either, and nested rows are extracted with their own nested table's
// map.
detail::Rows ExtractRows(const Table& table, const detail::Rows& rows) {
    std::vector<int> map = StoredFieldMap(table);
    detail::Rows out;
    out.reserve(rows.size());
    for (const detail::Row& row : rows) {
        detail::Row p;
        p.values.resize(map.size());
        p.nested.resize(map.size());
        for (size_t k = 0; k < map.size(); ++k) {
            const Field& f = table.field(map[k]);
            if (f.type() == FieldType::Nested)
                p.nested[k] = ExtractRows(f.nestedTable(), row.nested[map[k]]);
            else
                p.values[k] = row.values[map[k]];
        }
        out.push_back(std::move(p));
    }
    return out;
}

// ---- applying ----

} // namespace

namespace {

using Plan = PacketAccess::Plan;

// The names of a packet level differ without regard to case (CheckPacket), so the search may
// begin anywhere: at `from`, after the field found last, since tables mostly declare their
// fields in the order of their files.
int FindPacketField(const std::vector<PacketField>& fields, const std::string& name,
                    size_t from = 0) {
    // The modulo wraps the search around the list: with 4 fields and from 3 it tries 3, 0, 1, 2,
    // and from 4 starts at 0. Names of other byte lengths are skipped before the case-free
    // comparison. An empty list returns -1.
    for (size_t k = 0; k < fields.size(); ++k) {
        const size_t i = (from + k) % fields.size();
        if (fields[i].name.size() == name.size() &&
            (fields[i].name == name || text::EqualsIgnoreCase(fields[i].name, name)))
            return static_cast<int>(i);
    }
    return -1;
}

// targetOf holds the first target per packet field; a later target for the same field only clears
// oneTargetEach. Targets with packetIndex -1 are skipped.
void MapTargets(Plan& plan, size_t packetFields) {
    plan.targetOf.assign(packetFields, -1);
    for (size_t i = 0; i < plan.targets.size(); ++i) {
        const int k = plan.targets[i].packetIndex;
        if (k < 0)
            continue;
        if (plan.targetOf[k] >= 0)
            plan.oneTargetEach = false;
        else
            plan.targetOf[k] = static_cast<int>(i);
    }
}

// Decides MakePlan's path: any declared stored field keeps the table's own field list, otherwise
// the file's fields replace it.
bool DeclaresStoredFields(const Table& table) {
    for (int i = 0; i < table.fieldCount(); ++i) {
        const Field& f = table.field(i);
        if (f.isStored() && PacketAccess::IsDeclared(f))
            return true;
    }
    return false;
}

} // namespace

// Commit clears this flag on every field it takes from a file, so a reload sees those fields as
// undeclared again.
bool PacketAccess::IsDeclared(const Field& field) {
    return field.declared_;
}

std::unique_ptr<Plan> PacketAccess::MakePlan(Table* table, const std::vector<PacketField>& pfields,
                                             const std::string& source) {
    auto plan = std::make_unique<Plan>();
    // Kept-list path: one target per table field, in table order, non-stored fields included, so
    // target i is table field i. Stored fields are looked up from just after the last match.
    if (table && DeclaresStoredFields(*table)) {
        size_t from = 0;
        for (int i = 0; i < table->fieldCount(); ++i) {
            Field& f = table->field(i);
            Plan::Target t;
            t.field = &f;
            if (f.isStored()) {
                t.packetIndex = FindPacketField(pfields, f.name(), from);
                if (t.packetIndex >= 0)
                    from = static_cast<size_t>(t.packetIndex) + 1;
                // Only a stored Data field must be in the file; other stored kinds may be absent
                // and keep packetIndex -1, so ConvertRows leaves their slot at a default Value.
                if (t.packetIndex < 0 && f.fieldKind() == FieldKind::Data)
                    throw Error(SourcePrefix(source) + "field '" + f.name() +
                                "' is missing from the file");
                // Nestedness must agree both ways: a nested table field that is plain in the file
                // gets "is not nested in the file".
                if (t.packetIndex >= 0 && (f.type() == FieldType::Nested) !=
                                              (pfields[t.packetIndex].type == FieldType::Nested))
                    throw Error(SourcePrefix(source) + "field '" + f.name() +
                                (f.type() == FieldType::Nested ? "' is not nested in the file"
                                                               : "' is nested in the file"));
                // A nested field absent from the file still gets a sub-plan built from an empty
                // field list, so each nested target has a plan.
                if (f.type() == FieldType::Nested)
                    t.nested = MakePlan(&f.nestedTable(),
                                        t.packetIndex >= 0 ? pfields[t.packetIndex].fields
                                                           : std::vector<PacketField>{},
                                        source);
            }
            plan->targets.push_back(std::move(t));
        }
        // rebuild stays false here, so Commit keeps the field list and only recurses into nested
        // plans.
        MapTargets(*plan, pfields.size());
        return plan;
    }
    // The table takes the file's fields: reuse fields of the same name and type, so that
    // handlers and settings on them survive a reload.
    plan->rebuild = true;
    for (size_t k = 0; k < pfields.size(); ++k) {
        const PacketField& pf = pfields[k];
        Plan::Target t;
        t.packetIndex = static_cast<int>(k);
        Field* existing = table ? table->findField(pf.name) : nullptr;
        t.fromPacket = &pf;
        // Only an undeclared field of the same type is reused; a declared one or a type change
        // makes Commit create a new field.
        if (existing && !PacketAccess::IsDeclared(*existing) && existing->type() == pf.type)
            t.field = existing;
        if (pf.type == FieldType::Nested)
            t.nested = MakePlan(t.field ? &t.field->nestedTable() : nullptr, pf.fields, source);
        plan->targets.push_back(std::move(t));
    }
    if (table)
        for (int i = 0; i < table->fieldCount(); ++i) {
            Field& f = table->field(i);
            // Declared calculated fields survive a rebuild after the file's fields, matching
            // rowWidth. A file field with the same name is refused, since both would be in the
            // list.
            if (f.fieldKind() == FieldKind::Calculated && PacketAccess::IsDeclared(f)) {
                if (FindPacketField(pfields, f.name()) >= 0)
                    throw Error(SourcePrefix(source) + "field '" + f.name() +
                                "' of the file has the name of a calculated field");
                plan->keptCalculated.push_back(&f);
            }
        }
    MapTargets(*plan, pfields.size());
    return plan;
}

namespace {

// Null passes for every type. A fitting text is moved out of v, so the caller's value is consumed;
// a width of 0 or less means no limit.
Value ConvertValue(Value& v, const Plan::Target& t, const std::string& source) {
    if (v.isNull())
        return Value();
    // A text that fits its field is taken over as it is: the packet's rows are not kept.
    if (t.type() == FieldType::String && v.kind() == ValueKind::String &&
        (t.width() <= 0 || static_cast<int>(v.asString().size()) <= t.width()))
        return std::move(v);
    // The message is only built when a conversion is refused.
    auto invalid = [&]() {
        return Error(SourcePrefix(source) + "invalid value '" + v.toString() + "' for field '" +
                     t.name() + "'");
    };
    switch (t.type()) {
    case FieldType::String:
        // A text of width 3 such as "abcd" lands here and is cut to 3 characters; other kinds are
        // turned to text first.
        return Value(text::CutToChars(v.kind() == ValueKind::String ? v.asString() : v.toString(),
                                      t.width()));
    case FieldType::Float:
        // Numbers become floats, and texts go through ParseFileNumber; anything else is refused.
        if (v.isNumber())
            return Value(v.asFloat());
        if (v.kind() == ValueKind::String)
            if (auto d = text::ParseFileNumber(v.asString()))
                return Value(*d);
        throw invalid();
    // Every source kind passes through a double so one range check covers all. An integer above
    // INT_MAX, such as 3e9, is refused even though a long long could hold it.
    case FieldType::Integer: {
        double d = 0;
        if (v.kind() == ValueKind::Integer) {
            d = static_cast<double>(v.asInteger());
        } else if (v.kind() == ValueKind::Float) {
            d = rtl::RoundHalfEven(v.asFloat());
        } else if (v.kind() == ValueKind::String) {
            auto i = text::ParseFileInteger(v.asString());
            if (!i)
                throw invalid();
            d = static_cast<double>(*i);
        } else {
            throw invalid();
        }
        if (d < INT_MIN || d > INT_MAX)
            throw invalid();
        return Value(static_cast<long long>(d));
    }
    // "TRUE" or "false" in any case are read; a number is true when nonzero, and other texts such
    // as "yes" are refused.
    case FieldType::Boolean:
        if (v.kind() == ValueKind::Boolean)
            return v;
        if (v.kind() == ValueKind::String) {
            if (text::EqualsIgnoreCase(v.asString(), "true"))
                return Value(true);
            if (text::EqualsIgnoreCase(v.asString(), "false"))
                return Value(false);
        }
        if (v.isNumber())
            return Value(v.asFloat() != 0);
        throw invalid();
    // Nested fields carry rows, not values, so reaching here ends in the refusal below.
    case FieldType::Nested:
        break;
    }
    throw invalid();
}

// Rows are as wide as the final field list, and kept calculated slots stay default. Each row takes
// its id before its nested rows are converted; NumberRows repeats this order. Packet values are
// moved out of prows.
detail::Rows ConvertRows(detail::Rows& prows, const Plan& plan, const std::string& source) {
    size_t n = plan.targets.size() + plan.keptCalculated.size();
    detail::Rows out;
    out.reserve(prows.size());
    for (detail::Row& p : prows) {
        detail::Row r;
        r.values.resize(n);
        r.nested.resize(n);
        r.id = detail::NextRowId();
        for (size_t i = 0; i < plan.targets.size(); ++i) {
            const Plan::Target& t = plan.targets[i];
            if (t.packetIndex < 0)
                continue;
            if (t.type() == FieldType::Nested)
                r.nested[i] = ConvertRows(p.nested[t.packetIndex], *t.nested, source);
            else
                r.values[i] = ConvertValue(p.values[t.packetIndex], t, source);
        }
        out.push_back(std::move(r));
    }
    return out;
}

// The field names the table will have, for checking its order and filter before loading.
void CheckOrderAndFilter(const Table& table, const Plan& plan, const std::string& source) {
    // Names are matched without regard to case against the list the table will have after Commit:
    // targets, then kept calculated fields.
    auto has = [&](const std::string& name) {
        for (const auto& t : plan.targets)
            if (text::EqualsIgnoreCase(t.name(), name))
                return true;
        for (const Field* f : plan.keptCalculated)
            if (text::EqualsIgnoreCase(f->name(), name))
                return true;
        return false;
    };
    // Every index field name must survive the load.
    for (const std::string& n : text::SplitNames(table.indexFieldNames()))
        if (!has(n))
            throw Error(SourcePrefix(source) + "the order field '" + n +
                        "' is not a field of the file");
    // The filter is only checked when filtering is on and the text is not empty.
    if (table.filtered() && !table.filter().empty()) {
        // Held here: the loop must not run over the names of an expression already freed.
        const auto filter = Expression::Parse(table.filter(), "filter");
        for (const std::string& n : filter->names())
            if (!has(n))
                throw Error(SourcePrefix(source) + "the field '" + n + "' of the filter \"" +
                            table.filter() + "\" is not a field of the file");
    }
}

} // namespace

// Target i is field i on both paths: on the kept path targets mirror the table's fields, and on a
// rebuild fields_ is built in target order. The recursion below therefore finds each nested table
// by the target index.
void PacketAccess::Commit(Table& table, Plan& plan) {
    if (plan.rebuild) {
        std::vector<std::unique_ptr<Field>> fields;
        // Moves ownership out of the old fields_, leaving an empty pointer behind, which is
        // dropped when fields_ is replaced.
        auto take = [&](Field* f) {
            for (auto& owned : table.fields_)
                if (owned.get() == f)
                    return std::move(owned);
            return std::unique_ptr<Field>();
        };
        for (auto& t : plan.targets) {
            const PacketField& fromPacket = *t.fromPacket;
            std::unique_ptr<Field> f =
                t.field ? take(t.field) : std::make_unique<Field>(fromPacket.name, fromPacket.type);
            // A field taken from the file follows the file's description.
            f->declared_ = false;
            // Only text fields keep a width; all others get size 0.
            f->size_ = fromPacket.type == FieldType::String ? fromPacket.width : 0;
            f->subtype_ = fromPacket.subtype;
            f->required_ = fromPacket.required;
            fields.push_back(std::move(f));
        }
        for (Field* f : plan.keptCalculated)
            fields.push_back(take(f));
        table.fields_ = std::move(fields);
        // The new fields are attached with their new positions, and the name index is rebuilt
        // after the list changed.
        for (size_t i = 0; i < table.fields_.size(); ++i)
            table.fields_[i]->attachTo(&table, static_cast<int>(i));
        table.rebuildFieldIndex();
    }
    for (size_t i = 0; i < plan.targets.size(); ++i)
        if (plan.targets[i].nested)
            Commit(table.field(static_cast<int>(i)).nestedTable(), *plan.targets[i].nested);
}

// The field map is not needed here. A table without storage gives a packet with fields and no
// rows.
PacketData PacketAccess::Extract(const Table& table) {
    PacketData packet;
    std::vector<int> map;
    ExtractFields(table, packet.fields, map);
    if (const detail::Rows* rows = table.storage())
        packet.rows = ExtractRows(table, *rows);
    return packet;
}

std::unique_ptr<Plan> PacketAccess::Prepare(Table& table, const std::vector<PacketField>& fields,
                                            const std::string& source) {
    // A detail table is refused before it is closed, so it stays as it was.
    if (table.master_)
        throw Error(table.messagePrefix() + "A detail table is loaded with its master");
    table.close();
    std::unique_ptr<Plan> plan = MakePlan(&table, fields, source);
    CheckOrderAndFilter(table, *plan, source);
    return plan;
}

// Exposes ConvertValue to readers; a fitting text is moved out of value.
Value PacketAccess::Convert(Value& value, const Plan::Target& target, const std::string& source) {
    return ConvertValue(value, target, source);
}

// The nested positions are found once per level. The i < row.nested.size() check skips rows that
// have fewer nested slots.
void PacketAccess::NumberRows(detail::Rows& rows, const Plan& plan) {
    // In the order ConvertRows gives them: a row, then its nested rows field by field.
    std::vector<size_t> nested;
    for (size_t i = 0; i < plan.targets.size(); ++i)
        if (plan.targets[i].nested)
            nested.push_back(i);
    for (detail::Row& row : rows) {
        row.id = detail::NextRowId();
        for (size_t i : nested)
            if (i < row.nested.size())
                NumberRows(row.nested[i], *plan.targets[i].nested);
    }
}

// Commit must come first so the rows, laid out by the plan, match the new field list when they are
// installed.
void PacketAccess::Install(Table& table, Plan& plan, detail::Rows rows) {
    // Nothing before this changed the table; from here on nothing fails but opening.
    Commit(table, plan);
    table.installRows(std::move(rows));
    table.open();
}

// The packet is taken by value because ConvertRows moves its values out.
void PacketAccess::Apply(Table& table, PacketData packet, const std::string& source) {
    std::unique_ptr<Plan> plan = Prepare(table, packet.fields, source);
    detail::Rows rows = ConvertRows(packet.rows, *plan, source);
    Install(table, *plan, std::move(rows));
}

} // namespace zrn::ds
