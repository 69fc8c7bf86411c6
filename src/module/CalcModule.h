#pragma once

#include "common/DataDirectory.h"
#include "dataset/Table.h"
#include "module/Candidate.h"
#include "lang/MetricField.h"
#include "lang/TaalObserver.h"
#include "module/LookupEntry.h"
#include "rtl/Error.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrn::lang {
class TTaalComponent;
}

namespace zrn::module {

//! A calculation pass that could not go on (a missing reference row, an input no conveyor
//! can have, a value that would not be a finite number). The message is in the user's
//! language. Results stored by the steps before the stop keep their values, and the message
//! is also written into the module's warning field, so the results window and the reports
//! say that the figures are not a finished calculation.
class CalculationStopped : public Error {
public:
    using Error::Error;
};

//! One reference table of a module and the file it is read from.
struct TableEntry {
    ds::Table* table = nullptr;
    std::string file;           //!< name in the data directory
    bool languageTexts = false; //!< holds texts of the language: reopened on a language change
    bool filtered = false;      //!< its filter is switched on once the rows are read
};

//! The frame of a calculation module (belt, chain, flexbelt): its reference tables, the one
//! input-and-result record `cds_invoer` of a project with its nested layout rows, the
//! project file, the calculation hook with its guards, and the replay of a user's actions.
//! A module fills in the hooks: its tables and lookups, the template file, its rules, the
//! calculation and the reports.
//!
//! What always holds:
//! - The input record stays in edit mode (it is put back into edit after every post).
//! - The layout rows are one long-lived detail table of `cds_invoer`, so bindings survive
//!   `ResetAll` and `LoadProject`.
//! - A change of an input field runs: its validation rule, the store, the calculation hook,
//!   its change rule, then the notification of bound views. A pass that stops does not skip
//!   the change rule: the stop is raised (CalculationStopped) by the outermost field change
//!   once every rule has run, and only once.
//! - No pass stores an infinite or undefined number.
//! - A project load that fails leaves the record, the language and the unit system as they
//!   were.
class CalcModule {
public:
    CalcModule(const CalcModule&) = delete;
    CalcModule& operator=(const CalcModule&) = delete;
    virtual ~CalcModule();

    //! The input and result record of the project.
    ds::Table cds_invoer{"cds_invoer"};
    //! The module's language observer.
    lang::TTaalObserver TaalObserver;

    // ---- record access ----

    //! A field of `cds_invoer` by name (throws when there is none).
    ds::Field& Invoer(std::string_view name) const { return cds_invoer.fieldByName(name); }
    //! Invoer for a name written in the program ("lengte"_field), found once per field list.
    template <ds::FieldNameText S> ds::Field& Invoer(ds::FieldName<S> name) const {
        return cds_invoer.fieldByName(name);
    }
    //! A unit-converting field of `cds_invoer` by name (throws for other fields).
    lang::TMetricField& Metric(const std::string& name) const;
    //! The layout rows (`index` numbered from 1) of the record.
    ds::Table& LayoutRows() const { return *layoutRows_; }
    //! The name of the nested field of `cds_invoer` that holds a detail table ("" when the
    //! table is none of them).
    std::string NestedFieldName(const ds::Table& detail) const;

    // ---- properties ----

    //! The data directory, completed and ending in the path separator ("" before the first
    //! write).
    const std::string& DataDirectory() const { return dataDirectory_.value(); }
    //! Stores a changed directory (a relative one beside the executable) and then, changed
    //! or not, reopens every table (`OpenTables`). Read failures reach the caller.
    void SetDataDirectory(const std::string& directory);
    //! The language service in use, or null.
    lang::TTaalComponent* TaalComponent() const { return TaalObserver.TaalComponent(); }
    //! Attaches the module, its observer and every unit-converting field to the service;
    //! nothing happens when that service is already attached.
    void SetTaalComponent(lang::TTaalComponent* service);
    //! The language text of a key (the key itself without a service).
    std::string Text(const std::string& key) const;
    //! The label of a unit code in the current unit system ("" without a service).
    std::string UnitLabel(const std::string& code) const;

    // ---- tables and lookups ----

    //! The reference tables in the order they are read.
    const std::vector<TableEntry>& Tables() const { return tables_; }
    //! The lookup lists of the record's fields.
    const std::vector<LookupEntry>& Lookups() const { return lookups_; }
    //! The lookup of an input field, or null.
    const LookupEntry* FindLookup(const std::string& fieldName) const;
    //! The list table behind the lookup box of a field, or null for other fields.
    ds::Table* LookupTable(const std::string& fieldName) const;
    //! The list table's key field name for a lookup field ("" for other fields).
    std::string LookupKeyField(const std::string& fieldName) const;
    //! Reads every reference table and then `cds_invoer` from the template.
    void OpenTables();
    //! Reopens the tables that hold language texts, so their texts follow the language, and
    //! keeps the record's choices as the current rows.
    void RefreshLookupTables();
    //! Moves each lookup table to the row whose key the record holds, where such a row is
    //! visible.
    void PositionLookupRows();

