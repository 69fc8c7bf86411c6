/*
 * Tests the belt results window over a typed project: its values, labels and load table, and the
 * banner shown while the results do not match the input. They also cover the graph with an
 * overload, closing by minimising, menus and toolbar, and the report commands. File dialogs take
 * their answers from the queued answers and are recorded in dialogs. Report files are read back
 * through Tfrm_flex_report by FileLines and compared with the data module's BuildTextReport or
 * BuildColumnarLine, split by Lines. Messages are caught by MessageCatcher.
 */
#include "test_belt_support.h"

#include "belt/MatGraph.h"
#include "common/RtfDocument.h"
#include "rtl/Cp1252.h"
#include "ui/module/ReportCommands.h"
#include "ui/common/TDBMemo.h"
#include "ui/common/TDBText.h"
#include "ui/belt/f_graf_mat.h"
#include "ui/common/f_flex_report.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace zrn::ui::test {

namespace {

//! The lines of a report file as the program reads them back.
std::vector<std::string> FileLines(const QString& fileName) {
    // A file that cannot be opened gives an empty vector, so a missing report shows up as a size
    // or content mismatch.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Tfrm_flex_report host;
    host.LoadFromFile(fileName);
    std::vector<std::string> lines;
    const std::string text = host.PlainText();
    std::size_t start = 0;
    // Using <= means a text ending in CRLF gives a final empty line, and an empty text gives one
    // empty line. Callers drop trailing empty lines or cut the vector to size.
    while (start <= text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Unlike FileLines, a trailing CRLF gives no empty last line, and an empty text gives no
    // lines. For example, "a\r\nb\r\n" gives {"a", "b"}.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

} // namespace

//! A typed project with its results window open.
class BeltResultsWindow : public BeltWindowTest {
protected:
    void SetUp() override {
        BeltWindowTest::SetUp();
        TypeProject();
        W().act_results->trigger();
        Settle();
        ASSERT_NE(W().ExistingResultsWindow(), nullptr);
    }
    TMat_uitvoer& R() { return *W().ExistingResultsWindow(); }
};

TEST_F(BeltResultsWindow, ShowsEveryResultWithItsLabelAndUnit) {
    // Every value is the field's display text, and every label the text of its key.
    for (const char* name : {"uit_wrijf_product",
                             "uit_wrijf_boven",
                             "uit_wrijf_onder",
                             "uit_max_belasting",
                             "uit_werk_belasting",
                             "uit_draaimoment",
                             "uit_omwentelingen",
                             "uit_vermogen_as",
                             "uit_motorvermogen",
                             "uit_matgewicht",
                             "uit_uitzetting_lengte",
                             "uit_uitzetting_breedte",
                             "uit_lengte_mat",
                             "uit_product_op_baan",
                             "uit_aandrijf_wielen",
                             "uit_retour_wielen",
                             "uit_lagers_aandrijfas",
                             "uit_lagers_retouras",
                             "uit_doorbuiging_aandrijfas",
                             "uit_max_doorbuiging_aandrijfas",
                             "uit_doorbuiging_retouras",
                             "uit_max_doorbuiging_retouras",
                             "uit_hoekverdraaiing",
                             "uit_max_hoekverdraaiing",
                             "uit_opstartfactor"}) {
        TDBText* value = R().ValueOf(name);
        ASSERT_NE(value, nullptr) << name;
        // Each shown value must equal the field's own text, so formatting belongs to the field and
        // not to the window.
        EXPECT_EQ(value->text().toStdString(), Dm().Invoer(name).text()) << name;
    }
    for (TTaalLabel* label : R().Labels())
        EXPECT_EQ(label->text().toStdString(), ExpectedCaption(*label));
    EXPECT_EQ(R().windowTitle().toStdString(), lang::TaalText(taal_, "S_BELT_CALCULATION_RESULTS"));

    // The load table: the ten rows with the zones in use filled, under two-line titles.
    QAbstractItemModel* load = R().grd_load->model();
    ASSERT_EQ(load->rowCount(), 10);
    ASSERT_EQ(load->columnCount(), 6);
    ds::Table& rows = Dm().cds_load_zones;
    const char* const columns[] = {"index",         "strength", "continue",
                                   "continue_perc", "startup",  "startup_perc"};
    // Only the first two rows are expected filled, for the zones the typed project uses. Column 0
    // is skipped, and the other five are compared with the cds_load_zones field named in columns.
    for (int pos = 0; pos < 2; ++pos) {
        ds::RowPeek peek = rows.peekRow(pos);
        for (int column = 1; column < 6; ++column) {
            const std::string shown = load->data(load->index(pos, column)).toString().toStdString();
            EXPECT_FALSE(shown.empty());
            EXPECT_EQ(shown, rows.fieldByName(columns[column]).text()) << pos << "," << column;
        }
    }
    EXPECT_TRUE(load->data(load->index(2, 1)).toString().isEmpty()) << "zone 3 is not in use";
    // The strength header has the capitalised text, then the unit label in brackets on a second
    // line.
    const QString strength = load->headerData(1, Qt::Horizontal).toString();
    EXPECT_EQ(strength, common::CapitalizeFirst(lang::TaalText(taal_, "S_STRENGTH")).c_str() +
                            QStringLiteral("\n(") +
                            QString::fromStdString(lang::TaalUnitLabel(taal_, "N/M")) +
                            QStringLiteral(")"));
    // The percentage columns end their header with "(%)".
    EXPECT_TRUE(load->headerData(3, Qt::Horizontal).toString().endsWith(QStringLiteral("(%)")));

    // The remarks show the warnings of the calculation.
    EXPECT_EQ(R().mem_warning->toPlainText().toStdString(),
              TaalToQt(Dm().Invoer("uit_warning").asString()).toStdString());
}

TEST_F(BeltResultsWindow, ABannerSaysWhileTheResultsAreNotThoseOfTheInput) {
    R().act_graph->trigger();
    Settle();
    Tfrm_graf_mat* graph = R().ExistingGraphWindow();
    ASSERT_NE(graph, nullptr);
    // Both banners start hidden because the typed project's results match its input.
    EXPECT_TRUE(R().lbl_not_current->isHidden());
    EXPECT_TRUE(graph->lbl_not_current->isHidden());

    // A missing diameter: the banner names it as its label does.
    Front();
    TabInto(*W().edt_diameter);
    W().edt_diameter->selectAll();
    // Clearing the diameter and tabbing away leaves the field empty. The banner must name the
    // field as the input window captions it.
    QTest::keyClick(W().edt_diameter, Qt::Key_Backspace);
    QTest::keyClick(W().edt_diameter, Qt::Key_Tab);
    Settle();
    const QString caption = W().FieldCaption(Dm().Invoer("diameter"));
    ASSERT_FALSE(caption.isEmpty());
    const QString missing =
        QStringLiteral("The results are not current: %1 is missing.").arg(caption);
    EXPECT_FALSE(R().lbl_not_current->isHidden());
    EXPECT_EQ(R().lbl_not_current->text(), missing);
    EXPECT_FALSE(graph->lbl_not_current->isHidden());
    EXPECT_EQ(graph->lbl_not_current->text(), missing);

    // Complete again: the banners go.
    Type(W().edt_diameter, QStringLiteral("80"));
    EXPECT_TRUE(R().lbl_not_current->isHidden());
    EXPECT_TRUE(graph->lbl_not_current->isHidden());

    // A pass that stops says why.
    Type(W().edt_diameter, QStringLiteral("0"));
    const QString stop = QStringLiteral("The product diameter must be greater than 0.");
    EXPECT_EQ(shown_.messages, QStringList{stop});
    shown_.messages.clear();
    EXPECT_EQ(R().lbl_not_current->text(), QStringLiteral("The results are not current: ") + stop);
    EXPECT_FALSE(graph->lbl_not_current->isHidden());
    Type(W().edt_diameter, QStringLiteral("80"));
    EXPECT_TRUE(R().lbl_not_current->isHidden());

    // The zones that do not add up to the conveyor: the banner says so.
    Type(W().Edit2, QStringLiteral("13"));
    EXPECT_EQ(R().lbl_not_current->text(),
              QStringLiteral("The results are not current: ") +
                  TaalToQt(lang::TaalText(taal_, "S_THE_BELTLENGTH_ZONE_MISMATCH")));
}

TEST_F(BeltResultsWindow, AnOverloadStaysOnTheGraphAndInTheLoadTable) {
    R().act_graph->trigger();
    Settle();
    Tfrm_graf_mat* graph = R().ExistingGraphWindow();
    ASSERT_NE(graph, nullptr);
    Front();
    // A weight of 35000 drives the belt load past the highest strength; the assertion below makes
    // sure the case really is an overload.
    Type(W().edt_weight, QStringLiteral("35000"));
    Settle();
    shown_.messages.clear(); // what the limits say is not the point here
    const belt::TGraphSeries series = belt::GraphSeries(Dm());
    double highestPull = 0;
    for (const belt::TGraphPoint& p : series.beltLoad)
        highestPull = std::max(highestPull, p.y);
    ASSERT_GT(highestPull, series.highestStrength) << "not an overload";
    // Every plotted load point must lie at or under the left axis maximum, so the overload stays
    // on the chart.
    for (const QPointF& p : graph->ser_belt_load->points())
        EXPECT_LE(p.y(), graph->axis_left->max());

    // Every value of the load table is read whole.
    QAbstractItemModel* model = R().grd_load->model();
    bool wide = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString text = model->index(row, column).data().toString();
            // wide records that at least one cell has four or more characters, so the width check
            // is not passed by short texts alone.
            wide = wide || text.size() >= 4;
            EXPECT_GE(R().grd_load->columnWidth(column),
                      R().grd_load->fontMetrics().horizontalAdvance(text))
                << row << "," << column << ": " << text.toStdString();
        }
    }
    EXPECT_TRUE(wide);
}

