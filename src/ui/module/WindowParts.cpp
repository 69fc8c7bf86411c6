/*
 * Builds the parts of the module windows: language actions, the client panel with its column
 * layout, bold-headed groups with regular-font bodies, form and value grids, fixed-width edits,
 * lookup boxes, read-only memos, the curve layout grid and the tab chain. NewAction only records
 * an image index as a property of the action, and ApplyImages turns that index into an icon later.
 * NewFormGrid and NewCurveLayoutGrid both go through NewGroupBody, which gives the group its
 * layout, so each group gets one body.
 */
#include "ui/module/WindowParts.h"

#include "ui/app/ImageList.h"
#include "ui/common/TDBEdit.h"
#include "ui/common/TDBLookupComboBox.h"
#include "ui/common/TDBMemo.h"
#include "ui/lang/TaalAction.h"
#include "ui/module/CurveLayoutGrid.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolBar>
#include <QVBoxLayout>

#include <vector>

namespace zrn::ui {

// The image index is stored here but not drawn; the icon appears only once ApplyImages runs on the
// window that owns the action.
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

// The panel is parented to window but not added to any layout of window here; it can be reached
// back through the returned layout's parentWidget().
QHBoxLayout* NewFormColumns(QWidget* window) {
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("pnl_client"));
    auto* columns = new QHBoxLayout(client);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(6);
    return columns;
}

QGroupBox* NewGroup(const char* name, QWidget* parent) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    QFont font = group->font();
    font.setBold(true);
    group->setFont(font);
    return group;
}

// The body starts from the group's bold font with bold turned off, so its children inherit the
// regular font while the heading stays bold.
QWidget* NewGroupBody(QGroupBox* group) {
    auto* body = new QWidget(group);
    QFont regular = group->font();
    regular.setBold(false);
    body->setFont(regular);
    // This layout is installed on the group itself, so a second body for the same group would find
    // the group already laid out.
    auto* outer = new QVBoxLayout(group);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->addWidget(body);
    return body;
}

void ApplyImages(QWidget& window, QToolBar& toolbar, const ImageList& images) {
    // expandedTo takes the larger value per dimension: a 16×24 glyph gives a 20×24 icon size.
    toolbar.setIconSize(images.glyphSize().expandedTo(QSize(20, 20)));
    // Only direct children are visited, so an action parented to another object keeps no icon.
    for (QAction* action : window.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        const QVariant index = action->property(kImageIndex);
        if (index.isValid())
            action->setIcon(images.icon(index.toInt()));
    }
}

QGridLayout* NewFormGrid(QGroupBox* group, int stretchColumn) {
    QWidget* body = NewGroupBody(group);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(stretchColumn, 1);
    return grid;
}

TDBEdit* NewEdit(const char* name, QWidget* parent, int width) {
    auto* edit = new TDBEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(width);
    return edit;
}

TDBLookupComboBox* NewCombo(const char* name, QWidget* parent) {
    // The box is never narrower than 16 characters, even when every entry is shorter.
    constexpr int kComboChars = 16;
    auto* combo = new TDBLookupComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumContentsLength(kComboChars);
    return combo;
}

QGridLayout* NewValueGrid(QWidget* body) {
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    return grid;
}

TDBMemo* NewReadOnlyMemo(const char* name, QWidget* parent, int lines) {
    auto* memo = new TDBMemo(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setMemoReadOnly(true);
    // For example, 3 lines at a line spacing of 15 px give a minimum height of 3·15 + 12 = 57 px.
    memo->setMinimumHeight(lines * memo->fontMetrics().lineSpacing() + 12);
    return memo;
}

CurveLayoutGrid* NewCurveLayoutGrid(QGroupBox* group) {
    QWidget* body = NewGroupBody(group);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new CurveLayoutGrid(body);
    grid->setObjectName(QStringLiteral("grd_layout"));
    grid->setFrameShape(QFrame::NoFrame);
    // Each row is the font height plus 8 px.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(grid, 1);
    return grid;
}

void SetTabChain(std::initializer_list<QWidget*> order) {
    const std::vector<QWidget*> chain(order);
    // Writing the bound as i + 1 < size keeps an empty list from wrapping the unsigned size() − 1,
    // so zero or one widget makes no call.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

} // namespace zrn::ui
