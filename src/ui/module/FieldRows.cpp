/*
 * Builds the captions, unit labels and field rows of a module window's form grid. Each row puts a
 * caption in column 0 with its control as buddy, the control in column 1, a unit in column 2 and,
 * for material lists, a hidden coefficient edit in column 3. The row helpers create their captions
 * through NewCaption, parented to the grid's own widget.
 */
#include "ui/module/FieldRows.h"

#include "ui/common/TDBEdit.h"
#include "ui/common/TDBLookupComboBox.h"
#include "ui/lang/TaalLabel.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace zrn::ui {

TTaalLabel* NewCaption(const std::string& taalCode, QWidget* parent) {
    auto* label = new TTaalLabel(taalCode, QString(), parent);
    label->setObjectName(QString::fromStdString("lbl_" + taalCode));
    label->SetFirstCharUpper(true);
    return label;
}

TTaalLabel* NewUnitLabel(const std::string& eenhCode, QWidget* parent) {
    auto* label = new TTaalLabel(parent);
    label->setObjectName(QString::fromStdString("unit_" + eenhCode));
    // A unit label shows the label of a unit code rather than a language text, so the language
    // lookup is switched off before the unit code is set.
    label->SetIsTaal(false);
    label->SetEenhCode(eenhCode);
    return label;
}

QLabel* NewFixedUnit(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text, so a unit text is never read as rich text markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

TTaalLabel* AddFieldRow(QGridLayout& grid, int row, const std::string& taalCode, QWidget* control,
                        QWidget* unit) {
    TTaalLabel* caption = NewCaption(taalCode, grid.parentWidget());
    caption->setBuddy(control);
    grid.addWidget(caption, row, 0);
    grid.addWidget(control, row, 1);
    if (unit)
        grid.addWidget(unit, row, 2);
    return caption;
}

TTaalLabel* AddWideFieldRow(QGridLayout& grid, int row, const std::string& taalCode,
                            QWidget* control, int columns) {
    TTaalLabel* caption = NewCaption(taalCode, grid.parentWidget());
    caption->setBuddy(control);
    grid.addWidget(caption, row, 0);
    grid.addWidget(control, row, 1, 1, columns);
    return caption;
}

void AddMaterialRows(QGridLayout& grid, int firstRow, std::initializer_list<MaterialRow> rows,
                     int editWidth) {
    int row = firstRow;
    for (const MaterialRow& material : rows) {
        // No unit is passed, so column 2 stays empty in material rows. With firstRow 4 and two
        // materials, the rows land in grid rows 4 and 5.
        AddFieldRow(grid, row, material.taalCode, material.combo);
        grid.addWidget(material.edit, row, 3);
        material.edit->setVisible(false);
        ++row;
    }
    // A fixed minimum width for column 3 keeps the other columns from shifting when an edit is
    // shown or hidden.
    grid.setColumnMinimumWidth(3, editWidth);
}

TTaalLabel* NewFrictionCaption(QWidget* parent) {
    TTaalLabel* caption = NewCaption("S_COEFFICIENT_OF_FRICTION", parent);
    // Replaces the "lbl_" name that NewCaption gave the caption.
    caption->setObjectName(QStringLiteral("lbl_friction"));
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return caption;
}

void FitToWords(QLabel& caption, const QString& text, int minimumWidth) {
    int word = 0;
    for (const QString& part : text.split(QLatin1Char(' ')))
        word = std::max(word, caption.fontMetrics().horizontalAdvance(part));
    // Two pixels are added to the widest word. With minimumWidth 60 and a widest word of 80 px the
    // minimum becomes 82; with a widest word of 40 px it stays 60.
    caption.setMinimumWidth(std::max(minimumWidth, word + 2));
}

} // namespace zrn::ui
