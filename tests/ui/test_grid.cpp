/*
 * Checks TDBGrid bound to the zones table of a Tables fixture. The fixture puts one grid in a
 * window, activates the window and focuses the grid, so key clicks reach it. TypeInto drives the
 * cell delegate: it opens the editor, replaces its text, presses Return and processes events, so
 * the commit has happened before the test reads the field. The tests cover writing a cell, a
 * validation error that keeps the editor open, how the current cell and the table cursor follow
 * each other, explicit commits, column widths, and an untouched editor that writes nothing.
 */
#include "UiTestSupport.h"

#include "rtl/Error.h"
#include "ui/common/DataControl.h"
#include "ui/common/TDBGrid.h"
#include "ui/common/TableModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zrn::ui::test {
namespace {

//! A grid on the zones of the first input row, the cursor on zone 1.
class GridTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The layout is parented to window, and adding the grid reparents it there, so the window
        // owns and deletes the grid.
        auto* layout = new QVBoxLayout(&window);
        grid = new TDBGrid;
        // The grid shows the zones belonging to the current row of the input table.
        grid->setTable(&t.zones);
        layout->addWidget(grid);
        Activate(window);
        grid->setFocus();
    }

    //! Opens the editor of a cell, types text into it and presses Enter.
    QLineEdit* TypeInto(int row, int column, const QString& text) {
        const QModelIndex cell = grid->model()->index(row, column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // An editor that is not a QLineEdit, or none at all, gives null; callers assert on it.
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        if (!editor)
            return nullptr;
        // Selecting everything first makes the typed text replace the cell's value instead of
        // adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits after the key
        return editor;
    }

    // Members are destroyed in reverse order, so window and its grid go before the tables the grid
    // reads.
    Tables t;
    QWidget window;
    TDBGrid* grid = nullptr;
};

TEST_F(GridTest, EditingACellWritesTheFieldOfItsRow) {
    ASSERT_NE(TypeInto(1, 1, "9.5"), nullptr);
    // Grid rows count from 0 and record numbers from 1, so row 1 is record 2.
    EXPECT_EQ(t.zones.recNo(), 2);
    EXPECT_DOUBLE_EQ(t.zoneLengte.asFloat(), 9.5);
    EXPECT_FALSE(grid->isEditing());
    // After the commit the model shows the written value and the editor is closed.
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "9.5");
}

TEST_F(GridTest, RefusedValueKeepsTheEditorWithTheTypedText) {
    MessageCatcher catcher;
    // Any length above 100 throws, so 500 is refused.
    t.zoneLengte.onValidate = [](ds::Field& f) {
        if (f.asFloat() > 100)
            throw Error("Zone te lang");
    };
    QLineEdit* editor = TypeInto(0, 1, "500");
    ASSERT_NE(editor, nullptr);
    // The thrown Error reaches the user exactly once, as its own message text.
    EXPECT_EQ(catcher.messages, QStringList{"Zone te lang"});
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->indexWidget(grid->model()->index(0, 1)), editor);
    EXPECT_EQ(editor->text(), "500");
    // The field keeps its previous length of 5.
    EXPECT_DOUBLE_EQ(t.zoneLengte.asFloat(), 5);

    // Correcting the value finishes the edit.
    editor->selectAll();
    // 6 is within the limit, so Return now commits and closes the editor.
    QTest::keyClicks(editor, "6");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_DOUBLE_EQ(t.zoneLengte.asFloat(), 6);
}

