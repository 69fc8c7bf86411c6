/*
 * Tests a field that always stores a metric value but reads, writes, formats and range-checks in
 * the imperial unit while its attached language service is set to imperial. Each fixture test gets
 * one table with three such fields and one open row, all wired to one service opened on the
 * fixture data. A test switches the service's unit system and then checks the stored value, the
 * float and text reads, display rounding, empty and unknown input, failing formulas, table notices
 * and what happens when either the table or the service is destroyed first.
 */
#include "TaalTestSupport.h"

#include "dataset/Table.h"
#include "dataset/TableObserver.h"
#include "rtl/Error.h"

#include <gtest/gtest.h>

#include <memory>

namespace zrn::lang::test {
namespace {

//! Counts the notices of one field.
class FieldWatcher : public ds::TableObserver {
public:
    // Holds a reference, so the watched field must outlive the watcher.
    explicit FieldWatcher(const ds::Field& field) : field_(field) {}
    void fieldChanged(ds::Table&, ds::Field& field) override {
        // Compares addresses, so notices about the table's other fields are not counted.
        if (&field == &field_)
            ++notices;
    }
    int notices = 0;

private:
    const ds::Field& field_;
};

//! One open row with a length in mm, a temperature in C and a quantity whose unit code
//! the unit file lacks.
class MetricFieldTest : public TaalTest {
protected:
    void SetUp() override {
        TaalTest::SetUp();
        OpenFixture(service);
        table = std::make_unique<ds::Table>("invoer");
        // The display pattern "0.00" and edit pattern "0.###" make 25.4 show as "25.40" and edit
        // as "25.4".
        lengte = &table->add<TMetricField>("lengte", "MM");
        lengte->setDisplayFormat("0.00");
        lengte->setEditFormat("0.###");
        temp = &table->add<TMetricField>("temp", "C");
        onbekend = &table->add<TMetricField>("onbekend", "XX");
        table->open();
        table->append();
        // Each call registers the field with the service, so these three calls are the three
        // observers that TableDestroyedFirstLeavesTheService counts.
        for (TMetricField* f : {lengte, temp, onbekend})
            f->SetTaalComponent(&service);
    }

