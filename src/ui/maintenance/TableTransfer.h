#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace zrn::ds {
class Table;
}

namespace zrn::ui {

//! One cell of a table as a spreadsheet takes it: a number, a yes/no, a text or nothing,
//! with the text the grid shows for it.
struct TransferCell {
    enum class Kind { Empty, Number, Boolean, Text };
    Kind kind = Kind::Empty;
    double number = 0;    //!< the value of a number cell
    bool boolean = false; //!< the value of a yes/no cell
    QString text;         //!< the display text (also of numbers and yes/no cells)
};

//! The rows of a table as the grid shows them: its column titles and, per visible row in
//! the table's order, one cell per column. An open edit is taken as it stands.
struct TableSnapshot {
    QString name;                                //!< the table's name
    QStringList headers;                         //!< the column titles
    std::vector<std::vector<TransferCell>> rows; //!< one cell per column for every row
};

//! Reads the visible rows of an open table for the given columns (field names; empty: the
//! visible fields other than nested ones), without moving its cursor.
TableSnapshot SnapshotOf(ds::Table& table, const std::vector<std::string>& columns = {});

//! Writes the snapshot as an .xlsx workbook of one sheet: a bold, frozen header row of the
//! titles, numbers as numbers, yes/no as booleans, texts as texts, columns as wide as their
//! widest text. The file is replaced only when the whole workbook was written. Throws
//! zrn::Error with the reason when it cannot be written.
void WriteXlsx(const TableSnapshot& snapshot, const QString& fileName);

//! The snapshot as tab-separated lines, titles first (tabs and line breaks inside a cell
//! become spaces), as spreadsheets paste it.
QString TabSeparatedText(const TableSnapshot& snapshot);

//! The snapshot as an HTML table with a header row, as word processors paste it.
QString HtmlTable(const TableSnapshot& snapshot);

//! Puts the snapshot on the clipboard as tab-separated text and as an HTML table.
void CopyTableToClipboard(const TableSnapshot& snapshot);

} // namespace zrn::ui
