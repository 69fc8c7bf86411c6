/*
 * Tests saving and loading a chain project, refusing files that are not a chain project, a reset
 * and clearing the layout, through a fixture that gives each test its own temporary directory.
 * Snapshot flattens the stored values of the input record and the layout rows into one keyed map,
 * so the state after a save can be compared value for value with the state after a load. Metric
 * fields are read through their metric value, so the snapshot does not follow the chosen display
 * unit. OpenRich builds the starting conveyor shared by all four tests.
 */
#include "ChainTestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>

// The project life cycle of the chain module: save and load, a file that is not a chain
// project, a reset and clearing the layout.
namespace zrn::chain::test {
namespace {

namespace fs = std::filesystem;

// Every stored value of a table's rows, metric, as text: what a project file must give back.
std::map<std::string, std::string> Snapshot(ds::Table& t, const std::string& prefix) {
    // Keys are prefix, row position, a dot and the field name, for example record0.taal; null
    // fields are stored as "(null)".
    std::map<std::string, std::string> out;
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        ds::RowPeek peek = t.peekRow(pos);
        for (int i = 0; i < t.fieldCount(); ++i) {
            ds::Field& f = t.field(i);
            // Fields that are not stored and nested fields are left out of the snapshot.
            if (!f.isStored() || f.type() == ds::FieldType::Nested)
                continue;
            std::string v = "(null)";
            if (auto* m = dynamic_cast<lang::TMetricField*>(&f); m && !f.isNull())
                v = ds::Value(m->MetricValue()).toString();
            else if (!f.isNull())
                v = f.value().toString();
            out[prefix + std::to_string(pos) + "." + f.name()] = v;
        }
    }
    return out;
}

class Project : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        // The random seed and test name make the directory name unique per test and run, so
        // leftover or parallel directories do not collide.
        dir_ =
            fs::temp_directory_path() /
            ("chain_project_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // remove_all deletes the directory with every project file a test wrote.
        fs::remove_all(dir_);
        ChainTest::TearDown();
    }
    std::map<std::string, std::string> ProjectSnapshot() {
        auto all = Snapshot(dm_->cds_invoer, "record");
        // The record and zone prefixes keep the keys of the two tables apart, so merge loses
        // nothing.
        all.merge(Snapshot(dm_->cds_invoer_zones, "zone"));
        return all;
    }
    //! The base conveyor with typed friction, products leading, and straights and curves.
    Tdm_ketting& OpenRich() {
        Tdm_ketting& dm = OpenBase();
        dm.PickLookup("p_mat_code", "S_OTHER");
        dm.EnterText("frc_mat_code_product", "0.35");
        dm.EnterText("hoogteverschil", "150");
        dm.EnterZoneText(1, "lengte", "2500");
        dm.EnterZoneText(2, "hoek", "90");
        dm.EnterZoneText(2, "radius", "650");
        dm.EnterZoneText(3, "lengte", "1200");
        dm.EnterZoneText(3, "accumulatie", "40");
        dm.EnterZoneText(4, "hoek", "45");
        dm.EnterZoneText(5, "lengte", "800");
        // Typed last, the products per hour take the lead from the speed, which the reset test
        // relies on.
        dm.EnterText("product_per_uur", "4000");
        return dm;
    }
    fs::path dir_;
};

