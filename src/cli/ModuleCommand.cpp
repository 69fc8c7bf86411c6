// zrncalc MODULE [--data DIR] [--taal DIR] [--lang CODE] [--units metric|imperial]
//              [--project FILE] [--set FIELD=TEXT]... [--zone INDEX:FIELD=TEXT]...
//              (--json | --report | --columnar [--header]) [--save FILE] [--rtf FILE]
// zrncalc MODULE ... --candidates [--json] [--top N]
//
// Replays a session of a calculation module without windows. The data module is wired to a
// language service as the module's input window wires it, starts from the template (or the project
// given), and every
// --set and --zone is applied in the order given, as a user typing into the bound control or
// picking a row of a lookup box: the text goes through the field's text entry in the current
// unit system, so validation, the calculation and every rule run as they do in the window.

#include "cli/ModuleCommand.h"

#include "cli/CommandRegistry.h"
#include "common/TableFileNames.h"
#include "common/TextHelpers.h"
#include "dataset/Field.h"
#include "dataset/Table.h"
#include "lang/MetricField.h"
#include "lang/TaalComponent.h"
#include "module/CalcModule.h"
#include "module/ReportFile.h"
#include "rtl/Cp1252.h"
#include "rtl/Error.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace zrn::cli {
namespace {

using json = nlohmann::ordered_json;

// Filled by the options bound in AddModuleCommand and read once by RunModule; it is shared with
// the callback so that it outlives the function that binds it.
struct ModuleOptions {
    std::string data;
    std::string taal;
    std::string lang;
    std::string units;
    std::string project;
    std::string save;
    std::string rtf;
    bool json = false;
    bool report = false;
    bool columnar = false;
    bool header = false;
    bool candidates = false;
    // Zero means no limit, because the list is cut only for a positive count.
    int top = 0;
};

//! One --set (a field of the record) or --zone (a field of a layout row), as given.
struct Edit {
    // True for --zone; the text is kept exactly as written and parsed only when it is applied.
    bool zone = false;
    std::string given;
};

// A directory or file given on the command line is meant from where the user stands; an
// empty one keeps the program's own beside the executable.
std::string FromHere(const std::string& path, const char* fallback) {
    // An empty path gives the fallback unchanged and relative, for example "data". Any other path
    // is made absolute against the current directory. The project, save and report paths use an
    // empty fallback and are only passed when given.
    return path.empty() ? std::string(fallback) : std::filesystem::absolute(path).string();
}

std::string Lower(std::string text) {
    // Only ASCII capitals are folded; every other byte, including those of accented letters, stays
    // as it is.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The accepted words match in any case, so "YES" gives true and "0" gives false. Any other text
// throws an error that names the check box.
bool ParseYesNo(const std::string& name, const std::string& text) {
    const std::string t = Lower(text);
    if (t == "true" || t == "yes" || t == "1")
        return true;
    if (t == "false" || t == "no" || t == "0")
        return false;
    throw Error("'" + text + "' is not a value of the check box " + name + " (true or false)");
}

// FIELD=TEXT; the text may itself hold "=".
std::pair<std::string, std::string> SplitAssignment(const std::string& given, const char* what) {
    // The split is at the first "=", so "a=b=c" gives the field "a" and the text "b=c". A missing
    // "=" or an empty name such as "=5" throws, while an empty text such as "x=" is allowed.
    const std::size_t eq = given.find('=');
    if (eq == std::string::npos || eq == 0)
        throw Error(std::string("expected ") + what + ", got '" + given + "'");
    return {given.substr(0, eq), given.substr(eq + 1)};
}

void ApplySet(module::CalcModule& module, const std::string& given) {
    const auto [name, text] = SplitAssignment(given, "--set FIELD=TEXT");
    const ds::Field& field = module.Invoer(name);
    // A lookup field with text is picked by that key, as in a lookup box. With empty text it goes
    // through text entry instead. Booleans are clicked as check boxes, and every other field is
    // typed into.
    if (module.LookupTable(name) && !text.empty())
        module.PickLookup(name, text);
    else if (field.type() == ds::FieldType::Boolean)
        module.ClickCheckBox(name, ParseYesNo(name, text));
    else
        module.EnterText(name, text);
}

void ApplyZone(module::CalcModule& module, const std::string& given) {
    // The row number is whatever comes before the first colon, so the text after the "=" may
    // itself hold colons. For example, "3:x=1:2" gives row 3, field x and text "1:2".
    const std::size_t colon = given.find(':');
    if (colon == std::string::npos)
        throw Error("expected --zone INDEX:FIELD=TEXT, got '" + given + "'");
    int index = 0;
    try {
        std::size_t used = 0;
        index = std::stoi(given.substr(0, colon), &used);
        // std::stoi stops at the first character that is not a digit, so "3a" would otherwise pass
        // as 3. Comparing the characters used with the colon's position rejects it; an empty or
        // out-of-range number also throws and is reported.
        if (used != colon)
            throw std::invalid_argument("index");
    } catch (const std::exception&) {
        throw Error("'" + given.substr(0, colon) + "' is not a row number");
    }
    const auto [name, text] = SplitAssignment(given.substr(colon + 1), "--zone INDEX:FIELD=TEXT");
    module.EnterZoneText(index, name, text);
}

// The --set and --zone options in the order the user wrote them, interleaved.
std::vector<Edit> EditsInOrder(const CLI::App& cmd, const CLI::Option* set,
                               const CLI::Option* zone) {
    std::vector<Edit> edits;
    std::size_t sets = 0;
    std::size_t zones = 0;
    // parse_order lists each occurrence of each option in command-line order. Every --set or
    // --zone occurrence takes the next unread result of its option, which interleaves the two
    // lists. The sets and zones vectors are not read here; the results come from the options
    // themselves.
    for (const CLI::Option* opt : cmd.parse_order()) {
        if (opt == set && sets < set->results().size())
            edits.push_back({false, set->results()[sets++]});
        else if (opt == zone && zones < zone->results().size())
            edits.push_back({true, zone->results()[zones++]});
    }
    // Every result of both options must have been matched to an occurrence; otherwise the order is
    // unknown and the run fails.
    if (sets != set->results().size() || zones != zone->results().size())
        throw Error("the order of the --set and --zone options could not be read");
    return edits;
}

// A pass that stopped is not a refused value: the value is stored and the message is what
// the window would show. The session goes on.
template <class Fn> void TellStoppedPass(const Fn& action) {
    // Only a stopped pass is caught and written to standard error as a warning. Any other
    // exception reaches the command's callback and ends the run with status 1.
    try {
        action();
    } catch (const module::CalculationStopped& stopped) {
        std::cerr << "warning: " << stopped.what() << '\n';
    }
}

// ---- JSON of the record ----

json StoredValue(const ds::Field& field) {
    // A null field gives JSON null. A metric float gives its metric value whatever the unit
    // system, an integer or boolean gives its native type, and every other type gives its text.
    if (field.isNull())
        return nullptr;
    switch (field.type()) {
    case ds::FieldType::Float:
        if (const auto* metric = dynamic_cast<const lang::TMetricField*>(&field))
            return metric->MetricValue();
        return field.asFloat();
    case ds::FieldType::Integer:
        return field.asInteger();
    case ds::FieldType::Boolean:
        return field.asBoolean();
    default:
        return field.asString();
    }
}

json RowFields(const ds::Table& table) {
    json row = json::object();
    for (int i = 0; i < table.fieldCount(); ++i) {
        const ds::Field& field = table.field(i);
        // Only stored fields are written; nested fields are skipped here because RecordJson writes
        // each one under its own name.
        if (field.isStored() && field.type() != ds::FieldType::Nested)
            row[field.name()] = StoredValue(field);
    }
    return row;
}

json Rows(ds::Table& table) {
    json rows = json::array();
    // A closed table gives an empty array.
    if (!table.isActive())
        return rows;
    for (int pos = 0; pos < table.recordCount(); ++pos) {
        // RowFields reads the table's current fields, so each row is read while its peek is held.
        auto peek = table.peekRow(pos);
        rows.push_back(RowFields(table));
    }
    return rows;
}

json RecordJson(module::CalcModule& module) {
    // The input is checked before the record is written; a null result means nothing blocks the
    // calculation.
    const ds::Field* blocking = module.CheckInput();
    json out;
    out["record"] = RowFields(module.cds_invoer);
    // Every nested table of the record by its field's name (layout rows, load rows, ...).
    for (int i = 0; i < module.cds_invoer.fieldCount(); ++i) {
        ds::Field& field = module.cds_invoer.field(i);
        if (field.type() == ds::FieldType::Nested)
            out[field.name()] = Rows(field.nestedTable());
    }
    // A blocking field in a nested table is named "nested.field", using the nested field's name. A
    // field of the record itself is named alone.
    if (!blocking)
        out["blocking_field"] = nullptr;
    else if (const std::string nested = module.NestedFieldName(*blocking->table()); !nested.empty())
        out["blocking_field"] = nested + "." + blocking->name();
    else
        out["blocking_field"] = blocking->name();
    // Written only when the module names a warning field.
    if (const std::string warning = module.InputWarningField(); !warning.empty())
        out["input_warning"] = module.Invoer(warning).asString();
    return out;
}

// ---- the range ----

std::string CandidateResult(const module::CalcModule& module, module::CandidateOutcome outcome) {
    // Stopped, and any value not listed, falls through to the stopped text.
    switch (outcome) {
    case module::CandidateOutcome::Complete:
        return module.Text("S_CANDIDATE_COMPLETE");
    case module::CandidateOutcome::Warned:
        return module.Text("S_CANDIDATE_WARNED");
    case module::CandidateOutcome::Stopped:
        break;
    }
    return module.Text("S_CANDIDATE_STOPPED");
}

std::string CandidateRemarks(const module::Candidate& candidate) {
    // A stopped candidate shows its reason. Any other candidate shows its warnings joined by
    // single spaces, or nothing when it has none.
    if (candidate.outcome == module::CandidateOutcome::Stopped)
        return candidate.reason;
    std::string remarks;
    for (const std::string& warning : candidate.warnings)
        remarks += (remarks.empty() ? "" : " ") + warning;
    return remarks;
}

// The figures stored metric, as in the record's JSON; the unit codes say which.
json CandidatesJson(module::CalcModule& module, const std::vector<module::Candidate>& list) {
    const std::vector<module::CandidateChoice> choices = module.CandidateChoices();
    const std::vector<module::CandidateColumn> columns = module.CandidateColumns();
    json out = json::array();
    // Ranks count from 1. Each choice gives the key and text stored at the same index as in
    // CandidateChoices. A missing figure becomes null, and a load column gets the unit "%".
    for (std::size_t rank = 0; rank < list.size(); ++rank) {
        const module::Candidate& c = list[rank];
        json item;
        item["rank"] = rank + 1;
        json choice = json::object();
        for (std::size_t i = 0; i < choices.size(); ++i)
            choice[choices[i].field] = {{"key", c.keys[i]}, {"text", c.texts[i]}};
        item["choice"] = choice;
        item["outcome"] = c.outcome == module::CandidateOutcome::Complete ? "complete"
                          : c.outcome == module::CandidateOutcome::Warned ? "warnings"
                                                                          : "stopped";
        json figures = json::object();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::optional<double>& figure = c.figures[i];
            const std::string unit = columns[i].load ? "%" : module.CandidateUnit(columns[i]);
            figures[columns[i].field] = {{"value", figure ? json(*figure) : json(nullptr)},
                                         {"unit", unit}};
        }
        item["figures"] = figures;
        item["load"] = c.load ? json(*c.load) : json(nullptr);
        item["warnings"] = c.warnings;
        item["reason"] = c.reason;
        out.push_back(item);
    }
    return out;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx); "é", two bytes, counts as
// one. Every character is taken to be one column wide.
std::size_t Width(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The ranked list as a table in the current language and unit system.
void PrintCandidates(module::CalcModule& module, const std::vector<module::Candidate>& list) {
    const std::vector<module::CandidateChoice> choices = module.CandidateChoices();
    const std::vector<module::CandidateColumn> columns = module.CandidateColumns();
    std::vector<std::string> titles{"#"};
    for (const module::CandidateChoice& choice : choices)
        titles.push_back(common::CapitalizeFirst(module.Text(choice.titleKey)));
    titles.push_back(common::CapitalizeFirst(module.Text("S_CANDIDATE_RESULT")));
    for (const module::CandidateColumn& column : columns)
        titles.push_back(module.CandidateTitle(column));
    titles.push_back(module.Text("S_REMARKS"));
    // The columns are "#", one per choice, the result, the figures and the remarks. With two
    // choices the result is column 3 and the figures start at column 4.
    const std::size_t firstFigure = 2 + choices.size();

    std::vector<std::vector<std::string>> rows;
    for (std::size_t rank = 0; rank < list.size(); ++rank) {
        const module::Candidate& c = list[rank];
        std::vector<std::string> row{std::to_string(rank + 1)};
        for (const std::string& key : c.keys)
            row.push_back(key.empty() ? "-" : key);
        row.push_back(CandidateResult(module, c.outcome));
        for (std::size_t i = 0; i < columns.size(); ++i)
            row.push_back(c.figures[i] ? module.CandidateFigureText(columns[i], *c.figures[i])
                                       : "-");
        row.push_back(CandidateRemarks(c));
        rows.push_back(std::move(row));
    }
    std::vector<std::size_t> widths(titles.size());
    // Each column is as wide as its widest title or cell.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        widths[i] = Width(titles[i]);
        for (const auto& row : rows)
            widths[i] = std::max(widths[i], Width(row[i]));
    }
    const auto print = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string pad(widths[i] - Width(cells[i]), ' ');
            // The rank and figure columns are right-aligned and the others left-aligned. The last
            // column, the remarks, is never padded, and any trailing spaces are cut from the line.
            const bool number = i == 0 || (i >= firstFigure && i + 1 < cells.size());
            if (i > 0)
                line += "  ";
            if (i + 1 == cells.size())
                line += cells[i];
            else
                line += number ? pad + cells[i] : cells[i] + pad;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        std::cout << line << '\n';
    };
    print(titles);
    for (const auto& row : rows)
        print(row);
}

