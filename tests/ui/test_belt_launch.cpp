/*
 * Drives the whole program from its main window TZRN_main, launching the belt module and others
 * through their module actions. The fixture replaces the file dialog with one that answers an
 * empty name and restores the previous hook after the frame is gone. Launch triggers a module
 * action, accepts the warning dialog and returns the module's window. EnterProject fills a
 * complete project through the data module. The tests check frame menus, where the results window
 * is placed, save questions on quitting, the Window menu, icons, report commands and status
 * messages, and Qt's own texts per language.
 */
#include "test_belt_support.h"

#include "rtl/Cp1252.h"
#include "ui/app/Main.h"
#include "ui/belt/f_graf_mat.h"
#include "ui/chain/f_KET_INV.h"
#include "ui/common/MdiChild.h"
#include "ui/flexbelt/f_flex_mat_inv.h"
#include "ui/common/MessageTexts.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtCharts/QValueAxis>

#include <deque>
#include <set>

namespace zrn::ui::test {

//! The main window of the program, launching the belt module as its Belt button does.
class BeltLaunch : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Until a test installs its own hook, every file dialog is answered with an empty name;
        // the hook it replaces is kept for TearDown.
        previousHook_ = SetFileDialogHook([](const TFileDialogRequest&) { return QString(); });
        main_ = std::make_unique<TZRN_main>();
        Activate(*main_);
    }
    void TearDown() override {
        // The frame is destroyed before the old hook comes back, so dialogs asked while windows
        // close still get the empty answer.
        main_.reset();
        SetFileDialogHook(std::move(previousHook_));
        UiTest::TearDown();
    }

    TMat_Invoer* Launch() { return qobject_cast<TMat_Invoer*>(Launch(TModule::Belt)); }
    QWidget* Launch(TModule module) {
        // Each launch is expected to show exactly one dialog, the warning. This holds even when
        // the module's window already exists, as in the second Launch of the first test.
        DialogAccepter accepter;
        main_->ModuleAction(module)->trigger();
        Settle();
        EXPECT_EQ(accepter.captions.size(), 1) << "the warning dialog comes first";
        return main_->ExistingWindow(module);
    }

    //! A complete project, entered through the data module as the controls would.
    static void EnterProject(TMat_Invoer& input) {
        belt::Tdm_mat& dm = input.DataModule();
        // ResetAll clears earlier values before the fields are filled in the order the input
        // window offers them. CheckInput returning nullptr is taken as a complete, valid project.
        dm.ResetAll();
        dm.PickLookup("mattype", "ZRN 250 FT PP");
        dm.EnterText("lengte", "10");
        dm.EnterText("breedte", "500");
        dm.PickLookup("p_mat_code", "S_PET");
        dm.EnterText("belasting", "20");
        dm.EnterText("diameter", "65");
        dm.PickLookup("geleidingsmateriaal", "S_SUPPORT_SLIDER_BED");
        dm.PickLookup("g_mat_code", "S_UHMWPE");
        dm.EnterText("matsnelheid", "20");
        dm.PickLookup("smering", "D");
        dm.PickLookup("tandwiel_grootte", "10");
        dm.PickLookup("asdiameter", "30 rd");
        ASSERT_EQ(dm.CheckInput(), nullptr);
    }

    std::unique_ptr<TZRN_main> main_;
    MessageCatcher shown_;

private:
    FileDialogHook previousHook_;
};

TEST_F(BeltLaunch, TheBeltButtonOpensTheInputWindowAtTheTopLeftWithItsMenusInTheFrame) {
    ASSERT_TRUE(main_->ModuleAction(TModule::Belt)->isEnabled());
    TMat_Invoer* input = Launch();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->TaalComponent(), &main_->TaalComponent());
    EXPECT_EQ(input->ProjectDirectory(), rtl::ExeDirectory() + "opslag");
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(input->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), main_->mdiArea());
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_FALSE(main_->Toolbar()->isVisible());
    EXPECT_FALSE(input->act_file_load->icon().isNull());

    // Its menus stand in the frame's menu bar in place of File; Language and Size stay.
    const QList<QAction*> menus = main_->menuBar()->actions();
    // Seven menus means the module's four menus plus the frame's Language, unit and Window menus,
    // and nothing of the frame's own File menu.
    ASSERT_EQ(menus.size(), 7);
    EXPECT_EQ(menus[0], input->act_file);
    EXPECT_EQ(menus[1], input->act_clear);
    EXPECT_EQ(menus[2], input->act_results_no_image);
    EXPECT_EQ(menus[3], input->act_candidates);
    EXPECT_EQ(menus[4], main_->act_mnu_taal());
    EXPECT_EQ(menus[5], main_->act_mnu_eenheid());
    EXPECT_EQ(menus[6], main_->act_mnu_window());

    // Launching again brings the same window to the front.
    EXPECT_EQ(Launch(), input);
}

