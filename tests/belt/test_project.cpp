/*
 * Tests of the belt module's project handling, built on the BeltTest fixture. Snapshot flattens
 * every stored field of a table's rows into a map keyed by table prefix, row position and field
 * name, with quantities in metric, so that a project saved in imperial units compares equal to the
 * one reloaded in metric. The Project fixture gives each test its own temporary directory and
 * deletes it afterwards, and OpenRich builds a conveyor that uses many inputs, two zones among
 * them. Most tests compare snapshots or ProjectFingerprint before and after an action, and also
 * check that the input record is still being edited, not loading, and has its controls enabled.
 */
#include "BeltTestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

// The project life cycle of the belt module: reset, save and load, clearing the zones, and
// following the language and unit system.
namespace zrn::belt::test {
namespace {

namespace fs = std::filesystem;

// Every stored value of a table's rows, metric, as text: what a project file must give back.
std::map<std::string, std::string> Snapshot(ds::Table& t, const std::string& prefix) {
    // Keys look like "zone1.lengte"; the rows are read by position.
    std::map<std::string, std::string> out;
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        ds::RowPeek peek = t.peekRow(pos);
        for (int i = 0; i < t.fieldCount(); ++i) {
            ds::Field& f = t.field(i);
            // Fields that are not stored and nested tables are left out, because a project file
            // does not give them back.
            if (!f.isStored() || f.type() == ds::FieldType::Nested)
                continue;
            std::string v;
            // An empty field is written as "(null)", so it differs from a field holding empty
            // text.
            if (f.isNull())
                v = "(null)";
            else if (auto* m = dynamic_cast<lang::TMetricField*>(&f))
                v = ds::Value(m->MetricValue()).toString();
            else
                v = ds::Value(f.value()).toString();
            out[prefix + std::to_string(pos) + "." + f.name()] = v;
        }
    }
    return out;
}

std::map<std::string, std::string> ProjectSnapshot(Tdm_mat& dm) {
    auto all = Snapshot(dm.cds_invoer, "record");
    // The three prefixes differ, so merging the maps never drops a key.
    all.merge(Snapshot(dm.cds_invoer_zones, "zone"));
    all.merge(Snapshot(dm.cds_load_zones, "load"));
    return all;
}

class Project : public BeltTest {
protected:
    void SetUp() override {
        BeltTest::SetUp();
        // The name holds the random seed and the test name, so that tests do not share a directory
        // or each other's files.
        dir_ =
            fs::temp_directory_path() /
            ("belt_project_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The directory and every file saved into it are removed before the base fixture ends.
        fs::remove_all(dir_);
        BeltTest::TearDown();
    }
    //! A conveyor that uses most inputs: two zones, weight and diameter, typed friction,
    //! height, rollers on the return way.
    Tdm_mat& OpenRich() {
        Tdm_mat& dm = OpenBase();
        dm.EnterText("project", "Round trip");
        dm.EnterText("hoogteverschil", "200");
        dm.EnterText("frc_prod_afw", "0.22");
        dm.PickLookup("geleidingsmateriaal", "S_SUPPORT_ROLLERS");
        dm.EnterText("gewicht", "50");
        dm.EnterText("temp_zones", "2");
        dm.EnterZoneText(1, "lengte", "6");
        dm.EnterZoneText(2, "lengte", "4");
        dm.EnterZoneText(2, "temp", "45");
        dm.EnterText("project", "Round trip"); // one more pass, which refills the load
        // The rich conveyor must calculate fully: no missing input and no stopped pass.
        EXPECT_EQ(dm.CheckInput(), nullptr);
        EXPECT_EQ(dm.LastStop(), "");
        return dm;
    }
    fs::path dir_;
};

TEST_F(Project, ResetAllBringsBackTheTemplate) {
    Tdm_mat& dm = OpenRich();
    ASSERT_TRUE(dm.Invoer("aandrijving_centraal").readOnly()); // two zones
    dm.ResetAll();
    EXPECT_TRUE(dm.cds_invoer.isEditing());
    for (const char* empty :
         {"project", "mattype", "lengte", "breedte", "p_mat_code", "belasting", "gewicht",
          "diameter", "matsnelheid", "product_per_uur", "tandwiel_grootte", "asdiameter",
          "uit_werk_belasting", "uit_warning"})
        EXPECT_TRUE(dm.Invoer(empty).isNull()) << empty;
    // The template's defaults come back: 100 % occupancy, 100 % stuw, products leading and a
    // single zone.
    EXPECT_EQ(dm.Invoer("bezettingsgraad").asInteger(), 100);
    EXPECT_EQ(dm.Invoer("stuw").asInteger(), 100);
    EXPECT_TRUE(dm.Invoer("product_leading").asBoolean());
    EXPECT_EQ(dm.Invoer("temp_zones").asInteger(), 1);
    EXPECT_FALSE(dm.Invoer("aandrijving_centraal").readOnly()) << "one zone again";
    // the load is the required one again, whatever the last project switched to
    EXPECT_TRUE(dm.Invoer("belasting").required());
    EXPECT_FALSE(dm.Invoer("gewicht").required());
    // Reset keeps all ten zone and load rows, but empties them: no length, 20 °C and no strength.
    ASSERT_EQ(dm.cds_invoer_zones.recordCount(), 10);
    ASSERT_EQ(dm.cds_load_zones.recordCount(), 10);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(std::isnan(Zone(i, "lengte"))) << i;
        EXPECT_DOUBLE_EQ(Zone(i, "temp"), 20) << i;
        EXPECT_TRUE(std::isnan(Load(i, "strength"))) << i;
    }
}

TEST_F(Project, SaveAndLoadRestoreInputsRowsResultsLanguageAndUnits) {
    // Each run saves the rich project under a .MAT name and under an .xml name; the file's first
    // bytes show that only the .xml name is written as XML.
    for (const char* name : {"round.MAT", "round.xml"}) {
        Tdm_mat& dm = OpenRich();
        taal_.SetTaal("nederlands");
        taal_.SetEenheid(lang::ehImperial);
        // The snapshot is taken after switching to Dutch and imperial, which is what the saved
        // file must carry.
        const auto before = ProjectSnapshot(dm);
        const fs::path file = dir_ / name;
        dm.SaveProject(file.string());
        EXPECT_TRUE(dm.cds_invoer.isEditing());
        {
            std::ifstream in(file, std::ios::binary);
            std::string start(5, '\0');
            in.read(start.data(), 5);
            EXPECT_EQ(start == "<?xml", std::string(name).ends_with(".xml")) << name;
        }
        taal_.SetTaal("engels");
        // The language and units are switched back so that the load must restore them from the
        // file.
        taal_.SetEenheid(lang::ehMetrisch);

        Tdm_mat& loaded = Open(); // a fresh module, as a new input window has
        loaded.LoadProject(file.string());
        EXPECT_EQ(taal_.Taal(), "nederlands") << name;
        EXPECT_EQ(taal_.Eenheid(), lang::ehImperial) << name;
        EXPECT_TRUE(loaded.cds_invoer.isEditing());
        EXPECT_FALSE(loaded.Loading());
        EXPECT_EQ(loaded.LastStop(), "");
        auto after = ProjectSnapshot(loaded);
        // written on save: the language and units of that moment
        EXPECT_EQ(after["record0.taal"], "nederlands");
        // The units were imperial when saving, and this boolean field reads back as FALSE.
        EXPECT_EQ(after["record0.eenheid"], "FALSE");
        // The snapshot taken before saving may hold other values for these two fields, so both
        // maps drop them before the rest is compared.
        after.erase("record0.taal");
        after.erase("record0.eenheid");
        auto expected = before;
        expected.erase("record0.taal");
        expected.erase("record0.eenheid");
        EXPECT_EQ(after, expected) << name;
        // the choices are the rows in use again
        EXPECT_EQ(loaded.cds_matserie_tandwiel.filter(), "matserie = 10");
        EXPECT_EQ(loaded.cds_matserie_boring.fieldByName("boring").asString(), "25 rd");
        EXPECT_EQ(loaded.cds_support.fieldByName("Taalcode").asString(), "S_SUPPORT_ROLLERS");
        EXPECT_EQ(loaded.Invoer("tandwiel_grootte").asString(), "10");
        // Resets language and units for the next name and for later tests.
        taal_.SetTaal("engels");
        taal_.SetEenheid(lang::ehMetrisch);
    }
}

TEST_F(Project, AFileThatIsNoBeltProjectIsRefusedAndTheOpenProjectStays) {
    Tdm_mat& dm = OpenBase();
    dm.EnterText("project", "Kept");
    const std::string before = dm.ProjectFingerprint();
    // One file is belt data but no project, the other does not exist; each gives its own message.
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {FixtureDataDir() + "mat.xml", "This file is not a belt project file."},
        {FixtureDataDir() + "missing.MAT",
         "The file " + FixtureDataDir() + "missing.MAT cannot be opened or read."},
    };
    for (const auto& c : cases) {
        try {
            dm.LoadProject(c.file);
            // Reached only when LoadProject did not throw.
            ADD_FAILURE() << c.file;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.message) << c.file;
        }
        EXPECT_TRUE(dm.cds_invoer.isEditing()) << c.file;
        // A refused file leaves the open project exactly as it was, its name included.
        EXPECT_EQ(dm.ProjectFingerprint(), before) << c.file;
        EXPECT_EQ(dm.Invoer("project").asString(), "Kept");
        EXPECT_FALSE(dm.Loading());
        EXPECT_FALSE(dm.cds_invoer.controlsDisabled());
    }
}

