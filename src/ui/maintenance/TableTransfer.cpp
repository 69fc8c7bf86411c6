/*
 * Turns the rows of a table into a TableSnapshot and writes that snapshot out as an .xlsx
 * workbook, tab-separated text or an HTML table. SnapshotOf picks the fields (the named columns,
 * or the visible non-nested ones), takes their titles and converts each field of each row with
 * CellOf into a typed cell that keeps its display text. The three writers only read the snapshot,
 * so one snapshot can feed several outputs, as CopyTableToClipboard does with the text and HTML
 * forms. WriteXlsx works through libxlsxwriter into a side file and renames it over the target
 * only after the workbook closed without error.
 */
#include "ui/maintenance/TableTransfer.h"

#include "dataset/Field.h"
#include "dataset/Table.h"
#include "rtl/Error.h"
#include "ui/common/FieldText.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

namespace zrn::ui {

namespace {

// A null field gives an Empty cell with empty text. Number and yes/no cells keep the grid's
// display text beside their value; every other type takes the field's plain string as its text in
// place of the display text.
TransferCell CellOf(const ds::Field& field) {
    TransferCell cell;
    if (field.isNull())
        return cell;
    cell.text = FieldText(field, true);
    switch (field.type()) {
    case ds::FieldType::Float:
    case ds::FieldType::Integer:
        cell.kind = TransferCell::Kind::Number;
        cell.number = field.asFloat();
        break;
    case ds::FieldType::Boolean:
        cell.kind = TransferCell::Kind::Boolean;
        cell.boolean = field.asBoolean();
        break;
    default:
        cell.kind = TransferCell::Kind::Text;
        cell.text = QString::fromStdString(field.asString());
        break;
    }
    return cell;
}

//! A sheet name the spreadsheet accepts: at most 31 characters, none of []:*?/\.
QString SheetName(const QString& name) {
    // Each forbidden character becomes an underscore, then the name is cut to 31 characters and
    // trimmed, so "A:B" gives "A_B"; a name left empty gives "Sheet1".
    QString sheet = name;
    for (QChar& ch : sheet)
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = QLatin1Char('_');
    sheet = sheet.left(31).trimmed();
    return sheet.isEmpty() ? QStringLiteral("Sheet1") : sheet;
}

//! The width of the widest line of a text, in characters.
int TextWidth(const QString& text) {
    // A text with lines of 3 and 7 characters gives 7; an empty text gives 0.
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, static_cast<int>(line.size()));
    return widest;
}

// Keeps each cell on one line and in one column of the tab-separated form.
QString OneLine(QString text) {
    for (QChar& ch : text)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            ch = QLatin1Char(' ');
    return text;
}

// Deleter for the unique_ptr, so the workbook is closed when a thrown error leaves the scope
// before the explicit close.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const {
        if (workbook)
            workbook_close(workbook);
    }
};

void Check(lxw_error error, const QString& fileName) {
    if (error != LXW_NO_ERROR)
        throw Error("The spreadsheet \"" + fileName.toStdString() +
                    "\" could not be written: " + lxw_strerror(error));
}

} // namespace

TableSnapshot SnapshotOf(ds::Table& table, const std::vector<std::string>& columns) {
    TableSnapshot snapshot;
    snapshot.name = QString::fromStdString(table.name());
    std::vector<const ds::Field*> fields;
    if (columns.empty()) {
        for (int i = 0; i < table.fieldCount(); ++i) {
            const ds::Field& field = table.field(i);
            if (field.visible() && field.type() != ds::FieldType::Nested)
                fields.push_back(&field);
        }
    } else {
        // Named columns are taken in the given order, hidden ones included, so the snapshot
        // follows the caller's column order.
        for (const std::string& name : columns)
            fields.push_back(&table.fieldByName(name));
    }
    for (const ds::Field* field : fields)
        snapshot.headers << QString::fromStdString(field->displayLabel());
    // A closed table still gives the titles, with no rows.
    if (!table.isActive())
        return snapshot;
    const int count = table.recordCount();
    snapshot.rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        // The fields are read while this row's peek is held, giving one cell per chosen field.
        ds::RowPeek peek = table.peekRow(row);
        std::vector<TransferCell> cells;
        cells.reserve(fields.size());
        for (const ds::Field* field : fields)
            cells.push_back(CellOf(*field));
        snapshot.rows.push_back(std::move(cells));
    }
    return snapshot;
}

