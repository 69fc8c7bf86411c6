/*
 * Builds the belt module: it declares every table, links each one to its data file, registers the
 * lookups from input fields into reference tables, and installs the calculated texts and field
 * rules. The hooks after a project read or a record becoming ready position the lookup tables on
 * the rows the record names. They also reset the choice between a required load and a required
 * weight. The display labels follow the language service and its unit system.
 */
#include "belt/d_mat.h"

#include "belt/MatTables.h"
#include "lang/TaalComponent.h"
#include "module/FieldValues.h"
#include "rtl/Format.h"

namespace zrn::belt {

// cds_invoer_zones must be initialized from DeclareInvoer before cds_load_zones reads the
// load_table field, because DeclareInvoer creates that field. The header declares them in that
// order.
Tdm_mat::Tdm_mat()
    : CalcModule("matinvoer.xml", "S_THIS_FILE_IS_NOT_A_BELT_F", "temperature zone"),
      cds_invoer_zones(tables::DeclareInvoer(cds_invoer)),
      cds_load_zones(cds_invoer.fieldByName("load_table").nestedTable()) {
    // Fields are declared before AddTable links the tables to their files. cds_wrijving and
    // cds_mat_snelheid get no declaration here.
    tables::DeclareMat(cds_mat);
    tables::DeclareSprockets(cds_matserie_tandwiel);
    tables::DeclareBores(cds_matserie_boring);
    tables::DeclareTempCorrection(cds_temp_corr);
    tables::DeclareProductMaterials(cds_prod_materiaal);
    tables::DeclareGuideMaterials(cds_geleiding_materiaal);
    tables::DeclareSupports(cds_support);
    tables::DeclareLubrication(cds_smering);
    tables::DeclareStartupFactors(cds_opstart);
    tables::DeclareWheelSpacing(cds_matafstand);
    SetLayoutRows(cds_invoer_zones);
    AddTable(cds_mat, "mat.xml");
    AddTable(cds_matserie_tandwiel, "matserie_tandwiel.xml");
    AddTable(cds_matserie_boring, "tandwiel.xml");
    AddTable(cds_prod_materiaal, "product_materiaal.xml", true);
    AddTable(cds_geleiding_materiaal, "geleiding_materiaal.xml", true, true);
    AddTable(cds_support, "support.xml", true);
    AddTable(cds_smering, "smering.xml", true);
    AddTable(cds_wrijving, "wrijving.xml");
    AddTable(cds_opstart, "opstartfactor.xml");
    AddTable(cds_temp_corr, "temp_corr_factor.xml");
    AddTable(cds_matafstand, "mat_wielafstand.xml");
    AddTable(cds_mat_snelheid, "mat_snelheid.xml");
    // Lookups and calculated texts refer to fields declared above, and the rules come last.
    DeclareLookups();
    AttachLookupTexts();
    DeclareInvoerRules();
    DeclareZoneRules();
}

Tdm_mat::~Tdm_mat() = default;

void Tdm_mat::DeclareLookups() {
    // Each entry gives the input field, the reference table, its key field and the field shown to
    // the user.
    AddLookup({"mattype", &cds_mat, "mattype", "mattype"});
    AddLookup({"tandwiel_grootte", &cds_matserie_tandwiel, "tanden", "TandenDP"});
    AddLookup({"asdiameter", &cds_matserie_boring, "boring", "boring"});
    AddLookup({"p_mat_code", &cds_prod_materiaal, "mat_code", "materiaal"});
    AddLookup({"g_mat_code", &cds_geleiding_materiaal, "mat_code", "materiaal"});
    AddLookup({"geleidingsmateriaal", &cds_support, "Taalcode", "Support"});
    AddLookup({"smering", &cds_smering, "smering", "smeer_oms"});
}

std::vector<module::CandidateChoice> Tdm_mat::CandidateChoices() const {
    return {{"mattype", "S_BELTTYPE"},
            {"tandwiel_grootte", "S_SPROCKET_SIZE"},
            {"asdiameter", "S_DIAMETER_SHAFT"}};
}

std::vector<module::CandidateColumn> Tdm_mat::CandidateColumns() const {
    return {{"S_CANDIDATE_LOAD_CONTINUOUS", "load_table.continue_perc", true},
            {"S_CANDIDATE_LOAD_STARTUP", "load_table.startup_perc", true},
            {"S_TORQUE", "uit_draaimoment"},
            {"S_CANDIDATE_MOTOR_POWER", "uit_motorvermogen"}};
}

// ---- calculated texts of the lookup tables ----

void Tdm_mat::AttachLookupTexts() {
    // Factory for onCalcFields handlers that fill textField with the language text of keyField.
    // The captured names are string literals, so the pointers stay valid. Without a language
    // service the calculated field is left unset.
    auto keyText = [this](const char* keyField, const char* textField) {
        return [this, keyField, textField](ds::Table& t) {
            lang::TTaalComponent* service = TaalComponent();
            if (!service)
                return;
            t.fieldByName(textField).setAsString(
                lang::TaalText(*service, t.fieldByName(keyField).asString()));
        };
    };
    cds_prod_materiaal.onCalcFields = keyText("mat_code", "materiaal");
    cds_geleiding_materiaal.onCalcFields = keyText("mat_code", "materiaal");
    cds_support.onCalcFields = keyText("Taalcode", "Support");
    cds_smering.onCalcFields = keyText("smeer_code", "smeer_oms");
    // Example: tanden 24 and Dp "77.5" give "24 ", then the S_TEETH_MINUS_DP text, then " 77.5".
    cds_matserie_tandwiel.onCalcFields = [this](ds::Table& t) {
        lang::TTaalComponent* service = TaalComponent();
        if (!service)
            return;
        t.fieldByName("TandenDP")
            .setAsString(rtl::Format("%d %s %s", {t.fieldByName("tanden").asInteger(),
                                                  lang::TaalText(*service, "S_TEETH_MINUS_DP"),
                                                  t.fieldByName("Dp").asString()}));
    };
}

// ---- labels ----

void Tdm_mat::UpdateDisplayLabels() {
    // Joins a label text and a unit label with no space, as in label(unit).
    const auto withUnit = [this](const char* key, const char* unit) {
        return rtl::Format("%s(%s)", {Text(key), UnitLabel(unit)});
    };
    cds_invoer_zones.fieldByName("index").setDisplayLabel(Text("S_NR"));
    cds_invoer_zones.fieldByName("lengte").setDisplayLabel(withUnit("S_LENGTH", "M"));
    cds_invoer_zones.fieldByName("temp").setDisplayLabel(withUnit("S_TEMP", "C"));

    // All three pull columns share one unit label. The two percentage columns below show "(%)".
    const std::string pull = "(" + UnitLabel("N/M") + ")";
    cds_load_zones.fieldByName("index").setDisplayLabel(" ");
    for (const char* name : {"strength", "continue", "startup"})
        cds_load_zones.fieldByName(name).setDisplayLabel(pull);
    for (const char* name : {"continue_perc", "startup_perc"})
        cds_load_zones.fieldByName(name).setDisplayLabel("(%)");

    Invoer("aandrijving_centraal").setDisplayValues(Text("S_YES") + ";");

    lang::TTaalComponent* service = TaalComponent();
    // With no language service the formats fall back to the non-imperial ones.
    const bool imperial = service && service->Eenheid() == lang::ehImperial;
    // Imperial power and expansion figures are small numbers that need their decimals.
    Invoer("uit_motorvermogen").setDisplayFormat(imperial ? "0.00" : "0");
    Invoer("uit_vermogen_as").setDisplayFormat(imperial ? "0.00" : "0");
    Invoer("uit_uitzetting_lengte").setDisplayFormat(imperial ? "0.0" : "0");
    Invoer("uit_uitzetting_breedte").setDisplayFormat(imperial ? "0.0" : "0");
}

// ---- the project ----

void Tdm_mat::AfterProjectRead() {
    // The belt type is handled first, before the sprocket is located. The sprocket field holds
    // text while tanden is an integer, so the text is converted with StrToInt.
    MattypeChanged();
    const std::string sprocket = Invoer("tandwiel_grootte").asString();
    // An empty sprocket text is never converted. The table is then left on its current row.
    if (!sprocket.empty() && cds_matserie_tandwiel.isActive())
        cds_matserie_tandwiel.locate("tanden", {ds::Value(module::StrToInt(sprocket))});
    TandwielGrootteChanged();
    // The bore is located only when asdiameter has a value.
    if (cds_matserie_boring.isActive() && !Invoer("asdiameter").isNull())
        cds_matserie_boring.locate("boring", {ds::Value(Invoer("asdiameter").asString())});
    ResetLoadSwitch();
}

void Tdm_mat::AfterRecordReady() {
    // Runs the same required-field reset as after a project read, then updates the zone count and
    // the zones' read-only state.
    ResetLoadSwitch();
    TempZonesChanged();
    UpdateZoneReadOnly();
}

// Only lengte and temp are listed. index is not among them, so row numbers stay.
std::vector<std::string> Tdm_mat::ClearedZoneFields() const {
    return {"lengte", "temp"};
}

void Tdm_mat::ResetLoadSwitch() {
    // The required switch between load and product weight follows the record that was read,
    // not what the previous project left behind.
    const bool byWeight = !Invoer("gewicht").isNull();
    // Example: a record read with gewicht filled makes gewicht required and belasting optional. An
    // empty gewicht does the opposite.
    Invoer("belasting").setRequired(!byWeight);
    Invoer("gewicht").setRequired(byWeight);
}

} // namespace zrn::belt
