/*
 * Builds and runs the maintenance window: a tree of the catalogue's groups and tables on the left,
 * and on the right the maintenance grid with its record navigator and the copy, export, cancel and
 * save buttons. The Tdm_onderhoud data is created on first use by OnderhoudData, which also gives
 * its tables a person's text order. A tree item is opened through that data and shown by Show,
 * which points the grid, the navigator and the window's table watch at one table. UpdateActions
 * works out the enabled state of the actions and runs on each table notification, tree selection
 * change and opening of the File menu. Actions that change what is shown first hand a typed cell
 * to its field and stop when it is refused; export and copy go through TableTransfer, with hooks
 * that can stand in for the file dialog and for opening the written file.
 */
#include "ui/maintenance/f_onderhoud.h"

#include "common/d_onderhoud.h"
#include "dataset/Table.h"
#include "lang/TaalComponent.h"
#include "ui/app/ImageList.h"
#include "ui/app/Main.h"
#include "ui/app/ModuleRegistry.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/TableModel.h"
#include "ui/lang/TaalAction.h"
#include "ui/maintenance/MaintenanceGrid.h"
#include "ui/maintenance/TableTransfer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace zrn::ui {

namespace {

// Name of the property holding an action's ImageList index; SetImages reads it for every child
// action that has it.
constexpr const char* kImageIndex = "imageIndex";
const QString kXlsxFilter = QStringLiteral("Excel workbooks (*.xlsx);;All files (*)");
const QString kXlsxSuffix = QStringLiteral("xlsx");

// Each hook is one function-local static shared by all windows; an empty hook means the real
// dialog or desktop opener is used.
Tfrm_onderhoud::ExportDialogHook& ExportHook() {
    static Tfrm_onderhoud::ExportDialogHook hook;
    return hook;
}

Tfrm_onderhoud::OpenFileHook& OpenHook() {
    static Tfrm_onderhoud::OpenFileHook hook;
    return hook;
}

//! An action of the window whose keys work while the window has the focus: several windows
//! share one frame.
template <class A> A* WithShortcut(A* action, const QKeySequence& shortcut) {
    action->setShortcut(shortcut);
    // With this context a key works only while the focus is inside this window, and only because
    // BuildActions adds the action to the window.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

QToolButton* NewButton(const char* name, QAction* action, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumSize(75, 25);
    // Unlike the navigator's buttons, these buttons can take the focus.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

Tfrm_onderhoud::Tfrm_onderhoud(lang::TTaalComponent* service, const ImageList* images,
                               QWidget* parent)
    : QMainWindow(parent), watch_([this] { UpdateActions(); }) {
    setObjectName(QStringLiteral("frm_onderhoud"));
    setWindowTitle(QStringLiteral("Onderhoudsmodule"));
    // Closing deletes the window, which runs the destructor below.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    // Order matters: the layout's buttons and tree use the actions, SetImages and BindLanguage
    // need the actions built, and BuildTree needs the tree widget and creates the data;
    // UpdateActions then sets the states from all of them.
    BuildActions();
    BuildLayout();
    if (images)
        SetImages(*images);
    BindLanguage(service);
    BuildTree();
    UpdateActions();
}

Tfrm_onderhoud::~Tfrm_onderhoud() {
    // The table shown loses its binding first, so its unsaved edits are dropped; the
    // catalogue then writes back any other table left with edits as it goes.
    watch_.watch(nullptr);
    // The editor's text is thrown away before the unbinding, so nothing of it reaches the field.
    wwDBGrid1->DropPendingEdit();
    if (data_)
        data_->UnbindCurrentTable();
    // Grid and navigator are detached from src_main before data_ and its tables are destroyed at
    // the end.
    wwDBGrid1->setDataSource(nullptr);
    DBNavigator1->Rebind();
    data_.reset();
}

common::Tdm_onderhoud& Tfrm_onderhoud::OnderhoudData() {
    // Created lazily, once; later calls return the same data.
    if (!data_) {
        data_ = std::make_unique<common::Tdm_onderhoud>();
        // Users order a column as they read it, not by character codes.
        for (int group = 0; group < data_->GroupCount(); ++group) {
            // The group with index 1 keeps its tables' default order.
            if (group == 1)
                continue;
            const QString items = QString::fromStdString(data_->GetGroupItems(group));
            // Items come as one text with \r\n between names; empty parts and names with no table
            // are skipped.
            for (const QString& name : items.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                if (ds::Table* table = data_->FindTable(name.toStdString()))
                    table->setTextOrder(&PersonTextOrder);
        }
        // The table from Taal() gets the same order.
        data_->Taal().setTextOrder(&PersonTextOrder);
    }
    return *data_;
}

// ---- design ----

void Tfrm_onderhoud::BuildActions() {
    act_file = new TTaalAction("S_FILE", QStringLiteral("&File"), this);
    act_file->setObjectName(QStringLiteral("act_file"));
    act_file_load = WithShortcut(new TTaalAction("S_FILE_LOAD", QStringLiteral("&Load"), this),
                                 QKeySequence(Qt::CTRL | Qt::Key_L));
    act_file_load->setObjectName(QStringLiteral("act_file_load"));
    act_file_load->setProperty(kImageIndex, ImageList::Load);
    act_file_save = WithShortcut(new TTaalAction("S_SAVE", QStringLiteral("&Save"), this),
                                 QKeySequence(Qt::CTRL | Qt::Key_S));
    act_file_save->setObjectName(QStringLiteral("act_file_save"));
    act_file_save->setProperty(kImageIndex, ImageList::Save);
    // Cancel is a plain QAction, so BindLanguage leaves its text as it is; only load, save and
    // cancel have keys.
    act_cancel = WithShortcut(new QAction(QStringLiteral("&Cancel"), this),
                              QKeySequence(Qt::CTRL | Qt::Key_N));
    act_cancel->setObjectName(QStringLiteral("act_cancel"));
    act_cancel->setProperty(kImageIndex, ImageList::Reset);
    act_export = new QAction(QStringLiteral("&Export"), this);
    act_export->setObjectName(QStringLiteral("act_export"));
    act_export->setProperty(kImageIndex, ImageList::Export);
    act_copy = new QAction(QStringLiteral("&Copy"), this);
    act_copy->setObjectName(QStringLiteral("act_copy"));
    act_copy->setProperty(kImageIndex, ImageList::Copy);
    act_close = new TTaalAction("S_CLOSE", QStringLiteral("&Close"), this);
    act_close->setObjectName(QStringLiteral("act_close"));
    act_close->setProperty(kImageIndex, ImageList::Close);
    for (QAction* action :
         {static_cast<QAction*>(act_file_load), static_cast<QAction*>(act_file_save), act_cancel,
          act_export, act_copy, static_cast<QAction*>(act_close)}) {
        // Each tooltip comes from the action's text through HintOf; adding the action to the
        // window makes the keys from WithShortcut work here.
        action->setToolTip(HintOf(action->text()));
        addAction(action);
    }

    connect(act_file_load, &QAction::triggered, this, [this] { LoadSelected(); });
    connect(act_file_save, &QAction::triggered, this, [this] { SaveCurrent(); });
    connect(act_cancel, &QAction::triggered, this, [this] { CancelCurrent(); });
    connect(act_export, &QAction::triggered, this, [this] { ExportTable(); });
    connect(act_copy, &QAction::triggered, this, [this] { CopyTable(); });
    connect(act_close, &QAction::triggered, this, &QWidget::close);

    mnuFile_ = new QMenu(this);
    mnuFile_->setObjectName(QStringLiteral("mnu_file"));
    mnuFile_->addAction(act_file_load);
    mnuFile_->addAction(act_file_save);
    mnuFile_->addAction(act_cancel);
    mnuFile_->addSeparator();
    mnuFile_->addAction(act_close);
    act_file->setMenu(mnuFile_);
    // The File action's update: the states are worked out again whenever the menu opens.
    connect(mnuFile_, &QMenu::aboutToShow, this, &Tfrm_onderhoud::UpdateActions);
    menuBar()->addAction(act_file);
}

void Tfrm_onderhoud::BuildLayout() {
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);

    trv_items = new QTreeWidget(Splitter1);
    trv_items->setObjectName(QStringLiteral("trv_items"));
    trv_items->setHeaderHidden(true);
    trv_items->setColumnCount(1);
    // The selection stays visible while the grid has the focus.
    QPalette palette = trv_items->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    trv_items->setPalette(palette);
    // A change of the tree's current item switches the Load action on or off.
    connect(trv_items, &QTreeWidget::currentItemChanged, this, &Tfrm_onderhoud::UpdateActions);
    connect(trv_items, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A double click on a group only opens or closes it.
        if (item && item->parent() && act_file_load->isEnabled())
            LoadSelected();
    });

    auto* right = new QWidget(Splitter1);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    wwDBGrid1 = new TMaintenanceGrid(right);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // Stretch 1 gives the grid all the height the button row does not take.
    column->addWidget(wwDBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 0, 4, 4);
    // The navigator is tied to this grid and follows its table through Rebind.
    DBNavigator1 = new TRecordNavigator(wwDBGrid1, right);
    bottom->addWidget(DBNavigator1);
    bottom->addStretch(1);
    btn_copy = NewButton("btn_copy", act_copy, right);
    btn_export = NewButton("btn_export", act_export, right);
    btn_cancel = NewButton("btn_cancel", act_cancel, right);
    btn_save = NewButton("btn_save", act_file_save, right);
    for (QToolButton* button : {btn_copy, btn_export, btn_cancel, btn_save})
        bottom->addWidget(button);
    column->addLayout(bottom);

    Splitter1->addWidget(trv_items);
    Splitter1->addWidget(right);
    // Only the right side grows when the window is resized; the start sizes 167 and 687 add up to
    // the width of sizeHint, 854.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({167, 687});
    setCentralWidget(Splitter1);
    resize(sizeHint());
}

QSize Tfrm_onderhoud::sizeHint() const {
    return {854, 389};
}

void Tfrm_onderhoud::BindLanguage(lang::TTaalComponent* service) {
    // Without a service the actions keep the texts given in BuildActions.
    if (!service)
        return;
    // Bound as the stored design binds them: attached without telling every other window;
    // they take the current texts at once when the service has read its language.
    for (TTaalAction* action : {act_file, act_file_load, act_file_save, act_close}) {
        action->SetTaalComponent(service);
        // With an empty TaalDirectory the texts are not taken now.
        if (!service->TaalDirectory().empty())
            action->SubjectChanged(*service);
    }
}

void Tfrm_onderhoud::SetImages(const ImageList& images) {
    for (QAction* action : findChildren<QAction*>()) {
        const QVariant index = action->property(kImageIndex);
        // Actions without the property keep their icon.
        if (index.isValid())
            action->setIcon(images.icon(index.toInt()));
    }
}

// ---- tree ----

void Tfrm_onderhoud::BuildTree() {
    // Clears first, so each call builds the tree again from scratch; this call creates the data
    // when none exists yet.
    trv_items->clear();
    common::Tdm_onderhoud& data = OnderhoudData();
    for (int group = 0; group < data.GroupCount(); ++group) {
        // One top-level node per group with its caption, and one child per table name; only the
        // children can be loaded.
        auto* node = new QTreeWidgetItem(trv_items);
        node->setText(0, QString::fromStdString(data.GetGroupCaption(group)));
        const QString items = QString::fromStdString(data.GetGroupItems(group));
        for (const QString& item : items.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            (new QTreeWidgetItem(node))->setText(0, item);
    }
}

// ---- actions ----

void Tfrm_onderhoud::UpdateActions() {
    // The widgets are tested for null, so a call before BuildLayout leaves Load, Export and Copy
    // disabled.
    const QTreeWidgetItem* item = trv_items ? trv_items->currentItem() : nullptr;
    // Only a table item, which has a parent, can be loaded; a group or no selection disables Load.
    act_file_load->setEnabled(item && item->parent());
    const bool current = data_ && data_->HasCurrentTable();
    act_file_save->setEnabled(current);
    // Cancel also needs unsaved changes in the current table.
    act_cancel->setEnabled(current && data_->HasPendingChanges());
    const ds::Table* shown = wwDBGrid1 ? wwDBGrid1->table() : nullptr;
    // Export and copy depend only on the grid's table being open.
    const bool open = shown && shown->isActive();
    act_export->setEnabled(open);
    act_copy->setEnabled(open);
}

void Tfrm_onderhoud::Show(ds::Table* table) {
    // The navigator is rebound after the grid gets its data source, and the watch then makes this
    // table's notifications refresh the window's actions.
    src_main.setTable(table);
    wwDBGrid1->setDataSource(&src_main);
    DBNavigator1->Rebind();
    watch_.watch(table);
}

bool Tfrm_onderhoud::LoadSelected() {
    QTreeWidgetItem* item = trv_items->currentItem();
    // A group or no selection loads nothing.
    if (!item || !item->parent())
        return false;
    // What was typed into the table shown goes into it before another table is shown, so
    // it is kept as an unsaved edit of that table; a refused row keeps that table shown.
    if (!wwDBGrid1->commitPendingEdit())
        return false;
    // A row still in edit is posted through checkBrowseMode; if that throws, the current table
    // stays shown.
    if (ds::Table* shown = wwDBGrid1->table(); shown && shown->isEditing())
        if (!guarded(this, [&] { shown->checkBrowseMode(); }))
            return false;
    // The group is the position of the item's parent among the top-level nodes, matching the order
    // in which BuildTree made them.
    const int group = trv_items->indexOfTopLevelItem(item->parent());
    ds::Table* table = nullptr;
    const bool read = guarded(
        this, [&] { table = OnderhoudData().OpenItem(group, item->text(0).toStdString()); });
    // When opening throws or gives no table, the grid keeps showing what it showed.
    if (table)
        Show(table);
    UpdateActions();
    // True only when the item was opened and gave a table.
    return read && table;
}

bool Tfrm_onderhoud::SaveCurrent() {
    if (!data_ || !data_->HasCurrentTable())
        return false;
    if (!wwDBGrid1->commitPendingEdit())
        return false;
    ds::Table& table = *data_->CurrentTable();
    // A new row nobody filled in is no edit to save.
    if (table.state() == ds::TableState::Insert && !table.modified())
        table.cancel();
    // The result of guarded is returned as the save's success.
    const bool saved = guarded(this, [&] { data_->SaveCurrentTable(); });
    UpdateActions();
    return saved;
}

void Tfrm_onderhoud::CancelCurrent() {
    if (!data_)
        return;
    // The editor's text is dropped first so it is not handed to the field after the table's
    // changes are cancelled.
    wwDBGrid1->DropPendingEdit();
    guarded(this, [&] { data_->CancelCurrentTable(); });
    UpdateActions();
}

bool Tfrm_onderhoud::ExportTable() {
    ds::Table* table = wwDBGrid1->table();
    // A refused cell value stops the export before any dialog opens.
    if (!table || !table->isActive() || !wwDBGrid1->commitPendingEdit())
        return false;
    QString fileName;
    if (ExportHook()) {
        // The hook gets the filter and the default suffix and returns the chosen name, or an empty
        // one to cancel.
        fileName = ExportHook()(kXlsxFilter, kXlsxSuffix);
    } else {
        QFileDialog dialog(this, HintOf(act_export->text()));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(kXlsxFilter);
        dialog.setDefaultSuffix(kXlsxSuffix);
        // Proposes the table's name with .xlsx as the file name.
        dialog.selectFile(QString::fromStdString(table->name()) + QStringLiteral(".xlsx"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().constFirst();
    }
    if (fileName.isEmpty())
        return false;
    // A name without a suffix gets .xlsx: "report" becomes "report.xlsx", while "report.old" is
    // kept as it is.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".") + kXlsxSuffix;
    const bool written = guarded(this, [&] {
        // The snapshot takes the grid's column fields, so the sheet has the grid's columns in the
        // grid's order.
        WriteXlsx(SnapshotOf(*table, wwDBGrid1->tableModel()->columnFieldNames()), fileName);
    });
    if (!written)
        return false;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
    // The written file is opened by its absolute path; when that fails the export still counts as
    // done and only a message is shown.
    const bool opened = OpenHook() ? OpenHook()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        showErrorMessage(this, QStringLiteral("The table was exported to \"%1\", but no program "
                                              "could be found to open it.")
                                   .arg(QDir::toNativeSeparators(fileName)));
    return true;
}

void Tfrm_onderhoud::CopyTable() {
    ds::Table* table = wwDBGrid1->table();
    if (!table || !table->isActive() || !wwDBGrid1->commitPendingEdit())
        return;
    guarded(this, [&] {
        // Same columns as the export, put on the clipboard as text and as HTML.
        CopyTableToClipboard(SnapshotOf(*table, wwDBGrid1->tableModel()->columnFieldNames()));
    });
}

Tfrm_onderhoud::ExportDialogHook Tfrm_onderhoud::SetExportDialogHook(ExportDialogHook hook) {
    // Returns the previous hook so a caller can put it back; an empty hook brings back the file
    // dialog.
    return std::exchange(ExportHook(), std::move(hook));
}

Tfrm_onderhoud::OpenFileHook Tfrm_onderhoud::SetOpenFileHook(OpenFileHook hook) {
    // Same for opening the written file; an empty hook uses QDesktopServices.
    return std::exchange(OpenHook(), std::move(hook));
}

namespace {

// The main window's maintenance action launches this window; the window shares the main
// window's language service and glyphs.
const RegisterModule registerOnderhoud(TModule::Onderhoud, [](TZRN_main& main) -> QWidget* {
    // Each launch makes a new window, which is deleted when it is closed.
    return new Tfrm_onderhoud(&main.TaalComponent(), &main.img_main());
});

} // namespace

} // namespace zrn::ui
