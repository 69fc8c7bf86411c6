#pragma once

#include "dataset/Table.h"
#include "module/CalcModule.h"
#include "module/CurveLayout.h"

#include <optional>
#include <string>

namespace zrn::chain {

//! A stopped pass of the chain module (see module::CalculationStopped).
using module::CalculationStopped;

//! The chain module's data: its reference tables (the guide materials as three views), the
//! one input and result record `cds_invoer` of a project with its layout rows
//! (`cds_invoer_zones`, straight sections and curves from the idler to the drive), the field
//! rules, the calculation pass and the two reports.
//!
//! What always holds (besides what CalcModule guarantees):
//! - The sprocket list shows the family of the chosen chain; the curve-guide list shows the
//!   curve materials, and the KM4625 guides while a KM4625 chain is chosen.
//! - A chain that cannot run curves has no curve rows and needs no curve material.
//! - The first layout row is a straight section; a pass calculates only a layout that ends
//!   with a straight section at the drive.
//! - The calculation reads the selected rows of the lookup tables: the rows whose keys the
//!   record holds.
class Tdm_ketting : public module::CalcModule {
public:
    //! Creates the tables with the built-in start-up factors; reads nothing until
    //! `SetDataDirectory`.
    Tdm_ketting();
    ~Tdm_ketting() override;

    // ---- reference tables (file in the data directory), in the order they are read ----

    ds::Table cds_ketting_materiaal{
        "cds_ketting_materiaal"};                       //!< chain materials, "k_materiaal.xml"
    ds::Table cds_ketting{"cds_ketting"};               //!< chain types, "ketting.XML"
    ds::Table cds_prod_materiaal{"cds_prod_materiaal"}; //!< product materials
    ds::Table cds_geleiding_materiaal_upper{
        "cds_geleiding_materiaal_upper"}; //!< upper-run guides (`ind_ket_upper`)
    ds::Table cds_geleiding_materiaal_return{
        "cds_geleiding_materiaal_return"}; //!< return-run guides (`ind_ket_return`)
    ds::Table cds_geleiding_materiaal_curve{
        "cds_geleiding_materiaal_curve"}; //!< curve guides (`ind_ket_curve`, KM4625 guides)
    ds::Table cds_smering{"cds_smering"}; //!< lubrication, "smering.xml"
    ds::Table cds_kettype_tandwiel{
        "cds_kettype_tandwiel"};              //!< sprockets, "k_tandwiel.xml", by teeth
    ds::Table cds_pv_limiet{"cds_pv_limiet"}; //!< PV limits, "k_pv_limiet.xml"
    ds::Table cds_snelheid{"cds_snelheid"};   //!< speed limits, "k_snelheid.xml"
    ds::Table cds_wrijving{"cds_wrijving"};   //!< friction, "wrijving.xml" (fields from the file)
    ds::Table cds_opstart{"cds_opstart"};     //!< start-up factors, "k_opstartfactor.xml"

    //! The layout rows of the record.
    ds::Table& cds_invoer_zones;

    // ---- operations of the module ----

    //! True when the chosen chain cannot run curves (its `ketcode` holds an "R").
    bool IsStraightChain() const;
    //! The occupation of a row carrying round products close-packed across all tracks, as a
    //! whole percentage of one lane per track; nothing while the tracks, the chain or the
    //! product diameter do not allow one.
    std::optional<int> DefaultOccupation() const;
    //! Deletes every curve row and numbers the rest from 1.
    void RemoveCurveZones();
    //! The layout rules (row kinds, labels, read-only cells).
    module::TCurveLayout& Layout() { return layout_; }

    // ---- calculation ----

    void Calculate() override;
    //! Walks the layout: the pull, lengths, product counts, PV value and the speed or
    //! products per hour set by the bottleneck row.
    void ChainPull();
    //! Writes the warnings, recommendations and PV information.
    void CheckLimits();
    //! The advice of a curve material whose PV limit was exceeded: when the material `code`
    //! (without "S_") holds the PV value `pv` on the chosen chain, the advice `text` is added
    //! to `advices` and the answer is true. The PV-limit table stays on its row.
    bool TryCurveMaterial(const std::string& code, const std::string& text, double pv,
                          std::vector<std::string>& advices);
    //! The load warning key for a continuous load of r % and a start-up load of rs % ("" for
    //! none); a dry steel chain is warned from 40 % on.
    static std::string LoadWarningKey(double r, double rs, bool drySteelChain);
    //! The PV warning key for a PV value against its limit ("" for none).
    static std::string PvWarningKey(double pv, double maxPv);
    //! The `index` of the layout row that set the flow in the last pass (0: none).
    long long BottleneckIndex() const { return bottleneckIndex_; }

    // ---- the range ----

    //! Chain type, sprocket of its family.
    std::vector<module::CandidateChoice> CandidateChoices() const override;
    //! Continuous and start-up load, torque, motor power and the PV value.
    std::vector<module::CandidateColumn> CandidateColumns() const override;

    // ---- reports ----

    std::string BuildTextReport() override;
    std::string BuildColumnarLine(bool withHeader) override;

    //! `invoer_warning`: which required field blocks the calculation.
    std::string InputWarningField() const override { return "invoer_warning"; }

protected:
    //! A chain that cannot run curves is no candidate for a layout with curves.
    bool CandidateRowAllowed(const std::string& field) override;
    bool ReadyToCalculate() const override;
    void PrepareInput() override;
    void InputBlocked(ds::Field& missing) override;
    void AfterProjectRead() override;
    void AfterRecordReady() override;
    void UpdateDisplayLabels() override;
    bool LayoutRowsFixed() const override { return false; }
    std::vector<std::string> FieldsKeptOnReset() const override;

private:
    void DeclareLookups();
    void AttachLookupTexts();
    void DeclareInvoerRules();
    void DeclareZoneRules();

    void KettingChanged();
    void AantalRijenChanged();
    void ZoneFieldChanged(ds::Field& field);
    void UpdateEditableCells();
    void SelectSprocket();

    //! The chain row of the record's `ketting`, selected (false when there is none).
    bool LocateChain();
    //! True when the table's current row holds `key` in `keyField` (after positioning).
    bool Selected(ds::Table& table, const std::string& keyField, const std::string& inputField);
    void ReadFriction();

    module::TCurveLayout layout_;
    int zoneRuleDepth_ = 0;
    //! The speed as stored when the pass began (the start-up band and the PV value use it).
    double passSpeed_ = 0;
    long long bottleneckIndex_ = 0;
};

} // namespace zrn::chain
