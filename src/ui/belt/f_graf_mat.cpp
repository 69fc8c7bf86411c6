/*
 * Draws the belt graph in a QtCharts chart and turns that chart into a bitmap for printing, the
 * clipboard and BMP export. The constructor builds the menu, toolbar and chart once. After that,
 * ShowSeries swaps in the points of the three series and rescales the length and load axes.
 * ShowNotCurrent shows or hides a banner above the chart, and a language change retitles the
 * window, both load series and both visible axes. Print, copy and export all draw through
 * ChartImage, so each takes the same picture of the view as it stands on screen.
 */
#include "ui/belt/f_graf_mat.h"

#include "belt/MatGraph.h"
#include "common/TextHelpers.h"
#include "lang/TaalComponent.h"
#include "rtl/Error.h"
#include "rtl/KeyedError.h"
#include "ui/app/ImageList.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageTexts.h"
#include "ui/common/WindowHelpers.h"
#include "ui/lang/SetTaalComponent.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/WindowParts.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace zrn::ui {

namespace {

// This is the filter of the export dialog. BMP is also the dialog's default extension and the
// format ExportBitmap writes.
const char* const kExportFilter = "Bitmap-files (*.BMP)|*.BMP|All files (*.*)|*.*";

QList<QPointF> ToList(const std::vector<QPointF>& points) {
    return QList<QPointF>(points.begin(), points.end());
}

std::vector<QPointF> ToPoints(const std::vector<belt::TGraphPoint>& points) {
    std::vector<QPointF> result;
    result.reserve(points.size());
    for (const belt::TGraphPoint& point : points)
        result.emplace_back(point.x, point.y);
    return result;
}

//! A round distance between the ticks of an axis running from 0 to range: 1, 2 or 5 times
//! a power of ten, about five ticks.
double TickStep(double range) {
    // Zero, negative and NaN ranges all fail this test and get a step of 1.
    if (!(range > 0))
        return 1;
    const double raw = range / 5;
    // Example: range 37 gives raw 7.4, magnitude 1, normal 7.4 and factor 10, so the step is 10.
    // Range 0.3 gives raw 0.06, magnitude 0.01, normal 6 and factor 5, so the step is 0.05.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    const double factor = normal < 1.5 ? 1 : normal < 3 ? 2 : normal < 7 ? 5 : 10;
    return factor * magnitude;
}

//! An axis from start (0 or below) to its end with ticks at round values.
void SetRange(QValueAxis& axis, double end, double start = 0) {
    // A positive start is pulled down to 0, so the axis never starts above 0. An end at or below
    // the start, or NaN, gets a span of 1: end 0 with start 0 becomes 0 to 1.
    start = std::min(start, 0.0);
    if (!(end > start))
        end = start + 1;
    axis.setRange(start, end);
    axis.setTickType(QValueAxis::TicksDynamic);
    // Ticks are anchored at 0 and spaced by TickStep, so labels fall on round values such as 0,
    // 10, 20 rather than on the range's own start.
    axis.setTickAnchor(0);
    axis.setTickInterval(TickStep(end - start));
}

//! A title with its unit apart from the words: "Load [N/m]".
QString Titled(const std::string& text, const std::string& unit) {
    return TaalToQt(text + " [" + unit + "]");
}

} // namespace

Tfrm_graf_mat::Tfrm_graf_mat(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frm_graf_mat"));
    setWindowTitle(QStringLiteral("Graph"));
    // Closing deletes the window. The results window holds it through a QPointer, which then reads
    // null.
    setAttribute(Qt::WA_DeleteOnClose);
    // The handler touches the series and axes that BuildChart creates below, so those must exist
    // before any language change reaches it.
    TaalObserver.OnTaalChange = [this](lang::TTaalObserver&, lang::ITaalSubject& subject) {
        TaalObserverTaalChange(subject);
    };
    BuildActions();
    BuildChart();
    resize(sizeHint());
}

QSize Tfrm_graf_mat::sizeHint() const {
    return QMainWindow::sizeHint().expandedTo(QSize(640, 440));
}

Tfrm_graf_mat::~Tfrm_graf_mat() = default;

