/*
 * Builds the shared frame of a module's input window: actions, menus and toolbar, the caption, the
 * project file commands, the question before a changed project is dropped, and the results and
 * candidates windows. The constructor builds actions and menus, opens the module's tables and
 * attaches a LabelFollower; the module's own constructor then builds its form and must end with
 * FinishForm, which records the project's fingerprint and only then attaches a ProjectWatch. From
 * then on every table event schedules a caption update, and the caption gets a '*' whenever the
 * module's fingerprint differs from the recorded one. Commands run inside guarded, and the
 * destructor tears down the windows and controls that show the module's tables before the module
 * itself goes.
 */
#include "ui/module/ModuleInputWindow.h"

#include "dataset/Table.h"
#include "dataset/TableObserver.h"
#include "lang/MetricField.h"
#include "lang/TaalComponent.h"
#include "module/CalcModule.h"
#include "rtl/Paths.h"
#include "ui/app/ImageList.h"
#include "ui/common/DataControl.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/TDBCheckBox.h"
#include "ui/common/TDBEdit.h"
#include "ui/common/TDBGrid.h"
#include "ui/common/TDBLookupComboBox.h"
#include "ui/common/TableModel.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MdiChild.h"
#include "ui/common/MessageTexts.h"
#include "ui/common/WindowHelpers.h"
#include "ui/lang/SetTaalComponent.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/CandidatesWindow.h"
#include "ui/module/LayoutGrid.h"
#include "ui/module/ModuleResultsWindow.h"
#include "ui/module/WindowParts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cctype>
#include <map>

namespace zrn::ui {

// A label marked as missing input goes back to normal once its field has a value.
class ModuleInputWindow::LabelFollower : public ds::TableObserver {
public:
    explicit LabelFollower(ModuleInputWindow& window) : window_(window) {}
    // Only a change of the marked field can clear the mark; a record move or a refresh can change
    // every field, so those always check.
    void fieldChanged(ds::Table&, ds::Field& field) override {
        if (&field == window_.highlighted_)
            Check();
    }
    void recordChanged(ds::Table&) override { Check(); }
    void refreshed(ds::Table&) override { Check(); }

private:
    // The mark is cleared only while the field's table is open and the field holds a value;
    // MarkMissing(nullptr) also nulls highlighted_, so later events find nothing to check.
    void Check() {
        const ds::Field* field = window_.highlighted_;
        if (field && field->table() && field->table()->isActive() && !field->isNull())
            window_.MarkMissing(nullptr);
    }

private:
    // The window owns this follower through labelFollower_ and resets it last in its destructor.
    ModuleInputWindow& window_;
};

//! Tells the window of every change of the project's record or layout rows, so that its
//! caption shows whether the project is changed.
class ModuleInputWindow::ProjectWatch : public ds::TableObserver {
public:
    explicit ProjectWatch(ModuleInputWindow& window) : window_(window) {}
    // Detaches from every table it watches, walking a copy of the list so the loop does not depend
    // on observedTables() while detach runs.
    ~ProjectWatch() override {
        for (ds::Table* table : std::vector<ds::Table*>(observedTables()))
            table->detach(*this);
    }

private:
    // Every event only schedules an update, so a burst of events from one edit ends in a single
    // caption update.
    void fieldChanged(ds::Table&, ds::Field&) override { window_.ScheduleCaptionUpdate(); }
    void recordChanged(ds::Table&) override { window_.ScheduleCaptionUpdate(); }
    void rowsInserted(ds::Table&, int, int) override { window_.ScheduleCaptionUpdate(); }
    void rowsRemoved(ds::Table&, int, int) override { window_.ScheduleCaptionUpdate(); }
    void refreshed(ds::Table&) override { window_.ScheduleCaptionUpdate(); }

