/*
 * Describes one column of a table and moves values between its cell and callers. Reads go through
 * storedValue(), which finds the cell in the table's active row, or in the table's calculated
 * values for a calculated field, and yields a shared null when there is neither. The as*() readers
 * then convert that cell to the kind asked for. Writes take the path setValue() / setAsString() /
 * setAsFloat() / setAsInteger() / setAsBoolean(), each converting to the field's own type and
 * ending in storeValue(). storeValue() checks the table state, read-only flags, range and
 * constraint, then fills the edit buffer and runs the validation, calculation and change callbacks
 * in a fixed order. A nested field owns a table of its own, which attachTo() ties back to its
 * master.
 */
#include "dataset/Field.h"

#include "dataset/Expression.h"
#include "dataset/Table.h"
#include "dataset/TextUtil.h"
#include "rtl/Error.h"
#include "rtl/KeyedError.h"
#include "rtl/Format.h"

#include <climits>
#include <cmath>

namespace zrn::ds {

namespace {

// One static null, built on first use and kept for the program's life, so readers that return a
// reference have a cell to return when no table or row is there.
const Value& NullValue() {
    static const Value null;
    return null;
}

// Every number in a range message and its arguments goes through this one formatter, so the text
// and the translated arguments show the same digits.
std::string RangeText(double v) {
    return rtl::FloatToStr(v);
}

} // namespace

// Only a String field keeps its size; every other type stores 0, which displayWidth() and
// storeValue() read as no limit.
Field::Field(std::string name, FieldType type, int size)
    : name_(std::move(name)), type_(type), size_(type == FieldType::String ? size : 0) {
    // The nested table takes the field's name; it learns its master table and field position
    // later, in attachTo().
    if (type_ == FieldType::Nested)
        nested_ = std::make_unique<Table>(name_);
}

Field::~Field() = default;

// The field's position here is the index storedValue() and storeValue() use into row values and
// calculated values, so it must match the table's field order.
void Field::attachTo(Table* table, int index) {
    table_ = table;
    index_ = index;
    if (nested_) {
        nested_->master_ = table;
        nested_->masterFieldIndex_ = index;
    }
}

void Field::setFieldKind(FieldKind kind) {
    // Changing the kind changes how storedValue() finds the cell, so it is refused while the table
    // is open.
    if (table_ && table_->active_)
        throw Error("Cannot change the kind of field '" + name_ + "' of an open table");
    if (type_ == FieldType::Nested && kind != FieldKind::Data)
        throw Error("Field '" + name_ + "' is nested and can only hold data");
    kind_ = kind;
    // The table is told last, once the new kind is in place, so it sees the new kind when it
    // reacts.
    if (table_)
        table_->fieldsChanged();
}

void Field::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    notifyChanged();
}

void Field::setDisplayLabel(std::string label) {
    label_ = std::move(label);
    notifyChanged();
}

// An explicit width wins; otherwise a String is as wide as its size, or 20 without one, a Boolean
// 5, and anything else 10.
int Field::displayWidth() const {
    if (displayWidth_ > 0)
        return displayWidth_;
    switch (type_) {
    case FieldType::String:
        return size_ > 0 ? size_ : 20;
    case FieldType::Boolean:
        return 5;
    default:
        return 10;
    }
}

// An explicit alignment wins; otherwise Float and Integer fields align right and all other types
// left.
Alignment Field::alignment() const {
    if (alignment_)
        return *alignment_;
    return (type_ == FieldType::Float || type_ == FieldType::Integer) ? Alignment::Right
                                                                      : Alignment::Left;
}

void Field::setDisplayFormat(std::string format) {
    displayFormat_ = std::move(format);
    notifyChanged();
}

void Field::setDisplayValues(std::string values) {
    displayValues_ = std::move(values);
    notifyChanged();
}

void Field::setConstraint(std::string expression, std::string message) {
    // An empty expression clears the constraint. Parsing and the parameter check both run before
    // any member is set, so a refused expression leaves the previous constraint in force.
    std::shared_ptr<const Expression> parsed =
        expression.empty() ? nullptr : Expression::Parse(expression, "constraint");
    // A constraint is checked against the field's own value; it has no others to be given.
    if (parsed && parsed->parameterCount() > 0)
        throw Error("Invalid constraint expression \"" + expression +
                    "\": a constraint takes no values given apart");
    constraintExpr_ = std::move(parsed);
    constraint_ = std::move(expression);
    constraintMessage_ = std::move(message);
}

