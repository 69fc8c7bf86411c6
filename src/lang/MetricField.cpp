#include "lang/MetricField.h"

#include "lang/TaalComponent.h"
#include "rtl/Format.h"

#include <cmath>

namespace zrn::lang {

namespace {

// A plain pattern of digits and one point, the kind the modules' fields carry.
bool PlainPattern(const std::string& pattern) {
    return !pattern.empty() && pattern.find_first_not_of("#0.,") == std::string::npos;
}

// What an imperial value shows at least, whatever its metric pattern.
constexpr int kSignificantDigits = 2;

} // namespace

TMetricField::TMetricField(std::string name, std::string eenhCode)
    : ds::Field(std::move(name), ds::FieldType::Float), eenhCode_(std::move(eenhCode)) {}

bool TMetricField::ImperialMode() const {
    return TaalComponent() && TaalComponent()->Eenheid() == ehImperial;
}

double TMetricField::MetricValue() const {
    return ds::Field::asFloat();
}

void TMetricField::SetMetricValue(double value) {
    ds::Field::setAsFloat(value);
}

double TMetricField::asFloat() const {
    const double stored = ds::Field::asFloat();
    return ImperialMode() ? TaalComponent()->ToImperial(eenhCode_, stored) : stored;
}

void TMetricField::setAsFloat(double value) {
    ds::Field::setAsFloat(ImperialMode() ? TaalComponent()->ToMetric(eenhCode_, value) : value);
}

void TMetricField::SubjectChanged(ITaalSubject& subject) {
    notifyChanged();
}

std::string TMetricField::ShownPattern(const std::string& metricPattern) const {
    if (!ImperialMode() || !PlainPattern(metricPattern) || isNull())
        return metricPattern;
    const double value = asFloat();
    if (value == 0 || !std::isfinite(value))
        return metricPattern;
    // Two significant digits at least: the metric patterns' decimals were chosen for metric
    // sizes, and an imperial unit may be many times larger (one hp is 746 W).
    const std::size_t point = metricPattern.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(metricPattern.size() - point - 1);
    const int digitsBeforePoint = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const int needed = kSignificantDigits - digitsBeforePoint;
    if (needed <= decimals)
        return metricPattern;
    std::string pattern = metricPattern;
    if (point == std::string::npos)
        pattern += '.';
    return pattern + std::string(static_cast<std::size_t>(needed - decimals), '#');
}

std::string TMetricField::formatText(bool displayText) const {
    if (isNull() || !ImperialMode())
        return ds::Field::formatText(displayText);
    const std::string& metric =
        (displayText || editFormat().empty()) ? displayFormat() : editFormat();
    if (!PlainPattern(metric))
        return ds::Field::formatText(displayText);
    return rtl::FormatFloat(ShownPattern(metric), asFloat());
}

} // namespace zrn::lang