TEST_F(Project, SaveAndLoadRestoreTheProjectAndItsResults) {
    Tdm_ketting& dm = OpenRich();
    // The language and unit are chosen before saving so the project record carries them; imperial
    // is stored as FALSE in eenheid.
    taal_.SetTaal("nederlands");
    taal_.SetEenheid(lang::ehImperial);
    const std::string file = (dir_ / "rich.KET").string();
    dm.SaveProject(file);
    const auto saved = ProjectSnapshot();
    EXPECT_EQ(saved.at("record0.taal"), "nederlands");
    EXPECT_EQ(saved.at("record0.eenheid"), "FALSE");
    EXPECT_NE(saved.at("record0.uit_werk_belasting_recht"), "(null)");

    taal_.SetTaal("engels");
    taal_.SetEenheid(lang::ehMetrisch);
    // After Open the test works through dm_, then checks that loading restores the saved language
    // and unit over the engels and metric set here.
    Open();
    dm_->LoadProject(file);
    EXPECT_EQ(taal_.Taal(), "nederlands");
    EXPECT_EQ(taal_.Eenheid(), lang::ehImperial);
    EXPECT_EQ(ProjectSnapshot(), saved);
    // The sprocket and the materials are the rows in use again.
    EXPECT_EQ(dm_->cds_kettype_tandwiel.fieldByName("tanden").asInteger(), 12);
    EXPECT_EQ(dm_->cds_prod_materiaal.fieldByName("mat_code").asString(), "S_OTHER");
}

TEST_F(Project, AFileThatIsNoChainProjectLeavesTheOpenOne) {
    Tdm_ketting& dm = OpenRich();
    const std::string before = dm.ProjectFingerprint();
    const std::string garbage = (dir_ / "garbage.KET").string();
    std::ofstream(garbage) << "not a data packet";
    // Both a file that is no data packet and a delivered data table must be refused with the same
    // message.
    for (const std::string& file : {garbage, DeliveredDataDir() + "k_materiaal.xml"}) {
        try {
            dm.LoadProject(file);
            ADD_FAILURE() << file << " loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), dm.Text("S_THIS_FILE_IS_NOT_A_CHAIN_")) << file;
        }
        // A refused file leaves the project unchanged: same fingerprint, five layout rows and the
        // input record still in edit mode.
        EXPECT_EQ(dm.ProjectFingerprint(), before);
        EXPECT_EQ(dm.cds_invoer_zones.recordCount(), 5);
        EXPECT_TRUE(dm.cds_invoer.isEditing());
    }
}

TEST_F(Project, ASprocketThatIsNoToothCountStillLoads) {
    Tdm_ketting& dm = OpenRich();
    // The text is kept in the field although the calculation stops on it.
    EXPECT_THROW(dm.EnterText("tandwiel_grootte", "abc"), CalculationStopped);
    const std::string file = (dir_ / "odd.KET").string();
    dm.SaveProject(file);
    Open();
    // The load stops in the calculation but still restores the sprocket text and the project name,
    // with the layout and edit mode intact.
    EXPECT_THROW(dm_->LoadProject(file), CalculationStopped);
    EXPECT_EQ(Str("tandwiel_grootte"), "abc");
    EXPECT_EQ(Str("project"), "base");
    EXPECT_EQ(dm_->cds_invoer_zones.recordCount(), 5);
    EXPECT_TRUE(dm_->cds_invoer.isEditing());
}

TEST_F(Project, ResetKeepsTheUnitChoiceAndTheLeadAndClearZonesDeletesTheRows) {
    Tdm_ketting& dm = OpenRich();
    ASSERT_TRUE(dm.Invoer("product_leading").asBoolean());
    // ClearZones deletes every layout row; a new first row can then be entered.
    dm.ClearZones();
    EXPECT_EQ(dm.cds_invoer_zones.recordCount(), 0);
    dm.EnterZoneText(1, "lengte", "1000");
    EXPECT_EQ(Zone(1, "lengte"), 1000);
    // ResetAll empties the chain, typed friction, project name and layout but keeps
    // product_leading and the edit mode.
    dm.ResetAll();
    EXPECT_TRUE(dm.Invoer("ketting").isNull());
    EXPECT_TRUE(dm.Invoer("frc_mat_code_product").isNull());
    EXPECT_TRUE(dm.Invoer("project").isNull());
    EXPECT_EQ(dm.cds_invoer_zones.recordCount(), 0);
    EXPECT_TRUE(dm.Invoer("product_leading").asBoolean());
    EXPECT_TRUE(dm.cds_invoer.isEditing());
}

} // namespace
} // namespace zrn::chain::test