    // ---- the project ----

    //! Loads the template into the record, refreshes the language observers, puts the
    //! record into edit and runs the module's after-reset rules.
    void ResetAll();
    //! Writes the record with its nested rows, the current language and unit system to the
    //! file (binary, XML for ".xml" names), atomically. The record is in edit afterwards.
    void SaveProject(const std::string& fileName);
    //! Reads a project file, switches the program to its language and unit system, restores
    //! the module's choices and recomputes the results. A file that cannot be read says so
    //! with its name; a file that is not a project of this module fails with the module's
    //! message. Either way the record, language and unit system stay as they were. A project
    //! that loads but does not calculate raises CalculationStopped once the load is complete.
    void LoadProject(const std::string& fileName);
    //! A layout of fixed rows: clears the typed values of every row and ends on the first row.
    //! A layout the user builds row by row: deletes every row.
    void ClearZones();
    //! A fingerprint of everything the user typed (inputs and layout rows, not results nor
    //! the language and units): equal fingerprints mean an unchanged project.
    std::string ProjectFingerprint() const;

    // ---- calculation ----

    //! The record's calculation hook: runs `Calculate` when the input is complete. Guarded
    //! against re-entry; notifications to bound views are held back until the pass ends; a
    //! stopped pass is remembered (LastStop) and raised by the field change that started it.
    void cds_invoerCalcFields();
    //! The first input field that blocks a calculation, or null: the required fields in
    //! record order, then the module's own checks.
    ds::Field* CheckInput();
    //! The calculation pass; throws CalculationStopped when it cannot finish.
    virtual void Calculate() = 0;

    //! The field that says why the layout blocks the calculation, cleared by every input
    //! check ("" when the module has none).
    virtual std::string InputWarningField() const { return {}; }

    //! The field a stopped pass writes its message into.
    virtual std::string WarningField() const { return "uit_warning"; }

    //! True while the calculation hook runs.
    bool Calculating() const { return calculating_; }
    //! True while `LoadProject` runs.
    bool Loading() const { return loading_; }
    //! The message of the last pass when it stopped; "" when it ran to its end.
    const std::string& LastStop() const { return lastStop_; }
    //! The input field the last input check found missing (a layout field for a layout that
    //! does not add up), or null when the input was complete.
    const ds::Field* LastMissing() const { return lastMissing_; }
    //! True when the results in the record are those of the input as it stands: the last
    //! input check found nothing missing and the pass after it ran to its end.
    bool ResultsCurrent() const { return !lastMissing_ && lastStop_.empty(); }
    //! Number of passes that ran `Calculate` (finished or stopped) since creation.
    int PassCount() const { return passCount_; }

    // ---- the range: which types can do this job ----

    //! The lookup fields whose rows make up the module's range, in the order a user picks
    //! them (empty: a module without a range).
    virtual std::vector<CandidateChoice> CandidateChoices() const { return {}; }
    //! The figures that decide between candidates.
    virtual std::vector<CandidateColumn> CandidateColumns() const { return {}; }
    //! Calculates every candidate of the range for the project with the module's own pass:
    //! each row of the first choice's list, each row its rule leaves in the next list, and so
    //! on, picked as a user picks them, the other inputs as typed. Returns them ranked
    //! (RankCandidates). The project is left exactly as it was (record, layout rows, current
    //! rows and filters of the tables, the last stop), also when the selection fails part
    //! way; bound views hear of it once, at the end.
    std::vector<Candidate> SelectCandidates(const CandidateProgress& progress = {});
    //! Picks the candidate's keys in order, as a user choosing it by hand would; a stop is
    //! raised once, after every pick.
    void UseCandidate(const Candidate& candidate);
    //! The unit code of a column's figure ("" for a plain number or a percentage).
    std::string CandidateUnit(const CandidateColumn& column) const;
    //! A column title in the current language with its unit label: "torque (Nm)".
    std::string CandidateTitle(const CandidateColumn& column) const;
    //! A figure (metric) as the column shows it in the current unit system.
    std::string CandidateFigureText(const CandidateColumn& column, double metric) const;

    // ---- reports ----

    //! The text report of the current state, Windows-1252, lines ended by CR LF.
    virtual std::string BuildTextReport() = 0;
    //! The columnar line (after the header lines when asked), lines ended by CR LF.
    virtual std::string BuildColumnarLine(bool withHeader) = 0;

    // ---- a user's actions, as the input window's controls perform them ----

