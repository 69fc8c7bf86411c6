/*
 * Runs the record navigator: a row of eight drawn tool buttons that move through, insert into,
 * delete from, edit or cancel on the table the grid shows. TableWatch keeps the navigator attached
 * to that one table and calls UpdateButtons on each notification, so the enabled states follow the
 * cursor and the edit state. A click goes through Run, which hands a typed cell to its field
 * before any command but Cancel and refreshes the buttons afterwards. Rebind must be called
 * whenever the grid gets another table, or the buttons keep following the old one.
 */
#include "ui/maintenance/RecordNavigator.h"

#include "dataset/Table.h"
#include "ui/common/DataControl.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/maintenance/MaintenanceGrid.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace zrn::ui {

namespace {

//! The navigator's glyphs, drawn rather than shipped so they follow the palette.
QIcon Glyph(TRecordNavigator::Button which, const QColor& ink) {
    // Each glyph is drawn on a transparent 16 by 16 pixmap in the palette's button text colour; a
    // triangle whose tip lies left of its base points left, so First and Prior point left and Next
    // and Last point right.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.6));
    const auto triangle = [&](double tipX, double baseX) {
        QPainterPath path;
        path.moveTo(baseX, 3.5);
        path.lineTo(tipX, 8);
        path.lineTo(baseX, 12.5);
        path.closeSubpath();
        p.fillPath(path, ink);
    };
    switch (which) {
    case TRecordNavigator::First:
        p.fillRect(QRectF(3, 3.5, 2, 9), ink);
        triangle(6, 12);
        break;
    case TRecordNavigator::Prior:
        triangle(4.5, 11);
        break;
    case TRecordNavigator::Next:
        triangle(11.5, 5);
        break;
    case TRecordNavigator::Last:
        triangle(10, 4);
        p.fillRect(QRectF(11, 3.5, 2, 9), ink);
        break;
    case TRecordNavigator::Insert:
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case TRecordNavigator::Delete:
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case TRecordNavigator::Edit: {
        QPainterPath path;
        path.moveTo(3.5, 11);
        path.lineTo(8, 4.5);
        path.lineTo(12.5, 11);
        path.closeSubpath();
        p.fillPath(path, ink);
        break;
    }
    case TRecordNavigator::Cancel:
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    // ButtonCount is no button and leaves the pixmap blank.
    case TRecordNavigator::ButtonCount:
        break;
    }
    return QIcon(pixmap);
}

} // namespace

void TableWatch::watch(ds::Table* table) {
    // Walks a copy of the observed tables, so detaching inside the loop does not alter the
    // sequence being walked; afterwards at most one table is watched, and none for a null table.
    for (ds::Table* watched : std::vector<ds::Table*>(observedTables()))
        watched->detach(*this);
    if (table)
        table->attach(*this);
}

TRecordNavigator::TRecordNavigator(TMaintenanceGrid* grid, QWidget* parent)
    : QWidget(parent), grid_(grid), watch_([this] { UpdateButtons(); }) {
    setObjectName(QStringLiteral("DBNavigator1"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Both arrays are indexed by Button and must stay in the enum's order, with one entry for each
    // of the ButtonCount buttons.
    static const char* const hints[] = {"First record", "Prior record",  "Next record",
                                        "Last record",  "Insert record", "Delete record",
                                        "Edit record",  "Cancel edit"};
    static const char* const names[] = {"nbFirst",  "nbPrior",  "nbNext", "nbLast",
                                        "nbInsert", "nbDelete", "nbEdit", "nbCancel"};
    const QColor ink = palette().color(QPalette::ButtonText);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new QToolButton(this);
        const auto which = static_cast<Button>(i);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setIcon(Glyph(which, ink));
        button->setToolTip(QString::fromLatin1(hints[i]));
        button->setFixedSize(25, 25);
        // Pressing a button leaves the focus in the grid, as the navigator always did.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, which] { Run(which); });
        row->addWidget(button);
        buttons_[i] = button;
    }
    row->addStretch(1);
    // Rebind runs last because UpdateButtons reads every entry of buttons_.
    Rebind();
}

void TRecordNavigator::Rebind() {
    watch_.watch(grid_->table());
    UpdateButtons();
}

void TRecordNavigator::UpdateButtons() {
    const ds::Table* table = grid_->table();
    // With no table or a closed one every flag is false and every button is disabled; First and
    // Prior share the begin test, and Next and Last share the end test.
    const bool open = table && table->isActive();
    const bool editing = open && table->isEditing();
    const bool rows = open && !table->isEmpty();
    const bool writable = open && !table->readOnly();
    buttons_[First]->setEnabled(rows && !table->bof());
    buttons_[Prior]->setEnabled(rows && !table->bof());
    buttons_[Next]->setEnabled(rows && !table->eof());
    buttons_[Last]->setEnabled(rows && !table->eof());
    buttons_[Insert]->setEnabled(writable);
    buttons_[Delete]->setEnabled(writable && rows);
    // Edit is off while a row is already being edited, and Cancel is on only then.
    buttons_[Edit]->setEnabled(writable && rows && !editing);
    buttons_[Cancel]->setEnabled(editing);
}

void TRecordNavigator::Run(Button which) {
    ds::Table* table = grid_->table();
    if (!table || !table->isActive())
        return;
    // Cancel skips the commit below: the editor's text is thrown away rather than handed to the
    // field, so a value the field would refuse cannot block the cancel.
    if (which == Cancel) {
        // Cancel drops what was typed as well.
        grid_->DropPendingEdit();
        guarded(this, [&] { table->cancel(); });
        UpdateButtons();
        return;
    }
    // A value the field refuses stops every other command here, before the table moves.
    if (!grid_->commitPendingEdit())
        return;
    guarded(this, [&] {
        switch (which) {
        case First:
            table->first();
            break;
        case Prior:
            table->prior();
            break;
        case Next:
            table->next();
            break;
        case Last:
            table->last();
            break;
        case Insert:
            table->insert();
            break;
        case Delete:
            // Delete asks through the grid, which leaves the row in place when the user declines.
            grid_->DeleteWithConfirmation();
            break;
        case Edit:
            table->edit();
            break;
        default:
            break;
        }
    });
    // Refreshed after the guarded command whether it succeeded or not.
    UpdateButtons();
}

} // namespace zrn::ui
