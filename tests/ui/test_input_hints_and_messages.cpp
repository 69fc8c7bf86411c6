/*
 * Checks that the belt, chain and flexbelt input windows explain their inputs. Every bound control
 * and layout column must have a hint that agrees with the window's HintFor, and each refused
 * number must show one message built from the language texts. ExpectHints walks the controls by
 * type and then the grid columns; ExpectHintsInEveryLanguage repeats this for each language and
 * both unit systems. Refused types a bad value and then a good one, returning what the bad one
 * showed. SeparatorGuard sets the decimal separator for a scope, and Filled builds the expected
 * text. The last test checks that Tab and Shift+Tab leave the belt zone grid.
 */
#include "test_belt_support.h"
#include "test_chain_support.h"
#include "test_flexbelt_support.h"

#include "lang/MetricField.h"
#include "rtl/NumberFormat.h"
#include "ui/common/TDBGrid.h"

#include <QLabel>

#include <map>

namespace zrn::ui::test {
namespace {

const char* const kLanguages[] = {"engels",    "nederlands", "duits",    "frans",
                                  "italiaans", "spaans",     "portugees"};

//! The hints of every input control and layout column of a module window: present, the same
//! as tool tip and status tip, more than the control's caption, and ending in the unit of a
//! quantity in the current unit system.
void ExpectHints(ModuleInputWindow& window, lang::TTaalComponent& taal) {
    // Captions are keyed by their buddy control, with '&' mnemonic marks removed and spaces
    // trimmed; "&Speed " becomes "Speed".
    std::map<const QWidget*, QString> captions;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy())
            captions[label->buddy()] = label->text().remove(QLatin1Char('&')).trimmed();
    int checked = 0;
    // Controls without a field are skipped and not counted.
    const auto expect = [&](QWidget* control, const ds::Field* field) {
        if (!field)
            return;
        ++checked;
        SCOPED_TRACE(field->name());
        const QString hint = control->toolTip();
        EXPECT_FALSE(hint.isEmpty());
        EXPECT_EQ(control->statusTip(), hint);
        // Form controls ask for the hint with false, grid columns with true.
        EXPECT_EQ(hint, window.HintFor(*field, false));
        if (const auto caption = captions.find(control); caption != captions.end()) {
            EXPECT_NE(hint, caption->second) << "the hint says more than the caption";
        }
        // For a metric field whose unit label is "mm", the hint must end in " [mm]", following the
        // current unit system.
        if (const auto* metric = dynamic_cast<const lang::TMetricField*>(field)) {
            const QString unit = TaalToQt(lang::TaalUnitLabel(taal, metric->EenhCode()));
            EXPECT_TRUE(hint.endsWith(QStringLiteral(" [%1]").arg(unit))) << hint.toStdString();
        }
    };
    for (TDBEdit* edit : window.findChildren<TDBEdit*>())
        expect(edit, edit->field());
    for (TDBLookupComboBox* combo : window.findChildren<TDBLookupComboBox*>())
        expect(combo, combo->field());
    for (TDBCheckBox* check : window.findChildren<TDBCheckBox*>())
        expect(check, check->field());
    // More than ten checked controls guards against a window whose controls were never found.
    EXPECT_GT(checked, 10);
    for (TDBGrid* grid : window.findChildren<TDBGrid*>()) {
        TableModel* model = grid->tableModel();
        // Column 0 is skipped; hints are checked from column 1 on.
        for (int column = 1; column < model->columnCount(); ++column) {
            const ds::Field* field = model->fieldAt(column);
            ASSERT_NE(field, nullptr);
            SCOPED_TRACE(field->name());
            const QString hint =
                model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
            EXPECT_EQ(hint, window.HintFor(*field, true));
            EXPECT_FALSE(hint.isEmpty());
            // The status tip of a cell can be checked only when the grid has at least one row.
            if (model->rowCount() > 0) {
                EXPECT_EQ(model->index(0, column).data(Qt::StatusTipRole).toString(), hint);
            }
        }
    }
}

//! The hints in every language and both unit systems.
void ExpectHintsInEveryLanguage(ModuleInputWindow& window, lang::TTaalComponent& taal) {
    for (const char* language : kLanguages) {
        for (const lang::TEenheid unit : {lang::ehMetrisch, lang::ehImperial}) {
            SCOPED_TRACE(std::string(language) + (unit == lang::ehImperial ? " imperial" : ""));
            // Both the language and the unit system are set before each pass, so every pair is
            // checked.
            taal.SetTaal(language);
            taal.SetEenheid(unit);
            ExpectHints(window, taal);
        }
    }
}

class BeltHints : public BeltWindowTest {};
class ChainHints : public ChainWindowTest {};
class FlexbeltHints : public FlexbeltWindowTest {};

TEST_F(BeltHints, EveryInputHasAHintWithItsUnitInEveryLanguage) {
    ExpectHintsInEveryLanguage(W(), taal_);
}

TEST_F(ChainHints, EveryInputHasAHintWithItsUnitInEveryLanguage) {
    ExpectHintsInEveryLanguage(W(), taal_);
}

TEST_F(FlexbeltHints, EveryInputHasAHintWithItsUnitInEveryLanguage) {
    ExpectHintsInEveryLanguage(W(), taal_);
}

//! The program's decimal separator for one test.
class SeparatorGuard {
public:
    // Copies the whole format to restore it later. The thousands separator is set opposite to the
    // decimal one: '.' gets ',' and ',' gets '.'.
    explicit SeparatorGuard(char separator) : saved_(rtl::FormatSettings()) {
        rtl::FormatSettings().decimalSeparator = separator;
        rtl::FormatSettings().thousandSeparator = separator == '.' ? ',' : '.';
    }
    // Restores every setting, not just the two changed.
    ~SeparatorGuard() { rtl::FormatSettings() = saved_; }

private:
    rtl::NumberFormat saved_;
};

//! A language text with its "%s" filled in order.
QString Filled(lang::TTaalComponent& taal, const char* key, const QStringList& values) {
    // Each value replaces the first "%s" still left. With {"12,5", "."}, the first becomes 12,5
    // and the second a point.
    QString text = TaalToQt(lang::TaalText(taal, key));
    for (const QString& value : values)
        text.replace(text.indexOf(QStringLiteral("%s")), 2, value);
    return text;
}

//! Types a text that the field refuses, then a good one over it; returns what was shown.
QStringList Refused(TDBEdit* edit, const QString& wrong, const QString& good) {
    // The catcher is created before typing, and its messages are copied before the good value is
    // typed, so only the refusal's messages are returned.
    MessageCatcher shown;
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, wrong);
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
    const QStringList messages = shown.messages;
    // A refused value must leave the focus in the edit so the user can correct it.
    EXPECT_TRUE(edit->hasFocus()) << "a refused value keeps the focus";
    edit->selectAll();
    QTest::keyClicks(edit, good);
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
    return messages;
}