    //! The user types text into the edit of a field of `cds_invoer` and leaves it.
    void EnterText(const std::string& fieldName, const std::string& text);
    //! The user types text into a column of the layout row numbered index (from 1): the
    //! grid moves to that row (its scroll rules run), edits it and stores the text. In a layout
    //! the user builds row by row, the index one past the last row appends a new row first,
    //! as the grid's insert at the end does.
    void EnterZoneText(int index, const std::string& fieldName, const std::string& text);
    //! The user picks the row with that key in the lookup box of fieldName: the list table
    //! moves to that row, then the key is written (nothing when the field already holds it).
    //! An unknown key is an error.
    void PickLookup(const std::string& fieldName, const std::string& key);
    //! The user enters the lookup box of fieldName: an empty field takes the first row.
    void EnterLookup(const std::string& fieldName);
    //! The user clicks a check box of a yes/no field into the given state.
    void ClickCheckBox(const std::string& fieldName, bool checked);

protected:
    //! A module on its template file; `notProjectKey` names the language text told when a
    //! file is not a project of this module, `layoutName` what a layout row is called in
    //! messages ("zone").
    CalcModule(std::string templateFile, std::string notProjectKey, std::string layoutName);

    // ---- set up by the module's constructor ----

    //! Adds a reference table to the list `OpenTables` reads, in order.
    void AddTable(ds::Table& table, const std::string& file, bool languageTexts = false,
                  bool filtered = false);
    //! Adds the lookup list of an input field.
    void AddLookup(LookupEntry entry);
    //! Fills `textField` of every row read with the language text of the key in `keyField`
    //! (left empty without a language service).
    void ShowKeyText(ds::Table& table, const std::string& keyField, const std::string& textField);
    //! Fills `TandenDP` of every sprocket row read with "<teeth> <text of S_TEETH_MINUS_DP> <Dp>".
    void ShowSprocketText(ds::Table& table);
    //! Names the layout rows' detail table.
    void SetLayoutRows(ds::Table& rows) { layoutRows_ = &rows; }
    //! Wraps the validation and change rules of every stored input field of a table so that
    //! a stopped pass is told once, by the outermost change, after its rules ran. Call after
    //! the rules are attached.
    void WrapFieldRules(ds::Table& table, const std::vector<std::string>& except = {});
    //! The same for one field.
    void WrapFieldRules(ds::Field& field);
    //! Runs fn as one user-level change (nested changes inside it do not tell a stop).
    template <class Fn> void AsOneChange(const Fn& fn) {
        {
            ChangeDepth depth(*this);
            fn();
        }
        FinishChange();
    }

    // ---- hooks ----

    //! True when the tables the pass reads are open (the hook does nothing otherwise).
    virtual bool ReadyToCalculate() const { return cds_invoer.isActive(); }
    //! False when the row the list of `field` stands on is no candidate for this project (a
    //! chain that cannot run the layout's curves).
    virtual bool CandidateRowAllowed(const std::string& field) {
        (void)field;
        return true;
    }
    //! The module's checks after the required fields (layout rows, pairs of fields), or null.
    virtual ds::Field* CheckModuleInput() { return nullptr; }
    //! The input check found `missing` empty: the module says so (a warning field, a locked
    //! layout).
    virtual void InputBlocked(ds::Field& missing) { (void)missing; }
    //! Before the input check of a pass: the module clears its results and fills the inputs
    //! it derives from reference rows (a width or material copied from the chosen type), so
    //! that the check sees them.
    virtual void PrepareInput() {}
    //! True for a layout of fixed rows (the belt's zones); false for a layout the user builds
    //! row by row (straights and curves), whose rows `ClearZones` deletes and to which
    //! `EnterZoneText` appends.
    virtual bool LayoutRowsFixed() const { return true; }
    //! Input fields `ResetAll` keeps as they were rather than taking the template's value.
    virtual std::vector<std::string> FieldsKeptOnReset() const { return {}; }
    //! Around a pass: switches on what only a pass needs (aggregates) and off again.
    virtual void BeginPass() {}
    virtual void EndPass() {}
    //! The project was read and the language switched: the module restores its choices
    //! (filters, selected rows) before the recomputation.
    virtual void AfterProjectRead() {}
    //! After the recomputation of a loaded project, and after a reset.
    virtual void AfterRecordReady() {}
    //! After `ClearZones` emptied the layout.
    virtual void AfterZonesCleared() {}
    //! Relabels the fields whose titles carry language texts or unit labels.
    virtual void UpdateDisplayLabels() {}
    //! The layout-row fields `ClearZones` empties (default: every stored field but `index`).
    virtual std::vector<std::string> ClearedZoneFields() const;

    // ---- for the pass ----

