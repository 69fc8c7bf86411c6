/*
 * Builds two read-only reports from the chain module: a sectioned text report of one calculation
 * and a fixed-width columnar line that can be stacked into a table of calculations. A private
 * helper holds references to the module and a notation object built from its language component.
 * Its small accessors fetch input-record fields by name and pass them through TReportNotation for
 * printing. TextReport gathers lines section by section, pulls in one line per layout row from the
 * zones table, and joins them at the end. The two Tdm_ketting entry points build a fresh helper on
 * each call, so nothing carries over between reports.
 */
#include "chain/d_ketting.h"

#include "lang/MetricField.h"
#include "module/ReportLines.h"
#include "module/ReportNotation.h"
#include "rtl/Dates.h"
#include "rtl/Format.h"

#include <optional>
#include <string_view>
#include <vector>

// The chain reports: the text report of one calculation and the columnar line that compares
// calculations one per line. Both only read: no calculation runs and every cursor stays.
namespace zrn::chain {

namespace {

using module::TReportNotation;

// Every value is read at the moment a report method runs. Building two reports in a row therefore
// reflects any record changes made between them.
class TKetRapport {
public:
    explicit TKetRapport(Tdm_ketting& module) : m_(module), n_(module.TaalComponent()) {}

    std::string TextReport(const rtl::Date& date);
    std::string ColumnarHeader() const;
    std::string ColumnarLine() const;

private:
    // A field of the record: its value in the current unit system, its display text, its
    // plain text.
    double Num(const char* name) const { return m_.Invoer(name).asFloat(); }
    // A number as printed with format; imperial quantities as the screen shows them.
    std::string Amount(const char* name, std::string_view format) const {
        return TReportNotation::Amount(m_.Invoer(name), format);
    }
    std::string Shown(const char* name) const {
        return TReportNotation::Report(m_.Invoer(name).text());
    }
    std::string Str(const char* name) const {
        return TReportNotation::Report(m_.Invoer(name).asString());
    }
    // Rounds half to even before the cast, so 2.5 tracks print as 2 and 3.5 as 4; the integer
    // fills the %5d and %4d slots of ColumnarLine.
    long long Tracks() const {
        return static_cast<long long>(rtl::RoundHalfEven(m_.Invoer("aantal_rijen").asFloat()));
    }
    //! The text of the row the record chose, "" when the list does not hold it.
    std::string LookupText(ds::Table& list, const std::string& keyField, const char* inputField,
                           const std::string& textField) const;
    std::string MaterialLine(const char* labelKey, ds::Table& list, const char* inputField,
                             const char* typedField) const;
    std::vector<std::string> LayoutLines() const;
    void AddBlock(std::vector<std::string>& lines, const char* titleKey, const char* field) const;

