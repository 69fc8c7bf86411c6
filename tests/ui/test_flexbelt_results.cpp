/*
 * Checks the flexbelt results window, opened from a fully typed project through the input window's
 * results action. The fixture types the record and layout, triggers the action and requires the
 * window to exist; R() then dereferences it, so every test relies on SetUp having passed that
 * assertion. The tests compare each shown value with the data module's output field of the same
 * name. They find units and percentages by their neighbours in the form's grid layout, and they
 * cover a layout ending in a curve, Ctrl+P in the recommendations memo, closing, the menus and the
 * report commands.
 */
#include "test_flexbelt_support.h"

#include "ui/common/TDBMemo.h"
#include "ui/common/TDBText.h"
#include "ui/common/f_flex_report.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>

namespace zrn::ui::test {

//! A typed flexbelt project with its results window open.
class FlexbeltResultsWindow : public FlexbeltWindowTest {
protected:
    void SetUp() override {
        FlexbeltWindowTest::SetUp();
        // The record and then the layout are typed before the results window exists, so it opens
        // on computed values.
        TypeProject();
        W().act_results->trigger();
        // Lets queued events run so that the window opened by the action can be found.
        Settle();
        // A fatal failure in SetUp skips the test body, so no test reaches R() with a null window.
        ASSERT_NE(W().ExistingResultsWindow(), nullptr);
    }
    // Dereferences without a check, so it is valid only once SetUp has passed.
    Tfrm_flex_mat_uitv& R() { return *W().ExistingResultsWindow(); }

    //! The text shown to the right of a value in its row of the form (its unit), or "".
    static QString BesideOf(QWidget* value, int step = 1) {
        // Finds the value's cell in the grid layout of its parent widget and reads the widget step
        // columns to its right. For a value in column c, step 2 reads column c+2.
        auto* grid = qobject_cast<QGridLayout*>(value->parentWidget()->layout());
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(value), &row, &column, &rows, &columns);
        // An empty cell gives a null item, and anything that is not a QLabel gives an empty
        // string, so "no unit" and "nothing there" read the same.
        QLayoutItem* item = grid->itemAtPosition(row, column + step);
        auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return label ? label->text() : QString();
    }
};

