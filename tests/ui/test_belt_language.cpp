/*
 * Checks that the belt input, results and graph windows follow the language and unit service
 * taal_. The fixture opens all three windows over a typed project. ExpectEverythingRelabelled
 * compares labels, the windows' own actions, titles, group headings, grid headers, the graph's
 * axis title and the lookup boxes with the texts taal_ gives for the current settings. Each test
 * switches language or unit system through taal_, calls Settle, then checks again. The unit test
 * also compares the shown values with the field texts and the stored metric values, and the last
 * test saves and reloads a project to see its language come back.
 */
#include "test_belt_support.h"

#include "rtl/Format.h"
#include "ui/belt/f_graf_mat.h"
#include "ui/common/FieldText.h"
#include "ui/common/TDBText.h"
#include "ui/lang/TaalAction.h"

#include <QGroupBox>
#include <QTableView>
#include <QtCharts/QValueAxis>

namespace zrn::ui::test {

namespace {

//! Every control of a window that shows a field, with what it shows.
std::vector<std::pair<std::string, QString>> ShownValues(QWidget& window) {
    // Edits come before texts, each in findChildren order, so two calls on an unchanged window
    // give equal vectors that can be compared whole.
    std::vector<std::pair<std::string, QString>> shown;
    for (TDBEdit* edit : window.findChildren<TDBEdit*>())
        if (edit->field())
            shown.emplace_back(edit->field()->name(), edit->text());
    for (TDBText* text : window.findChildren<TDBText*>())
        if (text->field())
            shown.emplace_back(text->field()->name(), text->text());
    return shown;
}

// Only TMetricField fields of cds_invoer count, in field order, and a null field gives an empty
// string; comparing two calls shows whether any stored number changed.
std::vector<std::string> StoredValues(belt::Tdm_mat& dm) {
    std::vector<std::string> values;
    ds::Table& invoer = dm.cds_invoer;
    for (int i = 0; i < invoer.fieldCount(); ++i)
        if (auto* metric = dynamic_cast<lang::TMetricField*>(&invoer.field(i)))
            values.push_back(metric->isNull() ? "" : rtl::FloatToStr(metric->MetricValue()));
    return values;
}

//! The texts of a table that its columns cut off.
QStringList CutTexts(const QTableView& table) {
    // A cell counts as cut when its text, measured in the table's font, is wider than its column.
    // For example, a 60-pixel column holding a 72-pixel text adds that text, so an empty list
    // means every cell fits.
    QStringList cut;
    const QAbstractItemModel* model = table.model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString text = model->index(row, column).data().toString();
            if (table.columnWidth(column) < table.fontMetrics().horizontalAdvance(text))
                cut << text;
        }
    return cut;
}

} // namespace

//! A typed project with its results window and graph open.
class BeltWindowsFollowTheService : public BeltWindowTest {
protected:
    // Each window must exist before the next step, because the graph action belongs to the results
    // window and R() and G() dereference without checking.
    void SetUp() override {
        BeltWindowTest::SetUp();
        TypeProject();
        W().act_results->trigger();
        Settle();
        ASSERT_NE(W().ExistingResultsWindow(), nullptr);
        R().act_graph->trigger();
        Settle();
        ASSERT_NE(R().ExistingGraphWindow(), nullptr);
    }
    TMat_uitvoer& R() { return *W().ExistingResultsWindow(); }
    Tfrm_graf_mat& G() { return *R().ExistingGraphWindow(); }

    std::string Text(const char* key) { return lang::TaalText(taal_, key); }
    std::string Cap(const char* key) { return common::CapitalizeFirst(Text(key)); }

