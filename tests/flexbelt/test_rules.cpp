#include "FlexTestSupport.h"

#include "rtl/Format.h"

// The rules that fire when single fields of the record or of its layout rows change.
namespace zrn::flexbelt::test {
namespace {

using FlexRules = FlexTest;

TEST_F(FlexRules, WidthIsAWholeNumberOfModules) {
    struct Case {
        const char* text;
        bool accepted;
        double stored; // mm
    };
    // 340 mm = 20 modules of 17 mm; 339.9 is within 1 % of a module; 345 is not.
    for (const bool imperial : {false, true}) {
        Tdm_flexmat& dm = OpenBase();
        taal_.SetEenheid(imperial ? lang::ehImperial : lang::ehMetrisch);
        const double inch = 25.4;
        const Case cases[] = {
            {imperial ? "13.3858" : "340", true, imperial ? 13.3858 * inch : 340},
            {imperial ? "13.382" : "339.9", true, imperial ? 13.382 * inch : 339.9},
            {imperial ? "13.5827" : "345", false, 340},
        };
        for (const Case& c : cases) {
            dm.Metric("breedte").SetMetricValue(340);
            if (c.accepted) {
                dm.EnterText("breedte", c.text);
            } else {
                try {
                    dm.EnterText("breedte", c.text);
                    ADD_FAILURE() << c.text << " accepted";
                } catch (const CalculationStopped&) {
                    ADD_FAILURE() << c.text << " stopped the pass";
                } catch (const Error& e) {
                    const std::string unit = imperial ? "inch" : "mm";
                    const double p = imperial ? 17 / inch : 17;
                    EXPECT_EQ(e.what(),
                              rtl::Format(dm.Text("S_CHANGE_WIDTH"), {20 * p, unit, 21 * p, unit}));
                }
            }
            EXPECT_NEAR(Metric("breedte"), c.stored, 1e-6) << c.text;
        }
    }
}

TEST_F(FlexRules, TypedWidthIsClampedToTheBeltAndLayout) {
    struct Case {
        std::vector<std::string> rows;
        const char* text;
        double stored;
    };
    // ZRN F250 FT POM: 102 mm at least; 1020 mm straight, 612 mm with curves.
    const Case cases[] = {
        {{}, "34", 102},
        {{"2000"}, "1020", 1020},
        {{"2000"}, "2040", 1020},
        {{"2000", "90@", "2000"}, "1020", 612},
    };
    for (const Case& c : cases) {
        Tdm_flexmat& dm = OpenBase();
        Layout(c.rows);
        dm.EnterText("breedte", c.text);
        EXPECT_EQ(Metric("breedte"), c.stored) << c.text << " over " << c.rows.size() << " rows";
    }
}

TEST_F(FlexRules, AStraightConveyorKeepsItsWidthThroughATypeChangeAndALoad) {
    Tdm_flexmat& dm = OpenBase();
    Layout({"3000"});
    dm.EnterText("breedte", "1020");
    // Another belt type of the series with the same material and limits keeps the width.
    dm.PickLookup("mattype", "ZRN F250 FG");
    dm.PickLookup("materiaal", "POM");
    EXPECT_EQ(Metric("breedte"), 1020);
    dm.PickLookup("mattype", "ZRN F250 FT");
    dm.PickLookup("materiaal", "POM");
    EXPECT_EQ(Metric("breedte"), 1020);
    const auto file = std::filesystem::temp_directory_path() /
                      ("flex_wide_" + std::to_string(::getpid()) + ".FLX");
    dm.SaveProject(file.string());
    Tdm_flexmat& loaded = Open();
    loaded.LoadProject(file.string());
    std::filesystem::remove(file);
    EXPECT_EQ(Metric("breedte"), 1020);
    EXPECT_EQ(loaded.LastStop(), "");
    // A curve layout cannot hold it: the next type change brings it to the curve maximum.
    Tdm_flexmat& curved = OpenBase();
    Layout({"3000", "90@", "2000"});
    curved.EnterText("breedte", "612");
    EXPECT_EQ(Metric("breedte"), 612);
}

TEST_F(FlexRules, TemperatureLimitsOfTheLubrication) {
    struct Case {
        const char* lubrication;
        const char* text;
        const char* refusal; // "" when accepted
    };
    // POM: dry -45 .. 90, wet 2 .. 90; 0.01 degrees beyond a limit passes.
    const Case cases[] = {
        {"D", "90.01", ""},
        {"D", "90.02", "S_HIGHEST_TEMP"},
        {"D", "-45.01", ""},
        {"D", "-45.02", "S_LOWEST_TEMP"},
        {"W", "1.99", ""},
        {"W", "1.98", "S_LOWEST_TEMP"},
        {"Z", "-10", "S_LOWEST_TEMP"},
    };
    for (const Case& c : cases) {
        Tdm_flexmat& dm = OpenBase();
        dm.PickLookup("smering", c.lubrication);
        const std::string refusal = c.refusal;
        try {
            dm.EnterText("temperatuur", c.text);
            EXPECT_EQ(refusal, "") << c.text;
            EXPECT_EQ(Str("temperatuur"), c.text);
        } catch (const Error& e) {
            const double limit =
                refusal == "S_HIGHEST_TEMP" ? 90 : (*c.lubrication == 'D' ? -45 : 2);
            EXPECT_EQ(e.what(), rtl::Format(dm.Text(refusal), {limit, "\xC2\xB0"
                                                                      "C"}))
                << c.lubrication << " " << c.text;
            EXPECT_EQ(Metric("temperatuur"), 20);
        }
    }
}

TEST_F(FlexRules, TemperatureLimitsInImperialUnits) {
    Tdm_flexmat& dm = OpenBase();
    taal_.SetEenheid(lang::ehImperial);
    // 90 degrees C is 194 degrees F.
    EXPECT_NO_THROW(dm.EnterText("temperatuur", "194"));
    EXPECT_THROW(dm.EnterText("temperatuur", "194.1"), Error);
    EXPECT_NEAR(Metric("temperatuur"), 90, 1e-9);
}

TEST_F(FlexRules, AngleAndRadiusOfACurve) {
    Tdm_flexmat& dm = OpenBase();
    Layout({"2000"});
    // 340 mm in the band above 204 mm: the smallest radius is 2.4 x 340 = 816 mm.
    EXPECT_DOUBLE_EQ(dm.RadiusFactor(), 2.4);
    for (const char* angle : {"0", "180", "90"})
        EXPECT_NO_THROW(dm.EnterZoneText(2, "hoek", angle)) << angle;
    EXPECT_EQ(Zone(2, "radius"), 816);
    EXPECT_EQ(dm.cds_invoer_zones.fieldByName("ind_lengte").asBoolean(), false);
    for (const char* angle : {"-1", "181"}) {
        try {
            dm.EnterZoneText(2, "hoek", angle);
            ADD_FAILURE() << angle;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), dm.Text("S_INCORRECT_ANGLE"));
        }
    }
    EXPECT_EQ(Zone(2, "hoek"), 90);
    // Tighter than the smallest radius is refused; 816 itself and wider pass.
    EXPECT_THROW(dm.EnterZoneText(2, "radius", "815.9"), Error);
    EXPECT_NO_THROW(dm.EnterZoneText(2, "radius", "816"));
    EXPECT_NO_THROW(dm.EnterZoneText(2, "radius", "900"));
    // Clearing the angle makes a straight row without radius.
    dm.EnterZoneText(2, "hoek", "");
    EXPECT_TRUE(std::isnan(Zone(2, "radius")));
    dm.cds_invoer_zones.locate("index", {ds::Value(2)});
    EXPECT_TRUE(dm.cds_invoer_zones.fieldByName("ind_lengte").asBoolean());
}