Table& Field::nestedTable() const {
    if (!nested_)
        throw Error("Field '" + name_ + "' is not a nested field");
    return *nested_;
}

// ---- reading ----

const Value& Field::storedValue() const {
    // A field not yet attached to a table, or without a position, reads as null rather than
    // failing.
    if (!table_ || index_ < 0)
        return NullValue();
    if (kind_ == FieldKind::Calculated) {
        const std::vector<Value>* calc = table_->activeCalc();
        // The calculated values may hold fewer entries than the field's index; such a field reads
        // as null.
        return calc && index_ < static_cast<int>(calc->size()) ? (*calc)[index_] : NullValue();
    }
    const detail::Row* row = table_->activeRow();
    return row ? row->values[index_] : NullValue();
}

bool Field::isNull() const {
    return storedValue().isNull();
}

// A Float field always answers with a float, even when its cell holds an integer or a text; that
// text is read by StrToFloat through asFloat().
Value Field::value() const {
    const Value& v = storedValue();
    if (v.isNull())
        return v;
    if (type_ == FieldType::Float)
        return Value(asFloat());
    return v;
}

namespace {
// With "Yes;No", true gives "Yes" and false "No". Without a ";" the whole text is the true word
// and false gives an empty text, so empty display values give empty text for both.
std::string BoolText(const std::string& displayValues, bool b) {
    size_t semi = displayValues.find(';');
    if (semi == std::string::npos)
        return b ? displayValues : std::string();
    return b ? displayValues.substr(0, semi) : displayValues.substr(semi + 1);
}
} // namespace

std::string Field::asString() const {
    const Value& v = storedValue();
    if (v.isNull())
        return {};
    switch (type_) {
    case FieldType::String:
        return v.asString();
    case FieldType::Float:
        return rtl::FloatToStr(asFloat());
    case FieldType::Integer:
        return std::to_string(v.asInteger());
    case FieldType::Boolean:
        return BoolText(displayValues_, v.asBoolean());
    case FieldType::Nested:
        // A nested field shows a fixed marker instead of its rows.
        return "(DATASET)";
    }
    return {};
}

double Field::asFloat() const {
    const Value& v = storedValue();
    switch (v.kind()) {
    case ValueKind::Null:
        return 0;
    case ValueKind::Boolean:
        return v.asBoolean() ? 1 : 0;
    case ValueKind::Integer:
    case ValueKind::Float:
        return v.asFloat();
    case ValueKind::String:
        return rtl::StrToFloat(v.asString());
    }
    return 0;
}

// Floats round half to even before the cast: 2.5 gives 2 and 3.5 gives 4. A text that does not
// parse as a whole number throws.
long long Field::asInteger() const {
    const Value& v = storedValue();
    switch (v.kind()) {
    case ValueKind::Null:
        return 0;
    case ValueKind::Boolean:
        return v.asBoolean() ? 1 : 0;
    case ValueKind::Integer:
        return v.asInteger();
    case ValueKind::Float:
        return static_cast<long long>(
            rtl::RoundHalfEven(type_ == FieldType::Float ? asFloat() : v.asFloat()));
    case ValueKind::String: {
        auto i = text::ParseFileInteger(v.asString());
        if (!i)
            throw Error("'" + v.asString() + "' is not a valid integer value");
        return *i;
    }
    }
    return 0;
}

// A text is tested against "true" and the true display word before any false test, so a word
// matching both reads as true; any other unmatched text throws.
bool Field::asBoolean() const {
    const Value& v = storedValue();
    switch (v.kind()) {
    case ValueKind::Null:
        return false;
    case ValueKind::Boolean:
        return v.asBoolean();
    case ValueKind::Integer:
    case ValueKind::Float:
        return v.asFloat() != 0;
    case ValueKind::String: {
        const std::string& s = v.asString();
        if (text::EqualsIgnoreCase(s, "true") ||
            text::EqualsIgnoreCase(s, BoolText(displayValues_, true)))
            return true;
        if (text::EqualsIgnoreCase(s, "false") || s.empty())
            return false;
        throw Error("'" + s + "' is not a valid boolean value");
    }
    }
    return false;
}

