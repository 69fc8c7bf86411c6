/*
 * Checks that the flexbelt input window and its results window follow the language and unit
 * settings of the shared taal_ service, rechecking every caption, heading, action, grid title and
 * shown value after each switch. ShownValues and GridCells take snapshots of what is displayed. A
 * metric snapshot can then be compared with what is shown after switching to German, to imperial
 * and back.
 */
#include "test_flexbelt_support.h"

#include "rtl/Format.h"
#include "ui/common/FieldText.h"
#include "ui/common/TDBText.h"
#include "ui/lang/TaalAction.h"

#include <QGroupBox>

namespace zrn::ui::test {

namespace {

//! Every control of a window that shows a field of the record, with what it shows.
std::vector<std::pair<std::string, QString>> ShownValues(QWidget& window) {
    // Edits come before texts, each in findChildren order, and controls with no bound field are
    // left out; snapshots are compared as ordered lists, so this order must stay the same between
    // calls.
    std::vector<std::pair<std::string, QString>> shown;
    for (TDBEdit* edit : window.findChildren<TDBEdit*>())
        if (edit->field())
            shown.emplace_back(edit->field()->name(), edit->text());
    for (TDBText* text : window.findChildren<TDBText*>())
        if (text->field())
            shown.emplace_back(text->field()->name(), text->text());
    return shown;
}

//! Every cell of the layout grid as shown.
QStringList GridCells(QAbstractItemModel& model) {
    QStringList cells;
    // Row by row, left to right, as each cell's display data converted to a string.
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.data(model.index(row, column)).toString();
    return cells;
}

} // namespace

//! A typed flexbelt project with its results window open.
class FlexbeltWindowsFollowTheService : public FlexbeltWindowTest {
protected:
    // The results window is opened once here so both windows exist in every test.
    void SetUp() override {
        FlexbeltWindowTest::SetUp();
        TypeProject();
        W().act_results->trigger();
        Settle();
        ASSERT_NE(W().ExistingResultsWindow(), nullptr);
        // The focus rests on a text that has no unit.
        Front();
        TabInto(*W().edt_project);
    }
    Tfrm_flex_mat_uitv& R() { return *W().ExistingResultsWindow(); }

    std::string Text(const char* key) { return lang::TaalText(taal_, key); }
    std::string Cap(const char* key) { return common::CapitalizeFirst(Text(key)); }

