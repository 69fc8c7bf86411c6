// Which types can do this job: the module's own pass over every candidate of its range, on a
// project that is put back exactly as it was afterwards.

#include "common/TextHelpers.h"
#include "dataset/Packet.h"
#include "lang/TaalComponent.h"
#include "module/CalcModule.h"
#include "module/FieldValues.h"
#include "rtl/Format.h"
#include "rtl/ScopedFlag.h"

#include <algorithm>
#include <tuple>

namespace zrn::module {

namespace {

// Complete ranks 0, Warned 1 and Stopped 2; a value outside the three cases also ends on the final
// return and ranks with those that stop.
int OutcomeRank(CandidateOutcome outcome) {
    switch (outcome) {
    case CandidateOutcome::Complete:
        return 0;
    case CandidateOutcome::Warned:
        return 1;
    case CandidateOutcome::Stopped:
        break;
    }
    return 2;
}

// Cuts spaces, tabs, CR and LF from both ends; a text of only those characters, or an empty one,
// gives "". Example: "  a b \r\n" gives "a b".
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Splits a text at every CR or LF, trims each piece and drops the empty ones, so a CR LF pair
// gives no blank line. Example: "W1\r\n\r\n W2 " gives {"W1", "W2"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    const auto flush = [&] {
        const std::string trimmed = Trim(line);
        if (!trimmed.empty())
            lines.push_back(trimmed);
        line.clear();
    };
    for (char c : text) {
        if (c == '\r' || c == '\n')
            flush();
        else
            line += c;
    }
    // The last piece has no line end after it, so it is flushed here; without this call, a warning
    // without a trailing line end would be lost.
    flush();
    return lines;
}

// "load_table.continue_perc": the nested field and the field of its rows; "" for a plain one.
std::pair<std::string, std::string> SplitNested(const std::string& field) {
    // Only the first dot splits: "a.b.c" gives {"a", "b.c"}. A name without a dot comes back as
    // {"", name}, which callers treat as a plain field of the record.
    const std::size_t dot = field.find('.');
    if (dot == std::string::npos)
        return {{}, field};
    return {field.substr(0, dot), field.substr(dot + 1)};
}

} // namespace

// A stable sort, so candidates the comparator finds equal keep their order in the range. Example:
// Warned 80, Complete without load, Complete 95, Complete 60 are ranked as Complete 60, Complete
// 95, Complete without load, Warned 80.
void RankCandidates(std::vector<Candidate>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         const int ra = OutcomeRank(a.outcome);
                         const int rb = OutcomeRank(b.outcome);
                         if (ra != rb)
                             return ra < rb;
                         // Those that stop keep the order of the range.
                         if (a.outcome == CandidateOutcome::Stopped)
                             return false;
                         // When exactly one of the two has a load, that one comes first.
                         if (a.load.has_value() != b.load.has_value())
                             return a.load.has_value();
                         // When both lack a load, this is false both ways, so they count as equal.
                         return a.load.has_value() && *a.load < *b.load;
                     });
}

// ---- the project as it was ----

//! Everything a selection may change and puts back: the record with its nested rows, the
//! required and read-only flags of their fields, the cursors and edit state of the nested
//! rows, the filters and current rows of the reference tables, and the last stop.
class CalcModule::ProjectState {
public:
    // The flags and the nested cursors are taken while the record may still be in edit. The
    // snapshot is taken only after that edit has ended. The record is put back into edit at the
    // end, keeping the rule that the record stays in edit.
    explicit ProjectState(CalcModule& module) : m_(module) {
        ds::Table& record = m_.cds_invoer;
        // The layout grid's row and state before the record's post ends its edit.
        TakeFlags(record);
        for (int i = 0; i < record.fieldCount(); ++i) {
            ds::Field& f = record.field(i);
            if (f.type() != ds::FieldType::Nested)
                continue;
            ds::Table& rows = f.nestedTable();
            TakeFlags(rows);
            // A closed nested table is stored with row 0, which Restore never moves to.
            nested_.push_back(
                {&rows, rows.isActive() ? rows.recNo() : 0, rows.readOnly(), rows.isEditing()});
        }
        if (record.isEditing())
            PostIncomplete(record);
        snapshot_ = ds::SaveToBinary(record);
        // Skips null or closed tables. It also skips a table already taken, so a table that is
        // both a reference table and a lookup list is stored once.
        const auto take = [this](ds::Table* table) {
            if (!table || !table->isActive())
                return;
            for (const ListState& known : lists_)
                if (known.table == table)
                    return;
            lists_.push_back({table, table->filter(), table->filterValues(), table->filtered(),
                              table->bookmark()});
        };
        for (const TableEntry& entry : m_.tables_)
            take(entry.table);
        for (const LookupEntry& lookup : m_.lookups_)
            take(lookup.list);
        // The last stop and a remembered stop are kept, because every pick during the selection
        // overwrites them.
        lastStop_ = m_.lastStop_;
        pendingStop_ = m_.pendingStop_;
        record.edit();
    }

