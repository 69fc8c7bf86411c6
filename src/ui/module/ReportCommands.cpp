#include "ui/module/ReportCommands.h"

#include "module/CalcModule.h"
#include "module/ReportFile.h"
#include "rtl/Error.h"
#include "ui/common/Clipboard.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/f_flex_report.h"

#include <QDir>
#include <QWidget>

namespace zrn::ui {

namespace {

const char* const kReportFilter = "RTF-files|*.RTF|All files|*.*";
const char* const kReportExtension = "rtf";
const char* const kPdfFilter = "PDF-files|*.PDF|All files|*.*";

//! The report folder lies under the working directory, as the program always had it.
QString ReportDirectory() {
    return QDir::current().absoluteFilePath(QStringLiteral("rapport.dat"));
}

} // namespace

ReportCommands::ReportCommands(QWidget& window, std::function<Tfrm_flex_report&()> host)
    : window_(window), host_(std::move(host)) {}

module::CalcModule& ReportCommands::Module() {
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

bool ReportCommands::AskOnce(QString& file) {
    if (file.isEmpty())
        file = AskReportFile(file);
    return !file.isEmpty();
}

void ReportCommands::CopyTextReport() {
    Tfrm_flex_report& host = host_();
    host.PutPlainText(Module().BuildTextReport());
    CopyStreamToClipboard(RichTextFormat(), host.SaveToStream());
}

void ReportCommands::SaveTextReport() {
    const QString chosen = AskReportFile(textFile_);
    if (chosen.isEmpty())
        return;
    textFile_ = chosen;
    module::SaveTextReport(Module(), chosen.toStdString());
}

void ReportCommands::PrintTextReport(const QString& title) {
    Tfrm_flex_report& host = host_();
    host.PutPlainText(Module().BuildTextReport());
    host.Print(title);
}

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
}

void ReportCommands::AddToTextReport() {
    if (AskOnce(textFile_))
        module::AppendTextReport(Module(), textFile_.toStdString());
}

void ReportCommands::MakeColumnarReport() {
    const QString chosen = AskReportFile(columnarFile_);
    if (chosen.isEmpty())
        return;
    columnarFile_ = chosen;
    module::MakeColumnarReport(Module(), chosen.toStdString());
}

void ReportCommands::AddToColumnarReport() {
    if (AskOnce(columnarFile_))
        module::AppendColumnarReport(Module(), columnarFile_.toStdString());
}

} // namespace zrn::ui
