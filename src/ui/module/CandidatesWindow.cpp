/*
 * Shows the module's candidate list in a sortable table. Refresh asks the module to select the
 * candidates, with a progress bar that appears only after a delay, and keeps the result in
 * candidates_; Fill then rebuilds the model from that list. The view reads the model through a
 * sort proxy, so each row's column-0 item stores its ranked index under kCandidateRole, and
 * CandidateIndex maps a row on the screen back through the proxy to that index. A language change
 * relabels the window at once and queues a single recalculation; UseRow hands a copy of the chosen
 * candidate to the module.
 */
#include "ui/module/CandidatesWindow.h"

#include "common/TextHelpers.h"
#include "lang/TaalComponent.h"
#include "module/CalcModule.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/lang/TaalQt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace zrn::ui {

namespace {

// The model's sort key of every cell; the row's candidate (its ranked position) in column 0.
constexpr int kSortRole = Qt::UserRole;
constexpr int kCandidateRole = Qt::UserRole + 1;

QString Shown(const std::string& text) {
    return TaalToQt(text);
}

} // namespace

CandidatesWindow::CandidatesWindow(module::CalcModule& module, QWidget* parent)
    : QWidget(parent), module_(module) {
    setObjectName(QStringLiteral("CandidatesWindow"));
    // Closing only hides the window, so it and its list stay alive and can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    model_ = new QStandardItemModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // Sorting reads kSortRole, not the shown text, so rank 10 sorts after 9 and figures compare as
    // numbers rather than as strings.
    sorted_->setSortRole(kSortRole);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("tbl_candidates"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("pb_candidates"));
    progress_->hide();

    use_ = new QPushButton(QStringLiteral("&Use"), this);
    use_->setObjectName(QStringLiteral("btn_use"));
    use_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progress_, 1);
    buttons->addStretch();
    buttons->addWidget(use_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    resize(860, 420);

    connect(use_, &QPushButton::clicked, this, [this] {
        const QModelIndex current = table_->currentIndex();
        if (current.isValid())
            UseRow(current.row());
    });
    // The double-clicked row is a proxy row; UseRow maps it through the proxy to the candidate.
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { UseRow(index.row()); });
    // Use is enabled only while a row is current; Fill disables it again after every rebuild.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { use_->setEnabled(current.isValid()); });

    TaalObserver.OnTaalChange = [this](lang::TTaalObserver&, lang::ITaalSubject&) {
        UpdateCaptions();
        // The module relabels its own lists on the same change: the range is calculated again
        // once every observer has heard of it.
        if (refreshQueued_ || candidates_.empty())
            return;
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            // The flag is cleared before Refresh, so a change made during the recalculation can
            // queue another one.
            refreshQueued_ = false;
            Refresh();
        });
    };
    UpdateCaptions();
}

CandidatesWindow::~CandidatesWindow() = default;

int& CandidatesWindow::ProgressDelay() {
    // One static delay is shared by every window; callers can change it through the returned
    // reference, and 0 shows the bar at the first progress call.
    static int delay = 150;
    return delay;
}

void CandidatesWindow::SetTaalComponent(lang::TTaalComponent* service) {
    TaalObserver.SetTaalComponent(service);
}

void CandidatesWindow::UpdateCaptions() {
    lang::TTaalComponent* service = TaalObserver.TaalComponent();
    // With no service, or a key the service returns empty for, the built-in English text is shown
    // instead.
    const auto text = [service](const char* key, const char* fallback) {
        const std::string found = service ? lang::TaalText(*service, key) : std::string();
        return found.empty() ? QString::fromUtf8(fallback) : Shown(found);
    };
    setWindowTitle(text("S_SUITABLE_TYPES_CAPTION", "Suitable types"));
    use_->setText(text("S_USE", "&Use"));
    progress_->setFormat(text("S_CANDIDATE_PROGRESS", "Calculating every type of the range...") +
                         QStringLiteral(" %p%"));
}

