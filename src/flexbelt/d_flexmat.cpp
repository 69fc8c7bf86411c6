/*
 * Defines the flexbelt module's data: the constructor declares the fields of every table,
 * registers each table with its file, sets the texts shown for keys, and then adds the lookups and
 * field rules. The remaining methods are hooks the base CalcModule calls. After a project is read,
 * they re-run the belt-type rule and select the sprocket. When a record is ready, they move to the
 * first layout row. After the layout is cleared, they recalculate. The candidate lists name the
 * inputs and results used for a range of alternatives.
 */
#include "flexbelt/d_flexmat.h"

#include "flexbelt/FlexTables.h"
#include "lang/TaalComponent.h"
#include "module/FieldValues.h"
#include "module/GuideMaterials.h"
#include "module/SharedTables.h"

namespace zrn::flexbelt {

// Member order matters here. `cds_invoer_zones` is bound to the table DeclareInvoer returns, so
// the base's `cds_invoer` must already exist. `layout_` is declared after `cds_invoer_zones`, so
// it receives the bound table.
Tdm_flexmat::Tdm_flexmat()
    : CalcModule("f_matinvoer.xml", "S_NOT_A_FLEXBELT_FILE", "layout row"),
      cds_invoer_zones(tables::DeclareInvoer(cds_invoer)), layout_(cds_invoer_zones) {
    tables::DeclareBeltTypes(cds_flexmattype);
    tables::DeclareBelts(cds_flexmat);
    module::DeclareProductMaterials(cds_prod_materiaal);
    module::DeclareGuideMaterialView(cds_geleiding_materiaal_upper, 20);
    module::DeclareGuideMaterialView(cds_geleiding_materiaal_return, 20);
    module::DeclareGuideMaterialView(cds_geleiding_materiaal_curve, 50);
    module::DeclareLubrication(cds_smering);
    tables::DeclareSprockets(cds_matserie_tandwiel);
    tables::DeclareDriveTypes(cds_drive_type);
    tables::DeclareWheelSpacing(cds_matafstand);
    tables::DeclareRadiusRatios(cds_radiusbreedte_verh);

    // All three views read the same file and are filtered on different indicator fields. This
    // yields separate upper, return and curve guide lists.
    module::FilterGuideMaterialView(cds_geleiding_materiaal_upper, "ind_flex_upper");
    module::FilterGuideMaterialView(cds_geleiding_materiaal_return, "ind_flex_return");
    module::FilterGuideMaterialView(cds_geleiding_materiaal_curve, "ind_flex_curve");

    SetLayoutRows(cds_invoer_zones);
    AddTable(cds_flexmattype, "f_flexmattype.XML");
    // The belt rows, sprockets and radius bands follow the record (ApplyFilters).
    AddTable(cds_flexmat, "f_flexmat.XML", false, true);
    AddTable(cds_prod_materiaal, "product_materiaal.xml", true);
    AddTable(cds_geleiding_materiaal_upper, "geleiding_materiaal.xml", true, true);
    AddTable(cds_geleiding_materiaal_return, "geleiding_materiaal.xml", true, true);
    AddTable(cds_geleiding_materiaal_curve, "geleiding_materiaal.xml", true, true);
    AddTable(cds_smering, "smering.xml", true);
    AddTable(cds_matserie_tandwiel, "f_tandwiel.xml", true, true);
    AddTable(cds_drive_type, "f_drivetype.XML", true);
    AddTable(cds_matafstand, "mat_wielafstand.xml");
    AddTable(cds_radiusbreedte_verh, "f_radiusbreedte_verhouding.XML", false, true);
    // No fields are declared for the friction table, so its layout comes from the file.
    AddTable(cds_wrijving, "wrijving.xml");

    ShowKeyText(cds_prod_materiaal, "mat_code", "materiaal");
    for (ds::Table* view : {&cds_geleiding_materiaal_upper, &cds_geleiding_materiaal_return,
                            &cds_geleiding_materiaal_curve})
        ShowKeyText(*view, "mat_code", "materiaal");
    ShowKeyText(cds_smering, "smeer_code", "smeer_oms");
    ShowKeyText(cds_drive_type, "drive_code", "DriveOms");
    ShowSprocketText(cds_matserie_tandwiel);

    // Lookups and rules come last because they refer to the fields of the tables declared above.
    DeclareLookups();
    DeclareInvoerRules();
    DeclareZoneRules();
}

Tdm_flexmat::~Tdm_flexmat() = default;

std::vector<module::CandidateChoice> Tdm_flexmat::CandidateChoices() const {
    return {{"mattype", "S_BELTTYPE"},
            {"materiaal", "S_MATERIAL"},
            {"tandwiel_grootte", "S_SPROCKET_SIZE"}};
}

std::vector<module::CandidateColumn> Tdm_flexmat::CandidateColumns() const {
    return {{"S_CANDIDATE_LOAD_STRAIGHT", "uit_belast_recht_perc", true},
            {"S_CANDIDATE_LOAD_CURVE", "uit_belast_curve_perc", true},
            {"S_TORQUE", "uit_draaimoment"},
            {"S_CANDIDATE_MOTOR_POWER", "uit_motorvermogen"},
            {"S_CANDIDATE_PV_SPEED", "uit_PVwaarde"}};
}

// Each lookup ties a record field to a reference table's key field and the field shown in its
// place. For example, `tandwiel_grootte` stores a tooth count and shows `TandenDP`.
void Tdm_flexmat::DeclareLookups() {
    AddLookup({"mattype", &cds_flexmattype, "mattype", "mattype"});
    AddLookup({"materiaal", &cds_flexmat, "materiaal", "materiaal"});
    AddLookup({"c_mat_code", &cds_geleiding_materiaal_curve, "mat_code", "materiaal"});
    AddLookup({"g_mat_code_upper", &cds_geleiding_materiaal_upper, "mat_code", "materiaal"});
    AddLookup({"g_mat_code_return", &cds_geleiding_materiaal_return, "mat_code", "materiaal"});
    AddLookup({"p_mat_code", &cds_prod_materiaal, "mat_code", "materiaal"});
    AddLookup({"smering", &cds_smering, "smering", "smeer_oms"});
    AddLookup({"tandwiel_grootte", &cds_matserie_tandwiel, "tanden", "TandenDP"});
    AddLookup({"drive_type", &cds_drive_type, "drive_type", "DriveOms"});
}

// ---- labels ----

void Tdm_flexmat::UpdateDisplayLabels() {
    // Layout titles go through the translation of each key and use the length unit label.
    layout_.SetTitles([this](const std::string& key) { return Text(key); }, UnitLabel("MM"));
    lang::TTaalComponent* service = TaalComponent();
    // Without a language service, or in the metric system, the metric formats apply.
    const bool imperial = service && service->Eenheid() == lang::ehImperial;
    // Imperial widths and powers are small numbers that need their decimals.
    Invoer("breedte").setDisplayFormat(imperial ? "#.##" : "#");
    Invoer("uit_motorvermogen").setDisplayFormat(imperial ? "0.00" : "0");
    Invoer("uit_vermogen_as").setDisplayFormat(imperial ? "0.00" : "0");
}

// ---- the project ----

void Tdm_flexmat::AfterProjectRead() {
    // The belt-type rule runs first because it filters the sprockets to the chosen series. The
    // sprocket locate that follows then searches only that series.
    cds_invoermattypeChange();
    SelectSprocket();
}

void Tdm_flexmat::AfterRecordReady() {
    // Moves to the first layout row only when the table is open and has rows, so an empty layout
    // is left as it is.
    if (cds_invoer_zones.isActive() && !cds_invoer_zones.isEmpty())
        cds_invoer_zones.first();
    UpdateEditableCells();
}

void Tdm_flexmat::AfterZonesCleared() {
    // The results of the layout just deleted are no longer true.
    AsOneChange([this] { cds_invoerCalcFields(); });
}

void Tdm_flexmat::SelectSprocket() {
    const std::string sprocket = Invoer("tandwiel_grootte").asString();
    // Nothing happens when the sprocket table is not open or no sprocket is chosen.
    if (!cds_matserie_tandwiel.isActive() || sprocket.empty())
        return;
    // A project whose sprocket is not a tooth count selects none; the input check or the
    // pass says what is missing.
    try {
        // A stored size such as "24" locates the sprocket row whose `tanden` is 24. Text that is
        // not a number makes the conversion throw, and the catch below swallows it.
        cds_matserie_tandwiel.locate("tanden", {ds::Value(module::StrToInt(sprocket))});
    } catch (const Error&) {
    }
}

} // namespace zrn::flexbelt
