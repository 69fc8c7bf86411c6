#include "ChainTestSupport.h"

#include <vector>

// The chain reports, line for line, in both unit systems and with a decimal comma.
namespace zrn::chain::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    EXPECT_EQ(start, text.size()) << "the report does not end with a line break";
    return lines;
}

class Report : public ChainTest {
protected:
    //! The base conveyor on a layout of 12345.678 mm straight, a 90 degree curve and 1 m.
    Tdm_ketting& OpenLayout() {
        Tdm_ketting& dm = OpenBase();
        dm.EnterZoneText(1, "lengte", "12345.678");
        dm.EnterZoneText(2, "hoek", "90");
        dm.EnterZoneText(3, "lengte", "1000");
        return dm;
    }
};

TEST_F(Report, TextReportInMetricUnits) {
    Tdm_ketting& dm = OpenLayout();
    ASSERT_EQ(Str("uit_warning"), "");
    const ds::Bookmark row = dm.cds_invoer_zones.bookmark();
    const auto lines = Lines(dm.BuildTextReport());
    ASSERT_EQ(lines.size(), 52u); // 50 lines with one layout row, no remarks
    EXPECT_EQ(lines[0], std::string(15, ' ') + "ZRN Chain Calculation Program - Copyright (c) ZRN" +
                            std::string(16, ' '));
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[3], "Projectname                 : base");
    EXPECT_EQ(lines[9], "Chaintype                   : ZRN 300 K83");
    EXPECT_EQ(lines[11], "- width                     : 82.5          mm");
    EXPECT_EQ(lines[12].substr(0, 38), "Curve                       : UHMW-PE ");
    EXPECT_EQ(lines[15].find(dm.Text("S_COEFFICIENT_OF_FRICTION")), std::string::npos);
    EXPECT_EQ(lines[20], "Chainspeed        : 30   m/min    Diameter product  : 66   mm      ");
    EXPECT_EQ(lines[19].substr(lines[19].size() - 21), ": 12 teeth - Dp 147.2");
    EXPECT_EQ(lines[26], "  Length(mm) Angle(\xB0)   Radius(mm) Accumulation(%) Occupation(%)");
    EXPECT_EQ(lines[27], "12345.67" + std::string(27, ' ') + "         100    " + "       100   ");
    EXPECT_EQ(lines[28], std::string(8 + 4 + 1, ' ') + "   90" + std::string(3 + 1, ' ') +
                             "     500" + std::string(4 + 1, ' ') + "         100    " +
                             "       100   ");
    // Two more layout rows move the output down by two lines.
    EXPECT_EQ(lines[41], "Startup-factor                          :      1.1");
    EXPECT_EQ(lines[42], "Max. working load                       :     2100 N");
    EXPECT_EQ(lines[51].substr(0, 40), "Nr. of products on conveyor             ");
    // The layout grid stays on its row.
    EXPECT_EQ(dm.cds_invoer_zones.bookmark(), row);
}

TEST_F(Report, ImperialValuesAndLabels) {
    Tdm_ketting& dm = OpenLayout();
    taal_.SetEenheid(lang::ehImperial);
    const auto lines = Lines(dm.BuildTextReport());
    EXPECT_EQ(lines[11], "- width                     : 3.25          inch");
    // As the screen shows it: 30 m/min = 98.43 ft/min.
    EXPECT_EQ(lines[20].substr(0, 33), "Chainspeed        : 98.43ft/min  ");
    EXPECT_EQ(lines[27].substr(0, 8), "486.0503"); // 12345.678 mm
    EXPECT_EQ(lines[42], "Max. working load                       :      472 lbf");
    // Powers in hundredths of the imperial unit.
    const std::string shaftPower = dm.Invoer("uit_vermogen_as").text();
    EXPECT_EQ(shaftPower.find('.'), shaftPower.size() - 3) << shaftPower;
    EXPECT_NE(lines[46].find(shaftPower), std::string::npos);
}

TEST_F(Report, RemarksRecommendationsAndTheDecimalComma) {
    Tdm_ketting& dm = OpenLayout();
    dm.PickLookup("p_mat_code", "S_OTHER");
    dm.EnterText("frc_mat_code_product", "0.35");
    dm.EnterText("matsnelheid", "45"); // above the 40 m/min of this chain running dry
    rtl::FormatSettings().decimalSeparator = ',';
    const auto lines = Lines(dm.BuildTextReport());
    ASSERT_EQ(lines.size(), 58u);
    EXPECT_EQ(lines[15].substr(lines[15].size() - 29), "Coefficient of friction: 0,35");
    EXPECT_EQ(lines[35].substr(lines[35].size() - 6), ": 0,35"); // product to chain
    EXPECT_EQ(lines[53], std::string(36, ' ') + "REMARKS" + std::string(37, ' '));
    EXPECT_EQ(lines[55], dm.Text("S_HIGH_CHAINSPEED!"));
    EXPECT_EQ(lines[56], dm.Text("S_CHAINLOAD_TOO_HIGH_DO_NO"));
    EXPECT_EQ(lines[57], ""); // the warnings end with their own line break
}

TEST_F(Report, ColumnarLineAndHeader) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterZoneText(1, "lengte", "1000");
    // Pull 51.64 N: 2 % running, 3 % at start-up; 3.8 Nm, 25.8 W, 34.4 W.
    EXPECT_EQ(
        dm.BuildColumnarLine(false),
        "base           ZRN 300 K83   82.5    3.0     2   3    1   1       4     26    34\r\n");
    const auto lines = Lines(dm.BuildColumnarLine(true));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], std::string(80, '\x97'));
    EXPECT_EQ(lines[3].substr(28, 5), " [mm]");
}

} // namespace
} // namespace zrn::chain::test
