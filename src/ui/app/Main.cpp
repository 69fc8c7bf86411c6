/*
 * Runs the program's main frame window. The constructor builds every widget and action in
 * LoadDesign, calls the design hook, then runs FormCreate, which reads the language files and
 * fills the Language menu from the maintenance catalogue. Module windows live in windows_, one
 * slot per module from Slot(). ModuleWindowOf creates a window on first use through its registered
 * factory, ShowModuleWindow puts it in the MDI area, and WindowDestroyed clears the slot and
 * brings back the logo and toolbar. Any change of active child goes through ScheduleMenuMerge,
 * which runs one deferred MergeMenus. The destructor sets closing_ first, so none of these
 * callbacks act while the frame is taken down.
 */
#include "ui/app/Main.h"

#include "common/d_onderhoud.h"
#include "dataset/Field.h"
#include "dataset/Table.h"
#include "lang/TaalComponent.h"
#include "rtl/Paths.h"
#include "ui/app/LinkLabel.h"
#include "ui/app/ModuleWindow.h"
#include "ui/app/SvgPicture.h"
#include "ui/app/Warrenty.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/MdiChild.h"
#include "ui/common/MessageTexts.h"
#include "ui/lang/ChangeEenheidAction.h"
#include "ui/lang/ChangeTaalAction.h"
#include "ui/lang/QtTranslation.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/ModuleInputWindow.h"
#include "ui/module/ModuleResultsWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zrn::ui {

