#include "ui/module/ModuleResultsWindow.h"

#include "module/CalcModule.h"
#include "lang/TaalComponent.h"
#include "ui/app/ImageList.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/MdiChild.h"
#include "ui/common/TDBText.h"
#include "ui/common/f_flex_report.h"
#include "ui/lang/SetTaalComponent.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/ReportCommands.h"
#include "ui/module/WindowParts.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <functional>

namespace zrn::ui {

namespace {

constexpr int kValueWidth = 72;

} // namespace

ModuleResultsWindow::ModuleResultsWindow(ModuleResultsSetup setup, QWidget* parent)
    : QMainWindow(parent), setup_(std::move(setup)),
      reports_(std::make_unique<ReportCommands>(
          *this, [this]() -> Tfrm_flex_report& { return ReportWindow(); })) {
    setObjectName(QString::fromLatin1(setup_.objectName));
    setWindowTitle(setup_.defaultCaption);
    TaalObserver.OnTaalChange = [this](lang::TTaalObserver&, lang::ITaalSubject& subject) {
        TaalObserverTaalChange(subject);
    };
    BuildActions();
    BuildMenus();
}

ModuleResultsWindow::~ModuleResultsWindow() = default;

void ModuleResultsWindow::BuildActions() {
    act_file = NewAction("act_file", "S_FILE", "&File", this);
    act_report = NewAction("act_report", "S_REPORT", "&Report", this);
    act_copy_report = NewAction("act_copy_report", "S_COPY_TEXT_REPORT", "&Copy Text Report", this,
                                ImageList::Copy);
    act_save_report = NewAction("act_save_report", "S_SAVE_TEXT_REPORT", "Save &text report", this,
                                ImageList::Save);
    act_add_to_text_report = NewAction("act_add_to_text_report", "S_ADD_TO_TEXT_REPORT",
                                       "Add to &text report", this, ImageList::AddToReport);
    act_print_text = NewAction("act_print_text", "S_PRINT_TEXT_REPORT", "&Print Text Report", this,
                               ImageList::Print);
    act_print_pdf = NewAction("act_print_pdf", "S_PRINT_TO_PDF", "Print to &PDF...", this);
    act_col_report = NewAction("act_col_report", "S_MAKE_COLUMNAR_REPORT", "M&columnar report",
                               this, ImageList::Columnar);
    act_add_to_columnar =
        NewAction("act_add_to_columnar", "S_ADD_TO_COLUMNAR_REPORT", "Add to &columnar report",
                  this, ImageList::AddToColumnar, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    act_close = NewAction("act_close", "S_CLOSE", "&Close", this, ImageList::Close,
                          QKeySequence(Qt::CTRL | Qt::Key_F4));

    const auto on = [this](QAction* action, std::function<void()> command) {
        connect(action, &QAction::triggered, this,
                [this, command] { guarded(this, [&] { command(); }); });
    };
    on(act_copy_report, [this] { reports_->CopyTextReport(); });
    on(act_save_report, [this] { reports_->SaveTextReport(); });
    on(act_add_to_text_report, [this] { reports_->AddToTextReport(); });
    on(act_print_text, [this] { reports_->PrintTextReport(windowTitle()); });
    on(act_print_pdf, [this] { reports_->PrintTextReportToPdf(windowTitle()); });
    on(act_col_report, [this] { reports_->MakeColumnarReport(); });
    on(act_add_to_columnar, [this] { reports_->AddToColumnarReport(); });
    connect(act_close, &QAction::triggered, this, &QWidget::close);
    addActions({act_add_to_columnar, act_close});
}

void ModuleResultsWindow::BuildMenus() {
    auto* bar = new QMenuBar(this);
    auto* file = new QMenu(this);
    file->setObjectName(QStringLiteral("mnu_file"));
    file->addAction(act_close);
    act_file->setMenu(file);
    auto* report = new QMenu(this);
    report->setObjectName(QStringLiteral("mnu_report"));
    report->addActions({act_copy_report, act_print_text, act_print_pdf, act_save_report,
                        act_add_to_text_report, act_col_report, act_add_to_columnar});
    act_report->setMenu(report);
    bar->addActions({act_file, act_report});
    setMenuBar(bar);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->addActions(
        {act_copy_report, act_save_report, act_add_to_text_report, act_print_text});
    ToolBar1->addSeparator();
    ToolBar1->addActions({act_col_report, act_add_to_columnar});
    addToolBar(Qt::TopToolBarArea, ToolBar1);
}

QMenuBar* ModuleResultsWindow::MenuBar() const {
    return qobject_cast<QMenuBar*>(menuWidget());
}

TDBText* ModuleResultsWindow::NewValue(const std::string& fieldName, QWidget* parent) {
    auto* value = new TDBText(parent);
    value->setObjectName(QString::fromStdString("txt_" + fieldName));
    value->setProperty("fieldName", QString::fromStdString(fieldName));
    value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(kValueWidth);
    value->setMargin(2);
    values_.push_back(value);
    return value;
}

void ModuleResultsWindow::FinishForm(QWidget* client) {
    setCentralWidget(client);
    for (TTaalLabel* label : client->findChildren<TTaalLabel*>())
        labels_.push_back(label);
}

TDBText* ModuleResultsWindow::ValueOf(const std::string& fieldName) const {
    for (TDBText* value : values_)
        if (value->property("fieldName").toString().toStdString() == fieldName)
            return value;
    return nullptr;
}

// ---- wiring ----

void ModuleResultsWindow::SetDataModule(module::CalcModule* module) {
    module_ = module;
    reports_->SetDataModule(module);
    ds::Table* invoer = module ? &module->cds_invoer : nullptr;
    for (TDBText* value : values_) {
        value->setTable(invoer);
        value->setDataField(value->property("fieldName").toString().toStdString());
    }
    ModuleChanged();
    if (lang::TTaalComponent* service = TaalComponent())
        lang::TaalNotify(*service);
}

void ModuleResultsWindow::SetTaalComponent(lang::TTaalComponent* service) {
    if (service == TaalComponent())
        return;
    ui::SetTaalComponent(this, service, &TaalObserver);
    if (host_)
        host_->SetMessageService(service);
    TaalComponentChanged(service);
}

void ModuleResultsWindow::SetImages(const ImageList& images) {
    images_ = &images;
    ApplyImages(*this, *ToolBar1, images);
    ImagesChanged(images);
}

void ModuleResultsWindow::TaalObserverTaalChange(lang::ITaalSubject& subject) {
    setWindowTitle(TaalToQt(lang::TaalText(subject, setup_.captionKey)));
    Relabel(subject);
    // Longer texts of another language make the window grow.
    GrowToContentLater(this);
}

// ---- the report host ----

Tfrm_flex_report& ModuleResultsWindow::ReportWindow() {
    if (!host_) {
        host_ = new Tfrm_flex_report(this);
        host_->SetMessageService(TaalComponent());
    }
    return *host_;
}

// ---- closing ----

void ModuleResultsWindow::closeEvent(QCloseEvent* event) {
    // Only its input window destroys it; closing puts it aside.
    event->ignore();
    if (QMdiSubWindow* sub = SubWindowOf(this))
        sub->showMinimized();
    else
        showMinimized();
}

} // namespace zrn::ui
