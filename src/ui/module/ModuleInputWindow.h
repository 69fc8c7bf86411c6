#pragma once

#include "lang/TaalObserver.h"
#include "ui/app/ModuleWindow.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QCloseEvent;
class QMenu;
class QShowEvent;
class QToolBar;

namespace zrn::ds {
class Field;
}

namespace zrn::module {
class CalcModule;
}

namespace zrn::ui {

class CandidatesWindow;
class ModuleResultsWindow;
class TDBEdit;
class TDBLookupComboBox;
class TTaalAction;
class TTaalLabel;

//! What a module tells its input window: its name, caption, glyph, project files and the
//! command that clears its layout.
struct ModuleInputSetup {
    const char* objectName;         //!< e.g. "Mat_Invoer"
    std::string captionKey;         //!< e.g. "S_BELT_CALCULATION_PROGRAM"
    QString defaultCaption;         //!< the caption until the language file answers
    int image;                      //!< the module's glyph in ImageList::ModuleImages()
    QString projectFilter;          //!< e.g. "MAT-Files|*.MAT|All files|*.*"
    QString projectExtension;       //!< without the dot, e.g. "MAT"
    std::string clearLayoutKey;     //!< e.g. "S_CLEAR_ZONES"
    const char* clearLayoutCaption; //!< e.g. "&Clear zones"
};

//! The frame of a module's input window: the module it owns, the File and Clear menus with
//! Load, Save, Save As, Close, Clear layout and Reset All, Results, the toolbar, the caption
//! with the project file's name, the results window and the question before a changed
//! project is closed. A module builds its form and binds it to Module(), makes its results
//! window (CreateResultsWindow) and adds its own rules through the hooks.
//!
//! What always holds: the window owns its module and, from the first Results on, its
//! results window; closing the window destroys both. Its own menu bar is never shown inside
//! it: in the main window its menus take the place of File while it is the active child.
//! The window holds no calculation: rules and results live in the module.
class ModuleInputWindow : public QMainWindow, public ModuleWindow {
    Q_OBJECT
public:
    ~ModuleInputWindow() override;

    // ---- what the main window hands over ----

    void SetTaalComponent(lang::TTaalComponent* service) override;
    void SetProjectDirectory(const std::string& directory) override;
    void SetImages(const ImageList& images) override;

    //! The language service in use, or null.
    lang::TTaalComponent* TaalComponent() const { return TaalObserver.TaalComponent(); }
    //! The folder the project dialogs start in ("" until the main window gives one).
    const std::string& ProjectDirectory() const { return projectDirectory_; }

    // ---- the module and the results window ----

    //! The window's module.
    module::CalcModule& Module() const { return *module_; }
    //! The results window, created and wired on first use.
    ModuleResultsWindow& ResultsWindow();
    //! The results window if it exists, else null.
    ModuleResultsWindow* ExistingResultsWindow() const { return results_; }

    //! The current project file (full path); empty after Reset All.
    const QString& ProjectFile() const { return projectFile_; }

    // ---- commands ----

    //! Load: asks for a project file and loads it.
    void act_file_loadExecute();
    //! Save: to the current project file, or as Save As when there is none.
    void act_file_saveExecute();
    //! Save As: asks for a file, saves and makes it the current project file.
    void act_file_save_asExecute();
    //! Clear layout: empties the typed values of every layout row.
    void act_clear_zonesExecute();
    //! Reset All: the template's values again, and no current project file.
    void act_reset_allExecute();
    //! Results: shows the results window, or points at the first input still missing.
    void act_resultsExecute();
    //! Suitable types: calculates every type of the module's range for the project and lists
    //! them in their window.
    void act_candidatesExecute();
    //! The list of suitable types if it was opened, else null.
    CandidatesWindow* ExistingCandidatesWindow() const;

    //! Loads a project file as Load does after its dialog. False when it failed (the
    //! message has been shown).
    bool LoadProjectFile(const QString& fileName);
    //! Saves the project to a file as Save As does after its dialog. False when it failed.
    bool SaveProjectFile(const QString& fileName);

    //! True when the project differs from the one last loaded, saved or reset.
    bool ProjectChanged() const;
    //! Before a changed project is closed, replaced by Load or Reset All, or left by quitting
    //! the program: asks whether to save it (Save, Discard, Cancel). True when the project may
    //! go: it was not changed, the user discarded it or it was saved; false on Cancel or a
    //! failed save.
    bool MayDiscardProject();

    // ---- components ----

    lang::TTaalObserver TaalObserver; //!< relabels the caption and what the module adds