TEST_F(BeltLaunch, ResultsOpenBesideTheInputWhereThereIsRoomAndComeBackAfterClosing) {
    TMat_Invoer* input = Launch();
    ASSERT_NE(input, nullptr);
    auto* inputSub = qobject_cast<QMdiSubWindow*>(input->parentWidget());
    ASSERT_NE(inputSub, nullptr);
    // The frame makes room for the module's window, or takes the whole screen.
    EXPECT_TRUE(main_->isMaximized() ||
                main_->mdiArea()->viewport()->rect().contains(inputSub->geometry()))
        << inputSub->width() << "x" << inputSub->height();
    EnterProject(*input);

    // A frame with room for both: the results stand beside the input.
    main_->showNormal();
    // 3000 by 1600 is wide enough for the input and results windows side by side in the MDI area.
    main_->resize(3000, 1600);
    Settle();
    input->act_results->trigger();
    Settle();
    TMat_uitvoer* results = input->ExistingResultsWindow();
    ASSERT_NE(results, nullptr);
    auto* resultsSub = qobject_cast<QMdiSubWindow*>(results->parentWidget());
    ASSERT_NE(resultsSub, nullptr);
    EXPECT_EQ(resultsSub->mdiArea(), main_->mdiArea());
    EXPECT_EQ(resultsSub->y(), 0);
    // QRect::right is left + width − 1, so right() + 1 is the first column past the input window
    // and the two windows touch without overlap.
    EXPECT_EQ(resultsSub->x(), inputSub->geometry().right() + 1);
    EXPECT_FALSE(resultsSub->geometry().intersects(inputSub->geometry()));
    // The results window's menus are in the frame while it is active.
    EXPECT_EQ(main_->menuBar()->actions().value(0), results->act_file);

    resultsSub->close();
    Settle();
    // Closing the results window only minimises it; the input window still hands out the same
    // object.
    EXPECT_TRUE(resultsSub->isMinimized());
    EXPECT_EQ(input->ExistingResultsWindow(), results);

    // Without room: as far right as the area allows, at the top.
    main_->resize(inputSub->width() + resultsSub->width() / 2, 700);
    Settle();
    input->act_results->trigger();
    Settle();
    EXPECT_FALSE(resultsSub->isMinimized());
    EXPECT_EQ(resultsSub->y(), 0);
    const int areaWidth = main_->mdiArea()->viewport()->width();
    // The right edge sits at the area's last column, unless the results window is wider than the
    // area. For example, an 800-pixel area and a 1000-pixel window give a right edge of 999, with
    // the window at x = 0.
    EXPECT_EQ(resultsSub->geometry().right(), std::max(areaWidth, resultsSub->width()) - 1);

    // Closing the input window takes the results window with it and shows the logo again.
    QPointer<TMat_uitvoer> watched = results;
    // Answering Discard lets the input window close without stopping at the save question. The
    // hook is cleared straight after, so later tests see the normal question.
    TMat_Invoer::SaveQuestionHook() = [](ModuleInputWindow&, const QString&) {
        return QMessageBox::Discard;
    };
    inputSub->close();
    TMat_Invoer::SaveQuestionHook() = nullptr;
    // Running the event loop once gives a deferred deletion the chance to happen before the
    // QPointer is checked.
    QTest::qWait(0);
    EXPECT_FALSE(watched);
    EXPECT_EQ(main_->ExistingWindow(TModule::Belt), nullptr);
    EXPECT_TRUE(main_->Logo1()->isVisible());
}

