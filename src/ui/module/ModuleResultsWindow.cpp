/*
 * Provides the shared frame of a module's results window. The constructor builds the report
 * actions, the File and Report menus and the toolbar. A module then adds its form with NewValue,
 * AddValueRows and the group builders, and ends with FinishForm, which installs the banner over
 * that form. SetDataModule binds every value and memo to the module's input table and attaches a
 * RecordFollower, so each change to the record or its layout rows recomputes the banner through
 * UpdateNotCurrent. Language changes reach TaalObserverTaalChange through TaalObserver. The report
 * commands go to ReportCommands, which gets the report host only when a command first needs it.
 */
#include "ui/module/ModuleResultsWindow.h"

#include "common/TextHelpers.h"
#include "dataset/TableObserver.h"
#include "module/CalcModule.h"
#include "lang/TaalComponent.h"
#include "rtl/Format.h"
#include "ui/app/ImageList.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/MdiChild.h"
#include "ui/common/TDBMemo.h"
#include "ui/common/TDBText.h"
#include "ui/common/f_flex_report.h"
#include "ui/lang/SetTaalComponent.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/FieldRows.h"
#include "ui/module/ReportCommands.h"
#include "ui/module/WindowParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace zrn::ui {

namespace {

// Minimum width, in pixels, of every value label made by NewValue.
constexpr int kValueWidth = 72;

// The banner's text when the language file has no such key.
std::string TextOr(lang::TTaalComponent* service, const std::string& key,
                   const std::string& fallback) {
    // A null service gives the fallback without any lookup, and an empty translation counts as
    // missing.
    const std::string text = service ? lang::TaalText(*service, key) : std::string();
    return text.empty() ? fallback : text;
}

} // namespace

// Every change of the record or its layout rows may end or start a stale state.
class ModuleResultsWindow::RecordFollower : public ds::TableObserver {
public:
    // The window owns its follower through follower_, so the reference never outlives the window
    // it points to.
    explicit RecordFollower(ModuleResultsWindow& window) : window_(window) {}
    // Every notification recomputes the whole banner from the module's state, so the number and
    // order of notifications do not matter.
    void fieldChanged(ds::Table&, ds::Field&) override { window_.UpdateNotCurrent(); }
    void recordChanged(ds::Table&) override { window_.UpdateNotCurrent(); }
    void refreshed(ds::Table&) override { window_.UpdateNotCurrent(); }
    void rowsInserted(ds::Table&, int, int) override { window_.UpdateNotCurrent(); }
    void rowsRemoved(ds::Table&, int, int) override { window_.UpdateNotCurrent(); }

private:
    ModuleResultsWindow& window_;
};

// ReportCommands gets a callback rather than the host itself, so the report host is built only
// when a command first calls ReportWindow.
ModuleResultsWindow::ModuleResultsWindow(ModuleResultsSetup setup, QWidget* parent)
    : QMainWindow(parent), setup_(std::move(setup)),
      reports_(std::make_unique<ReportCommands>(
          *this, [this]() -> Tfrm_flex_report& { return ReportWindow(); })) {
    setObjectName(QString::fromLatin1(setup_.objectName));
    setWindowTitle(setup_.defaultCaption);
    // Relabelling happens in TaalObserverTaalChange, which runs on every language or unit change
    // of the service.
    TaalObserver.OnTaalChange = [this](lang::TTaalObserver&, lang::ITaalSubject& subject) {
        TaalObserverTaalChange(subject);
    };
    // BuildActions must come first: BuildMenus and the toolbar add the act_* pointers, which are
    // still null before it runs.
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

    // Each command runs through guarded, so a throw such as Module()'s "No calculation to report"
    // goes to guarded instead of out of the Qt slot. The std::function is captured by value
    // because the parameter dies when on returns.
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
    // Close calls close(), which closeEvent turns into minimising.
    connect(act_close, &QAction::triggered, this, &QWidget::close);
    // These two carry shortcuts (Ctrl+Alt+C, Ctrl+F4). Adding them to the window itself lets those
    // fire while the window has focus, without opening a menu.
    addActions({act_add_to_columnar, act_close});
}