namespace {

// The index of a module in moduleActions_, moduleButtons_ and windows_. It is the enum's
// underlying value, unchecked, so every module's value must stay below the arrays' size of 4.
constexpr std::size_t Slot(TModule module) {
    return static_cast<std::size_t>(module);
}

//! The maker's details on the logo panel.
const char* const kCompany = "ZRN Conveyor Chains B.V.";
// Shown as plain labels in the logo panel's contact grid. The web and mail texts also become link
// targets in BuildLogo, with a scheme put in front.
const char* const kPhone = "+31 (0)30 555 0170";
const char* const kFax = "+31 (0)30 555 0179";
const char* const kWeb = "www.zrn.example.com";
const char* const kMail = "info@zrn.example.com";

// A null field yields an empty string instead of being read. A language row with a null column
// therefore gives an empty caption or key, not a failure.
std::string TextOf(const ds::Field& field) {
    return field.isNull() ? std::string() : field.asString();
}

//! A module window's own menu bar, which the frame shows in place of File.
QLabel* NewLabel(const QString& text, QWidget* parent, int pixelSize = 13, bool bold = false) {
    // Plain-text format shows '&' and markup literally. The size is set in pixels, the same unit
    // as the logo panel's fixed geometry.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

// A function-local static, so every main window shares one hook. It stays empty until something
// assigns it, which is why the constructor tests it before calling.
std::function<void(TZRN_main&)>& TZRN_main::DesignLoadedHook() {
    static std::function<void(TZRN_main&)> hook;
    return hook;
}

TZRN_main::TZRN_main(QWidget* parent)
    : QMainWindow(parent), taalComponent_(std::make_unique<lang::TTaalComponent>()),
      imgMain_(ImageList::MainImages()), imgModules_(ImageList::ModuleImages()) {
    // Messages and message boxes speak the program's language.
    SetMessageService(taalComponent_.get());
    // The design is built before the hook and the creation handler, so both find every widget and
    // action. FormCreate runs inside guarded, like each module launch.
    LoadDesign();
    if (DesignLoadedHook())
        DesignLoadedHook()(*this);
    guarded(this, [this] { FormCreate(); });
}

TZRN_main::~TZRN_main() {
    // Closing the frame closes every module window before the service goes; none of them
    // reports back any more.
    closing_ = true;
    // Each module window is disconnected from this frame, so its destroyed signal no longer
    // reaches WindowDestroyed. QPointer is kept because deleting a sub-window also deletes the
    // widget inside it, and a null pointer then skips that widget in the last loop.
    QList<QPointer<QWidget>> doomed;
    for (QWidget* window : windows_) {
        if (window) {
            disconnect(window, nullptr, this, nullptr);
            doomed << window;
        }
    }
    // Emptied before any deletion, so closeEvent-style walks and slot checks never meet a pointer
    // that is being deleted.
    windows_.fill(nullptr);
    // The list is copied into guarded pointers because deleting one sub-window can take others
    // with it; a pointer that went null deletes nothing.
    const auto subWindows = mdi_->subWindowList();
    for (const QPointer<QMdiSubWindow>& sub :
         QList<QPointer<QMdiSubWindow>>(subWindows.begin(), subWindows.end()))
        delete sub.data();
    for (const QPointer<QWidget>& window : doomed)
        delete window.data();
}

// ---- design ----

void TZRN_main::LoadDesign() {
    setObjectName(QStringLiteral("ZRN_main"));
    setWindowTitle(QStringLiteral("ZRN Calculation Program"));
    setWindowIcon(imgModules_.icon(ImageList::Belt));

    // The service is being loaded from the design: it takes its language but reads nothing
    // until the creation handler gives it its directory.
    taalComponent_->SetLoading(true);
    // The start language is set while loading is on, so nothing is read until FormCreate gives the
    // service its directory.
    taalComponent_->SetTaal("engels");
    taalObserver1_.SetLoading(true);
    // The observer forwards every language change to TaalObserver1TaalChange, which retitles the
    // window and switches Qt's own translation.
    taalObserver1_.OnTaalChange = [this](lang::TTaalObserver&, lang::ITaalSubject& subject) {
        TaalObserver1TaalChange(subject);
    };
    taalObserver1_.SetTaalComponent(taalComponent_.get());

    actionList1_ = new QObject(this);
    actionList1_->setObjectName(QStringLiteral("ActionList1"));

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbar_ = new QFrame(client);
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Leaves room for the 30-pixel buttons that BuildToolbar places at y = 8.
    toolbar_->setFixedHeight(49);
    column->addWidget(toolbar_);
    mdi_ = new QMdiArea(client);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(mdi_, 1);
    setCentralWidget(client);
    // Status tips of the controls and what the file commands wrote show here.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    BuildMenus();
    BuildToolbar();
    BuildLogo();

    // Every change of active child rebuilds the menu bar, deferred through ScheduleMenuMerge.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { ScheduleMenuMerge(); });

    resize(800, 600);
    // Centres the 800×600 frame on the primary screen's free area. Without a screen it keeps the
    // default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Loading is switched off in the reverse order it was switched on, observer first and service
    // last.
    taalObserver1_.SetLoading(false);
    taalComponent_->SetLoading(false);
}

void TZRN_main::BuildMenus() {
    lang::TTaalComponent* service = taalComponent_.get();

    // Each action carries a language key and an English caption. The caption stays until the first
    // notification from FormCreate.
    actFile_ = new TTaalAction("S_FILE", QStringLiteral("&File"), actionList1_);
    actFileQuit_ = new TTaalAction("S_QUIT", QStringLiteral("&Quit"), actionList1_);
    actMnuTaal_ = new TTaalAction("S_LANGUAGE", QStringLiteral("&Language"), actionList1_);
    actMnuEenheid_ = new TTaalAction("S_SIZE", QStringLiteral("&Size"), actionList1_);
    connect(actFileQuit_, &QAction::triggered, this, &QWidget::close);
    actMnuWindow_ = new TTaalAction("S_WINDOW", QStringLiteral("&Window"), actionList1_);
    actCascade_ = new TTaalAction("S_CASCADE", QStringLiteral("&Cascade"), actionList1_);
    actTile_ = new TTaalAction("S_TILE", QStringLiteral("&Tile"), actionList1_);
    connect(actCascade_, &QAction::triggered, this, [this] { mdi_->cascadeSubWindows(); });
    connect(actTile_, &QAction::triggered, this, [this] { mdi_->tileSubWindows(); });

    actMetrisch_ = new TChangeEenheidAction(actionList1_);
    actMetrisch_->setText(QStringLiteral("&Metrisch"));
    actMetrisch_->SetEenheid(lang::ehMetrisch);
    // Group index 1 makes Metrisch and Imperial a radio pair, with Metrisch checked at start. The
    // language actions use group 2, so the two groups never uncheck each other.
    actMetrisch_->SetGroupIndex(1, actionList1_);
    actMetrisch_->setChecked(true);
    actImperial_ = new TChangeEenheidAction(actionList1_);
    actImperial_->setText(QStringLiteral("&Imperial"));
    actImperial_->SetEenheid(lang::ehImperial);
    actImperial_->SetGroupIndex(1, actionList1_);

    // Linking every menu action to the service lets one notification relabel them all.
    for (TTaalAction* action : {actFile_, actFileQuit_, actMnuTaal_, actMnuEenheid_, actMnuWindow_,
                                actCascade_, actTile_})
        action->SetTaalComponent(service);
    actMetrisch_->SetTaalComponent(service);
    actImperial_->SetTaalComponent(service);

    mnuFile_ = new QMenu(this);
    mnuFile_->addAction(actFileQuit_);
    actFile_->setMenu(mnuFile_);
    mnuTaal_ = new QMenu(this);
    mnuTaal_->setObjectName(QStringLiteral("mnu_taal"));
    actMnuTaal_->setMenu(mnuTaal_);
    mnuEenheid_ = new QMenu(this);
    mnuEenheid_->addAction(actMetrisch_);
    mnuEenheid_->addAction(actImperial_);
    actMnuEenheid_->setMenu(mnuEenheid_);

    mnuWindow_ = new QMenu(this);
    mnuWindow_->setObjectName(QStringLiteral("mnu_window"));
    actMnuWindow_->setMenu(mnuWindow_);
    connect(mnuWindow_, &QMenu::aboutToShow, this, &TZRN_main::FillWindowMenu);
    // Filled once while building, so Cascade and Tile start disabled while the area is empty.
    FillWindowMenu();

    menuBar()->addAction(actFile_);
    menuBar()->addAction(actMnuTaal_);
    menuBar()->addAction(actMnuEenheid_);
    menuBar()->addAction(actMnuWindow_);
}

void TZRN_main::FillWindowMenu() {
    // Rebuilt on each opening. Clearing drops the previous window items, which the menu owns.
    // Cascade and Tile belong to actionList1_ and are only removed, then added again.
    mnuWindow_->clear();
    mnuWindow_->addActions({actCascade_, actTile_});
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
    actCascade_->setEnabled(!subs.isEmpty());
    actTile_->setEnabled(!subs.isEmpty());
    if (subs.isEmpty())
        return;
    mnuWindow_->addSeparator();
    int number = 0;
    for (QMdiSubWindow* sub : subs) {
        ++number;
        QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        // A doubled '&' keeps an ampersand in a window title from turning into an accelerator.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Windows 1 to 9 get an accelerator digit. For example, the third window reads "&3 Title"
        // and the tenth reads "10 Title" with none.
        const QString caption = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                            : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction* item = mnuWindow_->addAction(caption);
        item->setCheckable(true);
        item->setChecked(sub == mdi_->activeSubWindow());
        // A guarded pointer, so an item still triggered after its sub-window closed does nothing.
        QPointer<QMdiSubWindow> target = sub;
        connect(item, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            mdi_->setActiveSubWindow(target);
        });
    }
}

void TZRN_main::BuildToolbar() {
    struct Entry {
        TModule module;
        const char* name;
        const char* hint;
        QIcon icon;
        int x;
    };
    // The x positions step by 40 pixels, which leaves a 10-pixel gap between the 30-pixel buttons.
    const Entry entries[] = {
        {TModule::Belt, "act_mat", "Belt", imgModules_.icon(ImageList::Belt), 8},
        {TModule::Chain, "act_ketting", "Chain", imgModules_.icon(ImageList::Chain), 48},
        {TModule::Flexbelt, "act_flexmat", "Flexbelt", imgModules_.icon(ImageList::Flexbelt), 88},
        {TModule::Onderhoud, "act_onderhoud", "Onderhoud", imgMain_.icon(ImageList::Maintenance),
         128},
    };
    for (const Entry& entry : entries) {
        auto* action = new QAction(entry.icon, QString::fromLatin1(entry.hint), actionList1_);
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setToolTip(QString::fromLatin1(entry.hint));
        action->setStatusTip(QString::fromLatin1(entry.hint));
        // No placeholder modules: a module that did not register its window cannot start.
        action->setEnabled(static_cast<bool>(ModuleFactoryOf(entry.module)));
        const TModule module = entry.module;
        // The launch runs inside guarded, like the creation handler, so an error from the warning
        // dialog or a factory goes to the same handler.
        connect(action, &QAction::triggered, this,
                [this, module] { guarded(this, [this, module] { LaunchModule(module); }); });
        moduleActions_[Slot(module)] = action;

        auto* button = new QToolButton(toolbar_);
        button->setDefaultAction(action);
        button->setGeometry(entry.x, 8, 30, 30);
        // The maintenance glyph comes from the main image list, so its button uses that list's
        // glyph size.
        button->setIconSize(module == TModule::Onderhoud ? imgMain_.glyphSize()
                                                         : imgModules_.glyphSize());
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus);
        moduleButtons_[Slot(module)] = button;
    }
    // The maintenance module has no visible entry in the main window; its key reaches it
    // from anywhere in the frame.
    moduleButtons_[Slot(TModule::Onderhoud)]->setVisible(false);
    // The shortcut fires only through an action on a visible widget. Adding the action to the
    // frame itself keeps Ctrl+Shift+O working while the button is hidden.
    QAction* maintenance = moduleActions_[Slot(TModule::Onderhoud)];
    maintenance->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    maintenance->setShortcutContext(Qt::WindowShortcut);
    addAction(maintenance);
}