TEST_F(Project, AnUnfinishedProjectGivesWayToALoadAndComesBackAfterAFailedOne) {
    Tdm_mat& saved = OpenRich();
    const fs::path file = dir_ / "round.MAT";
    saved.SaveProject(file.string());

    // Reset All leaves the required fields empty: loading over it still works.
    Tdm_mat& dm = Open();
    // After a reset the required type is empty, so the open project would not pass its own checks.
    dm.ResetAll();
    ASSERT_TRUE(dm.Invoer("mattype").isNull());
    EXPECT_NO_THROW(dm.LoadProject(file.string()));
    EXPECT_EQ(dm.Invoer("project").asString(), "Round trip");

    // And a failed load brings the unfinished project back as it was.
    dm.ResetAll();
    dm.EnterText("project", "Half");
    const std::string before = dm.ProjectFingerprint();
    // The failing load must restore the half-finished project, its empty required field and the
    // rule that the field is required.
    EXPECT_THROW(dm.LoadProject(FixtureDataDir() + "mat.xml"), Error);
    EXPECT_EQ(dm.ProjectFingerprint(), before);
    EXPECT_EQ(dm.Invoer("project").asString(), "Half");
    EXPECT_TRUE(dm.Invoer("mattype").isNull());
    EXPECT_TRUE(dm.Invoer("mattype").required()) << "the record's rules are as they were";
    EXPECT_TRUE(dm.cds_invoer.isEditing());
}

