#pragma once

#include "lang/TaalObserver.h"
#include "module/Candidate.h"

#include <QWidget>

#include <vector>

class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace zrn::module {
class CalcModule;
}

namespace zrn::ui {

//! Which types can do the job: every candidate of a module's range calculated for its
//! project, with the deciding figures and the warnings or the reason it stops, in the user's
//! language and unit system, ranked and sortable by any column. Use, or a double click,
//! applies a candidate to the project as a user choosing it by hand would.
//!
//! What always holds: the list shows the project as it was at the last Refresh; a change of
//! language or unit system calculates it again. The window holds no calculation: the module
//! selects and ranks.
class CandidatesWindow : public QWidget {
    Q_OBJECT
public:
    explicit CandidatesWindow(module::CalcModule& module, QWidget* parent = nullptr);
    ~CandidatesWindow() override;

    //! Follows the language service (titles, texts, units).
    void SetTaalComponent(lang::TTaalComponent* service);
    //! Calculates the range for the project as it is now and shows it; a progress bar shows
    //! when that takes longer than ProgressDelay().
    void Refresh();
    //! Applies the candidate of a table row (as sorted on the screen).
    void UseRow(int row);

    //! The candidates in their ranked order.
    const std::vector<module::Candidate>& Candidates() const { return candidates_; }
    //! The candidate a table row shows (as sorted on the screen).
    const module::Candidate& CandidateAt(int row) const;
    //! The table of the list.
    QTableView* Table() const { return table_; }
    //! The Use button.
    QPushButton* UseButton() const { return use_; }
    //! True when the last Refresh showed its progress bar.
    bool ProgressShown() const { return progressShown_; }

    //! Milliseconds a selection runs before its progress bar shows.
    static int& ProgressDelay();

    lang::TTaalObserver TaalObserver; //!< relabels and recalculates on a language change

private:
    void Fill();
    void UpdateCaptions();
    int CandidateIndex(int row) const;

    module::CalcModule& module_;
    std::vector<module::Candidate> candidates_;
    QStandardItemModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTableView* table_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* use_ = nullptr;
    bool progressShown_ = false;
    bool refreshQueued_ = false;
};

} // namespace zrn::ui
