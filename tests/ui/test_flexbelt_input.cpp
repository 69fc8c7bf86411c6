/*
 * Drives the flexbelt input window through keys, clicks and actions as a user would, and checks
 * what the window shows against its data module. The helpers in the anonymous namespace read the
 * data module back. StoredRecord flattens the record and its layout rows into name/value pairs,
 * and RowKinds condenses the layout into one letter per row. IsBoldRed and CaptionOf find and
 * judge the caption that marks missing input. Grid positions and row counts in the tests assume
 * the five-row layout that TypeProject leaves, whose kinds read SCSCS.
 */
#include "test_flexbelt_support.h"

#include "rtl/Format.h"
#include "ui/common/TDBText.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>

namespace zrn::ui::test {

namespace {

// Renders one field for comparison: a null field as the fixed marker "<null>", a metric field by
// its metric value so the unit system shown does not change the text, and any other field by its
// string form.
std::string Stored(const ds::Field& field) {
    if (field.isNull())
        return "<null>";
    if (const auto* metric = dynamic_cast<const lang::TMetricField*>(&field))
        return rtl::FloatToStr(metric->MetricValue());
    return field.asString();
}

//! Every stored field of the record and of its layout rows, by name (not the language and
//! units it was saved in).
std::vector<std::pair<std::string, std::string>> StoredRecord(flexbelt::Tdm_flexmat& dm) {
    std::vector<std::pair<std::string, std::string>> values;
    ds::Table& invoer = dm.cds_invoer;
    for (int i = 0; i < invoer.fieldCount(); ++i) {
        const ds::Field& field = invoer.field(i);
        // Nested fields are skipped here because the layout rows are read separately below, and
        // the language and unit fields are skipped so records saved under different settings still
        // compare equal.
        if (field.isStored() && field.type() != ds::FieldType::Nested && field.name() != "taal" &&
            field.name() != "eenheid")
            values.emplace_back(field.name(), Stored(field));
    }
    ds::Table& rows = dm.cds_invoer_zones;
    for (int pos = 0; pos < rows.recordCount(); ++pos) {
        // The peek is held across the whole inner loop so that each field read below is taken
        // while row pos is peeked; names get the zones[pos]. prefix so rows stay apart in the
        // list.
        ds::RowPeek peek = rows.peekRow(pos);
        for (int i = 0; i < rows.fieldCount(); ++i)
            values.emplace_back("zones[" + std::to_string(pos) + "]." + rows.field(i).name(),
                                Stored(rows.field(i)));
    }
    return values;
}

//! The kinds of the layout rows, first to last: S straight, C curve, ? undecided.
std::string RowKinds(flexbelt::Tdm_flexmat& dm) {
    std::string kinds;
    ds::Table& rows = dm.cds_invoer_zones;
    for (int pos = 0; pos < rows.recordCount(); ++pos) {
        ds::RowPeek peek = rows.peekRow(pos);
        const ds::Field& straight = rows.fieldByName("ind_lengte");
        // A null straight flag is an undecided row ('?'), true a straight ('S'), false a curve
        // ('C'); a layout of straight, curve, straight gives "SCS".
        kinds += straight.isNull() ? '?' : straight.asBoolean() ? 'S' : 'C';
    }
    return kinds;
}

bool IsBoldRed(const QLabel& label) {
    // Both a bold font and a red window text colour are required; this pair is how the tests
    // recognise a caption marked for missing or refused input.
    return label.font().bold() && label.palette().color(QPalette::WindowText) == QColor(Qt::red);
}

TTaalLabel* CaptionOf(Tfrm_flex_mat_inv& window, QWidget* control) {
    // Returns the first label whose buddy is the control, or nullptr when no label is attached to
    // it.
    for (TTaalLabel* label : window.Labels())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

} // namespace

class FlexbeltInputWindow : public FlexbeltWindowTest {};

TEST_F(FlexbeltInputWindow, AProjectTypedThroughTheGridShowsTheResultsOfTheCore) {
    TypeProject();
    EXPECT_EQ(RowKinds(Dm()), "SCSCS");
    // CheckInput gives nullptr when nothing is missing, and an empty LastStop means the
    // calculation ran without stopping.
    ASSERT_EQ(Dm().CheckInput(), nullptr) << "the typed project is complete";
    ASSERT_TRUE(Dm().LastStop().empty()) << Dm().LastStop();
    W().act_results->trigger();
    Settle();
    Tfrm_flex_mat_uitv* results = W().ExistingResultsWindow();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());

