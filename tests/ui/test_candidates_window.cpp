// The list of suitable types: opened from the input window, in the user's language and units,
// sortable, and a candidate used from it gives what choosing it by hand gives.

#include "test_belt_support.h"

#include "module/Candidate.h"
#include "rtl/NumberFormat.h"
#include "ui/module/CandidatesWindow.h"

#include <QAbstractItemModel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <cmath>

namespace zrn::ui::test {
namespace {

class SuitableTypes : public BeltWindowTest {
protected:
    //! Types the project of ReplayProject into the window's module, then opens the list
    //! through the window's command.
    CandidatesWindow& Open() {
        std::unique_ptr<belt::Tdm_mat> replayed = ReplayProject();
        belt::Tdm_mat& dm = Dm();
        // The same steps as the replay, into the module the window shows.
        dm.EnterText("project", "Bottle line");
        dm.PickLookup("mattype", "ZRN 250 FT PP");
        dm.EnterText("lengte", "12");
        dm.EnterText("breedte", "600");
        dm.PickLookup("p_mat_code", "S_GLASS");
        dm.EnterText("gewicht", "350");
        dm.EnterText("diameter", "80");
        dm.EnterText("bezettingsgraad", "90");
        dm.PickLookup("geleidingsmateriaal", "S_SUPPORT_SLIDER_BED");
        dm.PickLookup("g_mat_code", "S_UHMWPE");
        dm.EnterText("product_per_uur", "18000");
        dm.PickLookup("smering", "W");
        dm.EnterText("stuw", "100");
        dm.EnterText("hoogteverschil", "0");
        dm.EnterText("temp_zones", "2");
        dm.PickLookup("tandwiel_grootte", "10");
        dm.PickLookup("asdiameter", "30 rd");
        dm.EnterZoneText(1, "lengte", "8");
        dm.EnterZoneText(1, "temp", "20");
        dm.EnterZoneText(2, "lengte", "4");
        dm.EnterZoneText(2, "temp", "45");
        EXPECT_EQ(dm.ProjectFingerprint(), replayed->ProjectFingerprint());
        W().act_candidates->trigger();
        Settle();
        CandidatesWindow* list = W().ExistingCandidatesWindow();
        EXPECT_NE(list, nullptr);
        return *list;
    }

