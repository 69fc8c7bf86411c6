/*
 * Tests the data-aware controls and the FieldLink they build on, each bound to a field of the
 * invoer table in Tables. The fixture lays a check box, a text, a memo and one unbound QLineEdit
 * into a single activated window; the line edit is only there to take the focus when a test needs
 * the memo to lose it. The tests start from the table's first record: centraal true, lengte shown
 * as "12.50", project "Eerste". They check that a click stores at once, that a memo stores only
 * when left, and that a refusal or a read-only field leaves the control as it was.
 */
#include "UiTestSupport.h"

#include "dataset/Packet.h"
#include "rtl/Error.h"
#include "ui/common/FieldLink.h"
#include "ui/common/TDBCheckBox.h"
#include "ui/common/TDBMemo.h"
#include "ui/common/TDBText.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace zrn::ui::test {
namespace {

class BoundControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The layout belongs to window, and addWidget reparents each control into window, so
        // window deletes them; the raw pointers below own nothing.
        auto* layout = new QVBoxLayout(&window);
        check = new TDBCheckBox;
        check->setTable(&t.invoer);
        check->setDataField("centraal");
        text = new TDBText;
        text->setTable(&t.invoer);
        text->setDataField("lengte");
        memo = new TDBMemo;
        memo->setTable(&t.invoer);
        memo->setDataField("project");
        // Unbound: moving the focus here is how the memo tests make the memo commit.
        other = new QLineEdit;
        for (QWidget* w : std::initializer_list<QWidget*>{check, text, memo, other})
            layout->addWidget(w);
        Activate(window);
    }

    // t is declared before window, so window and the controls bound to t are destroyed first,
    // while the table still exists.
    Tables t;
    QWidget window;
    TDBCheckBox* check = nullptr;
    TDBText* text = nullptr;
    TDBMemo* memo = nullptr;
    QLineEdit* other = nullptr;
};

// A link finds its field again when the table's fields are declared anew (a file read with
// other fields), and hears of that field's changes.
TEST(FieldLink, FollowsFieldsDeclaredAnew) {
    // Builds a data packet with one field "a" of the given type and one row with a="1"; loading it
    // again with another type declares the field anew.
    auto packet = [](const char* type) {
        return std::string("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
                           "<METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"") +
               type +
               "\" WIDTH=\"8\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW a=\"1\"/></ROWDATA>"
               "</DATAPACKET>";
    };
    ds::Table table("t");
    ds::LoadFromXml(table, packet("r8"));
    int told = 0;
    FieldLink link([&] { ++told; });
    link.setTable(&table);
    link.setFieldName("a");
    // ASSERT so that the type check below never dereferences a null field.
    ASSERT_NE(link.field(), nullptr);
    EXPECT_EQ(link.field()->type(), ds::FieldType::Float);

    // The reload replaces the Field object; the link must resolve to the new one that findField
    // returns rather than hold on to the old one.
    ds::LoadFromXml(table, packet("string"));
    EXPECT_EQ(link.field(), table.findField("a"));
    ASSERT_NE(link.field(), nullptr);
    EXPECT_EQ(link.field()->type(), ds::FieldType::String);
    table.edit();
    // The count is taken after the reload, so only the change of the new field is counted, whether
    // or not the reload told the link.
    const int before = told;
    table.fieldByName("a").setAsString("x");
    EXPECT_EQ(told, before + 1);
}

// The box starts checked because centraal is true; a click stores false straight away, starting an
// edit, and after next() the box shows the record now current.
TEST_F(BoundControlsTest, CheckBoxStoresAtOnceWhenClicked) {
    int changes = 0;
    t.centraal.onChange = [&](ds::Field&) { ++changes; };
    EXPECT_TRUE(check->isChecked());
    check->click();
    EXPECT_FALSE(t.centraal.asBoolean());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t.invoer.state(), ds::TableState::Edit);
    t.invoer.next();
    EXPECT_FALSE(check->isChecked());
}

// The validator's Error is shown as a message, caught here, instead of propagating; the box and
// the field both stay true.
TEST_F(BoundControlsTest, CheckBoxKeepsARefusedOrReadOnlyState) {
    MessageCatcher catcher;
    t.centraal.onValidate = [](ds::Field& f) {
        if (!f.asBoolean())
            throw Error("Alleen centraal");
    };
    check->click();
    EXPECT_EQ(catcher.messages, QStringList{"Alleen centraal"});
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(t.centraal.asBoolean());

    // The validator is cleared so that in the second half only the read-only flag refuses the
    // click.
    t.centraal.onValidate = nullptr;
    t.centraal.setReadOnly(true);
    check->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(t.centraal.asBoolean());
}

// Shows the field's display text with two decimals: 1.005e3 gives "1005.00". Rebinding to project
// shows its string at once.
TEST_F(BoundControlsTest, TextShowsTheDisplayText) {
    EXPECT_EQ(text->text(), "12.50");
    t.invoer.edit();
    t.lengte.setAsFloat(1.005e3);
    EXPECT_EQ(text->text(), "1005.00");
    text->setDataField("project");
    EXPECT_EQ(text->text(), "Eerste");
}

TEST_F(BoundControlsTest, MemoCommitsWhenLeftAndKeepsLineBreaks) {
    memo->setFocus(Qt::TabFocusReason);
    // Selecting all makes the typed "a" replace "Eerste".
    memo->selectAll();
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "b");
    // While the memo has the focus the field keeps its old text; Return made a line break instead
    // of committing.
    EXPECT_EQ(t.project.asString(), "Eerste");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(t.project.asString(), "a\nb");

    // A CR LF in the field is shown as one line break, and after editing it is stored as CR LF
    // again: "r1\r\nr2x".
    t.project.setAsString("r1\r\nr2");
    EXPECT_EQ(memo->toPlainText(), "r1\nr2");
    memo->setFocus(Qt::TabFocusReason);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "x");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(t.project.asString(), "r1\r\nr2x");
}

TEST_F(BoundControlsTest, MemoReadOnlyAndEscape) {
    memo->setMemoReadOnly(true);
    EXPECT_TRUE(memo->isReadOnly());
    memo->setMemoReadOnly(false);
    EXPECT_FALSE(memo->isReadOnly());
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(memo, "zz");
    // Escape restores the field's text, so leaving the memo afterwards stores nothing and no edit
    // is started.
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(memo->toPlainText(), "Eerste");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(t.invoer.state(), ds::TableState::Browse);
}

} // namespace
} // namespace zrn::ui::test