    std::unique_ptr<flexbelt::Tdm_flexmat> replay = ReplayProject();
    ASSERT_EQ(replay->CheckInput(), nullptr);
    ASSERT_FALSE(replay->Invoer("uit_werk_belasting_curve").isNull());
    // What the user typed, and everything the calculation made of it, is what the core makes
    // of the same inputs.
    const auto typed = StoredRecord(Dm());
    const auto expected = StoredRecord(*replay);
    // The size is asserted first so the element-wise loop never reads past either list; comparing
    // pair by pair reports the one field that differs.
    ASSERT_EQ(typed.size(), expected.size());
    for (std::size_t i = 0; i < typed.size(); ++i)
        EXPECT_EQ(typed[i], expected[i]);
    for (const char* name :
         {"uit_werk_belasting_curve", "uit_werk_belasting_recht", "uit_draaimoment",
          "uit_motorvermogen", "uit_lengte_mat", "uit_curve_benodigd", "uit_uitzetting_lengte",
          "uit_aandrijf_wielen", "uit_wrijf_curve"}) {
        TDBText* value = results->ValueOf(name);
        ASSERT_NE(value, nullptr) << name;
        // Each result must match the replay's text and also be non-empty, so two blank values
        // cannot pass as equal.
        EXPECT_EQ(value->text().toStdString(), replay->Invoer(name).text()) << name;
        EXPECT_FALSE(value->text().isEmpty()) << name;
    }
    // The curve took the smallest radius of the width: 2.4 x 340 mm.
    EXPECT_EQ(Grid().model()->index(1, Grid().ColumnOf("radius")).data().toString(),
              QStringLiteral("816"));
}

TEST_F(FlexbeltInputWindow, TheLayoutStartsOnlyOnceTheRestIsComplete) {
    TypeRecord();
    TabInto(*W().ebSpeed);
    // Clearing the speed and tabbing away commits a null speed, leaving the record incomplete.
    W().ebSpeed->selectAll();
    QTest::keyClick(W().ebSpeed, Qt::Key_Backspace);
    QTest::keyClick(W().ebSpeed, Qt::Key_Tab);
    Settle();
    ASSERT_TRUE(Dm().Invoer("matsnelheid").isNull());

    // Entering the grid points at the missing speed and starts no row.
    TabInto(*W().ComboBox1);
    Press();
    TTaalLabel* speed = CaptionOf(W(), W().ebSpeed);
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(IsBoldRed(*speed));
    // Focus goes back to the speed edit instead of into the grid.
    EXPECT_EQ(QApplication::focusWidget(), W().ebSpeed);
    EXPECT_EQ(Dm().cds_invoer_zones.recordCount(), 0);
    EXPECT_EQ(Grid().model()->rowCount(), 0);

    Type(W().ebSpeed, QStringLiteral("30"));
    TabInto(*W().ComboBox1);
    Press();
    ASSERT_TRUE(Grid().hasFocus());
    EXPECT_FALSE(IsBoldRed(*speed));
    EXPECT_EQ(Grid().model()->rowCount(), 1);
    // Cursor reports the 1-based layout index, one more than the model row, together with the
    // current column's name.
    EXPECT_EQ(Cursor(), std::make_pair(1, std::string("lengte")));
    EXPECT_EQ(Grid().model()->data(Grid().model()->index(0, 0)).toString(), QStringLiteral("L0-1"));
    Keys(QStringLiteral("1000"));
    Press();
    // A row with only a length typed counts as a straight.
    EXPECT_EQ(RowKinds(Dm()), "S");
}

TEST_F(FlexbeltInputWindow, TheGridRulesOfStraightsAndCurves) {
    TypeProject();
    // The mat length before the edits; it must differ once rows are deleted.
    const std::string length = Dm().Invoer("uit_lengte_mat").text();

    // Insert adds a row at the end, whichever row the cursor is on.
    Grid().setFocus(Qt::OtherFocusReason);
    Grid().setCurrentIndex(Grid().tableModel()->index(1, Grid().ColumnOf("radius")));
    // The cursor is on model row 1, yet the new row becomes index 6, after the five typed rows.
    Press(Qt::Key_Insert);
    ASSERT_EQ(Grid().model()->rowCount(), 6);
    EXPECT_EQ(Cursor(), std::make_pair(6, std::string("lengte")));
    Press(Qt::Key_Insert);
    // A second Insert while the new row is still untouched adds nothing.
    EXPECT_EQ(Grid().model()->rowCount(), 6) << "one untouched new row at a time";

    // Silver: the curve cells of a straight, the length and climb of a curve.
    struct Silver {
        int index;
        bool lengte, hoek, radius, hoogteverschil;
    };
    // true means locked: a straight locks angle and radius, a curve locks length and height
    // difference, the undecided row locks none, and accumulation and occupation stay open in all
    // three.
    const Silver silver[] = {{1, false, true, true, false},    // straight
                             {2, true, false, false, true},    // curve
                             {6, false, false, false, false}}; // undecided
    for (const Silver& c : silver) {
        SCOPED_TRACE(c.index);
        // RowOfIndex turns the 1-based layout index into a model row.
        const int row = Grid().RowOfIndex(c.index);
        EXPECT_EQ(Grid().CellLocked(row, Grid().ColumnOf("lengte")), c.lengte);
        EXPECT_EQ(Grid().CellLocked(row, Grid().ColumnOf("hoek")), c.hoek);
        EXPECT_EQ(Grid().CellLocked(row, Grid().ColumnOf("radius")), c.radius);
        EXPECT_EQ(Grid().CellLocked(row, Grid().ColumnOf("hoogteverschil")), c.hoogteverschil);
        EXPECT_FALSE(Grid().CellLocked(row, Grid().ColumnOf("accumulatie")));
        EXPECT_FALSE(Grid().CellLocked(row, Grid().ColumnOf("bezetting")));
    }

    // The undecided row: from the length straight to the accumulation lands in the angle.
    ASSERT_EQ(Cursor(), std::make_pair(6, std::string("lengte")));
    // Model row 5 holds index 6, the new row; the click targets its accumulation cell.
    const QModelIndex accumulation = Grid().tableModel()->index(5, Grid().ColumnOf("accumulatie"));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                      Grid().visualRect(accumulation).center());
    Settle();
    EXPECT_EQ(Cursor(), std::make_pair(6, std::string("hoek")));
    // A straight row: from the accumulation back over the radius and angle to the length.
    Grid().setCurrentIndex(Grid().tableModel()->index(0, Grid().ColumnOf("accumulatie")));
    Settle();
    // Moving to another row drops the untouched new row, leaving five.
    EXPECT_EQ(Grid().model()->rowCount(), 5) << "the untouched new row is dropped";
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Cursor(), std::make_pair(1, std::string("lengte")));
    // Forward from the length of a straight skips its locked angle and radius and lands in the
    // accumulation.
    Press();
    EXPECT_EQ(Cursor(), std::make_pair(1, std::string("accumulatie")));

    // Ctrl+Delete deletes any row but the first, and the results follow.
    struct Deletion {
        int index;
        std::string kindsAfter;
    };
    // Traced on SCSCS: index 1 is the first row and is refused, so the kinds stay SCSCS; index 4,
    // the second curve, leaves SCSS; index 2, the remaining curve, leaves SSS.
    const Deletion deletions[] = {{1, "SCSCS"}, {4, "SCSS"}, {2, "SSS"}};
    for (const Deletion& c : deletions) {
        SCOPED_TRACE(c.index);
        Grid().setCurrentIndex(Grid().tableModel()->index(Grid().RowOfIndex(c.index), 1));
        Press(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(RowKinds(Dm()), c.kindsAfter);
    }
    EXPECT_NE(Dm().Invoer("uit_lengte_mat").text(), length);
    // Three straights of 2 m, 2 m and 1 m are left.
    EXPECT_EQ(Dm().Invoer("uit_lengte_mat").text(), "5");
    EXPECT_EQ(Dm().Invoer("uit_curve_benodigd").text(), "0");
    Press(Qt::Key_Delete);
    EXPECT_EQ(Dm().cds_invoer_zones.recordCount(), 3) << "a plain Delete deletes no row";
}

