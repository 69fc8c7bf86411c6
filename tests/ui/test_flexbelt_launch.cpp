/*
 * Starts the program's main window and opens the flexbelt module through its module action,
 * checking where the input and results windows land in the frame. The fixture installs a file
 * dialog hook that answers every dialog with an empty string. It restores the previous hook after
 * the main window is destroyed. Launch accepts the warning dialog and returns the module's window.
 */
#include "test_flexbelt_support.h"

#include "ui/app/Main.h"

#include <QGroupBox>
#include <QMenuBar>

namespace zrn::ui::test {

//! The main window of the program, launching the flexbelt module as its Flexbelt button does.
class FlexbeltLaunch : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        previousHook_ = SetFileDialogHook([](const TFileDialogRequest&) { return QString(); });
        main_ = std::make_unique<TZRN_main>();
        Activate(*main_);
    }
    void TearDown() override {
        // The main window is destroyed first, while the test's hook is still installed.
        main_.reset();
        SetFileDialogHook(std::move(previousHook_));
        UiTest::TearDown();
    }

    Tfrm_flex_mat_inv* Launch() {
        DialogAccepter accepter;
        main_->ModuleAction(TModule::Flexbelt)->trigger();
        Settle();
        // DialogAccepter records each dialog it accepts, and exactly one caption is expected.
        EXPECT_EQ(accepter.captions.size(), 1) << "the warning dialog comes first";
        return qobject_cast<Tfrm_flex_mat_inv*>(main_->ExistingWindow(TModule::Flexbelt));
    }

    std::unique_ptr<TZRN_main> main_;
    MessageCatcher shown_;

private:
    FileDialogHook previousHook_;
};

TEST_F(FlexbeltLaunch, TheFlexbeltButtonOpensTheInputWindowAndItsResultsInTheFrame) {
    ASSERT_TRUE(main_->ModuleAction(TModule::Flexbelt)->isEnabled());
    Tfrm_flex_mat_inv* input = Launch();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->TaalComponent(), &main_->TaalComponent());
    EXPECT_EQ(input->ProjectDirectory(), rtl::ExeDirectory() + "opslag");
    auto* inputSub = qobject_cast<QMdiSubWindow*>(input->parentWidget());
    ASSERT_NE(inputSub, nullptr);
    EXPECT_EQ(input->windowTitle().toStdString(),
              lang::TaalText(main_->TaalComponent(), "S_FLEXBELT_CALCULATION_PROGRAM"));
    const QList<QAction*> menus = main_->menuBar()->actions();
    // The four menus of the input window come before the main window's language, unit and window
    // menus.
    ASSERT_EQ(menus.size(), 7);
    EXPECT_EQ(menus[0], input->act_file);
    EXPECT_EQ(menus[1], input->act_clear);
    EXPECT_EQ(menus[2], input->act_results_no_image);
    EXPECT_EQ(menus[3], input->act_candidates);
    EXPECT_EQ(menus[4], main_->act_mnu_taal());
    EXPECT_EQ(menus[5], main_->act_mnu_eenheid());
    EXPECT_EQ(menus[6], main_->act_mnu_window());
    EXPECT_EQ(Launch(), input) << "launching again brings the same window to the front";

    // A complete project, entered through the data module as the controls would.
    flexbelt::Tdm_flexmat& dm = input->DataModule();
    dm.PickLookup("mattype", "ZRN F250 FT");
    dm.PickLookup("materiaal", "POM");
    dm.EnterText("breedte", "340");
    dm.PickLookup("c_mat_code", "S_UHMWPE");
    dm.PickLookup("g_mat_code_upper", "S_UHMWPE");
    dm.PickLookup("g_mat_code_return", "S_UHMWPE");
    dm.PickLookup("p_mat_code", "S_PET");
    dm.EnterText("product_gewicht", "20");
    dm.EnterText("matsnelheid", "30");
    dm.PickLookup("smering", "D");
    dm.PickLookup("tandwiel_grootte", "16");
    dm.PickLookup("drive_type", "END");
    dm.EnterZoneText(1, "lengte", "2000");
    // These thirteen entries through the data module make a complete project with a single
    // straight.
    ASSERT_EQ(dm.CheckInput(), nullptr);
    input->act_results->trigger();
    Settle();
    Tfrm_flex_mat_uitv* results = input->ExistingResultsWindow();
    ASSERT_NE(results, nullptr);
    auto* resultsSub = qobject_cast<QMdiSubWindow*>(results->parentWidget());
    ASSERT_NE(resultsSub, nullptr);
    EXPECT_EQ(resultsSub->mdiArea(), main_->mdiArea());
    // With the results window open, the first menu is the results window's file menu.
    EXPECT_EQ(main_->menuBar()->actions().value(0), results->act_file);
    EXPECT_EQ(results->windowTitle().toStdString(),
              lang::TaalText(main_->TaalComponent(), "S_FLEXBELT_CALCULATION_RESULTS"));

    // Closing the input window takes the results window with it and shows the logo again.
    QPointer<Tfrm_flex_mat_uitv> watched = results;
    // The save question is answered with Discard so closing goes ahead, and the hook is cleared
    // right after.
    Tfrm_flex_mat_inv::SaveQuestionHook() = [](ModuleInputWindow&, const QString&) {
        return QMessageBox::Discard;
    };
    inputSub->close();
    Tfrm_flex_mat_inv::SaveQuestionHook() = nullptr;
    // Lets pending events run before the checks.
    QTest::qWait(0);
    EXPECT_FALSE(watched);
    EXPECT_EQ(main_->ExistingWindow(TModule::Flexbelt), nullptr);
    EXPECT_TRUE(main_->Logo1()->isVisible());
}

} // namespace zrn::ui::test
