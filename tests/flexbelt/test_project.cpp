/*
 * Tests saving and loading project files, the refusal of a file of another kind, and a project
 * whose belt row no longer exists in the data. It also covers clearing the layout, resetting all
 * input, and the default drive type. FlexProject adds scratch files in one temporary directory per
 * process, removed after the base TearDown has released the module. It also adds a snapshot of
 * every result field, which the tests compare before and after a change.
 */
#include "FlexTestSupport.h"

#include "rtl/Error.h"
#include "rtl/Format.h"

#include <map>

// Project files, a new project, clearing the layout, and what a project brings along.
namespace zrn::flexbelt::test {
namespace {

class FlexProject : public FlexTest {
protected:
    // All files of one process share this directory. Each call records it again, and removing an
    // already removed directory in TearDown does nothing.
    std::string File(const std::string& name) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("flex_project_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        dirs_.push_back(dir);
        return (dir / name).string();
    }
    void TearDown() override {
        // The module is released first, then the directories with the files it wrote.
        FlexTest::TearDown();
        for (const auto& dir : dirs_)
            std::filesystem::remove_all(dir);
    }
    //! Every result field of the record as stored.
    std::map<std::string, std::string> Results() const {
        std::map<std::string, std::string> out;
        for (int i = 0; i < dm_->cds_invoer.fieldCount(); ++i) {
            const ds::Field& f = dm_->cds_invoer.field(i);
            // Only fields whose name begins with uit_ are kept. Null is stored as <null>, so it
            // stays distinct from an empty text.
            if (f.name().rfind("uit_", 0) == 0)
                out[f.name()] = f.isNull() ? "<null>" : f.asString();
        }
        return out;
    }

