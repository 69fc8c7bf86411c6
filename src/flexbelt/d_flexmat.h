#pragma once

#include "dataset/Table.h"
#include "module/CalcModule.h"
#include "module/CurveLayout.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zrn::flexbelt {

//! A stopped pass of the flexbelt module (see module::CalculationStopped).
using module::CalculationStopped;

//! The flexbelt module's data: its reference tables (the guide materials as three views),
//! the one input and result record `cds_invoer` of a project with its layout rows
//! (`cds_invoer_zones`, straight sections and curves from the idler to the drive), the field
//! rules, the calculation pass and the two reports.
//!
//! What always holds (besides what CalcModule guarantees):
//! - The belt rows shown are those of the chosen belt type, the sprockets those of its
//!   series; the radius table stands on the band of the chosen width.
//! - A stored width is a whole number of 17 mm modules (within 1 %), between the belt row's
//!   smallest width and its largest for the layout (curves allow less than straights).
//! - No curve is tighter than the width times the radius factor of the width band.
//! - The first layout row is a straight section; a pass calculates only a layout that ends
//!   with a straight section at the drive.
//! - The calculation reads the selected rows of the lookup tables: the rows whose keys the
//!   record holds (the first drive type when none is chosen).
class Tdm_flexmat : public module::CalcModule {
public:
    //! Creates the tables; reads nothing until `SetDataDirectory`.
    Tdm_flexmat();
    ~Tdm_flexmat() override;

    //! Pulls are summed in kilograms-force and turned into newtons with this.
    static constexpr double kGravity = 9.81;
    //! Width module of the belt, mm: a width is a whole number of them.
    static constexpr double kWidthModule = 17.0;
    //! A layout holds fewer rows than this.
    static constexpr int kMaxZones = 250;

    // ---- reference tables (file in the data directory), in the order they are read ----

    ds::Table cds_flexmattype{"cds_flexmattype"};       //!< belt types, "f_flexmattype.XML"
    ds::Table cds_flexmat{"cds_flexmat"};               //!< belt rows of the chosen type
    ds::Table cds_prod_materiaal{"cds_prod_materiaal"}; //!< product materials
    ds::Table cds_geleiding_materiaal_upper{
        "cds_geleiding_materiaal_upper"}; //!< upper-run guides (`ind_flex_upper`)
    ds::Table cds_geleiding_materiaal_return{
        "cds_geleiding_materiaal_return"}; //!< return-run guides (`ind_flex_return`)
    ds::Table cds_geleiding_materiaal_curve{
        "cds_geleiding_materiaal_curve"}; //!< curve guides (`ind_flex_curve`)
    ds::Table cds_smering{"cds_smering"}; //!< lubrication, "smering.xml"
    ds::Table cds_matserie_tandwiel{
        "cds_matserie_tandwiel"};               //!< sprockets of the chosen series, by teeth
    ds::Table cds_drive_type{"cds_drive_type"}; //!< drive types, "f_drivetype.XML"
    ds::Table cds_matafstand{"cds_matafstand"}; //!< sprocket spacing (read, not used)
    ds::Table cds_radiusbreedte_verh{
        "cds_radiusbreedte_verh"};          //!< radius factors by series and width band
    ds::Table cds_wrijving{"cds_wrijving"}; //!< friction, "wrijving.xml" (fields from the file)

    //! The layout rows of the record.
    ds::Table& cds_invoer_zones;

    // ---- rules ----

    //! The belt-type rule: filters the belt rows and sprockets to the chosen type and series,
    //! applies the width rules to the width held, and recalculates.
    void cds_invoermattypeChange();
    //! The radius factor F of the chosen series and width: smallest inner radius = F x width
    //! (0 when no band holds the width).
    double RadiusFactor() const { return radiusFactor_; }
    //! The largest width the layout allows with the chosen belt row: the straight-only
    //! maximum without curves, the curve maximum with; nothing without a belt row.
    std::optional<double> MaxWidth();
    //! The layout rules (row kinds, labels, read-only cells).
    module::TCurveLayout& Layout() { return layout_; }

