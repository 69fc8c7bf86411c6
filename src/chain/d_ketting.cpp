/*
 * Builds the chain calculation module on top of CalcModule. The constructor declares each table's
 * fields, filters the three guide-material views of one file, and registers every table with its
 * data file. It then adds the lookups, the calculated lookup texts and the field rules. The other
 * methods here supply the module's hooks: the candidate range, the display labels and the steps
 * that follow a project load. The layout rows are a nested table of the record, and they are bound
 * before the constructor body runs.
 */
#include "chain/d_ketting.h"

#include "chain/KetTables.h"
#include "lang/TaalComponent.h"
#include "module/FieldValues.h"
#include "module/GuideMaterials.h"
#include "module/SharedTables.h"
#include "rtl/Format.h"

namespace zrn::chain {

// cds_invoer belongs to the CalcModule base, so it exists before the members. DeclareInvoer lays
// out the whole record and returns its nested layout table for cds_invoer_zones. layout_ is
// declared after that reference in the class, so it receives the bound table.
Tdm_ketting::Tdm_ketting()
    : CalcModule("k_invoer.xml", "S_THIS_FILE_IS_NOT_A_CHAIN_", "layout row"),
      cds_invoer_zones(tables::DeclareInvoer(cds_invoer)), layout_(cds_invoer_zones) {
    tables::DeclareChainMaterials(cds_ketting_materiaal);
    tables::DeclareChains(cds_ketting);
    module::DeclareProductMaterials(cds_prod_materiaal);
    // Three views share the guide-material file; the curve view is declared with 50 where the
    // upper and return views use 20.
    module::DeclareGuideMaterialView(cds_geleiding_materiaal_upper, 20);
    module::DeclareGuideMaterialView(cds_geleiding_materiaal_return, 20);
    module::DeclareGuideMaterialView(cds_geleiding_materiaal_curve, 50);
    module::DeclareLubrication(cds_smering);
    tables::DeclareSprockets(cds_kettype_tandwiel);
    tables::DeclarePvLimits(cds_pv_limiet);
    tables::DeclareSpeedLimits(cds_snelheid);
    tables::DeclareStartupFactors(cds_opstart);

    // Each view is filtered on its own indicator field of the shared file.
    module::FilterGuideMaterialView(cds_geleiding_materiaal_upper, "ind_ket_upper");
    module::FilterGuideMaterialView(cds_geleiding_materiaal_return, "ind_ket_return");
    // The KM4625 rolls on guides of its own, offered only while such a chain is chosen.
    module::FilterGuideMaterialView(
        cds_geleiding_materiaal_curve, "ind_ket_curve", [this](ds::Table& t) {
            // A row flagged ind_KM4625 passes only while the record is open and the chosen chain's
            // name contains "KM4625". The isActive check keeps the filter from reading a record
            // that is not yet open.
            return t.fieldByName("ind_KM4625").asBoolean() && cds_invoer.isActive() &&
                   Invoer("ketting").asString().find("KM4625") != std::string::npos;
        });

    SetLayoutRows(cds_invoer_zones);
    // Tables are registered in the order they are read. The three views all load
    // geleiding_materiaal.xml, and cds_wrijving takes its fields from its file.
    AddTable(cds_ketting_materiaal, "k_materiaal.xml", true);
    AddTable(cds_ketting, "ketting.XML");
    AddTable(cds_prod_materiaal, "product_materiaal.xml", true);
    AddTable(cds_geleiding_materiaal_upper, "geleiding_materiaal.xml", true, true);
    AddTable(cds_geleiding_materiaal_return, "geleiding_materiaal.xml", true, true);
    AddTable(cds_geleiding_materiaal_curve, "geleiding_materiaal.xml", true, true);
    AddTable(cds_smering, "smering.xml", true);
    AddTable(cds_kettype_tandwiel, "k_tandwiel.xml", true);
    AddTable(cds_pv_limiet, "k_pv_limiet.xml");
    AddTable(cds_snelheid, "k_snelheid.xml");
    AddTable(cds_wrijving, "wrijving.xml");
    AddTable(cds_opstart, "k_opstartfactor.xml");
    // The lookups, texts and rules come after the tables are registered.
    DeclareLookups();
    AttachLookupTexts();
    DeclareInvoerRules();
    DeclareZoneRules();
}

Tdm_ketting::~Tdm_ketting() = default;

std::vector<module::CandidateChoice> Tdm_ketting::CandidateChoices() const {
    // The candidate keys and texts are indexed in this order: the chain type first, then the
    // sprocket.
    return {{"ketting", "S_CHAINTYPE"}, {"tandwiel_grootte", "S_SPROCKET_SIZE"}};
}

std::vector<module::CandidateColumn> Tdm_ketting::CandidateColumns() const {
    // Only the two load columns carry the flag; for them the range output gives the unit "%"
    // instead of a module unit.
    return {{"S_CANDIDATE_LOAD_CONTINUOUS", "uit_belast_recht_perc", true},
            {"S_CANDIDATE_LOAD_STARTUP", "uit_belast_startup_perc", true},
            {"S_TORQUE", "uit_draaimoment"},
            {"S_CANDIDATE_MOTOR_POWER", "uit_motorvermogen"},
            {"S_CANDIDATE_PV", "uit_PVwaarde"}};
}

bool Tdm_ketting::CandidateRowAllowed(const std::string& field) {
    // Only the chain choice is restricted.
    if (field != "ketting")
        return true;
    // The list stands on the row offered; its chain would delete the layout's curves.
    if (cds_ketting.fieldByName("ketcode").asString().find('R') == std::string::npos)
        return true;
    // A chain whose ketcode holds an "R" is refused as soon as any layout section is not straight.
    // For example, a layout with a single curve excludes every such chain, while an all-straight
    // layout accepts it.
    for (const module::LayoutSection& section : layout_.Sections())
        if (!section.straight)
            return false;
    return true;
}

void Tdm_ketting::DeclareLookups() {
    // Each lookup ties a record field to a table and two of its fields. The sprocket lookup, for
    // instance, keys on tanden and shows the calculated TandenDP.
    AddLookup({"ketting", &cds_ketting, "ketting", "ketting"});
    AddLookup({"c_mat_code", &cds_geleiding_materiaal_curve, "mat_code", "materiaal"});
    AddLookup({"g_mat_code_upper", &cds_geleiding_materiaal_upper, "mat_code", "materiaal"});
    AddLookup({"g_mat_code_return", &cds_geleiding_materiaal_return, "mat_code", "materiaal"});
    AddLookup({"p_mat_code", &cds_prod_materiaal, "mat_code", "materiaal"});
    AddLookup({"smering", &cds_smering, "smering", "smeer_oms"});
    AddLookup({"tandwiel_grootte", &cds_kettype_tandwiel, "tanden", "TandenDP"});
}

// ---- calculated texts of the lookup tables ----

void Tdm_ketting::AttachLookupTexts() {
    ShowKeyText(cds_ketting_materiaal, "mat_code", "Materiaal");
    ShowKeyText(cds_prod_materiaal, "mat_code", "materiaal");
    ShowKeyText(cds_smering, "smeer_code", "smeer_oms");
    for (ds::Table* view : {&cds_geleiding_materiaal_upper, &cds_geleiding_materiaal_return,
                            &cds_geleiding_materiaal_curve})
        ShowKeyText(*view, "mat_code", "materiaal");
    ShowSprocketText(cds_kettype_tandwiel);
}

// ---- labels ----

void Tdm_ketting::UpdateDisplayLabels() {
    // The layout titles go through the module's translations, with the current label of the MM
    // unit.
    layout_.SetTitles([this](const std::string& key) { return Text(key); }, UnitLabel("MM"));
    lang::TTaalComponent* service = TaalComponent();
    // Metric formats apply when no language service is set, as well as under a metric one.
    const bool imperial = service && service->Eenheid() == lang::ehImperial;
    // Imperial widths and powers are small numbers that need their decimals.
    Invoer("breedte").setDisplayFormat(imperial ? "0.00" : "0.0");
    Invoer("uit_motorvermogen").setDisplayFormat(imperial ? "0.00" : "0");
    Invoer("uit_vermogen_as").setDisplayFormat(imperial ? "0.00" : "0");
}

// ---- the project ----

std::vector<std::string> Tdm_ketting::FieldsKeptOnReset() const {
    // Only the unit choice and the product_leading box survive a reset of the record.
    return {"eenheid", "product_leading"};
}

void Tdm_ketting::AfterProjectRead() {
    // The chain is handled before the sprocket is located, because the sprocket list shows the
    // family of the chosen chain.
    KettingChanged();
    SelectSprocket();
}

void Tdm_ketting::AfterRecordReady() {
    // The layout rows are moved to their first row only when there is one. The editable cells are
    // then updated for whatever row is current.
    if (cds_invoer_zones.isActive() && !cds_invoer_zones.isEmpty())
        cds_invoer_zones.first();
    UpdateEditableCells();
}

void Tdm_ketting::SelectSprocket() {
    const std::string sprocket = Invoer("tandwiel_grootte").asString();
    // Nothing is located when there is no sprocket in the record or the sprocket table is closed.
    if (!cds_kettype_tandwiel.isActive() || sprocket.empty())
        return;
    // A project whose sprocket is not a tooth count selects none; the rest of the load goes
    // on, and the input check or the pass says what is missing.
    try {
        cds_kettype_tandwiel.locate("tanden", {ds::Value(module::StrToInt(sprocket))});
    } catch (const Error&) {
    }
}

} // namespace zrn::chain
