#pragma once

#include "test_belt_support.h"

#include "chain/d_ketting.h"
#include "ui/chain/f_KET_INV.h"
#include "ui/chain/f_ket_uitv.h"
#include "ui/module/CurveLayoutGrid.h"

#include <QLineEdit>

namespace zrn::ui::test {

//! A chain input window on the delivered data and language files, in English and metric
//! units, shown and active; file dialogs are answered from a queue (an empty queue cancels).
class ChainWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        taal_.SetLoading(true);
        taal_.SetTaal("engels");
        taal_.SetLoading(false);
        taal_.SetTaalDirectory(rtl::ExeDirectory() + "taal/");
        previousHook_ = SetFileDialogHook([this](const TFileDialogRequest& request) {
            dialogs.push_back(request);
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
        window_ = new TFrm_Ket_Invoer;
        // A changed project is discarded unless a test answers the save question itself.
        ModuleInputWindow::SaveQuestionHook() = [](ModuleInputWindow&, const QString&) {
            return QMessageBox::Discard;
        };
        window_->SetTaalComponent(&taal_);
        window_->SetProjectDirectory(rtl::ExeDirectory() + "opslag");
        window_->SetImages(BeltImages());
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

    static const ImageList& BeltImages() {
        static const ImageList images = ImageList::MainImages();
        return images;
    }

    TFrm_Ket_Invoer& W() { return *window_; }
    chain::Tdm_ketting& Dm() { return window_->DataModule(); }
    CurveLayoutGrid& Grid() { return *window_->grd_layout; }

    //! Makes the input window the active one again.
    void Front() {
        if (!W().isActiveWindow())
            Activate(W());
    }

    //! Tabs into an edit, types text over what it shows and tabs on.
    void Type(TDBEdit* edit, const QString& text) {
        Front();
        TabInto(*edit);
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

    //! The conveyor of these tests, typed in as a user does: three 300 K83 tracks of PET
    //! bottles on UHMW-PE guides, dry, at 30 m/min.
    void TypeRecord() {
        Type(W().ebProject, QStringLiteral("Bottle curve"));
        Choose(W().cbChaintype, QStringLiteral("ZRN 300 K83"));
        Choose(W().cbCurve, QStringLiteral("UH"));
        Choose(W().cbUpper, QStringLiteral("UH"));
        Choose(W().cbReturn, QStringLiteral("UH"));
        Choose(W().cbProduct, QStringLiteral("PET"));
        Type(W().ebSpeed, QStringLiteral("30"));
        Choose(W().cbSmering, QStringLiteral("Dry"));
        Type(W().ebTracks, QStringLiteral("3"));
        Choose(W().cbSprocket, QStringLiteral("12"));
        Type(W().ebProddiameter, QStringLiteral("66"));
        Type(W().ebProdweight, QStringLiteral("500"));
        Type(W().ebHeight, QStringLiteral("200"));
    }

    //! The layout typed into the grid by tabbing through it from the height difference: a
    //! 1 m straight, a 90° curve at 600 mm, a 2 m straight with 50 % accumulation, a 45° curve
    //! at the chain's smallest radius, a 0.5 m straight.
    void TypeLayout() {
        Front();
        TabInto(*W().ebHeight);
        Press(); // into the grid: the first row
        Keys(QStringLiteral("1000"));
        Press(); // a straight row: on to the accumulation
        Press();
        Press(); // past the last row: the next row
        Press(); // no length: a curve
        Keys(QStringLiteral("90"));
        Press();
        Keys(QStringLiteral("600"));
        Press();
        Press();
        Press();
        Keys(QStringLiteral("2000"));
        Press();
        Keys(QStringLiteral("50"));
        Press();
        Press();
        Press();
        Keys(QStringLiteral("45"));
        Press();
        Press();
        Press();
        Press();
        Keys(QStringLiteral("500"));
        Press();
    }

    void TypeProject() {
        TypeRecord();
        TypeLayout();
    }

    //! The same project replayed through the data module alone, as zrncalc chain does.
    std::unique_ptr<chain::Tdm_ketting> ReplayProject() {
        auto dm = std::make_unique<chain::Tdm_ketting>();
        dm->SetDataDirectory(rtl::ExeDirectory() + "data");
        dm->SetTaalComponent(&taal_);
        dm->ResetAll();
        dm->EnterText("project", "Bottle curve");
        dm->PickLookup("ketting", "ZRN 300 K83");
        dm->PickLookup("c_mat_code", "S_UHMWPE");
        dm->PickLookup("g_mat_code_upper", "S_UHMWPE");
        dm->PickLookup("g_mat_code_return", "S_UHMWPE");
        dm->PickLookup("p_mat_code", "S_PET");
        dm->EnterText("matsnelheid", "30");
        dm->PickLookup("smering", "D");
        dm->EnterText("aantal_rijen", "3");
        dm->PickLookup("tandwiel_grootte", "12");
        dm->EnterText("product_diameter", "66");
        dm->EnterText("product_gewicht", "500");
        dm->EnterText("hoogteverschil", "200");
        dm->EnterZoneText(1, "lengte", "1000");
        dm->EnterZoneText(2, "hoek", "90");
        dm->EnterZoneText(2, "radius", "600");
        dm->EnterZoneText(3, "lengte", "2000");
        dm->EnterZoneText(3, "accumulatie", "50");
        dm->EnterZoneText(4, "hoek", "45");
        dm->EnterZoneText(5, "lengte", "500");
        return dm;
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
    MessageCatcher shown_;
    QPointer<TFrm_Ket_Invoer> window_;
    std::vector<TFileDialogRequest> dialogs;
    std::deque<QString> answers;

private:
    FileDialogHook previousHook_;
};

} // namespace zrn::ui::test
