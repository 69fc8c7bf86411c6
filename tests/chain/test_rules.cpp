#include "ChainTestSupport.h"

// The field rules of the chain module: the chain and its families, tracks and occupation,
// the layout rows of straights and curves, and the input check.
namespace zrn::chain::test {
namespace {

using Rules = ChainTest;

TEST_F(Rules, DefaultOccupationPacksRoundProductsAcrossTheTracks) {
    struct Case {
        const char* chain;
        const char* tracks;
        const char* diameter;
        int expected;
    };
    // W = (n - 1)(b + 2) + b; k = (W - D) / (D * 0.5 * sqrt 3) + 1, at least 1;
    // round(trunc(k) / n * 100), halves to even.
    const Case cases[] = {
        {"ZRN 300 K114", "3", "66", 167}, // W 346.9, k 5.914
        {"ZRN 300 K83", "2", "400", 50},  // products wider than both tracks: k raised to 1
        {"ZRN 300 K83", "8", "1000", 12}, // 12.5 rounds to even
        {"ZRN 300 R83", "1", "30", 300},  // k 3.02
    };
    Tdm_ketting& dm = Open();
    for (const Case& c : cases) {
        dm.PickLookup("ketting", c.chain);
        dm.EnterText("aantal_rijen", c.tracks);
        dm.EnterText("product_diameter", c.diameter);
        ASSERT_TRUE(dm.DefaultOccupation().has_value()) << c.chain;
        EXPECT_EQ(*dm.DefaultOccupation(), c.expected) << c.chain << " " << c.tracks;
    }
    // Without a product diameter (or tracks) there is no occupation to propose.
    dm.EnterText("product_diameter", "0");
    EXPECT_FALSE(dm.DefaultOccupation().has_value());
    dm.EnterText("product_diameter", "66");
    dm.EnterText("aantal_rijen", "0");
    EXPECT_FALSE(dm.DefaultOccupation().has_value());
}

TEST_F(Rules, LayoutRowsAreNumberedStraightFirstAndDecidedByWhatIsTyped) {
    Tdm_ketting& dm = OpenBase();
    ds::Table& zones = dm.cds_invoer_zones;
    dm.EnterZoneText(1, "lengte", "1000");
    EXPECT_TRUE(zones.fieldByName("ind_eerste").asBoolean());
    EXPECT_TRUE(zones.fieldByName("ind_lengte").asBoolean());
    EXPECT_EQ(Zone(1, "bezetting"), 100); // DefaultOccupation of one 82.5 mm track, 66 mm
    EXPECT_EQ(Zone(1, "accumulatie"), 100);

    // An angle typed into a new row makes a curve with the chain's smallest radius.
    dm.EnterZoneText(2, "hoek", "90");
    EXPECT_FALSE(zones.fieldByName("ind_eerste").asBoolean());
    EXPECT_FALSE(zones.fieldByName("ind_lengte").isNull());
    EXPECT_FALSE(zones.fieldByName("ind_lengte").asBoolean());
    EXPECT_EQ(Zone(2, "radius"), 500);
    EXPECT_EQ(Zone(2, "bezetting"), 100);
    EXPECT_TRUE(zones.fieldByName("lengte").readOnly());
    EXPECT_FALSE(zones.fieldByName("radius").readOnly());

    // A radius below the chain's smallest is raised to it; a wider one stays.
    dm.EnterZoneText(2, "radius", "300");
    EXPECT_EQ(Zone(2, "radius"), 500);
    dm.EnterZoneText(2, "radius", "750");
    EXPECT_EQ(Zone(2, "radius"), 750);

    // A third row starts undecided; every cell takes input on a chain that runs curves.
    dm.EnterZoneText(3, "accumulatie", "50");
    EXPECT_TRUE(zones.fieldByName("ind_lengte").isNull());
    EXPECT_FALSE(zones.fieldByName("hoek").readOnly());
    EXPECT_FALSE(zones.fieldByName("lengte").readOnly());
    dm.EnterZoneText(3, "lengte", "2000");
    EXPECT_TRUE(zones.fieldByName("ind_lengte").asBoolean());
    EXPECT_TRUE(zones.fieldByName("hoek").readOnly());

    // Moving back to the curve gives it its own editable cells.
    zones.first();
    zones.next();
    EXPECT_TRUE(zones.fieldByName("lengte").readOnly());
    EXPECT_FALSE(zones.fieldByName("hoek").readOnly());

    // Row labels: L0-1, L1-2, L2-3.
    std::vector<std::string> labels;
    for (int pos = 0; pos < zones.recordCount(); ++pos) {
        ds::RowPeek peek = zones.peekRow(pos);
        labels.push_back(zones.fieldByName("index").text());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"L0-1", "L1-2", "L2-3"}));

    // Only the row one past the last can be appended.
    EXPECT_THROW(dm.EnterZoneText(5, "lengte", "100"), Error);