    // Runs when Finish was never reached, as when a pick or the progress callback threw. Restore's
    // own failure is swallowed here: a throw out of a destructor during unwinding would end the
    // program.
    ~ProjectState() {
        if (finished_)
            return;
        try {
            Restore();
        } catch (...) {
            // The failure that ended the selection is the one the caller hears of.
        }
    }

    ProjectState(const ProjectState&) = delete;
    ProjectState& operator=(const ProjectState&) = delete;

    //! Puts the project back as it was taken.
    void Restore() {
        {
            // With the change depth raised, a stop of the recomputation below is not told here.
            // The pending stop is overwritten by the saved one at the end.
            ChangeDepth depth(m_);
            // Loading() reports true while the project is put back, as it does during LoadProject.
            rtl::ScopedFlag loading(m_.loading_);
            ds::Table& record = m_.cds_invoer;
            // Closing before loading replaces the record with the snapshot, nested rows included.
            // The steps after it follow the order a project load takes: restore choices, position
            // lookups, edit, recompute.
            record.close();
            ds::LoadFromBinary(record, snapshot_);
            m_.AfterProjectRead();
            m_.PositionLookupRows();
            record.edit();
            m_.cds_invoerCalcFields();
            m_.AfterRecordReady();
        }
        // The flags are set after the recomputation, so any flag the module's hooks changed during
        // it ends as it was saved.
        for (const auto& [field, required, readOnly] : flags_) {
            field->setRequired(required);
            field->setReadOnly(readOnly);
        }
        for (const NestedState& state : nested_) {
            ds::Table& rows = *state.table;
            if (!rows.isActive())
                continue;
            rows.setReadOnly(false);
            // The cursor moves only to a row that still exists. Example: a saved row 5 with 3 rows
            // now leaves the cursor where it is.
            if (state.recNo > 0 && state.recNo <= rows.recordCount() && rows.recNo() != state.recNo)
                rows.setRecNo(state.recNo);
            rows.setReadOnly(state.readOnly);
            // Edit is resumed only for a table that was editing, is writable and has rows.
            if (state.editing && !state.readOnly && !rows.isEmpty())
                rows.edit();
        }
        for (ListState& list : lists_) {
            ds::Table& table = *list.table;
            // The filter is set only when its text or its values differ. An empty value list uses
            // the one-argument form.
            if (table.filter() != list.filter || table.filterValues() != list.values) {
                if (list.values.empty())
                    table.setFilter(list.filter);
                else
                    table.setFilter(list.filter, list.values);
            }
            if (table.filtered() != list.filtered)
                table.setFiltered(list.filtered);
            // The current row is restored only from a set bookmark the table still accepts.
            if (list.current.isSet() && table.bookmarkValid(list.current))
                table.gotoBookmark(list.current);
        }
        m_.lastStop_ = lastStop_;
        m_.pendingStop_ = pendingStop_;
    }

