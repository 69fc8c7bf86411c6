/*
 * Tests TableModel, the Qt item model that shows one ds table as a grid, against the fresh Tables
 * fixture that gtest builds for each test. Columns follow the table's visible fields, and rows
 * follow the table's cursor and its insert, cancel and delete events. Bulk writes made between
 * disableControls and enableControls are announced as one dataChanged when the row count holds and
 * as a reset when it changes. Writes, current-row moves and refused posts all pass through the
 * table's own fields and cursor. The model also empties itself when its table is destroyed first.
 */
#include "UiTestSupport.h"

#include "rtl/Error.h"
#include "ui/common/TableModel.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

namespace zrn::ui::test {
namespace {

//! The texts of one column, top to bottom.
QStringList Column(const QAbstractItemModel& model, int column, int role = Qt::DisplayRole) {
    // Counts rows under the root index and reads each cell in the given role, so passing
    // Qt::EditRole returns unformatted values instead of display text.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data(role).toString();
    return texts;
}

class TableModelTest : public UiTest {
protected:
    // Each test gets its own copy, so changes to fields or cursors never carry over between tests.
    Tables t;
};

TEST_F(TableModelTest, ShowsTheVisibleFieldsAndRows) {
    TableModel model;
    model.setTable(&t.invoer);
    // The nested field is no column.
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "lengte");
    EXPECT_EQ(Column(model, 0), (QStringList{"Eerste", "Tweede"}));
    EXPECT_EQ(Column(model, 1), (QStringList{"12.50", "3.00"}));
    // The edit role gives the plain value without the display format: 12.5 here, against "12.50"
    // in column 1 above.
    EXPECT_EQ(Column(model, 1, Qt::EditRole), (QStringList{"12.5", "3"}));
    EXPECT_EQ(Column(model, 2), (QStringList{"True", "False"}));
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    // Hiding a field only takes effect after reload(), which drops the column count from 4 to 3.
    t.project.setVisible(false);
    model.reload();
    EXPECT_EQ(model.columnCount(), 3);
    // The names set both which columns appear and their order. The second row has no mattype, so
    // it shows "".
    model.setFieldNames({"mattype", "PROJECT"});
    EXPECT_EQ(Column(model, 0), (QStringList{"B20", ""}));
    EXPECT_EQ(Column(model, 1), (QStringList{"Eerste", "Tweede"}));
    // Lookup ignores case, because the column was set as "PROJECT".
    EXPECT_EQ(model.columnOf("project"), 1);
}

TEST_F(TableModelTest, StaysConsistentWhileRowsComeAndGo) {
    ModelTesterLog log;
    TableModel model;
    model.setTable(&t.zones);
    // In Warning mode, consistency failures go to the log instead of aborting the test. The log
    // must be empty at the end.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    auto lengths = [&] { return Column(model, 1); };
    ASSERT_EQ(lengths(), (QStringList{"5", "7.5"}));

    t.zones.first();
    t.zones.insert(); // before the first row
    ASSERT_EQ(inserted.size(), 1);
    // Argument 1 of rowsInserted is the first new row. The insert placed it before row 0.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    t.zoneLengte.setAsFloat(1);
    t.zones.post();
    EXPECT_EQ(lengths(), (QStringList{"1", "5", "7.5"}));

    t.zones.append();
    // Cancelling the appended row must undo the rowsInserted with a rowsRemoved, so the views
    // never show a ghost row.
    t.zones.cancel(); // the new row goes again
    EXPECT_EQ(inserted.size(), 2);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(lengths(), (QStringList{"1", "5", "7.5"}));

    t.zones.setRecNo(2);
    // recNo is 1-based, so deleting recNo 2 removes model row 1, the "5" row.
    t.zones.deleteRecord();
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(removed.at(1).at(1).toInt(), 1);
    EXPECT_EQ(lengths(), (QStringList{"1", "7.5"}));

    // Filtering and re-sorting reorder rows as a whole. The test only checks the shown values
    // here, while the reset count is checked further down.
    t.zones.setFilter("lengte > 2");
    t.zones.setFiltered(true);
    EXPECT_EQ(lengths(), (QStringList{"7.5"}));
    t.zones.setFiltered(false);
    t.zones.setIndexFieldNames("lengte");
    EXPECT_EQ(lengths(), (QStringList{"1", "7.5"}));

    // zones is a detail of invoer, so moving the master swaps the detail rows.
    t.invoer.next(); // the detail now shows the second row's zones: none
    EXPECT_EQ(model.rowCount(), 0);
    t.invoer.first();
    EXPECT_EQ(model.rowCount(), 2);
    // Controls are disabled, so the append sends nothing. enableControls sees a new row count and
    // resets the model. Together with the filter, sort and master moves, this gives at least four
    // resets.
    t.zones.disableControls();
    t.zones.append();
    t.zones.post();
    t.zones.enableControls();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_GE(reset.size(), 4);

    // Closing the master leaves the detail without rows.
    t.invoer.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(TableModelTest, NewValuesInTheSameRowsKeepTheViewsPlaceAndTitles) {
    // What a calculation pass does to the rows it fills: values rewritten while the views
    // hear nothing, then one refresh.
    TableModel model;
    model.setTable(&t.zones);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy titles(&model, &QAbstractItemModel::headerDataChanged);
    t.zones.disableControls();
    t.zones.last();
    t.zones.edit();
    t.zoneLengte.setAsFloat(8);
    t.zones.post();
    t.zones.enableControls();
    EXPECT_EQ(Column(model, 1), (QStringList{"5", "8"}));
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(titles.size(), 0);
    // The row count is unchanged, so one dataChanged covers the whole grid, from the top-left cell
    // to the bottom-right one. Headers stay as they are, and views keep their scroll and
    // selection.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(),
              model.index(model.rowCount() - 1, model.columnCount() - 1));

    // Another number of rows is a new list.
    t.zones.disableControls();
    t.zones.append();
    t.zones.post();
    t.zones.enableControls();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(TableModelTest, ARefreshAnnouncesOnlyTheCellsThatChanged) {
    TableModel model;
    model.setTable(&t.zones);
    const auto pass = [&](double length) { t.PassWritesLastZone(length); };
    // The spy is made after the first pass, so only later differences count. At pass(9), only cell
    // (1,1) went from 8 to 9, and repeating 9 announces nothing.
    pass(8); // the first refresh tells the views of every cell
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    pass(9);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(1, 1));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model.index(1, 1));
    EXPECT_EQ(model.index(1, 1).data().toString(), "9");
    changed.clear();
    pass(9);
    EXPECT_TRUE(changed.isEmpty());