    ModuleInputWindow& window_;
};

// ---- creation ----

ModuleInputWindow::ModuleInputWindow(std::unique_ptr<module::CalcModule> module,
                                     ModuleInputSetup setup, QWidget* parent)
    : QMainWindow(parent), setup_(std::move(setup)), module_(std::move(module)) {
    setObjectName(QString::fromLatin1(setup_.objectName));
    setWindowTitle(setup_.defaultCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ImageList::ModuleImages().icon(setup_.image));
    // The observer forwards each language or unit change to TaalObserverTaalChange.
    TaalObserver.OnTaalChange = [this](lang::TTaalObserver&, lang::ITaalSubject& subject) {
        TaalObserverTaalChange(subject);
    };
    BuildActions();
    BuildMenus();
    // Setting the directory opens every table.
    guarded(this, [this] { module_->SetDataDirectory("data"); });
    // Attached only after the tables are opened, to the same two tables the project watch follows
    // later.
    labelFollower_ = std::make_unique<LabelFollower>(*this);
    module_->cds_invoer.attach(*labelFollower_);
    module_->LayoutRows().attach(*labelFollower_);
}

ModuleInputWindow::~ModuleInputWindow() {
    // The watch goes first, so no table event during the teardown below schedules a caption
    // update.
    watch_.reset();
    // The results window and the controls show the module's tables: they go first.
    delete results_.data();
    delete candidates_.data();
    delete centralWidget();
    labelFollower_.reset();
}

void ModuleInputWindow::BuildActions() {
    act_file = NewAction("act_file", "S_FILE", "&File", this);
    act_clear = NewAction("act_clear", "S_CLEAR", "&Clear", this);
    act_file_load = NewAction("act_file_load", "S_FILE_LOAD", "&Load", this, ImageList::Load,
                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    act_file_save = NewAction("act_file_save", "S_SAVE", "&Save", this, ImageList::Save,
                              QKeySequence(Qt::CTRL | Qt::Key_S));
    act_file_save_as = NewAction("act_file_save_as", "S_SAVE_AS", "Save &As", this,
                                 ImageList::SaveAs, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    act_file_close = NewAction("act_file_close", "S_CLOSE", "&Close", this, ImageList::Close);
    act_clear_zones =
        NewAction("act_clear_zones", setup_.clearLayoutKey, setup_.clearLayoutCaption, this);
    act_reset_all = NewAction("act_reset_all", "S_RESET_ALL", "Reset &All", this, ImageList::Reset);
    act_results = NewAction("act_results", "S_RESULTS", "&Results", this, ImageList::Results);
    act_results_no_image = NewAction("act_results_no_image", "S_RESULTS", "&Results", this);
    act_candidates = NewAction("act_candidates", "S_SUITABLE_TYPES", "Suitable &types...", this, -1,
                               QKeySequence(Qt::CTRL | Qt::Key_T));

    // Wraps each command in guarded, so an exception thrown by a command is caught there and does
    // not leave the slot.
    const auto on = [this](QAction* action, void (ModuleInputWindow::*command)()) {
        connect(action, &QAction::triggered, this,
                [this, command] { guarded(this, [this, command] { (this->*command)(); }); });
    };
    on(act_file_load, &ModuleInputWindow::act_file_loadExecute);
    on(act_file_save, &ModuleInputWindow::act_file_saveExecute);
    on(act_file_save_as, &ModuleInputWindow::act_file_save_asExecute);
    // Close goes through QWidget::close, so closeEvent asks about a changed project.
    connect(act_file_close, &QAction::triggered, this, &QWidget::close);
    on(act_clear_zones, &ModuleInputWindow::act_clear_zonesExecute);
    on(act_reset_all, &ModuleInputWindow::act_reset_allExecute);
    on(act_results, &ModuleInputWindow::act_resultsExecute);
    on(act_results_no_image, &ModuleInputWindow::act_resultsExecute);
    on(act_candidates, &ModuleInputWindow::act_candidatesExecute);
    // Added to the window itself so their shortcuts work while it has the focus, apart from any
    // menu bar.
    addActions({act_file_load, act_file_save, act_file_save_as, act_candidates});
}

void ModuleInputWindow::BuildMenus() {
    auto* bar = new QMenuBar(this);
    mnu_file = new QMenu(this);
    mnu_file->setObjectName(QStringLiteral("mnu_file"));
    mnu_file->addActions({act_file_load, act_file_save, act_file_save_as});
    mnu_file->addSeparator();
    mnu_file->addAction(act_file_close);
    // act_file and act_clear carry the menus, so the bar shows them as drop-downs; the bar uses
    // the imageless Results action, the toolbar the one with a glyph.
    act_file->setMenu(mnu_file);
    mnu_clear = new QMenu(this);
    mnu_clear->setObjectName(QStringLiteral("mnu_clear"));
    mnu_clear->addActions({act_clear_zones, act_reset_all});
    act_clear->setMenu(mnu_clear);
    bar->addActions({act_file, act_clear, act_results_no_image, act_candidates});
    setMenuBar(bar);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->addActions({act_file_load, act_file_save, act_file_save_as, act_reset_all,
                          act_results, act_candidates});
    addToolBar(Qt::TopToolBarArea, ToolBar1);
}

// Order matters: labels are collected, the module shows its state, the fingerprint is taken as
// unchanged, and the watch is attached last so the setup itself never marks the project as
// changed.
void ModuleInputWindow::FinishForm(QWidget* client) {
    setCentralWidget(client);
    for (TTaalLabel* label : client->findChildren<TTaalLabel*>())
        labels_.push_back(label);
    ProjectReplaced();
    TakeFingerprint();
    watch_ = std::make_unique<ProjectWatch>(*this);
    module_->cds_invoer.attach(*watch_);
    module_->LayoutRows().attach(*watch_);
}

void ModuleInputWindow::BindEdits(std::initializer_list<EditBinding> edits) {
    for (const EditBinding& entry : edits) {
        // Every edit shows a field of cds_invoer, the module's input record.
        entry.edit->setTable(&module_->cds_invoer);
        entry.edit->setDataField(entry.field);
    }
}

void ModuleInputWindow::BindLookups(std::initializer_list<LookupBinding> lookups) {
    for (const LookupBinding& entry : lookups) {
        const module::LookupEntry* lookup = module_->FindLookup(entry.field);
        entry.combo->setTable(&module_->cds_invoer);
        entry.combo->setDataField(entry.field);
        // Without a lookup for the field the list is null and its key empty; the list's text field
        // is the binding's own, else the lookup's, else empty.
        entry.combo->setListSource(lookup ? lookup->list : nullptr,
                                   lookup ? lookup->keyField : std::string(),
                                   entry.listField ? entry.listField
                                   : lookup        ? lookup->listField
                                                   : std::string());
    }
}

// ---- what the main window hands over ----

void ModuleInputWindow::SetTaalComponent(lang::TTaalComponent* service) {
    // Setting the same service again does nothing, so observers are not registered twice.
    if (service == TaalComponent())
        return;
    module_->SetTaalComponent(service);
    // Messages and message boxes speak the window's language.
    SetMessageService(service);
    ui::SetTaalComponent(this, service, &TaalObserver);
    // A results window made later gets the service in WireResultsWindow instead.
    if (results_)
        results_->SetTaalComponent(service);
}

void ModuleInputWindow::SetProjectDirectory(const std::string& directory) {
    projectDirectory_ = directory;
}

void ModuleInputWindow::SetImages(const ImageList& images) {
    // Only a pointer is kept, so the image list must outlive the window; the results window gets
    // the same list.
    if (images_ == &images)
        return;
    images_ = &images;
    ApplyImages(*this, *ToolBar1, images);
    if (results_)
        results_->SetImages(images);
}

// ---- language ----

void ModuleInputWindow::TaalObserverTaalChange(lang::ITaalSubject& subject) {
    // The module relabels its own controls first, then every control gets its hint and the caption
    // its new text.
    Relabel(subject);
    ApplyHints(subject);
    UpdateCaption();
    // Longer texts of another language make the window grow.
    GrowToContentLater(this);
}

QString ModuleInputWindow::HintFor(const ds::Field& field, bool layoutRow) const {
    lang::TTaalComponent* service = TaalComponent();
    // Without a language service no hint is given at all, not even the fallback.
    return service ? HintOf(*service, field, layoutRow, QString()) : QString();
}

QString ModuleInputWindow::HintOf(lang::ITaalSubject& subject, const ds::Field& field,
                                  bool layoutRow, const QString& fallback) const {
    // Keys are built from the upper-cased field name: a field "width" in a module with extension
    // "mat" tries "S_HINT_MAT_WIDTH", then "S_HINT_WIDTH"; a layout column tries only
    // "S_HINT_MAT_ROW_WIDTH".
    std::string name = field.name();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string tag = setup_.projectExtension.toUpper().toStdString();
    const std::vector<std::string> keys =
        layoutRow ? std::vector<std::string>{"S_HINT_" + tag + "_ROW_" + name}
                  : std::vector<std::string>{"S_HINT_" + tag + "_" + name, "S_HINT_" + name};
    QString hint;
    for (const std::string& key : keys) {
        std::string text;
        // An empty text counts as no answer, so the next key is tried.
        if (subject.GetText(key, text) && !text.empty()) {
            hint = TaalToQt(text);
            break;
        }
    }
    if (hint.isEmpty())
        hint = fallback;
    // An empty hint stays empty: no unit is added to nothing.
    if (hint.isEmpty())
        return hint;
    // A metric field gets its unit in the current unit system, e.g. "Width" becomes "Width [mm]";
    // with no unit label the hint stays as it was.
    if (const auto* metric = dynamic_cast<const lang::TMetricField*>(&field)) {
        std::string unit;
        if (subject.GetUnitLabel(metric->EenhCode(), unit) && !unit.empty())
            hint += QStringLiteral(" [") + TaalToQt(unit) + QLatin1Char(']');
    }
    return hint;
}

void ModuleInputWindow::ApplyHints(lang::ITaalSubject& subject) {
    QWidget* form = centralWidget();
    if (!form)
        return;
    // Where no text says more, the caption of the control's label says what it is.
    std::map<const QWidget*, QString> captions;
    // Maps each control to the text of the label whose buddy it is, with every '&' removed, as the
    // fallback hint.
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy())
            captions[label->buddy()] = label->text().remove(QLatin1Char('&')).trimmed();
    const auto apply = [&](QWidget* control, const ds::Field* field) {
        // Controls not bound to a field keep their tips.
        if (!field)
            return;
        const auto caption = captions.find(control);
        const QString hint =
            HintOf(subject, *field, false, caption == captions.end() ? QString() : caption->second);
        control->setToolTip(hint);
        control->setStatusTip(hint);
    };
    for (TDBEdit* edit : form->findChildren<TDBEdit*>())
        apply(edit, edit->field());
    for (TDBLookupComboBox* combo : form->findChildren<TDBLookupComboBox*>())
        apply(combo, combo->field());
    for (TDBCheckBox* check : form->findChildren<TDBCheckBox*>())
        apply(check, check->field());
    // Grid columns get their hints through the model, keyed by the column's field name, as layout
    // rows; the header text, on one line, is the fallback.
    for (TDBGrid* grid : form->findChildren<TDBGrid*>()) {
        std::map<std::string, QString> hints;
        TableModel* model = grid->tableModel();
        for (int column = 0; column < model->columnCount(); ++column) {
            const ds::Field* field = model->fieldAt(column);
            // Unbound columns and the "index" column get no hint.
            if (!field || field->name() == "index")
                continue;
            QString title = model->headerData(column, Qt::Horizontal).toString();
            title.replace(QLatin1Char('\n'), QLatin1Char(' '));
            hints[model->columnFieldNames()[static_cast<std::size_t>(column)]] =
                HintOf(subject, *field, true, title);
        }
        model->setColumnHints(std::move(hints));
    }
}

// E.g. with the caption "Program", the file "C:/p/a.MAT" and a changed project, the title becomes
// "Program - a.MAT*".
void ModuleInputWindow::UpdateCaption() {
    QString caption = setup_.defaultCaption;
    if (lang::TTaalComponent* service = TaalComponent())
        caption = TaalToQt(lang::TaalText(*service, setup_.captionKey));
    if (!projectFile_.isEmpty())
        caption += QStringLiteral(" - ") + QFileInfo(projectFile_).fileName();
    // A changed project is marked as desktop programs do.
    if (ProjectChanged())
        caption += QLatin1Char('*');
    setWindowTitle(caption);
}

// captionPending_ keeps at most one update queued; the zero timer runs it once control returns to
// the event loop, after the events of the current change.
void ModuleInputWindow::ScheduleCaptionUpdate() {
    if (captionPending_)
        return;
    captionPending_ = true;
    QTimer::singleShot(0, this, [this] {
        UpdateCaption();
        captionPending_ = false;
    });
}

// ---- placement ----

void ModuleInputWindow::showEvent(QShowEvent* event) {
    // placed_ limits the placement to the first show, so later shows keep where the user put the
    // window.
    QMainWindow::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    // At the top left of the frame's client area, as large as the form needs.
    if (QMdiSubWindow* sub = SubWindowOf(this)) {
        sub->resize(sub->sizeHint());
        sub->move(0, 0);
    }
}

// ---- commands ----

QString ModuleInputWindow::ProjectDialogDirectory() const {
    // Before the main window names a folder, the dialogs start in "opslag" under the program's
    // directory.
    if (!projectDirectory_.empty())
        return QString::fromStdString(projectDirectory_);
    return QString::fromStdString(rtl::ExeDirectory() + "opslag");
}

void ModuleInputWindow::act_file_loadExecute() {
    // The save question comes before the dialog, so Cancel stops the load before any file is
    // chosen.
    if (!MayDiscardProject())
        return;
    TFileDialogRequest request;
    request.filter = setup_.projectFilter;
    request.defaultExtension = setup_.projectExtension;
    request.initialDirectory = ProjectDialogDirectory();
    request.fileName = projectFile_;
    const QString chosen = RunFileDialog(this, request);
    if (!chosen.isEmpty())
        LoadProjectFile(chosen);
}

bool ModuleInputWindow::LoadProjectFile(const QString& fileName) {
    // The value still being typed must be accepted first; if it is refused, nothing is loaded.
    if (!CommitFocusedControl())
        return false;
    const std::string file = fileName.toStdString();
    // A file that cannot be loaded leaves the project on the screen as it was. A project that
    // loads but stops its calculation is loaded all the same; the message has said why its
    // results are not complete.
    bool loaded = false;
    // Any exception leaves loaded false; CalculationStopped sets it before being rethrown, so
    // guarded still reports the stop while the project counts as loaded.
    guarded(this, [&] {
        try {
            module_->LoadProject(file);
        } catch (const module::CalculationStopped&) {
            loaded = true;
            throw;
        }
        loaded = true;
    });
    if (!loaded)
        return false;
    projectFile_ = fileName;
    // Run under guarded and its outcome ignored: by now the load counts either way.
    if (lang::TTaalComponent* service = TaalComponent())
        guarded(this, [service] { lang::TaalNotify(*service); });
    UpdateCaption();
    // Resets the missing-input mark and takes the loaded project as unchanged.
    AfterProjectReplaced();
    return true;
}

void ModuleInputWindow::act_file_saveExecute() {
    if (projectFile_.isEmpty()) {
        act_file_save_asExecute();
        return;
    }
    SaveProjectFile(projectFile_);
}

void ModuleInputWindow::act_file_save_asExecute() {
    TFileDialogRequest request;
    request.save = true;
    request.filter = setup_.projectFilter;
    request.defaultExtension = setup_.projectExtension;
    request.initialDirectory = ProjectDialogDirectory();
    request.fileName = projectFile_;
    const QString chosen = RunFileDialog(this, request);
    if (chosen.isEmpty())
        return;
    // The current file changes only when the save succeeded, so a failed Save As keeps the old
    // name.
    if (SaveProjectFile(chosen)) {
        projectFile_ = chosen;
        UpdateCaption();
    }
}

bool ModuleInputWindow::SaveProjectFile(const QString& fileName) {
    // The value being typed is committed first so that it is saved too.
    if (!CommitFocusedControl())
        return false;
    const bool saved = guarded(this, [&] { module_->SaveProject(fileName.toStdString()); });
    if (saved) {
        // A saved project is the new baseline: the '*' goes from the caption.
        TakeFingerprint();
        UpdateCaption();
        // The "%s" in the message is replaced by the path in the platform's separators.
        ShowStatusMessage(this,
                          MessageText("S_PROJECT_SAVED", QStringLiteral("Project saved as %s"))
                              .replace(QStringLiteral("%s"), QDir::toNativeSeparators(fileName)));
    }
    return saved;
}

void ModuleInputWindow::act_clear_zonesExecute() {
    // Unlike Reset All, no question is asked; the project watch puts the '*' in the caption.
    module_->ClearZones();
}

void ModuleInputWindow::act_reset_allExecute() {
    // A Cancel leaves the project and its file name as they were.
    if (!MayDiscardProject())
        return;
    module_->ResetAll();
    projectFile_.clear();
    UpdateCaption();
    AfterProjectReplaced();
}

void ModuleInputWindow::AfterProjectReplaced() {
    // The fingerprint is taken last, so what ProjectReplaced changes on the screen does not count
    // as a change.
    ProjectReplaced();
    MarkMissing(nullptr);
    TakeFingerprint();
}

QString ModuleInputWindow::FieldCaption(const ds::Field& field) const {
    // FieldLabel takes a non-const window, hence the cast; the label is only read.
    TTaalLabel* label = FieldLabel(const_cast<ModuleInputWindow*>(this), &field);
    if (!label)
        return {};
    // The label's text as read: no mnemonic, no closing colon.
    QString caption = label->text();
    // Removes each '&' not followed by another: "Belt &width:" becomes "Belt width" and "R&&D:"
    // becomes "R&D".
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    caption = caption.trimmed();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

void ModuleInputWindow::MarkMissing(const ds::Field* field) {
    // highlighted_ is the field LabelFollower watches to drop the mark again.
    highlighted_ = field;
    HighlightFieldLabel(this, field);
}

void ModuleInputWindow::act_resultsExecute() {
    // The value being typed counts; the control keeps the focus.
    QWidget* focused = QApplication::focusWidget();
    // The focused widget is taken before the commit, so the focus can be put back on it
    // afterwards.
    if (!CommitFocusedControl())
        return;
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    // A new layout row nothing was typed into is no row yet: the input check would count it
    // (a curve without an angle) and open nothing. Not under an open cell editor: the grid
    // drops that row itself when the editor closes.
    ds::Table& rows = module_->LayoutRows();
    bool cellEditorOpen = false;
    for (const LayoutGrid* grid : findChildren<LayoutGrid*>())
        cellEditorOpen = cellEditorOpen || grid->isEditing();
    if (!cellEditorOpen && rows.isActive() && rows.state() == ds::TableState::Insert &&
        !rows.modified() && !guarded(this, [&rows] { rows.cancel(); }))
        return;
    // CheckInput names the first field still missing, or null; the mark follows it, and null
    // clears an old mark.
    ds::Field* blocking = module_->CheckInput();
    MarkMissing(blocking);
    if (blocking)
        return;
    // Created and wired on first use, then shown beside this window.
    ModuleResultsWindow& results = ResultsWindow();
    ShowBeside(&results, this);
    // Restored first: a minimised window's frame has the size of its title bar.
    if (QMdiSubWindow* sub = SubWindowOf(&results)) {
        if (sub->isMinimized())
            sub->showNormal();
    } else if (results.isMinimized()) {
        results.showNormal();
    }
    // Placed only after being restored, so the size it is placed by is the window's own.
    PlaceResultsWindow();
}

void ModuleInputWindow::act_candidatesExecute() {
    // The value being typed counts.
    if (!CommitFocusedControl())
        return;
    // The QPointer turns null once the window is deleted, so a closed candidates window is made
    // again here.
    if (!candidates_) {
        candidates_ = new CandidatesWindow(*module_);
        candidates_->SetTaalComponent(TaalComponent());
    }
    ShowBeside(candidates_, this);
    // Refreshed each time, so the list matches the project as it is now.
    candidates_->Refresh();
}

CandidatesWindow* ModuleInputWindow::ExistingCandidatesWindow() const {
    return candidates_;
}

// ---- the results window ----

ModuleResultsWindow& ModuleInputWindow::ResultsWindow() {
    // Made by the module once, then wired by the frame; later calls return the same window while
    // it lives.
    if (!results_) {
        ModuleResultsWindow* results = CreateResultsWindow();
        results_ = results;
        WireResultsWindow(*results);
    }
    return *results_;
}

void ModuleInputWindow::WireResultsWindow(ModuleResultsWindow& results) {
    results.SetFieldCaptions([this](const ds::Field& field) { return FieldCaption(field); });
    results.SetDataModule(module_.get());
    // The module's glyph, as on its input window.
    results.setWindowIcon(windowIcon());
    // Load, Save and Save As go at the top of the results window's first menu, in that order.
    InsertActionMenuItem(&results, 0, 0, act_file_load);
    InsertActionMenuItem(&results, 0, 1, act_file_save);
    InsertActionMenuItem(&results, 0, 2, act_file_save_as);
    // Their keys work in the results window too.
    results.addActions({act_file_load, act_file_save, act_file_save_as});
    results.SetTaalComponent(TaalComponent());
    if (images_)
        results.SetImages(*images_);
    if (lang::TTaalComponent* service = TaalComponent())
        lang::TaalNotify(*service);
}

void ModuleInputWindow::PlaceResultsWindow() {
    QWidget* frame = FrameOf(results_);
    QWidget* own = FrameOf(this);
    // Nothing is placed when either window has no frame, or when the results window is its own
    // frame.
    if (!frame || !own || frame == results_.data())
        return;
    // Beside this window where the area has room for both, so that the input stays in
    // sight; else as far to the right as the area allows, at the top.
    frame->resize(frame->sizeHint().expandedTo(frame->size()));
    const QWidget* area = frame->parentWidget();
    int room = area ? area->width() : 0;
    // A window taller than the area brings in the area's vertical scroll bar, which then
    // covers the window's right edge.
    const auto* mdi = area ? qobject_cast<const QMdiArea*>(area->parentWidget()) : nullptr;
    // Only when the bar is not shown yet but will appear is its width taken off the room.
    if (mdi && !mdi->verticalScrollBar()->isVisible() &&
        mdi->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        frame->height() > area->height())
        room -= mdi->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mdi);
    // E.g. in an area 1000 wide with this frame ending at x 399, the results frame goes to x 400;
    // if it is 700 wide, 1100 exceeds 1000, so it goes to x 300.
    int x = own->geometry().right() + 1;
    if (x + frame->width() > room)
        x = std::max(0, room - frame->width());
    frame->move(x, 0);
}

// ---- closing ----

void ModuleInputWindow::TakeFingerprint() {
    // The fingerprint of the project as it is now becomes the baseline ProjectChanged compares
    // against.
    fingerprint_ = module_->ProjectFingerprint();
    UpdateCaption();
}

bool ModuleInputWindow::ProjectChanged() const {
    // The project counts as changed when its current fingerprint differs from the one taken last.
    return module_->ProjectFingerprint() != fingerprint_;
}

bool ModuleInputWindow::MayDiscardProject() {
    if (!CommitFocusedControl())
        return false;
    if (!ProjectChanged())
        return true;
    const QString question =
        MessageText("S_SAVE_CHANGES", QStringLiteral("Save the changes to the project?"));
    const QMessageBox::StandardButton answer =
        SaveQuestionHook() ? SaveQuestionHook()(*this, question) : [&] {
            QMessageBox box(this);
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(windowTitle());
            box.setText(question);
            box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Save);
            LabelSaveQuestion(box);
            return static_cast<QMessageBox::StandardButton>(box.exec());
        }();
    if (answer == QMessageBox::Discard)
        return true;
    // Anything other than Save or Discard, such as Cancel or closing the box, keeps the project.
    if (answer != QMessageBox::Save)
        return false;
    // Save may turn into Save As; a cancelled or failed save leaves the project changed, so false
    // is returned.
    guarded(this, [this] { act_file_saveExecute(); });
    return !ProjectChanged();
}

void ModuleInputWindow::LabelSaveQuestion(QMessageBox& box) {
    const struct {
        QMessageBox::StandardButton button;
        const char* key;
        const char* english;
    } buttons[] = {{QMessageBox::Save, "S_SAVE", "&Save"},
                   {QMessageBox::Discard, "S_DISCARD", "&Discard"},
                   {QMessageBox::Cancel, "S_CANCEL", "Cancel"}};
    // Only buttons the box has get their texts.
    for (const auto& entry : buttons)
        if (QAbstractButton* button = box.button(entry.button))
            button->setText(MessageText(entry.key, QString::fromLatin1(entry.english)));
}

ModuleInputWindow::SaveQuestion& ModuleInputWindow::SaveQuestionHook() {
    // One hook, shared by every input window.
    static SaveQuestion hook;
    return hook;
}

void ModuleInputWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open with its project.
    if (!MayDiscardProject()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace zrn::ui