void CandidatesWindow::Refresh() {
    QElapsedTimer clock;
    clock.start();
    progressShown_ = false;
    const auto progress = [this, &clock](int done, int total) {
        // With the default 150 ms, a selection that finishes within 100 ms never shows the bar,
        // and progressShown_ stays false.
        if (clock.elapsed() < ProgressDelay())
            return;
        if (!progress_->isVisible()) {
            progress_->show();
            progressShown_ = true;
        }
        // The maximum is kept at least 1, so a total of 0 still gives the bar a range.
        progress_->setMaximum(std::max(total, 1));
        progress_->setValue(done);
        // Painted, but no key or click reaches the project while it is being calculated.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    std::vector<module::Candidate> found;
    // When the selection fails, found is dropped and the previous list is kept; Fill then shows
    // that list again.
    const bool selected = guarded(this, [&] { found = module_.SelectCandidates(progress); });
    progress_->hide();
    if (selected)
        candidates_ = std::move(found);
    Fill();
}

void CandidatesWindow::Fill() {
    // The columns are "#", one per choice, the result, one per figure column and the remarks; the
    // titles are rebuilt on each call, so a new language is applied.
    const std::vector<module::CandidateChoice> choices = module_.CandidateChoices();
    const std::vector<module::CandidateColumn> columns = module_.CandidateColumns();
    const auto title = [this](const std::string& key) {
        return Shown(common::CapitalizeFirst(module_.Text(key)));
    };
    QStringList titles{QStringLiteral("#")};
    for (const module::CandidateChoice& choice : choices)
        titles << title(choice.titleKey);
    titles << title("S_CANDIDATE_RESULT");
    for (const module::CandidateColumn& column : columns)
        titles << Shown(module_.CandidateTitle(column));
    titles << title("S_REMARKS");

    model_->clear();
    model_->setColumnCount(titles.size());
    model_->setHorizontalHeaderLabels(titles);
    // A missing figure sorts as infinity, so it comes after every real figure in ascending order.
    const double missing = std::numeric_limits<double>::infinity();
    for (std::size_t rank = 0; rank < candidates_.size(); ++rank) {
        const module::Candidate& c = candidates_[rank];
        QList<QStandardItem*> row;
        auto* number = new QStandardItem(QString::number(rank + 1));
        // The rank number is the sort key and the 0-based rank is the index into candidates_; it
        // stays tied to the row however the view is sorted.
        number->setData(static_cast<int>(rank + 1), kSortRole);
        number->setData(static_cast<int>(rank), kCandidateRole);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row << number;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            // A choice with no text shows its key instead.
            auto* item = new QStandardItem(Shown(c.texts[i].empty() ? c.keys[i] : c.texts[i]));
            item->setData(item->text(), kSortRole);
            row << item;
        }
        const char* resultKey =
            c.outcome == module::CandidateOutcome::Complete ? "S_CANDIDATE_COMPLETE"
            : c.outcome == module::CandidateOutcome::Warned ? "S_CANDIDATE_WARNED"
                                                            : "S_CANDIDATE_STOPPED";
        auto* result = new QStandardItem(Shown(module_.Text(resultKey)));
        // The result column sorts by the outcome's enum value, not by its translated text.
        result->setData(static_cast<int>(c.outcome), kSortRole);
        row << result;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::optional<double>& figure = c.figures[i];
            auto* item = new QStandardItem(
                figure ? Shown(module_.CandidateFigureText(columns[i], *figure)) : QString());
            item->setData(figure ? *figure : missing, kSortRole);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << item;
        }
        std::string remarks = c.reason;
        for (const std::string& warning : c.warnings)
            remarks += (remarks.empty() ? "" : "\n") + warning;
        auto* remark = new QStandardItem(Shown(remarks));
        remark->setData(remark->text(), kSortRole);
        remark->setToolTip(remark->text());
        row << remark;
        model_->appendRow(row);
    }
    // After the rebuild the view goes back to ranked order, whatever column was sorted before.
    table_->sortByColumn(0, Qt::AscendingOrder);
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
    use_->setEnabled(false);
}

int CandidatesWindow::CandidateIndex(int row) const {
    // A row outside the proxy gives an invalid index, and that gives -1.
    const QModelIndex index = sorted_->mapToSource(sorted_->index(row, 0));
    if (!index.isValid())
        return -1;
    return model_->data(index, kCandidateRole).toInt();
}

const module::Candidate& CandidatesWindow::CandidateAt(int row) const {
    const int index = CandidateIndex(row);
    // Unlike UseRow, a row with no candidate throws an error that gives the row number counted
    // from 1.
    if (index < 0 || index >= static_cast<int>(candidates_.size()))
        throw Error("There is no candidate in row " + std::to_string(row + 1));
    return candidates_[static_cast<std::size_t>(index)];
}

void CandidatesWindow::UseRow(int row) {
    const int index = CandidateIndex(row);
    // A row with no candidate is ignored without a message.
    if (index < 0 || index >= static_cast<int>(candidates_.size()))
        return;
    // A copy: the list may be calculated again while the candidate is applied.
    const module::Candidate chosen = candidates_[static_cast<std::size_t>(index)];
    guarded(this, [&] { module_.UseCandidate(chosen); });
}

} // namespace zrn::ui
