/*
 * Compares and checks projects of the belt calculation module. ProjectFingerprintOf joins into one
 * string the stored text of every typed input field plus each zone's length and temperature.
 * CheckProjectFile test-reads a file into a throwaway table declared like the input table.
 */
#include "ui/module/FrameModule.h"

#include "belt/MatTables.h"
#include "belt/d_mat.h"
#include "common/Algemeen.h"
#include "lang/TaalComponent.h"
#include "rtl/Error.h"
#include "dataset/Field.h"
#include "dataset/Table.h"
#include "lang/MetricField.h"
#include "rtl/Format.h"

namespace zrn::ui {

namespace {

//! The stored form of a field's value: metric for a quantity, whatever is shown.
std::string StoredText(const ds::Field& field) {
    if (field.isNull())
        return {};
    if (const auto* metric = dynamic_cast<const lang::TMetricField*>(&field))
        return rtl::FloatToStr(metric->MetricValue());
    if (field.type() == ds::FieldType::Boolean)
        return field.asBoolean() ? "1" : "0";
    return field.asString();
}

} // namespace

std::string ProjectFingerprintOf(const FrameModule& module) {
    std::string print;
    const ds::Table& invoer = module.cds_invoer;
    // An inactive input table gives an empty fingerprint.
    if (!invoer.isActive())
        return print;
    const auto add = [&print](const ds::Field& field) {
        print += StoredText(field);
        // The separator after each value keeps neighbouring values apart: "1" then "23" gives a
        // different print from "12" then "3". A null field adds only the separator.
        print += '\x1f';
    };
    for (int i = 0; i < invoer.fieldCount(); ++i) {
        const ds::Field& field = invoer.field(i);
        // Only plain data fields that are not nested count. Fields whose name starts with uit_,
        // and the fields taal and eenheid, are skipped.
        if (field.fieldKind() != ds::FieldKind::Data || field.type() == ds::FieldType::Nested ||
            field.name().rfind("uit_", 0) == 0 || field.name() == "taal" ||
            field.name() == "eenheid")
            continue;
        add(field);
    }
    ds::Table& zones = module.cds_invoer_zones;
    if (zones.isActive()) {
        for (int pos = 0; pos < zones.recordCount(); ++pos) {
            ds::RowPeek peek = zones.peekRow(pos);
            // peek holds zone record pos while both of its fields are read, one pair per record in
            // order.
            add(zones.fieldByName("lengte"));
            add(zones.fieldByName("temp"));
        }
    }
    return print;
}

void CheckProjectFile(const FrameModule& module, const std::string& fileName) {
    // The probe table, not the module's input table, takes the read, so a file that fails to read
    // leaves the module's record as it was.
    ds::Table probe("probe");
    belt::tables::DeclareInvoer(probe);
    try {
        common::ReadTableFile(probe, fileName);
    } catch (const std::exception&) {
        // Any std::exception from the read becomes one Error. Without a language component, this
        // English text stands.
        std::string message = "This file is not a belt file";
        if (lang::TTaalComponent* service = module.TaalComponent())
            message = lang::TaalText(*service, "S_THIS_FILE_IS_NOT_A_BELT_F");
        throw Error(message);
    }
}

} // namespace zrn::ui