// ---- writing ----

void Field::clear() {
    storeValue(Value());
}

// Null clears the cell for every type, nested included. Texts go through setAsString(), so they
// follow the same trimming and parsing as typed input.
void Field::setValue(const Value& value) {
    if (value.isNull()) {
        clear();
        return;
    }
    switch (type_) {
    case FieldType::String:
        if (value.kind() == ValueKind::String)
            storeValue(value);
        else if (value.kind() == ValueKind::Float)
            storeValue(Value(rtl::FloatToStr(value.asFloat())));
        else if (value.kind() == ValueKind::Boolean)
            storeValue(Value(BoolText(displayValues_, value.asBoolean())));
        else
            storeValue(Value(value.toString()));
        return;
    case FieldType::Float:
        if (value.kind() == ValueKind::String)
            setAsString(value.asString());
        else
            setAsFloat(value.kind() == ValueKind::Boolean ? (value.asBoolean() ? 1.0 : 0.0)
                                                          : value.asFloat());
        return;
    case FieldType::Integer:
        if (value.kind() == ValueKind::String)
            setAsString(value.asString());
        else if (value.kind() == ValueKind::Float)
            setAsFloat(value.asFloat());
        else if (value.kind() == ValueKind::Boolean)
            setAsInteger(value.asBoolean() ? 1 : 0);
        else
            setAsInteger(value.asInteger());
        return;
    case FieldType::Boolean:
        if (value.kind() == ValueKind::String)
            setAsString(value.asString());
        else if (value.kind() == ValueKind::Boolean)
            setAsBoolean(value.asBoolean());
        else
            setAsBoolean(value.asFloat() != 0);
        return;
    case FieldType::Nested:
        throw Error("Field '" + displayLabel() + "' holds rows, not a value");
    }
}

void Field::setAsString(const std::string& textValue) {
    // The trimmed text decides only whether a number or boolean entry is blank; a String field
    // stores the text exactly as given, and a Float parses the untrimmed text.
    std::string_view trimmed = text::Trim(textValue);
    switch (type_) {
    case FieldType::String:
        // An emptied text is no value: a required text must not pass as filled in.
        if (textValue.empty())
            clear();
        else
            storeValue(Value(textValue));
        return;
    case FieldType::Float:
        if (trimmed.empty())
            clear();
        else
            setAsFloat(rtl::StrToFloat(textValue));
        return;
    case FieldType::Integer: {
        if (trimmed.empty()) {
            clear();
            return;
        }
        auto i = text::ParseFileInteger(trimmed);
        if (!i)
            throw KeyedError("'" + textValue + "' is not a valid integer value",
                             "S_ERR_NOT_A_WHOLE_NUMBER", {textValue});
        setAsInteger(*i);
        return;
    }
    case FieldType::Boolean: {
        if (trimmed.empty()) {
            clear();
            return;
        }
        std::string t(trimmed);
        std::string yes = BoolText(displayValues_, true);
        std::string no = BoolText(displayValues_, false);
        // The guards keep an empty display word from matching: with display values "Yes" only,
        // "no" is still accepted through the fixed word "false".
        if ((!yes.empty() && text::EqualsIgnoreCase(t, yes)) || text::EqualsIgnoreCase(t, "true"))
            setAsBoolean(true);
        else if ((!no.empty() && text::EqualsIgnoreCase(t, no)) ||
                 text::EqualsIgnoreCase(t, "false"))
            setAsBoolean(false);
        else
            throw Error("'" + textValue + "' is not a valid boolean value for field '" +
                        displayLabel() + "'");
        return;
    }
    case FieldType::Nested:
        throw Error("Field '" + displayLabel() + "' holds rows, not a value");
    }
}