    //! Every label, caption, heading and action of the three windows shows the current
    //! language and unit system.
    void ExpectEverythingRelabelled() {
        // Only actions whose parent is the window itself are held to the language texts.
        for (QWidget* window : {static_cast<QWidget*>(&W()), static_cast<QWidget*>(&R()),
                                static_cast<QWidget*>(&G())}) {
            for (TTaalLabel* label : window->findChildren<TTaalLabel*>())
                EXPECT_EQ(label->text().toStdString(), ExpectedCaption(*label))
                    << window->objectName().toStdString() << " " << label->TaalCode()
                    << label->EenhCode();
            for (TTaalAction* action : window->findChildren<TTaalAction*>()) {
                // The report host keeps its designed captions.
                if (action->parent() != window)
                    continue;
                EXPECT_EQ(action->text().toStdString(), Text(action->TaalCode().c_str()))
                    << window->objectName().toStdString() << " " << action->TaalCode();
            }
        }
        // rfind at position 0 is a starts-with test, because the title may carry a file name after
        // the program name, as " - nl.MAT" in the loading test.
        EXPECT_EQ(W().windowTitle().toStdString().rfind(Text("S_BELT_CALCULATION_PROGRAM"), 0), 0u)
            << W().windowTitle().toStdString();
        EXPECT_EQ(R().windowTitle().toStdString(), Text("S_BELT_CALCULATION_RESULTS"));
        EXPECT_EQ(G().windowTitle().toStdString(), Text("S_GRAPH_CAPTION"));
        const std::pair<QGroupBox*, const char*> headings[] = {
            {W().grp_belt, "S_BELT_SPECIFICATION"},
            {W().grp_product, "S_PRODUCT_SPECIFICATION"},
            {W().grp_conveyor, "S_CONVEYOR_SPECIFICATION"},
            {W().grp_zones, "S_TEMPERATURE_ZONES"},
            {R().grp_friction, "S_COEFFICIENT_OF_FRICTION"},
            {R().grp_results, "S_BELT_CALCULATION_RESULTS"},
            {R().grp_load, "S_TABLE_OF_LOAD_INFORMATION"},
            {R().grp_remarks, "S_REMARKS"}};
        for (const auto& [group, key] : headings)
            EXPECT_EQ(group->title().toStdString(), Cap(key)) << key;
        // Grid titles: the zone columns and the load table.
        QAbstractItemModel* zones = W().grd_zones->model();
        // The zone headers join the text and the unit label in brackets with no space, while the
        // load header below puts the bracketed unit on a second line.
        EXPECT_EQ(
            zones->headerData(TMatZoneGrid::kLengthColumn, Qt::Horizontal).toString().toStdString(),
            Text("S_LENGTH") + "(" + lang::TaalUnitLabel(taal_, "M") + ")");
        EXPECT_EQ(
            zones->headerData(TMatZoneGrid::kTempColumn, Qt::Horizontal).toString().toStdString(),
            Text("S_TEMP") + "(" + lang::TaalUnitLabel(taal_, "C") + ")");
        QAbstractItemModel* load = R().grd_load->model();
        EXPECT_EQ(load->headerData(4, Qt::Horizontal).toString().toStdString(),
                  Cap("S_STARTMINUSUP") + "\n(" + lang::TaalUnitLabel(taal_, "N/M") + ")");
        // A longer translation or unit label can widen cell texts, so the load table is checked
        // for cut texts after every switch.
        EXPECT_EQ(CutTexts(*R().grd_load), QStringList());
        EXPECT_EQ(G().axis_left->titleText().toStdString(),
                  Text("S_LOAD_CAPITAL") + " [" + lang::TaalUnitLabel(taal_, "N/M") + "]");
        // The lookup boxes show the texts of the new language.
        EXPECT_EQ(W().cbx_smering->currentText().toStdString(), Text("S_WATER"));
        EXPECT_EQ(W().cbx_tandwiel->currentText().toStdString(),
                  "10 " + Text("S_TEETH_MINUS_DP") + " 82.2");
    }
};

