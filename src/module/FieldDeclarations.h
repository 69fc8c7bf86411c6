#pragma once

#include "dataset/Table.h"
#include "lang/MetricField.h"

#include <string>

// The declarations a module's table layouts are written in: a stored field of each kind with
// its required flag, a quantity with its unit code and display format, a text worked out when
// a row is read, and a result stored with the record but written only by the calculation.
namespace zrn::module::fields {

//! A text field of the given width.
ds::Field& Text(ds::Table& t, const std::string& name, int width, bool required = false);
//! A real-number field.
ds::Field& Float(ds::Table& t, const std::string& name, bool required = false);
//! A whole-number field.
ds::Field& Integer(ds::Table& t, const std::string& name, bool required = false);
//! A yes/no field.
ds::Field& Boolean(ds::Table& t, const std::string& name, bool required = false);
//! A text worked out whenever a row is read (onCalcFields).
ds::Field& Calculated(ds::Table& t, const std::string& name, int width);
//! A quantity stored metric, shown in the current unit system.
lang::TMetricField& Metric(ds::Table& t, const std::string& name, const std::string& unit,
                           const std::string& format, bool required = false);
//! The lowest temperature there is, in °C.
inline constexpr double kAbsoluteZeroC = -273.15;

//! A quantity that has no negative values (a length, width, diameter, weight, speed, count
//! per hour, friction coefficient): a value below 0 is refused when it is entered.
template <class F> F& NotNegative(F& f) {
    f.setRange(0.0, f.maxValue());
    return f;
}
//! A temperature in °C: a value below absolute zero is refused when it is entered.
template <class F> F& AboveAbsoluteZero(F& f) {
    f.setRange(kAbsoluteZeroC, f.maxValue());
    return f;
}

//! Makes a field a result: stored with the record, written only by the calculation.
ds::Field& Result(ds::Field& f, const std::string& format);
//! A real-number result.
ds::Field& ResultFloat(ds::Table& t, const std::string& name, const std::string& format);
//! A quantity result.
ds::Field& ResultMetric(ds::Table& t, const std::string& name, const std::string& unit,
                        const std::string& format);
//! A whole-number result.
ds::Field& ResultInteger(ds::Table& t, const std::string& name);

} // namespace zrn::module::fields
