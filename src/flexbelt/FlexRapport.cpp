/*
 * Builds two read-only reports from the flexbelt module's input record and lookup tables: a
 * multi-section text report of one calculation, and a single fixed-width line for comparing
 * calculations. Each public entry point creates a fresh TFlexRapport around the module and returns
 * one string. TextReport adds its sections to a vector of lines in a fixed order and joins them at
 * the end. The layout section comes from LayoutLines, which visits every zone row through a row
 * peek. ColumnarLine formats a fixed set of fields into one line ending in CRLF, and
 * BuildColumnarLine can put the shared header in front of it.
 */
#include "flexbelt/d_flexmat.h"

#include "lang/MetricField.h"
#include "module/ReportLines.h"
#include "module/ReportNotation.h"
#include "rtl/Dates.h"
#include "rtl/Format.h"

#include <string>
#include <string_view>
#include <vector>

// The flexbelt reports: the text report of one calculation and the columnar line that
// compares calculations one per line. Both only read: no calculation runs and every cursor
// stays.
namespace zrn::flexbelt {

namespace {

using module::TReportNotation;

// Holds a reference to the module and a notation object for one report call, so every helper reads
// the live input record rather than a copy of its values.
class TFlexRapport {
public:
    // The notation is built from the module's language component at construction, so one report
    // keeps the same language and unit settings from start to finish.
    explicit TFlexRapport(Tdm_flexmat& module) : m_(module), n_(module.TaalComponent()) {}

    std::string TextReport(const rtl::Date& date);
    std::string ColumnarHeader() const;
    std::string ColumnarLine() const;

private:
    // A field of the record: its value in the current unit system, its display text, its
    // plain text.
    double Num(const char* name) const { return m_.Invoer(name).asFloat(); }
    // A number as printed with format; imperial quantities as the screen shows them.
    std::string Amount(const char* name, std::string_view format) const {
        // Reads the input field and hands it to TReportNotation::Amount together with the
        // printf-style format the caller chose, such as "%8.0f" or "%5.1f".
        return TReportNotation::Amount(m_.Invoer(name), format);
    }
    // Returns the field as an integer, so it can fill the %d and %5d slots in the text report and
    // the columnar line.
    long long Whole(const char* name) const { return m_.Invoer(name).asInteger(); }
    // Uses the field's display text, while Str below uses its plain string value; both then go
    // through Report.
    std::string Shown(const char* name) const {
        return TReportNotation::Report(m_.Invoer(name).text());
    }
    std::string Str(const char* name) const {
        return TReportNotation::Report(m_.Invoer(name).asString());
    }
    //! The text of the row the record chose, "" when the list does not hold it.
    std::string Chosen(ds::Table& list, const char* keyField, const char* inputField,
                       const char* textField) const {
        // Uses the record's current value of inputField as the key to look up in list, and returns
        // textField of the matching row.
        return module::RowText(list, keyField, m_.Invoer(inputField).asString(), textField);
    }
    std::string Material(const char* labelKey, ds::Table& list, const char* inputField,
                         const char* typedField) const {
        // Passes the label key, the chosen key and the numeric value of typedField on to
        // module::MaterialLine, which builds the whole report line.
        return module::MaterialLine(n_, labelKey, list, m_.Invoer(inputField).asString(),
                                    Num(typedField));
    }
    //! The drive type of the pass: the chosen one, or the first when none is chosen.
    std::string DriveText() const;
    std::vector<std::string> LayoutLines() const;