void ModuleResultsWindow::BuildMenus() {
    // File and Report are actions that carry menus, so their titles are relabelled like any other
    // TTaalAction.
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

    // Print to PDF stays out of the toolbar; it is reached only from the Report menu.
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

// The field name is kept as a dynamic property, so ValueOf and SetDataModule can find the value
// again. Binding to a table happens only in SetDataModule, so a value made after that call stays
// unbound until the next one.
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

// Rows restart at grid row 0 on every call. For example, {key, field "a", unit "mm", percentage
// "b"} fills columns 0 to 4 of row 0. When both unit and fixed are set, unit wins and fixed is
// ignored.
void ModuleResultsWindow::AddValueRows(QGridLayout& grid, std::initializer_list<ValueRow> rows) {
    QWidget* parent = grid.parentWidget();
    int row = 0;
    for (const ValueRow& entry : rows) {
        grid.addWidget(NewCaption(entry.key, parent), row, 0);
        grid.addWidget(NewValue(entry.field, parent), row, 1);
        if (entry.unit)
            grid.addWidget(NewUnitLabel(entry.unit, parent), row, 2);
        else if (entry.fixed)
            grid.addWidget(NewFixedUnit(QString::fromLatin1(entry.fixed), parent), row, 2);
        if (entry.percentage) {
            grid.addWidget(NewValue(entry.percentage, parent), row, 3);
            grid.addWidget(NewFixedUnit(QStringLiteral("%"), parent), row, 4);
        }
        ++row;
    }
}

// The memo is only paired with the field "uit_warning" here; SetDataModule binds it to the input
// table.
QGroupBox* ModuleResultsWindow::BuildRemarksGroup(int lines) {
    grp_remarks = NewGroup("grp_remarks", this);
    QWidget* body = NewGroupBody(grp_remarks);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    mem_warning = NewReadOnlyMemo("mem_warning", body, lines);
    memos_.emplace_back(mem_warning, "uit_warning");
    column->addWidget(mem_warning);
    return grp_remarks;
}

// The recommendations memo gets stretch 1, so it takes the group's spare height. The PV memo
// starts hidden and cannot take focus, so only eventFilter, installed on the recommendations memo,
// can show it.
QGroupBox* ModuleResultsWindow::BuildRecommendationsGroup(int lines, int hiddenLines) {
    grp_recommendations = NewGroup("grp_recommendations", this);
    QWidget* body = NewGroupBody(grp_recommendations);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    mem_aanbeveling = NewReadOnlyMemo("mem_aanbeveling", body, lines);
    mem_aanbeveling->installEventFilter(this);
    column->addWidget(mem_aanbeveling, 1);
    dbt_pv = NewReadOnlyMemo("dbt_pv", body, hiddenLines);
    dbt_pv->setFocusPolicy(Qt::NoFocus);
    dbt_pv->setVisible(false);
    column->addWidget(dbt_pv);
    memos_.emplace_back(mem_aanbeveling, "uit_aanbeveling");
    memos_.emplace_back(dbt_pv, "uit_PVText");
    return grp_recommendations;
}

bool ModuleResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+P, and only Ctrl with P, in the recommendations shows or hides the memo under them.
    if (watched == mem_aanbeveling && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_P && key->modifiers() == Qt::ControlModifier) {
            // If the memo is hidden, this shows it; if shown, this hides it.
            dbt_pv->setVisible(dbt_pv->isHidden());
            // Returning true consumes the key, so the recommendations memo never receives that
            // Ctrl+P.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ModuleResultsWindow::FinishForm(QWidget* client) {
    // The banner sits over the results, hidden while they are current.
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("pnl_results"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The banner starts hidden; only UpdateNotCurrent shows it, when NotCurrentText is non-empty.
    lbl_not_current = new QLabel(holder);
    lbl_not_current->setObjectName(QStringLiteral("lbl_not_current"));
    lbl_not_current->setWordWrap(true);
    lbl_not_current->setMargin(6);
    lbl_not_current->setStyleSheet(
        QStringLiteral("QLabel { background: #fff3cd; color: #7a1c00; font-weight: bold; }"));
    lbl_not_current->hide();
    column->addWidget(lbl_not_current);
    // Stretch 1 gives all extra height to the module's form rather than to the banner.
    column->addWidget(client, 1);
    setCentralWidget(holder);
    // Only labels already inside client at this moment are collected; any added later do not
    // appear in Labels().
    for (TTaalLabel* label : client->findChildren<TTaalLabel*>())
        labels_.push_back(label);
}

TDBText* ModuleResultsWindow::ValueOf(const std::string& fieldName) const {
    // This is a linear search by the stored property. If two values show the same field, the first
    // one made wins. It returns null when no value shows the field.
    for (TDBText* value : values_)
        if (value->property("fieldName").toString().toStdString() == fieldName)
            return value;
    return nullptr;
}

// ---- results that are not current ----

void ModuleResultsWindow::SetFieldCaptions(std::function<QString(const ds::Field&)> captions) {
    fieldCaptions_ = std::move(captions);
    // The banner is refreshed at once, since the caption of a missing field may now read
    // differently.
    UpdateNotCurrent();
}

QString ModuleResultsWindow::NotCurrentText() const {
    // An empty result makes UpdateNotCurrent hide the banner. That happens with no module or with
    // current results.
    if (!module_ || module_->ResultsCurrent())
        return {};
    lang::TTaalComponent* service = TaalComponent();
    const auto notCurrent = [&](const std::string& reason) {
        return TaalToQt(rtl::Format(
            TextOr(service, "S_RESULTS_NOT_CURRENT", "The results are not current: %s"), {reason}));
    };
    if (const ds::Field* missing = module_->LastMissing()) {
        // When the layout blocks the calculation, the module's warning says why better than
        // a column's name.
        const std::string warningField = module_->InputWarningField();
        // The warning is used only when the missing field lies outside cds_invoer (in the layout
        // rows), the module names a warning field and that field's text is non-empty. Otherwise
        // the banner names the missing field.
        if (missing->table() != &module_->cds_invoer && !warningField.empty()) {
            const std::string warning = module_->Invoer(warningField).asString();
            if (!warning.empty())
                return notCurrent(warning);
        }
        // Without a caption from fieldCaptions_, the field's display label is used with each '~'
        // turned into a space. For example, "Belt~width" becomes "Belt width".
        QString caption = fieldCaptions_ ? fieldCaptions_(*missing) : QString();
        if (caption.isEmpty())
            caption = QString::fromStdString(missing->displayLabel())
                          .replace(QLatin1Char('~'), QLatin1Char(' '));
        return TaalToQt(rtl::Format(TextOr(service, "S_RESULTS_NOT_CURRENT_MISSING",
                                           "The results are not current: %s is missing."),
                                    {caption.toStdString()}));
    }
    // Trailing CR and LF are stripped, so "Division by zero\r\n" becomes "Division by zero" before
    // it fills %s. An empty stop still yields a non-empty banner text.
    std::string stop = module_->LastStop();
    while (!stop.empty() && (stop.back() == '\n' || stop.back() == '\r'))
        stop.pop_back();
    return notCurrent(stop);
}

void ModuleResultsWindow::UpdateNotCurrent() {
    const QString reason = NotCurrentText();
    // This guards calls made before FinishForm has created the banner, such as an early
    // SetDataModule or a language change.
    if (lbl_not_current) {
        lbl_not_current->setText(reason);
        lbl_not_current->setVisible(!reason.isEmpty());
    }
}

// ---- wiring ----

void ModuleResultsWindow::SetDataModule(module::CalcModule* module) {
    // The follower is made on the first call only and then reused for every module.
    if (!follower_)
        follower_ = std::make_unique<RecordFollower>(*this);
    // The loop walks a copy of the observed tables, since detaching may change the list it came
    // from.
    for (ds::Table* table : std::vector<ds::Table*>(follower_->observedTables()))
        table->detach(*follower_);
    // A null module leaves the follower attached to nothing, so no record change reaches the
    // banner.
    if (module) {
        module->cds_invoer.attach(*follower_);
        module->LayoutRows().attach(*follower_);
    }
    module_ = module;
    reports_->SetDataModule(module);
    ds::Table* invoer = module ? &module->cds_invoer : nullptr;
    // With a null module, every value and memo gets a null table, and its field name is kept for
    // the next binding.
    for (TDBText* value : values_) {
        value->setTable(invoer);
        value->setDataField(value->property("fieldName").toString().toStdString());
    }
    for (const auto& [memo, field] : memos_) {
        memo->setTable(invoer);
        memo->setDataField(field);
    }
    // The order matters. The module binds its own widgets first, then the service relabels
    // everything against the new module, then the banner reflects the new module's state.
    ModuleChanged();
    if (lang::TTaalComponent* service = TaalComponent())
        lang::TaalNotify(*service);
    UpdateNotCurrent();
}

void ModuleResultsWindow::SetTaalComponent(lang::TTaalComponent* service) {
    // Passing the current service again does nothing, so labels and actions are not rebound twice.
    if (service == TaalComponent())
        return;
    ui::SetTaalComponent(this, service, &TaalObserver);
    // An existing report host gets the new service here; one built later gets it in ReportWindow.
    if (host_)
        host_->SetMessageService(service);
    TaalComponentChanged(service);
}

void ModuleResultsWindow::SetImages(const ImageList& images) {
    // Only the address is kept, so images must stay alive for as long as Images() is used.
    images_ = &images;
    ApplyImages(*this, *ToolBar1, images);
    ImagesChanged(images);
}

void ModuleResultsWindow::TaalObserverTaalChange(lang::ITaalSubject& subject) {
    setWindowTitle(TaalToQt(lang::TaalText(subject, setup_.captionKey)));
    const std::pair<QGroupBox*, const char*> headings[] = {
        {grp_remarks, "S_REMARKS"}, {grp_recommendations, "S_RECOMMENDATIONS"}};
    // Groups the module's form does not have are null and are skipped.
    for (const auto& [group, key] : headings)
        if (group)
            group->setTitle(TaalToQt(common::CapitalizeFirst(lang::TaalText(subject, key))));
    Relabel(subject);
    UpdateNotCurrent();
    // Longer texts of another language make the window grow.
    GrowToContentLater(this);
}

// ---- the report host ----

Tfrm_flex_report& ModuleResultsWindow::ReportWindow() {
    // host_ is a QPointer, so a host destroyed elsewhere reads as null and a new one is built. As
    // a child of this window, it is destroyed with it.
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
    // Inside an MDI area, the subwindow frame is minimised rather than the inner window.
    if (QMdiSubWindow* sub = SubWindowOf(this))
        sub->showMinimized();
    else
        showMinimized();
}

} // namespace zrn::ui