TEST_F(Project, TheFingerprintFollowsWhatTheUserTypedNotLanguageOrUnits) {
    Tdm_mat& dm = OpenRich();
    const std::string before = dm.ProjectFingerprint();
    // A yes/no field reads in the language, a quantity in the unit system.
    taal_.SetTaal("nederlands");
    taal_.SetEenheid(lang::ehImperial);
    EXPECT_EQ(dm.ProjectFingerprint(), before);
    dm.EnterText("project", "Other");
    EXPECT_NE(dm.ProjectFingerprint(), before);
}

TEST_F(Project, LoadingAProjectThatDoesNotCalculateSaysWhyAfterLoading) {
    Tdm_mat& dm = OpenBase();
    const fs::path file = dir_ / "fast.MAT";
    // the speed has no start-up band in the fixture; the project is saved all the same
    EXPECT_THROW(dm.EnterText("matsnelheid", "45"), CalculationStopped);
    dm.SaveProject(file.string());
    Tdm_mat& loaded = Open();
    // The load itself succeeds and then runs exactly one pass, which stops; the reason is kept in
    // LastStop and the record is left editable with the speed of 45.
    EXPECT_THROW(loaded.LoadProject(file.string()), CalculationStopped);
    EXPECT_EQ(loaded.PassCount(), 1);
    EXPECT_EQ(loaded.LastStop(), "No start-up factor is defined for a speed of 45 m/min.");
    EXPECT_TRUE(loaded.cds_invoer.isEditing());
    EXPECT_FALSE(loaded.Loading());
    EXPECT_FALSE(loaded.cds_invoer.controlsDisabled());
    EXPECT_DOUBLE_EQ(loaded.Metric("matsnelheid").MetricValue(), 45);
}