    // A cell whose colour changes with the same text is shown again too.
    bool red = false;
    // The computed style is part of what the refresh compares. After a baseline pass with red
    // false, turning red on changes only cell (0,0), while its text stays the same.
    model.setCellStyleHook([&](const ds::Field& field, int row, CellStyle& style) {
        if (red && row == 0 && &field == &t.zoneIndex)
            style.foreground = Qt::red;
    });
    pass(9);
    changed.clear();
    red = true;
    pass(9);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model.index(0, 0));
}

TEST_F(TableModelTest, FieldChangesAreAnnouncedForTheCurrentRow) {
    TableModel model;
    model.setTable(&t.zones);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    t.zones.last();
    t.zones.edit();
    t.zoneLengte.setAsFloat(9);
    ASSERT_FALSE(changed.isEmpty());
    // Field changes show at once from the edit buffer, before any post, and only for the row being
    // edited.
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(model.index(1, 1).data().toString(), "9"); // the edit buffer is shown
    EXPECT_EQ(model.index(0, 1).data().toString(), "5");
}

TEST_F(TableModelTest, TitleWithATildeHasTwoLines) {
    TableModel model;
    model.setTable(&t.zones);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Lengte\n[m]");
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    // A new display label must raise headerDataChanged, and its tilde again becomes a line break.
    t.zoneLengte.setDisplayLabel("Length~[ft]");
    EXPECT_FALSE(header.isEmpty());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Length\n[ft]");
}

TEST_F(TableModelTest, ReadOnlyCellsAreNotEditableAndGreyed) {
    TableModel model;
    model.setTable(&t.invoer);
    // Read-only cells use the palette's disabled text colour, so the expected grey follows the
    // platform theme.
    const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    auto editable = [&](int column) {
        return model.flags(model.index(0, column)).testFlag(Qt::ItemIsEditable);
    };
    EXPECT_TRUE(editable(0));
    EXPECT_FALSE(model.index(0, 0).data(Qt::ForegroundRole).isValid());

    // A read-only field blocks editing in its column only and greys that column on every row.
    t.project.setReadOnly(true);
    EXPECT_FALSE(editable(0));
    EXPECT_TRUE(editable(1));
    EXPECT_EQ(model.index(1, 0).data(Qt::ForegroundRole).value<QColor>(), grey);
    t.project.setReadOnly(false);

    // A read-only table blocks every column.
    t.invoer.setReadOnly(true);
    EXPECT_FALSE(editable(0));
    EXPECT_FALSE(editable(1));
    t.invoer.setReadOnly(false);

    model.setReadOnly(true); // a results grid: nothing editable, nothing greyed
    EXPECT_FALSE(editable(1));
    EXPECT_FALSE(model.index(0, 1).data(Qt::ForegroundRole).isValid());
    // A refused write leaves the field's value as it was.
    EXPECT_FALSE(model.setData(model.index(0, 1), "1"));
    EXPECT_DOUBLE_EQ(t.lengte.asFloat(), 12.5);
}

