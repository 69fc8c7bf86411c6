#include "ChainTestSupport.h"

#include "common/Algemeen.h"
#include "rtl/Format.h"

#include <cmath>

// The calculation pass of the chain module, against values worked out by hand from the
// delivered data (see ChainTest::OpenBase for the base conveyor).
namespace zrn::chain::test {
namespace {

using Calculation = ChainTest;

TEST_F(Calculation, ASingleStraightRow) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterText("hoogteverschil", "200");
    dm.EnterZoneText(1, "lengte", "1000");
    ASSERT_EQ(dm.LastStop(), "");
    // q = 100 % x 500 g / 66 mm = 7.5758 kg/m; P = 1 m x 0.9 x 0.15 x 1.1 (return, idler)
    // + (q + 0.9) x 1 m x 0.15 + q x 1 m x 0.16 x 100 % = 2.63198 kg.
    // Pull = P x 9.81 x 2 + 0.5 kg x (15.1515 products x 0.2 m) / 1 m x 9.81 = 66.5032 N.
    EXPECT_NEAR(Metric("uit_werk_belasting_recht"), 66.5032, 1e-4);
    EXPECT_EQ(Metric("uit_max_belasting_recht"), 2100);
    EXPECT_EQ(Metric("uit_belast_recht_perc"), 3);
    EXPECT_DOUBLE_EQ(Metric("uit_opstartfactor"), 1.1); // 30 m/min: band 20..40
    EXPECT_NEAR(Metric("uit_werk_belasting_startup"), 66.5032 * 1.1, 1e-4);
    EXPECT_NEAR(Metric("uit_draaimoment"), 4.89463, 1e-5);   // pull x 0.5 x 147.2 mm
    EXPECT_NEAR(Metric("uit_vermogen_as"), 33.2516, 1e-4);   // pull x 30 / 60
    EXPECT_NEAR(Metric("uit_motorvermogen"), 44.3355, 1e-4); // / 0.75
    EXPECT_NEAR(Metric("uit_omwentelingen"), 64.8729, 1e-4); // 30 / (0.1472 pi)
    EXPECT_EQ(Metric("uit_lengte_mat"), 1000);
    EXPECT_DOUBLE_EQ(Metric("uit_mat_benodigd"), 3.0); // (1000 + 500) x 2 mm
    EXPECT_NEAR(Metric("uit_product_op_baan"), 15.1515, 1e-4);
    EXPECT_NEAR(Metric("product_per_uur"), 27272.73, 0.01); // 30 x 15.15 x 60000 / 1000
    EXPECT_EQ(Metric("uit_werk_belasting_curve"), 0);
    EXPECT_EQ(Metric("uit_PVwaarde"), 0);
    EXPECT_DOUBLE_EQ(Metric("uit_wrijf_boven"), 0.15);
    EXPECT_DOUBLE_EQ(Metric("uit_wrijf_product"), 0.16);
    EXPECT_EQ(Str("materiaal"), dm.Text("S_ACETAL"));
    EXPECT_EQ(Metric("breedte"), 82.5);
    EXPECT_EQ(Str("uit_warning"), "");
    EXPECT_EQ(Str("uit_PVText"), "LastF     : 0\r\nPV-waarde : 0\r\nPV-grens  : 1500\r\n");
}

TEST_F(Calculation, ACurveBeforeAStraightAndALayoutEndingInACurve) {
    Tdm_ketting& dm = OpenBase();
    EXPECT_EQ(Str("uit_warning"), dm.Text("S_SECTION_WARNING")); // empty layout
    dm.EnterZoneText(1, "lengte", "1000");
    dm.EnterZoneText(2, "hoek", "90");
    // Ends in a curve: coefficients and the section warning, no pull.
    EXPECT_EQ(Str("uit_warning"), dm.Text("S_SECTION_WARNING"));
    EXPECT_TRUE(dm.Invoer("uit_werk_belasting_recht").isNull());
    EXPECT_TRUE(dm.Invoer("uit_lengte_mat").isNull());
    EXPECT_DOUBLE_EQ(Metric("uit_wrijf_curve"), 0.15);

    dm.EnterZoneText(3, "lengte", "1000");
    // Curve of 90 degrees at r = 500 mm, e^(0.15 pi / 2) = 1.26595, CM 0.3 kg/m.
    EXPECT_NEAR(Metric("uit_werk_belasting_recht"), 163.5709, 1e-4);
    EXPECT_NEAR(Metric("uit_werk_belasting_curve"), 63.1647, 1e-4); // x 9.81 x SF 1.1
    EXPECT_NEAR(Metric("uit_PVwaarde"), 15.7912, 1e-4);             // 30^2 x F / 3600
    EXPECT_NEAR(Metric("uit_lengte_mat"), 2785.3982, 1e-4);         // 2 m + pi / 4 m
}

TEST_F(Calculation, KM4625CurvesAddOnlyARollingTerm) {
    Tdm_ketting& dm = OpenBase();
    dm.PickLookup("ketting", "ZRN KM4625 K83");
    dm.PickLookup("c_mat_code", "S_KM4625_GUIDE");
    dm.EnterZoneText(1, "lengte", "1000");
    dm.EnterZoneText(2, "hoek", "90");
    dm.EnterZoneText(3, "lengte", "1000");
    EXPECT_EQ(Zone(2, "radius"), 400);
    // Each curve multiplies the running pull by 1 + 90 x 0.0005 / 90.
    EXPECT_NEAR(Metric("uit_werk_belasting_recht"), 105.1629, 1e-4);
    EXPECT_EQ(Metric("uit_werk_belasting_curve"), 0);
    EXPECT_EQ(Metric("uit_PVwaarde"), 0);
    EXPECT_NEAR(Metric("uit_lengte_mat"), 2628.3185, 1e-4);
}

TEST_F(Calculation, StartupBandsIncludeTheirLowerEnd) {
    // The bands the module carries end at 999; the delivered file runs the top band on.
    Tdm_ketting carried;
    const std::string dir = DataWith("k_opstartfactor.xml", "v1", "v1");
    common::SaveTable(carried.cds_opstart, dir + "k_opstartfactor.xml");
    struct Case {
        const char* speed;
        double sfCarried;
        double sfDelivered;
    };
    for (const Case& c : {Case{"19.9", 1.0, 1.0}, Case{"20", 1.1, 1.1}, Case{"998.9", 1.6, 1.6},
                          Case{"999", 0.0, 1.6}}) {
        for (const std::string& data : {dir, DeliveredDataDir()}) {
            const double expected = data == dir ? c.sfCarried : c.sfDelivered;
            Tdm_ketting& dm = OpenBase(data);
            dm.EnterZoneText(1, "lengte", "1000");
            dm.EnterText("matsnelheid", c.speed);
            EXPECT_DOUBLE_EQ(Metric("uit_opstartfactor"), expected) << c.speed << " " << data;
            EXPECT_NEAR(Metric("uit_werk_belasting_startup"),
                        Metric("uit_werk_belasting_recht") * expected, 1e-9);
        }
    }
}

TEST_F(Calculation, TheBottleneckRowSetsSpeedOrProductsPerHour) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterText("product_diameter", "50");
    dm.EnterZoneText(1, "lengte", "1000");
    dm.EnterZoneText(1, "bezetting", "10"); // 1 m x 10 % x 1000 / 50 mm = 2 products
    dm.EnterText("product_per_uur", "3600");
    // The pass derives the speed for the next one: 3600 x 1000 / (2 x 60000) = 30 m/min. Its
    // own start-up band and PV value come from the speed stored before it.
    EXPECT_DOUBLE_EQ(Metric("matsnelheid"), 30);
    dm.EnterText("matsnelheid", "30");
    EXPECT_DOUBLE_EQ(Metric("product_per_uur"), 3600);