// Report text on standard output: UTF-8, one line per line.
void PrintReport(const std::string& report) {
    // The report is converted from Windows-1252 to UTF-8. A CR followed by LF is dropped so each
    // line ends in LF alone, while a lone CR is kept.
    std::string text = rtl::Cp1252ToUtf8(report);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    std::cout << out;
}

// ---- the session ----

void RunModule(const ModuleCommand& command, const ModuleOptions& options,
               const std::vector<Edit>& edits) {
    // The candidate list may be shown alone or with --json. Otherwise the three output flags are
    // summed as integers and exactly one must be set.
    if (options.candidates) {
        if (options.report || options.columnar)
            throw Error("--candidates shows the ranked list: give it alone or with --json");
    } else if (options.json + options.report + options.columnar != 1) {
        throw Error("give exactly one of --json, --report and --columnar");
    }

    // As the main window builds its service: English until the directory is read.
    lang::TTaalComponent service;
    service.SetLoading(true);
    service.SetTaal("engels");
    service.SetLoading(false);
    service.SetTaalDirectory(FromHere(options.taal, "taal"));

    const std::unique_ptr<module::CalcModule> owned = command.create();
    module::CalcModule& module = *owned;
    // The data directory is set before the language service is attached and notified.
    module.SetDataDirectory(FromHere(options.data, "data"));
    module.SetTaalComponent(&service);
    lang::TaalNotify(service);

    // The project is loaded before --lang and --units are applied, so the edits that follow are
    // typed in the chosen language and unit system.
    if (!options.project.empty())
        TellStoppedPass([&] { module.LoadProject(FromHere(options.project, "")); });
    if (!options.lang.empty()) {
        // The language code must have a file in the language directory, matched without regard to
        // case, before it is switched to.
        if (!common::FindFileIgnoringCase(service.TaalDirectory() + options.lang + ".xml"))
            throw Error("There is no language file for '" + options.lang + "'");
        service.SetTaal(options.lang);
    }
    if (!options.units.empty())
        service.SetEenheid(options.units == "imperial" ? lang::ehImperial : lang::ehMetrisch);

    // Each edit is wrapped on its own, so a stopped pass on one edit does not skip the edits after
    // it.
    for (const Edit& edit : edits)
        TellStoppedPass([&] {
            if (edit.zone)
                ApplyZone(module, edit.given);
            else
                ApplySet(module, edit.given);
        });

    // The project and report file are written after all edits and before the chosen output is
    // printed.
    if (!options.save.empty())
        module.SaveProject(FromHere(options.save, ""));
    if (!options.rtf.empty())
        module::SaveTextReport(module, FromHere(options.rtf, ""));

    if (options.candidates) {
        std::vector<module::Candidate> list = module.SelectCandidates();
        // The list is cut only when --top is positive and shorter than the list.
        if (options.top > 0 && list.size() > static_cast<std::size_t>(options.top))
            list.resize(static_cast<std::size_t>(options.top));
        if (options.json)
            std::cout << CandidatesJson(module, list).dump(2) << '\n';
        else
            PrintCandidates(module, list);
    } else if (options.json) {
        std::cout << RecordJson(module).dump(2) << '\n';
    } else if (options.report) {
        PrintReport(module.BuildTextReport());
    } else {
        PrintReport(module.BuildColumnarLine(options.header));
    }
}

} // namespace

