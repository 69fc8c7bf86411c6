// What every calculation module owes its user, run over each module with the delivered data.

#include "ContractModules.h"

#include "dataset/Packet.h"
#include "module/CalcModule.h"
#include "rtl/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace zrn::module::test {
namespace {

namespace fs = std::filesystem;

// Typed fixture that runs once for each traits struct in ContractTypes. Each test owns a temporary
// directory and every module it opens.
template <class Traits> class ModuleContract : public ::testing::Test {
protected:
    using Module = typename Traits::Module;

    void SetUp() override {
        zrn::test::StartProgramLanguage(taal_);
        // The directory name holds the module's kName and the process id, so the three suites and
        // concurrent test processes use different directories.
        dir_ = fs::temp_directory_path() /
               ("zrn_contract_" + std::string(Traits::kName) + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Modules are destroyed first, while the language service they are wired to still exists.
        // The error_code overload keeps removal failures from throwing out of TearDown.
        modules_.clear();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    //! A module on the delivered data, wired to the language service, on its template.
    Module& Open() {
        // Modules are held by unique_ptr, so a reference returned earlier stays valid when the
        // vector grows as a test opens a second module.
        modules_.push_back(std::make_unique<Module>());
        Module& m = *modules_.back();
        m.SetDataDirectory(zrn::test::DeliveredDataDir());
        m.SetTaalComponent(&taal_);
        // Tests such as TheTemplateOpensReadyForInput rely on ResetAll leaving the module on its
        // template, with its tables active and the record in edit.
        m.ResetAll();
        return m;
    }

    //! Replays a step as the bound control would.
    static void Apply(CalcModule& m, const Step& step) {
        // "2:hoek" goes to layout row 2, column "hoek". A lookup field is picked, a Boolean field
        // is clicked with "true" meaning checked, and anything else is typed. std::stoi throws if
        // the text before the colon is not a number.
        const std::size_t colon = step.where.find(':');
        if (colon != std::string::npos) {
            m.EnterZoneText(std::stoi(step.where.substr(0, colon)), step.where.substr(colon + 1),
                            step.text);
        } else if (m.LookupTable(step.where)) {
            m.PickLookup(step.where, step.text);
        } else if (m.Invoer(step.where).type() == ds::FieldType::Boolean) {
            m.ClickCheckBox(step.where, step.text == "true");
        } else {
            m.EnterText(step.where, step.text);
        }
    }

    Module& OpenComplete() {
        Module& m = Open();
        // Steps are applied in the order the traits list them, as a user would enter them.
        for (const Step& step : Traits::CompleteProject())
            Apply(m, step);
        return m;
    }

    //! Every result field of the record by name, as stored.
    static std::map<std::string, std::string> Results(CalcModule& m) {
        std::map<std::string, std::string> out;
        for (int i = 0; i < m.cds_invoer.fieldCount(); ++i) {
            const ds::Field& f = m.cds_invoer.field(i);
            // rfind at position 0 is a prefix test, so only fields named "uit_…" are collected. A
            // null result is stored as "<null>", so it never compares equal to an empty string.
            if (f.name().rfind("uit_", 0) == 0)
                out[f.name()] = f.isNull() ? "<null>" : f.asString();
        }
        return out;
    }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    static void NoResultUndefined(CalcModule& m) {
        for (int i = 0; i < m.cds_invoer.fieldCount(); ++i) {
            ds::Field& f = m.cds_invoer.field(i);
            // Nested tables are checked field by field, and then the record itself.
            if (f.type() == ds::FieldType::Nested)
                zrn::test::ExpectAllFinite(f.nestedTable(), f.name());
        }
        zrn::test::ExpectAllFinite(m.cds_invoer, "cds_invoer");
    }

    // Declared first, so it is built before and destroyed after the modules. Its '.' separator
    // makes step texts such as "0.2" parse the same on every machine.
    zrn::test::NumberFormatGuard format_{'.'};
    lang::TTaalComponent taal_;
    fs::path dir_;
    std::vector<std::unique_ptr<Module>> modules_;
};

TYPED_TEST_SUITE(ModuleContract, ContractTypes);

TYPED_TEST(ModuleContract, TheTemplateOpensReadyForInput) {
    // Nothing has been typed yet, so CheckInput must name some blocking field.
    CalcModule& m = this->Open();
    EXPECT_TRUE(m.cds_invoer.isActive());
    EXPECT_TRUE(m.cds_invoer.isEditing());
    EXPECT_TRUE(m.LayoutRows().isActive());
    for (const TableEntry& entry : m.Tables())
        EXPECT_TRUE(entry.table->isActive()) << entry.file;
    // Nothing is typed yet, so something blocks the calculation.
    EXPECT_NE(m.CheckInput(), nullptr);
}

TYPED_TEST(ModuleContract, CheckInputNamesTheFirstMissingRequiredField) {
    CalcModule& m = this->OpenComplete();
    ASSERT_EQ(m.CheckInput(), nullptr) << m.Invoer(m.WarningField()).asString();
    ASSERT_TRUE(m.LastStop().empty()) << m.LastStop();
    std::vector<ds::Field*> required;
    for (int i = 0; i < m.cds_invoer.fieldCount(); ++i) {
        ds::Field& f = m.cds_invoer.field(i);
        // Collects the required fields a user can type into, in record order, skipping read-only,
        // non-data and nested fields.
        if (f.required() && !f.readOnly() && f.fieldKind() == ds::FieldKind::Data &&
            f.type() != ds::FieldType::Nested)
            required.push_back(&f);
    }
    ASSERT_GE(required.size(), 2u);
    // Emptying the last and then the first: the first in record order is named.
    required.back()->clear();
    // With only the last field empty, that field is named. Once the first is also empty, the first
    // is named instead.
    EXPECT_EQ(m.CheckInput(), required.back());
    required.front()->clear();
    EXPECT_EQ(m.CheckInput(), required.front());
}

TYPED_TEST(ModuleContract, SaveThenLoadGivesTheSameRecordAndResults) {
    CalcModule& typed = this->OpenComplete();
    const std::string file = this->File("round.prj");
    typed.SaveProject(file);
    CalcModule& loaded = this->Open();
    // The project is loaded into a second module, so the comparison cannot pass on state left over
    // in the module that saved it.
    loaded.LoadProject(file);
    EXPECT_EQ(loaded.ProjectFingerprint(), typed.ProjectFingerprint());
    EXPECT_EQ(this->Results(loaded), this->Results(typed));
    EXPECT_TRUE(loaded.cds_invoer.isEditing());
    EXPECT_EQ(loaded.CheckInput(), nullptr);
}

TYPED_TEST(ModuleContract, AFileThatIsNoProjectLeavesTheOpenOneAsItWas) {
    CalcModule& m = this->OpenComplete();
    const std::string complete = m.ProjectFingerprint();
    const auto results = this->Results(m);
    for (const std::string& file :
         {zrn::test::DeliveredDataDir() + TypeParam::ForeignFile(), this->File("missing.prj")}) {
        EXPECT_THROW(m.LoadProject(file), Error) << file;
        EXPECT_EQ(m.ProjectFingerprint(), complete) << file;
        EXPECT_EQ(this->Results(m), results) << file;
        EXPECT_TRUE(m.cds_invoer.isEditing()) << file;
        EXPECT_FALSE(m.Loading());
        // A failed load must also release its loading state and re-enable the bound controls.
        EXPECT_FALSE(m.cds_invoer.controlsDisabled());
    }
    // An unfinished project (required fields still empty) stays unfinished, not lost.
    m.ResetAll();
    m.EnterText("project", "Unfinished");
    const std::string unfinished = m.ProjectFingerprint();
    EXPECT_THROW(m.LoadProject(this->File("missing.prj")), Error);
    EXPECT_EQ(m.ProjectFingerprint(), unfinished);
    EXPECT_EQ(m.Invoer("project").asString(), "Unfinished");
}

TYPED_TEST(ModuleContract, AProjectInAnUnknownLanguageIsRefusedWholly) {
    CalcModule& m = this->OpenComplete();
    const std::string file = this->File("lang.prj");
    m.SaveProject(file);
    // The same project claiming a language of no list, in a path's clothing.
    {
        ds::Table project("p");
        ds::LoadFromFile(project, file);
        project.edit();
        // The project is rewritten through a plain table so that only its language entry changes,
        // to a value shaped like a path.
        project.fieldByName("taal").setAsString("../data/mat");
        project.post();
        ds::SaveToFile(project, file);
    }
    m.EnterText("project", "Before");
    // The unit system is switched before the load so the test can see that the refused load does
    // not touch it.
    this->taal_.SetEenheid(lang::ehImperial);
    const std::string before = m.ProjectFingerprint();
    EXPECT_THROW(m.LoadProject(file), Error);
    EXPECT_EQ(m.ProjectFingerprint(), before);
    EXPECT_EQ(this->taal_.Taal(), "engels");
    EXPECT_EQ(this->taal_.Eenheid(), lang::ehImperial);
}

TYPED_TEST(ModuleContract, AStoppedPassIsToldOnceAndSaidInTheWarning) {
    CalcModule& m = this->OpenComplete();
    EXPECT_THROW(this->Apply(m, TypeParam::StoppingStep()), CalculationStopped);
    const std::string stop = m.LastStop();
    ASSERT_FALSE(stop.empty());
    // The stop reason is written into the warning field as well as returned by LastStop.
    EXPECT_NE(m.Invoer(m.WarningField()).asString().find(stop), std::string::npos);
    // Saving does not tell it again; loading the project tells it once, after the load.
    const std::string file = this->File("stopped.prj");
    EXPECT_NO_THROW(m.SaveProject(file));
    CalcModule& loaded = this->Open();
    // The load throws only after it has finished, since the loaded project matches the saved one.
    // Saving it again does not throw.
    EXPECT_THROW(loaded.LoadProject(file), CalculationStopped);
    EXPECT_EQ(loaded.ProjectFingerprint(), m.ProjectFingerprint());
    EXPECT_NO_THROW(loaded.SaveProject(this->File("again.prj")));
}

TYPED_TEST(ModuleContract, ALanguageSwitchWritesTheRemarksAgainInTheNewLanguage) {
    CalcModule& m = this->OpenComplete();
    EXPECT_THROW(this->Apply(m, TypeParam::StoppingStep()), CalculationStopped);
    const std::string english = m.Invoer(m.WarningField()).asString();
    // Switching the language must rewrite the stored warning text.
    EXPECT_NO_THROW(this->taal_.SetTaal("duits"));
    EXPECT_NE(m.Invoer(m.WarningField()).asString(), english);
    // The same as the project typed in German from the start.
    CalcModule& german = this->OpenComplete();
    EXPECT_THROW(this->Apply(german, TypeParam::StoppingStep()), CalculationStopped);
    EXPECT_EQ(this->Results(m), this->Results(german));
    EXPECT_EQ(m.LastStop(), german.LastStop());
}

TYPED_TEST(ModuleContract, ReportsLeaveEveryCursorWhereItWas) {
    CalcModule& m = this->OpenComplete();
    // The record, the layout rows and every listed table are collected, so any cursor a report
    // builder moves is caught.
    std::vector<ds::Table*> tables{&m.cds_invoer, &m.LayoutRows()};
    for (const TableEntry& entry : m.Tables())
        tables.push_back(entry.table);
    std::vector<int> before;
    for (ds::Table* t : tables)
        before.push_back(t->recNo());
    const std::string report = m.BuildTextReport();
    const std::string columnar = m.BuildColumnarLine(true);
    EXPECT_FALSE(report.empty());
    EXPECT_FALSE(columnar.empty());
    for (std::size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ(tables[i]->recNo(), before[i]) << tables[i]->name();
    // Building again gives the same text: the builders change nothing.
    EXPECT_EQ(m.BuildTextReport(), report);
}

// Which types can do the job: the selection over the delivered range leaves the project as it
// was, and a candidate applied from the list gives what choosing it by hand gives, with the
// figures the list showed.
TYPED_TEST(ModuleContract, ASelectionLeavesTheProjectAndACandidateAppliesAsByHand) {
    CalcModule& m = this->OpenComplete();
    // A snapshot of what the user sees: inputs, stop text, report, results, and each table's
    // filter and current row.
    const auto seen = [](CalcModule& module) {
        std::vector<std::string> out{module.ProjectFingerprint(), module.LastStop(),
                                     module.BuildTextReport()};
        for (const auto& [name, value] : TestFixture::Results(module))
            out.push_back(name + "=" + value);
        for (const TableEntry& entry : module.Tables())
            out.push_back(entry.file + " " + entry.table->filter() + " @" +
                          std::to_string(entry.table->recNo()));
        out.push_back("layout @" + std::to_string(module.LayoutRows().recNo()));
        return out;
    };
    const std::vector<std::string> before = seen(m);
    const std::vector<Candidate> list = m.SelectCandidates();
    EXPECT_EQ(seen(m), before);
    ASSERT_FALSE(list.empty());
    // The list must be ordered by outcome value, never descending.
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(static_cast<int>(list[i - 1].outcome), static_cast<int>(list[i].outcome));

    // A calculated candidate other than the project's own choice.
    const std::vector<CandidateChoice> choices = m.CandidateChoices();
    const Candidate* other = nullptr;
    for (const Candidate& c : list) {
        bool same = true;
        // A candidate's keys line up with CandidateChoices by index. The first candidate that is
        // not stopped and differs from the project's current picks is chosen.
        for (std::size_t i = 0; i < choices.size(); ++i)
            same = same && m.Invoer(choices[i].field).asString() == c.keys[i];
        if (!same && c.outcome != CandidateOutcome::Stopped) {
            other = &c;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    CalcModule& byHand = this->OpenComplete();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        try {
            // A single pick can stop the pass before the rest of the keys are in, so only the
            // state after all picks is compared.
            byHand.PickLookup(choices[i].field, other->keys[i]);
        } catch (const CalculationStopped&) {
        }
    }
    try {
        m.UseCandidate(*other);
    } catch (const CalculationStopped&) {
    }
    EXPECT_EQ(m.ProjectFingerprint(), byHand.ProjectFingerprint());
    EXPECT_EQ(TestFixture::Results(m), TestFixture::Results(byHand));
    // Once all keys are in, the pass runs to its end.
    EXPECT_EQ(m.LastStop(), "");
    const std::vector<CandidateColumn> columns = m.CandidateColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& name = columns[i].field;
        // Columns whose name has a '.' are not looked up in the record. Figures the candidate
        // lacks are skipped.
        if (name.find('.') != std::string::npos || !other->figures[i])
            continue;
        EXPECT_NEAR(*other->figures[i], zrn::test::StoredNumber(m.Invoer(name)), 1e-9) << name;
    }

    // A selection that fails part way leaves the project as it was too.
    const std::vector<std::string> applied = seen(m);
    // The progress callback throws after the first type is done. The project must then equal the
    // state after the candidate was applied.
    EXPECT_THROW(m.SelectCandidates([](int done, int) {
        if (done == 1)
            throw Error("stopped by the caller");
    }),
                 Error);
    EXPECT_EQ(seen(m), applied);
}

TYPED_TEST(ModuleContract, NegativeQuantitiesAreRefusedAndTheFieldKeepsItsValue) {
    CalcModule& m = this->OpenComplete();
    // A step naming a layout row moves the layout cursor to the row whose "index" matches, then
    // returns that column.
    const auto fieldOf = [&m](const Step& step) -> ds::Field& {
        const std::size_t colon = step.where.find(':');
        if (colon == std::string::npos)
            return m.Invoer(step.where);
        ds::Table& rows = m.LayoutRows();
        EXPECT_TRUE(rows.locate("index", {ds::Value(std::stoi(step.where.substr(0, colon)))}));
        return rows.fieldByName(step.where.substr(colon + 1));
    };
    for (const Step& step : TypeParam::RefusedSteps()) {
        const std::string before = fieldOf(step).asString();
        // A refused step must throw a plain Error. Being taken, or being taken and stopping the
        // pass, both fail the test.
        try {
            this->Apply(m, step);
            ADD_FAILURE() << step.where << " took " << step.text;
        } catch (const CalculationStopped& e) {
            ADD_FAILURE() << step.where << " was taken and stopped the pass: " << e.what();
        } catch (const Error& e) {
            // In the user's language: the value typed, then the limit in the current unit.
            EXPECT_EQ(std::string(e.what()).rfind(
                          step.text + " is not allowed here. The value must be at least ", 0),
                      0)
                << step.where << ": " << e.what();
        }
        // The field keeps the value it had before the refused entry.
        EXPECT_EQ(fieldOf(step).asString(), before) << step.where;
    }
    // Refusals do not invalidate the last pass's results.
    EXPECT_TRUE(m.ResultsCurrent());

    // The message follows the language and the unit system.
    this->taal_.SetTaal("duits");
    // After switching to German and imperial, the first refused step must give the German message.
    this->taal_.SetEenheid(lang::ehImperial);
    const Step first = TypeParam::RefusedSteps().front();
    try {
        this->Apply(m, first);
        ADD_FAILURE() << first.where << " took " << first.text;
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(first.text + " ist hier nicht zulässig. Der Wert "
                                                           "muss mindestens 0",
                                              0),
                  0)
            << e.what();
    }
}

TYPED_TEST(ModuleContract, HugeValuesEndThePassAtOnce) {
    for (const Step& step : TypeParam::HugeSteps()) {
        // Each step is applied to a fresh complete project, so one huge value cannot affect the
        // next. An Error other than CalculationStopped would fail the test.
        CalcModule& m = this->OpenComplete();
        const auto start = std::chrono::steady_clock::now();
        try {
            this->Apply(m, step);
        } catch (const CalculationStopped& e) {
            EXPECT_FALSE(std::string(e.what()).empty()) << step.where;
        }
        const auto took = std::chrono::steady_clock::now() - start;
        // A pass is a few milliseconds; the bound leaves room for a loaded test machine.
        EXPECT_LT(took, std::chrono::milliseconds(250)) << step.where << "=" << step.text;
        // Whether the pass ended or stopped, no stored number may be infinite or undefined.
        this->NoResultUndefined(m);
    }
}

TYPED_TEST(ModuleContract, ResultsSayWhetherTheyAreThoseOfTheInput) {
    CalcModule& m = this->OpenComplete();
    EXPECT_TRUE(m.ResultsCurrent());
    EXPECT_EQ(m.LastMissing(), nullptr);
    // Emptying a required field: not current, and the field is named.
    ds::Field* required = nullptr;
    for (int i = 0; i < m.cds_invoer.fieldCount() && !required; ++i) {
        ds::Field& f = m.cds_invoer.field(i);
        // Picks a non-null, required Float data field that is typed rather than looked up, so
        // EnterText can empty and refill it.
        if (f.required() && f.fieldKind() == ds::FieldKind::Data && !f.isNull() &&
            !m.LookupTable(f.name()) && f.type() == ds::FieldType::Float)
            required = &f;
    }
    ASSERT_NE(required, nullptr);
    const std::string value = required->asString();
    // Emptying it makes the results stale, and LastMissing names this field.
    m.EnterText(required->name(), "");
    EXPECT_FALSE(m.ResultsCurrent());
    EXPECT_EQ(m.LastMissing(), required);
    m.EnterText(required->name(), value);
    EXPECT_TRUE(m.ResultsCurrent());
    // A stopped pass: not current, until a pass runs to its end again.
    EXPECT_THROW(this->Apply(m, TypeParam::StoppingStep()), CalculationStopped);
    EXPECT_FALSE(m.ResultsCurrent());
    EXPECT_EQ(m.LastMissing(), nullptr);
    // ResetAll returns to the template, whose results are not current either.
    m.ResetAll();
    EXPECT_FALSE(m.ResultsCurrent());
}

TYPED_TEST(ModuleContract, NoResultIsInfiniteOrUndefined) {
    CalcModule& m = this->OpenComplete();
    // The same checks as NoResultUndefined, made here on the complete project.
    for (int i = 0; i < m.cds_invoer.fieldCount(); ++i) {
        ds::Field& f = m.cds_invoer.field(i);
        if (f.type() == ds::FieldType::Nested)
            zrn::test::ExpectAllFinite(f.nestedTable(), f.name());
    }
    zrn::test::ExpectAllFinite(m.cds_invoer, "cds_invoer");
}

} // namespace
} // namespace zrn::module::test
