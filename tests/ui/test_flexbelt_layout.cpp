#include "test_flexbelt_support.h"
#include "test_layout_support.h"

#include <map>

namespace zrn::ui::test {

//! The two flexbelt windows with a typed project, at their default sizes, in every delivered
//! language and both unit systems.
class FlexbeltLayout : public FlexbeltWindowTest,
                       public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(FlexbeltLayout, EveryLabelValueAndUnitFitsAtTheDefaultSize) {
    const auto [language, imperial] = GetParam();
    TypeRecord();
    // An other product shows the typed coefficient and its caption too.
    Choose(W().cbProduct, QStringLiteral("Oth"));
    Type(W().edt_frc_mat_code_product, QStringLiteral("0.35"));
    TypeLayout();
    W().act_results->trigger();
    Settle();
    Tfrm_flex_mat_uitv* results = W().ExistingResultsWindow();
    ASSERT_NE(results, nullptr);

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
        EXPECT_GE(window->width(), window->minimumSizeHint().width());
        const QStringList clipped = Clipped(*window);
        EXPECT_TRUE(clipped.isEmpty()) << window->objectName().toStdString() << ": "
                                       << clipped.join(QStringLiteral("; ")).toStdString();
    }
    // Every layout title fits its column, and every column fits the grid.
    QHeaderView* header = Grid().horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    EXPECT_LE(header->length(), Grid().viewport()->width());

    const std::map<std::string, QString> shortNames = {
        {"engels", "en"},    {"nederlands", "nl"}, {"duits", "de"},    {"frans", "fr"},
        {"italiaans", "it"}, {"spaans", "es"},     {"portugees", "pt"}};
    const bool englishImperial = std::string(language) == "engels" && imperial;
    const QString suffix = QStringLiteral("-%1%2.png")
                               .arg(shortNames.at(language))
                               .arg(englishImperial ? QStringLiteral("-imperial") : QString());
    Picture(W(), QStringLiteral("flexbelt-input") + suffix);
    Picture(*results, QStringLiteral("flexbelt-results") + suffix);
}

INSTANTIATE_TEST_SUITE_P(Languages, FlexbeltLayout,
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
