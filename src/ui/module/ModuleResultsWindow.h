#pragma once

#include "lang/TaalObserver.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCloseEvent;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QToolBar;

namespace zrn::ds {
class Field;
}

namespace zrn::module {
class CalcModule;
}

namespace zrn::ui {

class ImageList;
class ReportCommands;
class TDBMemo;
class TDBText;
class Tfrm_flex_report;
class TTaalAction;
class TTaalLabel;

//! What a module tells its results window: its name and its caption.
struct ModuleResultsSetup {
    const char* objectName; //!< e.g. "Mat_uitvoer"
    std::string captionKey; //!< e.g. "S_BELT_CALCULATION_RESULTS"
    QString defaultCaption; //!< the caption until the language file answers
};

//! The frame of a module's results window: the report commands with their Report menu and
//! toolbar, the hidden report host, the File menu (the input window puts its Load, Save and
//! Save As on top), the value labels that show result fields of the input record and the
//! remarks and recommendations. It only shows: the calculation runs in the module while the
//! user edits the input, and the window follows the record at once. A module adds its form
//! (value rows, the remarks and recommendations groups it has, FinishForm at the end) and its
//! own actions.
//!
//! What always holds: closing the window only minimises it (its input window destroys it);
//! it owns its report host, created on the first report command; while the record's results
//! are not those of the input as it stands (input missing, a stopped pass) a banner over the
//! results says so and why, and it goes as soon as a pass runs to its end; the memo under the
//! recommendations is hidden until Ctrl+P is pressed in the recommendations, and hidden again
//! by the next Ctrl+P.
class ModuleResultsWindow : public QMainWindow {
    Q_OBJECT
public:
    ~ModuleResultsWindow() override;

    //! Shows the record of a module (the value labels and whatever the module binds in
    //! ModuleChanged) and lets the service relabel.
    void SetDataModule(module::CalcModule* module);
    //! The module shown, or null.
    module::CalcModule* Module() const { return module_; }
    //! Binds the window's labels and actions to the language service.
    void SetTaalComponent(lang::TTaalComponent* service);
    //! The language service in use, or null.
    lang::TTaalComponent* TaalComponent() const { return TaalObserver.TaalComponent(); }
    //! Gives the window's actions their glyphs.
    void SetImages(const ImageList& images);

    //! The hidden report host, created on first use.
    Tfrm_flex_report& ReportWindow();
    //! The report commands of the window.
    ReportCommands& Reports() { return *reports_; }

    //! The value shown for a result field, or null.
    TDBText* ValueOf(const std::string& fieldName) const;
    //! The language labels of the window (captions and unit labels), in creation order.
    const std::vector<TTaalLabel*>& Labels() const { return labels_; }

    //! Why the results shown are not current, in the user's language ("" when they are).
    QString NotCurrentText() const;
    //! Names an input field as the user knows it (the caption of its label in the input
    //! window); without one the banner uses the field's title.
    void SetFieldCaptions(std::function<QString(const ds::Field&)> captions);
    //! Shows or hides the banner from the module's state (also after every record change).
    void UpdateNotCurrent();

    // ---- components ----

    lang::TTaalObserver TaalObserver; //!< relabels the caption and what the module adds

    TTaalAction* act_file = nullptr;               //!< the File menu
    TTaalAction* act_report = nullptr;             //!< the Report menu
    TTaalAction* act_copy_report = nullptr;        //!< Copy text report
    TTaalAction* act_save_report = nullptr;        //!< Save text report
    TTaalAction* act_add_to_text_report = nullptr; //!< Add to text report
    TTaalAction* act_print_text = nullptr;         //!< Print text report
    TTaalAction* act_print_pdf = nullptr;          //!< Print text report to a PDF file
    TTaalAction* act_col_report = nullptr;         //!< Make columnar report
    TTaalAction* act_add_to_columnar = nullptr;    //!< Add to columnar report
    TTaalAction* act_close = nullptr;              //!< Close (minimises)
    QToolBar* ToolBar1 = nullptr;                  //!< the window's toolbar
    QLabel* lbl_not_current = nullptr;             //!< the banner over stale results

    // Null where the module's form has no such group.
    QGroupBox* grp_remarks = nullptr;         //!< "S_REMARKS"
    QGroupBox* grp_recommendations = nullptr; //!< "S_RECOMMENDATIONS"
    TDBMemo* mem_warning = nullptr;           //!< the warnings
    TDBMemo* mem_aanbeveling = nullptr;       //!< the recommendations
    TDBMemo* dbt_pv = nullptr;                //!< under the recommendations (hidden)

protected:
    //! One row of results: the caption, the value and what stands beside it.
    struct ValueRow {
        const char* key;                  //!< the caption's language key
        const char* field;                //!< the result field shown
        const char* unit = nullptr;       //!< the unit code of a unit label beside it, or
        const char* fixed = nullptr;      //!< a unit text the same in every language
        const char* percentage = nullptr; //!< a field shown beside it as a percentage
    };

    explicit ModuleResultsWindow(ModuleResultsSetup setup, QWidget* parent = nullptr);

    //! A read-only value following a result field of the input record.
    TDBText* NewValue(const std::string& fieldName, QWidget* parent);
    //! Adds rows to a form grid from its first row on: caption in column 0, value in 1, the
    //! unit in 2, a percentage value in 3 with "%" in 4.
    void AddValueRows(QGridLayout& grid, std::initializer_list<ValueRow> rows);
    //! The remarks group: the record's warnings in a read-only memo of `lines` lines.
    QGroupBox* BuildRemarksGroup(int lines);
    //! The recommendations group: the record's recommendations in a read-only memo of `lines`
    //! lines and under it the hidden memo of the PV information (`hiddenLines` lines).
    QGroupBox* BuildRecommendationsGroup(int lines, int hiddenLines);
    //! Makes client the window's form and collects its language labels.
    void FinishForm(QWidget* client);

    //! The module shown changed (null: none): the module binds what it added.
    virtual void ModuleChanged() {}
    //! The language or unit system changed: the module relabels what it added.
    virtual void Relabel(lang::ITaalSubject& subject) {}
    //! The service changed: the module passes it on to the windows it owns.
    virtual void TaalComponentChanged(lang::TTaalComponent* service) {}
    //! The glyphs changed: the module passes them on to the windows it owns.
    virtual void ImagesChanged(const ImageList& images) {}

    //! The menu bar of the window (File, Report; a module may add its own).
    QMenuBar* MenuBar() const;
    //! The image list given, or null.
    const ImageList* Images() const { return images_; }

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class RecordFollower;

    void BuildActions();
    void BuildMenus();
    void TaalObserverTaalChange(lang::ITaalSubject& subject);

    ModuleResultsSetup setup_;
    module::CalcModule* module_ = nullptr;
    std::unique_ptr<ReportCommands> reports_;
    QPointer<Tfrm_flex_report> host_;
    const ImageList* images_ = nullptr;
    std::vector<TDBText*> values_;
    std::vector<std::pair<TDBMemo*, std::string>> memos_;
    std::vector<TTaalLabel*> labels_;
    std::unique_ptr<RecordFollower> follower_;
    std::function<QString(const ds::Field&)> fieldCaptions_;
};

} // namespace zrn::ui