    // ---- calculation ----

    void Calculate() override;
    //! The layout walk: `PullTable`, the curve and straight loads and the lengths.
    void FlexbeltPull();
    //! The warnings and recommendations.
    void CheckLimits();
    //! The speed/load diagram: `uit_PVwaarde`, `uit_PVText`; true when the limit is exceeded.
    bool CheckPVLimit();
    //! The allowed curve pull of the chosen belt row for the width held, N.
    double MaxCurveLoad();
    //! True when the last layout row is a straight section (false for an empty layout).
    bool LastZoneIsStraight() const { return layout_.LastRowIsStraight(); }
    //! True when no layout row has an angle.
    bool LayoutHasNoCurves() const;
    //! The pulls of the last pass in kilograms-force: entry 0 is 0, entries 1..N the return
    //! run from the drive back to the idler, N+1..2N the carrying run from the idler.
    const std::array<double, 2 * kMaxZones + 1>& PullTable() const { return pullTable_; }

    // ---- the range ----

    //! Belt type, material of that type, sprocket of its series.
    std::vector<module::CandidateChoice> CandidateChoices() const override;
    //! Straight and curve load, torque, motor power and the speed the PV diagram allows.
    std::vector<module::CandidateColumn> CandidateColumns() const override;

    // ---- reports ----

    std::string BuildTextReport() override;
    std::string BuildColumnarLine(bool withHeader) override;

protected:
    bool ReadyToCalculate() const override;
    void PrepareInput() override;
    ds::Field* CheckModuleInput() override;
    void AfterProjectRead() override;
    void AfterRecordReady() override;
    void UpdateDisplayLabels() override;
    void AfterZonesCleared() override;
    bool LayoutRowsFixed() const override { return false; }

private:
    void DeclareLookups();
    void DeclareInvoerRules();
    void DeclareZoneRules();

    // rules
    void BreedteSetText(ds::Field& field, const std::string& text);
    void BreedteValidate(const ds::Field& field);
    void ClampWidth();
    void BreedteChanged();
    void TemperatuurValidate(const ds::Field& field);
    void ZoneFieldChanged(ds::Field& field);
    void RadiusValidate(const ds::Field& field) const;
    void UpdateEditableCells();
    void SelectSprocket();
    //! Sets the filters of the belt rows, sprockets and radius bands to the record's belt
    //! type, its series and the width, and works out the radius factor.
    void ApplyFilters();
    //! The width in the current unit system and the width module in it.
    double Shown(double metric, const std::string& unit) const;

    // selected rows
    //! Moves the belt row table to the chosen belt (false when the type has no such row).
    bool LocateBelt();
    //! True when the table's current row holds the record's `inputField` in `keyField`.
    bool Selected(ds::Table& table, const std::string& keyField,
                  const std::string& inputField) const;
    //! A number of the chosen belt row.
    double Belt(const char* name) const;
    //! The chosen belt row's value, or nothing without one.
    std::optional<double> BeltValue(const char* name);
    //! The selected drive-type row: the chosen one, or the first when none is chosen.
    void SelectDriveType();
    void ReadFriction();
    //! Stops the pass when a reference value the formulas divide by is not above 0.
    void RequirePositive(double value, const std::string& what) const;
    //! Stops the pass when the two ends of a line of the belt row coincide.
    void RequireSpan(double low, double high, const std::string& what) const;

    module::TCurveLayout layout_;
    std::string beltTypeKey_;  //!< belt rows shown: those of this type
    std::string seriesKey_;    //!< sprockets and radius bands shown: those of this series
    long long widthKey_ = 0;   //!< radius band shown: the one holding this width (whole mm)
    std::string ruleBeltType_; //!< the belt type the belt-type rule last filtered on
    std::string ruleSeries_;   //!< the series the belt-type rule last filtered on
    double radiusFactor_ = 0;
    int zoneRuleDepth_ = 0;
    std::array<double, 2 * kMaxZones + 1> pullTable_{};
};

} // namespace zrn::flexbelt
