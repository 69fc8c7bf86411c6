#pragma once

#include "UiTestSupport.h"
#include "support/TestSupport.h"

#include "common/TextHelpers.h"
#include "dataset/Field.h"
#include "dataset/Table.h"
#include "lang/MetricField.h"
#include "lang/TaalComponent.h"
#include "rtl/Paths.h"
#include "ui/app/ImageList.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/TDBCheckBox.h"
#include "ui/common/TDBEdit.h"
#include "ui/common/TDBLookupComboBox.h"
#include "ui/common/TableModel.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/CurveLayoutGrid.h"
#include "ui/module/ModuleInputWindow.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the tests of the module windows share.
namespace zrn::ui::test {

//! Answers every modal dialog that opens while it lives by accepting it (OK on the warning
//! dialog) and notes its caption.
class DialogAccepter {
public:
    DialogAccepter() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                captions << dialog->windowTitle();
                dialog->accept();
            }
        });
        timer_.start();
    }
    QStringList captions;

private:
    QTimer timer_;
};

//! Lets queued focus moves, redraws and chart updates happen.
inline void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

//! A module's input window on the delivered data and language files, in English and metric
//! units, shown and active; file dialogs are answered from a queue (an empty queue cancels)
//! and a changed project is discarded unless a test answers the save question itself.
template <class Window, class Module> class ModuleWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        zrn::test::StartProgramLanguage(taal_);
        previousHook_ = SetFileDialogHook(AnswerFromQueue(dialogs, answers));
        window_ = new Window;
        ModuleInputWindow::SaveQuestionHook() = [](ModuleInputWindow&, const QString&) {
            return QMessageBox::Discard;
        };
        window_->SetTaalComponent(&taal_);
        window_->SetProjectDirectory(rtl::ExeDirectory() + "opslag");
        window_->SetImages(Images());
        Activate(*window_);
    }

    void TearDown() override {
        delete window_.data();
        ModuleInputWindow::SaveQuestionHook() = nullptr;
        EXPECT_TRUE(shown_.messages.isEmpty())
            << "unexpected message: " << shown_.messages.join(QStringLiteral(" | ")).toStdString();
        SetFileDialogHook(std::move(previousHook_));
        UiTest::TearDown();
    }

    static const ImageList& Images() {
        static const ImageList images = ImageList::MainImages();
        return images;
    }

    Window& W() { return *window_; }
    Module& Dm() { return window_->DataModule(); }

    //! Makes the input window the active one again (a window of its own may have taken over).
    void Front() {
        if (!W().isActiveWindow())
            Activate(W());
    }

    //! Tabs into an edit, types text over what it shows and tabs on.
    void Type(TDBEdit* edit, const QString& text) {
        Front();
        TabInto(*edit);
        // Tabbing into an edit selects its text, so typing replaces it.
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        Settle();
    }

    //! Tabs into a lookup box and types the first letters of an entry, then tabs on.
    void Choose(TDBLookupComboBox* combo, const QString& prefix) {
        Front();
        TabInto(*combo);
        QTest::keyClicks(combo, prefix);
        QTest::keyClick(combo, Qt::Key_Tab);
        Settle();
    }

    //! The expected caption of a language label in the current language and unit system.
    std::string ExpectedCaption(const TTaalLabel& label) {
        if (!label.IsTaal())
            return TaalToQt(lang::TaalUnitLabel(taal_, label.EenhCode())).toStdString();
        std::string text = lang::TaalText(taal_, label.TaalCode());
        if (label.FirstCharUpper())
            text = common::CapitalizeFirst(text);
        return TaalToQt(text).toStdString();
    }

    lang::TTaalComponent taal_;
    //! Messages nobody expected; a test that expects one catches it itself.
    MessageCatcher shown_;
    QPointer<Window> window_;
    std::vector<TFileDialogRequest> dialogs;
    std::deque<QString> answers;

private:
    FileDialogHook previousHook_;
};

//! The input window of a module with a layout of straights and curves (grd_layout), typed
//! into as a user does.
template <class Window, class Module>
class CurveWindowTest : public ModuleWindowTest<Window, Module> {
protected:
    CurveLayoutGrid& Grid() { return *this->W().grd_layout; }

    //! Types into whatever has the focus in the grid (the grid opens a cell editor on the
    //! first key; the editor takes the rest).
    void Keys(const QString& text) {
        // An open cell editor holds its text selected: what is typed replaces it.
        if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            editor->selectAll();
        for (const QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        Settle();
    }
    //! Presses a key where the focus is (Tab by default).
    void Press(Qt::Key key = Qt::Key_Tab, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        Settle();
    }
    //! The layout row number and the field of the grid's cursor.
    std::pair<int, std::string> Cursor() {
        const QModelIndex current = Grid().currentIndex();
        const ds::Field* field = Grid().tableModel()->fieldAt(current.column());
        return {Grid().IndexAt(current.row()), field ? field->name() : std::string()};
    }
};

} // namespace zrn::ui::test
