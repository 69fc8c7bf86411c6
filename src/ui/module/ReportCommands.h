#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zrn::module {
class CalcModule;
}

namespace zrn::ui {

class Tfrm_flex_report;

//! The report commands of a module's results window: copy, save, print and append the text
//! report, and make or append a columnar report. The module builds the reports as it stands;
//! the report files are written by the module's report-file operations (the same ones the
//! command-line tool uses), the clipboard copy and the printout go through the report host.
//!
//! What always holds: the window remembers one text report file and one columnar report file
//! for its lifetime; a cancelled dialog changes nothing; a report file that cannot be read or
//! written is reported and left as it was.
class ReportCommands {
public:
    //! Commands for the module shown by window, using the host that host() returns (created
    //! on first use by the window).
    ReportCommands(QWidget& window, std::function<Tfrm_flex_report&()> host);

    //! Sets the module reported on.
    void SetDataModule(module::CalcModule* module) { module_ = module; }

    //! Copy text report: the report as rich text on the clipboard.
    void CopyTextReport();
    //! Save text report: asks for the text report file and writes the report into it.
    void SaveTextReport();
    //! Print text report: on the default printer, the job named title.
    void PrintTextReport(const QString& title);
    //! Print text report into a PDF file the user chooses.
    void PrintTextReportToPdf(const QString& title);
    //! Add to text report: appends the report to the text report file (asked for once).
    void AddToTextReport();
    //! Make columnar report: asks for the columnar report file and writes the header and the
    //! line of this calculation into it.
    void MakeColumnarReport();
    //! Add to columnar report: appends this calculation's line to the columnar report file
    //! (asked for once), after the header when the file is new or empty.
    void AddToColumnarReport();

    //! The text report file chosen so far ("" before the first choice).
    const QString& TextReportFile() const { return textFile_; }
    //! The columnar report file chosen so far.
    const QString& ColumnarReportFile() const { return columnarFile_; }

private:
    QString AskReportFile(const QString& current);
    bool AskOnce(QString& file);
    module::CalcModule& Module();

    QWidget& window_;
    std::function<Tfrm_flex_report&()> host_;
    module::CalcModule* module_ = nullptr;
    QString textFile_;
    QString columnarFile_;
};

} // namespace zrn::ui
