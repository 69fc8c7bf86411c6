/*
 * Drives the chain conveyor input window by keys, mouse and actions as a user does, and compares
 * the data module behind it with a second module replayed through the core by ReplayProject.
 * Helpers in the anonymous namespace turn a module into comparable values: StoredRecord lists
 * every stored field of the record and of each layout row, RowKinds and RowIndexes describe the
 * layout sections, and IsBoldRed with CaptionOf find a highlighted caption. The tests cover
 * adding, deleting, locking and skipping cells in the layout grid, other materials and their
 * friction coefficients, focus order, the highlight of a missing input, a save and load round
 * trip, and the window's menus.
 */
#include "test_chain_support.h"

#include "rtl/Format.h"
#include "ui/common/TDBText.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>

namespace zrn::ui::test {

namespace {

// Null gives "<null>" so that it differs from an empty string; a metric field is compared by its
// metric value, so two modules match whatever units their text would be in.
std::string Stored(const ds::Field& field) {
    if (field.isNull())
        return "<null>";
    if (const auto* metric = dynamic_cast<const lang::TMetricField*>(&field))
        return rtl::FloatToStr(metric->MetricValue());
    return field.asString();
}

//! Every stored field of the record and of its layout rows, by name (not the language and
//! units it was saved in).
std::vector<std::pair<std::string, std::string>> StoredRecord(chain::Tdm_ketting& dm) {
    std::vector<std::pair<std::string, std::string>> values;
    ds::Table& invoer = dm.cds_invoer;
    // Nested fields are left out because the layout rows are listed from their own table below;
    // taal and eenheid are left out so a project loaded in another language still compares equal.
    for (int i = 0; i < invoer.fieldCount(); ++i) {
        const ds::Field& field = invoer.field(i);
        if (field.isStored() && field.type() != ds::FieldType::Nested && field.name() != "taal" &&
            field.name() != "eenheid")
            values.emplace_back(field.name(), Stored(field));
    }
    ds::Table& rows = dm.cds_invoer_zones;
    for (int pos = 0; pos < rows.recordCount(); ++pos) {
        // peek is never named again; it is held through the inner loop, during which rows.field(i)
        // is read for row pos. Names come out as, for example, "zones[0].lengte".
        ds::RowPeek peek = rows.peekRow(pos);
        for (int i = 0; i < rows.fieldCount(); ++i)
            values.emplace_back("zones[" + std::to_string(pos) + "]." + rows.field(i).name(),
                                Stored(rows.field(i)));
    }
    return values;
}

//! The kinds of the layout rows, first to last: S straight, C curve, ? undecided.
std::string RowKinds(chain::Tdm_ketting& dm) {
    // One letter per layout section, then each row whose ind_lengte is null turns its letter into
    // '?'. Indexing kinds by pos relies on the layout having a section for each row: sections
    // SCSCS with the third row undecided give "SC?CS".
    std::string kinds;
    for (const module::LayoutSection& section : dm.Layout().Sections())
        kinds += section.straight ? 'S' : 'C';
    ds::Table& rows = dm.cds_invoer_zones;
    for (int pos = 0; pos < rows.recordCount(); ++pos) {
        ds::RowPeek peek = rows.peekRow(pos);
        if (rows.fieldByName("ind_lengte").isNull())
            kinds[pos] = '?';
    }
    return kinds;
}

// The section indexes in layout order, for example {1, 2, 3} after the curves of a five-row layout
// are gone.
std::vector<long long> RowIndexes(chain::Tdm_ketting& dm) {
    std::vector<long long> indexes;
    for (const module::LayoutSection& section : dm.Layout().Sections())
        indexes.push_back(section.index);
    return indexes;
}

// Bold red window text is how a caption is marked when its input is missing.
bool IsBoldRed(const QLabel& label) {
    return label.font().bold() && label.palette().color(QPalette::WindowText) == QColor(Qt::red);
}

// The caption whose buddy is the control; nullptr when no label names it.
TTaalLabel* CaptionOf(TFrm_Ket_Invoer& window, QWidget* control) {
    for (TTaalLabel* label : window.Labels())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

} // namespace

class ChainInputWindow : public ChainWindowTest {};

// TypeProject gives five rows, straight and curve in turn. CheckInput returning nullptr means the
// record is complete, and an empty LastStop means the calculation did not stop.
TEST_F(ChainInputWindow, AProjectTypedThroughTheGridShowsTheResultsOfTheCore) {
    TypeProject();
    EXPECT_EQ(RowKinds(Dm()), "SCSCS");
    ASSERT_EQ(Dm().CheckInput(), nullptr) << "the typed project is complete";
    ASSERT_TRUE(Dm().LastStop().empty()) << Dm().LastStop();
    W().act_results->trigger();
    Settle();
    Tfrm_ket_uitv* results = W().ExistingResultsWindow();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());

