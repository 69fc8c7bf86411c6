#include "module/CalcModule.h"

#include "common/Algemeen.h"
#include "common/TableFileNames.h"
#include "dataset/DataSource.h"
#include "dataset/Packet.h"
#include "dataset/TextUtil.h"
#include "lang/TaalComponent.h"
#include "lang/TaalMessage.h"
#include "module/FieldValues.h"
#include "rtl/Format.h"
#include "rtl/ScopedFlag.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

namespace zrn::module {

namespace {

constexpr const char* kBeyondReach =
    "The input leads to a value too large to calculate with. Check the input values.";

template <class Fn> void ForEachMetricField(ds::Table& table, const Fn& fn) {
    for (int i = 0; i < table.fieldCount(); ++i) {
        ds::Field& f = table.field(i);
        if (f.type() == ds::FieldType::Nested)
            ForEachMetricField(f.nestedTable(), fn);
        else if (auto* metric = dynamic_cast<lang::TMetricField*>(&f))
            fn(*metric);
    }
}

// Suspends the record's bound views for a scope; they are refreshed once at its end.
class ControlsOff {
public:
    explicit ControlsOff(ds::Table& table) : table_(table) { table_.disableControls(); }
    ~ControlsOff() { table_.enableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    ds::Table& table_;
};

// A message must never be empty: a language folder without the key still says something.
std::string TextOr(const CalcModule& module, const std::string& key, const char* fallback) {
    std::string text = module.Text(key);
    return text.empty() ? std::string(fallback) : text;
}

// True when a number typed into field (in the current unit system) lies outside its range.
bool OutOfRange(const ds::Field& field, lang::TTaalComponent* service, double shown) {
    const auto* metric = dynamic_cast<const lang::TMetricField*>(&field);
    const double stored = metric && metric->ImperialMode() && service
                              ? service->ToMetric(metric->EenhCode(), shown)
                              : shown;
    // The conversion formulas may miss a limit typed in imperial units by a rounding.
    const auto slack = [](double limit) { return 1e-9 * std::max(1.0, std::fabs(limit)); };
    const std::optional<double> low = field.minValue();
    const std::optional<double> high = field.maxValue();
    return (low && stored < *low - slack(*low)) || (high && stored > *high + slack(*high));
}

bool IsUserInput(const ds::Field& field) {
    return field.fieldKind() == ds::FieldKind::Data && field.type() != ds::FieldType::Nested &&
           field.name().rfind("uit_", 0) != 0 && field.name() != "taal" &&
           field.name() != "eenheid";
}

// A language a project may switch to: one of the language list. Without a list (a test's
// or a tool's language folder) a plain name whose language file is there; never a path.
bool IsKnownLanguage(const std::string& directory, const std::string& name) {
    ds::Table list("talen");
    try {
        common::LoadTable(list, directory + "talen.xml");
    } catch (const std::exception&) {
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
                return false;
        return !name.empty() && common::FindFileIgnoringCase(directory + name + ".xml");
    }
    return list.locate("Taal", {ds::Value(name)}, ds::LocateOptions{.caseInsensitive = true});
}

} // namespace

CalcModule::CalcModule(std::string templateFile, std::string notProjectKey, std::string layoutName)
    : templateFile_(std::move(templateFile)), notProjectKey_(std::move(notProjectKey)),
      layoutName_(std::move(layoutName)) {
    TaalObserver.OnTaalChange = [this](lang::TTaalObserver& sender, lang::ITaalSubject& subject) {
        TaalObserverTaalChange(sender, subject);
    };
    // The record is always being edited, so every control can write at once.
    cds_invoer.afterPost = [](ds::Table& t) { t.edit(); };
    cds_invoer.calculationHook = [this](ds::Table&, ds::Field& changed) {
        HoldChangeNotifications(changed);
        cds_invoerCalcFields();
    };
}

CalcModule::~CalcModule() {
    // The fields and the observer leave the service with their own destruction; the rules
    // must not run while the tables go.
    cds_invoer.calculationHook = nullptr;
}

lang::TMetricField& CalcModule::Metric(const std::string& name) const {
    ds::Field& f = Invoer(name);
    auto* metric = dynamic_cast<lang::TMetricField*>(&f);
    if (!metric)
        throw Error("Field '" + name + "' is not a quantity with a unit");
    return *metric;
}

std::string CalcModule::NestedFieldName(const ds::Table& detail) const {
    for (int i = 0; i < cds_invoer.fieldCount(); ++i) {
        ds::Field& f = cds_invoer.field(i);
        if (f.type() == ds::FieldType::Nested && &f.nestedTable() == &detail)
            return f.name();
    }
    return {};
}

std::string CalcModule::Text(const std::string& key) const {
    lang::TTaalComponent* service = TaalComponent();
    // Without a service (a tool or a test running headless) the key itself is the best text.
    return service ? lang::TaalText(*service, key) : key;
}

std::string CalcModule::UnitLabel(const std::string& code) const {
    lang::TTaalComponent* service = TaalComponent();
    return service ? lang::TaalUnitLabel(*service, code) : std::string();
}

// ---- properties ----

void CalcModule::SetDataDirectory(const std::string& directory) {
    dataDirectory_.set(directory);
    OpenTables();
}

void CalcModule::SetTaalComponent(lang::TTaalComponent* service) {
    if (service == TaalComponent())
        return;
    TaalObserver.SetTaalComponent(service);
    ForEachMetricField(cds_invoer,
                       [service](lang::TMetricField& f) { f.SetTaalComponent(service); });
}

void CalcModule::TaalObserverTaalChange(lang::TTaalObserver&, lang::ITaalSubject&) {
    RefreshLookupTables();
    UpdateDisplayLabels();
    // The remarks and advice of the last pass are stored texts: a pass writes them again in
    // the new language and units. A stop it meets was already told, or is told by the change
    // that comes next, as before the switch.
    if (!cds_invoer.isActive() || !cds_invoer.isEditing() || changeDepth_ > 0 || calculating_)
        return;
    const std::string pending = pendingStop_;
    try {
        cds_invoerCalcFields();
    } catch (const Error&) {
        // Said in the warning field; a language switch is no reason for a message box.
    }
    pendingStop_ = pending;
}

// ---- tables and lookups ----

void CalcModule::AddTable(ds::Table& table, const std::string& file, bool languageTexts,
                          bool filtered) {
    tables_.push_back({&table, file, languageTexts, filtered});
}

void CalcModule::AddLookup(LookupEntry entry) {
    lookups_.push_back(std::move(entry));
}

void CalcModule::ShowKeyText(ds::Table& table, const std::string& keyField,
                             const std::string& textField) {
    table.onCalcFields = [this, keyField, textField](ds::Table& t) {
        lang::TTaalComponent* service = TaalComponent();
        if (!service)
            return;
        t.fieldByName(textField).setAsString(
            lang::TaalText(*service, t.fieldByName(keyField).asString()));
    };
}

void CalcModule::ShowSprocketText(ds::Table& table) {
    table.onCalcFields = [this](ds::Table& t) {
        lang::TTaalComponent* service = TaalComponent();
        const std::string teethLabel =
            service ? lang::TaalText(*service, "S_TEETH_MINUS_DP") : std::string();
        t.fieldByName("TandenDP")
            .setAsString(rtl::Format("%d %s %s", {t.fieldByName("tanden").asInteger(), teethLabel,
                                                  t.fieldByName("Dp").asString()}));
    };
}

const LookupEntry* CalcModule::FindLookup(const std::string& fieldName) const {
    for (const LookupEntry& lookup : lookups_)
        if (lookup.inputField == fieldName)
            return &lookup;
    return nullptr;
}

ds::Table* CalcModule::LookupTable(const std::string& fieldName) const {
    const LookupEntry* lookup = FindLookup(fieldName);
    return lookup ? lookup->list : nullptr;
}

std::string CalcModule::LookupKeyField(const std::string& fieldName) const {
    const LookupEntry* lookup = FindLookup(fieldName);
    return lookup ? lookup->keyField : std::string();
}

void CalcModule::OpenTables() {
    const std::string& dir = DataDirectory();
    // Every table and its override is looked for in the one data folder.
    common::FolderListingScope listing;
    for (const TableEntry& entry : tables_) {
        common::LoadTable(*entry.table, dir + entry.file);
        if (entry.filtered)
            entry.table->setFiltered(true);
    }
    common::LoadTable(cds_invoer, dir + templateFile_);
}

void CalcModule::RefreshLookupTables() {
    for (const TableEntry& entry : tables_) {
        if (!entry.languageTexts || !entry.table->isActive())
            continue;
        entry.table->close();
        entry.table->open();
    }
    // Reopening goes to the first row; the record's choices must stay the rows in use.
    PositionLookupRows();
}

void CalcModule::PositionLookupRows() {
    if (!cds_invoer.isActive())
        return;
    for (const LookupEntry& lookup : lookups_) {
        ds::Table* list = lookup.list;
        const ds::Field& data = Invoer(lookup.inputField);
        if (!list || !list->isActive() || data.isNull())
            continue;
        const std::string wanted = data.asString();
        if (!list->isEmpty() && list->fieldByName(lookup.keyField).asString() == wanted)
            continue;
        ChooseLookupRow(lookup, wanted);
    }
}

// ---- the project ----

void CalcModule::ResetAll() {
    pendingStop_.clear();
    lastStop_.clear();
    std::vector<std::pair<std::string, ds::Value>> kept;
    if (cds_invoer.isActive() && !cds_invoer.isEmpty())
        for (const std::string& name : FieldsKeptOnReset())
            kept.emplace_back(name, Invoer(name).value());
    {
        ChangeDepth depth(*this);
        ControlsOff off(cds_invoer);
        common::LoadTable(cds_invoer, DataDirectory() + templateFile_);
        if (!kept.empty()) {
            cds_invoer.edit();
            for (const auto& [name, value] : kept)
                Invoer(name).setValue(value);
        }
        if (lang::TTaalComponent* service = TaalComponent())
            lang::TaalNotify(*service);
        cds_invoer.edit();
        AfterRecordReady();
    }
    pendingStop_.clear();
    // The template's results are no calculation of the input it holds.
    lastMissing_ = RequiredFieldMissing();
}

void CalcModule::SaveProject(const std::string& fileName) {
    if (!cds_invoer.isEditing())
        cds_invoer.edit();
    lang::TTaalComponent* service = TaalComponent();
    Invoer("taal").setAsString(service ? service->Taal() : std::string());
    Invoer("eenheid").setAsBoolean(!service || service->Eenheid() == lang::ehMetrisch);
    // Writing the language and units runs the calculation again with unchanged input; its
    // outcome was told when the input changed.
    pendingStop_.clear();
    cds_invoer.post();
    cds_invoer.mergeChangeLog();
    try {
        common::SaveTable(cds_invoer, fileName);
    } catch (...) {
        if (!cds_invoer.isEditing())
            cds_invoer.edit();
        throw;
    }
    if (!cds_invoer.isEditing())
        cds_invoer.edit();
}

void CalcModule::ReadProjectFile(const std::string& fileName) {
    try {
        common::ReadTableFile(cds_invoer, fileName);
    } catch (const std::exception&) {
        throw Error(Text(notProjectKey_));
    }
}

void CalcModule::LoadProject(const std::string& fileName) {
    // A file that cannot be read or is not a project of this module is refused before
    // anything changes.
    {
        std::ifstream probe(fileName, std::ios::binary);
        if (!probe || std::filesystem::is_directory(fileName))
            throw Error(rtl::Format(Text("S_CANNOT_READ_FILE"), {fileName}));
    }

    lang::TTaalComponent* service = TaalComponent();
    const std::string oldTaal = service ? service->Taal() : std::string();
    const lang::TEenheid oldEenheid = service ? service->Eenheid() : lang::ehMetrisch;
    const bool hadRecord = cds_invoer.isActive();
    std::string snapshot;
    if (hadRecord) {
        if (cds_invoer.isEditing())
            PostIncomplete(cds_invoer);
        snapshot = ds::SaveToBinary(cds_invoer);
    }

    pendingStop_.clear();
    try {
        // The rules run below must not report a stopped pass before the load is complete.
        ChangeDepth depth(*this);
        rtl::ScopedFlag loading(loading_);
        ControlsOff off(cds_invoer);
        cds_invoer.close();
        ReadProjectFile(fileName);
        if (service) {
            const std::string taal = Invoer("taal").asString();
            // A project names its language; only a language of the list is taken, so a
            // name never reaches the file system as a path.
            if (!taal.empty()) {
                if (!IsKnownLanguage(service->TaalDirectory(), taal))
                    throw Error(Text(notProjectKey_));
                service->SetTaal(taal);
            }
            service->SetEenheid(Invoer("eenheid").asBoolean() ? lang::ehMetrisch
                                                              : lang::ehImperial);
        }
        AfterProjectRead();
        PositionLookupRows();
        cds_invoer.edit();
        cds_invoerCalcFields();
        AfterRecordReady();
    } catch (...) {
        pendingStop_.clear();
        // Everything back as it was: the record, its choices, the language and the units.
        ChangeDepth depth(*this);
        rtl::ScopedFlag loading(loading_);
        ControlsOff off(cds_invoer);
        if (service) {
            if (service->Taal() != oldTaal)
                service->SetTaal(oldTaal);
            if (service->Eenheid() != oldEenheid)
                service->SetEenheid(oldEenheid);
        }
        cds_invoer.close();
        if (hadRecord) {
            ds::LoadFromBinary(cds_invoer, snapshot);
            AfterProjectRead();
            PositionLookupRows();
            cds_invoer.edit();
            cds_invoerCalcFields();
            AfterRecordReady();
        }
        pendingStop_.clear();
        throw;
    }
    RaisePendingStop();
}

std::vector<std::string> CalcModule::ClearedZoneFields() const {
    std::vector<std::string> names;
    ds::Table& rows = LayoutRows();
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const ds::Field& f = rows.field(i);
        if (f.fieldKind() == ds::FieldKind::Data && f.type() != ds::FieldType::Nested &&
            f.name() != "index")
            names.push_back(f.name());
    }
    return names;
}

void CalcModule::ClearZones() {
    ds::Table& zones = LayoutRows();
    if (!zones.isActive())
        return;
    if (!LayoutRowsFixed()) {
        zones.setReadOnly(false);
        zones.cancel();
        while (!zones.isEmpty()) {
            zones.first();
            zones.deleteRecord();
        }
        AfterZonesCleared();
        return;
    }
    std::vector<ds::Field*> fields;
    for (const std::string& name : ClearedZoneFields())
        fields.push_back(&zones.fieldByName(name));
    zones.first();
    while (!zones.isEmpty()) {
        zones.setReadOnly(false);
        zones.edit();
        for (ds::Field* f : fields)
            f->clear();
        zones.post();
        const int before = zones.recNo();
        zones.next();
        if (zones.recNo() == before)
            break;
    }
    zones.first();
}

std::string CalcModule::ProjectFingerprint() const {
    return InputFingerprint({});
}

std::string CalcModule::InputFingerprint(const std::vector<std::string>& except) const {
    std::string print;
    if (!cds_invoer.isActive())
        return print;
    // The stored values, not their texts: a yes/no field reads in the current language and a
    // quantity in the current unit system, neither of which is something the user typed.
    const auto add = [&print](const ds::Field& f) {
        print += f.name();
        if (f.isNull())
            print += '\x01';
        else if (dynamic_cast<const lang::TMetricField*>(&f))
            print += "=" + rtl::FloatToStr(MetricOf(f));
        else if (f.type() == ds::FieldType::Boolean)
            print += f.asBoolean() ? "=1" : "=0";
        else
            print += "=" + f.asString();
        print += '\x02';
    };
    for (int i = 0; i < cds_invoer.fieldCount(); ++i) {
        const ds::Field& f = cds_invoer.field(i);
        if (IsUserInput(f) && std::find(except.begin(), except.end(), f.name()) == except.end())
            add(f);
    }
    ds::Table& rows = LayoutRows();
    if (!rows.isActive())
        return print;
    for (int pos = 0; pos < rows.recordCount(); ++pos) {
        ds::RowPeek peek = rows.peekRow(pos);
        print += '\x03';
        for (int i = 0; i < rows.fieldCount(); ++i)
            if (rows.field(i).fieldKind() == ds::FieldKind::Data)
                add(rows.field(i));
    }
    return print;
}

// ---- calculation ----

void CalcModule::cds_invoerCalcFields() {
    if (calculating_ || validating_)
        return;
    rtl::ScopedFlag calculating(calculating_);
    // Bound views hear of the pass once, when it is over, not of every value it writes.
    ds::NotificationHold held(PassTables());
    BeginPass();
    struct End {
        CalcModule& m;
        ~End() { m.EndPass(); }
    } end{*this};
    if (!ReadyToCalculate() || !cds_invoer.isEditing())
        return;
    PrepareInput();
    lastMissing_ = CheckInput();
    if (lastMissing_)
        return;
    ++passCount_;
    try {
        Calculate();
        lastStop_.clear();
        pendingStop_.clear();
    } catch (const Error& e) {
        // Told to the user by the field change that started the pass (or by LoadProject);
        // the warning field keeps saying it for the results window and the reports.
        lastStop_ = TaalComponent() ? lang::TaalMessage(*TaalComponent(), e) : e.what();
        pendingStop_ = lastStop_;
        if (cds_invoer.isEditing())
            Invoer(WarningField()).setAsString(lastStop_ + "\r\n");
    }
}

std::vector<ds::Table*> CalcModule::PassTables() const {
    // The rows the pass fills (not the layout rows the user is typing into), then the record:
    // views of the rows hear first, as they did when each table had its own hold.
    std::vector<ds::Table*> tables;
    for (int i = 0; i < cds_invoer.fieldCount(); ++i) {
        ds::Field& f = cds_invoer.field(i);
        if (f.type() == ds::FieldType::Nested && &f.nestedTable() != layoutRows_)
            tables.push_back(&f.nestedTable());
    }
    tables.push_back(const_cast<ds::Table*>(&cds_invoer));
    return tables;
}

void CalcModule::HoldChangeNotifications(const ds::Field& changed) {
    // A value the user gives starts a pass, then its change rule runs, which may write other
    // inputs and so start more passes. The views hear of all of it once, when the rule is
    // done (the change rule's wrapper releases the hold), not once per pass. Only where that
    // wrapper is sure to run: a user's change of a field whose rule was wrapped.
    if (changeDepth_ != 0 || calculating_ || validating_ ||
        std::find(wrappedFields_.begin(), wrappedFields_.end(), &changed) == wrappedFields_.end())
        return;
    ReleaseChangeNotifications(); // one left by a change whose rule never ran
    changeHold_ = std::make_unique<ds::NotificationHold>(PassTables());
}

void CalcModule::ReleaseChangeNotifications() {
    // Taken out first: what the views do when they hear may start another change.
    const std::unique_ptr<ds::NotificationHold> held = std::move(changeHold_);
}

ds::Field* CalcModule::RequiredFieldMissing() {
    for (int i = 0; i < cds_invoer.fieldCount(); ++i) {
        ds::Field& f = cds_invoer.field(i);
        // A required input the pass derives (a material copied from the chosen type) counts
        // as much as one the user types.
        if (f.fieldKind() != ds::FieldKind::Calculated && f.type() != ds::FieldType::Nested &&
            f.required() && f.isNull())
            return &f;
    }
    return nullptr;
}

ds::Field* CalcModule::CheckInput() {
    if (const std::string warning = InputWarningField(); !warning.empty() && cds_invoer.isEditing())
        Invoer(warning).clear();
    ds::Field* missing = RequiredFieldMissing();
    if (!missing)
        missing = CheckModuleInput();
    if (missing)
        InputBlocked(*missing);
    return missing;
}

void CalcModule::StopPass(const std::string& message) const {
    // A language folder that lacks the key must not make the stop a silent one.
    throw CalculationStopped(message.empty() ? "The calculation cannot be completed." : message);
}

void CalcModule::CheckFinite(double value, [[maybe_unused]] const std::string& what) const {
    // Input no conveyor can have (or damaged reference rows) leads here; the user is told to
    // look at the input, not which intermediate figure overflowed.
    if (!std::isfinite(value))
        StopPass(TextOr(*this, "S_ERR_VALUE_BEYOND_REACH", kBeyondReach));
}

void CalcModule::StoreResultInto(ds::Field& field, std::string_view name, double value) {
    if (!std::isfinite(value))
        CheckFinite(value, std::string(name));
    SetMetric(field, value);
}

void CalcModule::StoreWholeInto(ds::Field& field, double value) {
    const double whole = rtl::RoundHalfEven(value);
    // A whole-number field holds 32 bits; a result beyond comes from input no conveyor has.
    if (!std::isfinite(whole) || whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
        StopPass(TextOr(*this, "S_ERR_VALUE_BEYOND_REACH", kBeyondReach));
    field.setAsInteger(static_cast<long long>(whole));
}

std::string CalcModule::RangeMessage(const ds::Field& field, const std::string& typed) const {
    lang::TTaalComponent* service = TaalComponent();
    const auto* metric = dynamic_cast<const lang::TMetricField*>(&field);
    const bool imperial = metric && metric->ImperialMode() && service;
    const std::string unit = metric ? UnitLabel(metric->EenhCode()) : std::string();
    const auto shown = [&](double limit) {
        const double value = imperial ? service->ToImperial(metric->EenhCode(), limit) : limit;
        std::string text = rtl::FormatFloat("0.##", value);
        return unit.empty() ? text : text + " " + unit;
    };
    const std::optional<double> low = field.minValue();
    const std::optional<double> high = field.maxValue();
    // One message per kind of range; with the value as typed it starts with it, so the user
    // sees what was refused.
    struct Texts {
        const char* key;
        const char* fallback;
    };
    const bool named = !typed.empty();
    const auto pick = [named](Texts withValue, Texts without) {
        return named ? withValue : without;
    };
    std::vector<rtl::FormatArg> args;
    if (named)
        args.emplace_back(typed);
    Texts texts{};
    if (low && high) {
        texts = pick(
            {"S_ERR_VALUE_RANGE", "%s is not allowed here. The value must lie between %s and %s."},
            {"S_VALUE_BETWEEN", "The value must lie between %s and %s."});
        args.emplace_back(shown(*low));
        args.emplace_back(shown(*high));
    } else if (low) {
        texts =
            pick({"S_ERR_VALUE_AT_LEAST", "%s is not allowed here. The value must be at least %s."},
                 {"S_VALUE_AT_LEAST", "The value must be at least %s."});
        args.emplace_back(shown(*low));
    } else {
        texts =
            pick({"S_ERR_VALUE_AT_MOST", "%s is not allowed here. The value must be at most %s."},
                 {"S_VALUE_AT_MOST", "The value must be at most %s."});
        args.emplace_back(shown(high.value_or(0)));
    }
    return rtl::Format(TextOr(*this, texts.key, texts.fallback), args);
}

std::optional<double> CalcModule::FrictionCoefficient(ds::Table& table,
                                                      const std::string& lubrication,
                                                      const std::string& frictionCode,
                                                      const std::string& column,
                                                      const std::string& missingColumnKey) {
    const ds::Field* coefficient = table.findField(column);
    if (!coefficient)
        StopPass(rtl::Format(Text(missingColumnKey), {column}));
    // Read in place: the friction table's cursor is nobody's selection.
    const int pos =
        table.find("smering;mat_wrijvings_code", {ds::Value(lubrication), ds::Value(frictionCode)});
    if (pos < 0)
        return std::nullopt;
    ds::RowPeek peek = table.peekRow(pos);
    if (coefficient->isNull())
        return std::nullopt;
    return coefficient->asFloat();
}

void CalcModule::PostLayoutRowAndCalculate() {
    ds::Table& zones = LayoutRows();
    if (zonesPosting_ || !zones.isEditing())
        return;
    rtl::ScopedFlag posting(zonesPosting_);
    zones.post();
    cds_invoerCalcFields();
    // A pass that found input missing locks the layout until the input is complete.
    if (!zones.readOnly() && !zones.isEmpty())
        zones.edit();
}

// ---- changes ----

void CalcModule::FinishChange() {
    // Only the outermost change tells the user: rules inside it may start further passes,
    // and the last of them decides what the record shows.
    if (changeDepth_ == 0 && !calculating_)
        RaisePendingStop();
}

void CalcModule::RaisePendingStop() {
    if (pendingStop_.empty())
        return;
    std::string message;
    message.swap(pendingStop_);
    throw CalculationStopped(message);
}

void CalcModule::WrapFieldRules(ds::Table& table, const std::vector<std::string>& except) {
    for (int i = 0; i < table.fieldCount(); ++i) {
        ds::Field& field = table.field(i);
        if (field.fieldKind() != ds::FieldKind::Data || field.type() == ds::FieldType::Nested)
            continue;
        bool skip = false;
        for (const std::string& name : except)
            skip = skip || ds::text::EqualsIgnoreCase(name, field.name());
        if (!skip)
            WrapFieldRules(field);
    }
}

void CalcModule::WrapFieldRules(ds::Field& field) {
    // A typed value outside the field's range is refused in the user's language and units.
    if (field.minValue() || field.maxValue()) {
        auto setText = std::move(field.onSetText);
        field.onSetText = [this, setText](ds::Field& f, const std::string& text) {
            // Checked on the number typed, before a rule of the module reads the text (a rule
            // may correct a value, but not one that has no meaning).
            if (double typed = 0;
                rtl::TryStrToFloat(text, typed) && OutOfRange(f, TaalComponent(), typed))
                throw Error(RangeMessage(f, std::string(ds::text::Trim(text))));
            try {
                if (setText)
                    setText(f, text);
                else
                    f.setAsString(text);
            } catch (const ds::RangeError&) {
                throw Error(RangeMessage(f));
            }
        };
    }
    if (auto validate = std::move(field.onValidate)) {
        field.onValidate = [this, validate](ds::Field& f) {
            ChangeDepth depth(*this);
            rtl::ScopedFlag validating(validating_);
            validate(f);
        };
    }
    auto change = std::move(field.onChange);
    field.onChange = [this, change](ds::Field& f) {
        {
            // The hold of this change, when the user's value started one; released when the
            // rule is done, before a stopped pass is told, and also when the rule fails.
            struct Heard {
                CalcModule& module;
                bool outermost;
                ~Heard() {
                    if (outermost)
                        module.ReleaseChangeNotifications();
                }
            } heard{*this, changeDepth_ == 0 && !calculating_};
            ChangeDepth depth(*this);
            if (change)
                change(f);
        }
        FinishChange();
    };
    wrappedFields_.push_back(&field);
}

// ---- a user's actions ----

void CalcModule::EnterText(const std::string& fieldName, const std::string& text) {
    ds::Field& field = Invoer(fieldName);
    ds::DataSource source(&cds_invoer);
    source.ensureEditing();
    field.setText(text);
}

void CalcModule::EnterZoneText(int index, const std::string& fieldName, const std::string& text) {
    ds::Table& zones = LayoutRows();
    ds::Field& field = zones.fieldByName(fieldName);
    if (!zones.locate("index", {ds::Value(index)})) {
        if (LayoutRowsFixed() || index != zones.recordCount() + 1)
            throw Error("There is no " + layoutName_ + " " + std::to_string(index));
        zones.checkBrowseMode();
        zones.setReadOnly(false);
        zones.append();
    }
    ds::DataSource source(&zones);
    source.ensureEditing();
    field.setText(text);
}

void CalcModule::PickLookup(const std::string& fieldName, const std::string& key) {
    const LookupEntry* lookup = FindLookup(fieldName);
    if (!lookup || !lookup->list)
        throw Error("Field '" + fieldName + "' has no lookup list");
    if (!ChooseLookupRow(*lookup, key))
        throw Error("'" + key + "' is not in the list of " + fieldName);
    ds::Field& data = Invoer(fieldName);
    const ds::Field& keyField = lookup->list->fieldByName(lookup->keyField);
    // Choosing the key already held changes nothing: its rule would clear dependent choices.
    if (!data.isNull() && data.asString() == keyField.asString())
        return;
    ds::DataSource source(&cds_invoer);
    source.ensureEditing();
    data.setValue(keyField.value());
}

void CalcModule::EnterLookup(const std::string& fieldName) {
    const LookupEntry* lookup = FindLookup(fieldName);
    ds::Field& data = Invoer(fieldName);
    if (!lookup || !lookup->list || !lookup->list->isActive() || !data.isNull())
        return;
    ds::Table& list = *lookup->list;
    list.first();
    if (list.isEmpty())
        return;
    ds::DataSource source(&cds_invoer);
    source.ensureEditing();
    data.setValue(list.fieldByName(lookup->keyField).value());
}

void CalcModule::ClickCheckBox(const std::string& fieldName, bool checked) {
    ds::Field& field = Invoer(fieldName);
    ds::DataSource source(&cds_invoer);
    source.ensureEditing();
    field.setAsBoolean(checked);
}

} // namespace zrn::module