TEST_F(BeltResultsWindow, FollowsTheInputAtOnce) {
    const QString before = R().ValueOf("uit_werk_belasting")->text();
    Type(W().edt_weight, QStringLiteral("500"));
    EXPECT_NE(R().ValueOf("uit_werk_belasting")->text(), before);
    EXPECT_EQ(R().ValueOf("uit_werk_belasting")->text().toStdString(),
              Dm().Invoer("uit_werk_belasting").text());
}

TEST_F(BeltResultsWindow, ClosingOnlyMinimisesAndResultsBringsItBack) {
    TMat_uitvoer* results = &R();
    // close returns false because the window refuses to close; it is minimised instead and stays
    // the input window's results window.
    EXPECT_FALSE(results->close());
    Settle();
    EXPECT_TRUE(results->isMinimized());
    EXPECT_EQ(W().ExistingResultsWindow(), results);
    W().act_results->trigger();
    Settle();
    EXPECT_FALSE(results->isMinimized());
    EXPECT_EQ(W().ExistingResultsWindow(), results) << "the same window comes back";
}

TEST_F(BeltResultsWindow, ItsFileMenuStartsWithTheInputWindowsLoadSaveAndSaveAs) {
    auto* bar = qobject_cast<QMenuBar*>(R().menuWidget());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[0], R().act_file);
    EXPECT_EQ(bar->actions()[1], R().act_report);
    EXPECT_EQ(bar->actions()[2], R().act_graph_no_image);
    const QList<QAction*> file = R().act_file->menu()->actions();
    // The file menu starts with the input window's own load, save and save-as actions, and Close
    // is the last item.
    ASSERT_GE(file.size(), 4);
    EXPECT_EQ(file[0], W().act_file_load);
    EXPECT_EQ(file[1], W().act_file_save);
    EXPECT_EQ(file[2], W().act_file_save_as);
    EXPECT_EQ(file.back(), R().act_close);
    EXPECT_EQ(R().act_close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EQ(R().act_add_to_columnar->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    const QList<QAction*> report = R().act_report->menu()->actions();
    EXPECT_EQ(report, (QList<QAction*>{R().act_copy_report, R().act_print_text, R().act_print_pdf,
                                       R().act_save_report, R().act_add_to_text_report,
                                       R().act_col_report, R().act_add_to_columnar}));
    QList<QAction*> toolbar;
    // Separators are dropped so only the order of the commands is compared.
    for (QAction* action : R().ToolBar1->actions())
        if (!action->isSeparator())
            toolbar << action;
    EXPECT_EQ(toolbar,
              (QList<QAction*>{R().act_copy_report, R().act_save_report, R().act_add_to_text_report,
                               R().act_print_text, R().act_col_report, R().act_add_to_columnar,
                               R().act_graph}));
}

TEST_F(BeltResultsWindow, SaveAndAddToTheTextReport) {
    QTemporaryDir dir;
    // The name has no extension, and the written file gets ".rtf" from the dialog's default
    // extension.
    const QString file = dir.filePath(QStringLiteral("bottles"));
    answers.push_back(file);
    R().act_save_report->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("RTF-files|*.RTF|All files|*.*"));
    EXPECT_EQ(dialogs[0].defaultExtension, QStringLiteral("rtf"));
    EXPECT_EQ(dialogs[0].initialDirectory,
              QDir::current().absoluteFilePath(QStringLiteral("rapport.dat")));
    EXPECT_TRUE(dialogs[0].confirmOverwrite);
    const QString written = file + QStringLiteral(".rtf");
    ASSERT_TRUE(QFileInfo::exists(written));
    const std::vector<std::string> report = Lines(Dm().BuildTextReport());
    ASSERT_GT(report.size(), 50u);
    std::vector<std::string> lines = FileLines(written);
    // The file may hold trailing lines beyond the report, so it is cut to the report's length
    // before comparing.
    ASSERT_GE(lines.size(), report.size());
    lines.resize(report.size());
    EXPECT_EQ(lines, report);

    // Adding goes to the same file without asking, after what it held.
    R().act_add_to_text_report->trigger();
    EXPECT_EQ(dialogs.size(), 1u);
    const std::vector<std::string> twice = FileLines(written);
    // The added report follows the first one, so the file holds at least twice as many lines and
    // the report's first line appears twice.
    EXPECT_GE(twice.size(), 2 * report.size());
    EXPECT_EQ(std::count(twice.begin(), twice.end(), report[0]), 2);
}