TEST_F(FlexbeltInputWindow, LeavingTheLastColumnOfAnEmptyNewRowTwiceOpensTheResults) {
    TypeProject();
    // Three presses carry the cursor from where TypeProject leaves it onto the length of a new
    // row, index 6.
    Press();
    Press();
    Press();
    ASSERT_EQ(Cursor(), std::make_pair(6, std::string("lengte")));
    // One press per column, six in all, walks the cursor off the last column of the row.
    const auto throughTheRow = [&] {
        for (int column = 1; column <= 6; ++column)
            Press();
    };
    throughTheRow();
    // The first pass wraps back into the same empty row, sets EmptyRowLeft and opens nothing.
    EXPECT_EQ(Cursor(), std::make_pair(6, std::string("lengte"))) << "no second new row";
    EXPECT_TRUE(Grid().EmptyRowLeft());
    EXPECT_EQ(W().ExistingResultsWindow(), nullptr);
    // Typing in between starts over, even when the typing is dropped again.
    Keys(QStringLiteral("1"));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid().EmptyRowLeft());
    throughTheRow();
    EXPECT_EQ(W().ExistingResultsWindow(), nullptr);
    throughTheRow();
    // Only the second pass after the reset opens the results window.
    ASSERT_NE(W().ExistingResultsWindow(), nullptr);
    EXPECT_TRUE(W().ExistingResultsWindow()->isVisible());
}

