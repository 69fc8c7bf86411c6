#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QStringList>
#include <QWidget>

// What the layout tests of the module windows check and save.
namespace zrn::ui::test {

//! Where a widget lies in the coordinates of window.
inline QRect RectIn(const QWidget& widget, const QWidget& window) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

//! The texts of window that do not fit their place: a label narrower or lower than its
//! text, a group heading wider than its group, a control that sticks out of the window.
inline QStringList Clipped(QWidget& window) {
    QStringList clipped;
    const QRect inside = window.rect();
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap())
            continue;
        const QSize needed = label->sizeHint();
        if (label->width() < needed.width() || label->height() < needed.height() ||
            !inside.contains(RectIn(*label, window)))
            clipped << QStringLiteral("label '%1' %2x%3 needs %4x%5")
                           .arg(label->text())
                           .arg(label->width())
                           .arg(label->height())
                           .arg(needed.width())
                           .arg(needed.height());
    }
    for (QGroupBox* group : window.findChildren<QGroupBox*>()) {
        if (!group->isVisibleTo(&window))
            continue;
        const int title = group->fontMetrics().horizontalAdvance(group->title()) + 16;
        if (group->width() < title || !inside.contains(RectIn(*group, window)))
            clipped << QStringLiteral("group '%1'").arg(group->title());
    }
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window))
            continue;
        if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control) &&
            !qobject_cast<QAbstractButton*>(control))
            continue;
        if (control->width() < control->minimumSizeHint().width() ||
            !inside.contains(RectIn(*control, window)))
            clipped << QStringLiteral("control %1").arg(control->objectName());
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            const int text = combo->fontMetrics().horizontalAdvance(combo->currentText());
            if (combo->width() < text + 24)
                clipped << QStringLiteral("combo %1 '%2'")
                               .arg(combo->objectName(), combo->currentText());
        }
    }
    return clipped;
}

//! Saves a picture of a window for the documentation when a folder is asked for.
inline void Picture(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("ZRN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name));
}

} // namespace zrn::ui::test