TEST_F(FlexRules, AWiderBeltWidensTheCurves) {
    Tdm_flexmat& dm = OpenBase();
    Layout({"2000", "90@", "2000", "45@1200", "2000"});
    ASSERT_EQ(Zone(2, "radius"), 816);
    dm.EnterText("breedte", "408");
    // 2.4 x 408 = 979.2 mm; a curve already wider stays.
    EXPECT_NEAR(Zone(2, "radius"), 979.2, 1e-9);
    EXPECT_EQ(Zone(4, "radius"), 1200);
    // The results are those of the widened layout.
    const double widened = Metric("uit_werk_belasting_recht");
    Tdm_flexmat& check = OpenBase();
    Layout({"2000", "90@979.2", "2000", "45@1200", "2000"});
    check.EnterText("breedte", "408");
    EXPECT_DOUBLE_EQ(widened, Metric("uit_werk_belasting_recht"));
}

TEST_F(FlexRules, RowsPercentagesAndReadOnlyCells) {
    Tdm_flexmat& dm = OpenBase();
    ds::Table& zones = dm.cds_invoer_zones;
    Layout({"2000"});
    dm.EnterZoneText(2, "accumulatie", "150");
    dm.EnterZoneText(2, "bezetting", "-5");
    EXPECT_EQ(Zone(2, "accumulatie"), 100);
    EXPECT_EQ(Zone(2, "bezetting"), 0);
    EXPECT_THROW(dm.EnterZoneText(2, "bezetting", "x"), Error);
    // The first row is straight and first; a new row is undecided.
    zones.first();
    EXPECT_TRUE(zones.fieldByName("ind_eerste").asBoolean());
    EXPECT_TRUE(zones.fieldByName("ind_lengte").asBoolean());
    EXPECT_EQ(zones.fieldByName("index").text(), "L0-1");
    EXPECT_TRUE(zones.fieldByName("hoek").readOnly());
    EXPECT_FALSE(zones.fieldByName("hoogteverschil").readOnly());
    zones.next();
    EXPECT_FALSE(zones.fieldByName("ind_eerste").asBoolean());
    EXPECT_TRUE(zones.fieldByName("ind_lengte").isNull());
    EXPECT_FALSE(zones.fieldByName("hoek").readOnly());
    dm.EnterZoneText(2, "hoek", "90");
    EXPECT_TRUE(zones.fieldByName("lengte").readOnly());
    EXPECT_TRUE(zones.fieldByName("hoogteverschil").readOnly());
    EXPECT_FALSE(zones.fieldByName("radius").readOnly());
    // On a belt too wide for curves an undecided row offers no curve cells.
    Tdm_flexmat& wide = OpenBase();
    Layout({"2000"});
    wide.EnterText("breedte", "1020");
    wide.EnterZoneText(2, "accumulatie", "0");
    EXPECT_TRUE(wide.cds_invoer_zones.fieldByName("hoek").readOnly());
}