    // Clearing the angle makes the curve a straight section again.
    dm.EnterZoneText(2, "hoek", "");
    EXPECT_TRUE(zones.fieldByName("ind_lengte").asBoolean());
    EXPECT_FALSE(zones.fieldByName("lengte").readOnly());
    EXPECT_TRUE(zones.fieldByName("hoek").readOnly());
}

TEST_F(Rules, AnglesAndPercentagesAreCheckedAsTyped) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterZoneText(1, "lengte", "1000");
    dm.EnterZoneText(2, "hoek", "90");
    struct AngleCase {
        const char* typed;
        bool accepted;
    };
    for (const AngleCase& c : {AngleCase{"0", true}, AngleCase{"180", true}, AngleCase{"-1", false},
                               AngleCase{"181", false}}) {
        dm.cds_invoer_zones.checkBrowseMode();
        const double before = Zone(2, "hoek");
        if (c.accepted) {
            dm.EnterZoneText(2, "hoek", c.typed);
            EXPECT_EQ(Zone(2, "hoek"), std::stod(c.typed));
        } else {
            try {
                dm.EnterZoneText(2, "hoek", c.typed);
                ADD_FAILURE() << c.typed << " accepted";
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), dm.Text("S_INCORRECT_ANGLE").c_str());
            }
            EXPECT_EQ(Zone(2, "hoek"), before) << c.typed;
        }
    }

    struct PercentageCase {
        const char* field;
        const char* typed;
        double stored;
    };
    const PercentageCase percentages[] = {
        {"accumulatie", "150", 100}, {"accumulatie", "-5", 0}, {"accumulatie", "40", 40},
        {"bezetting", "250", 100}, // DefaultOccupation is the upper bound
        {"bezetting", "-3", 0},      {"bezetting", "60", 60},
    };
    for (const PercentageCase& c : percentages) {
        dm.EnterZoneText(1, c.field, c.typed);
        EXPECT_EQ(Zone(1, c.field), c.stored) << c.field << " " << c.typed;
    }
    // Text that is no whole number, an empty cell included, is refused; the value stays.
    EXPECT_THROW(dm.EnterZoneText(1, "accumulatie", ""), Error);
    EXPECT_THROW(dm.EnterZoneText(1, "bezetting", "abc"), Error);
    EXPECT_EQ(Zone(1, "bezetting"), 60);
    // A value outside 0..100 that reaches the field otherwise breaks its constraint.
    dm.cds_invoer_zones.edit();
    EXPECT_THROW(dm.cds_invoer_zones.fieldByName("accumulatie").setAsInteger(101), Error);
}

TEST_F(Rules, AStraightChainLosesItsCurvesAndItsCurveMaterial) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterZoneText(1, "lengte", "1000");
    dm.EnterZoneText(2, "hoek", "90");
    dm.EnterZoneText(3, "lengte", "500");
    dm.EnterZoneText(4, "hoek", "45");
    dm.EnterZoneText(5, "hoek", "30");
    ASSERT_EQ(dm.cds_invoer_zones.recordCount(), 5);
    EXPECT_TRUE(dm.Invoer("c_mat_code").required());

    dm.PickLookup("ketting", "ZRN 300 R83");
    EXPECT_TRUE(dm.IsStraightChain());
    EXPECT_TRUE(dm.Invoer("c_mat_code").isNull());
    EXPECT_FALSE(dm.Invoer("c_mat_code").required());
    ASSERT_EQ(dm.cds_invoer_zones.recordCount(), 2);
    EXPECT_EQ(Zone(1, "lengte"), 1000);
    EXPECT_EQ(Zone(2, "lengte"), 500);
    // Same family (300): the sprocket stays; the straight conveyor calculates.
    EXPECT_EQ(Str("tandwiel_grootte"), "12");
    EXPECT_EQ(dm.CheckInput(), nullptr);
    EXPECT_GT(Metric("uit_werk_belasting_recht"), 0);

    // Another family empties the sprocket; the list shows that family only.
    dm.PickLookup("ketting", "ZRN S300 R83");
    EXPECT_TRUE(dm.Invoer("tandwiel_grootte").isNull());
    EXPECT_EQ(dm.cds_kettype_tandwiel.recordCount(), 4);
    EXPECT_EQ(dm.cds_kettype_tandwiel.fieldByName("tanden").asInteger(), 19);
}