TEST_F(FlexbeltInputWindow, TheResultsButtonOnAnEmptyNewRowOpensTheResults) {
    TypeProject();
    Press();
    Press();
    Press();
    ASSERT_EQ(Cursor(), std::make_pair(6, std::string("lengte")));
    // The count includes the empty new row, so the check below proves the results action removed
    // exactly that one row.
    const int rows = Dm().cds_invoer_zones.recordCount();
    W().act_results->trigger();
    Settle();
    ASSERT_NE(W().ExistingResultsWindow(), nullptr);
    EXPECT_TRUE(W().ExistingResultsWindow()->isVisible());
    EXPECT_EQ(Dm().cds_invoer_zones.recordCount(), rows - 1) << "the empty row was dropped";
    // With the empty row gone, the input is still complete.
    EXPECT_EQ(Dm().CheckInput(), nullptr);
}

TEST_F(FlexbeltInputWindow, RefusedWidthsAndRadiiSayWhyAndKeepTheValue) {
    TypeProject();
    // MessageCatcher collects the messages the window shows, one entry each.
    MessageCatcher messages;
    // A width off the 17 mm module.
    Front();
    TabInto(*W().Edit3);
    W().Edit3->selectAll();
    // 345 is no multiple of 17, so the message offers the neighbouring multiples 340 (20 × 17) and
    // 357 (21 × 17), each followed by the current millimetre label.
    QTest::keyClicks(W().Edit3, QStringLiteral("345"));
    QTest::keyClick(W().Edit3, Qt::Key_Tab);
    Settle();
    ASSERT_EQ(messages.messages.size(), 1);
    const std::string mm = lang::TaalUnitLabel(taal_, "MM");
    EXPECT_EQ(messages.messages[0].toStdString(),
              TaalToQt(rtl::Format(lang::TaalText(taal_, "S_CHANGE_WIDTH"), {340.0, mm, 357.0, mm}))
                  .toStdString());
    EXPECT_EQ(QApplication::focusWidget(), W().Edit3) << "the edit keeps the typed text";
    EXPECT_EQ(W().Edit3->text(), QStringLiteral("345"));
    // The data module keeps the last accepted width, 340.
    EXPECT_DOUBLE_EQ(Dm().Metric("breedte").MetricValue(), 340);
    // Escape drops the refused text before the next step.
    QTest::keyClick(W().Edit3, Qt::Key_Escape);
    Settle();

    // A radius below the smallest of the width.
    messages.messages.clear();
    Grid().setFocus(Qt::OtherFocusReason);
    Grid().setCurrentIndex(Grid().tableModel()->index(1, Grid().ColumnOf("radius")));
    // 500 is below 816, the smallest radius for a 340 mm width.
    Keys(QStringLiteral("500"));
    Press(Qt::Key_Return);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0], TaalToQt(lang::TaalText(taal_, "S_RADIUS_TOO_SMALL")));
    // Escape brings back the curve's stored radius.
    Press(Qt::Key_Escape);
    EXPECT_EQ(Grid().model()->index(1, Grid().ColumnOf("radius")).data().toString(),
              QStringLiteral("816"));

    // A wider belt widens the curves it would not fit.
    Type(W().Edit3, QStringLiteral("408"));
    // 408 is 24 × 17; the first curve's 816 is below 2.4 × 408 = 979.2, so it is raised to that,
    // shown in the #.## format as 979.2.
    EXPECT_EQ(Grid().model()->index(1, Grid().ColumnOf("radius")).data().toString(),
              QString::fromStdString(rtl::FormatFloat("#.##", 2.4 * 408)));
    // A 408 mm width still allows curves, so the straight-only notice stays hidden.
    EXPECT_FALSE(W().lblBreedteText->isVisible());
}

