/*
 * Tests the frame that every module input window shares: saving and loading project files, the
 * caption and its change mark, the save question on close, reset and load, the results window, and
 * the language of dialog texts. TwoEditWindow is a small form over the belt module with a results
 * window of one value. The ModuleFrame fixture opens it in a temporary folder and sends file
 * dialogs to a hook that records each request in dialogs and answers from the answers queue. It
 * sends the save question to a hook that records the text in questions and returns answer. Each
 * test triggers actions or keys, then checks the files, dialogs, questions and captions that
 * follow.
 */
#include "UiTestSupport.h"
#include "support/TestSupport.h"

#include "belt/d_mat.h"
#include "module/CalcModule.h"
#include "lang/TaalComponent.h"
#include "rtl/Paths.h"
#include "ui/app/ImageList.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageTexts.h"
#include "ui/common/TDBEdit.h"
#include "ui/common/TDBText.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/FieldRows.h"
#include "ui/module/ModuleInputWindow.h"
#include "ui/module/ModuleResultsWindow.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>

#include <deque>
#include <functional>

namespace zrn::ui::test {
namespace {

//! A results window of one value.
class OneValueResults : public ModuleResultsWindow {
public:
    OneValueResults()
        : ModuleResultsWindow({"one_value_results", "S_RESULTS", QStringLiteral("Results")}) {
        auto* client = new QWidget(this);
        auto* grid = new QGridLayout(client);
        // The value is named after the module field uit_werk_belasting; the results test finds it
        // through ValueOf under that name and compares it with the module's own text.
        grid->addWidget(NewValue("uit_werk_belasting", client), 0, 0);
        FinishForm(client);
    }
};

//! The smallest module window: a form of two edits over the belt module, with project files
//! of its own extension.
class TwoEditWindow : public ModuleInputWindow {
public:
    // The filter and default extension are checked against the first save dialog; the last two
    // strings become the text of act_clear_zones.
    TwoEditWindow()
        : ModuleInputWindow(std::make_unique<belt::Tdm_mat>(),
                            {"two_edit_window", "S_CHAIN_CALCULATION_PROGRAM",
                             QStringLiteral("Test program"), ImageList::Chain,
                             QStringLiteral("TST-files|*.TST|All files|*.*"), QStringLiteral("TST"),
                             "S_CLEAR_LAYOUT", "&Clear lay-out"}) {
        auto* client = new QWidget(this);
        auto* grid = new QGridLayout(client);
        project = new TDBEdit(client);
        length = new TDBEdit(client);
        AddFieldRow(*grid, 0, "S_PROJECTNAME", project);
        AddFieldRow(*grid, 1, "S_MINUS_LENGTH", length, NewUnitLabel("M", client));
        // Binds each edit to one field of the module's input table, so typing into the edit
        // changes the module's project.
        for (auto [edit, field] : {std::pair{project, "project"}, std::pair{length, "lengte"}}) {
            edit->setTable(&Module().cds_invoer);
            edit->setDataField(field);
        }
        // The belt module saves only a complete project: this form starts with one.
        module::CalcModule& dm = Module();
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
        FinishForm(client);
    }

    TDBEdit* project = nullptr;
    TDBEdit* length = nullptr;

protected:
    // Called only when results are asked for; the results test expects ExistingResultsWindow to
    // stay null until act_results succeeds.
    ModuleResultsWindow* CreateResultsWindow() override { return new OneValueResults; }
};

//! A module window on the delivered data and language files, in English and metric units;
//! file dialogs and the close question are answered by the test.
class ModuleFrame : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        zrn::test::StartProgramLanguage(taal_);
        // The hook that was active before is kept and put back in TearDown, so other tests see the
        // usual file dialogs.
        previousDialog_ = SetFileDialogHook(AnswerFromQueue(dialogs, answers));
        // The default answer is Cancel, so a test that does not set answer keeps a changed window
        // open.
        ModuleInputWindow::SaveQuestionHook() = [this](ModuleInputWindow&, const QString& text) {
            questions << text;
            return answer;
        };
        Open();
    }
    void TearDown() override {
        // If a Close already destroyed the window, the QPointer is null and deleting null does
        // nothing.
        delete window_.data();
        ModuleInputWindow::SaveQuestionHook() = nullptr;
        SetFileDialogHook(std::move(previousDialog_));
        // A test that expects a message catches it with a MessageCatcher of its own, as the stop
        // test does; anything that reaches shown_ fails the test here.
        EXPECT_TRUE(shown_.messages.isEmpty()) << shown_.messages.join(" | ").toStdString();
        UiTest::TearDown();
    }