    //! Every label, heading, action and grid title of both windows shows the current
    //! language and unit system, and every value is shown as its field formats it now.
    void ExpectEverythingRelabelled() {
        // Both windows get the same label, action and value checks.
        for (QWidget* window : {static_cast<QWidget*>(&W()), static_cast<QWidget*>(&R())}) {
            for (TTaalLabel* label : window->findChildren<TTaalLabel*>())
                EXPECT_EQ(label->text().toStdString(), ExpectedCaption(*label))
                    << label->TaalCode() << label->EenhCode();
            for (TTaalAction* action : window->findChildren<TTaalAction*>()) {
                if (action->parent() == window) {
                    EXPECT_EQ(action->text().toStdString(), Text(action->TaalCode().c_str()))
                        << action->TaalCode();
                }
            }
            for (const auto& [name, text] : ShownValues(*window))
                EXPECT_EQ(text, FieldText(Dm().Invoer(name), true)) << name;
        }
        // The input title keeps the * because the typed project has not been saved.
        EXPECT_EQ(W().windowTitle().toStdString(), Text("S_FLEXBELT_CALCULATION_PROGRAM") + "*");
        EXPECT_EQ(R().windowTitle().toStdString(), Text("S_FLEXBELT_CALCULATION_RESULTS"));
        const std::pair<QGroupBox*, std::string> headings[] = {
            {W().grp_belt, Cap("S_BELT_SPECIFICATION")},
            {W().grp_product, Cap("S_PRODUCT_DETAILS_AND_CONVE")},
            {W().grp_layout, Cap("S_CONVEYOR_LAYOUT_FROM_IDLER")},
            {R().grp_results, Cap("S_BELT_CALCULATION_RESULTS")},
            {R().grp_friction, Cap("S_COEFFICIENT_OF_FRICTION")},
            {R().grp_remarks, Cap("S_REMARKS")},
            {R().grp_recommendations, Cap("S_RECOMMENDATIONS")}};
        for (const auto& [group, text] : headings)
            EXPECT_EQ(group->title().toStdString(), text);
        EXPECT_EQ(W().lblBreedteText->text().toStdString(), Cap("S_STRAIGHT_ONLY"));
        QAbstractItemModel* grid = Grid().model();
        const std::string mm = lang::TaalUnitLabel(taal_, "MM");
        // Length, radius and height difference carry the current millimetre label, which follows
        // the unit system; angle, accumulation and occupation keep fixed units.
        const std::pair<const char*, std::string> titles[] = {
            {"lengte", Text("S_LENGTH") + "\n(" + mm + ")"},
            {"hoek", Text("S_ANGLE") + "\n(\u00B0)"},
            {"radius", Text("S_RADIUS") + "\n(" + mm + ")"},
            {"accumulatie", Text("S_ACCUMULATION") + "\n(%)"},
            {"bezetting", Text("S_OCCUPATION") + "\n(%)"},
            {"hoogteverschil", Text("S_HEIGHT_DIFFERENCE") + "\n(" + mm + ")"}};
        for (const auto& [field, title] : titles)
            EXPECT_EQ(
                grid->headerData(Grid().ColumnOf(field), Qt::Horizontal).toString().toStdString(),
                title)
                << field;
        EXPECT_EQ(W().cbSmering->currentText().toStdString(), Text("S_DRY"));
        EXPECT_EQ(W().cbSprocket->currentText().toStdString(),
                  "16 " + Text("S_TEETH_MINUS_DP") + " 130.2");
        EXPECT_EQ(W().cbUpper->currentText().toStdString(), Text("S_UHMWPE"));
        EXPECT_EQ(W().ComboBox1->currentText().toStdString(), Text("S_DRIVE_END"));
    }
};

TEST_F(FlexbeltWindowsFollowTheService, GermanAndImperialRelabelAndConvertBothWindows) {
    ExpectEverythingRelabelled();
    // Metric snapshots, taken before any switch.
    const auto metricInput = ShownValues(W());
    const auto metricResults = ShownValues(R());
    const QStringList metricGrid = GridCells(*Grid().model());
    const QString english = W().grp_product->title();

    taal_.SetTaal("duits");
    Settle();
    // A changed heading shows the switch took effect, so the checks after it test German texts.
    ASSERT_NE(W().grp_product->title(), english) << "the German file has its own texts";
    ExpectEverythingRelabelled();

    taal_.SetEenheid(lang::ehImperial);
    Settle();
    ExpectEverythingRelabelled();
    // The quantities changed: the width in inches, the product weight in pounds per foot, the
    // layout lengths in inches, the loads in pounds.
    EXPECT_EQ(W().Edit3->text(),
              QString::fromStdString(rtl::FormatFloat("#.##", taal_.ToImperial("MM", 340))));
    EXPECT_NE(W().ebProductWeight->text(), QStringLiteral("20"));
    EXPECT_NE(W().Edit2->text(), QStringLiteral("20")) << "degrees Fahrenheit";
    const QStringList imperialGrid = GridCells(*Grid().model());
    EXPECT_NE(imperialGrid, metricGrid);
    EXPECT_TRUE(imperialGrid.contains(
        QString::fromStdString(rtl::FormatFloat("#.##", taal_.ToImperial("MM", 2000)))));
    // Of the results, only the two working loads are required to change.
    for (const auto& [name, text] : metricResults) {
        if (name == "uit_werk_belasting_curve" || name == "uit_werk_belasting_recht") {
            EXPECT_NE(R().ValueOf(name)->text(), text) << name;
        }
    }

    taal_.SetEenheid(lang::ehMetrisch);
    taal_.SetTaal("engels");
    Settle();
    // Switching back restores every shown value, grid cell and result exactly, so the round trip
    // through imperial loses nothing at display precision.
    EXPECT_EQ(ShownValues(W()), metricInput);
    EXPECT_EQ(ShownValues(R()), metricResults);
    EXPECT_EQ(GridCells(*Grid().model()), metricGrid);
    ExpectEverythingRelabelled();
}

} // namespace zrn::ui::test