    //! Puts the project back for good; a failure now reaches the caller.
    void Finish() {
        // Set before Restore, so a Restore that throws is not repeated by the destructor, and its
        // failure reaches the caller.
        finished_ = true;
        Restore();
    }

private:
    struct NestedState {
        ds::Table* table;
        int recNo;
        bool readOnly;
        bool editing;
    };
    struct ListState {
        ds::Table* table;
        std::string filter;
        std::vector<ds::Value> values;
        bool filtered;
        ds::Bookmark current;
    };

    // Nested fields are skipped: the fields of their rows are taken by the constructor's own call
    // on each nested table.
    void TakeFlags(ds::Table& table) {
        for (int i = 0; i < table.fieldCount(); ++i) {
            ds::Field& f = table.field(i);
            if (f.type() != ds::FieldType::Nested)
                flags_.emplace_back(&f, f.required(), f.readOnly());
        }
    }

    CalcModule& m_;
    std::string snapshot_;
    // Per field: the field, its required flag and its read-only flag.
    std::vector<std::tuple<ds::Field*, bool, bool>> flags_;
    std::vector<NestedState> nested_;
    std::vector<ListState> lists_;
    std::string lastStop_;
    std::string pendingStop_;
    bool finished_ = false;
};

// ---- the walk over the range ----

struct CalcModule::CandidateWalk {
    std::vector<CandidateChoice> choices;
    std::vector<CandidateColumn> columns;
    // These fields are left out of the fingerprint, since they change with every candidate.
    std::vector<std::string> choiceFields;
    ProjectState* state = nullptr;
    std::string baseline; //!< the other inputs as the user typed them
    // The key and list text picked so far, one per level down to the current one.
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    std::vector<Candidate> found;
    CandidateProgress progress;
};

// Without choices or an open record, this returns an empty list at once and touches nothing.
std::vector<Candidate> CalcModule::SelectCandidates(const CandidateProgress& progress) {
    CandidateWalk walk;
    walk.choices = CandidateChoices();
    if (walk.choices.empty() || !cds_invoer.isActive())
        return {};
    walk.columns = CandidateColumns();
    for (const CandidateChoice& choice : walk.choices)
        walk.choiceFields.push_back(choice.field);
    walk.progress = progress;

    // Bound views hear of the selection once, when the project is back as it was.
    std::vector<ds::Table*> held{&cds_invoer};
    for (int i = 0; i < cds_invoer.fieldCount(); ++i)
        if (cds_invoer.field(i).type() == ds::FieldType::Nested)
            held.push_back(&cds_invoer.field(i).nestedTable());
    for (const TableEntry& entry : tables_)
        if (entry.table)
            held.push_back(entry.table);
    for (const LookupEntry& lookup : lookups_)
        if (lookup.list)
            held.push_back(lookup.list);
    // Declared before the project state, so on any exit the state is destroyed first, putting the
    // project back. Only then does the hold release the notifications.
    ds::NotificationHold hold(std::move(held));

    ProjectState state(*this);
    walk.state = &state;
    // Taken after the state was captured: the inputs as typed, without the choice fields.
    walk.baseline = InputFingerprint(walk.choiceFields);
    {
        // The picks tell no stop: each candidate's outcome is read from the record.
        ChangeDepth depth(*this);
        WalkCandidates(walk, 0);
    }
    // The project is put back before ranking. A failure to restore reaches the caller instead of
    // the candidates.
    state.Finish();
    RankCandidates(walk.found);
    return std::move(walk.found);
}