TEST_F(BeltLaunch, QuittingAsksForEveryChangedModuleAndCancelKeepsTheProgramOpen) {
    TMat_Invoer* belt = Launch();
    auto* chain = qobject_cast<TFrm_Ket_Invoer*>(Launch(TModule::Chain));
    auto* flexbelt = qobject_cast<Tfrm_flex_mat_inv*>(Launch(TModule::Flexbelt));
    ASSERT_NE(belt, nullptr);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(flexbelt, nullptr);
    // A name typed into each project, as a user does.
    const std::pair<QWidget*, TDBEdit*> typed[] = {
        {belt, belt->Edit1}, {chain, chain->ebProject}, {flexbelt, flexbelt->edt_project}};
    for (const auto& [window, edit] : typed) {
        main_->mdiArea()->setActiveSubWindow(SubWindowOf(window));
        Settle();
        // Each name is typed into its own module's active window and committed with Return. The
        // '*' at the end of the title marks the project as changed.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QStringLiteral("Line 9"));
        QTest::keyClick(edit, Qt::Key_Return);
        Settle();
        EXPECT_TRUE(window->windowTitle().endsWith(QLatin1Char('*')))
            << window->objectName().toStdString();
    }

    QStringList asked;
    // Answers are handed out in order: the first two questions are discarded and the third is
    // cancelled, which must stop the quit.
    std::deque<QMessageBox::StandardButton> answers = {QMessageBox::Discard, QMessageBox::Discard,
                                                       QMessageBox::Cancel};
    ModuleInputWindow::SaveQuestionHook() = [&](ModuleInputWindow& window, const QString&) {
        asked << window.objectName();
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    };
    // Cancel for the third keeps the program and that module's project.
    EXPECT_FALSE(main_->close());
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(main_->isVisible());
    // The set of asked window names has three members, so each changed module was asked exactly
    // once.
    const std::set<QString> modules(asked.begin(), asked.end());
    EXPECT_EQ(modules.size(), 3u) << asked.join(QLatin1Char(' ')).toStdString();
    // After the cancelled quit, every typed name and every changed-mark must still be there, not
    // only the one whose question was cancelled.
    for (const auto& [window, edit] : typed) {
        EXPECT_EQ(edit->text(), QStringLiteral("Line 9"));
        EXPECT_TRUE(window->windowTitle().endsWith(QLatin1Char('*')));
    }

    asked.clear();
    // With three Discards the frame closes, and each module is asked again.
    answers = {QMessageBox::Discard, QMessageBox::Discard, QMessageBox::Discard};
    EXPECT_TRUE(main_->close());
    EXPECT_EQ(asked.size(), 3);
    ModuleInputWindow::SaveQuestionHook() = nullptr;
}

TEST_F(BeltLaunch, TheWindowMenuArrangesAndListsTheOpenWindows) {
    const QList<QAction*> bar = main_->menuBar()->actions();
    // The Window menu stays last in the menu bar both before and after module menus are merged in.
    EXPECT_EQ(bar.value(bar.size() - 1), main_->act_mnu_window());
    TMat_Invoer* belt = Launch();
    QWidget* chain = Launch(TModule::Chain);
    ASSERT_NE(belt, nullptr);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(main_->menuBar()->actions().value(main_->menuBar()->actions().size() - 1),
              main_->act_mnu_window());

    // FillWindowMenu is called directly so the menu's actions can be read without opening the
    // menu.
    main_->FillWindowMenu();
    QList<QAction*> items = main_->mnu_window()->actions();
    ASSERT_EQ(items.size(), 5); // Cascade, Tile, a line, two windows
    EXPECT_EQ(items[0], main_->act_window_cascade());
    EXPECT_EQ(items[1], main_->act_window_tile());
    EXPECT_TRUE(items[3]->text().contains(belt->windowTitle()));
    EXPECT_TRUE(items[4]->text().contains(chain->windowTitle()));
    EXPECT_FALSE(items[3]->isChecked());
    // The chain window was launched last, so it is the active one.
    EXPECT_TRUE(items[4]->isChecked()) << "the active window is checked";

    // Choosing a window from the list brings it to the front.
    items[3]->trigger();
    Settle();
    EXPECT_EQ(main_->mdiArea()->activeSubWindow()->widget(), belt);

    const QList<QMdiSubWindow*> subs = main_->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    main_->act_window_tile()->trigger();
    Settle();
    // Tiling must leave the two subwindows without overlap; cascading must at least give them
    // different positions.
    EXPECT_FALSE(subs[0]->geometry().intersects(subs[1]->geometry()));
    main_->act_window_cascade()->trigger();
    Settle();
    EXPECT_NE(subs[0]->pos(), subs[1]->pos());
}