void WriteXlsx(const TableSnapshot& snapshot, const QString& fileName) {
    // Written beside the target first: a failed export leaves whatever file was there.
    const QString partName = fileName + QStringLiteral(".part");
    const QByteArray part = QFile::encodeName(partName);
    try {
        // The workbook is created under the .part name; a null result is reported as out of
        // memory.
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(part.constData()));
        if (!workbook)
            throw Error("Out of memory");
        const QByteArray sheetName = SheetName(snapshot.name).toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName.constData());
        lxw_format* bold = workbook_add_format(workbook.get());
        if (!sheet || !bold)
            throw Error("Out of memory");
        format_set_bold(bold);

        // widths holds one entry per title; a title of 10 characters starts at 10 * 11 / 10 + 1 =
        // 12.
        std::vector<int> widths;
        for (int column = 0; column < snapshot.headers.size(); ++column) {
            const QByteArray title = snapshot.headers[column].toUtf8();
            Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column),
                                         title.constData(), bold),
                  fileName);
            // Bold titles take a little more room than the digits the width counts.
            widths.push_back(TextWidth(snapshot.headers[column]) * 11 / 10 + 1);
        }
        // Row 0 holds the titles, so data starts at row 1.
        lxw_row_t row = 1;
        for (const std::vector<TransferCell>& cells : snapshot.rows) {
            for (size_t column = 0; column < cells.size(); ++column) {
                const TransferCell& cell = cells[column];
                const auto col = static_cast<lxw_col_t>(column);
                switch (cell.kind) {
                case TransferCell::Kind::Empty:
                    break;
                case TransferCell::Kind::Number:
                    // A non-finite number leaves the cell blank, though its text still counts
                    // toward the column width.
                    if (std::isfinite(cell.number))
                        Check(worksheet_write_number(sheet, row, col, cell.number, nullptr),
                              fileName);
                    break;
                case TransferCell::Kind::Boolean:
                    Check(worksheet_write_boolean(sheet, row, col, cell.boolean ? 1 : 0, nullptr),
                          fileName);
                    break;
                case TransferCell::Kind::Text: {
                    const QByteArray text = cell.text.toUtf8();
                    Check(worksheet_write_string(sheet, row, col, text.constData(), nullptr),
                          fileName);
                    break;
                }
                }
                // Cells past the last title add nothing to the widths, so no column setting is
                // made for them.
                if (column < widths.size())
                    widths[column] = std::max(widths[column], TextWidth(cell.text));
            }
            ++row;
        }
        for (size_t column = 0; column < widths.size(); ++column) {
            // Two characters of margin, held between 6 and 80: 12 becomes 14, a 100-character text
            // is cut to 80, and an empty column gets 6.
            const double width = std::clamp(widths[column] + 2, 6, 80);
            Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column),
                                       static_cast<lxw_col_t>(column), width, nullptr),
                  fileName);
        }
        // Freezes the one title row, with no frozen columns.
        worksheet_freeze_panes(sheet, 1, 0);
        // Closing writes the file and frees the workbook, whatever it reports.
        const lxw_error closed = workbook_close(workbook.release());
        // The workbook was released before closing, so the deleter cannot close it a second time
        // when this check throws.
        Check(closed, fileName);
    } catch (...) {
        // Any failure above, thrown by Check or otherwise, removes the partial file and passes the
        // error on; the target file is untouched.
        QFile::remove(partName);
        throw;
    }
    std::error_code ec;
    // The error-code form of rename reports failure instead of throwing, so the .part file can be
    // removed and a zrn::Error raised in the same words as the write errors.
    std::filesystem::rename(std::filesystem::path(part.toStdString()),
                            std::filesystem::path(QFile::encodeName(fileName).toStdString()), ec);
    if (ec) {
        QFile::remove(partName);
        throw Error("The spreadsheet \"" + fileName.toStdString() +
                    "\" could not be written: " + ec.message());
    }
}

QString TabSeparatedText(const TableSnapshot& snapshot) {
    QStringList lines;
    QStringList titles;
    for (const QString& title : snapshot.headers)
        titles << OneLine(title);
    lines << titles.join(QLatin1Char('\t'));
    for (const std::vector<TransferCell>& cells : snapshot.rows) {
        QStringList texts;
        for (const TransferCell& cell : cells)
            texts << OneLine(cell.text);
        lines << texts.join(QLatin1Char('\t'));
    }
    // Each line, the last included, ends in a line break; a snapshot without rows still gives the
    // title line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString HtmlTable(const TableSnapshot& snapshot) {
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n"
                                  "<table border=\"1\" cellspacing=\"0\">\n<tr>");
    for (const QString& title : snapshot.headers)
        html += QStringLiteral("<th>") + title.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (const std::vector<TransferCell>& cells : snapshot.rows) {
        html += QStringLiteral("<tr>");
        for (const TransferCell& cell : cells) {
            const bool number = cell.kind == TransferCell::Kind::Number;
            // Number cells are aligned right; titles and texts are HTML-escaped.
            html += number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            html += cell.text.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

void CopyTableToClipboard(const TableSnapshot& snapshot) {
    auto data = std::make_unique<QMimeData>();
    data->setText(TabSeparatedText(snapshot));
    data->setHtml(HtmlTable(snapshot));
    // The clipboard takes ownership of the released mime data.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

} // namespace zrn::ui