void Field::setAsFloat(double value) {
    // Infinity and NaN are refused for every type before any conversion.
    if (!std::isfinite(value))
        throw Error("Invalid floating point value for field '" + displayLabel() + "'");
    switch (type_) {
    case FieldType::Float:
        storeValue(Value(value));
        return;
    case FieldType::Integer: {
        // Example: 2147483647.6 rounds to 2147483648, which exceeds INT_MAX and throws; 2.5 stores
        // as 2.
        const double rounded = rtl::RoundHalfEven(value);
        // Checked before the conversion: a double beyond long long has no conversion.
        if (rounded < INT_MIN || rounded > INT_MAX)
            throw Error(rtl::FloatToStr(value) + " is not a valid value for field '" +
                        displayLabel() + "'. The allowed range is " + std::to_string(INT_MIN) +
                        " to " + std::to_string(INT_MAX));
        setAsInteger(static_cast<long long>(rounded));
        return;
    }
    case FieldType::String:
        storeValue(Value(rtl::FloatToStr(value)));
        return;
    case FieldType::Boolean:
        storeValue(Value(value != 0));
        return;
    case FieldType::Nested:
        throw Error("Field '" + displayLabel() + "' holds rows, not a value");
    }
}

void Field::setAsInteger(long long value) {
    switch (type_) {
    case FieldType::Integer:
        // Integer cells are held to the int range even though values pass here as long long.
        if (value < INT_MIN || value > INT_MAX)
            throw Error(std::to_string(value) + " is not a valid value for field '" +
                        displayLabel() + "'. The allowed range is " + std::to_string(INT_MIN) +
                        " to " + std::to_string(INT_MAX));
        storeValue(Value(value));
        return;
    case FieldType::Float:
        setAsFloat(static_cast<double>(value));
        return;
    case FieldType::String:
        storeValue(Value(std::to_string(value)));
        return;
    case FieldType::Boolean:
        storeValue(Value(value != 0));
        return;
    case FieldType::Nested:
        throw Error("Field '" + displayLabel() + "' holds rows, not a value");
    }
}

// Float and Integer fields take 1 or 0; a Float field then stores 1.0 or 0.0 through setAsFloat().
void Field::setAsBoolean(bool value) {
    switch (type_) {
    case FieldType::Boolean:
        storeValue(Value(value));
        return;
    case FieldType::String:
        storeValue(Value(BoolText(displayValues_, value)));
        return;
    case FieldType::Nested:
        throw Error("Field '" + displayLabel() + "' holds rows, not a value");
    default:
        setAsInteger(value ? 1 : 0);
        return;
    }
}

// ---- texts ----

std::string Field::formatText(bool displayText) const {
    if (isNull())
        return {};
    // The edit text uses the edit format, but falls back to the display format when no edit format
    // is set.
    const std::string& format = (displayText || editFormat_.empty()) ? displayFormat_ : editFormat_;
    switch (type_) {
    case FieldType::Float:
        return format.empty() ? rtl::FloatToStr(asFloat()) : rtl::FormatFloat(format, asFloat());
    case FieldType::Integer:
        // An integer with a format is formatted as a float, so the same float patterns serve both
        // types.
        return format.empty() ? std::to_string(asInteger())
                              : rtl::FormatFloat(format, static_cast<double>(asInteger()));
    default:
        return asString();
    }
}

std::string Field::text() const {
    // A text handler, when set, replaces formatting completely; it is told whether the display
    // text (true) or the edit text (false) is wanted.
    return onGetText ? onGetText(*this, true) : formatText(true);
}

std::string Field::editText() const {
    return onGetText ? onGetText(*this, false) : formatText(false);
}

void Field::setText(const std::string& textValue) {
    // A set-text handler replaces parsing; it must store a value itself, or nothing is written.
    if (onSetText)
        onSetText(*this, textValue);
    else
        setAsString(textValue);
}

void Field::notifyChanged() const {
    // The table's notification takes a non-const field, so the const is cast away here.
    if (table_)
        table_->notifyField(const_cast<Field&>(*this));
}

// ---- the change sequence ----

