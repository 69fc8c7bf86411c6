#pragma once

#include "dataset/DataSource.h"
#include "ui/app/ModuleWindow.h"
#include "ui/maintenance/RecordNavigator.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QUrl;

namespace zrn::lang {
class TTaalComponent;
}

namespace zrn::ui {

class ImageList;
class TMaintenanceGrid;
class TTaalAction;

//! The maintenance window: a tree of the table catalogue's groups and tables beside a grid
//! of the table loaded from it, with a record navigator, Save (to the table's ".CDS"
//! override), Cancel (back to the table as read or last saved), export to a spreadsheet
//! file and copy to the clipboard.
//!
//! What always holds: the window owns its catalogue; it is read when the window is made
//! (building the tree needs the language list). When the window goes, the table it shows is
//! unbound first, so its unsaved edits are dropped and nothing is written for it; another
//! table left with unsaved edits is written back to its file by the catalogue.
class Tfrm_onderhoud : public QMainWindow, public MaintenanceWindow {
    Q_OBJECT
public:
    //! Builds the window on the program's "data" and "taal" directories. Its actions follow
    //! service (when given) and take their glyphs from images (when given).
    explicit Tfrm_onderhoud(lang::TTaalComponent* service = nullptr,
                            const ImageList* images = nullptr, QWidget* parent = nullptr);
    ~Tfrm_onderhoud() override;

    //! The table catalogue, made and read on first use.
    common::Tdm_onderhoud& OnderhoudData() override;

    // ---- components ----

    QTreeWidget* trv_items = nullptr;         //!< the catalogue's groups and their tables
    QSplitter* Splitter1 = nullptr;           //!< between the tree and the grid
    TMaintenanceGrid* wwDBGrid1 = nullptr;    //!< the table loaded
    TRecordNavigator* DBNavigator1 = nullptr; //!< moves through and edits the grid's table
    ds::DataSource src_main;                  //!< what the grid and the navigator show

    TTaalAction* act_file = nullptr;      //!< the File menu
    TTaalAction* act_file_load = nullptr; //!< Load the selected table (Ctrl+L)
    TTaalAction* act_file_save = nullptr; //!< Save the current table (Ctrl+S)
    QAction* act_cancel = nullptr;        //!< drop unsaved edits (Ctrl+N)
    QAction* act_export = nullptr;        //!< export to a spreadsheet file
    QAction* act_copy = nullptr;          //!< copy to the clipboard
    TTaalAction* act_close = nullptr;     //!< close the window
    QToolButton* btn_copy = nullptr;      //!< "&Copy"
    QToolButton* btn_export = nullptr;    //!< "&Export"
    QToolButton* btn_cancel = nullptr;    //!< "&Cancel"
    QToolButton* btn_save = nullptr;      //!< "&Save"

    // ---- operations ----

    //! One top-level node per group, one child per item of the group.
    void BuildTree();
    //! Sets the enabled states of Load, Save, Cancel, Export and Copy.
    void UpdateActions();
    //! Loads the selected item into the grid; nothing for a group node. False when nothing
    //! was loaded.
    bool LoadSelected();
    //! Saves the current table to its ".CDS" override. False when nothing was written.
    bool SaveCurrent();
    //! Drops every unsaved edit of the current table.
    void CancelCurrent();
    //! Asks for a file and exports the grid's table to it; a written file is opened with
    //! the program the desktop associates with it. False when nothing was written.
    bool ExportTable();
    //! Copies the grid's table to the clipboard as tab-separated text and an HTML table.
    void CopyTable();

    //! What the export asks for: the file dialog's filter and default extension; the hook
    //! returns the chosen file ("" for a cancelled dialog).
    using ExportDialogHook = std::function<QString(const QString& filter, const QString& suffix)>;
    //! Replaces the export's file dialog (tests); empty: the real dialog. Returns the old.
    static ExportDialogHook SetExportDialogHook(ExportDialogHook hook);
    //! Opens a written file; true when a program took it.
    using OpenFileHook = std::function<bool(const QUrl& file)>;
    //! Replaces the opening of exported files (tests); empty: the desktop's program.
    static OpenFileHook SetOpenFileHook(OpenFileHook hook);

    QSize sizeHint() const override;

private:
    void BuildActions();
    void BuildLayout();
    void BindLanguage(lang::TTaalComponent* service);
    void SetImages(const ImageList& images);
    void Show(ds::Table* table);

    std::unique_ptr<common::Tdm_onderhoud> data_;
    QMenu* mnuFile_ = nullptr;
    TableWatch watch_;
};

} // namespace zrn::ui
