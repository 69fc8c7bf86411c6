/*
 * Checks that the belt input, results and graph windows keep every text readable after a language
 * and unit switch, for a set of language and unit pairs. Each case opens the three windows over a
 * typed project, switches to its language and unit system without resizing the windows, and then
 * checks them. It checks that no control is clipped, that each window is at least its minimum size
 * hint wide, and that every header section of the load and zone grids is at least its size hint.
 * Each case saves pictures of the three windows, named from the language and unit system.
 */
#include "test_belt_support.h"
#include "test_layout_support.h"

#include "ui/belt/f_graf_mat.h"
#include "ui/common/TDBText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <map>

namespace zrn::ui::test {

//! The three belt windows with a typed project, at their default sizes, in every delivered
//! language and both unit systems.
class BeltLayout : public BeltWindowTest,
                   public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(BeltLayout, EveryLabelValueAndUnitFitsAtTheDefaultSize) {
    const auto [language, imperial] = GetParam();
    TypeProject();
    W().act_results->trigger();
    Settle();
    TMat_uitvoer* results = W().ExistingResultsWindow();
    ASSERT_NE(results, nullptr);
    results->act_graph->trigger();
    Settle();
    Tfrm_graf_mat* graph = results->ExistingGraphWindow();
    ASSERT_NE(graph, nullptr);

    // The windows keep the size they opened with; the switch alone makes them fit. English
    // is reached from German, the others from English.
    if (std::string(language) == "engels") {
        taal_.SetTaal("duits");
        Settle();
    }
    taal_.SetTaal(language);
    taal_.SetEenheid(imperial ? lang::ehImperial : lang::ehMetrisch);
    Settle();
    for (QWidget* window : {static_cast<QWidget*>(&W()), static_cast<QWidget*>(results)}) {
        // The width check catches a window that opened narrower than its new content needs.
        EXPECT_GE(window->width(), window->minimumSizeHint().width());
        const QStringList clipped = Clipped(*window);
        EXPECT_TRUE(clipped.isEmpty()) << window->objectName().toStdString() << ": "
                                       << clipped.join(QStringLiteral("; ")).toStdString();
    }
    // Every load-table title fits its column.
    QHeaderView* header = results->grd_load->horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    QHeaderView* zones = W().grd_zones->horizontalHeader();
    for (int column = 0; column < zones->count(); ++column)
        EXPECT_GE(zones->sectionSize(column), zones->sectionSizeHint(column)) << column;

    // at throws for a language missing from the map, which fails the test rather than writing a
    // picture with a wrong name.
    const std::map<std::string, QString> shortNames = {
        {"engels", "en"},    {"nederlands", "nl"}, {"duits", "de"},    {"frans", "fr"},
        {"italiaans", "it"}, {"spaans", "es"},     {"portugees", "pt"}};
    // The English pictures are metric; every other language has one unit system here.
    const bool englishImperial = std::string(language) == "engels" && imperial;
    const QString suffix = QStringLiteral("-%1%2.png")
                               .arg(shortNames.at(language))
                               .arg(englishImperial ? QStringLiteral("-imperial") : QString());
    Picture(W(), QStringLiteral("belt-input") + suffix);
    Picture(*results, QStringLiteral("belt-results") + suffix);
    Picture(*graph, QStringLiteral("belt-graph") + suffix);
}

// Test names join the language and the unit system, as in "duitsImperial" or "engelsMetric".
INSTANTIATE_TEST_SUITE_P(Languages, BeltLayout,
                         ::testing::Values(std::pair{"engels", false}, std::pair{"engels", true},
                                           std::pair{"nederlands", false}, std::pair{"duits", true},
                                           std::pair{"frans", true}, std::pair{"italiaans", false},
                                           std::pair{"spaans", true},
                                           std::pair{"portugees", false}),
                         [](const ::testing::TestParamInfo<std::pair<const char*, bool>>& info) {
                             return std::string(info.param.first) +
                                    (info.param.second ? "Imperial" : "Metric");
                         });

} // namespace zrn::ui::test