TEST_F(Rules, TheCurveGuidesOfTheKM4625AreOfferedOnlyWithThatChain) {
    Tdm_ketting& dm = OpenBase();
    EXPECT_THROW(dm.PickLookup("c_mat_code", "S_KM4625_GUIDE"), Error);
    dm.PickLookup("ketting", "ZRN KM4625 K83");
    dm.PickLookup("c_mat_code", "S_KM4625_GUIDE");
    EXPECT_EQ(Str("c_mat_code"), "S_KM4625_GUIDE");
    // The three views of one file keep their own rows.
    EXPECT_EQ(dm.cds_geleiding_materiaal_upper.fieldByName("mat_code").asString(), "S_UHMWPE");
    EXPECT_EQ(dm.cds_geleiding_materiaal_upper.recordCount(), 4);
    EXPECT_EQ(dm.cds_geleiding_materiaal_return.recordCount(), 5);
}

TEST_F(Rules, TracksResetEveryOccupation) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterZoneText(1, "lengte", "1000");
    dm.EnterZoneText(1, "bezetting", "40");
    dm.EnterZoneText(2, "lengte", "1000");
    dm.EnterZoneText(2, "bezetting", "70");
    const int passes = dm.PassCount();
    dm.EnterText("aantal_rijen", "3"); // W 251.5: k = 4.25, 4 / 3 -> 133
    EXPECT_EQ(Zone(1, "bezetting"), 133);
    EXPECT_EQ(Zone(2, "bezetting"), 133);
    EXPECT_GT(dm.PassCount(), passes);
}

TEST_F(Rules, WhatTheUserTypedLastLeads) {
    Tdm_ketting& dm = OpenBase();
    EXPECT_FALSE(dm.Invoer("product_leading").asBoolean());
    dm.EnterZoneText(1, "lengte", "1000");
    // The pass writes the products per hour back without taking the lead from the speed.
    EXPECT_FALSE(dm.Invoer("product_per_uur").isNull());
    EXPECT_FALSE(dm.Invoer("product_leading").asBoolean());
    dm.EnterText("product_per_uur", "3600");
    EXPECT_TRUE(dm.Invoer("product_leading").asBoolean());
    dm.EnterText("matsnelheid", "20");
    EXPECT_FALSE(dm.Invoer("product_leading").asBoolean());
}

TEST_F(Rules, TheInputCheckNamesTheFirstMissingFieldAndLocksTheLayout) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterZoneText(1, "lengte", "1000");
    dm.EnterText("product_diameter", "");
    const ds::Field* missing = dm.CheckInput();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name(), "product_diameter");
    EXPECT_EQ(Str("invoer_warning"), std::string("product_diameter niet gezet.").substr(0, 20));
    EXPECT_TRUE(dm.cds_invoer_zones.readOnly());
    EXPECT_TRUE(dm.Invoer("uit_werk_belasting_recht").isNull());
    // A curve material is required exactly while the chain runs curves.
    dm.EnterText("product_diameter", "66");
    dm.EnterText("c_mat_code", "");
    EXPECT_EQ(dm.CheckInput()->name(), "c_mat_code");
    dm.PickLookup("c_mat_code", "S_UHMWPE");
    EXPECT_EQ(dm.CheckInput(), nullptr);
    EXPECT_FALSE(dm.cds_invoer_zones.readOnly());
    // An unknown chain leaves its material empty, which blocks the calculation.
    dm.EnterText("ketting", "NO SUCH CHAIN");
    EXPECT_EQ(dm.CheckInput()->name(), "materiaal");
}

TEST_F(Rules, TheModuleCarriesStartupBandsAndTitlesFollowTheLanguage) {
    Tdm_ketting fresh;
    ASSERT_EQ(fresh.cds_opstart.recordCount(), 7);
    fresh.cds_opstart.last();
    EXPECT_EQ(fresh.cds_opstart.fieldByName("v1").asInteger(), 120);
    EXPECT_EQ(fresh.cds_opstart.fieldByName("v2").asInteger(), 999);
    EXPECT_EQ(fresh.cds_opstart.fieldByName("SF").asFloat(), 1.6);

    Tdm_ketting& dm = Open();
    const ds::Table& zones = dm.cds_invoer_zones;
    EXPECT_EQ(zones.fieldByName("lengte").displayLabel(), dm.Text("S_LENGTH") + "~(mm)");
    EXPECT_EQ(zones.fieldByName("hoek").displayLabel(), dm.Text("S_ANGLE") + "~(\xC2\xB0)");
    EXPECT_EQ(dm.Invoer("breedte").displayFormat(), "0.0");
    taal_.SetEenheid(lang::ehImperial);
    EXPECT_EQ(zones.fieldByName("radius").displayLabel(),
              dm.Text("S_RADIUS") + "~(" + dm.UnitLabel("MM") + ")");
    EXPECT_EQ(dm.Invoer("breedte").displayFormat(), "0.00");
    EXPECT_EQ(dm.Invoer("uit_vermogen_as").displayFormat(), "0.00");
    taal_.SetTaal("nederlands");
    EXPECT_EQ(zones.fieldByName("bezetting").displayLabel(), dm.Text("S_OCCUPATION") + "~(%)");
}

} // namespace
} // namespace zrn::chain::test
