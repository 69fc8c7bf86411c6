#pragma once

#include <QString>

#include <initializer_list>
#include <string>

class QGridLayout;
class QLabel;
class QWidget;

namespace zrn::ui {

class TDBEdit;
class TDBLookupComboBox;
class TTaalLabel;

//! A caption of a module window: the text of a language key with its first letter upper-cased.
TTaalLabel* NewCaption(const std::string& taalCode, QWidget* parent);

//! A unit label showing the label of a unit code in the current unit system.
TTaalLabel* NewUnitLabel(const std::string& eenhCode, QWidget* parent);

//! A fixed unit text such as "%" or "1/min", the same in every language and unit system.
QLabel* NewFixedUnit(const QString& text, QWidget* parent);

//! Adds one row to a form grid: the caption in column 0 pointing at control (its buddy, which
//! HighlightFieldLabel uses), the control in column 1 and the unit, if any, in column 2.
//! Returns the caption.
TTaalLabel* AddFieldRow(QGridLayout& grid, int row, const std::string& taalCode, QWidget* control,
                        QWidget* unit = nullptr);

//! Adds a row whose control spans columns 1 to `columns` (the project name). Returns the
//! caption.
TTaalLabel* AddWideFieldRow(QGridLayout& grid, int row, const std::string& taalCode,
                            QWidget* control, int columns);

//! A material list with the edit of the coefficient a user types for a material of his own.
struct MaterialRow {
    const char* taalCode;
    TDBLookupComboBox* combo;
    TDBEdit* edit;
};
//! Adds a row per material from firstRow on, the coefficient edit in column 3 and hidden (it
//! shows while a material of the user's own is chosen); column 3 keeps editWidth while its
//! edits come and go.
void AddMaterialRows(QGridLayout& grid, int firstRow, std::initializer_list<MaterialRow> rows,
                     int editWidth);

//! The caption over the typed coefficients: it wraps between its words, at the bottom of its
//! cell.
TTaalLabel* NewFrictionCaption(QWidget* parent);
//! Makes a wrapping caption at least as wide as the longest word of text, and never narrower
//! than minimumWidth, so that it wraps between its words and never within one.
void FitToWords(QLabel& caption, const QString& text, int minimumWidth);

} // namespace zrn::ui