    [[noreturn]] void StopPass(const std::string& message) const;
    //! Stops the pass when value is not a finite number.
    void CheckFinite(double value, const std::string& what) const;
    //! Stores a finite metric value into a result field.
    void StoreResult(std::string_view name, double value) {
        StoreResultInto(Invoer(name), name, value);
    }
    template <ds::FieldNameText S> void StoreResult(ds::FieldName<S> name, double value) {
        StoreResultInto(Invoer(name), name, value);
    }
    //! Stores value, rounded half to even, into a whole-number field; a value the field cannot
    //! hold stops the pass (nothing is stored).
    void StoreWhole(std::string_view name, double value) { StoreWholeInto(Invoer(name), value); }
    template <ds::FieldNameText S> void StoreWhole(ds::FieldName<S> name, double value) {
        StoreWholeInto(Invoer(name), value);
    }
    //! The coefficient in `column` of the friction row with the lubrication code and the
    //! material's friction code (exact match); nothing when no row has that pair. A column the
    //! friction table lacks stops the pass with the text of `missingColumnKey` naming it: the
    //! reference rows do not agree with each other.
    std::optional<double>
    FrictionCoefficient(ds::Table& wrijving, const std::string& lubrication,
                        const std::string& frictionCode, const std::string& column,
                        const std::string& missingColumnKey = "S_ERR_NO_FRICTION_COLUMN");
    //! Stores the layout row being edited and runs the calculation, then edits the row again,
    //! as the layout grid does after a change of a value the pass reads. Does nothing while a
    //! row is already being stored this way or when the row is not being edited.
    void PostLayoutRowAndCalculate();
    //! True while `PostLayoutRowAndCalculate` stores a row.
    bool ZonesPosting() const { return zonesPosting_; }

    //! Counts the field changes in progress, so that a stopped pass is told once, by the
    //! outermost change, after every rule has run.
    class ChangeDepth {
    public:
        explicit ChangeDepth(CalcModule& module) : module_(module) { ++module_.changeDepth_; }
        ~ChangeDepth() { --module_.changeDepth_; }
        ChangeDepth(const ChangeDepth&) = delete;
        ChangeDepth& operator=(const ChangeDepth&) = delete;

    private:
        CalcModule& module_;
    };
    //! The message of a value outside the range of field, in the user's language and units,
    //! naming the value as the user typed it when there is one.
    std::string RangeMessage(const ds::Field& field, const std::string& typed = {}) const;

    //! Tells a stop remembered by a pass when no change is in progress any more.
    void FinishChange();
    //! Raises a remembered stop (once).
    void RaisePendingStop();
    //! Forgets a remembered stop.
    void ForgetPendingStop() { pendingStop_.clear(); }

private:
    class ProjectState;
    // The record and the rows a pass fills: what a pass (or a whole change) holds back.
    std::vector<ds::Table*> PassTables() const;
    void HoldChangeNotifications(const ds::Field& changed);
    void ReleaseChangeNotifications();
    void StoreResultInto(ds::Field& field, std::string_view name, double value);
    void StoreWholeInto(ds::Field& field, double value);
    //! The fingerprint of the user's inputs but the named fields of the record.
    std::string InputFingerprint(const std::vector<std::string>& except) const;
    struct CandidateWalk;
    void WalkCandidates(CandidateWalk& walk, std::size_t level);
    void RecordCandidate(CandidateWalk& walk);
    std::optional<double> CandidateFigure(const CandidateColumn& column) const;
    void TaalObserverTaalChange(lang::TTaalObserver& sender, lang::ITaalSubject& subject);
    ds::Field* RequiredFieldMissing();
    void ReadProjectFile(const std::string& fileName);

    std::string templateFile_;
    std::string notProjectKey_;
    std::string layoutName_;
    std::vector<TableEntry> tables_;
    std::vector<LookupEntry> lookups_;
    ds::Table* layoutRows_ = nullptr;
    common::DataDirectoryProperty dataDirectory_;

    bool calculating_ = false;
    //! A field's validation is running: a value its rule writes starts no pass, since the
    //! field validated starts one right after with both values in place.
    bool validating_ = false;
    bool loading_ = false;
    bool zonesPosting_ = false;
    std::string lastStop_;
    const ds::Field* lastMissing_ = nullptr;
    std::string pendingStop_;
    int changeDepth_ = 0;
    // What a user's change holds from its first pass to the end of its change rule (see
    // HoldChangeNotifications); none when nothing is held.
    std::unique_ptr<ds::NotificationHold> changeHold_;
    // The fields whose change rule ends a user's change (WrapFieldRules wrapped it).
    std::vector<const ds::Field*> wrappedFields_;
    int passCount_ = 0;
};

} // namespace zrn::module