void Field::checkValue(const Value& value, bool withRange) const {
    // A null value passes both the range and the constraint.
    if (value.isNull())
        return;
    // Example: with minimum 1 and maximum 10, a value of 12 throws a RangeError with key
    // S_ERR_VALUE_RANGE and arguments value, minimum, maximum. Text values are never
    // range-checked.
    if (withRange && value.isNumber() && (minValue_ || maxValue_)) {
        double v = value.asFloat();
        if ((minValue_ && v < *minValue_) || (maxValue_ && v > *maxValue_)) {
            std::string msg = RangeText(v) + " is not a valid value for field '" + displayLabel() +
                              "'. The allowed range is ";
            // The user's language names no field: the value refused stands in its control.
            std::string key;
            std::vector<std::string> args{RangeText(v)};
            if (minValue_ && maxValue_) {
                msg += RangeText(*minValue_) + " to " + RangeText(*maxValue_);
                key = "S_ERR_VALUE_RANGE";
                args.insert(args.end(), {RangeText(*minValue_), RangeText(*maxValue_)});
            } else if (minValue_) {
                msg += "at least " + RangeText(*minValue_);
                key = "S_ERR_VALUE_AT_LEAST";
                args.push_back(RangeText(*minValue_));
            } else {
                msg += "at most " + RangeText(*maxValue_);
                key = "S_ERR_VALUE_AT_MOST";
                args.push_back(RangeText(*maxValue_));
            }
            throw RangeError(msg, v, key, std::move(args));
        }
    }
    // Every slot the constraint asks for gets the field's own value, so any name in it stands for
    // this field.
    if (constraintExpr_ && !constraintExpr_->accepts([&](int) { return value; }))
        throw Error(constraintMessage_.empty()
                        ? "Field '" + displayLabel() + "' does not meet \"" + constraint_ + "\""
                        : constraintMessage_);
}

void Field::storeValue(Value value) {
    if (!table_)
        throw Error("Field '" + name_ + "' belongs to no table");
    Table& t = *table_;
    // A text no longer in bytes than the field's width in characters needs no cut.
    if (type_ == FieldType::String && !value.isNull() && size_ > 0 &&
        static_cast<int>(value.asString().size()) > size_)
        value = Value(text::CutToChars(value.asString(), size_));
    // Calculated fields are written only while the table is computing them, straight into the
    // calculated values; they skip the state, read-only and range checks and all callbacks.
    if (kind_ == FieldKind::Calculated) {
        if (!t.inCalcFields_)
            throw Error("Field '" + displayLabel() + "' cannot be modified");
        (*t.activeCalc())[index_] = std::move(value);
        return;
    }
    // The table must be open before its state is read; the state check below relies on that.
    t.ensureActive();
    if (t.state_ != TableState::Edit && t.state_ != TableState::Insert) // open: asked above
        throw Error(t.messagePrefix() + "Dataset not in edit or insert mode");
    if (t.readOnly_)
        throw Error(t.messagePrefix() + "Cannot modify a read-only dataset");
    if (readOnly_)
        throw Error("Field '" + displayLabel() + "' cannot be modified");
    // Most fields have neither a range nor a constraint: nothing to check then.
    if (minValue_ || maxValue_ || constraintExpr_)
        checkValue(value, true);

    Value& cell = t.buffer_.values[index_]; // the edit buffer: the table is editing
    if (!onValidate) {
        cell = std::move(value);
        t.modified_ = true;
    } else {
        // The old value comes back when the check refuses the new one.
        Value old = std::move(cell);
        const bool wasModified = t.modified_;
        cell = std::move(value);
        t.modified_ = true;
        try {
            onValidate(*this);
        } catch (...) {
            // The restore happens only if the table is still editing, since onValidate may have
            // ended the edit; recalc() brings calculated values back in line with the restored
            // cell. The original exception is always rethrown.
            if (t.isEditing()) {
                t.writableActiveRow()->values[index_] = std::move(old);
                t.modified_ = wasModified;
                t.recalc();
            }
            throw;
        }
    }
    // Only data fields trigger the calculation hook. The hook and recalc() run before onChange,
    // and notifyField comes last, so observers see calculated values already updated.
    if (kind_ == FieldKind::Data && t.calculationHook)
        t.calculationHook(t, *this);
    t.recalc();
    if (onChange)
        onChange(*this);
    t.notifyField(*this);
}

} // namespace zrn::ds