TEST_F(Project, ClearZonesEmptiesEveryZoneAndEndsOnTheFirst) {
    Tdm_mat& dm = OpenRich();
    // Zone 2 is current before clearing, so ending on row 1 shows that the clear moves the cursor.
    dm.cds_invoer_zones.locate("index", {ds::Value(2)});
    dm.ClearZones();
    EXPECT_EQ(dm.cds_invoer_zones.recNo(), 1);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(std::isnan(Zone(i, "lengte"))) << i;
        // posting an emptied zone in use gives it 20 °C again; the others stay empty
        if (i <= 2) {
            EXPECT_DOUBLE_EQ(Zone(i, "temp"), 20) << i;
        } else {
            EXPECT_TRUE(std::isnan(Zone(i, "temp"))) << i;
        }
    }
    // With every length cleared, the first missing input is the zone length.
    EXPECT_EQ(dm.CheckInput(), &dm.cds_invoer_zones.fieldByName("lengte"));
}

TEST_F(Project, LabelsFormatsAndLookupTextsFollowLanguageAndUnits) {
    Tdm_mat& dm = OpenBase();
    dm.PickLookup("geleidingsmateriaal", "S_SUPPORT_ROLLERS");
    ds::Table& zones = dm.cds_invoer_zones;
    ds::Table& load = dm.cds_load_zones;
    // Labels carry the unit of the current system, and display formats get more decimals in
    // imperial.
    EXPECT_EQ(zones.fieldByName("index").displayLabel(), "nr.");
    EXPECT_EQ(zones.fieldByName("lengte").displayLabel(), "length(m)");
    EXPECT_EQ(zones.fieldByName("temp").displayLabel(), "temp.(°C)");
    EXPECT_EQ(load.fieldByName("index").displayLabel(), " ");
    EXPECT_EQ(load.fieldByName("strength").displayLabel(), "(N/m)");
    EXPECT_EQ(load.fieldByName("startup_perc").displayLabel(), "(%)");
    EXPECT_EQ(dm.Invoer("uit_motorvermogen").displayFormat(), "0");
    EXPECT_EQ(dm.Invoer("uit_uitzetting_lengte").displayFormat(), "0");
    dm.ClickCheckBox("aandrijving_centraal", true);
    // A checked box reads "yes" in English; an unchecked one reads as empty text.
    EXPECT_EQ(dm.Invoer("aandrijving_centraal").text(), "yes");
    dm.ClickCheckBox("aandrijving_centraal", false);
    EXPECT_EQ(dm.Invoer("aandrijving_centraal").text(), "");
    EXPECT_EQ(dm.cds_smering.fieldByName("smeer_oms").asString(), "Dry");
    EXPECT_EQ(dm.cds_matserie_tandwiel.fieldByName("TandenDP").asString(), "10 teeth - Dp 100");

    taal_.SetEenheid(lang::ehImperial);
    EXPECT_EQ(zones.fieldByName("lengte").displayLabel(), "length(ft)");
    EXPECT_EQ(load.fieldByName("strength").displayLabel(), "(lbf/ft)");
    EXPECT_EQ(dm.Invoer("uit_motorvermogen").displayFormat(), "0.00");
    EXPECT_EQ(dm.Invoer("uit_vermogen_as").displayFormat(), "0.00");
    EXPECT_EQ(dm.Invoer("uit_uitzetting_lengte").displayFormat(), "0.0");
    EXPECT_EQ(dm.Invoer("uit_uitzetting_breedte").displayFormat(), "0.0");

    // Switching to Dutch translates labels and lookup texts but leaves the current lookup rows in
    // place.
    taal_.SetTaal("nederlands");
    EXPECT_EQ(zones.fieldByName("lengte").displayLabel(), "lengte(ft)");
    EXPECT_EQ(dm.cds_smering.fieldByName("smeer_oms").asString(), "Droog");
    EXPECT_EQ(dm.cds_support.fieldByName("Support").asString(), "Rollen");
    // reopening the lookup tables keeps the record's choices as their current rows
    EXPECT_EQ(dm.cds_support.fieldByName("Taalcode").asString(), "S_SUPPORT_ROLLERS");
}