// Recurses once per choice. At the depth equal to the number of choices, the keys picked on the
// way make one candidate.
void CalcModule::WalkCandidates(CandidateWalk& walk, std::size_t level) {
    if (level == walk.choices.size()) {
        RecordCandidate(walk);
        return;
    }
    const std::string& field = walk.choices[level].field;
    const LookupEntry* lookup = FindLookup(field);
    if (!lookup || !lookup->list)
        throw Error("Field '" + field + "' has no lookup list");
    ds::Table& list = *lookup->list;
    // The rows the list offers now: its filter follows the choices made before it.
    std::vector<std::pair<std::string, std::string>> rows;
    if (list.isActive()) {
        const ds::Field& key = list.fieldByName(lookup->keyField);
        const ds::Field& text = list.fieldByName(lookup->listField);
        for (int pos = 0; pos < list.recordCount(); ++pos) {
            // While the peek lives, the list's fields read row pos, so the key, the text and
            // CandidateRowAllowed all see that row.
            ds::RowPeek peek = list.peekRow(pos);
            if (CandidateRowAllowed(field))
                rows.emplace_back(key.asString(), text.asString());
        }
    }
    const int total = static_cast<int>(rows.size());
    // Progress counts only rows of the first list. Example: 4 belt types report (0,4), then (1,4)
    // up to (4,4). A callback that throws ends the selection through the state's destructor.
    if (level == 0 && walk.progress)
        walk.progress(0, total);
    // A later list with no rows still gives one candidate, with "" for each remaining key.
    // Example: 3 choices, empty at level 1, give keys {"T1", "", ""}. An empty first list gives no
    // candidates.
    if (rows.empty() && level > 0) {
        // Nothing fits the earlier choices: the candidate is told as one that cannot be built.
        for (std::size_t rest = level; rest < walk.choices.size(); ++rest) {
            walk.keys.emplace_back();
            walk.texts.emplace_back();
        }
        RecordCandidate(walk);
        // Shrinks the path back to this level, so the next sibling starts from the same prefix.
        walk.keys.resize(level);
        walk.texts.resize(level);
        return;
    }
    int done = 0;
    for (const auto& [key, text] : rows) {
        // A stop during a pick is not an error of the selection; RecordCandidate reads the outcome
        // from the record.
        try {
            PickLookup(field, key);
        } catch (const CalculationStopped&) {
            // Read from the record with the candidate's outcome.
        }
        walk.keys.push_back(key);
        walk.texts.push_back(text);
        WalkCandidates(walk, level + 1);
        // Only the path is undone. The pick itself stays until the next row's pick overwrites it.
        walk.keys.pop_back();
        walk.texts.pop_back();
        if (level == 0 && walk.progress)
            walk.progress(++done, total);
    }
}

void CalcModule::RecordCandidate(CandidateWalk& walk) {
    // A rule of an earlier candidate may have changed another input (a width the belt type
    // does not allow): this candidate is then calculated again from the project as typed.
    if (InputFingerprint(walk.choiceFields) != walk.baseline) {
        walk.state->Restore();
        ChangeDepth depth(*this);
        // Empty keys mark lists that had no rows, so there is nothing to pick for them.
        for (std::size_t i = 0; i < walk.keys.size(); ++i) {
            if (walk.keys[i].empty())
                continue;
            try {
                PickLookup(walk.choices[i].field, walk.keys[i]);
            } catch (const CalculationStopped&) {
            }
        }
    }

    Candidate candidate;
    candidate.keys = walk.keys;
    candidate.texts = walk.texts;
    // Missing input comes first and gives Stopped with a reason. The reason is the module's input
    // warning text when there is one. Otherwise it is "needs" with the choice's title when the
    // missing field is a choice. Failing both, it uses the field's label, or its name when the
    // label is empty.
    if (ds::Field* missing = CheckInput()) {
        candidate.outcome = CandidateOutcome::Stopped;
        if (const std::string warning = InputWarningField(); !warning.empty())
            candidate.reason = Trim(Invoer(warning).asString());
        for (const CandidateChoice& choice : walk.choices)
            if (candidate.reason.empty() && choice.field == missing->name())
                candidate.reason = rtl::Format(Text("S_CANDIDATE_NEEDS"), {Text(choice.titleKey)});
        if (candidate.reason.empty()) {
            const std::string label = missing->displayLabel();
            candidate.reason =
                rtl::Format(Text("S_CANDIDATE_NEEDS"), {label.empty() ? missing->name() : label});
        }
        // The figures are filled with none for every column, so their count matches the columns in
        // every outcome.
        candidate.figures.assign(walk.columns.size(), std::nullopt);
    } else if (!LastStop().empty()) {
        candidate.outcome = CandidateOutcome::Stopped;
        candidate.reason = Trim(LastStop());
        candidate.figures.assign(walk.columns.size(), std::nullopt);
    } else {
        // The pass ran to its end: each non-empty line of the warning field is one warning, and
        // none means Complete.
        candidate.warnings = Lines(Invoer(WarningField()).asString());
        candidate.outcome =
            candidate.warnings.empty() ? CandidateOutcome::Complete : CandidateOutcome::Warned;
        for (const CandidateColumn& column : walk.columns) {
            const std::optional<double> figure = CandidateFigure(column);
            candidate.figures.push_back(figure);
            // The load is the highest figure among the load columns that have one. Example: loads
            // 72 and 88 give 88.
            if (column.load && figure && (!candidate.load || *figure > *candidate.load))
                candidate.load = figure;
        }
    }
    walk.found.push_back(std::move(candidate));
}