    // Equal smallest occupations: the row nearest the drive is the bottleneck.
    dm.EnterZoneText(2, "lengte", "2000");
    dm.EnterZoneText(2, "bezetting", "10");
    dm.EnterZoneText(3, "lengte", "500");
    dm.EnterZoneText(3, "bezetting", "20");
    EXPECT_EQ(dm.BottleneckIndex(), 2);
    dm.EnterZoneText(3, "bezetting", "10");
    EXPECT_EQ(dm.BottleneckIndex(), 3);
}

TEST_F(Calculation, ThePassSpeedDecidesTheStartupBandWhenProductsLead) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterText("product_diameter", "50");
    dm.EnterZoneText(1, "lengte", "1000");
    dm.EnterZoneText(1, "bezetting", "10");
    dm.EnterText("matsnelheid", "10"); // band 0..20
    dm.EnterText("product_per_uur", "3600");
    EXPECT_DOUBLE_EQ(Metric("uit_opstartfactor"), 1.0);
    EXPECT_DOUBLE_EQ(Metric("matsnelheid"), 30);
    dm.EnterText("hoogteverschil", "0"); // the next pass uses 30 m/min
    EXPECT_DOUBLE_EQ(Metric("uit_opstartfactor"), 1.1);
}

TEST_F(Calculation, LoadWarningThresholds) {
    struct Case {
        double r, rs;
        bool drySteel;
        const char* key;
    };
    const Case cases[] = {
        {60, 60, false, "S_CHAINLOAD_TOO_HIGH_DO_NO"},
        {59.9, 79.9, false, "S_HIGH_CHAINLOAD,_CONSULT_ZRN"},
        {50, 50, false, "S_HIGH_CHAINLOAD,_CONSULT_ZRN"},
        {49.9, 59.9, false, ""},
        {40, 40, true, "S_HIGH_CHAINLOAD,_CONSULT_ZRN"},
        {39.9, 39.9, true, ""},
        {40, 40, false, ""},
        {50, 80, false, "S_CHAINLOAD_TOO_HIGH_DO_NO"}, // SF 1.6
        {40, 64, false, "S_HIGH_CHAINLOAD,_CONSULT_ZRN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tdm_ketting::LoadWarningKey(c.r, c.rs, c.drySteel), c.key) << c.r << " " << c.rs;
    EXPECT_EQ(Tdm_ketting::PvWarningKey(900, 1000), "");
    EXPECT_EQ(Tdm_ketting::PvWarningKey(1000, 1000), "S_PVMINUSLIMIT_APPROACHED");
    EXPECT_EQ(Tdm_ketting::PvWarningKey(1000.5, 1000), "S_PVMINUSLIMIT_EXCEEDED");
}

TEST_F(Calculation, LoadPercentagesRoundHalvesToEven) {
    // The pull of one straight row grows with its length; find lengths that give 59.5 and
    // 60.5 % of the 2100 N. With SF 1.1 the start-up loads stay below 80 %.
    Tdm_ketting& dm = OpenBase();
    dm.EnterZoneText(1, "lengte", "1000");
    const double perMetre = Metric("uit_werk_belasting_recht");
    struct Case {
        double percentage;
        const char* warning;
    };
    for (const Case& c :
         {Case{59.5, "S_HIGH_CHAINLOAD,_CONSULT_ZRN"}, Case{60.5, "S_CHAINLOAD_TOO_HIGH_DO_NO"}}) {
        const double length = c.percentage / 100 * 2100 / perMetre * 1000;
        dm.EnterZoneText(1, "lengte", rtl::FloatToStr(length));
        EXPECT_NEAR(Metric("uit_werk_belasting_recht") * 100 / 2100, c.percentage, 1e-6);
        EXPECT_EQ(Metric("uit_belast_recht_perc"), 60) << c.percentage;
        EXPECT_EQ(Str("uit_warning"), dm.Text(c.warning) + "\r\n") << c.percentage;
    }
}

TEST_F(Calculation, TryCurveMaterialAdvisesTheFirstMaterialThatHoldsThePv) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterZoneText(1, "lengte", "1000");
    const std::string advice = dm.Text("S_CURVE_MATERIAL");
    std::vector<std::string> advices;
    // PKA3: UHMWPE holds 1500, ZRN6800 3000.
    EXPECT_TRUE(dm.TryCurveMaterial("UHMWPE", "UHMWPE,ZRN6800", 1500, advices));
    EXPECT_FALSE(dm.TryCurveMaterial("UHMWPE", "UHMWPE,ZRN6800", 1501, advices));
    EXPECT_TRUE(dm.TryCurveMaterial("ZRN6800", "ZRN6800", 1501, advices));
    EXPECT_FALSE(dm.TryCurveMaterial("NOTHING", "NOTHING", 1, advices));
    EXPECT_EQ(advices, (std::vector<std::string>{advice + "UHMWPE,ZRN6800", advice + "ZRN6800"}));

    // Passes over the limit, dry at 100 m/min: a straight of L mm, a 90 degree curve, 1 m.
    struct Case {
        const char* curveMaterial;
        const char* length;
        double pvFrom, pvTo; // where the conveyor's PV value lies
        std::string advice;
    };
    const Case cases[] = {
        {"S_STAINLESS", "8000", 1000, 1500, advice + "UHMWPE,ZRN6800\r\n"},     // first code holds
        {"S_STAINLESS", "12000", 1500, 3000, advice + "UHMWPE,ZRN6800\r\n"},    // the second
        {"S_POLYAMIDE", "14000", 2000, 3000, advice + "ZRN6800\r\n"},           // one code
        {"S_STAINLESS", "22000", 3000, 1e9, dm.Text("S_CONSULT_ZRN") + "\r\n"}, // neither
        {"S_ZRN6800", "25000", 3000, 1e9, dm.Text("S_CONSULT_ZRN") + "\r\n"},   // OTHER
    };
    dm.EnterText("matsnelheid", "100");
    dm.EnterZoneText(2, "hoek", "90");
    dm.EnterZoneText(3, "lengte", "1000");
    for (const Case& c : cases) {
        dm.PickLookup("c_mat_code", c.curveMaterial);
        dm.EnterZoneText(1, "lengte", c.length);
        const double pv = Metric("uit_PVwaarde");
        ASSERT_GT(pv, c.pvFrom) << c.curveMaterial << " " << c.length;
        ASSERT_LE(pv, c.pvTo) << c.curveMaterial << " " << c.length;
        EXPECT_NE(Str("uit_warning").find(dm.Text("S_PVMINUSLIMIT_EXCEEDED")), std::string::npos);
        EXPECT_EQ(Str("uit_aanbeveling"), c.advice) << c.curveMaterial << " " << c.length;
    }
    // The PV information names the limit of the material in use (ZRN6800 on PKA3).
    EXPECT_NE(Str("uit_PVText").find("PV-grens  : 3000"), std::string::npos);
}

TEST_F(Calculation, MaterialAndLubricationWarnings) {
    Tdm_ketting& dm = OpenBase();
    dm.EnterZoneText(1, "lengte", "1000");
    dm.PickLookup("c_mat_code", "S_ZRN6800");
    dm.PickLookup("smering", "W");
    EXPECT_NE(Str("uit_warning").find(dm.Text("S_ZRN6800_MATERIAL_IN_DRY")), std::string::npos);
    dm.PickLookup("ketting", "ZRN 45 F83");
    dm.PickLookup("tandwiel_grootte", "13");
    EXPECT_NE(Str("uit_warning").find(dm.Text("S_45_SERIE_CHAINS_SHOULD_RU")), std::string::npos);
    // A typed coefficient of exactly 1 flags the application.
    dm.PickLookup("p_mat_code", "S_OTHER");
    dm.EnterText("frc_mat_code_product", "0.35");
    EXPECT_EQ(Str("uit_warning").find(dm.Text("S_THIS_APPLICATION_IS_NOT_R")), std::string::npos);
    dm.EnterText("frc_mat_code_product", "1");
    EXPECT_NE(Str("uit_warning").find(dm.Text("S_THIS_APPLICATION_IS_NOT_R")), std::string::npos);
    EXPECT_DOUBLE_EQ(Metric("uit_wrijf_product"), 1.0);
    // Too fast for water on this chain (50 m/min).
    dm.EnterText("matsnelheid", "51");
    EXPECT_NE(Str("uit_warning").find(dm.Text("S_HIGH_CHAINSPEED!")), std::string::npos);
}

TEST_F(Calculation, ZeroDivisorsStopThePassWithAMessage) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* key;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "S_ERR_PRODUCT_DIAMETER_ZERO"},
        {"ketting.XML", "ketcode=\"PKA3\" kettype=\"300\" massa=\"0.9\" max_werk_bel=\"2100\"",
         "ketcode=\"PKA3\" kettype=\"300\" massa=\"0.9\" max_werk_bel=\"0\"",
         "S_ERR_MAX_WORKING_LOAD_ZERO"},
        {"k_tandwiel.xml", "tanden=\"12\" Dp=\"147.2\"", "tanden=\"12\" Dp=\"0\"",
         "S_ERR_PITCH_DIAMETER_ZERO"},
    };
    for (const Case& c : cases) {
        Tdm_ketting& dm = OpenBase(c.file ? DataWith(c.file, c.from, c.to) : DeliveredDataDir());
        try {
            dm.EnterZoneText(1, "lengte", "1000");
            if (!c.file)
                dm.EnterText("product_diameter", "0");
            ADD_FAILURE() << c.key << ": the pass did not stop";
        } catch (const CalculationStopped& e) {
            EXPECT_EQ(e.what(), dm.Text(c.key));
        }
        EXPECT_EQ(dm.LastStop(), dm.Text(c.key));
        EXPECT_NE(Str("uit_warning").find(dm.Text(c.key)), std::string::npos);
        ExpectAllFinite(dm, c.key);
        // The next change calculates again.
        const int passes = dm.PassCount();
        EXPECT_THROW(dm.EnterText("project", "again"), CalculationStopped);
        EXPECT_EQ(dm.PassCount(), passes + 1);
    }
}

