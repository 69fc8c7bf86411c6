#pragma once

#include "ui/module/ModuleInputWindow.h"

#include <memory>
#include <string>

class QGroupBox;
class QWidget;

namespace zrn::belt {
class Tdm_mat;
}

namespace zrn::ui {

class FieldWatcher;
class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;
class TDBText;
class TMat_uitvoer;
class TMatZoneGrid;

//! The belt input window: the user describes a belt conveyor in it. Every control is bound
//! to a field of the input record of the window's own data module (or to its layout rows), so
//! each entry goes straight into the record, where the field rules and the calculation react.
//! The window loads and saves projects, resets or clears the input and opens the results.
//! The frame (ModuleInputWindow) holds the commands, menus, caption and results window;
//! this window adds the belt's form and its rules for the friction panels and the load.
class TMat_Invoer : public ModuleInputWindow {
    Q_OBJECT
public:
    //! Builds the window, creates its data module on the data directory "data" beside the
    //! program and binds every control. A data directory that cannot be read is shown in a
    //! message box; the window then shows an empty form.
    explicit TMat_Invoer(QWidget* parent = nullptr);
    ~TMat_Invoer() override;

    //! The window's data module.
    belt::Tdm_mat& DataModule() const;
    //! The results window, created and wired on first use.
    TMat_uitvoer& ResultsWindow();
    //! The results window if it exists, else null.
    TMat_uitvoer* ExistingResultsWindow() const;

    // ---- components ----

    TDBEdit* Edit1 = nullptr;                   //!< project
    TDBLookupComboBox* cbx_mat = nullptr;       //!< belt type
    TDBEdit* Edit2 = nullptr;                   //!< conveyor length
    TDBEdit* Edit3 = nullptr;                   //!< belt width
    TDBLookupComboBox* cbx_product = nullptr;   //!< product material
    QWidget* pnl_frc_prod = nullptr;            //!< typed product friction, unlisted material
    TDBEdit* edt_frc_prod = nullptr;            //!< product-to-belt friction
    TDBEdit* edt_load = nullptr;                //!< product load
    TDBEdit* edt_weight = nullptr;              //!< product weight
    TDBEdit* edt_diameter = nullptr;            //!< product diameter
    TDBEdit* Edit7 = nullptr;                   //!< occupation
    TDBLookupComboBox* cbx_support = nullptr;   //!< type of support
    TDBLookupComboBox* cbx_geleiding = nullptr; //!< wearstrip material
    TDBEdit* Edit13 = nullptr;                  //!< products per hour
    TDBEdit* Edit8 = nullptr;                   //!< belt speed
    TDBLookupComboBox* cbx_smering = nullptr;   //!< lubrication
    TDBEdit* Edit9 = nullptr;                   //!< accumulation
    TDBEdit* Edit10 = nullptr;                  //!< height difference
    TDBEdit* Edit11 = nullptr;                  //!< number of temperature zones
    TDBLookupComboBox* cbx_tandwiel = nullptr;  //!< sprocket size
    TDBLookupComboBox* cbx_boring = nullptr;    //!< bore (shaft diameter)
    TDBEdit* Edit12 = nullptr;                  //!< shaft length
    TDBCheckBox* chk_centerdrive = nullptr;     //!< centre drive
    TDBText* txt_centerdrive = nullptr;         //!< the centre drive in words
    QWidget* pnl_frc_geleiding = nullptr;       //!< typed wearstrip friction, unlisted material
    TDBEdit* edt_frc_geleiding = nullptr;       //!< belt-to-wearstrip friction
    TMatZoneGrid* grd_zones = nullptr;          //!< the temperature zones
    TDBText* txt_invoerwarning = nullptr;       //!< why the zones block the calculation

    QGroupBox* grp_belt = nullptr;     //!< "S_BELT_SPECIFICATION"
    QGroupBox* grp_product = nullptr;  //!< "S_PRODUCT_SPECIFICATION"
    QGroupBox* grp_conveyor = nullptr; //!< "S_CONVEYOR_SPECIFICATION"
    QGroupBox* grp_zones = nullptr;    //!< "S_TEMPERATURE_ZONES"

protected:
    ModuleResultsWindow* CreateResultsWindow() override;
    void Relabel(lang::ITaalSubject& subject) override;
    void ProjectReplaced() override;

private:
    QWidget* BuildForm();
    QWidget* BuildBeltGroup();
    QWidget* BuildProductGroup();
    QWidget* BuildConveyorGroup();
    QWidget* BuildZonesGroup();
    void SetTabOrder();
    void BindControls();

    void MaterialChanged(const std::string& fieldName);
    void LoadTyped();
    void SyncFrictionPanels();
    bool IsOtherMaterial(const std::string& fieldName) const;
    QWidget* FrictionPanel(const std::string& fieldName) const;
    TDBEdit* FrictionEdit(const std::string& fieldName) const;

    //! Follows the chosen materials for the friction panels.
    std::unique_ptr<FieldWatcher> watcher_;
};

} // namespace zrn::ui