TEST_F(BeltLaunch, ResultsAndGraphShowTheModuleIconAndTheGraphOpensReadable) {
    TMat_Invoer* input = Launch();
    ASSERT_NE(input, nullptr);
    EnterProject(*input);
    input->act_results->trigger();
    Settle();
    TMat_uitvoer* results = input->ExistingResultsWindow();
    ASSERT_NE(results, nullptr);
    results->act_graph->trigger();
    Settle();
    Tfrm_graf_mat* graph = results->ExistingGraphWindow();
    ASSERT_NE(graph, nullptr);
    // cacheKey identifies the icon data, so equal keys mean the results and graph windows, and
    // their subwindows, share the input window's icon.
    const qint64 icon = input->windowIcon().cacheKey();
    for (QWidget* window : {static_cast<QWidget*>(results), static_cast<QWidget*>(graph)}) {
        EXPECT_EQ(window->windowIcon().cacheKey(), icon) << window->objectName().toStdString();
        ASSERT_NE(SubWindowOf(window), nullptr);
        EXPECT_EQ(SubWindowOf(window)->windowIcon().cacheKey(), icon);
    }
    EXPECT_GE(graph->width(), 600);
    EXPECT_GE(graph->height(), 400);
    // Each axis title must carry a bracketed unit, as " [" followed by the unit.
    for (QValueAxis* axis : {graph->axis_left, graph->axis_bottom})
        EXPECT_TRUE(axis->titleText().contains(QStringLiteral(" [")))
            << axis->titleText().toStdString();
}

TEST_F(BeltLaunch, ReportCommandsSayWhatTheyWroteWhereAndCopyPlainTextToo) {
    TMat_Invoer* input = Launch();
    ASSERT_NE(input, nullptr);
    EnterProject(*input);
    input->act_results->trigger();
    Settle();
    TMat_uitvoer* results = input->ExistingResultsWindow();
    ASSERT_NE(results, nullptr);

    results->act_copy_report->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasFormat(QStringLiteral("text/rtf")));
    ASSERT_TRUE(copied->hasText());
    // The expected plain text is the data module's report converted from Cp1252 to UTF-8, with
    // CRLF line ends made into LF to match the clipboard text.
    QString report =
        QString::fromStdString(rtl::Cp1252ToUtf8(input->DataModule().BuildTextReport()));
    report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(copied->text(), report);
    EXPECT_FALSE(main_->statusBar()->currentMessage().isEmpty());

    QTemporaryDir folder;
    struct Case {
        QAction* command;
        const char* file;
    };
    const Case cases[] = {{results->act_save_report, "text.rtf"},
                          {results->act_add_to_text_report, "text.rtf"},
                          {results->act_col_report, "columns.rtf"},
                          {results->act_add_to_columnar, "columns.rtf"}};
    std::deque<QString> answers;
    // The hook hands out queued names one at a time and answers an empty name once the queue is
    // empty. The previous hook is put back after the loop.
    const FileDialogHook previous = SetFileDialogHook([&answers](const TFileDialogRequest&) {
        if (answers.empty())
            return QString();
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    });
    // Each command gets one queued name, and the status bar is cleared first so the message
    // checked is the one that command wrote. The message must name the file with native
    // separators.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command->objectName().toStdString());
        const QString file = folder.filePath(QString::fromLatin1(c.file));
        answers = {file};
        main_->statusBar()->clearMessage();
        c.command->trigger();
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(main_->statusBar()->currentMessage().contains(QDir::toNativeSeparators(file)))
            << main_->statusBar()->currentMessage().toStdString();
    }
    SetFileDialogHook(previous);
}

TEST_F(BeltLaunch, MessagesAndQtsOwnTextsFollowTheLanguage) {
    // The frame's language component is the message service, so switching it must change both
    // message titles and Qt's own translated texts.
    EXPECT_EQ(MessageService(), &main_->TaalComponent());
    const struct {
        const char* taal;
        const char* cancel;
    } cases[] = {{"duits", "Abbrechen"},   {"frans", "Annuler"},   {"nederlands", "Annuleren"},
                 {"italiaans", "Annulla"}, {"spaans", "Cancelar"}, {"portugees", "Cancelar"},
                 {"engels", "Cancel"}};
    // Each case switches language and expects Qt's "Cancel" in the QPlatformTheme context to come
    // back in that language. engels comes last, so the component is left in engels.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taal);
        main_->TaalComponent().SetTaal(c.taal);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  QString::fromUtf8(c.cancel));
        EXPECT_EQ(MessageTitle(),
                  TaalToQt(lang::TaalText(main_->TaalComponent(), "S_ZRN_CALCULATION_PROGRAM")));
    }
}

} // namespace zrn::ui::test