    TTaalAction* act_file = nullptr;             //!< the File menu
    TTaalAction* act_clear = nullptr;            //!< the Clear menu
    TTaalAction* act_file_load = nullptr;        //!< Load
    TTaalAction* act_file_save = nullptr;        //!< Save
    TTaalAction* act_file_save_as = nullptr;     //!< Save As
    TTaalAction* act_file_close = nullptr;       //!< Close
    TTaalAction* act_clear_zones = nullptr;      //!< Clear the layout
    TTaalAction* act_reset_all = nullptr;        //!< Reset All
    TTaalAction* act_results = nullptr;          //!< Results (toolbar)
    TTaalAction* act_results_no_image = nullptr; //!< Results (menu bar item)
    TTaalAction* act_candidates = nullptr;       //!< Suitable types (toolbar, menu bar item)
    QToolBar* ToolBar1 = nullptr;                //!< the window's toolbar
    QMenu* mnu_file = nullptr;                   //!< the File menu's items
    QMenu* mnu_clear = nullptr;                  //!< the Clear menu's items

    //! Replaces the question asked when a window with a changed project closes (for tests):
    //! it gets the window and the question and answers Save, Discard or Cancel. Empty: a
    //! message box asks.
    using SaveQuestion =
        std::function<QMessageBox::StandardButton(ModuleInputWindow&, const QString&)>;
    static SaveQuestion& SaveQuestionHook();
    //! Gives the buttons of the save question their texts in the user's language.
    static void LabelSaveQuestion(QMessageBox& box);

    //! The one-line hint (tool tip and status tip) every input control and layout column
    //! gets: what the value means, in the user's language, and its unit in the current unit
    //! system. The text comes from "S_HINT_<module>_<FIELD>" (a layout column:
    //! "S_HINT_<module>_ROW_<FIELD>"), else "S_HINT_<FIELD>", else the control's caption;
    //! <module> is the project file extension ("MAT", "KET").
    QString HintFor(const ds::Field& field, bool layoutRow) const;

    //! The language labels of the form, in creation order (captions and unit labels).
    const std::vector<TTaalLabel*>& Labels() const { return labels_; }
    //! The caption of the label of the control bound to field ("" when the form has none).
    QString FieldCaption(const ds::Field& field) const;
    //! Marks the label of field as missing input (null: no label marked); the mark goes as
    //! soon as the field has a value.
    void MarkMissing(const ds::Field* field);

protected:
    //! Builds the frame around module and reads the module's tables from the data directory
    //! "data" beside the program (a directory that cannot be read is shown in a message box;
    //! the window then shows an empty form). The module's constructor then builds its form
    //! and ends with FinishForm.
    ModuleInputWindow(std::unique_ptr<module::CalcModule> module, ModuleInputSetup setup,
                      QWidget* parent = nullptr);

    //! Makes client the window's form, collects its language labels and takes the project
    //! as unchanged.
    void FinishForm(QWidget* client);

    //! An edit and the field of the input record it shows.
    struct EditBinding {
        TDBEdit* edit;
        const char* field;
    };
    //! A lookup box, the field of the input record it sets and the list's text field (null:
    //! the one the module's lookup names).
    struct LookupBinding {
        TDBLookupComboBox* combo;
        const char* field;
        const char* listField = nullptr;
    };
    //! Binds each edit to its field of the input record.
    void BindEdits(std::initializer_list<EditBinding> edits);
    //! Binds each lookup box to its field of the input record and to the module's list of it.
    void BindLookups(std::initializer_list<LookupBinding> lookups);

    //! Makes the module's results window (unwired; the frame wires it).
    virtual ModuleResultsWindow* CreateResultsWindow() = 0;
    //! The language or unit system changed: the module relabels what it added.
    virtual void Relabel(lang::ITaalSubject& subject) {}
    //! The project was replaced (loaded or reset): the module shows its state again.
    virtual void ProjectReplaced() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class LabelFollower;

    void BuildActions();
    void BuildMenus();
    void TaalObserverTaalChange(lang::ITaalSubject& subject);
    void ApplyHints(lang::ITaalSubject& subject);
    QString HintOf(lang::ITaalSubject& subject, const ds::Field& field, bool layoutRow,
                   const QString& fallback) const;
    void UpdateCaption();
    void WireResultsWindow(ModuleResultsWindow& results);
    void PlaceResultsWindow();
    QString ProjectDialogDirectory() const;
    void TakeFingerprint();
    void ScheduleCaptionUpdate();
    void AfterProjectReplaced();

    ModuleInputSetup setup_;
    std::unique_ptr<module::CalcModule> module_;
    QPointer<ModuleResultsWindow> results_;
    QPointer<CandidatesWindow> candidates_;
    const ImageList* images_ = nullptr;
    std::string projectDirectory_;
    QString projectFile_;
    std::vector<TTaalLabel*> labels_;
    std::string fingerprint_;
    bool placed_ = false;
    std::unique_ptr<LabelFollower> labelFollower_;
    const ds::Field* highlighted_ = nullptr;
    bool captionPending_ = false;
    class ProjectWatch;
    std::unique_ptr<ProjectWatch> watch_;
};

} // namespace zrn::ui