class BeltMessages : public BeltWindowTest {};
class ChainMessages : public ChainWindowTest {};
class FlexbeltMessages : public FlexbeltWindowTest {};

TEST_F(BeltMessages, ARefusedNumberIsExplainedInTheUsersLanguage) {
    // The messages must follow each of the three languages.
    for (const char* language : {"duits", "frans", "engels"}) {
        SCOPED_TRACE(language);
        taal_.SetTaal(language);
        {
            SeparatorGuard separator('.');
            // With '.' as the decimal separator, "12,5" is refused with the separator message
            // naming both the text and ".".
            EXPECT_EQ(Refused(W().Edit2, QStringLiteral("12,5"), QStringLiteral("12")),
                      QStringList{Filled(taal_, "S_ERR_DECIMAL_SEPARATOR", {"12,5", "."})});
        }
        {
            SeparatorGuard separator(',');
            EXPECT_EQ(Refused(W().Edit3, QStringLiteral("600.5"), QStringLiteral("600")),
                      QStringList{Filled(taal_, "S_ERR_DECIMAL_SEPARATOR", {"600.5", ","})});
            // Text that is not a number gets its own message, naming the text.
            EXPECT_EQ(Refused(W().Edit3, QStringLiteral("6x"), QStringLiteral("600")),
                      QStringList{Filled(taal_, "S_ERR_NOT_A_NUMBER", {"6x"})});
        }
        // A fraction in a whole-number field is refused with the whole-number message.
        EXPECT_EQ(Refused(W().Edit11, QStringLiteral("2.5"), QStringLiteral("2")),
                  QStringList{Filled(taal_, "S_ERR_NOT_A_WHOLE_NUMBER", {"2.5"})});
        const ds::Field& zones = Dm().Invoer("temp_zones");
        // The range check below needs a maximum on temp_zones.
        ASSERT_TRUE(zones.maxValue().has_value());
        const QStringList range = Refused(W().Edit11, QStringLiteral("11"), QStringLiteral("2"));
        ASSERT_EQ(range.size(), 1);
        // The range message begins with the typed value and must not show the internal field name.
        EXPECT_TRUE(range[0].startsWith(QStringLiteral("11 "))) << range[0].toStdString();
        EXPECT_FALSE(range[0].contains(QStringLiteral("temp_zones"))) << range[0].toStdString();
    }
}