    Tdm_ketting& m_;
    TReportNotation n_;
};

// The record's raw string value is the key looked up in keyField, and textField supplies the text
// that is returned.
std::string TKetRapport::LookupText(ds::Table& list, const std::string& keyField,
                                    const char* inputField, const std::string& textField) const {
    return module::RowText(list, keyField, m_.Invoer(inputField).asString(), textField);
}

// Pairs the code chosen in inputField with the number in typedField. The layout of the resulting
// line is left to module::MaterialLine.
std::string TKetRapport::MaterialLine(const char* labelKey, ds::Table& list, const char* inputField,
                                      const char* typedField) const {
    return module::MaterialLine(n_, labelKey, list, m_.Invoer(inputField).asString(),
                                Num(typedField));
}

// An inactive zones table yields no rows, so the report prints the layout header with nothing
// under it.
std::vector<std::string> TKetRapport::LayoutLines() const {
    std::vector<std::string> lines;
    ds::Table& zones = m_.cds_invoer_zones;
    if (!zones.isActive())
        return lines;
    const ds::Field& straight = zones.fieldByName("ind_lengte");
    for (int pos = 0; pos < zones.recordCount(); ++pos) {
        // The field reads below rely on peek staying alive for the whole iteration, including
        // straight, which was fetched once before the loop.
        ds::RowPeek peek = zones.peekRow(pos);
        const auto text = [&](const char* name) {
            return TReportNotation::Report(zones.fieldByName(name).asString());
        };
        std::string length, angle, radius;
        // Straight rows fill only the length column, and curve rows only angle and radius, so the
        // unused columns print blank.
        if (straight.asBoolean()) {
            length = text("lengte");
        } else {
            angle = text("hoek");
            radius = text("radius");
        }
        // The widths mirror the header's label-plus-unit cells: 8+4=12 for length, 5+3=8 for
        // angle, 8+4=12 for radius, 12+3=15 for accumulation and 10+3=13 for occupation. This
        // keeps every row under its heading.
        lines.push_back(n_.F(
            "%8.8s%4s %5.5s%3s %8.8s%4s %12.12s%3s %10.10s%3s",
            {length, "", angle, "", radius, "", text("accumulatie"), "", text("bezetting"), ""}));
    }
    return lines;
}

void TKetRapport::AddBlock(std::vector<std::string>& lines, const char* titleKey,
                           const char* field) const {
    module::AddTextBlock(lines, n_, titleKey, Str(field));
}

// Lines are added in the printed order and joined once at the end. The date comes from the caller,
// so BuildTextReport decides which day is shown.
std::string TKetRapport::TextReport(const rtl::Date& date) {
    const TReportNotation& n = n_;
    const auto title = [&](const std::string& text) {
        return n.Rule(28) + n.Centre(text, 24) + n.Rule(28);
    };
    const auto heading = [&](std::vector<std::string>& lines, const char* key, int width) {
        lines.push_back(n.Rule(width));
        lines.push_back(n.Centre(n.Upper(key), width));
        lines.push_back(n.Rule(width));
    };
    const auto result = [&](const char* key, const char* name, const std::string& unit) {
        // Labels are padded to 40 so that every colon in the results sections lines up.
        return n.F("%-40s: %s %s", {n.Cap(key), Amount(name, "%8.0f"), unit});
    };
    const auto percentage = [&](const char* key, const char* name, const char* perc) {
        // Adds the percentage field's text in 8 columns and a literal percent sign after the force
        // in N.
        return n.F("%-40s: %s %s %8s %s",
                   {n.Cap(key), Amount(name, "%8.0f"), n.Unit("N"), Str(perc), "%"});
    };

    std::vector<std::string> lines;
    lines.push_back(n.Centre(n.Text("S_ZRN_CHAIN_COPYRIGHT"), 80));
    lines.push_back("");
    lines.push_back(title(n.Text("S_GENERAL_INFORMATION")));
    lines.push_back(n.F("%-27s : %s", {n.Cap("S_PROJECTNAME"), Str("project")}));
    lines.push_back(
        n.F("%-27s : %s", {n.Cap("S_DATE"), TReportNotation::Report(rtl::DateToStr(date))}));
    lines.push_back(title(n.Upper("S_DATA_INPUT")));
    heading(lines, "S_CHAIN_AND_MATERIAL_SPECIF", 40);
    lines.push_back(n.F("%-27s : %s", {n.Cap("S_CHAINTYPE_CAPITAL"), Str("ketting")}));
    lines.push_back(n.F("%-27s : %s", {n.Cap("S_MINUS_MATERIAL"), Str("materiaal")}));
    lines.push_back(
        n.F("%-27s : %-13s %s", {n.Cap("S_MINUS_WIDTH"), Shown("breedte"), n.Unit("MM")}));
    // Each of the four material lines pairs one materials list with the field holding the chosen
    // code and its own frc_ field.
    lines.push_back(MaterialLine("S_CURVE", m_.cds_geleiding_materiaal_curve, "c_mat_code",
                                 "frc_mat_code_curve"));
    lines.push_back(MaterialLine("S_STRAIGHT_UPPER_PART", m_.cds_geleiding_materiaal_upper,
                                 "g_mat_code_upper", "frc_mat_code_upper"));
    lines.push_back(MaterialLine("S_STRAIGHT_RETURN_PART", m_.cds_geleiding_materiaal_return,
                                 "g_mat_code_return", "frc_mat_code_return"));
    lines.push_back(MaterialLine("S_MATERIAL_PRODUCT", m_.cds_prod_materiaal, "p_mat_code",
                                 "frc_mat_code_product"));
    heading(lines, "S_PRODUCT_DETAILS_AND_CONVE", 80);
    // The product section uses two label/value pairs per line, with each label padded to 17. The
    // sprocket text is found in cds_kettype_tandwiel by matching tandwiel_grootte against tanden.
    lines.push_back(
        n.F("%-17s : %-5s%-8s %-17s : %s",
            {n.Cap("S_PRODUCT_/_HOUR"), Shown("product_per_uur"), "", n.Cap("S_SPROCKET_SIZE"),
             LookupText(m_.cds_kettype_tandwiel, "tanden", "tandwiel_grootte", "TandenDP")}));
    lines.push_back(
        n.F("%-17s : %s%-8s %-17s : %s%-8s",
            {n.Cap("S_CHAINSPEED"), Amount("matsnelheid", "%-5.0f"), n.Unit("M/MIN"),
             n.Cap("S_DIAMETER_PRODUCT"), Amount("product_diameter", "%-5.0f"), n.Unit("MM")}));
    lines.push_back(
        n.F("%-17s : %-13s %-17s : %s%-8s",
            {n.Cap("S_LUBRICATION"), LookupText(m_.cds_smering, "smering", "smering", "smeer_oms"),
             n.Cap("S_WEIGHT_PRODUCT"), Amount("product_gewicht", "%-5.0f"), n.Unit("GR")}));
    lines.push_back(n.F("%-17s : %-13s %-17s : %s%-8s",
                        {n.Cap("S_NR_OF_TRACKS"), Str("aantal_rijen"), n.Cap("S_HEIGHT_DIFFERENCE"),
                         Amount("hoogteverschil", "%-5.0f"), n.Unit("MM")}));
    heading(lines, "S_CONVEYOR_LAYOUT_FROM_IDLER", 80);
    // The column header that the rows from LayoutLines are aligned to; the degree sign is a single
    // character so that it fits the %1s slot.
    lines.push_back(n.F("%8.8s(%2s) %5.5s(%1s) %8.8s(%2s) %12.12s(%1s) %10.10s(%1s)",
                        {n.Cap("S_LENGTH"), n.Unit("MM"), n.Cap("S_ANGLE"),
                         std::string(1, module::kDegreeSign), n.Cap("S_RADIUS"), n.Unit("MM"),
                         n.Cap("S_ACCUMULATION"), "%", n.Cap("S_OCCUPATION"), "%"}));
    // The vector returned by LayoutLines is a temporary kept alive for the loop, so its strings
    // can be moved out.
    for (std::string& line : LayoutLines())
        lines.push_back(std::move(line));
    lines.push_back(title(n.Upper("S_DATA_OUTPUT")));
    heading(lines, "S_COEFFICIENT_OF_FRICTION", 40);
    // The coefficients are printed with plain %f from Num, not through Amount.
    for (const auto& [key, name] : {std::pair{"S_CHAIN_TO_CURVE", "uit_wrijf_curve"},
                                    std::pair{"S_PRODUCT_TO_CHAIN", "uit_wrijf_product"},
                                    std::pair{"S_CHAIN_TO_STRAIGHT_UP", "uit_wrijf_boven"},
                                    std::pair{"S_CHAIN_TO_STRAIGHT", "uit_wrijf_onder"}})
        lines.push_back(n.F("%-40s: %f", {n.Cap(key), Num(name)}));
    heading(lines, "S_CHAIN_CALCULATION_RESULTS", 80);
    lines.push_back(n.F("%-40s: %8.1f", {n.Cap("S_STARTUP_FACTOR"), Num("uit_opstartfactor")}));
    lines.push_back(result("S_MAX_WORKING_LOAD", "uit_max_belasting_recht", n.Unit("N")));
    lines.push_back(percentage("S_CALCULATED_CHAINLOAD_CONT", "uit_werk_belasting_recht",
                               "uit_belast_recht_perc"));
    lines.push_back(percentage("S_CALCULATED_CHAINLOAD_STARTUP", "uit_werk_belasting_startup",
                               "uit_belast_startup_perc"));
    lines.push_back(result("S_TORQUE", "uit_draaimoment", n.Unit("NM")));
    lines.push_back(
        n.F("%-40s: %8s %s", {n.Cap("S_SHAFT_POWER"), Shown("uit_vermogen_as"), n.Unit("WATT")}));
    lines.push_back(n.F("%-40s: %8s %s", {n.Cap("S_MOTOR_POWER_(EFF_75%)"),
                                          Shown("uit_motorvermogen"), n.Unit("WATT")}));
    lines.push_back(result("S_RPM", "uit_omwentelingen", "1/min"));
    lines.push_back(result("S_TOTAL_CONVEYOR_LENGTH", "uit_lengte_mat", n.Unit("MM")));
    lines.push_back(result("S_AMOUNT_OF_CHAIN", "uit_mat_benodigd", n.Unit("M")));
    // The product count is rounded half to even before printing, so 12.5 prints as 12.
    lines.push_back(n.F("%-40s: %8d",
                        {n.Cap("S_NR_OF_PRODUCTS_ON_CONVEY"),
                         static_cast<long long>(rtl::RoundHalfEven(Num("uit_product_op_baan")))}));
    // Remarks and recommendations close the report, each as a text block built from the record's
    // text field.
    AddBlock(lines, "S_REMARKS", "uit_warning");
    AddBlock(lines, "S_RECOMMENDATIONS", "uit_aanbeveling");
    return module::JoinLines(lines);
}

std::string TKetRapport::ColumnarHeader() const {
    return module::ColumnarReportHeader(n_);
}

// The record uses fixed widths, with project and chain names cut to 15 and 13 characters. The two
// load percentages are printed as bare numbers, and each line ends in CRLF so that lines can be
// concatenated directly.
std::string TKetRapport::ColumnarLine() const {
    // Each track has one sprocket on each shaft.
    return n_.F("%-15.15s%-13.13s%s%s%6.0f%4.0f%5d%4d%s%s%s",
                {Str("project"), Str("ketting"), Amount("breedte", "%5.1f"),
                 Amount("uit_mat_benodigd", "%7.1f"), Num("uit_belast_recht_perc"),
                 Num("uit_belast_startup_perc"), Tracks(), Tracks(),
                 Amount("uit_draaimoment", "%8.0f"), Amount("uit_vermogen_as", "%7.0f"),
                 Amount("uit_motorvermogen", "%6.0f")}) +
           "\r\n";
}

} // namespace

// The text report is always dated today.
std::string Tdm_ketting::BuildTextReport() {
    return TKetRapport(*this).TextReport(rtl::Today());
}

std::string Tdm_ketting::BuildColumnarLine(bool withHeader) {
    TKetRapport report(*this);
    // The header is prepended only when withHeader is true, which lets a caller start a table with
    // the first line and append later lines without one.
    return (withHeader ? report.ColumnarHeader() : std::string()) + report.ColumnarLine();
}

} // namespace zrn::chain