void Tfrm_graf_mat::BuildActions() {
    act_graph_menu = NewAction("act_graph_menu", "S_GRAPH", "&Graph", this);
    act_print = NewAction("act_print", "S_PRINT", "Print", this, ImageList::Print,
                          QKeySequence(Qt::CTRL | Qt::Key_P));
    act_copy = NewAction("act_copy", "S_COPY_TO_CLIPBOARD", "Copy to clipboard", this,
                         ImageList::Copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    act_export = NewAction("act_export", "S_EXPORT", "Export", this, ImageList::Export);
    connect(act_print, &QAction::triggered, this,
            [this] { guarded(this, [this] { act_printExecute(); }); });
    connect(act_copy, &QAction::triggered, this,
            [this] { guarded(this, [this] { act_copyExecute(); }); });
    connect(act_export, &QAction::triggered, this,
            [this] { guarded(this, [this] { act_exportExecute(); }); });
    addActions({act_print, act_copy, act_export});

    auto* bar = new QMenuBar(this);
    auto* menu = new QMenu(this);
    // The menu lists copy, export, print and the toolbar below lists print, copy, export. Both
    // share the same action objects, so a change to one action shows in both places.
    menu->addActions({act_copy, act_export, act_print});
    act_graph_menu->setMenu(menu);
    bar->addAction(act_graph_menu);
    setMenuBar(bar);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->addActions({act_print, act_copy, act_export});
    addToolBar(Qt::TopToolBarArea, ToolBar1);
}

void Tfrm_graf_mat::BuildChart() {
    auto* chart = new QChart;
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->legend()->setAlignment(Qt::AlignBottom);

    ser_belt_load = new QLineSeries(chart);
    ser_belt_load->setObjectName(QStringLiteral("ser_belt_load"));
    ser_belt_load->setPen(QPen(Qt::red, 2));
    ser_belt_load->setPointsVisible(false);
    ser_max_load = new QLineSeries(chart);
    ser_max_load->setObjectName(QStringLiteral("ser_max_load"));
    ser_max_load->setPen(QPen(Qt::blue, 2));
    ser_perc = new QScatterSeries(chart);
    ser_perc->setObjectName(QStringLiteral("ser_perc"));
    ser_perc->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    ser_perc->setColor(Qt::green);
    ser_perc->setName(QStringLiteral("Percentage"));
    chart->addSeries(ser_max_load);
    chart->addSeries(ser_belt_load);
    chart->addSeries(ser_perc);

    const auto newAxis = [chart](Qt::Alignment side) {
        auto* axis = new QValueAxis(chart);
        axis->setLineVisible(false);
        axis->setGridLineVisible(false);
        axis->setMinorGridLineVisible(false);
        axis->setLabelFormat(QStringLiteral("%g"));
        chart->addAxis(axis, side);
        return axis;
    };
    axis_bottom = newAxis(Qt::AlignBottom);
    axis_left = newAxis(Qt::AlignLeft);
    axis_right = newAxis(Qt::AlignRight);
    // The right axis keeps 0 to 100 for percentages. The left and bottom axes start at 0 to 1 and
    // get their real span from ShowSeries.
    axis_right->setRange(0, 100);
    axis_left->setRange(0, 1);
    axis_bottom->setRange(0, 1);
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(ser_max_load),
                                    static_cast<QAbstractSeries*>(ser_belt_load)}) {
        series->attachAxis(axis_bottom);
        series->attachAxis(axis_left);
    }
    ser_perc->attachAxis(axis_bottom);
    ser_perc->attachAxis(axis_right);
    // The percentages are kept with the chart but not drawn.
    ser_perc->setVisible(false);
    axis_right->setVisible(false);

    // The banner sits above the chart and stays hidden until ShowNotCurrent gets a non-empty
    // reason. The stretch of 1 gives the chart all the remaining height.
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    lbl_not_current = new QLabel(holder);
    lbl_not_current->setObjectName(QStringLiteral("lbl_not_current"));
    lbl_not_current->setWordWrap(true);
    lbl_not_current->setMargin(6);
    lbl_not_current->setStyleSheet(
        QStringLiteral("QLabel { background: #fff3cd; color: #7a1c00; font-weight: bold; }"));
    lbl_not_current->hide();
    column->addWidget(lbl_not_current);
    chart_view = new QChartView(chart, holder);
    chart_view->setObjectName(QStringLiteral("chart_view"));
    chart_view->setRenderHint(QPainter::Antialiasing);
    column->addWidget(chart_view, 1);
    setCentralWidget(holder);
}

void Tfrm_graf_mat::SetTaalComponent(lang::TTaalComponent* service) {
    // Binding to the service that is already bound does nothing, so repeated calls do not rebind
    // the observer.
    if (service == TaalObserver.TaalComponent())
        return;
    ui::SetTaalComponent(this, service, &TaalObserver);
}

void Tfrm_graf_mat::SetImages(const ImageList& images) {
    // Only a pointer is kept, so the image list must outlive the window.
    images_ = &images;
    ApplyImages(*this, *ToolBar1, images);
}

void Tfrm_graf_mat::TaalObserverTaalChange(lang::ITaalSubject& subject) {
    // The unit labels for N/M and M fill the bracket of each title, as in Titled. The percentage
    // series keeps its fixed name.
    const std::string pull = lang::TaalUnitLabel(subject, "N/M");
    const std::string length = lang::TaalUnitLabel(subject, "M");
    setWindowTitle(TaalToQt(lang::TaalText(subject, "S_GRAPH_CAPTION")));
    ser_belt_load->setName(
        Titled(common::CapitalizeFirst(lang::TaalText(subject, "S_BELT_LOAD_CAPITAL")), pull));
    ser_max_load->setName(Titled(lang::TaalText(subject, "S_MAX_WORKING_LOAD"), pull));
    axis_left->setTitleText(Titled(lang::TaalText(subject, "S_LOAD_CAPITAL"), pull));
    axis_bottom->setTitleText(Titled(lang::TaalText(subject, "S_LENGTH"), length));
}

