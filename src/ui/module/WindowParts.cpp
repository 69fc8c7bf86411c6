#include "ui/module/WindowParts.h"

#include "ui/app/ImageList.h"
#include "ui/lang/TaalAction.h"

#include <QAction>
#include <QGroupBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace zrn::ui {

TTaalAction* NewAction(const char* name, const std::string& key, const char* caption,
                       QObject* parent, int image, const QKeySequence& shortcut) {
    auto* action = new TTaalAction(key, QString::fromUtf8(caption), parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(HintOf(action->text()));
    if (image >= 0)
        action->setProperty(kImageIndex, image);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // Several module windows live in one frame: a window's keys work while it has the
        // focus.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    return action;
}

QGroupBox* NewGroup(const char* name, QWidget* parent) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    QFont font = group->font();
    font.setBold(true);
    group->setFont(font);
    return group;
}

QWidget* NewGroupBody(QGroupBox* group) {
    auto* body = new QWidget(group);
    QFont regular = group->font();
    regular.setBold(false);
    body->setFont(regular);
    auto* outer = new QVBoxLayout(group);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->addWidget(body);
    return body;
}

void ApplyImages(QWidget& window, QToolBar& toolbar, const ImageList& images) {
    toolbar.setIconSize(images.glyphSize().expandedTo(QSize(20, 20)));
    for (QAction* action : window.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        const QVariant index = action->property(kImageIndex);
        if (index.isValid())
            action->setIcon(images.icon(index.toInt()));
    }
}

} // namespace zrn::ui
