/*
 * Carries out the belt report commands for a window. Each command builds text from the data
 * module, puts it into the flex report host that host_ supplies, and then copies, saves, prints or
 * appends it. The text report and the columnar report each remember the last chosen file, so later
 * additions skip the file dialog. Once a command has passed its dialog, Module throws when no data
 * module is set.
 */
#include "ui/belt/MatReportCommands.h"

#include "belt/MatRapportFile.h"
#include "belt/d_mat.h"
#include "rtl/Error.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/Clipboard.h"
#include "ui/common/f_flex_report.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace zrn::ui {

namespace {

const char* const kReportFilter = "RTF-files|*.RTF|All files|*.*";
const char* const kReportExtension = "rtf";
const char* const kPdfFilter = "PDF-files|*.PDF|All files|*.*";

//! True when a report text holds nothing but blanks and line breaks.
bool Blank(const std::string& text) {
    // Each character with a code up to 32, such as a tab, CR or LF, counts as blank, and an empty
    // text also counts as blank.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

TMatReportCommands::TMatReportCommands(QWidget& window, std::function<Tfrm_flex_report&()> host)
    : window_(window), host_(std::move(host)) {}

belt::Tdm_mat& TMatReportCommands::Module() {
    // With no data module, the command stops with an Error before the host is filled.
    if (!dm_)
        throw Error("No belt calculation to report");
    return *dm_;
}

QString TMatReportCommands::AskReportFile(const QString& current) {
    TFileDialogRequest request;
    request.save = true;
    request.filter = QString::fromLatin1(kReportFilter);
    request.defaultExtension = QString::fromLatin1(kReportExtension);
    // The report folder lies under the working directory, as the program always had it.
    request.initialDirectory = QDir::current().absoluteFilePath(QStringLiteral("rapport.dat"));
    request.fileName = current;
    request.confirmOverwrite = true;
    return RunFileDialog(&window_, request);
}

void TMatReportCommands::CopyTextReport() {
    Tfrm_flex_report& host = host_();
    host.PutPlainText(Module().BuildTextReport());
    // The host turns the plain text into its stream, which is copied to the clipboard as rich
    // text.
    CopyStreamToClipboard(RichTextFormat(), host.SaveToStream());
}

void TMatReportCommands::SaveTextReport() {
    // Cancelling the dialog leaves the remembered text report file unchanged.
    const QString chosen = AskReportFile(textFile_);
    if (chosen.isEmpty())
        return;
    textFile_ = chosen;
    Tfrm_flex_report& host = host_();
    host.PutPlainText(Module().BuildTextReport());
    host.SaveToFile(chosen);
}

void TMatReportCommands::PrintTextReport(const QString& title) {
    Tfrm_flex_report& host = host_();
    host.PutPlainText(Module().BuildTextReport());
    host.Print(title);
}

void TMatReportCommands::PrintTextReportToPdf(const QString& title) {
    TFileDialogRequest request;
    request.save = true;
    request.filter = QString::fromLatin1(kPdfFilter);
    request.defaultExtension = QStringLiteral("pdf");
    request.initialDirectory = QDir::current().absoluteFilePath(QStringLiteral("rapport.dat"));
    // The PDF file name is not remembered, so every PDF print asks again.
    const QString chosen = RunFileDialog(&window_, request);
    if (chosen.isEmpty())
        return;
    Tfrm_flex_report& host = host_();
    host.PutPlainText(Module().BuildTextReport());
    host.PrintToPdfFile(chosen, title);
}

void TMatReportCommands::AddToTextReport() {
    // Only the first addition asks for a file; later additions append to the remembered one.
    if (textFile_.isEmpty()) {
        const QString chosen = AskReportFile(textFile_);
        if (chosen.isEmpty())
            return;
        textFile_ = chosen;
    }
    // The text report ignores the new-file flag.
    Append(textFile_, [this](bool) { return Module().BuildTextReport(); });
}

void TMatReportCommands::MakeColumnarReport() {
    const QString chosen = AskReportFile(columnarFile_);
    if (chosen.isEmpty())
        return;
    columnarFile_ = chosen;
    Tfrm_flex_report& host = host_();
    // A freshly made columnar report is always built as a new file.
    host.PutPlainText(Module().BuildColumnarLine(true));
    host.SaveToFile(chosen);
}

void TMatReportCommands::AddToColumnarReport() {
    if (columnarFile_.isEmpty()) {
        const QString chosen = AskReportFile(columnarFile_);
        if (chosen.isEmpty())
            return;
        columnarFile_ = chosen;
    }
    Append(columnarFile_, [this](bool newFile) { return Module().BuildColumnarLine(newFile); });
}

void TMatReportCommands::Append(const QString& fileName,
                                const std::function<std::string(bool newFile)>& build) {
    Tfrm_flex_report& host = host_();
    std::string existing;
    // A file that exists but is not a report file stops here, before anything is written.
    if (QFileInfo::exists(fileName)) {
        host.LoadFromFile(fileName);
        existing = host.PlainText();
    }
    // A file holding only blank lines also counts as new; for the columnar report this passes true
    // to BuildColumnarLine.
    const std::string addition = build(Blank(existing));
    host.PutPlainText(belt::AppendedReportText(existing, addition));
    host.SaveToFile(fileName);
}

} // namespace zrn::ui
