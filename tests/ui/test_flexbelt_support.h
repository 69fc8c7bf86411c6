#pragma once

#include "test_belt_support.h"

#include "flexbelt/d_flexmat.h"
#include "ui/flexbelt/f_flex_mat_inv.h"
#include "ui/flexbelt/f_flex_mat_uitv.h"
#include "ui/module/CurveLayoutGrid.h"

#include <QLineEdit>

namespace zrn::ui::test {

//! A flexbelt input window on the delivered data and language files, in English and metric
//! units, shown and active; file dialogs are answered from a queue (an empty queue cancels).
class FlexbeltWindowTest : public UiTest {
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
        window_ = new Tfrm_flex_mat_inv;
        window_->SetTaalComponent(&taal_);
        window_->SetProjectDirectory(rtl::ExeDirectory() + "opslag");
        window_->SetImages(Images());
        Activate(*window_);
    }

    void TearDown() override {
        delete window_.data();
        EXPECT_TRUE(shown_.messages.isEmpty())
            << "unexpected message: " << shown_.messages.join(QStringLiteral(" | ")).toStdString();
        SetFileDialogHook(std::move(previousHook_));
        UiTest::TearDown();
    }

    static const ImageList& Images() {
        static const ImageList images = ImageList::MainImages();
        return images;
    }

    Tfrm_flex_mat_inv& W() { return *window_; }
    flexbelt::Tdm_flexmat& Dm() { return window_->DataModule(); }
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

    //! The conveyor of these tests, typed in as a user does: a 340 mm ZRN F250 FT belt in POM
    //! on UHMW-PE guides, PET products of 20 kg/m, dry, 30 m/min, 16 teeth, 20 °C, end drive.
    void TypeRecord() {
        Type(W().edt_project, QStringLiteral("Curve line"));
        Choose(W().cbx_mat, QStringLiteral("ZRN F250 FT"));
        Choose(W().dbl_materiaal, QStringLiteral("POM"));
        Type(W().Edit3, QStringLiteral("340"));
        Choose(W().cbCurve, QStringLiteral("UH"));
        Choose(W().cbUpper, QStringLiteral("UH"));
        Choose(W().cbReturn, QStringLiteral("UH"));
        Choose(W().cbProduct, QStringLiteral("PET"));
        Type(W().ebProductWeight, QStringLiteral("20"));
        Type(W().ebSpeed, QStringLiteral("30"));
        Choose(W().cbSmering, QStringLiteral("Dry"));
        Choose(W().cbSprocket, QStringLiteral("16"));
        Type(W().Edit2, QStringLiteral("20"));
        Choose(W().ComboBox1, QStringLiteral("End"));
    }

    //! The layout typed into the grid by tabbing through it from the drive type: a 2 m
    //! straight, a 90° curve at the belt's smallest radius, a 2 m straight with 50 %
    //! accumulation rising 150 mm, a 45° curve at 1000 mm, a 1 m straight.
    void TypeLayout() {
        Front();
        TabInto(*W().ComboBox1);
        Press(); // into the grid: the first row
        Keys(QStringLiteral("2000"));
        Press(); // a straight row: on to the accumulation
        Press();
        Press();
        Press(); // past the last row: the next row
        Press(); // no length: a curve
        Keys(QStringLiteral("90"));
        Press();
        Press();
        Press();
        Press();
        Press();
        Keys(QStringLiteral("2000"));
        Press();
        Keys(QStringLiteral("50"));
        Press();
        Press();
        Keys(QStringLiteral("150"));
        Press();
        Press();
        Keys(QStringLiteral("45"));
        Press();
        Keys(QStringLiteral("1000"));
        Press();
        Press();
        Press();
        Press();
        Keys(QStringLiteral("1000"));
        Press();
    }

    void TypeProject() {
        TypeRecord();
        TypeLayout();
    }

    //! The same project replayed through the data module alone, as zrncalc flexbelt does.
    std::unique_ptr<flexbelt::Tdm_flexmat> ReplayProject() {
        auto dm = std::make_unique<flexbelt::Tdm_flexmat>();
        dm->SetDataDirectory(rtl::ExeDirectory() + "data");
        dm->SetTaalComponent(&taal_);
        dm->ResetAll();
        dm->EnterText("project", "Curve line");
        dm->PickLookup("mattype", "ZRN F250 FT");
        dm->PickLookup("materiaal", "POM");
        dm->EnterText("breedte", "340");
        dm->PickLookup("c_mat_code", "S_UHMWPE");
        dm->PickLookup("g_mat_code_upper", "S_UHMWPE");
        dm->PickLookup("g_mat_code_return", "S_UHMWPE");
        dm->PickLookup("p_mat_code", "S_PET");
        dm->EnterText("product_gewicht", "20");
        dm->EnterText("matsnelheid", "30");
        dm->PickLookup("smering", "D");
        dm->PickLookup("tandwiel_grootte", "16");
        dm->EnterText("temperatuur", "20");
        dm->PickLookup("drive_type", "END");
        dm->EnterZoneText(1, "lengte", "2000");
        dm->EnterZoneText(2, "hoek", "90");
        dm->EnterZoneText(3, "lengte", "2000");
        dm->EnterZoneText(3, "accumulatie", "50");
        dm->EnterZoneText(3, "hoogteverschil", "150");
        dm->EnterZoneText(4, "hoek", "45");
        dm->EnterZoneText(4, "radius", "1000");
        dm->EnterZoneText(5, "lengte", "1000");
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
    QPointer<Tfrm_flex_mat_inv> window_;
    std::vector<TFileDialogRequest> dialogs;
    std::deque<QString> answers;

private:
    FileDialogHook previousHook_;
};

} // namespace zrn::ui::test
