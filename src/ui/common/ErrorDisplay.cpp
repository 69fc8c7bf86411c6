/*
 * Shows an error message in a critical message box, or hands it to an installed hook instead;
 * setMessageHook swaps the hook and returns the previous one so the caller can put it back.
 */
#include "ui/common/ErrorDisplay.h"

#include "ui/common/MessageTexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace zrn::ui {

namespace {

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

} // namespace

MessageHook setMessageHook(MessageHook hook) {
    MessageHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void showError(QWidget* parent, const zrn::Error& error) {
    showErrorMessage(parent, UserMessage(error));
}

void showErrorMessage(QWidget* parent, const QString& message) {
    if (Hook()) {
        Hook()(parent, message);
        return;
    }
    // Without a parent the active window owns the box.
    QWidget* owner = parent ? parent->window() : QApplication::activeWindow();
    QMessageBox::critical(owner, MessageTitle(), message);
}

} // namespace zrn::ui
