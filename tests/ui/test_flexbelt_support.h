#pragma once

#include "test_module_window_support.h"

#include "flexbelt/d_flexmat.h"
#include "ui/flexbelt/f_flex_mat_inv.h"
#include "ui/flexbelt/f_flex_mat_uitv.h"

namespace zrn::ui::test {

//! A flexbelt input window on the delivered data and language files, in English and metric
//! units, shown and active; file dialogs are answered from a queue (an empty queue cancels).
class FlexbeltWindowTest : public CurveWindowTest<Tfrm_flex_mat_inv, flexbelt::Tdm_flexmat> {
protected:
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
};

} // namespace zrn::ui::test