// Example: (0,5), (10,3), (20,3) becomes (0,5), (10,5), (10,3), (20,3), (20,3). Each point after
// the first is preceded by a corner at its own x and the previous y, so the line runs flat and
// then drops straight down. An empty or one-point input comes back unchanged.
std::vector<QPointF> Tfrm_graf_mat::StepPoints(const std::vector<QPointF>& points) {
    std::vector<QPointF> steps;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            steps.emplace_back(points[i].x(), points[i - 1].y());
        steps.push_back(points[i]);
    }
    return steps;
}

void Tfrm_graf_mat::ShowSeries(const belt::TGraphSeries& series) {
    // Invalid series return before anything is replaced, so the chart keeps its last valid
    // drawing.
    if (!series.valid)
        return;
    ser_belt_load->replace(ToList(ToPoints(series.beltLoad)));
    ser_max_load->replace(ToList(StepPoints(ToPoints(series.maxLoad))));
    ser_perc->replace(ToList(ToPoints(series.percent)));
    // The length axis ends at the largest x of the two load series, counting up from 0; percentage
    // points do not widen it. Empty series leave 0, which SetRange turns into an axis from 0 to 1.
    double length = 0;
    for (const auto* points : {&series.beltLoad, &series.maxLoad})
        for (const belt::TGraphPoint& point : *points)
            length = std::max(length, point.x);
    SetRange(*axis_bottom, length);
    SetRange(*axis_left, series.leftAxisMax, series.leftAxisMin);
}

void Tfrm_graf_mat::ShowNotCurrent(const QString& reason) {
    lbl_not_current->setText(reason);
    lbl_not_current->setVisible(!reason.isEmpty());
}

QImage Tfrm_graf_mat::ChartImage() const {
    const QSize size = chart_view->size().expandedTo(QSize(320, 200));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    chart_view->render(&painter, QRectF(QPointF(0, 0), size), chart_view->rect());
    return image;
}

void Tfrm_graf_mat::act_printExecute() {
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    // Without a default printer, nothing is printed or thrown. The user sees the message in the
    // current language, or the English text when no service is bound or its text is empty.
    if (printerInfo.isNull()) {
        QString message = QStringLiteral("No printer is available.");
        if (lang::TTaalComponent* service = TaalObserver.TaalComponent()) {
            const std::string text = lang::TaalText(*service, "S_ERR_NO_PRINTER");
            if (!text.empty())
                message = TaalToQt(text);
        }
        showErrorMessage(this, message);
        return;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    // A printer that will not start the job throws a KeyedError, with the quoted printer name as
    // the key's argument.
    if (!painter.begin(&printer))
        throw KeyedError("The printer \"" + printerInfo.printerName().toStdString() +
                             "\" did not accept the graph.",
                         "S_ERR_PRINTER_REFUSED",
                         {"\"" + printerInfo.printerName().toStdString() + "\""});
    const QImage image = ChartImage();
    const QRect page = painter.viewport();
    QSize fitted = image.size();
    // The bitmap is scaled to the page while keeping its proportions and placed at the top-left
    // corner. For example, an 800 by 400 image on a 3000 by 2000 page becomes 3000 by 1500.
    fitted.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), fitted), image);
    painter.end();
}

void Tfrm_graf_mat::act_copyExecute() {
    QApplication::clipboard()->setImage(ChartImage());
}

void Tfrm_graf_mat::act_exportExecute() {
    TFileDialogRequest request;
    request.save = true;
    request.filter = QString::fromLatin1(kExportFilter);
    request.defaultExtension = QStringLiteral("BMP");
    const QString chosen = RunFileDialog(this, request);
    if (chosen.isEmpty())
        return;
    // ExportBitmap throws when saving fails, so the status message below only follows a written
    // file.
    ExportBitmap(chosen);
    QString told = MessageText("S_GRAPH_EXPORTED", QStringLiteral("Graph saved as %s"));
    told.replace(QStringLiteral("%s"), QDir::toNativeSeparators(chosen));
    ShowStatusMessage(this, told);
}

void Tfrm_graf_mat::ExportBitmap(const QString& fileName) const {
    if (ChartImage().save(fileName, "BMP"))
        return;
    std::string message = "The file could not be saved: %s";
    if (lang::TTaalComponent* service = TaalObserver.TaalComponent()) {
        const std::string text = lang::TaalText(*service, "S_ERR_FILE_NOT_SAVED");
        if (!text.empty())
            message = text;
    }
    // Only the first %s is replaced by the file name; a text without one is thrown as it stands.
    const std::size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, fileName.toStdString());
    throw Error(message);
}

} // namespace zrn::ui
