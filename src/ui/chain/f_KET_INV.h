#pragma once

#include "ui/module/ModuleInputWindow.h"

#include <memory>

class QGroupBox;
class QLabel;

namespace zrn::chain {
class Tdm_ketting;
}

namespace zrn::ui {

class CurveLayoutGrid;
class FieldWatcher;
class FrictionOverrides;
class TDBEdit;
class TDBLookupComboBox;
class TTaalLabel;
class Tfrm_ket_uitv;

//! The chain input window: the chain and its guide materials, the product and the conveyor
//! on the left, the layout of straights and curves from the idler to the drive on the right.
//! Every control is bound to the input record of the window's own chain module (the layout
//! grid to its layout rows), so each entry goes straight into the record, where the field
//! rules and the calculation react. The frame (ModuleInputWindow) holds the commands, menus,
//! caption and results window; this window adds the chain's form and its rules: the curve
//! list of a chain that runs no curves, the typed coefficients of other materials and the
//! products per hour that lead the speed.
class TFrm_Ket_Invoer : public ModuleInputWindow {
    Q_OBJECT
public:
    //! Builds the window, creates its chain module on the data directory "data" beside the
    //! program and binds every control. A data directory that cannot be read is shown in a
    //! message box; the window then shows an empty form.
    explicit TFrm_Ket_Invoer(QWidget* parent = nullptr);
    ~TFrm_Ket_Invoer() override;

    //! The window's data module.
    chain::Tdm_ketting& DataModule() const;
    //! The results window, created and wired on first use.
    Tfrm_ket_uitv& ResultsWindow();
    //! The results window if it exists, else null.
    Tfrm_ket_uitv* ExistingResultsWindow() const;

    //! Shows exactly the coefficient edits of the other materials chosen.
    void UpdateFrictionEdits();

    // ---- components ----

    TDBEdit* ebProject = nullptr;                //!< project
    TDBLookupComboBox* cbChaintype = nullptr;    //!< chain type
    TDBEdit* ebWidth = nullptr;                  //!< chain width (from the chain)
    TDBEdit* ebMaterial = nullptr;               //!< chain material (from the chain)
    TDBLookupComboBox* cbCurve = nullptr;        //!< curve guide material
    TDBLookupComboBox* cbUpper = nullptr;        //!< upper-run guide material
    TDBLookupComboBox* cbReturn = nullptr;       //!< return-run guide material
    TDBLookupComboBox* cbProduct = nullptr;      //!< product material
    TDBEdit* edt_frc_mat_code_curve = nullptr;   //!< typed curve coefficient
    TDBEdit* edt_frc_mat_code_upper = nullptr;   //!< typed upper-run coefficient
    TDBEdit* edt_frc_mat_code_return = nullptr;  //!< typed return-run coefficient
    TDBEdit* edt_frc_mat_code_product = nullptr; //!< typed product coefficient
    TTaalLabel* lbl_friction = nullptr;          //!< over the typed coefficients
    TDBEdit* ebProdperhour = nullptr;            //!< products per hour
    TDBEdit* ebSpeed = nullptr;                  //!< chain speed
    TDBLookupComboBox* cbSmering = nullptr;      //!< lubrication
    TDBEdit* ebTracks = nullptr;                 //!< number of tracks
    TDBLookupComboBox* cbSprocket = nullptr;     //!< sprocket
    TDBEdit* ebProddiameter = nullptr;           //!< product diameter
    TDBEdit* ebProdweight = nullptr;             //!< product weight
    TDBEdit* ebHeight = nullptr;                 //!< height difference
    CurveLayoutGrid* grd_layout = nullptr;       //!< the layout rows

    QGroupBox* grp_chain = nullptr;   //!< "S_CHAIN_AND_MATERIAL_SPECIF"
    QGroupBox* grp_product = nullptr; //!< "S_PRODUCT_DETAILS_AND_CONVE"
    QGroupBox* grp_layout = nullptr;  //!< "S_CONVEYOR_LAYOUT_FROM_IDLER"

protected:
    ModuleResultsWindow* CreateResultsWindow() override;
    void Relabel(lang::ITaalSubject& subject) override;
    void ProjectReplaced() override;

private:
    QWidget* BuildForm();
    QWidget* BuildChainGroup();
    QWidget* BuildProductGroup();
    QWidget* BuildLayoutGroup();
    void SetTabOrder();
    void BindControls();

    void FieldChanged(const std::string& fieldName);
    void UpdateCurveList();
    void ProductsPerHourTyped();

    std::unique_ptr<FrictionOverrides> overrides_;
    std::unique_ptr<FieldWatcher> watcher_;
};

} // namespace zrn::ui