    std::unique_ptr<chain::Tdm_ketting> replay = ReplayProject();
    ASSERT_EQ(replay->CheckInput(), nullptr);
    ASSERT_FALSE(replay->Invoer("uit_werk_belasting_recht").isNull());
    // What the user typed, and everything the calculation made of it, is what the core makes
    // of the same inputs.
    const auto typed = StoredRecord(Dm());
    const auto expected = StoredRecord(*replay);
    // The records are compared element by element, so both modules must list their fields in the
    // same order.
    ASSERT_EQ(typed.size(), expected.size());
    for (std::size_t i = 0; i < typed.size(); ++i)
        EXPECT_EQ(typed[i], expected[i]);
    for (const char* name : {"uit_werk_belasting_recht", "uit_werk_belasting_startup",
                             "uit_draaimoment", "uit_motorvermogen", "uit_lengte_mat",
                             "uit_mat_benodigd", "uit_wrijf_curve", "uit_opstartfactor"}) {
        // Each output shown in the results window must be the text of the replayed field and not
        // empty, so a null output fails here.
        TDBText* value = results->ValueOf(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(value->text().toStdString(), replay->Invoer(name).text()) << name;
        EXPECT_FALSE(value->text().isEmpty()) << name;
    }
}

// Results on an incomplete record makes the layout table read-only, so tabbing into the grid adds
// no row.
TEST_F(ChainInputWindow, EnteringAnEmptyLayoutStartsItWithAStraightRow) {
    // Once Results found the record incomplete, the layout takes no rows until it is.
    W().act_results->trigger();
    Settle();
    TabInto(Grid());
    EXPECT_EQ(Dm().cds_invoer_zones.recordCount(), 0);
    EXPECT_TRUE(Dm().cds_invoer_zones.readOnly());

    TypeRecord();
    TabInto(*W().ebHeight);
    // Press from the height into the grid creates the first row as a straight, with the cursor on
    // index 1, column lengte, and the first cell reading "L0-1".
    Press();
    ASSERT_TRUE(Grid().hasFocus());
    ASSERT_EQ(Dm().cds_invoer_zones.recordCount(), 1);
    EXPECT_EQ(RowKinds(Dm()), "S");
    EXPECT_EQ(Cursor(), std::make_pair(1, std::string("lengte")));
    EXPECT_EQ(Grid().model()->data(Grid().model()->index(0, 0)).toString(), QStringLiteral("L0-1"));
    // Insert adds nothing; moving on from the untouched new row keeps the cursor in it.
    Press(Qt::Key_Insert);
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid().model()->rowCount(), 1);
    // Leaving the grid drops the untouched row again.
    TabInto(*W().ebHeight);
    EXPECT_EQ(Grid().model()->rowCount(), 0);
    EXPECT_EQ(Dm().cds_invoer_zones.recordCount(), 0);
}

TEST_F(ChainInputWindow, CtrlDeleteDeletesAnyRowButTheFirstAndRecalculates) {
    TypeProject();
    const std::string length = Dm().Invoer("uit_lengte_mat").text();
    struct Case {
        int index;
        std::string kindsAfter;
    };
    // The indexes are those of the layout after each earlier deletion: index 1, the first row,
    // stays (SCSCS); index 4, a curve, goes (SCSS); then index 2, the other curve (SSS).
    const Case cases[] = {{1, "SCSCS"}, {4, "SCSS"}, {2, "SSS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Grid().setFocus(Qt::OtherFocusReason);
        // RowOfIndex maps a layout index to its model row; column 1 is a cell of that row.
        Grid().setCurrentIndex(Grid().tableModel()->index(Grid().RowOfIndex(c.index), 1));
        Press(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(RowKinds(Dm()), c.kindsAfter);
    }
    // The results are those of the layout left: three straights of 1 m, 2 m and 0.5 m.
    EXPECT_NE(Dm().Invoer("uit_lengte_mat").text(), length);
    // The three straights left add up to 1 + 2 + 0.5 = 3.5 m, whose text is "3500".
    EXPECT_EQ(Dm().Invoer("uit_lengte_mat").text(), "3500");
    // A plain Delete deletes no row.
    Press(Qt::Key_Delete);
    EXPECT_EQ(Dm().cds_invoer_zones.recordCount(), 3);
}

TEST_F(ChainInputWindow, CellsThatTakeNoInputInTheirRowAreSilver) {
    TypeProject();
    // Two presses from the project's last cell reach a sixth, undecided row.
    Press(); // to the occupation of the last row
    Press(); // a new, undecided row
    ASSERT_EQ(Grid().model()->rowCount(), 6);
    struct Case {
        int index;
        bool lengte, hoek, radius;
    };
    // A straight locks its angle and radius, a curve its length, an undecided row none of them;
    // accumulation and occupation are never locked.
    const Case cases[] = {{1, false, true, true},    // straight
                          {2, true, false, false},   // curve
                          {6, false, false, false}}; // undecided
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const int row = Grid().RowOfIndex(c.index);
        EXPECT_EQ(Grid().CellLocked(row, Grid().ColumnOf("lengte")), c.lengte);
        EXPECT_EQ(Grid().CellLocked(row, Grid().ColumnOf("hoek")), c.hoek);
        EXPECT_EQ(Grid().CellLocked(row, Grid().ColumnOf("radius")), c.radius);
        EXPECT_FALSE(Grid().CellLocked(row, Grid().ColumnOf("accumulatie")));
        EXPECT_FALSE(Grid().CellLocked(row, Grid().ColumnOf("bezetting")));
    }
    // Locked cells are painted silver, 0xC0C0C0, as the background role of the model; row 0 is a
    // straight, so its angle is locked.
    EXPECT_EQ(Grid()
                  .model()
                  ->data(Grid().model()->index(0, Grid().ColumnOf("hoek")), Qt::BackgroundRole)
                  .value<QColor>(),
              QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(ChainInputWindow, TheCursorJumpsOverTheCellsARowHasNoUseFor) {
    TypeProject();
    // A straight row: from the accumulation back over the radius and angle to the length.
    Grid().setFocus(Qt::OtherFocusReason);
    Grid().setCurrentIndex(Grid().tableModel()->index(0, Grid().ColumnOf("accumulatie")));
    // Backtab from the accumulation of the straight row skips its locked radius and angle and
    // lands in the length; Tab goes back over them.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Cursor(), std::make_pair(1, std::string("lengte")));
    Press();
    EXPECT_EQ(Cursor(), std::make_pair(1, std::string("accumulatie")));
    // An undecided row: from the length straight to the accumulation lands in the angle.
    Grid().setCurrentIndex(Grid().tableModel()->index(4, Grid().ColumnOf("bezetting")));
    Press();
    ASSERT_EQ(Cursor(), std::make_pair(6, std::string("lengte")));
    // A click on the accumulation of the undecided row (model row 5) moves the cursor to its angle
    // instead.
    const QModelIndex accumulation = Grid().tableModel()->index(5, Grid().ColumnOf("accumulatie"));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                      Grid().visualRect(accumulation).center());
    Settle();
    EXPECT_EQ(Cursor(), std::make_pair(6, std::string("hoek")));
}

TEST_F(ChainInputWindow, LeavingTheLastColumnOfAnEmptyNewRowTwiceOpensTheResults) {
    TypeProject();
    Press();
    Press();
    ASSERT_EQ(Cursor(), std::make_pair(6, std::string("lengte")));
    // Five presses take the cursor through the row's columns and out of the last one.
    const auto throughTheRow = [&] {
        for (int column = 1; column <= 5; ++column)
            Press();
    };
    // The first pass leaves the empty new row without adding another one and without opening the
    // results; EmptyRowLeft records it.
    throughTheRow();
    EXPECT_EQ(Cursor(), std::make_pair(6, std::string("lengte"))) << "no second new row";
    EXPECT_TRUE(Grid().EmptyRowLeft());
    EXPECT_EQ(W().ExistingResultsWindow(), nullptr);
    // Typing in between starts over.
    Press();
    Press();
    Press();
    Keys(QStringLiteral("100"));
    Press();
    Press();
    EXPECT_EQ(W().ExistingResultsWindow(), nullptr);
    throughTheRow();
    ASSERT_NE(W().ExistingResultsWindow(), nullptr);
    EXPECT_TRUE(W().ExistingResultsWindow()->isVisible());
}

TEST_F(ChainInputWindow, AChainThatRunsNoCurvesLosesItsCurvesAndItsCurveMaterial) {
    TypeProject();
    ASSERT_TRUE(W().cbCurve->isEnabled());
    // ZRN 300 R83 runs no curves: the curves of SCSCS are dropped, the three straights are
    // renumbered 1 to 3, the curve material becomes null, and its list is disabled and emptied.
    Choose(W().cbChaintype, QStringLiteral("ZRN 300 R83"));
    EXPECT_EQ(RowKinds(Dm()), "SSS");
    EXPECT_EQ(RowIndexes(Dm()), (std::vector<long long>{1, 2, 3}));
    EXPECT_TRUE(Dm().Invoer("c_mat_code").isNull());
    EXPECT_FALSE(W().cbCurve->isEnabled());
    EXPECT_TRUE(W().cbCurve->currentText().isEmpty());
    // Every row's angle and radius are silver now.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(Grid().CellLocked(row, Grid().ColumnOf("hoek"))) << row;
    // Without a curve material the results still open.
    W().act_results->trigger();
    Settle();
    EXPECT_NE(W().ExistingResultsWindow(), nullptr);

    // A chain that runs curves enables the curve list again.
    Choose(W().cbChaintype, QStringLiteral("ZRN 300 K83"));
    EXPECT_TRUE(W().cbCurve->isEnabled());
}

TEST_F(ChainInputWindow, ChoosingAnOtherMaterialAsksForItsCoefficient) {
    TypeRecord();
    struct Case {
        const char* name;
        // Pointers to members let one loop run through the four material lists, each with its
        // coefficient edit and field; listed holds the first letters of a material in the list.
        TDBLookupComboBox* TFrm_Ket_Invoer::*combo;
        TDBEdit* TFrm_Ket_Invoer::*edit;
        const char* field;
        const char* listed;
    };
    const Case cases[] = {
        {"curve", &TFrm_Ket_Invoer::cbCurve, &TFrm_Ket_Invoer::edt_frc_mat_code_curve,
         "frc_mat_code_curve", "UH"},
        {"upper", &TFrm_Ket_Invoer::cbUpper, &TFrm_Ket_Invoer::edt_frc_mat_code_upper,
         "frc_mat_code_upper", "HD"},
        {"return", &TFrm_Ket_Invoer::cbReturn, &TFrm_Ket_Invoer::edt_frc_mat_code_return,
         "frc_mat_code_return", "St"},
        {"product", &TFrm_Ket_Invoer::cbProduct, &TFrm_Ket_Invoer::edt_frc_mat_code_product,
         "frc_mat_code_product", "Gl"},
    };
    EXPECT_FALSE(W().lbl_friction->isVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDBEdit* edit = W().*c.edit;
        EXPECT_FALSE(edit->isVisible());
        // Choosing "Oth" shows the coefficient edit and the friction caption, stores 1.0, and
        // moves the focus to the edit.
        Choose(W().*c.combo, QStringLiteral("Oth"));
        EXPECT_TRUE(edit->isVisible());
        EXPECT_TRUE(W().lbl_friction->isVisible());
        EXPECT_DOUBLE_EQ(Dm().Invoer(c.field).asFloat(), 1.0);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), QStringLiteral("1"));

        Type(edit, QStringLiteral("0.35"));
        EXPECT_DOUBLE_EQ(Dm().Invoer(c.field).asFloat(), 0.35);

        // Choosing a listed material hides the edit again and makes its coefficient null.
        Choose(W().*c.combo, QString::fromLatin1(c.listed));
        EXPECT_FALSE(edit->isVisible());
        EXPECT_TRUE(Dm().Invoer(c.field).isNull());
        EXPECT_FALSE(W().lbl_friction->isVisible());
    }
    // With two other materials the caption stays until both are gone.
    Choose(W().cbUpper, QStringLiteral("Oth"));
    Choose(W().cbProduct, QStringLiteral("Oth"));
    Choose(W().cbUpper, QStringLiteral("UH"));
    EXPECT_TRUE(W().lbl_friction->isVisible());
    EXPECT_TRUE(W().edt_frc_mat_code_product->isVisible());
}

TEST_F(ChainInputWindow, TypingProductsPerHourMovesOnToTheLubrication) {
    // Typing products per hour skips the speed and makes products the leading figure; typing the
    // speed then clears product_leading, so whichever was typed last leads.
    Type(W().ebProdperhour, QStringLiteral("6000"));
    EXPECT_EQ(QApplication::focusWidget(), W().cbSmering);
    EXPECT_TRUE(Dm().Invoer("product_leading").asBoolean());
    // Typing the speed goes on in the order of the form.
    Type(W().ebSpeed, QStringLiteral("30"));
    EXPECT_EQ(QApplication::focusWidget(), W().cbSmering);
    EXPECT_FALSE(Dm().Invoer("product_leading").asBoolean());
}

// Clearing the height stores null; Results then marks only the height's caption bold red, focuses
// the height and opens no results window, and typing a value clears the mark.
TEST_F(ChainInputWindow, ResultsWithAnEmptyHeightDifferenceHighlightsItsLabel) {
    TypeProject();
    TabInto(*W().ebHeight);
    W().ebHeight->selectAll();
    QTest::keyClick(W().ebHeight, Qt::Key_Backspace);
    QTest::keyClick(W().ebHeight, Qt::Key_Tab);
    Settle();
    ASSERT_TRUE(Dm().Invoer("hoogteverschil").isNull());

    W().act_results->trigger();
    Settle();
    TTaalLabel* height = CaptionOf(W(), W().ebHeight);
    ASSERT_NE(height, nullptr);
    EXPECT_TRUE(IsBoldRed(*height));
    EXPECT_EQ(QApplication::focusWidget(), W().ebHeight);
    EXPECT_EQ(W().ExistingResultsWindow(), nullptr);
    for (TTaalLabel* label : W().Labels()) {
        if (label != height) {
            EXPECT_FALSE(IsBoldRed(*label)) << label->text().toStdString();
        }
    }

    Type(W().ebHeight, QStringLiteral("0"));
    EXPECT_FALSE(IsBoldRed(*height));
    W().act_results->trigger();
    Settle();
    EXPECT_NE(W().ExistingResultsWindow(), nullptr);
    EXPECT_FALSE(IsBoldRed(*height));
}

TEST_F(ChainInputWindow, SaveAsResetAllAndLoadGiveTheProjectBack) {
    QTemporaryDir dir;
    TypeRecord();
    Choose(W().cbProduct, QStringLiteral("Oth"));
    Type(W().edt_frc_mat_code_product, QStringLiteral("0.35"));
    TypeLayout();
    const auto before = StoredRecord(Dm());
    // A typed project is marked as changed until it is saved.
    const QString caption = TaalToQt(lang::TaalText(taal_, "S_CHAIN_CALCULATION_PROGRAM"));
    // A '*' after the caption marks unsaved changes.
    EXPECT_EQ(W().windowTitle(), caption + QLatin1Char('*'));

    // The file dialog is answered from the answers queue; the default extension KET turns "curve"
    // into curve.KET, and the dialog starts in the opslag folder beside the executable.
    answers.push_back(dir.filePath(QStringLiteral("curve")));
    W().act_file_save_as->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("KET-files|*.KET|All Files|*.*"));
    EXPECT_EQ(dialogs[0].defaultExtension, QStringLiteral("KET"));
    EXPECT_EQ(dialogs[0].initialDirectory, QString::fromStdString(rtl::ExeDirectory() + "opslag"));
    const QString file = dir.filePath(QStringLiteral("curve.KET"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(W().windowTitle(), caption + QStringLiteral(" - curve.KET"));

    // Reset all empties the project and the layout, hides the coefficient edit and removes the
    // file name and the '*' from the title.
    W().act_reset_all->trigger();
    Settle();
    EXPECT_EQ(W().windowTitle(), caption);
    EXPECT_TRUE(W().ebProject->text().isEmpty());
    EXPECT_EQ(Grid().model()->rowCount(), 0);
    EXPECT_FALSE(W().edt_frc_mat_code_product->isVisible());
    EXPECT_FALSE(W().lbl_friction->isVisible());

    answers.push_back(file);
    W().act_file_load->trigger();
    Settle();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(dialogs[1].save);
    EXPECT_EQ(W().windowTitle(), caption + QStringLiteral(" - curve.KET"));
    EXPECT_EQ(W().ebProject->text(), QStringLiteral("Bottle curve"));
    EXPECT_EQ(W().cbChaintype->currentText(), QStringLiteral("ZRN 300 K83"));
    EXPECT_EQ(W().cbSprocket->currentText(), QStringLiteral("12 teeth - Dp 147.2"));
    EXPECT_TRUE(W().edt_frc_mat_code_product->isVisible());
    EXPECT_TRUE(W().lbl_friction->isVisible());
    EXPECT_EQ(W().edt_frc_mat_code_product->text(), QStringLiteral("0.35"));
    EXPECT_EQ(Grid().model()->rowCount(), 5);
    // After loading, the record and the layout rows match what was stored before saving, field by
    // field, with the language and units left out.
    const auto after = StoredRecord(Dm());
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
}

TEST_F(ChainInputWindow, TabGoesThroughTheControlsInTheOrderOfTheForm) {
    // Entering the chain list picks its first chain, one that runs no curves: the curve list
    // is passed by.
    const QList<QWidget*> order = {
        W().ebProject,      W().cbChaintype,  W().cbUpper,   W().cbReturn, W().cbProduct,
        W().ebProdperhour,  W().ebSpeed,      W().cbSmering, W().ebTracks, W().cbSprocket,
        W().ebProddiameter, W().ebProdweight, W().ebHeight,  &Grid()};
    TabInto(*order.front());
    for (int i = 1; i < order.size(); ++i) {
        // Products per hour left empty: the cursor goes on to the speed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), order[i])
            << "after " << order[i - 1]->objectName().toStdString() << ": "
            << QApplication::focusWidget()->objectName().toStdString();
    }
    EXPECT_FALSE(W().cbCurve->isEnabled());
    // A chain that runs curves brings the curve list back into the order, right after the chain
    // type.
    Choose(W().cbChaintype, QStringLiteral("ZRN 300 K83"));
    TabInto(*W().cbChaintype);
    QTest::keyClick(W().cbChaintype, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W().cbCurve);
    // An other material's coefficient comes right after its material.
    Choose(W().cbUpper, QStringLiteral("Oth"));
    TabInto(*W().cbUpper);
    QTest::keyClick(W().cbUpper, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W().edt_frc_mat_code_upper);
    QTest::keyClick(W().edt_frc_mat_code_upper, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W().cbReturn);
}

TEST_F(ChainInputWindow, ItsActionsHaveTheirKeysAndMenus) {
    // Checks each action's language code and shortcuts, the menu bar's four top-level actions and
    // the toolbar's six, in their order.
    EXPECT_EQ(W().act_clear_zones->TaalCode(), "S_CLEAR_LAYOUT");
    EXPECT_EQ(W().act_file_load->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    EXPECT_EQ(W().act_file_save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(W().act_file_save_as->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    QMenuBar* bar = qobject_cast<QMenuBar*>(W().menuWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions(), (QList<QAction*>{W().act_file, W().act_clear,
                                               W().act_results_no_image, W().act_candidates}));
    EXPECT_EQ(W().ToolBar1->actions(),
              (QList<QAction*>{W().act_file_load, W().act_file_save, W().act_file_save_as,
                               W().act_reset_all, W().act_results, W().act_candidates}));
    // Clear lay-out empties the layout.
    TypeProject();
    // Clear lay-out empties the layout table and the grid together.
    W().act_clear_zones->trigger();
    EXPECT_EQ(Dm().cds_invoer_zones.recordCount(), 0);
    EXPECT_EQ(Grid().model()->rowCount(), 0);
}

} // namespace zrn::ui::test
