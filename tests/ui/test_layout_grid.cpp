#include "UiTestSupport.h"

#include "ui/common/TableModel.h"
#include "ui/module/LayoutGrid.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace zrn::ui::test {
namespace {

//! A layout grid whose rows in use are set by the test.
class CountedGrid : public LayoutGrid {
public:
    int inUse = kUnlimited;

protected:
    int RowsInUse() const override { return inUse; }
};

//! Six layout rows (index, lengte, hoek), the first two typed in, in a window with an edit
//! before the grid to tab from and one after it to tab to.
class LayoutGridTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        rows.addIntegerField("index");
        rows.addFloatField("lengte");
        rows.addFloatField("hoek");
        rows.open();
        for (int index = 1; index <= 6; ++index) {
            rows.append();
            rows.fieldByName("index").setAsInteger(index);
            if (index <= 2) {
                rows.fieldByName("lengte").setAsFloat(index * 10);
                rows.fieldByName("hoek").setAsFloat(index);
            }
            rows.post();
        }
        rows.first();
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit;
        grid = new CountedGrid;
        grid->SetLayout(&rows, {"lengte", "hoek"});
        after = new QLineEdit;
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        window.resize(420, 420);
        Activate(window);
    }

    //! The row number and column of the cursor.
    std::pair<int, int> Cursor() const {
        return {grid->IndexAt(grid->currentIndex().row()), grid->currentIndex().column()};
    }
    //! Puts the cursor on a cell with the grid focused (no rule of entering the grid runs).
    void Place(int index, int column) {
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentIndex(grid->tableModel()->index(grid->RowOfIndex(index), column));
    }
    void Click(int index, int column) {
        const QModelIndex cell = grid->tableModel()->index(grid->RowOfIndex(index), column);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QApplication::processEvents();
    }

    ds::Table rows{"rows"};
    QWidget window;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
    CountedGrid* grid = nullptr;
};

TEST_F(LayoutGridTest, TabEntersAtRowOneAndStepsOverTheRowNumbers) {
    // Wherever the cursor stood, entering the grid starts at row 1, first typed column.
    Place(5, 2);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(Cursor(), std::make_pair(1, LayoutGrid::kFirstColumn));

    const std::pair<int, int> forward[] = {{1, 2}, {2, 1}, {2, 2}, {3, 1}};
    for (const auto& expected : forward) {
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_EQ(Cursor(), expected);
    }
    const std::pair<int, int> backward[] = {{2, 2}, {2, 1}, {1, 2}};
    for (const auto& expected : backward) {
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Cursor(), expected);
    }
    EXPECT_EQ(grid->LastColumn(), 2);
}

TEST_F(LayoutGridTest, TheCursorStaysWithinOneRowBeyondThoseInUseAndOffTheNumbers) {
    struct Case {
        int inUse;
        int clickedIndex;
        int clickedColumn;
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {2, 6, 2, {3, 2}},                        // beyond: the first row after those in use
        {2, 3, 1, {3, 1}},                        // the next row can be started
        {4, 6, 1, {5, 1}},                        // the limit follows the rows in use
        {LayoutGrid::kUnlimited, 6, 1, {6, 1}},   // without a limit every row is reachable
        {2, 2, LayoutGrid::kIndexColumn, {2, 1}}, // a row number is not a place for the cursor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "in use " << c.inUse << ", clicked row "
                                        << c.clickedIndex << " column " << c.clickedColumn);
        grid->inUse = c.inUse;
        Place(1, 1);
        Click(c.clickedIndex, c.clickedColumn);
        EXPECT_EQ(Cursor(), c.expected);
        EXPECT_FALSE(grid->isEditing());
    }
    // The row numbers cannot be typed over.
    Place(2, 1);
    const QModelIndex number = grid->tableModel()->index(grid->RowOfIndex(2), 0);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(number).center());
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(rows.fieldByName("index").asInteger(), 2);
}

TEST_F(LayoutGridTest, LeavingTheLastColumnOfAnEmptyRowBeyondThoseInUseFinishesTheInput) {
    struct Case {
        const char* what;
        int inUse;
        int index; // the row whose last column is left by Tab
        int finished;
    };
    const Case cases[] = {
        {"an empty row beyond those in use", 2, 3, 1},
        {"a typed row", 1, 2, 0},
        {"an empty row still in use", 3, 3, 0},
        {"no limit on the rows", LayoutGrid::kUnlimited, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->inUse = c.inUse;
        Place(c.index, grid->LastColumn());
        QSignalSpy finished(grid, &LayoutGrid::inputFinished);
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_EQ(finished.count(), c.finished);
    }
}

TEST_F(LayoutGridTest, TheKeyboardAlwaysLeavesTheGrid) {
    struct Case {
        const char* what;
        int inUse;
        int index;
        int column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool editing; // the key goes to an open cell editor
        int expected; // 0: the edit before, 1: the grid, 2: the edit after
    };
    const int last = 2;
    const Case cases[] = {
        {"Tab in the last cell of the last row", LayoutGrid::kUnlimited, 6, last, Qt::Key_Tab,
         Qt::NoModifier, false, 2},
        {"Tab in the last cell of the row beyond those in use", 2, 3, last, Qt::Key_Tab,
         Qt::NoModifier, false, 2},
        {"Tab out of a cell editor there", 2, 3, last, Qt::Key_Tab, Qt::NoModifier, true, 2},
        {"Tab within the rows stays", 2, 2, last, Qt::Key_Tab, Qt::NoModifier, false, 1},
        {"Shift+Tab in the first cell", 2, 1, 1, Qt::Key_Backtab, Qt::ShiftModifier, false, 0},
        {"Shift+Tab out of a cell editor there", 2, 1, 1, Qt::Key_Backtab, Qt::ShiftModifier, true,
         0},
        {"Ctrl+Tab from the middle", 2, 2, 1, Qt::Key_Tab, Qt::ControlModifier, false, 2},
        {"Ctrl+Shift+Tab from the middle", 2, 2, 1, Qt::Key_Backtab,
         Qt::ControlModifier | Qt::ShiftModifier, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->inUse = c.inUse;
        Place(c.index, c.column);
        QWidget* target = grid;
        if (c.editing) {
            static_cast<QAbstractItemView*>(grid)->edit(grid->currentIndex());
            ASSERT_TRUE(grid->isEditing());
            target = QApplication::focusWidget();
        }
        QTest::keyClick(target, c.key, c.modifiers);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        const QWidget* expected[] = {before, grid, after};
        EXPECT_EQ(focused, expected[c.expected])
            << (focused ? focused->metaObject()->className() : "nothing");
        EXPECT_FALSE(grid->isEditing());
    }
}

} // namespace
} // namespace zrn::ui::test