TEST_F(FlexbeltInputWindow, AWidthTooWideForCurvesShowsTheStraightOnlyNotice) {
    TypeRecord();
    TabInto(*W().ComboBox1);
    Press();
    // The layout is a single straight of 3000, with no curve in it.
    Keys(QStringLiteral("3000"));
    Press();
    ASSERT_EQ(RowKinds(Dm()), "S");
    EXPECT_FALSE(W().lblBreedteText->isVisible());
    // Straights only: up to 1020 mm.
    Type(W().Edit3, QStringLiteral("714"));
    EXPECT_DOUBLE_EQ(Dm().Metric("breedte").MetricValue(), 714);
    EXPECT_TRUE(W().lblBreedteText->isVisible());
    EXPECT_TRUE(IsBoldRed(*W().lblBreedteText));
    EXPECT_EQ(W().lblBreedteText->text().toStdString(), lang::TaalText(taal_, "S_STRAIGHT_ONLY"));
    // Marking missing input leaves the notice as it is.
    W().act_results->trigger();
    Settle();
    EXPECT_TRUE(IsBoldRed(*W().lblBreedteText));
    // 612, 36 × 17, hides the notice again.
    Type(W().Edit3, QStringLiteral("612"));
    EXPECT_FALSE(W().lblBreedteText->isVisible());
    // A metric width is whole millimetres: the decimal separator key does nothing.
    Type(W().Edit3, QStringLiteral("35.7"));
    // With the separator ignored, 35.7 is entered as 357, which is 21 × 17.
    EXPECT_DOUBLE_EQ(Dm().Metric("breedte").MetricValue(), 357);
}