void TZRN_main::BuildLogo() {
    // The panel is a child of the area's viewport, so it is drawn inside the area. lower() keeps
    // it beneath every sub-window, and the event filter re-centres it when the viewport resizes.
    logo1_ = new QGroupBox(mdi_->viewport());
    logo1_->setObjectName(QStringLiteral("Logo1"));
    logo1_->setFixedSize(593, 458);
    logo1_->setAutoFillBackground(true);
    // Background filling with the frame's palette makes the panel cover the area's own background.
    logo1_->setPalette(palette());

    auto* column = new QVBoxLayout(logo1_);
    column->setContentsMargins(31, 20, 31, 16);
    column->setSpacing(6);

    auto* picture = new SvgPicture(LogoResource(), logo1_);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(530, 267);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    QLabel* product = NewLabel(QStringLiteral("Calculation Program for ZRN-chains Version 5.2"),
                               logo1_, 16, true);
    product->setObjectName(QStringLiteral("lbl_product"));
    column->addWidget(product, 0, Qt::AlignHCenter);
    QLabel* company = NewLabel(QString::fromUtf8(kCompany), logo1_, 13, true);
    company->setObjectName(QStringLiteral("lbl_company"));
    column->addWidget(company, 0, Qt::AlignHCenter);
    column->addSpacing(4);

    auto* contacts = new QWidget(logo1_);
    auto* grid = new QGridLayout(contacts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    auto* web =
        new TLinkLabel(QString::fromUtf8(kWeb),
                       QUrl(QStringLiteral("https://") + QString::fromUtf8(kWeb)), contacts);
    web->setObjectName(QStringLiteral("lnk_internet"));
    auto* mail =
        new TLinkLabel(QString::fromUtf8(kMail),
                       QUrl(QStringLiteral("mailto:") + QString::fromUtf8(kMail)), contacts);
    mail->setObjectName(QStringLiteral("lnk_email"));
    // The captions are fixed English text that is not linked to the language service, so language
    // changes leave the contact grid as it is.
    const struct {
        const char* caption;
        QLabel* value;
    } rows[] = {
        {"Phone", NewLabel(QString::fromUtf8(kPhone), contacts)},
        {"Fax", NewLabel(QString::fromUtf8(kFax), contacts)},
        {"Internet", web},
        {"E-mail", mail},
    };
    int row = 0;
    for (const auto& entry : rows) {
        // Link labels are not made by NewLabel, so the value font is set to 13 pixels again here
        // for all four rows.
        QFont font = entry.value->font();
        font.setPixelSize(13);
        entry.value->setFont(font);
        grid->addWidget(NewLabel(QString::fromLatin1(entry.caption), contacts), row, 0);
        grid->addWidget(entry.value, row, 1);
        ++row;
    }
    column->addWidget(contacts, 0, Qt::AlignHCenter);
    column->addStretch(1);

    logo1_->lower();
    mdi_->viewport()->installEventFilter(this);
    PlaceLogo();
}

// ---- creation handler ----

void TZRN_main::FormCreate() {
    // Reads the language file silently, then the unit file, and notifies: the first
    // notification gives the window and the actions their captions.
    taalComponent_->SetTaalDirectory("taal");
    // The language actions are created before the notification, so it reaches them as well.
    BuildLanguageMenu();
    lang::TaalNotify(*taalComponent_);
    // With the error_code overload, a directory that cannot be made does not throw. A directory
    // that already exists is no error. It becomes the project directory of every module window.
    std::error_code ignored;
    std::filesystem::create_directory(rtl::ExeDirectory() + "opslag", ignored);
}

void TZRN_main::TaalObserver1TaalChange(lang::ITaalSubject& subject) {
    // Qt's own buttons and dialogs follow the language too.
    UseQtTranslation(taalComponent_->Taal());
    setWindowTitle(TaalToQt(lang::TaalText(subject, "S_ZRN_CALCULATION_PROGRAM")));
    menuBar()->update();
}

void TZRN_main::BuildLanguageMenu() {
    // Reading the language list costs a whole catalogue; it goes again afterwards, also when
    // the list cannot be read.
    struct Release {
        TZRN_main* window;
        ~Release() { window->ReleaseOnderhoud(); }
    } release{this};

    // One action per row from first() to eof(). An empty list leaves the Language menu empty.
    ds::Table& talen = OnderhoudData().Talen();
    talen.first();
    const ds::Field& taal = talen.fieldByName("Taal");
    const ds::Field& display = talen.fieldByName("Display");
    for (; !talen.eof(); talen.next()) {
        auto* action = new TChangeTaalAction(actionList1_);
        action->setText(QString::fromStdString(TextOf(display)));
        action->SetTaal(TextOf(taal));
        action->SetTaalComponent(taalComponent_.get());
        action->SetGroupIndex(2, actionList1_);
        mnuTaal_->addAction(action);
    }
}

common::Tdm_onderhoud& TZRN_main::OnderhoudData() {
    // Creates the hidden maintenance window through its factory when needed. The cast fails when
    // no factory is registered or the window is of another type.
    auto* maintenance = dynamic_cast<MaintenanceWindow*>(OnderhoudWindow());
    if (!maintenance)
        throw Error("The maintenance module is missing, so the language list cannot be read");
    return maintenance->OnderhoudData();
}

void TZRN_main::ReleaseOnderhoud() {
    if (QWidget* window = windows_[Slot(TModule::Onderhoud)])
        window->deleteLater();
}

// ---- module windows ----

QAction* TZRN_main::ModuleAction(TModule module) const {
    return moduleActions_[Slot(module)];
}

QToolButton* TZRN_main::ModuleButton(TModule module) const {
    return moduleButtons_[Slot(module)];
}

QWidget* TZRN_main::ExistingWindow(TModule module) const {
    return windows_[Slot(module)];
}

QWidget* TZRN_main::ModuleWindowOf(TModule module) {
    // At most one window per module: an existing one is returned unchanged.
    if (QWidget* window = windows_[Slot(module)])
        return window;
    const ModuleFactory& factory = ModuleFactoryOf(module);
    if (!factory)
        return nullptr;
    QWidget* window = factory(*this);
    if (!window)
        return nullptr;
    // Owned by the main window and kept out of sight until it is launched.
    if (window->parentWidget() != this || window->isWindow())
        window->setParent(this, Qt::Widget);
    window->hide();
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows_[Slot(module)] = window;
    connect(window, &QObject::destroyed, this,
            [this, module](QObject* gone) { WindowDestroyed(module, gone); });
    // Only calculation windows get the language service, the project directory and the glyphs. The
    // maintenance window gets none of them.
    if (module != TModule::Onderhoud) {
        if (auto* input = dynamic_cast<ModuleWindow*>(window)) {
            input->SetTaalComponent(taalComponent_.get());
            input->SetProjectDirectory(rtl::ExeDirectory() + "opslag");
            input->SetImages(imgMain_);
        }
    }
    return window;
}

void TZRN_main::ShowModuleWindow(TModule module, QWidget* window) {
    if (!window)
        return;
    // The frame shows the module's glyph unless the window brings its own.
    if (!window->testAttribute(Qt::WA_SetWindowIcon))
        window->setWindowIcon(moduleActions_[Slot(module)]->icon());
    // A window that has no sub-window yet is shown for the first time, and only then may the frame
    // grow to fit it.
    const bool first = SubWindowOf(window) == nullptr;
    QMdiSubWindow* sub = ShowInArea(window, mdi_);
    if (first)
        FitModuleWindow(sub);
    // UniqueConnection keeps repeated launches of the same window from stacking connections.
    connect(sub, &QObject::destroyed, this, &TZRN_main::ScheduleMenuMerge, Qt::UniqueConnection);
    ScheduleMenuMerge();
}

void TZRN_main::LaunchModule(TModule module) {
    // Both come back in WindowDestroyed, when the module's window goes.
    toolbar_->hide();
    logo1_->hide();
    if (module != TModule::Onderhoud) {
        // The dialog goes again whatever happens; its result does not matter: the module
        // opens after OK.
        auto dialog = std::make_unique<TfrmWarrenty>(taalComponent_.get());
        lang::TaalNotify(*taalComponent_);
        dialog->setWindowTitle(TaalToQt(lang::TaalText(*taalComponent_, "S_WARNING")));
        dialog->exec();
    }
    ShowModuleWindow(module, ModuleWindowOf(module));
}

void TZRN_main::FitModuleWindow(QMdiSubWindow* sub) {
    if (!sub)
        return;
    // The main window grows until the module's window fits its area; on a screen too small
    // for that it takes the whole screen.
    const QSize need = sub->sizeHint().expandedTo(sub->size());
    const QSize area = mdi_->viewport()->size();
    const QSize grow(std::max(0, need.width() - area.width()),
                     std::max(0, need.height() - area.height()));
    if (grow.isNull() || isMaximized() || isFullScreen())
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QSize wanted = frameGeometry().size() + grow;
    // If the frame plus the growth no longer fits the free screen area, the frame maximizes
    // instead.
    if (available.isValid() &&
        (wanted.width() > available.width() || wanted.height() > available.height())) {
        showMaximized();
        return;
    }
    resize(size() + grow);
    if (available.isValid()) {
        // Kept on the screen.
        QRect frame = frameGeometry();
        // The frame is pulled back by its right and bottom edges first, then by its left and top,
        // so the title bar stays on screen.
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
        move(frame.topLeft());
    }
}

void TZRN_main::closeEvent(QCloseEvent* event) {
    // Every module with a changed project asks first; Cancel keeps the program open.
    for (QWidget* window : windows_) {
        auto* input = dynamic_cast<ModuleInputWindow*>(window);
        if (input && !input->MayDiscardProject()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void TZRN_main::WindowDestroyed(TModule module, QObject* window) {
    // Only the window in the slot now clears it. A late signal from an older window, or one sent
    // during destruction, is ignored.
    if (closing_ || windows_[Slot(module)] != window)
        return;
    windows_[Slot(module)] = nullptr;
    logo1_->show();
    toolbar_->show();
    PlaceLogo();
    ScheduleMenuMerge();
}

// ---- layout and menus ----

void TZRN_main::PlaceLogo() {
    // Not anchored: the panel keeps its relative place (the middle) when the area changes.
    const QSize area = mdi_->viewport()->size();
    // Example: a 1000×700 area places the 593×458 panel at (203, 121). An area smaller than the
    // panel pins it at 0.
    const int x = std::max(0, (area.width() - logo1_->width()) / 2);
    const int y = std::max(0, (area.height() - logo1_->height()) / 2);
    logo1_->move(x, y);
    logo1_->lower();
}

bool TZRN_main::eventFilter(QObject* watched, QEvent* event) {
    if (logo1_ && watched == mdi_->viewport() && event->type() == QEvent::Resize)
        PlaceLogo();
    return QMainWindow::eventFilter(watched, event);
}

void TZRN_main::ScheduleMenuMerge() {
    // After the event that caused it: windows that are being destroyed are gone by then.
    if (mergePending_ || closing_)
        return;
    mergePending_ = true;
    // With this as the timer's context, the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this] { MergeMenus(); });
}

void TZRN_main::MergeMenus() {
    // Cleared first, so a request made during the merge schedules a new one.
    mergePending_ = false;
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    // A dialog over the frame deactivates the child without another one taking its place.
    if (!sub && lastActive_ && lastActive_->isVisible())
        sub = lastActive_;
    lastActive_ = sub;

    // The active child's own menu bar is hidden and its actions are taken over. Otherwise File
    // leads. Language, Size and Window always follow.
    QList<QAction*> menus;
    if (sub && sub->widget()) {
        if (QMenuBar* own = OwnMenuBar(sub->widget())) {
            own->hide();
            menus = own->actions();
        }
    }
    if (menus.isEmpty())
        menus = {actFile_};
    menus << actMnuTaal_ << actMnuEenheid_ << actMnuWindow_;
    // An unchanged list leaves the menu bar alone, so a repeat merge does not rebuild it.
    if (menuBar()->actions() == menus)
        return;
    const auto current = menuBar()->actions();
    for (QAction* action : current)
        menuBar()->removeAction(action);
    menuBar()->addActions(menus);
}

} // namespace zrn::ui
