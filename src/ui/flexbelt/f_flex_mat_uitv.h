#pragma once

#include "ui/module/ModuleResultsWindow.h"

class QGroupBox;

namespace zrn::flexbelt {
class Tdm_flexmat;
}

namespace zrn::ui {

class TDBMemo;

//! The flexbelt results window: the allowed and calculated loads in the curves and on the
//! straights, the drive figures, lengths, thermal expansion and sprocket counts of the current
//! flexbelt calculation with their labels and units, the coefficients of friction used, the
//! remarks and recommendations, and the report commands. It shows the input record of its
//! input window's module, so every recalculation shows at once.
//!
//! What always holds: the speed/load lines under the recommendations are hidden until Ctrl+P
//! is pressed in the recommendations, and hidden again by the next Ctrl+P.
class Tfrm_flex_mat_uitv : public ModuleResultsWindow {
    Q_OBJECT
public:
    explicit Tfrm_flex_mat_uitv(QWidget* parent = nullptr);
    ~Tfrm_flex_mat_uitv() override;

    //! The flexbelt module shown, or null.
    flexbelt::Tdm_flexmat* DataModule() const;

    // ---- components ----

    QGroupBox* grp_results = nullptr;         //!< "S_BELT_CALCULATION_RESULTS"
    QGroupBox* grp_friction = nullptr;        //!< "S_COEFFICIENT_OF_FRICTION"
    QGroupBox* grp_remarks = nullptr;         //!< "S_REMARKS"
    QGroupBox* grp_recommendations = nullptr; //!< "S_RECOMMENDATIONS"
    TDBMemo* mem_warning = nullptr;           //!< the warnings
    TDBMemo* mem_aanbeveling = nullptr;       //!< the recommendations
    TDBMemo* dbt_pv = nullptr;                //!< the speed/load lines (hidden)

protected:
    void ModuleChanged() override;
    void Relabel(lang::ITaalSubject& subject) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    QWidget* BuildResultsGroup();
    QWidget* BuildFrictionGroup();
    QWidget* BuildRemarksGroup();
    QWidget* BuildRecommendationsGroup();
};

} // namespace zrn::ui