    // Used again by the closing cases, because each successful Close destroys the window.
    void Open() {
        window_ = new TwoEditWindow;
        window_->SetTaalComponent(&taal_);
        window_->SetProjectDirectory(folder.path().toStdString());
        Activate(*window_);
    }
    TwoEditWindow& W() { return *window_; }

    //! Types into an edit without leaving it.
    void TypeWithoutLeaving(TDBEdit* edit, const QString& text) {
        TabInto(*edit);
        // Selecting all first makes the typed text replace the field's value. No Tab or Return
        // follows, so the edit is never left.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    //! Closes the window; true when it went.
    bool Close() {
        W().close();
        // Gives queued events a turn, so a window deleted after closing is gone before the
        // QPointer is checked.
        QTest::qWait(0);
        return window_.isNull();
    }

    lang::TTaalComponent taal_;
    MessageCatcher shown_;
    QTemporaryDir folder;
    QPointer<TwoEditWindow> window_;
    std::vector<TFileDialogRequest> dialogs;
    std::deque<QString> answers;
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;

private:
    FileDialogHook previousDialog_;
};

TEST_F(ModuleFrame, TheModulesProjectFilesCaptionAndClearCommand) {
    TypeWithoutLeaving(W().project, QStringLiteral("Line 4"));
    // The answer has no extension; the file is written as p.TST, with the default extension added.
    answers.push_back(folder.filePath(QStringLiteral("p")));
    W().act_file_save_as->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("TST-files|*.TST|All files|*.*"));
    EXPECT_EQ(dialogs[0].defaultExtension, QStringLiteral("TST"));
    // The project dialogs start in the folder the main window hands over.
    EXPECT_EQ(dialogs[0].initialDirectory, folder.path());
    const QString file = folder.filePath(QStringLiteral("p.TST"));
    EXPECT_TRUE(QFileInfo::exists(file));
    // The caption is the program's language text, then " - ", then the project file name without
    // its folder.
    EXPECT_EQ(W().windowTitle(),
              TaalToQt(lang::TaalText(taal_, "S_CHAIN_CALCULATION_PROGRAM")) + " - p.TST");
    EXPECT_EQ(W().act_clear_zones->text(), TaalToQt(lang::TaalText(taal_, "S_CLEAR_LAYOUT")));

    // No question comes here: the project was saved just before, so it counts as unchanged.
    W().act_reset_all->trigger();
    EXPECT_TRUE(W().project->text().isEmpty());
    answers.push_back(file);
    W().act_file_load->trigger();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].initialDirectory, folder.path());
    // Load restores the typed name, which proves the save held the unposted text.
    EXPECT_EQ(W().project->text(), QStringLiteral("Line 4"));
    EXPECT_EQ(W().ProjectFile(), file);
}

