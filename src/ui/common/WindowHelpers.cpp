/*
 * Helpers that reach into another window's widgets: they insert an action into that window's menu
 * bar, restyle and focus the language label of a data-bound control, find that label, and show a
 * timed message in the nearest status bar. Menu bars, labels and status bars are all located by
 * Qt's child and parent lookups, so these functions need no extra state or order of calls.
 */
#include "ui/common/WindowHelpers.h"

#include "rtl/Error.h"
#include "ui/common/TDBCheckBox.h"
#include "ui/common/TDBEdit.h"
#include "ui/common/TDBLookupComboBox.h"
#include "ui/lang/TaalLabel.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace zrn::ui {

namespace {

// A main window's own menu widget wins; otherwise the first menu bar found anywhere among the
// window's children is used.
QMenuBar* MenuBarOf(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        // menuWidget, not menuBar: asking for menuBar would make an empty one.
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()))
            return bar;
    }
    // findChild searches recursively, so a menu bar nested inside a child widget is found too.
    return window->findChild<QMenuBar*>();
}

//! The field a label's buddy edits, when the buddy is one of the controls that count.
const ds::Field* EditedField(const QWidget* buddy) {
    if (auto* edit = qobject_cast<const TDBEdit*>(buddy))
        return edit->field();
    if (auto* combo = qobject_cast<const TDBLookupComboBox*>(buddy))
        return combo->field();
    if (auto* check = qobject_cast<const TDBCheckBox*>(buddy))
        return check->field();
    return nullptr;
}

// Italic, underline and strike-out are always cleared, so a label looks the same after a reset
// whatever font it started with.
void SetLook(TTaalLabel& label, bool bold, const QColor& colour) {
    QFont font = label.font();
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

} // namespace

void InsertActionMenuItem(QWidget* window, int index, int position, QAction* action) {
    QMenuBar* bar = window ? MenuBarOf(window) : nullptr;
    if (!bar)
        throw Error("The window has no main menu");
    const QList<QAction*> menus = bar->actions();
    // A top-level entry without a submenu is refused the same way as an index past the end.
    if (index < 0 || index >= menus.size() || !menus[index]->menu())
        throw Error("Menu index out of range");
    QMenu* menu = menus[index]->menu();
    const QList<QAction*> entries = menu->actions();
    if (position < 0 || position > entries.size())
        throw Error("Menu index out of range");
    // With 3 entries, position 3 inserts before null, which appends; position 4 has already
    // thrown.
    menu->insertAction(position < entries.size() ? entries[position] : nullptr, action);
}

void HighlightFieldLabel(QWidget* window, const ds::Field* field) {
    if (!window)
        return;
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    const auto labels = window->findChildren<TTaalLabel*>();
    // Every label is reset first, so a label highlighted by an earlier call loses its highlight.
    for (TTaalLabel* label : labels)
        SetLook(*label, false, windowText);
    if (TTaalLabel* label = FieldLabel(window, field)) {
        SetLook(*label, true, Qt::red);
        // FieldLabel only returns labels with a non-null buddy.
        label->buddy()->setFocus(Qt::OtherFocusReason);
    }
}

TTaalLabel* FieldLabel(QWidget* window, const ds::Field* field) {
    if (!window || !field)
        return nullptr;
    for (TTaalLabel* label : window->findChildren<TTaalLabel*>()) {
        QWidget* buddy = label->buddy();
        if (buddy && EditedField(buddy) == field)
            return label;
    }
    return nullptr;
}

void ShowStatusMessage(QWidget* window, const QString& message) {
    QMainWindow* outermost = nullptr;
    for (QWidget* widget = window; widget; widget = widget->parentWidget()) {
        auto* main = qobject_cast<QMainWindow*>(widget);
        if (!main)
            continue;
        // Only a direct-child status bar is looked for: statusBar() would create one on every main
        // window the walk passes.
        if (auto* bar = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            bar->showMessage(message, 15000);
            return;
        }
        outermost = main;
    }
    // No main window up the chain had a status bar, so statusBar() creates one on the outermost
    // main window; with no main window at all, nothing is shown.
    if (outermost)
        outermost->statusBar()->showMessage(message, 15000);
}

} // namespace zrn::ui