TEST_F(FlexbeltInputWindow, ChoosingAnOtherMaterialAsksForItsCoefficient) {
    TypeRecord();
    EXPECT_FALSE(W().lbl_friction->isVisible());
    // Choosing Oth shows the coefficient edit and its label, stores 1.0 and moves focus to the
    // edit.
    Choose(W().cbUpper, QStringLiteral("Oth"));
    EXPECT_TRUE(W().edt_frc_mat_code_upper->isVisible());
    EXPECT_TRUE(W().lbl_friction->isVisible());
    EXPECT_DOUBLE_EQ(Dm().Invoer("frc_mat_code_upper").asFloat(), 1.0);
    EXPECT_EQ(QApplication::focusWidget(), W().edt_frc_mat_code_upper);
    Type(W().edt_frc_mat_code_upper, QStringLiteral("0.35"));
    EXPECT_DOUBLE_EQ(Dm().Invoer("frc_mat_code_upper").asFloat(), 0.35);
    // Going back to a listed material hides the edit and label and nulls the stored coefficient.
    Choose(W().cbUpper, QStringLiteral("HD"));
    EXPECT_FALSE(W().edt_frc_mat_code_upper->isVisible());
    EXPECT_TRUE(Dm().Invoer("frc_mat_code_upper").isNull());
    EXPECT_FALSE(W().lbl_friction->isVisible());
}

TEST_F(FlexbeltInputWindow, SaveAsResetAllAndLoadGiveTheProjectBack) {
    // The temporary directory holds the saved file and is removed when the test ends.
    QTemporaryDir dir;
    TypeRecord();
    Choose(W().cbCurve, QStringLiteral("Oth"));
    Type(W().edt_frc_mat_code_curve, QStringLiteral("0.3"));
    TypeLayout();
    // Snapshot of the stored record, compared again after reset and load.
    const auto before = StoredRecord(Dm());
    // A typed project is marked as changed until it is saved.
    const QString caption = TaalToQt(lang::TaalText(taal_, "S_FLEXBELT_CALCULATION_PROGRAM"));
    EXPECT_EQ(W().windowTitle(), caption + QLatin1Char('*'));

    // The path pushed onto answers is what the next file dialog returns; dialogs records each
    // dialog request with its filter, extension and directory.
    answers.push_back(dir.filePath(QStringLiteral("line")));
    W().act_file_save_as->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("FLX-files|*.FLX|All files|*.*"));
    EXPECT_EQ(dialogs[0].defaultExtension, QStringLiteral("FLX"));
    EXPECT_EQ(dialogs[0].initialDirectory, QString::fromStdString(rtl::ExeDirectory() + "opslag"));
    // The reply had no extension, so the default FLX was added, giving line.FLX.
    const QString file = dir.filePath(QStringLiteral("line.FLX"));
    ASSERT_TRUE(QFileInfo::exists(file));
    // Saving removes the changed mark and puts the file name in the title.
    EXPECT_EQ(W().windowTitle(), caption + QStringLiteral(" - line.FLX"));

    W().act_reset_all->trigger();
    Settle();
    // Reset drops both the file name and the mark from the title.
    EXPECT_EQ(W().windowTitle(), caption);
    EXPECT_TRUE(W().edt_project->text().isEmpty());
    EXPECT_EQ(Grid().model()->rowCount(), 0);
    EXPECT_FALSE(W().edt_frc_mat_code_curve->isVisible());
    EXPECT_FALSE(W().lbl_friction->isVisible());

    answers.push_back(file);
    W().act_file_load->trigger();
    Settle();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(dialogs[1].save);
    EXPECT_EQ(dialogs[1].filter, QStringLiteral("FLX-files|*.FLX|All files|*.*"));
    EXPECT_EQ(W().windowTitle(), caption + QStringLiteral(" - line.FLX"));
    // Load restores the typed values, the Oth curve coefficient with its edit and label, and all
    // five layout rows.
    EXPECT_EQ(W().edt_project->text(), QStringLiteral("Curve line"));
    EXPECT_EQ(W().cbx_mat->currentText(), QStringLiteral("ZRN F250 FT"));
    EXPECT_EQ(W().dbl_materiaal->currentText(), QStringLiteral("POM"));
    EXPECT_EQ(W().cbSprocket->currentText().toStdString(),
              "16 " + lang::TaalText(taal_, "S_TEETH_MINUS_DP") + " 130.2");
    EXPECT_EQ(W().ComboBox1->currentText().toStdString(), lang::TaalText(taal_, "S_DRIVE_END"));
    EXPECT_TRUE(W().edt_frc_mat_code_curve->isVisible());
    EXPECT_TRUE(W().lbl_friction->isVisible());
    EXPECT_EQ(W().edt_frc_mat_code_curve->text(), QStringLiteral("0.3"));
    EXPECT_EQ(Grid().model()->rowCount(), 5);
    const auto after = StoredRecord(Dm());
    // Sizes are asserted first so the loop stays within both lists.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
}