TEST_F(BeltWindowsFollowTheService, ALanguageSwitchRelabelsEveryLabelAndCaption) {
    ExpectEverythingRelabelled();
    // Keeping the English title lets the test prove the switch changed something; without it,
    // identical language files would let the relabel checks pass trivially.
    const QString english = W().grp_product->title();
    taal_.SetTaal("duits");
    Settle();
    ASSERT_NE(W().grp_product->title(), english) << "the German file has its own texts";
    ExpectEverythingRelabelled();
    taal_.SetTaal("frans");
    Settle();
    ExpectEverythingRelabelled();
}

TEST_F(BeltWindowsFollowTheService, AUnitSwitchConvertsEveryShownValueAndBack) {
    // Metric snapshots taken before the switch; the switch back must reproduce them exactly.
    const auto metricInput = ShownValues(W());
    const auto metricResults = ShownValues(R());
    const std::vector<std::string> stored = StoredValues(Dm());
    QWidget* parking = W().Edit1; // the focus rests on a text that has no unit
    Front();
    TabInto(*parking);

    taal_.SetEenheid(lang::ehImperial);
    Settle();
    // Every bound control shows its field as the field formats it now, and the quantities
    // changed: the conveyor length is in feet.
    for (QWidget* window : {static_cast<QWidget*>(&W()), static_cast<QWidget*>(&R())})
        for (const auto& [name, text] : ShownValues(*window))
            EXPECT_EQ(text, FieldText(Dm().Invoer(name), true)) << name;
    // The expected text is the service's own conversion of 12 metres, written with the "#.##"
    // pattern; the EXPECT_NE rules out a display that never changed.
    const double feet = taal_.ToImperial("M", 12);
    EXPECT_EQ(W().Edit2->text(), QString::fromStdString(rtl::FormatFloat("#.##", feet)));
    EXPECT_NE(W().Edit2->text(), QStringLiteral("12"));
    for (TTaalLabel* label : W().Labels())
        EXPECT_EQ(label->text().toStdString(), ExpectedCaption(*label));
    for (TTaalLabel* label : R().Labels())
        EXPECT_EQ(label->text().toStdString(), ExpectedCaption(*label));
    EXPECT_EQ(CutTexts(*R().grd_load), QStringList());
    EXPECT_EQ(StoredValues(Dm()), stored) << "showing other units stores nothing";

    // A round trip through imperial must give back the same metric texts and stored values, so
    // nothing is lost in conversion.
    taal_.SetEenheid(lang::ehMetrisch);
    Settle();
    EXPECT_EQ(ShownValues(W()), metricInput);
    EXPECT_EQ(ShownValues(R()), metricResults);
    EXPECT_EQ(StoredValues(Dm()), stored);
    ExpectEverythingRelabelled();
}

TEST_F(BeltWindowsFollowTheService, LoadingAProjectSavedInAnotherLanguageSwitchesToIt) {
    QTemporaryDir dir;
    // The project is saved under nederlands and imperial, and the service is then set to engels
    // and metric, so the load must restore both settings from the file.
    taal_.SetTaal("nederlands");
    taal_.SetEenheid(lang::ehImperial);
    answers.push_back(dir.filePath(QStringLiteral("nl.MAT")));
    W().act_file_save_as->trigger();
    taal_.SetTaal("engels");
    taal_.SetEenheid(lang::ehMetrisch);
    Settle();

    // The same path is queued for the load dialog as for the save dialog, so the file just written
    // is the one read back.
    answers.push_back(dir.filePath(QStringLiteral("nl.MAT")));
    W().act_file_load->trigger();
    Settle();
    EXPECT_EQ(taal_.Taal(), "nederlands");
    EXPECT_EQ(taal_.Eenheid(), lang::ehImperial);
    EXPECT_EQ(W().windowTitle().toStdString(), Text("S_BELT_CALCULATION_PROGRAM") + " - nl.MAT");
    ExpectEverythingRelabelled();
}

} // namespace zrn::ui::test
