/*
 * Builds the report lines shared by the modules. Key lookups go through RowPosition, which reads
 * rows by position with peekRow, and RowText and MaterialLine both rest on it. Text blocks and the
 * columnar header come out as lines that JoinLines ends with CR LF. Every text passes through
 * TReportNotation, so each piece is already report text when it is formatted.
 */
#include "module/ReportLines.h"

namespace zrn::module {

// Every line gets CR LF, the last one too; an empty list gives "".
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The rows are scanned in order from position 0, and the first match wins when a key repeats. An
// inactive or empty table gives nothing without the field being looked up.
std::optional<int> RowPosition(ds::Table& table, const std::string& keyField,
                               const std::string& key) {
    if (key.empty() || !table.isActive() || table.isEmpty())
        return std::nullopt;
    const ds::Field& field = table.fieldByName(keyField);
    for (int pos = 0; pos < table.recordCount(); ++pos) {
        // The field is read while this peek is alive, so it yields the value of row pos.
        ds::RowPeek peek = table.peekRow(pos);
        if (field.asString() == key)
            return pos;
    }
    return std::nullopt;
}

std::string RowText(ds::Table& table, const std::string& keyField, const std::string& key,
                    const std::string& textField) {
    const std::optional<int> pos = RowPosition(table, keyField, key);
    if (!pos)
        return {};
    ds::RowPeek peek = table.peekRow(*pos);
    return TReportNotation::Report(table.fieldByName(textField).asString());
}

// Only ASCII a to z is upper-cased, so "w_Anders" matches.
bool IsOtherMaterial(const std::string& frictionCode) {
    std::string code = frictionCode;
    for (char& c : code)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return code == "W_ANDERS";
}

std::string MaterialLine(const TReportNotation& n, const std::string& labelKey, ds::Table& list,
                         const std::string& code, double typedCoefficient) {
    std::string name, extra;
    // A code the list lacks leaves name and extra empty, but the label line is still written.
    if (const std::optional<int> pos = RowPosition(list, "mat_code", code)) {
        ds::RowPeek peek = list.peekRow(*pos);
        name = TReportNotation::Report(list.fieldByName("materiaal").asString());
        if (IsOtherMaterial(list.fieldByName("mat_wrijvings_code").asString()))
            extra = n.F("%s: %f", {n.Text("S_COEFFICIENT_OF_FRICTION"), typedCoefficient});
    }
    // When there is no coefficient, extra is empty and the line ends in four spaces.
    return n.F("%-27s : %s    %s", {n.Cap(labelKey), name, extra});
}

void AddTextBlock(std::vector<std::string>& lines, const TReportNotation& n,
                  const std::string& titleKey, const std::string& text) {
    if (text.empty())
        return;
    lines.push_back(n.Rule(80));
    lines.push_back(n.Centre(n.Upper(titleKey), 80));
    lines.push_back(n.Rule(80));
    // One entry with its own line breaks: the report ends it once more.
    lines.push_back(text);
}

std::string ColumnarReportHeader(const TReportNotation& n) {
    std::vector<std::string> lines;
    lines.push_back(n.Centre(n.Text("S_COLUMNAR_REPORT"), 80));
    lines.push_back("");
    // Each heading line is 80 columns wide to match the rule: 15+13+6+8+10+9+8+11 here and
    // 15+13+5+7+10+10+7+13 below. The precision cuts a longer text down to its column.
    lines.push_back(n.F("%-15.15s%-13.13s%-6.6s%-8.8s%-10.10s%-9.9s%-8.8s%-11.11s",
                        {n.Cap("S_PROJECTNAME"), n.Cap("S_BELTMINUS_OR"), n.Cap("S_WIDTH"),
                         n.Cap("S_AMOUNT"), n.Cap("S_LOAD_CAPITAL") + " [%]", n.Cap("S_SPROCK"),
                         n.Cap("S_TORQUE"), n.Cap("S_POWER")}));
    lines.push_back(n.F("%-15.15s%-13.13s%5.5s%7.7s%10.10s%10.10s%7.7s%13.13s",
                        {std::string(), n.Cap("S_CHAINTYPE"), "[" + n.Unit("MM") + "]",
                         "[" + n.Unit("M") + "]", n.Text("S_CON_ST"), n.Text("S_DR_IDL"),
                         "[" + n.Unit("NM") + "]", n.Text("S_SHAFT_MOTOR")}));
    lines.push_back(n.Rule(80));
    return JoinLines(lines);
}

} // namespace zrn::module
