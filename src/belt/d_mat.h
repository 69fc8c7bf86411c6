#pragma once

#include "belt/MatFormules.h"
#include "dataset/Table.h"
#include "lang/MetricField.h"
#include "module/CalcModule.h"

#include <string>

namespace zrn::lang {
class TTaalComponent;
}

namespace zrn::belt {

//! A stopped pass of the belt module (see module::CalculationStopped).
using module::CalculationStopped;

//! The belt module's data: its reference tables, the one input and result record
//! `cds_invoer` of the project with its ten layout rows (`cds_invoer_zones`, temperature
//! zones) and ten load rows (`cds_load_zones`), the field rules that fire on single changes,
//! and the calculation that fills the result fields after every input change.
//!
//! What always holds:
//! - Quantities with a unit code are `lang::TMetricField`s and stored metric; the
//!   calculation reads and writes the metric value.
//! - The input record stays in edit mode (it is put back into edit after every post).
//! - `cds_invoer_zones` and `cds_load_zones` are the detail tables of `cds_invoer`'s nested
//!   fields `zones` and `load_table`: the same objects for the module's whole life, ordered
//!   by `index`, so bindings survive `ResetAll` and `LoadProject`.
//! - A change of an input field runs: its validation rule, the store, the calculation hook
//!   (`cds_invoerCalcFields`), its change rule, then the notification of bound views. A pass
//!   that stops (CalculationStopped) does not skip the change rule: the error is raised from
//!   the field change once the rule has run.
//! - No pass stores an infinite or undefined number.
//!
//! Lookup rows: the calculation, the rules and the reports read the current rows of the
//! reference tables. `PickLookup` moves the list table to the chosen row before it writes
//! the key (as the input window's lookup boxes do), and every pass first positions each
//! lookup table on the row that matches the record (`PositionLookupRows`).
class Tdm_mat : public module::CalcModule {
public:
    //! Creates the tables and the formula record (DataModuleCreate); reads nothing until
    //! `SetDataDirectory`.
    Tdm_mat();
    //! Detaches from the language service and frees the formula record (DataModuleDestroy).
    ~Tdm_mat() override;

    // ---- reference tables (file in the data directory) ----

    ds::Table cds_mat{"cds_mat"}; //!< belt types, "mat.xml"
    ds::Table cds_matserie_tandwiel{
        "cds_matserie_tandwiel"};                         //!< sprockets, "matserie_tandwiel.xml"
    ds::Table cds_matserie_boring{"cds_matserie_boring"}; //!< bores, "tandwiel.xml"
    ds::Table cds_temp_corr{"cds_temp_corr"}; //!< strength by temperature, "temp_corr_factor.xml"
    ds::Table cds_prod_materiaal{
        "cds_prod_materiaal"}; //!< product materials, "product_materiaal.xml"
    ds::Table cds_geleiding_materiaal{
        "cds_geleiding_materiaal"}; //!< wearstrips, "geleiding_materiaal.xml" (filtered on ind_mat)
    ds::Table cds_support{"cds_support"};       //!< support types, "support.xml"
    ds::Table cds_smering{"cds_smering"};       //!< lubrication, "smering.xml"
    ds::Table cds_wrijving{"cds_wrijving"};     //!< friction, "wrijving.xml" (fields from the file)
    ds::Table cds_opstart{"cds_opstart"};       //!< start-up factors, "opstartfactor.xml"
    ds::Table cds_matafstand{"cds_matafstand"}; //!< wheel spacing, "mat_wielafstand.xml"
    ds::Table cds_mat_snelheid{"cds_mat_snelheid"}; //!< speed limits, "mat_snelheid.xml"

    // ---- the project ----

    //! The ten layout rows (`index`, `lengte`, `temp`) of the record; aggregate `SomLengte`.
    ds::Table& cds_invoer_zones;
    //! The ten load rows (`index`, `strength`, `continue`, `continue_perc`, `startup`,
    //! `startup_perc`); aggregates `max_continue`, `max_startup` (live only during a pass).
    ds::Table& cds_load_zones;

    // ---- properties ----

    //! The formula record of the calculation.
    TMatdata& Matdata() { return matdata_; }
    //! The formula record of the calculation.
    const TMatdata& Matdata() const { return matdata_; }

    // ---- operations of the module ----

    //! Keeps the current layout row's temperature within the belt type's range (20 °C for an
    //! empty zone in use); only while the layout rows are being edited.
    void ClampZoneTemperature();

    // ---- calculation ----

    //! The calculation pass; throws CalculationStopped when it cannot finish.
    void Calculate() override;
    //! Fills the load rows of the zones in use and empties the others.
    void CalculateLoadZones();
    //! Numbers of drive sprockets and idler wheels (`uit_aandrijf_wielen`,
    //! `uit_retour_wielen`).
    void BerekenAantalWielen();
    //! Wheels needed across the width for a series at a load ratio (pull / strength).
    int ZoekAantalWielenperAfstand(int series, double ratio);
    //! Writes the warnings of the calculation into `uit_warning`.
    void CheckLimits();

    // ---- the range ----

    //! Belt type, sprocket of its series, bore of that sprocket.
    std::vector<module::CandidateChoice> CandidateChoices() const override;
    //! The highest continuous and start-up load of the zones, torque and motor power.
    std::vector<module::CandidateColumn> CandidateColumns() const override;

    // ---- reports (built in MatRapport*.cpp) ----

    //! The text report of the current state, lines ended by CR LF.
    std::string BuildTextReport() override;
    //! The columnar line (after the five header lines when asked), lines ended by CR LF.
    std::string BuildColumnarLine(bool withHeader) override;

    // ---- working values and flags ----

    //! Strength of zone 1 in the last pass, N/m.
    double StrengthFirstZone() const { return strengthFirst_; }
    //! Strength of the last zone in use in the last pass, N/m.
    double StrengthLastZone() const { return strengthLast_; }
    //! Drive sprockets computed by the last pass.
    int DriveWheelCount() const { return driveWheels_; }
    //! Idler wheels computed by the last pass.
    int IdlerWheelCount() const { return idlerWheels_; }
    //! `uit_invoerwarning`: why the zones block the calculation.
    std::string InputWarningField() const override;
    //! True between the validation of a typed load and the load's change rule.
    bool LoadTyped() const { return loadTyped_; }

protected:
    ds::Field* CheckModuleInput() override;
    bool ReadyToCalculate() const override;
    void BeginPass() override;
    void EndPass() override;
    void AfterProjectRead() override;
    void AfterRecordReady() override;
    void UpdateDisplayLabels() override;
    std::vector<std::string> ClearedZoneFields() const override;

private:
    void AttachLookupTexts();
    void DeclareLookups();
    void DeclareInvoerRules();
    void DeclareZoneRules();
    int ZonesInUse() const;

    void MattypeChanged();
    void TandwielGrootteChanged();
    void LengteChanged();
    void BreedteChanged();
    void LoadFieldChanged(ds::Field& field);
    void TempZonesChanged();
    void ZonesAfterScroll();
    void UpdateZoneReadOnly();
    void ZoneValueChanged();
    void ResetLoadSwitch();
    void SyncBeltRow();

    void ReadFriction();
    bool FrictionValue(const std::string& code, const std::string& column, ds::Value& value);

    TMatdata matdata_;

    double strengthFirst_ = 0;
    double strengthLast_ = 0;
    int driveWheels_ = 0;
    int idlerWheels_ = 0;

    bool zonesPosting_ = false;
    bool clamping_ = false;
    bool loadTyped_ = false;
};

} // namespace zrn::belt
