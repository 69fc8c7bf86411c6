/*
 * Tests that the main window's Chain action opens the chain input window inside the main window's
 * MDI area after exactly one dialog, and that relaunching returns the same window. It also checks
 * the window's title, its language component and its project directory, and that the input
 * window's four menus come before the main window's language, unit and window menus. Each fixture
 * replaces the file dialog hook in SetUp and puts the previous hook back in TearDown. The test
 * then enters a project through the data module, opens the results window and closes the input
 * window, which takes the results window with it.
 */
#include "test_chain_support.h"

#include "ui/app/Main.h"

#include <QGroupBox>
#include <QMenuBar>

namespace zrn::ui::test {

//! The main window of the program, launching the chain module as its Chain button does.
class ChainLaunch : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Every file dialog during the test gets an empty string back; the hook that was in place
        // is kept so that TearDown can put it back.
        previousHook_ = SetFileDialogHook([](const TFileDialogRequest&) { return QString(); });
        main_ = std::make_unique<TZRN_main>();
        Activate(*main_);
    }
    void TearDown() override {
        // The main window goes before the hook is restored, so anything it asks while being
        // destroyed still gets the empty answer.
        main_.reset();
        SetFileDialogHook(std::move(previousHook_));
        UiTest::TearDown();
    }

    TFrm_Ket_Invoer* Launch() {
        // Collects the captions of dialogs shown while the launch runs; exactly one is expected,
        // ahead of the input window.
        DialogAccepter accepter;
        main_->ModuleAction(TModule::Chain)->trigger();
        // Lets the queued events run, so the subwindow exists before it is looked up.
        Settle();
        EXPECT_EQ(accepter.captions.size(), 1) << "the warning dialog comes first";
        // Gives null when no chain window exists or it is of another type, which is why callers
        // assert on the result.
        return qobject_cast<TFrm_Ket_Invoer*>(main_->ExistingWindow(TModule::Chain));
    }

    std::unique_ptr<TZRN_main> main_;
    MessageCatcher shown_;

private:
    FileDialogHook previousHook_;
};

TEST_F(ChainLaunch, TheChainButtonOpensTheInputWindowAndItsResultsInTheFrame) {
    ASSERT_TRUE(main_->ModuleAction(TModule::Chain)->isEnabled());
    TFrm_Ket_Invoer* input = Launch();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->TaalComponent(), &main_->TaalComponent());
    EXPECT_EQ(input->ProjectDirectory(), rtl::ExeDirectory() + "opslag");
    auto* inputSub = qobject_cast<QMdiSubWindow*>(input->parentWidget());
    ASSERT_NE(inputSub, nullptr);
    EXPECT_EQ(inputSub->pos(), QPoint(0, 0));
    EXPECT_EQ(input->windowTitle().toStdString(),
              lang::TaalText(main_->TaalComponent(), "S_CHAIN_CALCULATION_PROGRAM"));
    const QList<QAction*> menus = main_->menuBar()->actions();
    // The seven entries are the input window's four menus followed by the main window's language,
    // unit and window menus.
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
    chain::Tdm_ketting& dm = input->DataModule();
    dm.PickLookup("ketting", "ZRN 300 K83");
    dm.PickLookup("c_mat_code", "S_UHMWPE");
    dm.PickLookup("g_mat_code_upper", "S_UHMWPE");
    dm.PickLookup("g_mat_code_return", "S_UHMWPE");
    dm.PickLookup("p_mat_code", "S_PET");
    dm.EnterText("matsnelheid", "30");
    dm.PickLookup("smering", "D");
    dm.EnterText("aantal_rijen", "1");
    dm.PickLookup("tandwiel_grootte", "12");
    dm.EnterText("product_diameter", "66");
    dm.EnterText("hoogteverschil", "0");
    dm.EnterZoneText(1, "lengte", "1000");
    // A null result from CheckInput means the project is complete, so asking for results is
    // expected to open a window.
    ASSERT_EQ(dm.CheckInput(), nullptr);
    input->act_results->trigger();
    Settle();
    Tfrm_ket_uitv* results = input->ExistingResultsWindow();
    ASSERT_NE(results, nullptr);
    auto* resultsSub = qobject_cast<QMdiSubWindow*>(results->parentWidget());
    ASSERT_NE(resultsSub, nullptr);
    EXPECT_EQ(resultsSub->mdiArea(), main_->mdiArea());
    EXPECT_EQ(main_->menuBar()->actions().value(0), results->act_file);
    // The results show the module's glyph.
    EXPECT_EQ(results->windowIcon().cacheKey(), input->windowIcon().cacheKey());
    EXPECT_EQ(resultsSub->windowIcon().cacheKey(), input->windowIcon().cacheKey());

    // Closing the input window takes the results window with it and shows the logo again.
    QPointer<Tfrm_ket_uitv> watched = results;
    // Answers the save question with Discard, so closing does not stop at a dialog; the hook is
    // cleared right after, so later tests see none.
    TFrm_Ket_Invoer::SaveQuestionHook() = [](ModuleInputWindow&, const QString&) {
        return QMessageBox::Discard;
    };
    inputSub->close();
    TFrm_Ket_Invoer::SaveQuestionHook() = nullptr;
    // Lets deferred deletions run, so the guarded pointer to the results window can become null.
    QTest::qWait(0);
    EXPECT_FALSE(watched);
    EXPECT_EQ(main_->ExistingWindow(TModule::Chain), nullptr);
    EXPECT_TRUE(main_->Logo1()->isVisible());
}

} // namespace zrn::ui::test