void CalcModule::UseCandidate(const Candidate& candidate) {
    const std::vector<CandidateChoice> choices = CandidateChoices();
    // The keys must match the choices one for one, since key i is picked into choice i's field.
    if (candidate.keys.size() != choices.size())
        throw Error("The candidate does not belong to this module's range");
    // As one change, a stop from any pick is raised once, after the last pick.
    AsOneChange([&] {
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (!candidate.keys[i].empty())
                PickLookup(choices[i].field, candidate.keys[i]);
    });
}

// ---- figures ----

std::optional<double> CalcModule::CandidateFigure(const CandidateColumn& column) const {
    // A plain field gives none when empty, else its metric value. A nested field gives the highest
    // non-empty value over its rows. Example: 40, empty, 65 give 65. No rows, or only empty ones,
    // give none.
    const auto [nested, name] = SplitNested(column.field);
    if (nested.empty()) {
        const ds::Field& f = Invoer(name);
        if (f.isNull())
            return std::nullopt;
        return MetricOf(f);
    }
    ds::Table& rows = Invoer(nested).nestedTable();
    const ds::Field& f = rows.fieldByName(name);
    std::optional<double> highest;
    for (int pos = 0; pos < rows.recordCount(); ++pos) {
        ds::RowPeek peek = rows.peekRow(pos);
        if (!f.isNull() && (!highest || MetricOf(f) > *highest))
            highest = MetricOf(f);
    }
    return highest;
}

std::string CalcModule::CandidateUnit(const CandidateColumn& column) const {
    const auto [nested, name] = SplitNested(column.field);
    const ds::Field& f =
        nested.empty() ? Invoer(name) : Invoer(nested).nestedTable().fieldByName(name);
    // Only a unit-converting field has a unit code; any other field gives "".
    const auto* metric = dynamic_cast<const lang::TMetricField*>(&f);
    return metric ? metric->EenhCode() : std::string();
}

std::string CalcModule::CandidateTitle(const CandidateColumn& column) const {
    std::string title = common::CapitalizeFirst(Text(column.titleKey));
    // A load column is titled with " (%)" and never a unit label.
    if (column.load)
        return title + " (%)";
    if (const std::string unit = CandidateUnit(column); !unit.empty())
        title += " (" + UnitLabel(unit) + ")";
    return title;
}

std::string CalcModule::CandidateFigureText(const CandidateColumn& column, double metric) const {
    // A load is shown with no decimals and is never converted.
    if (column.load)
        return rtl::FormatFloat("0", metric);
    const std::string unit = CandidateUnit(column);
    double shown = metric;
    lang::TTaalComponent* service = TaalComponent();
    // The value is converted only with a language service in imperial units and a unit code;
    // otherwise the metric value is shown.
    if (service && !unit.empty() && service->Eenheid() == lang::ehImperial)
        shown = service->ToImperial(unit, metric);
    const auto [nested, name] = SplitNested(column.field);
    const ds::Field& f =
        nested.empty() ? Invoer(name) : Invoer(nested).nestedTable().fieldByName(name);
    // The format the results window shows the field with, which follows the unit system.
    const std::string& format = f.displayFormat();
    // A field without a display format is shown with "0.##": up to two decimals.
    return rtl::FormatFloat(format.empty() ? std::string("0.##") : format, shown);
}

} // namespace zrn::module