    std::vector<std::filesystem::path> dirs_;
};

TEST_F(FlexProject, SaveAndLoadRestoreLanguageUnitsInputsLayoutAndResults) {
    Tdm_flexmat& dm = OpenBase();
    Layout({"2000", "90@900", "1500"});
    dm.EnterZoneText(3, "hoogteverschil", "200");
    dm.PickLookup("drive_type", "CENTER");
    // Language and units change after the results are taken and are set back before loading, so
    // the checks after the load pass only if the file carries them.
    taal_.SetTaal("duits");
    taal_.SetEenheid(lang::ehImperial);
    const auto results = Results();
    const std::string inputs = dm.ProjectFingerprint();
    const std::string file = File("curve.FLX");
    dm.SaveProject(file);

    taal_.SetTaal("engels");
    taal_.SetEenheid(lang::ehMetrisch);
    // Open replaces dm_, so the module that saved is destroyed and the load starts from a fresh
    // one.
    Tdm_flexmat& loaded = Open();
    loaded.LoadProject(file);
    EXPECT_EQ(taal_.Taal(), "duits");
    EXPECT_EQ(taal_.Eenheid(), lang::ehImperial);
    EXPECT_EQ(loaded.ProjectFingerprint(), inputs);
    EXPECT_EQ(Results(), results);
    EXPECT_EQ(Zone(2, "radius"), 900);
    EXPECT_EQ(Str("drive_type"), "CENTER");
    // The selected rows are those of the project: the reports name them.
    EXPECT_EQ(loaded.cds_drive_type.fieldByName("drive_type").asString(), "CENTER");
    EXPECT_EQ(loaded.cds_matserie_tandwiel.fieldByName("tanden").asInteger(), 16);
    EXPECT_EQ(loaded.cds_flexmat.fieldByName("materiaal").asString(), "POM");
}

TEST_F(FlexProject, AFileOfAnotherKindSaysSoInTheUsersLanguage) {
    Tdm_flexmat& dm = OpenBase();
    Layout({"3000"});
    const std::string before = dm.ProjectFingerprint();
    // Dutch is set before loading, so the expected message checks that the error uses the user's
    // language.
    taal_.SetTaal("nederlands");
    try {
        dm.LoadProject(zrn::test::DeliveredDataDir() + "k_invoer.xml");
        ADD_FAILURE() << "a chain template loaded as a flexbelt project";
    } catch (const Error& e) {
        EXPECT_EQ(e.what(), lang::TaalText(taal_, "S_NOT_A_FLEXBELT_FILE"));
    }
    // The refused file leaves the inputs and the results of the open project as they were.
    EXPECT_EQ(dm.ProjectFingerprint(), before);
    EXPECT_FALSE(dm.Invoer("uit_werk_belasting_recht").isNull());
}

TEST_F(FlexProject, AProjectWhoseBeltRowIsGoneLoadsAndSaysWhy) {
    Tdm_flexmat& dm = OpenBase();
    dm.PickLookup("materiaal", "LF");
    Layout({"3000"});
    const std::string file = File("lf.FLX");
    dm.SaveProject(file);
    // Data in which the belt type has no LF row any more.
    Tdm_flexmat& loaded =
        Open(DataWith({{"f_flexmat.XML", "mattype=\"ZRN F250 FT\" materiaal=\"LF\"",
                        "mattype=\"ZRN F250 FX\" materiaal=\"LF\""}}));
    // The edit moves the F250 FT LF row to another type. The load stops naming belt and material,
    // yet the saved inputs and layout stay in the record.
    EXPECT_THROW(loaded.LoadProject(file), CalculationStopped);
    EXPECT_EQ(loaded.LastStop(),
              rtl::Format(loaded.Text("S_ERR_FLEX_NO_BELT_ROW"), {"ZRN F250 FT", "LF"}));
    // Loaded as it was saved: nothing the user chose is lost.
    EXPECT_EQ(Str("materiaal"), "LF");
    EXPECT_EQ(Zone(1, "lengte"), 3000);
}

TEST_F(FlexProject, ResetAllAndClearZones) {
    Tdm_flexmat& dm = OpenBase();
    dm.PickLookup("g_mat_code_upper", "S_OTHER");
    dm.EnterText("frc_mat_code_upper", "0.3");
    dm.EnterText("frc_mat_code_curve", "0.3");
    dm.EnterText("frc_mat_code_return", "0.3");
    dm.EnterText("frc_mat_code_product", "0.3");
    dm.EnterText("temperatuur", "40");
    Layout({"2000", "90@", "2000"});
    dm.ClearZones();
    EXPECT_EQ(dm.cds_invoer_zones.recordCount(), 0);
    EXPECT_EQ(Str("uit_warning"), dm.Text("S_SECTION_WARNING"));
    Layout({"2000"});
    // ResetAll empties the coefficients and the main choices, sets temperature back to 20, removes
    // the rows and leaves the record in edit.
    dm.ResetAll();
    for (const char* name : {"frc_mat_code_curve", "frc_mat_code_upper", "frc_mat_code_return",
                             "frc_mat_code_product", "mattype", "breedte", "project"})
        EXPECT_TRUE(dm.Invoer(name).isNull()) << name;
    EXPECT_EQ(Metric("temperatuur"), 20);
    EXPECT_EQ(dm.cds_invoer_zones.recordCount(), 0);
    EXPECT_TRUE(dm.cds_invoer.isEditing());
    // A new first row is straight again.
    dm.EnterZoneText(1, "lengte", "1000");
    EXPECT_EQ(dm.cds_invoer_zones.fieldByName("ind_lengte").asBoolean(), true);
}

TEST_F(FlexProject, WithoutAChosenDriveTypeTheFirstIsUsedAndNamed) {
    Tdm_flexmat& dm = OpenBase();
    Layout({"2000", "90@", "2000"});
    const auto chosen = Results();
    // An empty drive type calculates exactly as END does.
    dm.EnterText("drive_type", "");
    EXPECT_EQ(Results(), chosen); // END is the first drive type of the delivered list
    EXPECT_NE(dm.BuildTextReport().find("Drive type        : End drive"), std::string::npos);
    dm.PickLookup("drive_type", "CENTER");
    // The centre drive adds 2 m of belt instead of 0.5 m, and weighs more at the idler turn.
    EXPECT_NEAR(Metric("uit_mat_benodigd"), std::stod(chosen.at("uit_mat_benodigd")) + 1.5, 1e-9);
    EXPECT_GT(Metric("uit_werk_belasting_recht"), std::stod(chosen.at("uit_werk_belasting_recht")));
}

} // namespace
} // namespace zrn::flexbelt::test
