#pragma once

#include "ui/module/ModuleResultsWindow.h"

class QGroupBox;

namespace zrn::flexbelt {
class Tdm_flexmat;
}

namespace zrn::ui {

//! The flexbelt results window: the allowed and calculated loads in the curves and on the
//! straights, the drive figures, lengths, thermal expansion and sprocket counts of the current
//! flexbelt calculation with their labels and units, the coefficients of friction used, the
//! remarks and recommendations (with the speed/load lines under them, shown by Ctrl+P), and
//! the report commands. It shows the input record of its input window's module, so every
//! recalculation shows at once.
class Tfrm_flex_mat_uitv : public ModuleResultsWindow {
    Q_OBJECT
public:
    explicit Tfrm_flex_mat_uitv(QWidget* parent = nullptr);
    ~Tfrm_flex_mat_uitv() override;

    //! The flexbelt module shown, or null.
    flexbelt::Tdm_flexmat* DataModule() const;

    // ---- components ----

    QGroupBox* grp_results = nullptr;  //!< "S_BELT_CALCULATION_RESULTS"
    QGroupBox* grp_friction = nullptr; //!< "S_COEFFICIENT_OF_FRICTION"

protected:
    void Relabel(lang::ITaalSubject& subject) override;

private:
    void BuildForm();
    QWidget* BuildResultsGroup();
    QWidget* BuildFrictionGroup();
};

} // namespace zrn::ui
