#include "UiTestSupport.h"

#include "ui/common/ContentColumns.h"
#include "ui/common/TableModel.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace zrn::ui::test {
namespace {

//! A read-only view on the zones of the first input row whose columns follow their texts.
class ContentColumnsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        view = new QTableView;
        model = new TableModel(view);
        model->setReadOnly(true);
        model->setTable(&t.zones);
        view->setModel(model);
        new ContentColumns(view);
        layout->addWidget(view);
        Activate(window);
    }

    //! Writes the length of the last zone as a calculation pass does, and lets the view see it.
    void PassWrites(double length) {
        t.PassWritesLastZone(length);
        QCoreApplication::processEvents();
    }

    //! True when every text of the column is shown whole.
    bool ColumnShowsEveryText(int column) const {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, column).data().toString();
            if (view->columnWidth(column) < view->fontMetrics().horizontalAdvance(text))
                return false;
        }
        return true;
    }

    Tables t;
    QWidget window;
    QTableView* view = nullptr;
    TableModel* model = nullptr;
};

TEST_F(ContentColumnsTest, AColumnWidensForALongerValueAndKeepsItsWidthForAShorterOne) {
    constexpr int kLength = 1;
    ASSERT_TRUE(ColumnShowsEveryText(kLength));
    const int narrow = view->columnWidth(kLength);
    PassWrites(123456789.125);
    EXPECT_TRUE(ColumnShowsEveryText(kLength));
    const int wide = view->columnWidth(kLength);
    EXPECT_GT(wide, narrow);
    // A shorter value again: the column does not jump back while values come and go.
    PassWrites(2);
    EXPECT_EQ(view->columnWidth(kLength), wide);
    // A new list of rows is measured afresh.
    model->reload();
    EXPECT_EQ(view->columnWidth(kLength), narrow);
}

TEST_F(ContentColumnsTest, ADraggedWidthStaysWhileTheTextsFitIt) {
    constexpr int kLength = 1;
    QHeaderView* header = view->horizontalHeader();
    const int before = view->columnWidth(kLength);
    const int edge = header->sectionViewportPosition(kLength) + header->sectionSize(kLength) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 40, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    const int dragged = view->columnWidth(kLength);
    ASSERT_GT(dragged, before) << "the drag did not reach the section's edge";

    // New titles and a new list of rows fit the column again, and the dragged width is wide
    // enough for them.
    t.zoneLengte.setDisplayLabel("L~[ft]");
    EXPECT_EQ(view->columnWidth(kLength), dragged);
    model->reload();
    EXPECT_EQ(view->columnWidth(kLength), dragged);
    // A value wider than the dragged width widens the column all the same.
    PassWrites(12345678912345.125);
    EXPECT_TRUE(ColumnShowsEveryText(kLength));
    EXPECT_GT(view->columnWidth(kLength), dragged);
}

TEST_F(ContentColumnsTest, AnotherFontFitsEveryColumnAgain) {
    constexpr int kLength = 1;
    QFont big = view->font();
    big.setPointSize(big.pointSize() * 3);
    view->setFont(big);
    EXPECT_TRUE(ColumnShowsEveryText(kLength));
    EXPECT_GE(view->columnWidth(kLength), view->horizontalHeader()->sectionSizeHint(kLength));
}

} // namespace
} // namespace zrn::ui::test