void AddModuleCommand(CLI::App& app, const ModuleCommand& command) {
    // The options and both result vectors are held by shared pointers, because the callback runs
    // after this function has returned and still needs them.
    auto options = std::make_shared<ModuleOptions>();
    auto sets = std::make_shared<std::vector<std::string>>();
    auto zones = std::make_shared<std::vector<std::string>>();
    CLI::App* cmd = app.add_subcommand(command.name, command.description);
    cmd->add_option("--data", options->data, "Data directory (default: data beside the program)");
    cmd->add_option("--taal", options->taal,
                    "Language directory (default: taal beside the program)");
    cmd->add_option("--lang", options->lang,
                    "Language to switch to before the edits (engels, ...)");
    cmd->add_option("--units", options->units, "Unit system to switch to before the edits")
        ->check(CLI::IsMember({"metric", "imperial"}));
    cmd->add_option("--project", options->project, "Project file to load instead of the template");
    CLI::Option* set = cmd->add_option("--set", *sets,
                                       "FIELD=TEXT: type TEXT into a field, or pick the row with "
                                       "that key in a lookup field");
    CLI::Option* zone =
        cmd->add_option("--zone", *zones, "INDEX:FIELD=TEXT: type TEXT into " + command.layoutRow);
    cmd->add_flag("--json", options->json, "Show the record and its nested rows as JSON");
    cmd->add_flag("--report", options->report, "Show the text report");
    CLI::Option* columnar =
        cmd->add_flag("--columnar", options->columnar, "Show the columnar line");
    cmd->add_flag("--header", options->header, "With --columnar: the header lines first")
        ->needs(columnar);
    CLI::Option* candidates = cmd->add_flag(
        "--candidates", options->candidates,
        "Calculate every type of the module's range for the project and show them ranked "
        "(a table, or JSON with --json)");
    // --top must be positive and is accepted only together with --candidates.
    cmd->add_option("--top", options->top, "With --candidates: show only the first N")
        ->check(CLI::PositiveNumber)
        ->needs(candidates);
    cmd->add_option("--save", options->save, "Save the project to this file");
    cmd->add_option("--rtf", options->rtf, "Write the text report to this report file");
    // The option objects write into sets and zones, so the callback keeps them alive.
    cmd->callback([command, options, sets, zones, cmd, set, zone] {
        try {
            RunModule(command, *options, EditsInOrder(*cmd, set, zone));
            // The exit status is 0 on success. Any std::exception, including the input errors
            // raised above, is printed after "error:" and sets the status to 1.
            ExitStatus() = 0;
        } catch (const std::exception& e) {
            std::cerr << "error: " << e.what() << '\n';
            ExitStatus() = 1;
        }
    });
}

} // namespace zrn::cli
