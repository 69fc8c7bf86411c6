/*
 * Adds the fields a module's tables are declared with and returns each new field, so the caller
 * can chain further settings such as display width, range or read-only. Stored fields take a
 * required flag, and Calculated fields are text with the Calculated kind. Result marks a field
 * InternalCalc with a display format, which ResultFloat, ResultMetric and ResultInteger apply to a
 * freshly added field.
 */
#include "module/FieldDeclarations.h"

namespace zrn::module::fields {

ds::Field& Text(ds::Table& t, const std::string& name, int width, bool required) {
    ds::Field& f = t.addStringField(name, width);
    f.setRequired(required);
    return f;
}

ds::Field& Float(ds::Table& t, const std::string& name, bool required) {
    ds::Field& f = t.addFloatField(name);
    f.setRequired(required);
    return f;
}

ds::Field& Integer(ds::Table& t, const std::string& name, bool required) {
    ds::Field& f = t.addIntegerField(name);
    f.setRequired(required);
    return f;
}

ds::Field& Boolean(ds::Table& t, const std::string& name, bool required) {
    ds::Field& f = t.addBooleanField(name);
    f.setRequired(required);
    return f;
}

ds::Field& Calculated(ds::Table& t, const std::string& name, int width) {
    ds::Field& f = t.addStringField(name, width);
    f.setFieldKind(ds::FieldKind::Calculated);
    return f;
}

lang::TMetricField& Metric(ds::Table& t, const std::string& name, const std::string& unit,
                           const std::string& format, bool required) {
    // The unit code is passed to the metric field itself; the display format only sets how the
    // value is shown.
    auto& f = t.add<lang::TMetricField>(name, unit);
    f.setDisplayFormat(format);
    f.setRequired(required);
    return f;
}

ds::Field& Result(ds::Field& f, const std::string& format) {
    f.setFieldKind(ds::FieldKind::InternalCalc);
    f.setDisplayFormat(format);
    return f;
}

ds::Field& ResultFloat(ds::Table& t, const std::string& name, const std::string& format) {
    return Result(t.addFloatField(name), format);
}

ds::Field& ResultMetric(ds::Table& t, const std::string& name, const std::string& unit,
                        const std::string& format) {
    return Result(t.add<lang::TMetricField>(name, unit), format);
}

ds::Field& ResultInteger(ds::Table& t, const std::string& name) {
    // Whole-number results use the format "0", so they are shown without decimals.
    return Result(t.addIntegerField(name), "0");
}

} // namespace zrn::module::fields