    TTaalComponent service;
    std::unique_ptr<ds::Table> table;
    TMetricField* lengte = nullptr;
    TMetricField* temp = nullptr;
    TMetricField* onbekend = nullptr;
};

TEST_F(MetricFieldTest, StoresMetricAndShowsTheCurrentSystem) {
    lengte->setAsFloat(25.4);
    EXPECT_FALSE(lengte->ImperialMode());
    EXPECT_DOUBLE_EQ(lengte->asFloat(), 25.4);
    EXPECT_EQ(lengte->text(), "25.40");
    EXPECT_EQ(lengte->editText(), "25.4");
    EXPECT_EQ(lengte->asString(), "25.4");

    // Switching changes only what is read: 25.4 mm / 25.4 = 1 inch, shown "1.00" and edited "1",
    // while MetricValue stays 25.4.
    service.SetEenheid(ehImperial);
    EXPECT_TRUE(lengte->ImperialMode());
    EXPECT_DOUBLE_EQ(lengte->MetricValue(), 25.4);
    EXPECT_NEAR(lengte->asFloat(), 1, 1e-12);
    EXPECT_NEAR(lengte->value().asFloat(), 1, 1e-12);
    EXPECT_EQ(lengte->text(), "1.00");
    EXPECT_EQ(lengte->editText(), "1");
    EXPECT_EQ(lengte->asString(), "1");
}

TEST_F(MetricFieldTest, EntryInImperialIsStoredMetric) {
    service.SetEenheid(ehImperial);
    // Imperial entry is converted before storing: 2 in × 25.4 = 50.8 mm, 0.5 in = 12.7 mm, and 212
    // °F = (212 − 32) × 5/9 = 100 °C.
    lengte->setText("2");
    EXPECT_NEAR(lengte->MetricValue(), 50.8, 1e-9);
    lengte->setAsFloat(0.5);
    EXPECT_NEAR(lengte->MetricValue(), 12.7, 1e-9);
    temp->setValue(ds::Value(212.0));
    EXPECT_NEAR(temp->MetricValue(), 100, 1e-9);

    // Typed text follows the user's number format.
    rtl::FormatSettings().decimalSeparator = ',';
    // With ',' as separator, "1,5" parses as 1.5 in, which is 38.1 mm, and the display pattern
    // writes the separator back as "1,50".
    lengte->setText("1,5");
    EXPECT_NEAR(lengte->MetricValue(), 38.1, 1e-9);
    EXPECT_EQ(lengte->text(), "1,50");
    // Text that does not parse throws and leaves the stored value as it was.
    EXPECT_THROW(lengte->setText("abc"), Error);
    EXPECT_NEAR(lengte->MetricValue(), 38.1, 1e-9);
    // Empty text clears the field to null.
    lengte->setText("");
    EXPECT_TRUE(lengte->isNull());

    service.SetEenheid(ehMetrisch);
    lengte->setText("1,5");
    EXPECT_DOUBLE_EQ(lengte->MetricValue(), 1.5);
}

TEST_F(MetricFieldTest, ImperialShowsThreeSignificantDigitsAndNeverAFalseZero) {
    struct Case {
        TMetricField* field;
        const char* pattern;
        double metric;
        const char* metricText;
        const char* imperialText;
    };
    // The expected texts keep the pattern's decimals when these already show two significant
    // digits, and widen them otherwise: 6.3 mm = 0.248 in under "0" shows "0.25", but 82.5 mm =
    // 3.248 in shows "3.2".
    const Case cases[] = {
        // a shaft deflection of 0.11 mm: 0.0043 inch, not "0"
        {lengte, "#0.##", 0.11, "0.11", "0.0043"},
        {lengte, "#0.##", 600, "600", "23.62"},
        {lengte, "0", 6.3, "6", "0.25"},
        {lengte, "0", 82.5, "83", "3.2"},
        {lengte, "0.00", 82.5, "82.50", "3.25"},
        {lengte, "#0.##", 0, "0", "0"},
        {lengte, "#0.##", 0.0001, "0", "0.0000039"},
        // whole degrees Fahrenheit already have two digits
        {temp, "#.#", 20, "20", "68"},
        {temp, "#.#", 20.05, "20.1", "68.1"},
        // a pattern that is not plain digits is left alone
        {lengte, "0.0E+00", 0.11, "1.1E-01", "4.3E-03"},
    };
    for (const Case& c : cases) {
        // The unit system is reset for each case because the previous case ends in imperial, and
        // the metric text is checked first.
        service.SetEenheid(ehMetrisch);
        c.field->setDisplayFormat(c.pattern);
        c.field->SetMetricValue(c.metric);
        EXPECT_EQ(c.field->text(), c.metricText) << c.pattern << " " << c.metric;
        service.SetEenheid(ehImperial);
        EXPECT_EQ(c.field->text(), c.imperialText) << c.pattern << " " << c.metric;
    }
}

TEST_F(MetricFieldTest, NullShowsEmptyInBothSystemsButReadsAsTheConversionOfZero) {
    for (TEenheid eenheid : {ehMetrisch, ehImperial}) {
        service.SetEenheid(eenheid);
        EXPECT_TRUE(temp->isNull());
        EXPECT_EQ(temp->text(), "");
        EXPECT_EQ(temp->editText(), "");
        EXPECT_EQ(temp->asString(), "");
        EXPECT_TRUE(temp->value().isNull());
        // Inside the loop, a null field reads as 0 for its metric value in both systems.
        EXPECT_DOUBLE_EQ(temp->MetricValue(), 0);
    }
    // The loop ends in imperial, so asFloat converts 0 °C to 32 °F even though the field is null.
    EXPECT_NEAR(temp->asFloat(), 32, 1e-12);
}

TEST_F(MetricFieldTest, RangeIsCheckedOnTheStoredMetricValue) {
    lengte->setRange(0.0, 100.0);
    service.SetEenheid(ehImperial);
    // 3 in = 76.2 mm, inside 0–100. 4 in = 101.6 mm is outside, so the write throws and 76.2
    // stays.
    lengte->setAsFloat(3); // 76.2 mm
    EXPECT_NEAR(lengte->MetricValue(), 76.2, 1e-9);
    EXPECT_THROW(lengte->setAsFloat(4), Error); // 101.6 mm
    EXPECT_NEAR(lengte->MetricValue(), 76.2, 1e-9);
}

TEST_F(MetricFieldTest, UnknownUnitCodeConvertsToZeroInImperialOnly) {
    onbekend->setAsFloat(7);
    EXPECT_DOUBLE_EQ(onbekend->asFloat(), 7);
    service.SetEenheid(ehImperial);
    // An unknown code reads unchanged in metric. In imperial it reads 0, and writes store 0.
    EXPECT_DOUBLE_EQ(onbekend->asFloat(), 0);
    EXPECT_EQ(onbekend->text(), "0");
    onbekend->setAsFloat(5);
    EXPECT_DOUBLE_EQ(onbekend->MetricValue(), 0);
}

TEST_F(MetricFieldTest, MetricValueIsNeverConverted) {
    service.SetEenheid(ehImperial);
    for (double v : {25.4, 0.001, -3.25, 1e6}) {
        lengte->SetMetricValue(v);
        EXPECT_DOUBLE_EQ(lengte->MetricValue(), v);
        // The tolerance grows with the value so that 1e6 is compared with a relative bound.
        EXPECT_NEAR(lengte->asFloat(), v / 25.4, 1e-12 * std::max(1.0, v));
    }
}

TEST_F(MetricFieldTest, WithoutServiceNothingIsConverted) {
    service.SetEenheid(ehImperial);
    // Without a service the field is never in imperial mode, even though the service it left is
    // set to imperial.
    lengte->SetTaalComponent(nullptr);
    EXPECT_FALSE(lengte->ImperialMode());
    lengte->setAsFloat(25.4);
    EXPECT_DOUBLE_EQ(lengte->MetricValue(), 25.4);
    EXPECT_DOUBLE_EQ(lengte->asFloat(), 25.4);
}

TEST_F(MetricFieldTest, BadFormulaFailsTheReadThatNeedsIt) {
    lengte->SetEenhCode("BAD");
    // The metric value is set before the switch to imperial, so this write needs no conversion and
    // succeeds.
    lengte->SetMetricValue(1);
    service.SetEenheid(ehImperial);
    EXPECT_THROW(lengte->asFloat(), Error);
    EXPECT_THROW(lengte->setAsFloat(1), Error);
    // The failed imperial write leaves the stored value as it was.
    EXPECT_DOUBLE_EQ(lengte->MetricValue(), 1);
}

TEST_F(MetricFieldTest, UnitSwitchTellsTheTableButAttachingDoesNot) {
    FieldWatcher watcher(*lengte);
    table->attach(watcher);
    // Attaching the same service again adds no notice. Each switch of the unit system gives
    // exactly one.
    lengte->SetTaalComponent(&service);
    EXPECT_EQ(watcher.notices, 0);
    service.SetEenheid(ehImperial);
    EXPECT_EQ(watcher.notices, 1);
    service.SetEenheid(ehMetrisch);
    EXPECT_EQ(watcher.notices, 2);
    table->detach(watcher);
}

TEST_F(MetricFieldTest, TableDestroyedFirstLeavesTheService) {
    EXPECT_EQ(service.ObserverCount(), 3);
    table.reset();
    // Destroying the table takes all three fields off the service, and notifying with no observers
    // still returns true.
    EXPECT_EQ(service.ObserverCount(), 0);
    EXPECT_TRUE(service.NotifyObservers());
}

TEST(MetricFieldLifetime, ServiceDestroyedFirstLeavesTheFieldUnconverted) {
    // This test uses a table of its own without the fixture, so the service can go out of scope
    // before the field does.
    ds::Table table("invoer");
    auto& lengte = table.add<TMetricField>("lengte", "MM");
    table.open();
    table.append();
    {
        TTaalComponent service;
        service.SetTaalDirectory(FixtureTaalDir());
        service.SetEenheid(ehImperial);
        lengte.SetTaalComponent(&service);
        lengte.SetMetricValue(25.4);
        EXPECT_NEAR(lengte.asFloat(), 1, 1e-12);
    }
    // The service's destruction clears the field's link to it, and after that the field reads its
    // stored 25.4 without converting it.
    EXPECT_EQ(lengte.TaalComponent(), nullptr);
    EXPECT_EQ(lengte.GetSubject(), nullptr);
    EXPECT_DOUBLE_EQ(lengte.asFloat(), 25.4);
}

} // namespace
} // namespace zrn::lang::test