TEST_F(TableModelTest, WritingACellGoesThroughTheFieldOnThatRow) {
    MessageCatcher catcher;
    TableModel model;
    model.setTable(&t.invoer);
    // The validator's Error is caught by setData. setData then returns false, sets
    // lastWriteRefused, and the message goes to the catcher while the old value stays.
    t.lengte.onValidate = [](ds::Field& f) {
        if (f.asFloat() < 0)
            throw Error("Lengte negatief");
    };
    // Writing to row 1 first moves the cursor there (recNo 2), then writes through the field. The
    // display then shows it formatted as "4.50".
    ASSERT_TRUE(model.setData(model.index(1, 1), "4.5"));
    EXPECT_EQ(t.invoer.recNo(), 2);
    EXPECT_DOUBLE_EQ(t.lengte.asFloat(), 4.5);
    EXPECT_EQ(model.index(1, 1).data().toString(), "4.50");

    EXPECT_FALSE(model.setData(model.index(1, 1), "-1"));
    EXPECT_TRUE(model.lastWriteRefused());
    EXPECT_EQ(catcher.messages, QStringList{"Lengte negatief"});
    EXPECT_DOUBLE_EQ(t.lengte.asFloat(), 4.5);

    // Going to another row posts the edited one.
    ASSERT_TRUE(model.setData(model.index(0, 0), "Nieuw"));
    EXPECT_EQ(t.invoer.recNo(), 1);
    EXPECT_EQ(model.index(1, 1).data().toString(), "4.50");
    EXPECT_EQ(model.index(0, 0).data().toString(), "Nieuw");
}

TEST_F(TableModelTest, CellStyleHookReadsTheCellsRow) {
    TableModel model;
    model.setTable(&t.invoer);
    model.setCellStyleHook([&](const ds::Field& field, int row, CellStyle& style) {
        // During the hook, t.lengte holds the value of the row being styled, so a check on the
        // field's value applies per row. Row 0 (12.5) is red and row 1 (3) is not.
        if (field.name() == "lengte" && t.lengte.asFloat() > 10) {
            style.background = Qt::red;
            style.bold = true;
        }
    });
    EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(model.index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model.index(1, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(t.invoer.recNo(), 1); // reading another row leaves the cursor alone
}

TEST_F(TableModelTest, CurrentRowBothWays) {
    TableModel model;
    model.setTable(&t.invoer);
    // The signal carries the 0-based row, while recNo is 1-based.
    QSignalSpy moved(&model, &TableModel::currentRowChanged);
    EXPECT_EQ(model.currentRow(), 0);
    t.invoer.next();
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(model.setCurrentRow(0));
    EXPECT_EQ(t.invoer.recNo(), 1);

    // A refused post keeps the cursor where it is.
    MessageCatcher catcher;
    // setCurrentRow must post the pending edit before it moves. beforePost throws, so the move is
    // refused, the message is shown, and the cursor stays at recNo 1.
    t.invoer.beforePost = [](ds::Table&) { throw Error("Niet compleet"); };
    t.invoer.edit();
    t.project.setAsString("x");
    EXPECT_FALSE(model.setCurrentRow(1));
    EXPECT_EQ(catcher.messages, QStringList{"Niet compleet"});
    EXPECT_EQ(t.invoer.recNo(), 1);
}

TEST_F(TableModelTest, TableDestroyedFirstEmptiesTheModel) {
    ModelTesterLog log;
    auto own = std::make_unique<Tables>();
    TableModel model;
    model.setTable(&own->zones);
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // The table goes away while the model still points at it. The model must let go of it and
    // report an empty grid, without the tester logging any inconsistency.
    own.reset();
    EXPECT_EQ(model.table(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

} // namespace
} // namespace zrn::ui::test