TEST_F(Project, EveryWriteOfTheDataDirectoryReopensTheTables) {
    const std::string exeDir = std::string(ZRN_FIXTURES_DIR) + "/";
    // The Restore object clears the program directory again even when an assertion below ends the
    // test early.
    rtl::SetExeDirectory(exeDir);
    struct Restore {
        ~Restore() { rtl::SetExeDirectory(""); }
    } restore;
    Tdm_mat dm;
    // A relative data directory is resolved against the program directory and given a trailing
    // slash.
    dm.SetDataDirectory("belt"); // relative: beside the program
    ASSERT_EQ(dm.DataDirectory(), exeDir + "belt/");
    dm.cds_invoer.edit();
    dm.Invoer("project").setAsString("unsaved");
    dm.cds_mat.last();
    // Setting the same directory again reloads the tables, which clears the unsaved record and
    // puts the belt table back on row 1.
    dm.SetDataDirectory("belt"); // the same value: the path stays, the tables are read again
    EXPECT_EQ(dm.DataDirectory(), exeDir + "belt/");
    EXPECT_TRUE(dm.Invoer("project").isNull());
    EXPECT_EQ(dm.cds_mat.recNo(), 1);
}

TEST_F(Project, LookupTextsStayEmptyWithoutALanguageService) {
    // A module that is not linked to the fixture's language service leaves the translated lookup
    // texts empty, but still reads the tables from the directory.
    Tdm_mat dm;
    dm.SetDataDirectory(FixtureDataDir());
    EXPECT_EQ(dm.cds_smering.fieldByName("smeer_oms").asString(), "");
    EXPECT_EQ(dm.cds_matserie_tandwiel.fieldByName("TandenDP").asString(), "");
    // the wearstrip list offers only the belt's materials
    EXPECT_EQ(dm.cds_geleiding_materiaal.recordCount(), 2);
    EXPECT_EQ(dm.cds_opstart.recordCount(), 3) << "the file's bands replace the built-in ones";
}

TEST_F(Project, BuiltInStartupBandsUntilAFileReplacesThem) {
    // Before any data directory is set, the module holds seven built-in start-up bands; the last
    // covers 60 to 999 with a factor of 1.6.
    Tdm_mat dm;
    ds::Table& bands = dm.cds_opstart;
    ASSERT_EQ(bands.recordCount(), 7);
    bands.last();
    EXPECT_EQ(bands.fieldByName("v1").asInteger(), 60);
    EXPECT_EQ(bands.fieldByName("v2").asInteger(), 999);
    EXPECT_DOUBLE_EQ(bands.fieldByName("SF").asFloat(), 1.6);
}

} // namespace
} // namespace zrn::belt::test