TEST_F(FlexbeltResultsWindow, ShowsEveryResultWithItsLabelAndUnit) {
    // A null unit expects nothing beside the value. With code true the unit is a code translated
    // by TaalUnitLabel in the current language and unit system. With code false it is a fixed text
    // compared as it stands.
    struct Case {
        const char* field;
        const char* unit; // unit code, a fixed text, or none
        bool code;
    };
    // The wheel counts and friction values carry no unit, so an empty string is expected beside
    // them.
    const Case cases[] = {{"uit_max_belasting_curve", "N", true},
                          {"uit_werk_belasting_curve", "N", true},
                          {"uit_max_belasting_recht", "N/M", true},
                          {"uit_werk_belasting_recht", "N/M", true},
                          {"uit_draaimoment", "NM", true},
                          {"uit_vermogen_as", "WATT", true},
                          {"uit_motorvermogen", "WATT", true},
                          {"uit_omwentelingen", "1/min", false},
                          {"uit_lengte_mat", "M", true},
                          {"uit_mat_benodigd", "M", true},
                          {"uit_curve_benodigd", "M", true},
                          {"uit_uitzetting_lengte", "MM", true},
                          {"uit_uitzetting_breedte", "MM", true},
                          {"uit_aandrijf_wielen", nullptr, false},
                          {"uit_retour_wielen", nullptr, false},
                          {"uit_wrijf_curve", nullptr, false},
                          {"uit_wrijf_product", nullptr, false},
                          {"uit_wrijf_boven", nullptr, false},
                          {"uit_wrijf_onder", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TDBText* value = R().ValueOf(c.field);
        ASSERT_NE(value, nullptr);
        // The shown text must equal the data module field's own display text, so the window adds
        // no formatting of its own.
        EXPECT_EQ(value->text().toStdString(), Dm().Invoer(c.field).text());
        EXPECT_FALSE(value->text().isEmpty());
        // Traced: uit_omwentelingen has code false, so "1/min" is expected verbatim;
        // uit_lengte_mat has code true, so "M" goes through TaalUnitLabel.
        const std::string unit = !c.unit  ? ""
                                 : c.code ? lang::TaalUnitLabel(taal_, c.unit)
                                          : std::string(c.unit);
        EXPECT_EQ(BesideOf(value).toStdString(), unit);
        // Results are read-only displays, so keyboard focus must never land on them.
        EXPECT_EQ(value->focusPolicy(), Qt::NoFocus) << "Tab passes the results by";
    }
    // The load percentages stand beside the loads.
    for (const auto& [load, percentage] :
         {std::pair{"uit_werk_belasting_curve", "uit_belast_curve_perc"},
          std::pair{"uit_werk_belasting_recht", "uit_belast_recht_perc"}}) {
        TDBText* value = R().ValueOf(percentage);
        ASSERT_NE(value, nullptr) << percentage;
        EXPECT_EQ(value->text().toStdString(), Dm().Invoer(percentage).text());
        EXPECT_FALSE(value->text().isEmpty());
        // The percentage stands two columns right of its load. The column between holds the load's
        // unit, which the loop above checked with step 1.
        EXPECT_EQ(BesideOf(R().ValueOf(load), 2), value->text());
        EXPECT_EQ(BesideOf(value), QStringLiteral("%"));
    }
    // Every translated caption in the results window must match the caption expected for its
    // language key.
    for (TTaalLabel* label : R().Labels())
        EXPECT_EQ(label->text().toStdString(), ExpectedCaption(*label));
    EXPECT_EQ(R().windowTitle().toStdString(),
              lang::TaalText(taal_, "S_FLEXBELT_CALCULATION_RESULTS"));
    // The memos show the data module's text fields after conversion to Qt strings.
    EXPECT_EQ(R().mem_warning->toPlainText(), TaalToQt(Dm().Invoer("uit_warning").asString()));
    EXPECT_EQ(R().mem_aanbeveling->toPlainText(),
              TaalToQt(Dm().Invoer("uit_aanbeveling").asString()));
}

TEST_F(FlexbeltResultsWindow, FollowsTheInputAtOnce) {
    // No results command follows the typing: the shown value must change from the edit alone.
    const QString before = R().ValueOf("uit_werk_belasting_recht")->text();
    Type(W().ebProductWeight, QStringLiteral("40"));
    // Raising the product weight from 20 to 40 must change the working load on the straights.
    EXPECT_NE(R().ValueOf("uit_werk_belasting_recht")->text(), before);
    EXPECT_EQ(R().ValueOf("uit_werk_belasting_recht")->text().toStdString(),
              Dm().Invoer("uit_werk_belasting_recht").text());
}

TEST_F(FlexbeltResultsWindow, ALayoutEndingInACurveShowsWhyItCalculatesNoMore) {
    // A sixth row, a curve at the drive.
    Front();
    Grid().setFocus(Qt::OtherFocusReason);
    // Row 4 is the fifth row, counted from zero. The Enter presses that follow move on from its
    // hoogteverschil cell into a new sixth row, where an empty length makes that row a curve.
    Grid().setCurrentIndex(Grid().tableModel()->index(4, Grid().ColumnOf("hoogteverschil")));
    Press();
    Press(); // no length: a curve
    Keys(QStringLiteral("30"));
    Press();
    Press(Qt::Key_Up); // the row is posted
    // Five zones from TypeLayout plus the one just typed.
    ASSERT_EQ(Dm().cds_invoer_zones.recordCount(), 6);
    // With a curve at the drive, the friction values and maximum loads are still calculated.
    for (const char* shown :
         {"uit_wrijf_curve", "uit_wrijf_product", "uit_wrijf_boven", "uit_wrijf_onder",
          "uit_max_belasting_curve", "uit_max_belasting_recht"})
        EXPECT_FALSE(R().ValueOf(shown)->text().isEmpty()) << shown;
    // The working loads, torque, motor power and mat length stay empty.
    for (const char* empty : {"uit_werk_belasting_curve", "uit_werk_belasting_recht",
                              "uit_draaimoment", "uit_motorvermogen", "uit_lengte_mat"})
        EXPECT_TRUE(R().ValueOf(empty)->text().isEmpty()) << empty;
    // The explanation comes through the warning memo, which must match the data module's warning
    // text.
    EXPECT_FALSE(R().mem_warning->toPlainText().isEmpty());
    EXPECT_EQ(R().mem_warning->toPlainText(), TaalToQt(Dm().Invoer("uit_warning").asString()));
}

TEST_F(FlexbeltResultsWindow, CtrlPInTheRecommendationsShowsAndHidesTheSpeedLoadLines) {
    // The results window must be active so the key clicks reach its memo.
    Activate(R());
    TDBMemo* memo = R().mem_aanbeveling;
    memo->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(R().dbt_pv->isVisible());
    // The speed-load text must exist before toggling; otherwise showing an empty memo would prove
    // nothing.
    ASSERT_FALSE(Dm().Invoer("uit_PVText").isNull());
    QTest::keyClick(memo, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(R().dbt_pv->isVisible());
    EXPECT_EQ(R().dbt_pv->toPlainText(), TaalToQt(Dm().Invoer("uit_PVText").asString()));
    // Shift changes the key combination, so it must leave the lines shown.
    QTest::keyClick(memo, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(R().dbt_pv->isVisible()) << "Ctrl+Shift+P does nothing";
    // A second plain Ctrl+P hides the lines again.
    QTest::keyClick(memo, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(R().dbt_pv->isVisible());
    // Elsewhere Ctrl+P does nothing to it.
    R().mem_warning->setFocus(Qt::OtherFocusReason);
    // The same keys in the warning memo leave the lines hidden.
    QTest::keyClick(R().mem_warning, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(R().dbt_pv->isVisible());
}

TEST_F(FlexbeltResultsWindow, ClosingOnlyMinimisesAndResultsBringsItBack) {
    Tfrm_flex_mat_uitv* results = &R();
    // close() returning false means the close was refused and the window was minimised instead of
    // destroyed.
    EXPECT_FALSE(results->close());
    Settle();
    EXPECT_TRUE(results->isMinimized());
    // Triggering the action again restores the same window object rather than opening a new one,
    // as the pointer comparison below checks.
    W().act_results->trigger();
    Settle();
    EXPECT_FALSE(results->isMinimized());
    EXPECT_EQ(W().ExistingResultsWindow(), results);
}

TEST_F(FlexbeltResultsWindow, ItsMenusHoldTheInputWindowsFileCommandsAndTheReports) {
    auto* bar = qobject_cast<QMenuBar*>(R().menuWidget());
    ASSERT_NE(bar, nullptr);
    // The bar holds exactly these two menus, in this order.
    EXPECT_EQ(bar->actions(), (QList<QAction*>{R().act_file, R().act_report}));
    const QList<QAction*> file = R().act_file->menu()->actions();
    // There must be at least the three shared file commands plus Close.
    ASSERT_GE(file.size(), 4);
    // These are the input window's own action objects, compared by pointer, not copies.
    EXPECT_EQ(file[0], W().act_file_load);
    EXPECT_EQ(file[1], W().act_file_save);
    EXPECT_EQ(file[2], W().act_file_save_as);
    EXPECT_EQ(file.back(), R().act_close);
    EXPECT_EQ(R().act_add_to_columnar->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
}

TEST_F(FlexbeltResultsWindow, TheReportCommandsWriteTheFlexbeltReports) {
    QTemporaryDir dir;
    // The queued answer fills the save dialog; the extensionless path comes back with ".rtf"
    // added.
    answers.push_back(dir.filePath(QStringLiteral("line")));
    R().act_save_report->trigger();
    const QString text = dir.filePath(QStringLiteral("line.rtf"));
    ASSERT_TRUE(QFileInfo::exists(text));
    Tfrm_flex_report host;
    host.LoadFromFile(text);
    const std::string report = Dm().BuildTextReport();
    // Only the part of the text report before the first "\r\n" is searched for; with no "\r\n",
    // substr takes the whole report.
    EXPECT_NE(host.PlainText().find(report.substr(0, report.find("\r\n"))), std::string::npos);
    // The project name typed in TypeRecord must appear in the saved report.
    EXPECT_NE(host.PlainText().find("Curve line"), std::string::npos);

    // Ctrl+Alt+C adds this calculation's line to a columnar report.
    const QString columns = dir.filePath(QStringLiteral("compare.rtf"));
    // A second queued answer names the columnar file.
    answers.push_back(columns);
    Activate(R());
    R().mem_warning->setFocus(Qt::OtherFocusReason);
    // The shortcut is sent to the warning memo of the active window, not to the menu.
    QTest::keyClick(R().mem_warning, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    Settle();
    ASSERT_TRUE(QFileInfo::exists(columns));
    host.LoadFromFile(columns);
    // As with the text report, only the part before the first "\r\n" is looked for.
    const std::string line = Dm().BuildColumnarLine(false);
    EXPECT_NE(host.PlainText().find(line.substr(0, line.find("\r\n"))), std::string::npos);
}

} // namespace zrn::ui::test
