#pragma once

#include "ui/module/ModuleInputWindow.h"

#include <memory>

class QGroupBox;
class QLabel;

namespace zrn::flexbelt {
class Tdm_flexmat;
}

namespace zrn::ui {

class CurveLayoutGrid;
class FieldWatcher;
class FrictionOverrides;
class TDBEdit;
class TDBLookupComboBox;
class TTaalLabel;
class Tfrm_flex_mat_uitv;

//! The flexbelt input window: the belt and its guide materials, the product and the conveyor
//! on the left, the layout of straights and curves from the idler to the drive on the right.
//! Every control is bound to the input record of the window's own flexbelt module (the layout
//! grid to its layout rows), so each entry goes straight into the record, where the field
//! rules and the calculation react. The frame (ModuleInputWindow) holds the commands, menus,
//! caption and results window; this window adds the flexbelt's form and its rules: the typed
//! coefficients of other materials, the notice of a belt too wide for curves, and a layout
//! that is only started once the rest of the input is complete.
//!
//! What always holds: the straight-only notice is shown exactly while the width exceeds the
//! largest width the chosen belt runs in curves.
class Tfrm_flex_mat_inv : public ModuleInputWindow {
    Q_OBJECT
public:
    //! Builds the window, creates its flexbelt module on the data directory "data" beside the
    //! program and binds every control. A data directory that cannot be read is shown in a
    //! message box; the window then shows an empty form.
    explicit Tfrm_flex_mat_inv(QWidget* parent = nullptr);
    ~Tfrm_flex_mat_inv() override;

    //! The window's data module.
    flexbelt::Tdm_flexmat& DataModule() const;
    //! The results window, created and wired on first use.
    Tfrm_flex_mat_uitv& ResultsWindow();
    //! The results window if it exists, else null.
    Tfrm_flex_mat_uitv* ExistingResultsWindow() const;

    //! Shows exactly the coefficient edits of the other materials chosen.
    void UpdateFrictionEdits();
    //! True when the width held exceeds the largest width of the chosen belt in curves.
    bool TooWideForCurves() const;

    // ---- components ----

    TDBEdit* edt_project = nullptr;              //!< project
    TDBLookupComboBox* cbx_mat = nullptr;        //!< belt type
    TDBLookupComboBox* dbl_materiaal = nullptr;  //!< belt material
    TDBEdit* Edit3 = nullptr;                    //!< belt width
    TDBLookupComboBox* cbCurve = nullptr;        //!< curve guide material
    TDBLookupComboBox* cbUpper = nullptr;        //!< upper-run guide material
    TDBLookupComboBox* cbReturn = nullptr;       //!< return-run guide material
    TDBLookupComboBox* cbProduct = nullptr;      //!< product material
    TDBEdit* edt_frc_mat_code_curve = nullptr;   //!< typed curve coefficient
    TDBEdit* edt_frc_mat_code_upper = nullptr;   //!< typed upper-run coefficient
    TDBEdit* edt_frc_mat_code_return = nullptr;  //!< typed return-run coefficient
    TDBEdit* edt_frc_mat_code_product = nullptr; //!< typed product coefficient
    TTaalLabel* lbl_friction = nullptr;          //!< over the typed coefficients
    TDBEdit* ebProductWeight = nullptr;          //!< product weight per metre
    TDBEdit* ebSpeed = nullptr;                  //!< belt speed
    TDBLookupComboBox* cbSmering = nullptr;      //!< lubrication
    TDBLookupComboBox* cbSprocket = nullptr;     //!< sprocket
    TDBEdit* Edit2 = nullptr;                    //!< temperature
    TDBLookupComboBox* ComboBox1 = nullptr;      //!< drive type
    QLabel* lblBreedteText = nullptr;            //!< "S_STRAIGHT_ONLY", bold red
    CurveLayoutGrid* grd_layout = nullptr;       //!< the layout rows

    QGroupBox* grp_belt = nullptr;    //!< "S_BELT_SPECIFICATION"
    QGroupBox* grp_product = nullptr; //!< "S_PRODUCT_DETAILS_AND_CONVE"
    QGroupBox* grp_layout = nullptr;  //!< "S_CONVEYOR_LAYOUT_FROM_IDLER"

protected:
    ModuleResultsWindow* CreateResultsWindow() override;
    void Relabel(lang::ITaalSubject& subject) override;
    void ProjectReplaced() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildForm();
    QWidget* BuildBeltGroup();
    QWidget* BuildProductGroup();
    QWidget* BuildLayoutGroup();
    void SetTabOrder();
    void BindControls();

    bool MayStartLayout();
    void UpdateWidthNotice();

    std::unique_ptr<FrictionOverrides> overrides_;
    std::unique_ptr<FieldWatcher> watcher_;
};

} // namespace zrn::ui