TEST_F(FlexbeltInputWindow, TabGoesThroughTheControlsInTheOrderOfTheForm) {
    const QList<QWidget*> order = {
        W().edt_project, W().cbx_mat,    W().dbl_materiaal, W().Edit3,           W().cbCurve,
        W().cbUpper,     W().cbReturn,   W().cbProduct,     W().ebProductWeight, W().ebSpeed,
        W().cbSmering,   W().cbSprocket, W().Edit2,         W().ComboBox1};
    // Each Tab must reach the next control in the list; the failure message names the control
    // tabbed from and the one reached.
    TabInto(*order.front());
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), order[i])
            << "after " << order[i - 1]->objectName().toStdString() << ": "
            << QApplication::focusWidget()->objectName().toStdString();
    }
    // The layout comes last; with the width still empty the cursor goes back to it.
    QTest::keyClick(W().ComboBox1, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), W().Edit3);
    EXPECT_TRUE(IsBoldRed(*CaptionOf(W(), W().Edit3)));
    EXPECT_EQ(Grid().model()->rowCount(), 0);
    // An other material's coefficient comes right after its material.
    Choose(W().cbProduct, QStringLiteral("Oth"));
    TabInto(*W().cbProduct);
    QTest::keyClick(W().cbProduct, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W().edt_frc_mat_code_product);
    QTest::keyClick(W().edt_frc_mat_code_product, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W().ebProductWeight);
}

TEST_F(FlexbeltInputWindow, ItsActionsHaveTheirKeysAndMenus) {
    EXPECT_EQ(W().act_clear_zones->TaalCode(), "S_CLEAR_LAYOUT");
    // Load and Save as use Ctrl+Alt shortcuts, while Save has none.
    EXPECT_EQ(W().act_file_load->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    EXPECT_TRUE(W().act_file_save->shortcut().isEmpty());
    EXPECT_EQ(W().act_file_save_as->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    QMenuBar* bar = qobject_cast<QMenuBar*>(W().menuWidget());
    ASSERT_NE(bar, nullptr);
    // The window's own menu bar holds its four menus in this order, and the toolbar holds six
    // actions.
    EXPECT_EQ(bar->actions(), (QList<QAction*>{W().act_file, W().act_clear,
                                               W().act_results_no_image, W().act_candidates}));
    EXPECT_EQ(W().ToolBar1->actions(),
              (QList<QAction*>{W().act_file_load, W().act_file_save, W().act_file_save_as,
                               W().act_reset_all, W().act_results, W().act_candidates}));
    // Clear lay-out empties the layout and puts the cursor where a new one starts.
    TypeProject();
    Front();
    TabInto(*W().edt_project);
    // The action is triggered with focus on the project edit, yet focus ends in the grid.
    W().act_clear_zones->trigger();
    Settle();
    EXPECT_TRUE(Grid().hasFocus());
    ASSERT_EQ(Grid().model()->rowCount(), 1) << "a first straight row to type into";
    EXPECT_TRUE(Grid().model()->index(0, Grid().ColumnOf("lengte")).data().toString().isEmpty());
    EXPECT_EQ(Cursor(), std::make_pair(1, std::string("lengte")));
}

} // namespace zrn::ui::test
