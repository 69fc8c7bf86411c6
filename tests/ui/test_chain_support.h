#pragma once

#include "test_module_window_support.h"

#include "chain/d_ketting.h"
#include "ui/chain/f_KET_INV.h"
#include "ui/chain/f_ket_uitv.h"

namespace zrn::ui::test {

//! A chain input window on the delivered data and language files, in English and metric
//! units, shown and active; file dialogs are answered from a queue (an empty queue cancels).
class ChainWindowTest : public CurveWindowTest<TFrm_Ket_Invoer, chain::Tdm_ketting> {
protected:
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
};

} // namespace zrn::ui::test
