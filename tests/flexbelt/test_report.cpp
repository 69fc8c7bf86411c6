/*
 * Builds the flexbelt calculation's text report and columnar line for a fixed project and compares
 * them with expected text in metric and imperial units. Lines splits a report at its CR LF breaks
 * and converts each line from Windows-1252 to UTF-8, so it can be compared with the UTF-8 literals
 * below. Rule and Heading rebuild the ruled and centred lines the report sets. OpenReported fills
 * the base conveyor with a project name, an upper-guide coefficient, a temperature and a three-row
 * layout. Each test sets up the record and, where needed, the imperial unit before it asks for a
 * report.
 */
#include "FlexTestSupport.h"

#include "rtl/Cp1252.h"
#include "rtl/Dates.h"
#include "rtl/Format.h"

#include <cctype>
#include <sstream>
#include <tuple>

// The text report and the columnar line, line for line, in metric and imperial units.
namespace zrn::flexbelt::test {
namespace {

std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The step uses the end found by the condition, so start skips both bytes of each break. For
    // "a\r\n\r\n" this gives "a" and then an empty line, and start ends at 5, the size.
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(rtl::Cp1252ToUtf8(report.substr(start, end - start)));
    // After the loop, start points just past the last break, so it equals the size only if the
    // report ends with a break. Text after the last break is never added. An empty report gives no
    // lines and passes.
    EXPECT_EQ(start, report.size()) << "the report does not end with a line break";
    return lines;
}

// Returns n copies of one three-byte UTF-8 sequence. Rule(28) is 84 bytes but takes 28 places on
// the report line.
std::string Rule(int n) {
    std::string rule;
    for (int i = 0; i < n; ++i)
        rule += "\xE2\x80\x94";
    return rule;
}

// A section heading as the report sets it: the language text in capitals between the spaces
// that centre it. (English texts are plain ASCII.)
std::string Heading(const Tdm_flexmat& dm, const char* key, int before, int after) {
    std::string text = dm.Text(key);
    // Capitalises byte by byte. The cast to unsigned char keeps bytes above 127 from reaching
    // toupper as negative values.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::string(before, ' ') + text + std::string(after, ' ');
}

class FlexReport : public FlexTest {
protected:
    //! The base conveyor with a user's coefficient on the upper guides, 35.5 degrees C and a
    //! layout of a rising straight, a curve with accumulation and a short straight.
    Tdm_flexmat& OpenReported() {
        Tdm_flexmat& dm = OpenBase();
        dm.EnterText("project", "Report");
        dm.PickLookup("g_mat_code_upper", "S_OTHER");
        dm.EnterText("frc_mat_code_upper", "0.2");
        dm.EnterText("temperatuur", "35.5");
        // "90@" is a 90-degree curve with its radius left empty. The expected layout shows 816 mm
        // for it.
        Layout({"2000", "90@", "300"});
        // Zone numbers start at 1. Row 1 is the 2000 mm straight, which rises 100 mm, and row 2 is
        // the curve with 10 % accumulation, as in the Height diff and Accumulation columns below.
        dm.EnterZoneText(1, "hoogteverschil", "100");
        dm.EnterZoneText(2, "accumulatie", "10");
        // An empty LastStop means the calculation ran through, and every report in this file is
        // built on that.
        EXPECT_EQ(dm.LastStop(), "");
        return dm;
    }
};

TEST_F(FlexReport, MetricTextReport) {
    Tdm_flexmat& dm = OpenReported();
    const std::vector<std::string> lines = Lines(dm.BuildTextReport());
    // The date line is built from today's date, so the expectation holds on any day. Headings
    // whose text comes from the language file go through Heading rather than literals.
    const std::vector<std::string> expected = {
        "              ZRN Flexbelt Calculation Program - Copyright (c) ZRN              ",
        "",
        Rule(28) + "  General information   " + Rule(28),
        "Projectname                 : Report",
        "Date                        : " + rtl::DateToStr(rtl::Today()),
        Rule(28) + "       DATA INPUT       " + Rule(28),
        Rule(40),
        Heading(dm, "S_FLEX_BELT_AND_MATERIAL_SPEC", 2, 3),
        Rule(40),
        "Belttype                    : ZRN F250 FT",
        "Material                    : POM",
        "- width                     : 340.00 mm",
        "Curve                       : UHMW-PE",
        "Straight upper part         : Other    Coefficient of friction: 0.20",
        "Straight return part        : UHMW-PE    ",
        "Material product            : PET    ",
        Rule(80),
        Heading(dm, "S_PRODUCT_DETAILS_AND_CONVE", 19, 19),
        Rule(80),
        "Product weight    : 20    kg/m     Sprocket size     : 16 teeth - Dp 130.2",
        "Beltspeed         : 30    m/min    Temperature       : 35.5 \xC2\xB0"
        "C      ",
        "Lubrication       : Dry          ",
        "Drive type        : End drive",
        Rule(80),
        "                      CONVEYOR LAY-OUT FROM IDLER TO DRIVE                      ",
        Rule(80),
        "  Length(mm) Angle(\xC2\xB0)   Radius(mm) Accumulation(%) Occupation(%) Height diff(mm)",
        "    2000                                      0           100            100    ",
        "                90         816               10           100              0    ",
        "     300                                      0           100              0    ",
        Rule(28) + "      DATA OUTPUT       " + Rule(28),
        Rule(40),
        "        COEFFICIENT OF FRICTION         ",
        Rule(40),
        "Belt to curve                           : 0.15",
        "Product to belt                         : 0.16",
        "Belt to support upper part              : 0.20",
        "Belt to support lower part              : 0.15",
        Rule(80),
        "                            BELT CALCULATION RESULTS                            ",
        Rule(80),
        "Max. working load curve                 :     1707 N",
        "Calculated working load curve           :      236    N       14 %",
        "Max. working load straight              :    18000 N/m",
        "Calculated working load straight        :      732  N/m        4 %",
        "Torque                                  :       16 Nm",
        "Shaft power                             :      125 W",
        "Motor power   ( eff. 75% )              :      166 W",
        "R.p.m.                                  :       73 1/min",
        "Total conveyor length                   :        4 m",
        "Amount of belt                          :        9 m",
        "Amount of curve profile                 :        4 m",
        "Thermal length expansion                :     14.2 mm",
        "Thermal width expansion                 :      0.5 mm",
        "Nr. sprockets drive shaft               :        5",
        "Nr. sprockets idler shaft               :        3",
        Rule(80),
        "                                    REMARKS                                     ",
        Rule(80),
        "Straight before the drive is shorter than the belt width.",
        "",
    };
    // A size mismatch stops the test here, so the index loop never reads past either vector.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    // The figures behind the lines: 340 x 0.1 x 15.5 / 1000 m of width expansion.
    EXPECT_NEAR(Metric("uit_uitzetting_breedte"), 0.527, 1e-9);
}

TEST_F(FlexReport, ImperialLinesShowTheSameProject) {
    Tdm_flexmat& dm = OpenReported();
    // Only the unit of the fixture's language service changes before the report is built. The
    // record and its calculation are the same as in the metric test.
    taal_.SetEenheid(lang::ehImperial);
    const std::vector<std::string> lines = Lines(dm.BuildTextReport());
    // 340 mm = 13.39 inch; 20 kg/m = 13.44 lb/ft; 30 m/min = 98.43 ft/min; 35.5 C = 95.9 F.
    for (const std::string& line :
         {std::string("- width                     : 13.39 inch"),
          std::string("Product weight    : 13.44 lb/ft    Sprocket size     : 16 teeth - Dp 130.2"),
          std::string("Beltspeed         : 98.43 ft/min   Temperature       : 95.9 \xC2\xB0"
                      "F      "),
          std::string("  Length(inch) Angle(\xC2\xB0)   Radius(inch) Accumulation(%) Occupation(%) "
                      "Height diff(inch)"),
          std::string(
              "   78.74                                      0           100           3.94    "),
          std::string(
              "                90       32.13               10           100              0    "),
          // 1706.67 N = 384 lbf; 18000 N/m = 1233 lbf/ft; 125 W = 0.17 hp
          std::string("Max. working load curve                 :      384 lbf"),
          std::string("Max. working load straight              :     1233 lbf/ft"),
          std::string("Shaft power                             :     0.17 hp")})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // Lengths read as the screen shows them, with the decimals the imperial unit needs.
    for (const auto& [label, name, unit] :
         {std::tuple{"Total conveyor length", "uit_lengte_mat", "ft"},
          std::tuple{"Thermal length expansion", "uit_uitzetting_lengte", "inch"}}) {
        // Takes the text the field shows on screen, which must contain a decimal point. It then
        // formats the line with the report's 40-place label and 8-place value, so report and
        // screen must agree digit for digit.
        const std::string shown = dm.Invoer(name).text();
        EXPECT_NE(shown.find('.'), std::string::npos) << name << " " << shown;
        const std::string line = rtl::Format("%-40s: %8s %s", {label, shown, unit});
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

TEST_F(FlexReport, AReportWithoutRemarksEndsWithTheIdlerSprockets) {
    Tdm_flexmat& dm = OpenBase();
    Layout({"3000"});
    // For a single 3000 mm straight both remark fields are empty, so the report has no remarks
    // section.
    ASSERT_EQ(Str("uit_warning"), "");
    ASSERT_EQ(Str("uit_aanbeveling"), "");
    const std::vector<std::string> lines = Lines(dm.BuildTextReport());
    // This is the last line before the final break, because Lines keeps no trailing fragment.
    EXPECT_EQ(lines.back(), "Nr. sprockets idler shaft               :        3");
    // One layout line between the header and the output title.
    const auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        // rfind from position 0 matches only at the start, so this tests for a prefix.
        return l.rfind("  Length(mm)", 0) == 0;
    });
    ASSERT_NE(header, lines.end());
    // With one layout row, the row follows the header and the output title comes next. The
    // neighbours are read only after the header has been found.
    EXPECT_EQ(*(header + 1),
              "    3000                                      0           100              0    ");
    EXPECT_NE((header + 2)->find("DATA OUTPUT"), std::string::npos);
}

TEST_F(FlexReport, ColumnarLineAndHeader) {
    Tdm_flexmat& dm = OpenReported();
    // true puts the title and the two column header lines before the data line.
    const std::vector<std::string> lines = Lines(dm.BuildColumnarLine(true));
    const std::vector<std::string> expected = {
        "                                Columnar report                                 ",
        "",
        "Projectname    Belt- or     Width Amount  Load [%]  Sprock.  Torque  Power      ",
        "               Chaintype     [mm]    [m]    con/st    dr/idl   [Nm]  shaft/motor",
        Rule(80),
        "Report         ZRN F250 FT  340.0    9.1    14   4    5   3      16    125   166",
    };
    EXPECT_EQ(lines, expected);
    // A long project name is cut to 15 characters; without header only the data line.
    dm.EnterText("project", "A project name that is long");
    EXPECT_EQ(
        Lines(dm.BuildColumnarLine(false)),
        std::vector<std::string>{
            "A project name ZRN F250 FT  340.0    9.1    14   4    5   3      16    125   166"});
    // In imperial units the width, belt amount, torque and power columns are converted. The load
    // percentages and sprocket counts stay as they are in metric.
    taal_.SetEenheid(lang::ehImperial);
    EXPECT_EQ(Lines(dm.BuildColumnarLine(false)).back(),
              "A project name ZRN F250 FT  13.39     30    14   4    5   3      12   0.17  0.22");
}

} // namespace
} // namespace zrn::flexbelt::test