TEST_F(Calculation, DataThatDoesNotAgreeNamesTheMissingColumn) {
    // The pass that first finds the input complete stops at the friction.
    EXPECT_THROW(
        OpenBase(DataWith("ketting.XML",
                          "ketting=\"ZRN 300 K83\" ketcode=\"PKA3\" kettype=\"300\" massa=\"0.9\" "
                          "max_werk_bel=\"2100\" breedte=\"82.5\" min_R=\"500\" CM=\"0.3\" "
                          "wrijv_coef_onder=\"POM\" "
                          "wrijv_coef_boven=\"POM\"",
                          "ketting=\"ZRN 300 K83\" ketcode=\"PKA3\" kettype=\"300\" massa=\"0.9\" "
                          "max_werk_bel=\"2100\" breedte=\"82.5\" min_R=\"500\" CM=\"0.3\" "
                          "wrijv_coef_onder=\"POM\" "
                          "wrijv_coef_boven=\"XPOM\"")),
        CalculationStopped);
    EXPECT_EQ(dm_->LastStop(), rtl::Format(dm_->Text("S_ERR_NO_FRICTION_COLUMN"), {"XPOM"}));

    Tdm_ketting& other = OpenBase(DataWith(
        "smering.xml", "<ROW smeer_code=\"S_DRY\" smering=\"D\"/>",
        "<ROW smeer_code=\"S_DRY\" smering=\"D\"/><ROW smeer_code=\"S_DRY\" smering=\"Q\"/>"));
    other.EnterZoneText(1, "lengte", "1000");
    EXPECT_THROW(other.PickLookup("smering", "Q"), CalculationStopped);
    EXPECT_EQ(other.LastStop(), rtl::Format(other.Text("S_ERR_NO_SPEED_COLUMN"), {"Q"}));
}

} // namespace
} // namespace zrn::chain::test