TEST_F(FlexRules, ABeltTypeOfAnotherSeriesClearsWhatDoesNotFit) {
    Tdm_flexmat& dm = OpenBase();
    // Same series: the sprocket stays; a material the type lacks is cleared.
    dm.PickLookup("materiaal", "LF");
    dm.PickLookup("mattype", "ZRN F250 FG");
    EXPECT_TRUE(dm.Invoer("materiaal").isNull());
    EXPECT_EQ(Str("tandwiel_grootte"), "16");
    dm.PickLookup("materiaal", "PP");
    // Another series: its own sprockets, the material kept where the type has it.
    dm.PickLookup("mattype", "ZRN F500 FT");
    EXPECT_EQ(Str("materiaal"), "PP");
    EXPECT_TRUE(dm.Invoer("tandwiel_grootte").isNull());
    EXPECT_EQ(dm.cds_matserie_tandwiel.recordCount(), 4);
    EXPECT_EQ(dm.cds_flexmat.recordCount(), 2);
    // The width goes into the new type's limits: 340 is above F500's 153 mm minimum.
    EXPECT_EQ(Metric("breedte"), 340);
    EXPECT_DOUBLE_EQ(dm.RadiusFactor(), 2.4);
    dm.EnterText("breedte", "306");
    EXPECT_DOUBLE_EQ(dm.RadiusFactor(), 2.5);
}

TEST_F(FlexRules, LanguageAndUnitsRelabel) {
    Tdm_flexmat& dm = OpenBase();
    ds::Table& zones = dm.cds_invoer_zones;
    EXPECT_EQ(zones.fieldByName("hoogteverschil").displayLabel(),
              dm.Text("S_HEIGHT_DIFFERENCE") + "~(mm)");
    EXPECT_EQ(dm.Invoer("breedte").displayFormat(), "#");
    EXPECT_EQ(dm.Invoer("uit_vermogen_as").displayFormat(), "0");
    taal_.SetEenheid(lang::ehImperial);
    EXPECT_EQ(zones.fieldByName("lengte").displayLabel(), dm.Text("S_LENGTH") + "~(inch)");
    EXPECT_EQ(dm.Invoer("breedte").displayFormat(), "#.##");
    EXPECT_EQ(dm.Invoer("uit_motorvermogen").displayFormat(), "0.00");
    taal_.SetTaal("nederlands");
    dm.cds_smering.first();
    EXPECT_EQ(dm.cds_smering.fieldByName("smeer_oms").asString(),
              lang::TaalText(taal_, dm.cds_smering.fieldByName("smeer_code").asString()));
    EXPECT_EQ(dm.cds_drive_type.fieldByName("DriveOms").asString(),
              lang::TaalText(taal_, dm.cds_drive_type.fieldByName("drive_code").asString()));
}

} // namespace
} // namespace zrn::flexbelt::test