TEST_F(GridTest, RefusedValueKeepsTheCellWhenAnotherCellIsChosen) {
    MessageCatcher catcher;
    t.zoneLengte.onValidate = [](ds::Field& f) {
        if (f.asFloat() > 100)
            throw Error("Zone te lang");
    };
    const QModelIndex first = grid->model()->index(0, 1);
    grid->setCurrentIndex(first);
    grid->edit(first);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(first));
    ASSERT_NE(editor, nullptr);
    editor->setText("500");
    // Choosing another cell while the typed value is refused must not move the row or the table
    // cursor.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    EXPECT_EQ(catcher.messages.size(), 1);
    EXPECT_EQ(grid->currentIndex(), first);
    EXPECT_EQ(t.zones.recNo(), 1);
    EXPECT_EQ(grid->indexWidget(first), editor);
    EXPECT_EQ(editor->text(), "500");
    // After Escape the field still holds 5, because the refused text was never written.
    QTest::keyClick(editor, Qt::Key_Escape); // drops the typing
    EXPECT_FALSE(grid->isEditing());
    EXPECT_DOUBLE_EQ(t.zoneLengte.asFloat(), 5);
}

TEST_F(GridTest, CurrentCellAndTableCursorFollowEachOther) {
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // Moving the table cursor moves the grid to the next row.
    t.zones.next();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 1); // the column stays
    grid->setCurrentIndex(grid->model()->index(0, 0));
    EXPECT_EQ(t.zones.recNo(), 1);
    // Arrow keys move the table cursor: record 1 becomes 2.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(t.zones.recNo(), 2);

    // The zones follow the current input row. The second input row has no zones, so the grid is
    // empty; back on the first row it shows two, with the current row at recNo minus 1.
    t.invoer.next(); // no zones in the second row
    EXPECT_EQ(grid->model()->rowCount(), 0);
    t.invoer.first();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), t.zones.recNo() - 1);
}

TEST_F(GridTest, PendingCellEditIsCommittedOnRequest) {
    const QModelIndex cell = grid->model()->index(0, 1);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText("3");
    // The editor belongs to the grid as its data control, which is what a request to commit
    // pending edits finds.
    EXPECT_EQ(FindDataControl(editor), grid);
    // The commit writes 3 into the field but leaves the editor open for further typing.
    EXPECT_TRUE(grid->commitPendingEdit());
    EXPECT_DOUBLE_EQ(t.zoneLengte.asFloat(), 3);
    EXPECT_TRUE(grid->isEditing()); // the editor stays open
}

TEST_F(GridTest, ColumnsAreAsWideAsTheFieldsAndTheirTitles) {
    const QFontMetrics metrics(grid->font());
    // 40 characters of display width means at least 40 times the width of '0' once the model
    // reloads.
    t.zoneIndex.setDisplayWidth(40);
    grid->tableModel()->reload();
    EXPECT_GE(grid->columnWidth(0), 40 * metrics.horizontalAdvance('0'));
    EXPECT_GE(grid->columnWidth(1), metrics.horizontalAdvance("Lengte"));
    // The header is at least two text lines high.
    EXPECT_GE(grid->horizontalHeader()->sizeHint().height(), 2 * metrics.height());
}

} // namespace
} // namespace zrn::ui::test

namespace zrn::ui::test {

TEST_F(GridTest, ACellEditorLeftAsItWasOpenedWritesNothing) {
    // Passing through a cell writes nothing: its rules do not run, and a field that refuses
    // its own empty text is not asked to take it.
    MessageCatcher catcher;
    // The change count and the validation counter together show whether anything was written.
    const int changes = t.zones.changeCount();
    int writes = 0;
    t.zoneLengte.onValidate = [&](ds::Field&) { ++writes; };
    const QModelIndex cell = grid->model()->index(0, 1);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    ASSERT_NE(grid->indexWidget(cell), nullptr);
    // Leaving the cell with its editor text unchanged must run no validation and show no message.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(catcher.messages.isEmpty());
    EXPECT_EQ(t.zones.changeCount(), changes);

    // A changed text is written.
    grid->edit(grid->model()->index(1, 1));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(1, 1)));
    ASSERT_NE(editor, nullptr);
    // Changing the text and then moving on validates exactly once.
    editor->setText("8");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(writes, 1);
}

} // namespace zrn::ui::test