TEST_F(ModuleFrame, AProjectThatStopsItsCalculationIsLoadedAndSaysWhy) {
    // A height difference no conveyor of 10 m can have: the pass stops, the project is kept.
    EXPECT_THROW(W().Module().EnterText("hoogteverschil", "99999"), module::CalculationStopped);
    // The stop reason is read right after the throw; loading the saved file must report the same
    // text.
    const std::string stop = W().Module().LastStop();
    ASSERT_FALSE(stop.empty());
    answers.push_back(folder.filePath(QStringLiteral("steep")));
    W().act_file_save_as->trigger();
    const QString file = folder.filePath(QStringLiteral("steep.TST"));
    ASSERT_TRUE(QFileInfo::exists(file));
    W().act_reset_all->trigger();

    MessageCatcher messages;
    answers.push_back(file);
    W().act_file_load->trigger();
    // The local catcher takes the message, so shown_ stays empty and TearDown passes.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].toStdString(), stop);
    EXPECT_EQ(W().ProjectFile(), file);
    EXPECT_TRUE(W().windowTitle().endsWith(QStringLiteral(" - steep.TST")));
    EXPECT_DOUBLE_EQ(W().Module().Metric("hoogteverschil").MetricValue(), 99999);
    // Loaded means unchanged: closing asks nothing.
    answer = QMessageBox::Cancel;
    EXPECT_TRUE(Close());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(ModuleFrame, ClosingAsksOnlyWhenTheTypedProjectChanged) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool asks;
    };
    // Each case starts from a freshly opened window, runs its action, then closes with Discard, so
    // cases that ask still close.
    const Case cases[] = {
        {"nothing typed", [] {}, false},
        {"a name typed and not yet left",
         [&] { TypeWithoutLeaving(W().project, QStringLiteral("Line 4")); }, true},
        {"a name typed and taken back",
         [&] {
             TypeWithoutLeaving(W().project, QStringLiteral("Line 4"));
             QTest::keyClick(W().project, Qt::Key_Return);
             W().project->selectAll();
             // Emptying the name again and posting it asks nothing: a change is judged by the
             // content, not by whether an edit was made.
             QTest::keyClick(W().project, Qt::Key_Backspace);
             QTest::keyClick(W().project, Qt::Key_Return);
         },
         false},
        {"a length typed", [&] { TypeWithoutLeaving(W().length, QStringLiteral("12")); }, true},
        {"the unit system switched",
         [&] {
             // Switching to imperial units and back changes no stored value, so the project stays
             // unchanged.
             taal_.SetEenheid(lang::ehImperial);
             taal_.SetEenheid(lang::ehMetrisch);
         },
         false},
        {"a project loaded",
         [&] {
             TypeWithoutLeaving(W().project, QStringLiteral("Saved"));
             answers.push_back(folder.filePath(QStringLiteral("saved")));
             W().act_file_save_as->trigger();
             W().act_reset_all->trigger();
             answers.push_back(folder.filePath(QStringLiteral("saved.TST")));
             // Loading leaves the project unchanged, even though a name was typed before the save.
             W().act_file_load->trigger();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's Close destroyed the window, so a new one is opened.
        if (!window_)
            Open();
        questions.clear();
        c.act();
        // With Discard, a window that asks still closes; only the count of questions tells the
        // cases apart.
        answer = QMessageBox::Discard;
        EXPECT_TRUE(Close());
        EXPECT_EQ(questions.size(), c.asks ? 1 : 0);
    }
}

TEST_F(ModuleFrame, TheAnswerToTheCloseQuestionDecides) {
    TypeWithoutLeaving(W().project, QStringLiteral("Line 4"));
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(Close());
    // Save with its dialog cancelled saves nothing: the window stays.
    answer = QMessageBox::Save;
    // The answers queue is empty, so the save dialog is cancelled. Nothing is saved and the window
    // stays.
    EXPECT_FALSE(Close());
    EXPECT_EQ(dialogs.size(), 1u);
    // Save to a file: saved, and the window goes.
    answers.push_back(folder.filePath(QStringLiteral("kept")));
    // The third close asks again, which gives one question per attempt and three in all.
    EXPECT_TRUE(Close());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("kept.TST"))));
    EXPECT_EQ(questions.size(), 3);
    EXPECT_EQ(questions[0].toStdString(), lang::TaalText(taal_, "S_SAVE_CHANGES"));
}

TEST_F(ModuleFrame, TheResultsWindowFollowsTheModuleAndGetsLoadSaveAndSaveAs) {
    // A missing input blocks the results: nothing opens.
    TabInto(*W().length);
    W().length->selectAll();
    // Emptying length leaves a required input blank, and act_results then opens nothing.
    QTest::keyClick(W().length, Qt::Key_Backspace);
    W().act_results->trigger();
    EXPECT_EQ(W().ExistingResultsWindow(), nullptr);
    TypeWithoutLeaving(W().length, QStringLiteral("12"));
    W().act_results->trigger();
    ASSERT_NE(W().ExistingResultsWindow(), nullptr);
    ModuleResultsWindow& results = *W().ExistingResultsWindow();
    EXPECT_TRUE(results.isVisible());
    EXPECT_EQ(results.Module(), &W().Module());
    TDBText* value = results.ValueOf("uit_werk_belasting");
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->text().isEmpty());
    EXPECT_EQ(value->text().toStdString(), W().Module().Invoer("uit_werk_belasting").text());
    const QList<QAction*> file = results.act_file->menu()->actions();
    ASSERT_GE(file.size(), 4);
    // The first three actions of the results window's File menu are the input window's own QAction
    // objects, not copies.
    EXPECT_EQ(file.mid(0, 3),
              (QList<QAction*>{W().act_file_load, W().act_file_save, W().act_file_save_as}));
    EXPECT_EQ(results.windowTitle(), TaalToQt(lang::TaalText(taal_, "S_RESULTS")));
    // ResultsWindow hands back the window that already exists rather than making another.
    EXPECT_EQ(&W().ResultsWindow(), &results);
}

