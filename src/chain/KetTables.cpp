/*
 * Declares the field layouts of the chain module's reference tables and of its one input and
 * result record; each function adds fields to a table the caller owns, using the shared field
 * helpers. Only the start-up factor table is also filled here, with seven built-in speed bands.
 * DeclareInvoer adds the input fields, then a nested table of layout rows laid out by the
 * curve-layout module, then the result fields (the "uit_" names and the hidden warning field). It
 * hands back the nested table, so the caller can bind its layout-row reference to it.
 */
#include "chain/KetTables.h"

#include "lang/MetricField.h"
#include "module/CurveLayout.h"
#include "module/FieldDeclarations.h"

namespace zrn::chain::tables {

using namespace module::fields;

void DeclareChainMaterials(ds::Table& t) {
    Text(t, "materiaal_code", 50);
    Text(t, "mat_code", 50);
    Calculated(t, "Materiaal", 30);
}

void DeclareChains(ds::Table& t) {
    Text(t, "ketting", 15, true);
    Text(t, "ketcode", 5, true);
    Text(t, "kettype", 5, true);
    Float(t, "massa", true);
    Integer(t, "max_werk_bel", true);
    Float(t, "breedte", true);
    Metric(t, "min_R", "MM", "", true);
    Float(t, "CM", true);
    Text(t, "wrijv_coef_onder", 5, true);
    Text(t, "wrijv_coef_boven", 5, true);
    Text(t, "materiaal_code", 1);
}

void DeclareSprockets(ds::Table& t) {
    Integer(t, "tanden", true);
    Float(t, "Dp", true);
    Text(t, "kettype", 5, true);
    Calculated(t, "TandenDP", 40);
    // The index on tanden keeps the sprocket rows in tooth order.
    t.setIndexFieldNames("tanden");
}

void DeclarePvLimits(ds::Table& t) {
    Text(t, "matcode", 15);
    Text(t, "ketcode", 5);
    Integer(t, "max_pv");
    Text(t, "advies", 20);
}

void DeclareSpeedLimits(ds::Table& t) {
    Text(t, "ketcode", 5);
    Integer(t, "D");
    Integer(t, "W");
    Integer(t, "Z");
}

void DeclareStartupFactors(ds::Table& t) {
    Integer(t, "v1");
    Integer(t, "v2");
    Float(t, "SF");
    // One speed band, from v1 to v2, with the start-up factor SF that applies inside it.
    struct Band {
        int v1, v2;
        double sf;
    };
    // The bands join end to end: each v2 is the next band's v1. The factor rises by 0.1 for each
    // band of 20, so the band from 40 to 60 carries 1.2. The last band runs from 120 to 999.
    static constexpr Band kBands[] = {{0, 20, 1.0},   {20, 40, 1.1},  {40, 60, 1.2},
                                      {60, 80, 1.3},  {80, 100, 1.4}, {100, 120, 1.5},
                                      {120, 999, 1.6}};
    // The table has to be open before rows can be appended to it; each band is then appended,
    // filled and posted as one row.
    t.open();
    for (const Band& b : kBands) {
        t.append();
        t.fieldByName("v1").setAsInteger(b.v1);
        t.fieldByName("v2").setAsInteger(b.v2);
        t.fieldByName("SF").setAsFloat(b.sf);
        t.post();
    }
    // The change log is merged once all seven rows are posted, and the table is left on its first
    // band.
    t.mergeChangeLog();
    t.first();
}

ds::Table& DeclareInvoer(ds::Table& t) {
    Text(t, "project", 50);
    Text(t, "taal", 50);
    Boolean(t, "eenheid");
    Text(t, "ketting", 15, true);
    // The width is a metric field in MM, shown as a whole number and passed through Result like
    // the result fields.
    Result(t.add<lang::TMetricField>("breedte", "MM"), "#0");
    Result(Text(t, "materiaal", 30, true), "");
    Text(t, "c_mat_code", 50, true);
    // Each friction factor entered for the curve, upper run, return run and product is checked to
    // be non-negative.
    NotNegative(Float(t, "frc_mat_code_curve"));
    Text(t, "g_mat_code_upper", 50, true);
    NotNegative(Float(t, "frc_mat_code_upper"));
    Text(t, "g_mat_code_return", 50, true);
    NotNegative(Float(t, "frc_mat_code_return"));
    Text(t, "p_mat_code", 50, true);
    NotNegative(Float(t, "frc_mat_code_product"));
    NotNegative(Float(t, "product_per_uur")).setDisplayFormat("#0");
    NotNegative(Metric(t, "matsnelheid", "M/MIN", "#0.##"));
    Boolean(t, "product_leading");
    Text(t, "smering", 3, true);
    NotNegative(Float(t, "aantal_rijen", true));
    Text(t, "tandwiel_grootte", 50, true);
    NotNegative(Metric(t, "product_diameter", "MM", "###0.##", true));
    NotNegative(Metric(t, "product_gewicht", "GR", "###0.##"));
    Metric(t, "hoogteverschil", "MM", "", true);
    // The layout rows live in a nested field of the record; its detail table gets the curve-layout
    // row fields and is returned at the end.
    ds::Table& zones = t.addNestedField("zones").nestedTable();
    module::DeclareCurveLayoutRows(zones, "100", "", false);

    // The result fields begin here; each one is declared with its display format, and the metric
    // ones also with their unit code.
    ResultFloat(t, "uit_wrijf_curve", "");
    ResultFloat(t, "uit_wrijf_onder", "0.00");
    ResultFloat(t, "uit_wrijf_boven", "0.00");
    ResultFloat(t, "uit_wrijf_product", "0.00");
    ResultMetric(t, "uit_max_belasting_curve", "N", "0");
    ResultMetric(t, "uit_werk_belasting_startup", "N", "0");
    Result(t.addIntegerField("uit_belast_startup_perc"), "");
    ResultMetric(t, "uit_max_belasting_recht", "N", "0");
    ResultMetric(t, "uit_werk_belasting_recht", "N", "0");
    Result(t.addIntegerField("uit_belast_recht_perc"), "");
    ResultMetric(t, "uit_draaimoment", "NM", "0");
    ResultMetric(t, "uit_vermogen_as", "WATT", "0");
    ResultMetric(t, "uit_motorvermogen", "WATT", "0");
    ResultFloat(t, "uit_omwentelingen", "0");
    ResultMetric(t, "uit_lengte_mat", "MM", "0");
    ResultMetric(t, "uit_mat_benodigd", "M", "#0.#");
    ResultFloat(t, "uit_curve_benodigd", "");
    ResultFloat(t, "uit_uitzetting_lengte", "");
    ResultFloat(t, "uit_uitzetting_breedte", "");
    Result(t.addIntegerField("uit_aandrijf_wielen"), "");
    Result(t.addIntegerField("uit_retour_wielen"), "");
    ResultFloat(t, "uit_product_op_baan", "0");
    ResultFloat(t, "uit_opstartfactor", "");
    ResultMetric(t, "uit_werk_belasting_curve", "N", "0");
    Result(t.addStringField("uit_warning", 512), "");
    Result(t.addStringField("uit_aanbeveling", 512), "");
    ResultFloat(t, "uit_PVwaarde", "0");
    Result(t.addStringField("uit_PVText", 255), "");
    // Names the required field that blocks the calculation; it stays hidden from the grid.
    Result(t.addStringField("invoer_warning", 20), "").setVisible(false);
    // The caller binds its layout-row reference to this nested table, which exists only after the
    // nested field above has been added.
    return zones;
}

} // namespace zrn::chain::tables
