#pragma once

#include "ui/module/ModuleResultsWindow.h"

class QGroupBox;

namespace zrn::chain {
class Tdm_ketting;
}

namespace zrn::ui {

//! The chain results window: the friction coefficients, loads, drive figures, lengths and
//! product count of the current chain calculation with their labels and units, the remarks
//! and recommendations (with the PV information under them, shown by Ctrl+P), and the report
//! commands. It shows the input record of its input window's module, so every recalculation
//! shows at once.
class Tfrm_ket_uitv : public ModuleResultsWindow {
    Q_OBJECT
public:
    explicit Tfrm_ket_uitv(QWidget* parent = nullptr);
    ~Tfrm_ket_uitv() override;

    //! The chain module shown, or null.
    chain::Tdm_ketting* DataModule() const;

    // ---- components ----

    QGroupBox* grp_friction = nullptr; //!< "S_COEFFICIENT_OF_FRICTION"
    QGroupBox* grp_results = nullptr;  //!< "S_CHAIN_CALCULATION_RESULTS"

protected:
    void Relabel(lang::ITaalSubject& subject) override;

private:
    void BuildForm();
    QWidget* BuildFrictionGroup();
    QWidget* BuildResultsGroup();
};

} // namespace zrn::ui