TEST_F(ChainMessages, ARefusedNumberIsExplainedInTheUsersLanguage) {
    taal_.SetTaal("spaans");
    SeparatorGuard separator('.');
    EXPECT_EQ(Refused(W().ebProddiameter, QStringLiteral("66,5"), QStringLiteral("66")),
              QStringList{Filled(taal_, "S_ERR_DECIMAL_SEPARATOR", {"66,5", "."})});
    EXPECT_EQ(Refused(W().ebSpeed, QStringLiteral("dertig"), QStringLiteral("30")),
              QStringList{Filled(taal_, "S_ERR_NOT_A_NUMBER", {"dertig"})});
}

TEST_F(FlexbeltMessages, ARefusedNumberIsExplainedInTheUsersLanguage) {
    taal_.SetTaal("italiaans");
    SeparatorGuard separator(',');
    EXPECT_EQ(Refused(W().ebSpeed, QStringLiteral("12.5"), QStringLiteral("12")),
              QStringList{Filled(taal_, "S_ERR_DECIMAL_SEPARATOR", {"12.5", ","})});
    // A negative weight is refused with exactly one message; the good value 3 is then stored.
    EXPECT_EQ(Refused(W().ebProductWeight, QStringLiteral("-3"), QStringLiteral("3")).size(), 1);
    EXPECT_EQ(Dm().Invoer("product_gewicht").asFloat(), 3.0);
}

class BeltZoneKeys : public BeltWindowTest {};

TEST_F(BeltZoneKeys, TheKeyboardLeavesTheZoneGridAtBothEnds) {
    TypeProject();
    TMatZoneGrid* grid = W().grd_zones;
    // Shift+Tab in zone 1 goes back to the form (typing the zones left the focus in the
    // grid: the user comes to it from the form).
    W().Edit11->setFocus(Qt::OtherFocusReason);
    // Tabbing into the grid from Edit11 lands on zone 1.
    TabInto(*grid);
    ASSERT_EQ(grid->currentIndex().row(), grid->RowOfZone(1));
    // Shift+Tab from zone 1 must move the focus out of the grid and all its children.
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* back = QApplication::focusWidget();
    EXPECT_FALSE(grid->isAncestorOf(back) || back == grid)
        << (back ? back->objectName().toStdString() : "nothing");
    // Past the last zone in use (two): Tab in the temperature of zone 3 leaves the grid (the
    // zone's rules run first; what they finish is the zone grid's own test).
    TabInto(*grid);
    // Five Tabs from zone 1 reach the temperature cell of zone 3, as the two assertions confirm.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(grid->ZoneIndexAt(grid->currentIndex().row()), 3);
    ASSERT_EQ(grid->currentIndex().column(), TMatZoneGrid::kTempColumn);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Lets the zone's rules finish before the focus is read.
    Settle();
    QWidget* after = QApplication::focusWidget();
    EXPECT_FALSE(grid->isAncestorOf(after) || after == grid)
        << (after ? after->objectName().toStdString() : "nothing");
}

} // namespace
} // namespace zrn::ui::test
