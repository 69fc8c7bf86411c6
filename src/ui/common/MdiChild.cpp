#include "ui/common/MdiChild.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace zrn::ui {

QMdiSubWindow* SubWindowOf(const QWidget* window) {
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

QMdiArea* MdiAreaOf(const QWidget* window) {
    QMdiSubWindow* sub = SubWindowOf(window);
    return sub ? sub->mdiArea() : nullptr;
}

QMenuBar* OwnMenuBar(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window))
        return qobject_cast<QMenuBar*>(main->menuWidget());
    return window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
}

QMdiSubWindow* ShowInArea(QWidget* window, QMdiArea* area) {
    QMdiSubWindow* sub = SubWindowOf(window);
    if (!sub || sub->mdiArea() != area) {
        sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWidget(window);
        sub->setWindowIcon(window->windowIcon());
        area->addSubWindow(sub);
        // A new frame opens at the size the window asks for, not at the area's default.
        sub->resize(sub->sizeHint().expandedTo(sub->minimumSizeHint()));
        if (QMenuBar* own = OwnMenuBar(window))
            own->hide();
        // The window decides when it goes; its frame follows it.
        QObject::connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
    }
    window->show();
    sub->show();
    sub->raise();
    area->setActiveSubWindow(sub);
    return sub;
}

QMdiSubWindow* ShowBeside(QWidget* window, QWidget* sibling) {
    if (QMdiSubWindow* sub = SubWindowOf(window))
        if (QMdiArea* area = sub->mdiArea())
            return ShowInArea(window, area);
    if (QMdiArea* area = MdiAreaOf(sibling))
        return ShowInArea(window, area);
    window->show();
    window->raise();
    window->activateWindow();
    return nullptr;
}

QWidget* FrameOf(QWidget* window) {
    if (QMdiSubWindow* sub = SubWindowOf(window))
        return sub;
    return window;
}

void GrowToContentLater(QWidget* window) {
    QPointer<QWidget> watched = window;
    QTimer::singleShot(0, window, [watched] {
        if (!watched)
            return;
        QWidget* frame = FrameOf(watched);
        if (frame->isMaximized() || frame->isMinimized() || frame->isFullScreen())
            return;
        // A longer label reaches the window's size hint one nesting level per layout
        // request; deliver them all first, else the window grows by the old texts.
        for (int level = 0; level < 32; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QLayout* layout = watched->layout())
            layout->activate();
        const QSize wanted = frame->size().expandedTo(frame->sizeHint());
        if (wanted != frame->size())
            frame->resize(wanted);
    });
}

} // namespace zrn::ui
