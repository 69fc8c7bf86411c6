#include "ui/module/ModuleInputWindow.h"

#include "module/CalcModule.h"
#include "lang/TaalComponent.h"
#include "rtl/Paths.h"
#include "ui/app/ImageList.h"
#include "ui/common/DataControl.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MdiChild.h"
#include "ui/common/WindowHelpers.h"
#include "ui/lang/SetTaalComponent.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/ModuleResultsWindow.h"
#include "ui/module/WindowParts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

namespace zrn::ui {

// ---- creation ----

ModuleInputWindow::ModuleInputWindow(std::unique_ptr<module::CalcModule> module,
                                     ModuleInputSetup setup, QWidget* parent)
    : QMainWindow(parent), setup_(std::move(setup)), module_(std::move(module)) {
    setObjectName(QString::fromLatin1(setup_.objectName));
    setWindowTitle(setup_.defaultCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ImageList::ModuleImages().icon(setup_.image));
    TaalObserver.OnTaalChange = [this](lang::TTaalObserver&, lang::ITaalSubject& subject) {
        TaalObserverTaalChange(subject);
    };
    BuildActions();
    BuildMenus();
    // Setting the directory opens every table.
    guarded(this, [this] { module_->SetDataDirectory("data"); });
}

ModuleInputWindow::~ModuleInputWindow() {
    // The results window and the controls show the module's tables: they go first.
    delete results_.data();
    delete centralWidget();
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

    const auto on = [this](QAction* action, void (ModuleInputWindow::*command)()) {
        connect(action, &QAction::triggered, this,
                [this, command] { guarded(this, [this, command] { (this->*command)(); }); });
    };
    on(act_file_load, &ModuleInputWindow::act_file_loadExecute);
    on(act_file_save, &ModuleInputWindow::act_file_saveExecute);
    on(act_file_save_as, &ModuleInputWindow::act_file_save_asExecute);
    connect(act_file_close, &QAction::triggered, this, &QWidget::close);
    on(act_clear_zones, &ModuleInputWindow::act_clear_zonesExecute);
    on(act_reset_all, &ModuleInputWindow::act_reset_allExecute);
    on(act_results, &ModuleInputWindow::act_resultsExecute);
    on(act_results_no_image, &ModuleInputWindow::act_resultsExecute);
    addActions({act_file_load, act_file_save, act_file_save_as});
}

void ModuleInputWindow::BuildMenus() {
    auto* bar = new QMenuBar(this);
    mnu_file = new QMenu(this);
    mnu_file->setObjectName(QStringLiteral("mnu_file"));
    mnu_file->addActions({act_file_load, act_file_save, act_file_save_as});
    mnu_file->addSeparator();
    mnu_file->addAction(act_file_close);
    act_file->setMenu(mnu_file);
    mnu_clear = new QMenu(this);
    mnu_clear->setObjectName(QStringLiteral("mnu_clear"));
    mnu_clear->addActions({act_clear_zones, act_reset_all});
    act_clear->setMenu(mnu_clear);
    bar->addActions({act_file, act_clear, act_results_no_image});
    setMenuBar(bar);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->addActions(
        {act_file_load, act_file_save, act_file_save_as, act_reset_all, act_results});
    addToolBar(Qt::TopToolBarArea, ToolBar1);
}

void ModuleInputWindow::FinishForm(QWidget* client) {
    setCentralWidget(client);
    for (TTaalLabel* label : client->findChildren<TTaalLabel*>())
        labels_.push_back(label);
    ProjectReplaced();
    TakeFingerprint();
}

// ---- what the main window hands over ----

void ModuleInputWindow::SetTaalComponent(lang::TTaalComponent* service) {
    if (service == TaalComponent())
        return;
    module_->SetTaalComponent(service);
    ui::SetTaalComponent(this, service, &TaalObserver);
    if (results_)
        results_->SetTaalComponent(service);
}

void ModuleInputWindow::SetProjectDirectory(const std::string& directory) {
    projectDirectory_ = directory;
}

void ModuleInputWindow::SetImages(const ImageList& images) {
    if (images_ == &images)
        return;
    images_ = &images;
    ApplyImages(*this, *ToolBar1, images);
    if (results_)
        results_->SetImages(images);
}

// ---- language ----

void ModuleInputWindow::TaalObserverTaalChange(lang::ITaalSubject& subject) {
    Relabel(subject);
    UpdateCaption();
}

void ModuleInputWindow::UpdateCaption() {
    QString caption = setup_.defaultCaption;
    if (lang::TTaalComponent* service = TaalComponent())
        caption = TaalToQt(lang::TaalText(*service, setup_.captionKey));
    if (!projectFile_.isEmpty())
        caption += QStringLiteral(" - ") + QFileInfo(projectFile_).fileName();
    setWindowTitle(caption);
}

// ---- placement ----

void ModuleInputWindow::showEvent(QShowEvent* event) {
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
    if (!projectDirectory_.empty())
        return QString::fromStdString(projectDirectory_);
    return QString::fromStdString(rtl::ExeDirectory() + "opslag");
}

void ModuleInputWindow::act_file_loadExecute() {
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
    if (!CommitFocusedControl())
        return false;
    const std::string file = fileName.toStdString();
    // A file that cannot be loaded leaves the project on the screen as it was. A project that
    // loads but stops its calculation is loaded all the same; the message has said why its
    // results are not complete.
    bool loaded = false;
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
    if (lang::TTaalComponent* service = TaalComponent())
        guarded(this, [service] { lang::TaalNotify(*service); });
    UpdateCaption();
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
    if (SaveProjectFile(chosen)) {
        projectFile_ = chosen;
        UpdateCaption();
    }
}

bool ModuleInputWindow::SaveProjectFile(const QString& fileName) {
    if (!CommitFocusedControl())
        return false;
    const bool saved = guarded(this, [&] { module_->SaveProject(fileName.toStdString()); });
    if (saved)
        TakeFingerprint();
    return saved;
}

void ModuleInputWindow::act_clear_zonesExecute() {
    module_->ClearZones();
}

void ModuleInputWindow::act_reset_allExecute() {
    module_->ResetAll();
    projectFile_.clear();
    UpdateCaption();
    AfterProjectReplaced();
}

void ModuleInputWindow::AfterProjectReplaced() {
    ProjectReplaced();
    HighlightFieldLabel(this, nullptr);
    TakeFingerprint();
}

void ModuleInputWindow::act_resultsExecute() {
    // The value being typed counts; the control keeps the focus.
    QWidget* focused = QApplication::focusWidget();
    if (!CommitFocusedControl())
        return;
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    ds::Field* blocking = module_->CheckInput();
    HighlightFieldLabel(this, blocking);
    if (blocking)
        return;
    ModuleResultsWindow& results = ResultsWindow();
    ShowBeside(&results, this);
    PlaceResultsWindow();
    if (QMdiSubWindow* sub = SubWindowOf(&results)) {
        if (sub->isMinimized())
            sub->showNormal();
    } else if (results.isMinimized()) {
        results.showNormal();
    }
}

// ---- the results window ----

ModuleResultsWindow& ModuleInputWindow::ResultsWindow() {
    if (!results_) {
        ModuleResultsWindow* results = CreateResultsWindow();
        results_ = results;
        WireResultsWindow(*results);
    }
    return *results_;
}

void ModuleInputWindow::WireResultsWindow(ModuleResultsWindow& results) {
    results.SetDataModule(module_.get());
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
    if (!frame || !own || frame == results_.data())
        return;
    // Its right edge at this window's right edge, its top at the top of the frame.
    frame->resize(frame->sizeHint().expandedTo(frame->size()));
    const int x = std::max(0, own->geometry().right() - frame->width() + 1);
    frame->move(x, 0);
}

// ---- closing ----

void ModuleInputWindow::TakeFingerprint() {
    fingerprint_ = module_->ProjectFingerprint();
}

bool ModuleInputWindow::ProjectChanged() const {
    return module_->ProjectFingerprint() != fingerprint_;
}

bool ModuleInputWindow::MaySaveBeforeClose() {
    if (!CommitFocusedControl())
        return false;
    if (!ProjectChanged())
        return true;
    QString question = QStringLiteral("Save the changes to the project?");
    QString saveText = QStringLiteral("&Save");
    if (lang::TTaalComponent* service = TaalComponent()) {
        const std::string text = lang::TaalText(*service, "S_SAVE_CHANGES");
        if (!text.empty())
            question = TaalToQt(text);
        const std::string save = lang::TaalText(*service, "S_SAVE");
        if (!save.empty())
            saveText = TaalToQt(save);
    }
    const QMessageBox::StandardButton answer =
        SaveQuestionHook() ? SaveQuestionHook()(*this, question) : [&] {
            QMessageBox box(this);
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(windowTitle());
            box.setText(question);
            box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            box.button(QMessageBox::Save)->setText(saveText);
            return static_cast<QMessageBox::StandardButton>(box.exec());
        }();
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    guarded(this, [this] { act_file_saveExecute(); });
    return !ProjectChanged();
}

ModuleInputWindow::SaveQuestion& ModuleInputWindow::SaveQuestionHook() {
    static SaveQuestion hook;
    return hook;
}

void ModuleInputWindow::closeEvent(QCloseEvent* event) {
    if (!MaySaveBeforeClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace zrn::ui