    Tdm_flexmat& m_;
    TReportNotation n_;
};

// When a drive type is set on the record, its row text is looked up by key; otherwise the first
// row's text is used, and "" comes back when the table is inactive or empty.
std::string TFlexRapport::DriveText() const {
    ds::Table& drives = m_.cds_drive_type;
    const std::string chosen = m_.Invoer("drive_type").asString();
    if (!chosen.empty())
        return Chosen(drives, "drive_type", "drive_type", "DriveOms");
    if (!drives.isActive() || drives.isEmpty())
        return {};
    // The peek lives until the return, so DriveOms is read from row 0 while the table's own cursor
    // is left where it was.
    ds::RowPeek peek = drives.peekRow(0);
    return TReportNotation::Report(drives.fieldByName("DriveOms").asString());
}

// Returns one line per zone row, and an empty vector when the zones table is inactive; the field
// reference is taken once and read again under each row's peek.
std::vector<std::string> TFlexRapport::LayoutLines() const {
    std::vector<std::string> lines;
    ds::Table& zones = m_.cds_invoer_zones;
    if (!zones.isActive())
        return lines;
    const ds::Field& straight = zones.fieldByName("ind_lengte");
    for (int pos = 0; pos < zones.recordCount(); ++pos) {
        ds::RowPeek peek = zones.peekRow(pos);
        const auto shown = [&](const char* name) {
            return TReportNotation::Report(zones.fieldByName(name).text());
        };
        const auto plain = [&](const char* name) {
            return TReportNotation::Report(zones.fieldByName(name).asString());
        };
        std::string length, angle, radius;
        // Straight rows fill only the length column, and curve rows fill angle and radius; the
        // columns not filled print as blanks.
        if (straight.asBoolean()) {
            length = shown("lengte");
        } else {
            angle = plain("hoek");
            radius = shown("radius");
        }
        // Each value column is padded to the width of its header column at 160. For example,
        // length uses %8.8s plus %4s, which is 12 characters, matching %8.8s(%2s): 8 + 1 + 2 + 1 =
        // 12.
        lines.push_back(n_.F("%8.8s%4s %5.5s%3s %8.8s%4s %12.12s%3s %10.10s%3s %11.11s%4s",
                             {length, "", angle, "", radius, "", plain("accumulatie"), "",
                              plain("bezetting"), "", shown("hoogteverschil"), ""}));
    }
    return lines;
}

std::string TFlexRapport::TextReport(const rtl::Date& date) {
    const TReportNotation& n = n_;
    const auto title = [&](const std::string& text) {
        return n.Rule(28) + n.Centre(text, 24) + n.Rule(28);
    };
    // Adds three lines to the section: a rule, the key in upper case centred, and another rule,
    // all at the given width (40 or 80).
    const auto heading = [&](std::vector<std::string>& lines, const char* key, int width) {
        lines.push_back(n.Rule(width));
        lines.push_back(n.Centre(n.Upper(key), width));
        lines.push_back(n.Rule(width));
    };
    // The format defaults to "%8.0f"; the two thermal expansion lines pass "%8.1f" to keep one
    // decimal.
    const auto result = [&](const char* key, const char* name, const std::string& unit,
                            const char* format = "%8.0f") {
        return n.F("%-40s: %s %s", {n.Cap(key), Amount(name, format), unit});
    };
    const auto percentage = [&](const char* key, const char* name, const char* perc,
                                const char* unit) {
        // Prints the formatted amount, then the unit, then the percentage field's plain text, then
        // a literal "%".
        return n.F("%-40s: %s %4s %8s %s",
                   {n.Cap(key), Amount(name, "%8.0f"), n.Unit(unit), Str(perc), "%"});
    };

    std::vector<std::string> lines;
    lines.push_back(n.Centre(n.Text("S_ZRN_FLEXBELT_COPYRIGHT"), 80));
    lines.push_back("");
    lines.push_back(title(n.Text("S_GENERAL_INFORMATION")));
    lines.push_back(n.F("%-27s : %s", {n.Cap("S_PROJECTNAME"), Str("project")}));
    lines.push_back(
        n.F("%-27s : %s", {n.Cap("S_DATE"), TReportNotation::Report(rtl::DateToStr(date))}));
    lines.push_back(title(n.Upper("S_DATA_INPUT")));
    heading(lines, "S_FLEX_BELT_AND_MATERIAL_SPEC", 40);
    lines.push_back(n.F("%-27s : %s", {n.Cap("S_BELTTYPE"), Chosen(m_.cds_flexmattype, "mattype",
                                                                   "mattype", "mattype")}));
    lines.push_back(n.F("%-27s : %s", {n.Cap("S_MATERIAL"), Chosen(m_.cds_flexmat, "materiaal",
                                                                   "materiaal", "materiaal")}));
    lines.push_back(
        n.F("%-27s : %s %s", {n.Cap("S_MINUS_WIDTH"), Amount("breedte", "%f"), n.Unit("MM")}));
    lines.push_back(
        n.F("%-27s : %s", {n.Cap("S_CURVE"), Chosen(m_.cds_geleiding_materiaal_curve, "mat_code",
                                                    "c_mat_code", "materiaal")}));
    lines.push_back(Material("S_STRAIGHT_UPPER_PART", m_.cds_geleiding_materiaal_upper,
                             "g_mat_code_upper", "frc_mat_code_upper"));
    lines.push_back(Material("S_STRAIGHT_RETURN_PART", m_.cds_geleiding_materiaal_return,
                             "g_mat_code_return", "frc_mat_code_return"));
    lines.push_back(Material("S_MATERIAL_PRODUCT", m_.cds_prod_materiaal, "p_mat_code",
                             "frc_mat_code_product"));
    heading(lines, "S_PRODUCT_DETAILS_AND_CONVE", 80);
    lines.push_back(
        n.F("%-17s : %-5s %-8s %-17s : %s",
            {n.Cap("S_PRODUCT_WEIGHT"), Shown("product_gewicht"), n.Unit("KG/M"),
             n.Cap("S_SPROCKET_SIZE"),
             Chosen(m_.cds_matserie_tandwiel, "tanden", "tandwiel_grootte", "TandenDP")}));
    lines.push_back(n.F("%-17s : %-5s %-8s %-17s : %-5s%-8s",
                        {n.Cap("S_BELTSPEED"), Shown("matsnelheid"), n.Unit("M/MIN"),
                         n.Cap("S_TEMPERATURE"), Str("temperatuur"), n.Unit("C")}));
    lines.push_back(n.F("%-17s : %-13s", {n.Cap("S_LUBRICATION"), Chosen(m_.cds_smering, "smering",
                                                                         "smering", "smeer_oms")}));
    lines.push_back(n.F("%-17s : %s", {n.Cap("S_DRIVE_TYPE"), DriveText()}));
    heading(lines, "S_CONVEYOR_LAYOUT_FROM_IDLER", 80);
    lines.push_back(
        n.F("%8.8s(%2s) %5.5s(%1s) %8.8s(%2s) %12.12s(%1s) %10.10s(%1s) %11.11s(%2s)",
            {n.Cap("S_LENGTH"), n.Unit("MM"), n.Cap("S_ANGLE"), std::string(1, module::kDegreeSign),
             n.Cap("S_RADIUS"), n.Unit("MM"), n.Cap("S_ACCUMULATION"), "%", n.Cap("S_OCCUPATION"),
             "%", n.Cap("S_HEIGHT_DIFFERENCE"), n.Unit("MM")}));
    // The layout lines are moved into the report, because the vector LayoutLines returns is a
    // temporary.
    for (std::string& line : LayoutLines())
        lines.push_back(std::move(line));
    lines.push_back(title(n.Upper("S_DATA_OUTPUT")));
    heading(lines, "S_COEFFICIENT_OF_FRICTION", 40);
    for (const auto& [key, name] : {std::pair{"S_BELT_TO_CURVE", "uit_wrijf_curve"},
                                    std::pair{"S_PRODUCT_TO_BELT", "uit_wrijf_product"},
                                    std::pair{"S_BELT_TO_SUPPORT_UPPER_PAR", "uit_wrijf_boven"},
                                    std::pair{"S_BELT_TO_SUPPORT_LOWER_PAR", "uit_wrijf_onder"}})
        lines.push_back(n.F("%-40s: %f", {n.Cap(key), Num(name)}));
    heading(lines, "S_BELT_CALCULATION_RESULTS", 80);
    lines.push_back(result("S_MAX_WORK_LOAD_CURVE", "uit_max_belasting_curve", n.Unit("N")));
    lines.push_back(percentage("S_CALC_WORK_LOAD_CURVE", "uit_werk_belasting_curve",
                               "uit_belast_curve_perc", "N"));
    lines.push_back(result("S_MAX_WORK_LOAD_STRAIGHT", "uit_max_belasting_recht", n.Unit("N/M")));
    lines.push_back(percentage("S_CALC_WORK_LOAD_STRAIGHT", "uit_werk_belasting_recht",
                               "uit_belast_recht_perc", "N/M"));
    lines.push_back(result("S_TORQUE", "uit_draaimoment", n.Unit("NM")));
    lines.push_back(
        n.F("%-40s: %8s %s", {n.Cap("S_SHAFT_POWER"), Shown("uit_vermogen_as"), n.Unit("WATT")}));
    lines.push_back(n.F("%-40s: %8s %s", {n.Cap("S_MOTOR_POWER_(EFF_75%)"),
                                          Shown("uit_motorvermogen"), n.Unit("WATT")}));
    // The RPM unit is a fixed "1/min" and is not passed through n.Unit like the other units.
    lines.push_back(result("S_RPM", "uit_omwentelingen", "1/min"));
    lines.push_back(result("S_TOTAL_CONVEYOR_LENGTH", "uit_lengte_mat", n.Unit("M")));
    lines.push_back(result("S_AMOUNT_OF_BELT", "uit_mat_benodigd", n.Unit("M")));
    lines.push_back(result("S_AMOUNT_OF_CURVE", "uit_curve_benodigd", n.Unit("M")));
    lines.push_back(
        result("S_THERMAL_LENGTH_EXPANSION", "uit_uitzetting_lengte", n.Unit("MM"), "%8.1f"));
    lines.push_back(
        result("S_THERMAL_WIDTH_EXPANSION", "uit_uitzetting_breedte", n.Unit("MM"), "%8.1f"));
    lines.push_back(
        n.F("%-40s: %8d", {n.Cap("S_NR_SPROCKETS_DRIVE"), Whole("uit_aandrijf_wielen")}));
    lines.push_back(n.F("%-40s: %8d", {n.Cap("S_NR_SPROCKETS_IDLER"), Whole("uit_retour_wielen")}));
    // Remarks and recommendations are added as titled text blocks filled from the plain text of
    // the warning and recommendation fields.
    module::AddTextBlock(lines, n, "S_REMARKS", Str("uit_warning"));
    module::AddTextBlock(lines, n, "S_RECOMMENDATIONS", Str("uit_aanbeveling"));
    return module::JoinLines(lines);
}

std::string TFlexRapport::ColumnarHeader() const {
    return module::ColumnarReportHeader(n_);
}

std::string TFlexRapport::ColumnarLine() const {
    // The project and belt type are cut and padded to 15 and 13 characters. The two percentages
    // print as %6.0f and %4.0f from raw numbers, and the rest use Amount's own formats. The
    // closing "\r\n" lets successive lines be appended one after another.
    return n_.F("%-15.15s%-13.13s%s%s%6.0f%4.0f%5d%4d%s%s%s",
                {Str("project"), Chosen(m_.cds_flexmattype, "mattype", "mattype", "mattype"),
                 Amount("breedte", "%5.1f"), Amount("uit_mat_benodigd", "%7.1f"),
                 Num("uit_belast_curve_perc"), Num("uit_belast_recht_perc"),
                 Whole("uit_aandrijf_wielen"), Whole("uit_retour_wielen"),
                 Amount("uit_draaimoment", "%8.0f"), Amount("uit_vermogen_as", "%7.0f"),
                 Amount("uit_motorvermogen", "%6.0f")}) +
           "\r\n";
}

} // namespace

std::string Tdm_flexmat::BuildTextReport() {
    // A fresh report is built for each call and dated with today's date.
    return TFlexRapport(*this).TextReport(rtl::Today());
}

std::string Tdm_flexmat::BuildColumnarLine(bool withHeader) {
    TFlexRapport report(*this);
    // The header is prepended only when asked for, so the caller can write it once and then add
    // one line per calculation.
    return (withHeader ? report.ColumnarHeader() : std::string()) + report.ColumnarLine();
}

} // namespace zrn::flexbelt
