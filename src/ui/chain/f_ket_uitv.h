#pragma once

#include "ui/module/ModuleResultsWindow.h"

class QGroupBox;

namespace zrn::chain {
class Tdm_ketting;
}

namespace zrn::ui {

class TDBMemo;

//! The chain results window: the friction coefficients, loads, drive figures, lengths and
//! product count of the current chain calculation with their labels and units, the remarks
//! and recommendations, and the report commands. It shows the input record of its input
//! window's module, so every recalculation shows at once.
//!
//! What always holds: the PV information under the recommendations is hidden until Ctrl+P
//! is pressed in the recommendations, and hidden again by the next Ctrl+P.
class Tfrm_ket_uitv : public ModuleResultsWindow {
    Q_OBJECT
public:
    explicit Tfrm_ket_uitv(QWidget* parent = nullptr);
    ~Tfrm_ket_uitv() override;

    //! The chain module shown, or null.
    chain::Tdm_ketting* DataModule() const;

    // ---- components ----

    QGroupBox* grp_friction = nullptr;        //!< "S_COEFFICIENT_OF_FRICTION"
    QGroupBox* grp_results = nullptr;         //!< "S_CHAIN_CALCULATION_RESULTS"
    QGroupBox* grp_remarks = nullptr;         //!< "S_REMARKS"
    QGroupBox* grp_recommendations = nullptr; //!< "S_RECOMMENDATIONS"
    TDBMemo* mem_warning = nullptr;           //!< the warnings
    TDBMemo* mem_aanbeveling = nullptr;       //!< the recommendations
    TDBMemo* dbt_pv = nullptr;                //!< the PV information (hidden)

protected:
    void ModuleChanged() override;
    void Relabel(lang::ITaalSubject& subject) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    QWidget* BuildFrictionGroup();
    QWidget* BuildResultsGroup();
    QWidget* BuildRemarksGroup();
    QWidget* BuildRecommendationsGroup();
};

} // namespace zrn::ui
