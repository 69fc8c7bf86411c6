/*
 * A fixed-size main window that shows a text report in a non-wrapping monospace editor and prints
 * it. Text comes in as CP1252 bytes (PutPlainText, LoadFromFile) and goes out as CP1252 with CRLF
 * line ends (PlainText, SaveToFile, SaveToStream); both printing paths convert PlainText back and
 * paint it through PaintLines. Every change to the editor's text reapplies a first-line indent to
 * all paragraphs, guarded against its own change signal. Printing uses the printer lookup hook
 * when set, else the system default printer; PDF output goes through a save file. Error texts are
 * looked up in the attached language component when shown, with English fallbacks.
 */
#include "ui/common/f_flex_report.h"

#include "common/RtfDocument.h"
#include "common/RtfWriter.h"
#include "lang/TaalClient.h"
#include "lang/TaalComponent.h"
#include "rtl/Cp1252.h"
#include "rtl/Error.h"
#include "rtl/KeyedError.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageTexts.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalQt.h"

#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QShowEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>

namespace zrn::ui {

namespace {

// Used for both the editor and the printed pages, so print matches the screen in points.
constexpr int FontPoints = 8;
constexpr double IndentPoints = 40.0;
constexpr double PointsPerInch = 72.0;
constexpr double PageMarginMillimetres = 20.0;
// Shared by measuring and drawing, so a row measured as fitting is drawn the same width;
// single-line keeps the measurement from wrapping, and expanded tabs count toward the width.
constexpr int RowFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;

QString NoPrinterText() {
    return QStringLiteral("No printer is available. Use Print to PDF instead.");
}

// "Courier New" where it is installed, else the fixed-pitch font made to its measures.
QFont ReportFont() {
    QFont font(QStringLiteral("Courier New"));
    // The family list makes Liberation Mono the second choice when Courier New is missing.
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(FontPoints);
    return font;
}

QString FromCp1252(std::string_view text) {
    return QString::fromStdString(rtl::Cp1252ToUtf8(text));
}

// encodeName gives the path in the local file-system encoding the std::string functions need.
std::string LocalFileName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

QPrinterInfo SystemDefaultPrinter() {
    // With no printer installed a null QPrinterInfo is returned, which Print reports as no
    // printer.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return {};
    return QPrinterInfo::defaultPrinter();
}

double RowWidth(const QFontMetricsF& metrics, const QString& text) {
    return metrics.size(RowFlags, text).width();
}

// The length of the longest beginning of text that fits in width; at least one character, so
// that every row makes progress.
qsizetype FittingLength(const QFontMetricsF& metrics, const QString& text, double width) {
    if (RowWidth(metrics, text) <= width)
        return text.size();
    // The whole text is known not to fit, so the search runs over 1 to size - 1. With 10
    // characters of which 6 fit: middle 5 fits (low 5), middle 7 does not (high 6), middle 6 fits,
    // so 6 is returned.
    qsizetype low = 1;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (RowWidth(metrics, text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void PreparePage(QPagedPaintDevice& device) {
    const qreal margin = PageMarginMillimetres;
    // The same margins are set on the printer and on the PDF writer.
    device.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

// Paints the lines in order, as the document shows them: the report font, the first row of
// every line indented by 40 points. A line wider than the page goes on in the next row
// instead of being cut off at the margin; a new page starts whenever the next row would not
// fit.
void PaintLines(QPainter& painter, QPagedPaintDevice& device, const QStringList& lines) {
    // Building the font for the device scales its point size to the device's resolution.
    const QFont font(ReportFont(), &device);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const double pageWidth = device.width();
    const double pageHeight = device.height();
    const double indent = IndentPoints * device.logicalDpiX() / PointsPerInch;
    const double rowHeight = metrics.lineSpacing();

    double y = 0;
    for (const QString& line : lines) {
        QString rest = line;
        double left = indent;
        // The loop body runs once even for an empty line, so a blank line still takes a row.
        do {
            const qsizetype length = FittingLength(metrics, rest, pageWidth - left);
            // The y > 0 test puts at least one row on each page, so a row taller than the page
            // cannot make pages forever.
            if (y > 0 && y + rowHeight > pageHeight) {
                device.newPage();
                y = 0;
            }
            painter.drawText(QRectF(left, y, pageWidth - left, rowHeight), RowFlags,
                             rest.left(length));
            y += rowHeight;
            rest.remove(0, length);
            // Rows after the first of a line start at the left edge, without the indent.
            left = 0;
        } while (!rest.isEmpty());
    }
}

} // namespace

// Follows the message service only to learn when it goes away: the host's messages look their
// texts up at the moment they are shown.
class Tfrm_flex_report::MessageService : public lang::TTaalClient {
public:
    // Nothing to do on a change, as texts are fetched each time a message is shown.
    void SubjectChanged(lang::ITaalSubject&) override {}

protected:
    bool AppliesOnAttach() const override { return false; }
};

Tfrm_flex_report::Tfrm_flex_report(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint),
      messageService_(std::make_unique<MessageService>()) {
    setObjectName(QStringLiteral("frm_flex_report"));
    setWindowTitle(QStringLiteral("Report"));
    setFixedSize(687, 378);

    rtf_report_ = new QTextEdit(this);
    rtf_report_->setObjectName(QStringLiteral("rtf_report"));
    rtf_report_->setFont(ReportFont());
    rtf_report_->document()->setDefaultFont(ReportFont());
    rtf_report_->setLineWrapMode(QTextEdit::NoWrap);
    rtf_report_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rtf_report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(rtf_report_);
    // Connected before the first call below, which indents the still-empty document.
    connect(rtf_report_, &QTextEdit::textChanged, this, &Tfrm_flex_report::rtf_reportChange);

    BuildActions();
    BuildMenuAndToolbar();
    rtf_reportChange();
}

Tfrm_flex_report::~Tfrm_flex_report() = default;

void Tfrm_flex_report::BuildActions() {
    act_file_ = new TTaalAction("S_FILE", QStringLiteral("&File"), this);
    act_print_ = new TTaalAction("S_PRINT_TEXT_REPORT", QStringLiteral("&Print Text Report"), this);
    act_print_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    act_print_pdf_ = new TTaalAction("S_PRINT_TO_PDF", QStringLiteral("Print to &PDF..."), this);
    act_close_ = new TTaalAction("S_CLOSE", QStringLiteral("&Close"), this);
    // Adding the actions to the window keeps their shortcuts working while the window is active.
    for (QAction* action : {act_print_, act_print_pdf_, act_close_})
        addAction(action);

    // Triggered from the menu or toolbar, the print job and PDF get an empty title.
    connect(act_print_, &QAction::triggered, this, [this] { Print(QString()); });
    connect(act_print_pdf_, &QAction::triggered, this, [this] { PrintToPdf(QString()); });
    connect(act_close_, &QAction::triggered, this, &QWidget::close);
}

void Tfrm_flex_report::BuildMenuAndToolbar() {
    mnuFile_ = new QMenu(this);
    mnuFile_->addAction(act_print_);
    mnuFile_->addAction(act_print_pdf_);
    // The File action carries the menu, so the menu bar entry opens it.
    act_file_->setMenu(mnuFile_);
    menuBar()->addAction(act_file_);

    toolBar1_ = new QToolBar(this);
    toolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar1_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar1_->setMovable(false);
    toolBar1_->setContentsMargins(5, 0, 0, 0);
    toolBar1_->addAction(act_print_);
    addToolBar(toolBar1_);
}

void Tfrm_flex_report::rtf_reportChange() {
    // Setting the indent changes the document again; that change needs no second pass.
    if (indenting_)
        return;
    indenting_ = true;
    QTextCursor all(rtf_report_->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat indent;
    // The indent is in the editor's own device units, by the same points-to-dpi rule as printing.
    indent.setTextIndent(IndentPoints * rtf_report_->logicalDpiX() / PointsPerInch);
    all.mergeBlockFormat(indent);
    indenting_ = false;
}

void Tfrm_flex_report::PutPlainText(std::string_view text) {
    rtf_report_->setPlainText(FromCp1252(text));
}

std::string Tfrm_flex_report::PlainText() const {
    // The raw text, not toPlainText: that one turns no-break spaces into plain spaces.
    QString text = rtf_report_->document()->toRawText();
    // Both paragraph and line breaks become CRLF, and embedded objects are dropped, so the text is
    // plain CP1252 lines.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    text.remove(QChar::ObjectReplacementCharacter);
    return rtl::Utf8ToCp1252(text.toStdString());
}

void Tfrm_flex_report::LoadFromFile(const QString& fileName) {
    // Read completely before anything changes, so a refused file leaves the document.
    PutPlainText(common::LoadRtfDocumentText(LocalFileName(fileName)));
}

void Tfrm_flex_report::SaveToFile(const QString& fileName) const {
    common::SaveRtfDocument(LocalFileName(fileName), PlainText());
}

QByteArray Tfrm_flex_report::SaveToStream() const {
    // The same plain text as SaveToFile, turned into RTF in memory instead of written to disk.
    return QByteArray::fromStdString(common::TextToRtf(PlainText()));
}

bool Tfrm_flex_report::Print(const QString& title) {
    const QPrinterInfo printerInfo = printerLookup_ ? printerLookup_() : SystemDefaultPrinter();
    if (printerInfo.isNull()) {
        showErrorMessage(MessageParent(), MessageText("S_ERR_NO_PRINTER", NoPrinterText()));
        return false;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setDocName(title);
    PreparePage(printer);
    QPainter painter;
    // begin failing skips painting; a failed end also counts as not printed.
    bool printed = painter.begin(&printer);
    if (printed) {
        PaintLines(painter, printer, FromCp1252(PlainText()).split(QStringLiteral("\r\n")));
        printed = painter.end();
    }
    // The printer's name replaces %s in quotes, in the looked-up text or the fallback alike.
    if (!printed)
        showErrorMessage(
            MessageParent(),
            MessageText("S_ERR_PRINTER_REFUSED", QStringLiteral("The printer %s did not "
                                                                "accept the print job."))
                .replace(QStringLiteral("%s"),
                         QLatin1Char('"') + printerInfo.printerName() + QLatin1Char('"')));
    return printed;
}

bool Tfrm_flex_report::PrintToPdf(const QString& title) {
    QString caption = HintOf(act_print_pdf_->text());
    // The dialog caption is the action's hint with a trailing "..." removed.
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    QFileDialog dialog(MessageParent(), caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QtFilter(LocalFilter(QStringLiteral("PDF-files|*.pdf|All files|*.*"))));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Cancelling returns false without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString fileName = dialog.selectedFiles().constFirst();
    // Errors thrown while writing go through guarded over the message parent; its result is
    // returned.
    return guarded(MessageParent(), [&] { PrintToPdfFile(fileName, title); });
}

void Tfrm_flex_report::PrintToPdfFile(const QString& fileName, const QString& title) const {
    // Written beside the old file first, so a failure leaves the old file as it was.
    QSaveFile file(fileName);
    // Every failure throws, so nothing after it runs; the key's argument repeats the file name and
    // reason.
    const auto fail = [&](const QString& why) {
        const std::string file = fileName.toStdString();
        throw KeyedError("Cannot write the file \"" + file + "\": " + why.toStdString(),
                         "S_ERR_FILE_NOT_SAVED", {"\"" + file + "\" (" + why.toStdString() + ")"});
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setPageSize(QPageSize(QPageSize::A4));
        PreparePage(writer);
        QPainter painter;
        if (!painter.begin(&writer))
            fail(QStringLiteral("the PDF document cannot be started"));
        PaintLines(painter, writer, FromCp1252(PlainText()).split(QStringLiteral("\r\n")));
        if (!painter.end())
            fail(file.errorString());
    }
    // Without a successful commit the target file is not replaced.
    if (!file.commit())
        fail(file.errorString());
}

void Tfrm_flex_report::SetMessageService(lang::TTaalComponent* service) {
    messageService_->SetTaalComponent(service);
}

void Tfrm_flex_report::SetPrinterLookup(PrinterLookup lookup) {
    printerLookup_ = std::move(lookup);
}

QString Tfrm_flex_report::MessageText(const std::string& key, const QString& fallback) const {
    lang::ITaalSubject* subject = messageService_->GetSubject();
    // Without a language component, the English fallback is used.
    if (!subject)
        return fallback;
    try {
        const QString text = TaalToQt(lang::TaalText(*subject, key));
        // A language file without the key would leave the user an empty message.
        return text.isEmpty() ? fallback : text;
    } catch (const Error&) {
        return fallback;
    }
}

QWidget* Tfrm_flex_report::MessageParent() {
    // A message over a hidden window would have nothing to stand on.
    return isVisible() ? this : parentWidget();
}

void Tfrm_flex_report::showEvent(QShowEvent* event) {
    // Minimized and maximized flags are cleared on each show, so the window opens at its fixed
    // size.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    QMainWindow::showEvent(event);
}

} // namespace zrn::ui
