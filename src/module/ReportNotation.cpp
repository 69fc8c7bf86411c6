/*
 * Turns language keys, unit codes and field values into Windows-1252 report text. Text, Cap and
 * Upper all start from Utf8Text, and each result passes through Report before it reaches a format.
 * Amount alone reads a field, choosing between the metric format and the imperial screen text.
 */
#include "module/ReportNotation.h"

#include "common/TextHelpers.h"
#include "lang/MetricField.h"
#include "lang/TaalComponent.h"
#include "lang/ucalcul_text.h"
#include "rtl/Cp1252.h"

namespace zrn::module {

std::string TReportNotation::Utf8Text(const std::string& key) const {
    return service_ ? lang::TaalText(*service_, key) : key;
}

std::string TReportNotation::Text(const std::string& key) const {
    return Report(Utf8Text(key));
}

std::string TReportNotation::Cap(const std::string& key) const {
    return common::CapitalizeFirst(Text(key));
}

std::string TReportNotation::Upper(const std::string& key) const {
    // A title in capitals keeps its accents: "DONNÉES", not "DONNéES".
    return Report(lang::calc::UpperText(Utf8Text(key)));
}

std::string TReportNotation::Unit(const std::string& code) const {
    return service_ ? Report(lang::TaalUnitLabel(*service_, code)) : std::string();
}

std::string TReportNotation::Rule(int count) {
    return common::RepeatChar(kRuleChar, count);
}

std::string TReportNotation::Centre(std::string_view text, int width) {
    return common::CenterText(text, width);
}

std::string TReportNotation::Report(std::string_view utf8) {
    return rtl::Utf8ToCp1252(utf8);
}

std::string TReportNotation::Amount(const ds::Field& field, std::string_view format) {
    const auto* metric = dynamic_cast<const lang::TMetricField*>(&field);
    // A plain field, or a metric field in metric mode, is formatted with the caller's own
    // precision.
    if (!metric || !metric->ImperialMode())
        return rtl::Format(format, {field.asFloat()});
    // "%-5.2f" becomes "%-5s": flags and width stay, the precision is the screen's.
    std::string textFormat;
    for (char c : format) {
        if (c == '.' || c == 'f')
            break;
        textFormat += c;
    }
    std::string text = Report(field.text());
    // A report column keeps its width: a wider value gives up decimals, never digits.
    const std::size_t digits = textFormat.find_first_of("123456789");
    const std::size_t width =
        digits == std::string::npos ? 0 : std::stoul(textFormat.substr(digits));
    const std::size_t separator = text.find_first_not_of("-0123456789");
    if (width > 0 && separator != std::string::npos) {
        // The loop starts one decimal below what the text has. Example at width 5: "123.456" first
        // becomes "0.##" giving "123.46", still 6 wide, then "0.#" giving "123.5". A text still
        // too wide at "0" stays as it is.
        for (int decimals = static_cast<int>(text.size() - separator - 1) - 1;
             decimals >= 0 && text.size() > width; --decimals)
            text = rtl::FormatFloat(
                decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '#') : "0",
                field.asFloat());
    }
    return rtl::Format(textFormat + "s", {text});
}

} // namespace zrn::module