TEST_F(BeltResultsWindow, MakeAndAddToAColumnarReport) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("compare.rtf"));
    // Adding asks for the file once; a new file gets the header.
    answers.push_back(file);
    // Only the first add asks for a file; the second writes to the same file without a dialog.
    R().act_add_to_columnar->trigger();
    R().act_add_to_columnar->trigger();
    EXPECT_EQ(dialogs.size(), 1u);
    const std::vector<std::string> header = Lines(Dm().BuildColumnarLine(true));
    // The header block is six lines, and its last line is the one a later add appends. After two
    // adds the file holds those six lines and then one more equal to header[5].
    ASSERT_EQ(header.size(), 6u);
    std::vector<std::string> lines = FileLines(file);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), header);
    EXPECT_EQ(lines[6], header[5]);

    // Making a columnar report starts the file again.
    answers.push_back(file);
    // A new columnar report rewrites the file to the header block alone.
    R().act_col_report->trigger();
    lines = FileLines(file);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    EXPECT_EQ(lines, header);
}

TEST_F(BeltResultsWindow, AddingToAnEmptyReportFileStartsIt) {
    // A file of no bytes (made ready by the user, or left by another program) holds no report
    // yet: adding to it writes the report, after the header for a columnar report.
    struct Case {
        const char* name;
        TTaalAction* ModuleResultsWindow::*action;
        std::string expected;
    };
    // The expected texts are built before any command runs, from the same data module state.
    const Case cases[] = {
        {"text.rtf", &ModuleResultsWindow::act_add_to_text_report, Dm().BuildTextReport()},
        {"columns.rtf", &ModuleResultsWindow::act_add_to_columnar, Dm().BuildColumnarLine(true)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        {
            QFile empty(file);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        MessageCatcher messages;
        answers.push_back(file);
        (R().*c.action)->trigger();
        EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join(" | ").toStdString();
        std::vector<std::string> lines = FileLines(file);
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        // A file of no bytes must give no message and must end up holding exactly the expected
        // report.
        EXPECT_EQ(lines, Lines(c.expected));
    }
}

TEST_F(BeltResultsWindow, ACancelledDialogWritesNothing) {
    QTemporaryDir dir;
    // No answers are queued, so each of the four commands asks once, gets an empty name and must
    // write nothing.
    R().act_save_report->trigger();
    R().act_add_to_text_report->trigger();
    R().act_col_report->trigger();
    R().act_add_to_columnar->trigger();
    EXPECT_EQ(dialogs.size(), 4u);
    // A cancelled dialog leaves no report file name remembered for later adds.
    EXPECT_TRUE(R().Reports().TextReportFile().isEmpty());
    EXPECT_TRUE(R().Reports().ColumnarReportFile().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(BeltResultsWindow, AnUnreadableReportFileIsReportedAndLeftAlone) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.rtf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not rich text");
    }
    MessageCatcher messages;
    answers.push_back(file);
    R().act_add_to_text_report->trigger();
    // An existing file that is not rich text gives one message, and its bytes stay exactly as
    // written.
    EXPECT_EQ(messages.messages.size(), 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not rich text"));
}

TEST_F(BeltResultsWindow, CopyPutsTheReportOnTheClipboardAsRichText) {
    QApplication::clipboard()->clear();
    R().act_copy_report->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));
    const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
    // The clipboard data must start as an RTF document, and the report window's first 40
    // characters must match the built report.
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_EQ(R().ReportWindow().PlainText().substr(0, 40), Dm().BuildTextReport().substr(0, 40));
}

TEST_F(BeltResultsWindow, PrintWithoutAPrinterSaysSoAndPrintToPdfWritesTheReport) {
    Tfrm_flex_report& host = R().ReportWindow();
    // A default QPrinterInfo stands for no printer, so printing must end with the no-printer
    // message.
    host.SetPrinterLookup([] { return QPrinterInfo(); });
    MessageCatcher messages;
    R().act_print_text->trigger();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].toStdString(), lang::TaalText(taal_, "S_ERR_NO_PRINTER"));

    QTemporaryDir dir;
    // The answer has no extension, and the PDF command is expected to write report.pdf, starting
    // with the PDF signature.
    answers.push_back(dir.filePath(QStringLiteral("report")));
    R().act_print_pdf->trigger();
    QFile pdf(dir.filePath(QStringLiteral("report.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

} // namespace zrn::ui::test