TEST_F(ModuleFrame, ResetAllAndLoadAskBeforeTheyReplaceAChangedProjectMarkedInTheCaption) {
    const QString caption = TaalToQt(lang::TaalText(taal_, "S_CHAIN_CALCULATION_PROGRAM"));
    EXPECT_EQ(W().windowTitle(), caption);
    TypeWithoutLeaving(W().project, QStringLiteral("Line 4"));
    // Return posts the typed name, which marks the project as changed; qWait lets the caption
    // update.
    QTest::keyClick(W().project, Qt::Key_Return);
    QTest::qWait(0);
    EXPECT_EQ(W().windowTitle(), caption + QLatin1Char('*'));

    struct Case {
        const char* what;
        QAction* command;
        QMessageBox::StandardButton answer;
        const char* projectAfter;
        std::size_t dialogsAfter;
    };
    // Each case starts from the changed project with the cases before it applied; a cancelled load
    // asks first and opens no file dialog.
    const Case cases[] = {
        {"Reset All, cancelled", W().act_reset_all, QMessageBox::Cancel, "Line 4", 0},
        {"Load, cancelled: no file dialog", W().act_file_load, QMessageBox::Cancel, "Line 4", 0},
        {"Reset All, discarded", W().act_reset_all, QMessageBox::Discard, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        questions.clear();
        answer = c.answer;
        c.command->trigger();
        QTest::qWait(0);
        EXPECT_EQ(questions.size(), 1);
        EXPECT_EQ(W().project->text(), QString::fromLatin1(c.projectAfter));
        EXPECT_EQ(dialogs.size(), c.dialogsAfter);
    }
    // Reset: unchanged again, no mark and no question.
    EXPECT_EQ(W().windowTitle(), caption);
    questions.clear();
    // With nothing changed, load goes straight to its dialog; the empty answers queue cancels it.
    W().act_file_load->trigger();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(ModuleFrame, TheSaveQuestionAndTheFileDialogsSpeakTheUsersLanguage) {
    taal_.SetTaal("duits");
    // Lets the change of language reach the widgets before any texts are read.
    QTest::qWait(0);
    const auto text = [this](const char* key) { return TaalToQt(lang::TaalText(taal_, key)); };
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Relabels the standard buttons with texts in the current language; Abbrechen confirms that
    // German is really in use.
    ModuleInputWindow::LabelSaveQuestion(box);
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), text("S_SAVE"));
    EXPECT_EQ(box.button(QMessageBox::Discard)->text(), text("S_DISCARD"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), text("S_CANCEL"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));

    // LocalFilter translates only the descriptions in a filter and leaves the patterns such as
    // *.MAT as they are.
    EXPECT_EQ(LocalFilter(QStringLiteral("MAT-Files|*.MAT|All files|*.*")),
              QStringLiteral("MAT-Dateien|*.MAT|Alle Dateien|*.*"));
    EXPECT_EQ(LocalFilter(QStringLiteral("Bitmap-files (*.BMP)|*.BMP|All files (*.*)|*.*")),
              QStringLiteral("Bitmap-Dateien (*.BMP)|*.BMP|Alle Dateien (*.*)|*.*"));
    EXPECT_EQ(MessageTitle(), text("S_ZRN_CALCULATION_PROGRAM"));
    taal_.SetTaal("engels");
    // In English, "RTF-files" becomes "RTF files": the description is rewritten, not passed
    // through unchanged.
    EXPECT_EQ(LocalFilter(QStringLiteral("RTF-files|*.RTF|All files|*.*")),
              QStringLiteral("RTF files|*.RTF|All files|*.*"));
}

} // namespace
} // namespace zrn::ui::test
