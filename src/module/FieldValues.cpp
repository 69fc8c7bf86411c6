#include "module/FieldValues.h"

#include "rtl/Error.h"
#include "rtl/KeyedError.h"

#include <charconv>
#include <utility>
#include <vector>
#include <cmath>

namespace zrn::module {

long long StrToInt(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    const auto end = text.find_last_not_of(" \t");
    long long value = 0;
    if (begin != std::string::npos) {
        const char* first = text.data() + begin;
        const char* last = text.data() + end + 1;
        if (*first == '+')
            ++first;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && ptr == last && first != last)
            return value;
    }
    throw KeyedError("'" + text + "' is not a valid integer value", "S_ERR_NOT_A_WHOLE_NUMBER",
                     {text});
}

// A quantity field converts only in its asFloat/setAsFloat; the base class's own versions
// read and write the stored value (TMetricField::MetricValue is that same call), so no field
// needs to be asked what it is.
double MetricOf(const ds::Field& field) {
    return field.ds::Field::asFloat();
}

void SetMetric(ds::Field& field, double value) {
    field.ds::Field::setAsFloat(value);
}

long long Truncate(double value) {
    // Out-of-range values only come from nonsense input; they must not be undefined here.
    constexpr double kLimit = 9.0e18;
    if (std::isnan(value))
        return 0;
    if (value > kLimit)
        return static_cast<long long>(kLimit);
    if (value < -kLimit)
        return -static_cast<long long>(kLimit);
    return static_cast<long long>(std::trunc(value));
}

void PostIncomplete(ds::Table& table) {
    std::vector<std::pair<ds::Field*, bool>> required;
    for (int i = 0; i < table.fieldCount(); ++i) {
        ds::Field& f = table.field(i);
        required.emplace_back(&f, f.required());
        f.setRequired(false);
    }
    struct Restore {
        std::vector<std::pair<ds::Field*, bool>>& flags;
        ~Restore() {
            for (auto& [field, flag] : flags)
                field->setRequired(flag);
        }
    } restore{required};
    table.post();
}

} // namespace zrn::module
