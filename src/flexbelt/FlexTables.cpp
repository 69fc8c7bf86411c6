/*
 * Declares the field layouts of the flexbelt module's own tables on a ds::Table supplied by the
 * caller, using the shared field helpers; nothing here reads data or attaches rules. DeclareInvoer
 * builds the single input-and-result record: input fields first, then a nested table of layout
 * rows with a `SumHoek` aggregate, then the result fields. It returns that nested table so the
 * caller can bind it.
 */
#include "flexbelt/FlexTables.h"

#include "lang/MetricField.h"
#include "module/CurveLayout.h"
#include "module/FieldDeclarations.h"

namespace zrn::flexbelt::tables {

using namespace module::fields;

void DeclareBeltTypes(ds::Table& t) {
    Text(t, "mattype", 15, true);
    Text(t, "matserie", 15, true);
}

void DeclareBelts(ds::Table& t) {
    Text(t, "mattype", 15, true);
    Text(t, "materiaal", 5, true);
    Float(t, "massa", true);
    Float(t, "corr_factor", true);
    Text(t, "wrijvingscode_onder", 5);
    Text(t, "wrijvingscode_boven", 5);
    // Declares twenty Float fields with the same flag, in the order listed, so the belt row's
    // limits sit after the friction codes and before `extra_wielen`.
    for (const char* name : {"max_wl_curve",
                             "max_wl_straight",
                             "PV_max_speed",
                             "PV_min_speed",
                             "PV_max_load",
                             "PV_min_load",
                             "LOAD_max_width",
                             "LOAD_min_width",
                             "LOAD_max_load",
                             "LOAD_min_load",
                             "e",
                             "min_temp_dry",
                             "max_temp_dry",
                             "min_temp_wet",
                             "max_temp_wet",
                             "min_afst_tw",
                             "max_afst_tw",
                             "min_width",
                             "max_width_curve",
                             "max_width_straight"})
        Float(t, name, true);
    Integer(t, "extra_wielen", true);
    Boolean(t, "S_Curve_Possible", true);
}

void DeclareSprockets(ds::Table& t) {
    Text(t, "matserie", 5, true);
    Integer(t, "tanden", true);
    Float(t, "Dp", true);
    // `TandenDP` holds no stored data. Its text is what the `tandwiel_grootte` lookup shows for a
    // sprocket, while the stored key stays `tanden`.
    Calculated(t, "TandenDP", 40);
    Float(t, "max_kracht", true);
    // Keeps sprocket rows ordered by tooth count. The module locates the chosen sprocket by this
    // same field.
    t.setIndexFieldNames("tanden");
}

void DeclareDriveTypes(ds::Table& t) {
    Text(t, "drive_code", 50, true);
    Text(t, "drive_type", 15, true);
    Float(t, "Y", true);
    Calculated(t, "DriveOms", 50);
    Float(t, "Amount", true);
}

void DeclareRadiusRatios(ds::Table& t) {
    Text(t, "matserie", 15, true);
    Integer(t, "breedte_vanaf", true);
    Integer(t, "breedte_tm", true);
    Float(t, "factor", true);
}

void DeclareWheelSpacing(ds::Table& t) {
    Text(t, "matserie", 5, true);
    Float(t, "afst_vanaf", true);
    Float(t, "afst_tm", true);
    Float(t, "aantal_wielen", true);
}

ds::Table& DeclareInvoer(ds::Table& t) {
    Text(t, "project", 50);
    Text(t, "taal", 50);
    Boolean(t, "eenheid");
    Text(t, "mattype", 15, true);
    Text(t, "materiaal", 3, true);
    // The width is stored in millimetres whatever the unit system, and a negative value is
    // refused.
    NotNegative(Metric(t, "breedte", "MM", "#.##", true));
    Text(t, "c_mat_code", 50, true);
    NotNegative(Float(t, "frc_mat_code_curve"));
    Text(t, "g_mat_code_upper", 50, true);
    NotNegative(Float(t, "frc_mat_code_upper"));
    Text(t, "g_mat_code_return", 50, true);
    NotNegative(Float(t, "frc_mat_code_return"));
    Text(t, "p_mat_code", 50, true);
    NotNegative(Float(t, "frc_mat_code_product"));
    NotNegative(Metric(t, "product_gewicht", "KG/M", "#.##", true));
    NotNegative(Metric(t, "matsnelheid", "M/MIN", "#.##", true));
    Text(t, "smering", 3, true);
    // The value must lie above absolute zero, and a new record starts at 20, stored in C.
    AboveAbsoluteZero(Metric(t, "temperatuur", "C", "#.##", true)).setDefaultExpression("20");
    Text(t, "tandwiel_grootte", 50, true);
    // An empty pattern keeps the general number form in both unit systems. The height difference
    // starts at 0 when nothing is entered.
    Metric(t, "hoogteverschil", "MM", "").setDefaultExpression("0");
    Text(t, "drive_type", 15);
    // The layout rows live in a table nested in the record, so each project record carries its own
    // rows.
    ds::Table& zones = t.addNestedField("zones").nestedTable();
    module::DeclareCurveLayoutRows(zones, "0", "100", true, true);
    // `SumHoek` adds up the `hoek` column over all layout rows of the record.
    zones.addAggregate("SumHoek", "sum(hoek)");

    // Result fields start here. They hold what a calculation pass writes back, and `""` keeps the
    // general number form.
    ResultFloat(t, "uit_wrijf_curve", "");
    ResultFloat(t, "uit_wrijf_onder", "0.00");
    ResultFloat(t, "uit_wrijf_boven", "0.00");
    ResultFloat(t, "uit_wrijf_product", "0.00");
    ResultMetric(t, "uit_max_belasting_curve", "N", "0");
    ResultMetric(t, "uit_werk_belasting_curve", "N", "0");
    // The load percentages are whole numbers. The module also lists them as candidate columns for
    // the range.
    Result(t.addIntegerField("uit_belast_curve_perc"), "");
    ResultMetric(t, "uit_max_belasting_recht", "N/M", "0");
    ResultMetric(t, "uit_werk_belasting_recht", "N/M", "0");
    Result(t.addIntegerField("uit_belast_recht_perc"), "");
    ResultMetric(t, "uit_draaimoment", "NM", "0");
    ResultMetric(t, "uit_vermogen_as", "WATT", "0.##");
    ResultMetric(t, "uit_motorvermogen", "WATT", "0.##");
    ResultFloat(t, "uit_omwentelingen", "0");
    ResultMetric(t, "uit_lengte_mat", "M", "0.#");
    ResultMetric(t, "uit_mat_benodigd", "M", "0");
    ResultMetric(t, "uit_curve_benodigd", "M", "0");
    ResultMetric(t, "uit_uitzetting_lengte", "MM", "0.#");
    ResultMetric(t, "uit_uitzetting_breedte", "MM", "0.#");
    ResultInteger(t, "uit_aandrijf_wielen");
    ResultInteger(t, "uit_retour_wielen");
    // Warning and recommendation texts may reach 512 characters.
    Result(t.addStringField("uit_warning", 512), "");
    Result(t.addStringField("uit_aanbeveling", 512), "");
    ResultMetric(t, "uit_PVwaarde", "M/MIN", "#.##")
        .setDisplayLabel("Maximaal toegestane snelheid volgens grafiek");
    Result(t.addStringField("uit_PVText", 255), "");
    // Hidden from view, but declared as a result like the fields above it.
    Result(t.addStringField("invoer_warning", 20), "").setVisible(false);
    // Returns the nested layout-row table, not the record itself.
    return zones;
}

} // namespace zrn::flexbelt::tables
