#include "FlexTestSupport.h"

#include "rtl/Format.h"

#include <cmath>

// The calculation pass against values worked out by hand (see FlexTest::OpenExample for the
// example belt: 340 mm, 8 kg/m2 so 2.72 kg per metre of belt, 20 kg/m of product).
namespace zrn::flexbelt::test {
namespace {

using FlexCalculation = FlexTest;

TEST_F(FlexCalculation, OneStraightSection) {
    Tdm_flexmat& dm = OpenExample();
    Layout({"10000"});
    ASSERT_EQ(dm.LastStop(), "");
    // Return 2.72 x 10 m x 0.2 = 5.44 kg; carrying 5.44 + (2.72 + 20) x 10 m x 0.25 = 62.24.
    EXPECT_NEAR(dm.PullTable()[1], 5.44, 1e-9);
    EXPECT_NEAR(dm.PullTable()[2], 62.24, 1e-9);
    EXPECT_NEAR(Metric("uit_werk_belasting_recht"), 1795.8071, 1e-4); // x 9.81 / 0.34 m
    EXPECT_EQ(Metric("uit_werk_belasting_curve"), 0);
    EXPECT_EQ(Metric("uit_belast_curve_perc"), 0);
    EXPECT_EQ(Metric("uit_belast_recht_perc"), 10); // of 18000 N/m
    EXPECT_DOUBLE_EQ(Metric("uit_lengte_mat"), 10);
    EXPECT_EQ(Metric("uit_curve_benodigd"), 0);
    EXPECT_NEAR(Metric("uit_draaimoment"), 39.7484, 1e-4);    // 340 x W x 130.2 / 2e6
    EXPECT_NEAR(Metric("uit_vermogen_as"), 305.2872, 1e-4);   // 340 x W x 30 / 60000
    EXPECT_NEAR(Metric("uit_motorvermogen"), 406.0320, 1e-4); // x 1.33
    EXPECT_NEAR(Metric("uit_omwentelingen"), 73.3431, 1e-4);  // 30 / (130.2 x 0.0031416)
    EXPECT_NEAR(Metric("uit_mat_benodigd"), 20.9090, 1e-4);   // 2 x 10 + 0.5 + 0.409 m
    EXPECT_EQ(Metric("uit_uitzetting_lengte"), 0);            // at 20 degrees C
    EXPECT_DOUBLE_EQ(Metric("uit_max_belasting_recht"), 18000);
    EXPECT_DOUBLE_EQ(Metric("uit_wrijf_onder"), 0.2);
    EXPECT_EQ(Str("uit_warning"), "");
}

TEST_F(FlexCalculation, StraightCurveStraight) {
    Tdm_flexmat& dm = OpenExample();
    Layout({"2000", "90@500", "2000"});
    ASSERT_EQ(dm.LastStop(), "");
    // Curve factor e^(0.3 x pi / 2) = 1.60194; curve radius 0.5 + 0.34 - 0.028 = 0.812 m.
    const double expected[] = {0, 1.088, 3.0725, 4.1605, 15.5205, 35.9692, 47.3292};
    for (int k = 0; k <= 6; ++k)
        EXPECT_NEAR(dm.PullTable()[k], expected[k], 1e-4) << "entry " << k;
    EXPECT_NEAR(Metric("uit_werk_belasting_curve"), 352.858, 1e-3);
    EXPECT_NEAR(Metric("uit_werk_belasting_recht"), 1365.586, 1e-3);
    EXPECT_NEAR(Metric("uit_lengte_mat"), 5.3195, 1e-4);     // 4 m + 840 mm x pi / 2
    EXPECT_NEAR(Metric("uit_curve_benodigd"), 2.6393, 1e-4); // (arc + 0.2 mm) x 2
    // Allowed curve pull of the POM belt at 340 mm: 1100 + 1300 / 510 x 238 = 1706.67 N.
    EXPECT_NEAR(Metric("uit_max_belasting_curve"), 1706.667, 1e-3);
    EXPECT_EQ(Metric("uit_belast_curve_perc"), 21);
    // With a curve the spacing decides: Ceil(340 / 100 + 1) = 5; the idler Trunc(3.4) = 3.
    EXPECT_EQ(Metric("uit_aandrijf_wielen"), 5);
    EXPECT_EQ(Metric("uit_retour_wielen"), 3);
}

TEST_F(FlexCalculation, AccumulationLiftAndExpansion) {
    Tdm_flexmat& dm = OpenExample();
    Layout({"5000", "90@500", "5000"});
    dm.EnterZoneText(1, "accumulatie", "50");
    dm.EnterZoneText(3, "hoogteverschil", "3000");
    dm.EnterText("temperatuur", "60");
    ASSERT_EQ(dm.LastStop(), "");
    const double P4 = dm.PullTable()[4], P5 = dm.PullTable()[5], P6 = dm.PullTable()[6];
    const double f = std::exp(0.3 * M_PI / 2), w = 22.72;
    // Row 1 holds back half its product: 100 % x 20 x 5 m x 0.3 x 50 % = 15 kg more.
    EXPECT_NEAR(P4, dm.PullTable()[3] + w * 5 * 0.25 + 15, 1e-9);
    EXPECT_NEAR(P5, f * P4 + w * (f - 1) * 0.812, 1e-9);
    // Row 3 rises 3 m over 5 m: 4 m level, and lifts the product 3 m x 20 kg/m = 60 kg.
    EXPECT_NEAR(P6, P5 + w * 4 * 0.25 + 60, 1e-9);
    // The return run takes the slope length and no lift.
    EXPECT_NEAR(dm.PullTable()[1], 2.72 * 5 * 0.2, 1e-9);
    // 40 degrees above 20: 0.1 mm per metre per degree.
    const double belt = Metric("uit_mat_benodigd");
    EXPECT_NEAR(Metric("uit_uitzetting_lengte"), belt * 40 * 0.1, 1e-9);
    EXPECT_NEAR(Metric("uit_uitzetting_breedte"), 40 * 0.34 * 0.1, 1e-9);
}

TEST_F(FlexCalculation, AllowedCurveLoadAlongTheWidth) {
    // POM belt: 1100 N at 102 mm up to 2400 N at 612 mm, and 2400 N beyond.
    struct Case {
        const char* width;
        double load;
    };
    Tdm_flexmat& dm = OpenBase();
    Layout({"3000"});
    for (const Case& c :
         {Case{"102", 1100}, Case{"357", 1750}, Case{"612", 2400}, Case{"629", 2400}}) {
        dm.EnterText("breedte", c.width);
        EXPECT_NEAR(dm.MaxCurveLoad(), c.load, 1e-9) << c.width;
        EXPECT_NEAR(Metric("uit_max_belasting_curve"), c.load, 1e-9) << c.width;
    }
    // Below the line's narrowest width no curve load is allowed.
    Tdm_flexmat& narrow =
        OpenBase(DataWith({{"f_flexmat.XML", "LOAD_min_width=\"102\"", "LOAD_min_width=\"204\""}}));
    narrow.EnterText("breedte", "187");
    EXPECT_EQ(narrow.MaxCurveLoad(), 0);
}

TEST_F(FlexCalculation, DriveSprocketsOnAStraightConveyor) {
    // One straight of 10 m: W = 1795.8 N/m. Without curves n = Ceil(W / K), at least
    // Ceil(340 / 100) = 4 and at most Trunc(340 / 30) = 11.
    struct Case {
        const char* rating;
        long long drive;
        bool tooMany; // Trunc(340 / 34) = 10 sprockets are fewer than Ceil(W / K)
    };
    for (const Case& c : {Case{"1500", 4, false}, Case{"300", 6, false}, Case{"100", 11, true}}) {
        Tdm_flexmat& dm = OpenExample({{"f_tandwiel.xml", "max_kracht=\"1500\"",
                                        std::string("max_kracht=\"") + c.rating + "\""}});
        Layout({"10000"});
        EXPECT_EQ(Metric("uit_aandrijf_wielen"), c.drive) << c.rating;
        EXPECT_EQ(Metric("uit_retour_wielen"), 3) << c.rating;
        EXPECT_EQ(Str("uit_warning").find(dm.Text("S_CALCULATED_WHEELS_EXCEEDS_MAX")) !=
                      std::string::npos,
                  c.tooMany)
            << c.rating;
    }
}

TEST_F(FlexCalculation, SpeedLoadDiagram) {
    // POM belt: 60 m/min at 100 N down to 15 m/min at 3000 N.
    Tdm_flexmat& dm = OpenBase();
    Layout({"3000"});
    // No curve: 60 + 100 x 45 / 2900 = 61.55 m/min allowed; at 30 m/min 2033 N.
    EXPECT_NEAR(Metric("uit_PVwaarde"), 61.5517, 1e-4);
    EXPECT_EQ(Str("uit_PVText"),
              "With this load  --> max speed : 60\r\nWith this speed --> max load  : 2033\r\n");
    EXPECT_EQ(Str("uit_aanbeveling"), "");
    // Above the diagram's top speed: exceeded, and no load is allowed at that speed.
    dm.EnterText("matsnelheid", "70");
    EXPECT_EQ(Str("uit_warning"),
              dm.Text("S_PVMINUSLIMIT_EXCEEDED") + "\r\n" + dm.Text("S_SPEED_TOO_HIGH") + "\r\n");
    EXPECT_EQ(Str("uit_aanbeveling"), dm.Text("S_REDUCE_SPEED") + "\r\n");
    EXPECT_EQ(Str("uit_PVText"),
              "With this load  --> max speed : 60\r\nWith this speed --> max load  : 0\r\n");
}

TEST_F(FlexCalculation, AllowedSpeedBelowTheSpeedGivesTheDiagramWarning) {
    // A heavy curve pull lowers the allowed speed under the belt speed.
    Tdm_flexmat& dm = OpenBase();
    dm.EnterText("product_gewicht", "120");
    dm.EnterText("matsnelheid", "50");
    Layout({"6000", "180@", "6000"});
    ASSERT_EQ(dm.LastStop(), "");
    const double F = Metric("uit_werk_belasting_curve");
    ASSERT_GT(F, 100);
    ASSERT_LT(F, 3000);
    const double allowed = 60 + (F - 100) * (15 - 60) / 2900;
    EXPECT_NEAR(Metric("uit_PVwaarde"), allowed, 1e-9);
    ASSERT_LT(allowed, 50);
    EXPECT_NE(Str("uit_warning").find(dm.Text("S_PVMINUSLIMIT_EXCEEDED")), std::string::npos);
    EXPECT_EQ(Str("uit_aanbeveling"), dm.Text("S_REDUCE_SPEED") + "\r\n");
}

TEST_F(FlexCalculation, WarningsOfTheLayout) {
    struct Case {
        const char* belt;
        std::vector<std::string> rows;
        std::vector<const char*> warnings;
    };
    const Case cases[] = {
        {"ZRN F250 FT", {"12000"}, {}},
        {"ZRN F250 FT", {"12010"}, {"S_LONG_CONVEYOR!"}},
        // one S-curve place, then two
        {"ZRN F250 FT", {"2000", "90@", "1000", "90@", "2000"}, {"S_S_CURVE_WARNING"}},
        {"ZRN F250 FT",
         {"2000", "90@", "1000", "45@", "1000", "90@", "2000"},
         {"S_S_CURVE_WARNING", "S_S_CURVE_WARNING"}},
        // a belt whose rows do not warn of S-curves
        {"ZRN F500 FT", {"2000", "90@", "1000", "90@", "2000"}, {}},
        // the straight run into the drive is shorter than the width; a straight-only
        // conveyor never is
        {"ZRN F250 FT", {"2000", "90@", "200", "100"}, {"S_LENGTH_SMALLER_THAN_WIDTH"}},
        {"ZRN F250 FT", {"300"}, {}},
    };
    for (const Case& c : cases) {
        Tdm_flexmat& dm = OpenBase();
        dm.PickLookup("mattype", c.belt);
        dm.PickLookup("materiaal", "POM");
        dm.PickLookup("tandwiel_grootte", c.belt == std::string("ZRN F250 FT") ? "16" : "12");
        dm.EnterText("breedte", "357");
        Layout(c.rows);
        ASSERT_EQ(dm.LastStop(), "");
        std::string expected;
        for (const char* key : c.warnings)
            expected += dm.Text(key) + "\r\n";
        EXPECT_EQ(Str("uit_warning"), expected) << c.belt << " " << c.rows.size();
    }
}

TEST_F(FlexCalculation, LoadAndFrictionWarnings) {
    Tdm_flexmat& dm = OpenExample();
    Layout({"10000"});
    // 1795.8 N/m is below 60 % of 18000 N/m.
    EXPECT_EQ(Str("uit_warning"), "");
    // 600 kg/m: 54 kN/m at the drive, beyond the belt and its sprockets.
    dm.EnterText("product_gewicht", "600");
    EXPECT_EQ(Str("uit_warning"), dm.Text("S_LOAD_TOO_HIGH") + "\r\n" +
                                      dm.Text("S_CALCULATED_WHEELS_EXCEEDS_MAX") + "\r\n");
    dm.EnterText("product_gewicht", "20");
    // A coefficient of exactly 1 is the mark of an application to be checked.
    dm.EnterText("frc_mat_code_product", "1");
    EXPECT_EQ(Str("uit_warning"), dm.Text("S_THIS_APPLICATION_IS_NOT_R") + "\r\n");
}

TEST_F(FlexCalculation, LayoutsThatDoNotCalculate) {
    Tdm_flexmat& dm = OpenBase();
    // No rows, and a layout ending in a curve: coefficients, allowed loads and the warning.
    for (const std::vector<std::string>& rows :
         {std::vector<std::string>{}, std::vector<std::string>{"2000", "90@"}}) {
        Layout(rows);
        EXPECT_EQ(Str("uit_warning"), dm.Text("S_SECTION_WARNING"));
        EXPECT_DOUBLE_EQ(Metric("uit_wrijf_boven"), 0.15);
        EXPECT_DOUBLE_EQ(Metric("uit_max_belasting_recht"), 18000);
        EXPECT_TRUE(dm.Invoer("uit_werk_belasting_recht").isNull());
        EXPECT_TRUE(dm.Invoer("uit_lengte_mat").isNull());
    }
    // An undecided row: no results at all.
    dm.EnterZoneText(3, "lengte", "2000");
    ASSERT_FALSE(dm.Invoer("uit_werk_belasting_recht").isNull());
    dm.EnterZoneText(4, "accumulatie", "10");
    EXPECT_NE(dm.CheckInput(), nullptr);
    EXPECT_TRUE(dm.Invoer("uit_wrijf_boven").isNull());
    EXPECT_TRUE(dm.Invoer("uit_warning").isNull());
}

TEST_F(FlexCalculation, PassesThatCannotFinishSayWhy) {
    struct Case {
        zrn::test::DataEdit edit;
        std::vector<std::string> rows;
        const char* key;
    };
    const Case cases[] = {
        {{"f_flexmat.XML", "wrijvingscode_onder=\"POM\"", "wrijvingscode_onder=\"XX\""},
         {"3000"},
         "S_ERR_NO_FRICTION_COLUMN_BELT"},
        {{"f_flexmat.XML", "max_wl_straight=\"18000\"", "max_wl_straight=\"0\""},
         {"3000"},
         "S_ERR_FLEX_VALUE_NOT_POSITIVE"},
        {{"f_flexmat.XML", "PV_min_load=\"100\"", "PV_min_load=\"3000\""},
         {"3000"},
         "S_ERR_FLEX_NO_SPAN"},
        {{"f_tandwiel.xml", "max_kracht=\"1500\"", "max_kracht=\"0\""},
         {"3000"},
         "S_ERR_FLEX_VALUE_NOT_POSITIVE"},
        {{"f_tandwiel.xml", "Dp=\"130.2\"", "Dp=\"0\""}, {"3000"}, "S_ERR_PITCH_DIAMETER_ZERO"},
        // no curve load at this width, and a curve in the layout
        {{"f_flexmat.XML", "LOAD_min_width=\"102\"", "LOAD_min_width=\"400\""},
         {"2000", "90@", "2000"},
         "S_ERR_FLEX_NO_CURVE_LOAD"},
    };
    for (const Case& c : cases) {
        // The pass stops at the first step that needs the value, typing or laying out.
        try {
            OpenBase(DataWith({c.edit}));
            Layout(c.rows);
            ADD_FAILURE() << c.edit.to << ": the pass did not stop";
        } catch (const CalculationStopped&) {
        }
        Tdm_flexmat& dm = *dm_;
        const std::string start = dm.Text(c.key).substr(0, 12);
        EXPECT_EQ(dm.LastStop().rfind(start, 0), 0u) << dm.LastStop();
        EXPECT_NE(Str("uit_warning").find(dm.LastStop()), std::string::npos);
        zrn::test::ExpectAllFinite(dm.cds_invoer, c.edit.to);
    }
}

TEST_F(FlexCalculation, ARowThatRisesMoreThanItsLengthStopsThePass) {
    Tdm_flexmat& dm = OpenBase();
    Layout({"3000"});
    dm.EnterZoneText(2, "lengte", "1000");
    EXPECT_THROW(dm.EnterZoneText(2, "hoogteverschil", "1500"), CalculationStopped);
    EXPECT_EQ(dm.LastStop(), rtl::Format(dm.Text("S_ERR_FLEX_RISE_EXCEEDS_LENGTH"), {"L1-2"}));
    zrn::test::ExpectAllFinite(dm.cds_invoer, "rise");
    // Back to a possible rise, the pass finishes again.
    dm.EnterZoneText(2, "hoogteverschil", "1000");
    EXPECT_EQ(dm.LastStop(), "");
}

TEST_F(FlexCalculation, ALayoutOf250RowsIsRefused) {
    Tdm_flexmat& dm = OpenBase();
    for (int i = 1; i < Tdm_flexmat::kMaxZones; ++i)
        dm.EnterZoneText(i, "lengte", "100");
    ASSERT_EQ(dm.LastStop(), "");
    EXPECT_THROW(dm.EnterZoneText(Tdm_flexmat::kMaxZones, "lengte", "100"), CalculationStopped);
    EXPECT_EQ(dm.LastStop(), "Maximum zones (250) exceeded.");
    EXPECT_FALSE(dm.Calculating());
}

} // namespace
} // namespace zrn::flexbelt::test
