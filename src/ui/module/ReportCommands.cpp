/*
 * Carries out the report commands of one results window. Each command builds its text from the
 * bound module, and Module() throws when none is set. The report host is reached through the host_
 * callback only by the commands that need it. The results are reported in the window's status bar.
 * Two file names are remembered: textFile_ for saving and adding text reports, and columnarFile_
 * for making and adding to columnar reports. Save and Make always ask, starting from the
 * remembered name, while the Add commands ask only while no file is known yet.
 */
#include "ui/module/ReportCommands.h"

#include "module/CalcModule.h"
#include "module/ReportFile.h"
#include "rtl/Cp1252.h"
#include "rtl/Error.h"
#include "ui/common/Clipboard.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageTexts.h"
#include "ui/common/WindowHelpers.h"
#include "ui/common/f_flex_report.h"

#include <QDir>
#include <QWidget>

namespace zrn::ui {

namespace {

// Each filter is a pipe-separated list of description and pattern pairs, in the form RunFileDialog
// is given.
const char* const kReportFilter = "RTF-files|*.RTF|All files|*.*";
const char* const kReportExtension = "rtf";
const char* const kPdfFilter = "PDF-files|*.PDF|All files|*.*";

//! Says in the status bar what a command wrote where: the text of key with the file in it.
void Tell(QWidget& window, const char* key, const char* english, const QString& file) {
    QString text = MessageText(key, QString::fromLatin1(english));
    // Every "%s" in the language text becomes the file path, written with the platform's
    // separators.
    text.replace(QStringLiteral("%s"), QDir::toNativeSeparators(file));
    ShowStatusMessage(&window, text);
}

//! The report folder lies under the working directory, as the program always had it.
QString ReportDirectory() {
    // The folder is resolved against the working directory at the time of each call, not once at
    // startup.
    return QDir::current().absoluteFilePath(QStringLiteral("rapport.dat"));
}

} // namespace

ReportCommands::ReportCommands(QWidget& window, std::function<Tfrm_flex_report&()> host)
    : window_(window), host_(std::move(host)) {}

module::CalcModule& ReportCommands::Module() {
    // Throwing rather than returning null works because each command runs inside the window's
    // guarded wrapper.
    if (!module_)
        throw Error("No calculation to report");
    return *module_;
}

QString ReportCommands::AskReportFile(const QString& current) {
    TFileDialogRequest request;
    request.save = true;
    request.filter = QString::fromLatin1(kReportFilter);
    request.defaultExtension = QString::fromLatin1(kReportExtension);
    request.initialDirectory = ReportDirectory();
    request.fileName = current;
    request.confirmOverwrite = true;
    return RunFileDialog(&window_, request);
}

// The dialog opens only while file is empty. A cancelled dialog leaves it empty and returns false,
// so the next Add asks again. Once a file is chosen, later Adds use it without asking.
bool ReportCommands::AskOnce(QString& file) {
    if (file.isEmpty())
        file = AskReportFile(file);
    return !file.isEmpty();
}

void ReportCommands::CopyTextReport() {
    Tfrm_flex_report& host = host_();
    const std::string report = Module().BuildTextReport();
    // The text must be in the host before SaveToStream, which yields the rich text copied below.
    host.PutPlainText(report);
    // Plain text beside the rich text, for editors and mail that take no other.
    QString plain = QString::fromStdString(rtl::Cp1252ToUtf8(report));
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    CopyStreamToClipboard(RichTextFormat(), host.SaveToStream(), plain);
    ShowStatusMessage(&window_, MessageText("S_REPORT_COPIED",
                                            QStringLiteral("Text report copied to the clipboard")));
}

void ReportCommands::SaveTextReport() {
    const QString chosen = AskReportFile(textFile_);
    if (chosen.isEmpty())
        return;
    // The name is remembered only after a choice, so cancelling keeps the previous one.
    // AddToTextReport appends to this same file afterwards.
    textFile_ = chosen;
    module::SaveTextReport(Module(), chosen.toStdString());
    Tell(window_, "S_REPORT_SAVED", "Text report saved as %s", chosen);
}

void ReportCommands::PrintTextReport(const QString& title) {
    Tfrm_flex_report& host = host_();
    host.PutPlainText(Module().BuildTextReport());
    host.Print(title);
}

// The PDF file is asked for each time and never remembered. The dialog comes before the report is
// built, so cancelling builds nothing.
void ReportCommands::PrintTextReportToPdf(const QString& title) {
    TFileDialogRequest request;
    request.save = true;
    request.filter = QString::fromLatin1(kPdfFilter);
    request.defaultExtension = QStringLiteral("pdf");
    request.initialDirectory = ReportDirectory();
    const QString chosen = RunFileDialog(&window_, request);
    if (chosen.isEmpty())
        return;
    Tfrm_flex_report& host = host_();
    host.PutPlainText(Module().BuildTextReport());
    host.PrintToPdfFile(chosen, title);
    Tell(window_, "S_PDF_WRITTEN", "Text report printed to %s", chosen);
}

void ReportCommands::AddToTextReport() {
    if (!AskOnce(textFile_))
        return;
    module::AppendTextReport(Module(), textFile_.toStdString());
    Tell(window_, "S_REPORT_ADDED", "Text report added to %s", textFile_);
}

void ReportCommands::MakeColumnarReport() {
    const QString chosen = AskReportFile(columnarFile_);
    if (chosen.isEmpty())
        return;
    // A new columnar file also becomes the target of later AddToColumnarReport calls.
    columnarFile_ = chosen;
    module::MakeColumnarReport(Module(), chosen.toStdString());
    Tell(window_, "S_COLUMNAR_MADE", "Columnar report written to %s", chosen);
}

void ReportCommands::AddToColumnarReport() {
    if (!AskOnce(columnarFile_))
        return;
    module::AppendColumnarReport(Module(), columnarFile_.toStdString());
    Tell(window_, "S_COLUMNAR_ADDED", "Line added to the columnar report %s", columnarFile_);
}

} // namespace zrn::ui