    static QString Header(const CandidatesWindow& list, int column) {
        return list.Table()->model()->headerData(column, Qt::Horizontal).toString();
    }
    static QString Cell(const CandidatesWindow& list, int row, int column) {
        const QAbstractItemModel* model = list.Table()->model();
        return model->data(model->index(row, column)).toString();
    }
    static int Column(const CandidatesWindow& list, const QString& title) {
        for (int c = 0; c < list.Table()->model()->columnCount(); ++c)
            if (Header(list, c) == title)
                return c;
        ADD_FAILURE() << "no column " << title.toStdString();
        return -1;
    }
};

TEST_F(SuitableTypes, TheListShowsTheRangeAndLeavesTheProject) {
    CandidatesWindow& list = Open();
    // The project as typed, its results and its report, after every type was calculated.
    EXPECT_EQ(Dm().ProjectFingerprint(), ReplayProject()->ProjectFingerprint());
    EXPECT_EQ(Dm().BuildTextReport(), ReplayProject()->BuildTextReport());
    EXPECT_EQ(Dm().cds_mat.fieldByName("mattype").asString(), "ZRN 250 FT PP");

    ASSERT_FALSE(list.Candidates().empty());
    EXPECT_EQ(list.Table()->model()->rowCount(), static_cast<int>(list.Candidates().size()));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Suitable types"));
    EXPECT_EQ(Header(list, 0), QStringLiteral("#"));
    EXPECT_EQ(Header(list, 1), QStringLiteral("Belttype"));
    EXPECT_EQ(Header(list, 2), QStringLiteral("Sprocket size"));
    EXPECT_EQ(Header(list, 3), QStringLiteral("Shaft diameter"));
    EXPECT_EQ(Header(list, 4), QStringLiteral("Result"));
    EXPECT_EQ(Header(list, 5), QStringLiteral("Load continuous (%)"));
    EXPECT_EQ(Header(list, 7), QStringLiteral("Torque (Nm)"));
    // In ranked order: the first row is the first candidate.
    EXPECT_EQ(Cell(list, 0, 1).toStdString(), list.Candidates().front().keys[0]);
    EXPECT_EQ(Cell(list, 0, 4), QStringLiteral("suitable"));
}

TEST_F(SuitableTypes, LanguageAndUnitsOfTheList) {
    CandidatesWindow& list = Open();
    const int torque = Column(list, QStringLiteral("Torque (Nm)"));
    ASSERT_GE(torque, 0);
    const module::Candidate first = list.CandidateAt(0);
    ASSERT_TRUE(first.figures.at(2).has_value());
    const double metric = *first.figures[2];
    EXPECT_EQ(Cell(list, 0, torque), QString::number(std::round(metric)));

    taal_.SetTaal("nederlands");
    Settle();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Geschikte types"));
    EXPECT_EQ(list.UseButton()->text(), QStringLiteral("&Gebruiken"));
    EXPECT_EQ(Header(list, 4), QStringLiteral("Resultaat"));
    EXPECT_EQ(Header(list, torque), QStringLiteral("Koppel (Nm)"));
    EXPECT_EQ(Cell(list, 0, 4), QStringLiteral("geschikt"));

    taal_.SetTaal("engels");
    taal_.SetEenheid(lang::ehImperial);
    Settle();
    EXPECT_EQ(Header(list, torque), QString::fromUtf8("Torque (lbf·ft)"));
    // 1 lbf·ft = 4.4482216152605 N × 0.3048 m; the results window's format is a whole number.
    EXPECT_EQ(Cell(list, 0, torque),
              QString::number(std::round(metric / 4.4482216152605 / 0.3048)));
    EXPECT_NE(Cell(list, 0, torque), QString::number(std::round(metric)));
    taal_.SetEenheid(lang::ehMetrisch);
    Settle();
}

TEST_F(SuitableTypes, UsingACandidateGivesWhatChoosingItByHandGives) {
    CandidatesWindow& list = Open();
    // Sorted by the running load, highest first: the row numbers follow the screen.
    const int load = Column(list, QStringLiteral("Load continuous (%)"));
    list.Table()->sortByColumn(load, Qt::DescendingOrder);
    int row = -1;
    for (int r = 0; r < list.Table()->model()->rowCount() && row < 0; ++r) {
        const module::Candidate& c = list.CandidateAt(r);
        if (c.outcome != module::CandidateOutcome::Stopped &&
            (c.keys[0] != "ZRN 250 FT PP" || c.keys[2] != "30 rd"))
            row = r;
    }
    ASSERT_GE(row, 0);
    const module::Candidate chosen = list.CandidateAt(row);
    for (int r = 1; r < list.Table()->model()->rowCount(); ++r) {
        const auto& a = list.CandidateAt(r - 1).figures[0];
        const auto& b = list.CandidateAt(r).figures[0];
        if (a && b) {
            EXPECT_GE(*a, *b) << "row " << r;
        }
    }

    // Selecting the row and pressing Use.
    list.Table()->setCurrentIndex(list.Table()->model()->index(row, 0));
    ASSERT_TRUE(list.UseButton()->isEnabled());
    list.UseButton()->click();
    Settle();

    std::unique_ptr<belt::Tdm_mat> byHand = ReplayProject();
    byHand->PickLookup("mattype", chosen.keys[0]);
    byHand->PickLookup("tandwiel_grootte", chosen.keys[1]);
    byHand->PickLookup("asdiameter", chosen.keys[2]);
    EXPECT_EQ(Dm().Invoer("mattype").asString(), chosen.keys[0]);
    EXPECT_EQ(Dm().ProjectFingerprint(), byHand->ProjectFingerprint());
    EXPECT_EQ(Dm().BuildTextReport(), byHand->BuildTextReport());
    // The bound lookup list stands on the chosen type, as after a pick by hand.
    EXPECT_EQ(Dm().cds_mat.fieldByName("mattype").asString(), chosen.keys[0]);
}

TEST_F(SuitableTypes, ADoubleClickUsesTheRowAndAProgressBarShowsWhenItTakesLong) {
    const int delay = CandidatesWindow::ProgressDelay();
    CandidatesWindow::ProgressDelay() = 0;
    CandidatesWindow& list = Open();
    EXPECT_TRUE(list.ProgressShown());
    EXPECT_FALSE(list.findChild<QProgressBar*>()->isVisible());
    CandidatesWindow::ProgressDelay() = delay;

    const int last = list.Table()->model()->rowCount() - 1;
    const module::Candidate chosen = list.CandidateAt(last);
    QTableView* table = list.Table();
    table->scrollTo(table->model()->index(last, 1));
    const QRect cell = table->visualRect(table->model()->index(last, 1));
    // A press on the row first: a double click counts on the row it began on.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
    // A type whose pass stops tells why, as a pick by hand does.
    if (!shown_.messages.isEmpty()) {
        EXPECT_EQ(shown_.messages.front().toStdString(), chosen.reason);
        shown_.messages.clear();
    }
    EXPECT_EQ(Dm().Invoer("mattype").asString(), chosen.keys[0]);
}

} // namespace
} // namespace zrn::ui::test
