/*
 * Tests the maintenance window: a tree of table groups whose items load a table into an editing
 * grid, Cancel and Save of those edits, refused values, deleting, ordering by a column title,
 * export to a workbook and copying to the clipboard. MaintenanceTest drives a single window, while
 * MaintenanceInProgram runs the whole program to see saved edits reach the belt module and the
 * language menu. Both fixtures work on a ProgramCopy, so every file they write lands in a
 * temporary folder. Helpers act as a user does: Load selects a tree item and presses Ctrl+L, RowOf
 * moves to a row by its key, and TypeCell opens a cell with F2. Hooks for confirmation, dialogs
 * and opening files are swapped in and the previous ones put back afterwards.
 */
#include "test_belt_support.h"

#include "common/Algemeen.h"
#include "common/d_onderhoud.h"
#include "ui/app/Main.h"
#include "ui/belt/MAT_INV.h"
#include "ui/module/ModuleInputWindow.h"
#include "ui/maintenance/MaintenanceGrid.h"
#include "ui/maintenance/RecordNavigator.h"
#include "ui/maintenance/TableTransfer.h"
#include "ui/maintenance/f_onderhoud.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <pugixml.hpp>

#include <algorithm>
#include <map>

namespace zrn::ui::test {
namespace {

//! A throw-away copy of the program's folder (the delivered data/ and taal/ beside it), made
//! the program's folder while it lives, so saved overrides never reach the delivered files.
class ProgramCopy {
public:
    // The source folder is read before the executable directory is changed, so the delivered files
    // are copied and not the copy's own. The folder name is appended with no separator of its own,
    // so the directory string is expected to end in one, as path() below does. Only files directly
    // inside data and taal are copied, because QDir::Files without a recursive flag does not
    // descend into subfolders.
    ProgramCopy() {
        const QString source = QString::fromStdString(rtl::ExeDirectory());
        for (const char* folder : {"data", "taal"}) {
            QDirIterator it(source + QLatin1String(folder), QDir::Files);
            // The target folder is made before any copy, so it exists even when the source folder
            // holds no files. QFile::copy does not overwrite, which is no issue here because the
            // temporary folder starts out empty.
            QDir().mkpath(dir_.filePath(QLatin1String(folder)));
            while (it.hasNext()) {
                const QString file = it.next();
                QFile::copy(file, dir_.filePath(QLatin1String(folder) + "/" + it.fileName()));
            }
        }
        // Set only after every file is copied, so anything that reads the program's folder from
        // here on sees the complete copy.
        rtl::SetExeDirectory(path());
    }
    // The destructor body runs before dir_ is destroyed, so the setting is reset while the
    // temporary folder still exists.
    ~ProgramCopy() { rtl::SetExeDirectory(""); }
    // A copy would reset the executable directory a second time when it was destroyed, and
    // QTemporaryDir cannot be copied anyway.
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // Ends in a slash so callers can append a relative path directly, as in path() +
    // "data/mat.xml".
    std::string path() const { return dir_.path().toStdString() + "/"; }
    QString file(const QString& relative) const { return dir_.filePath(relative); }
    bool exists(const QString& relative) const { return QFile::exists(file(relative)); }
    //! A fingerprint of a file's bytes ("" when it does not exist).
    QByteArray hash(const QString& relative) const {
        // A file that cannot be opened gives an empty array, so a missing file never compares
        // equal to the hash of an existing one.
        QFile f(file(relative));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

private:
    // QTemporaryDir removes the folder and everything written into it when it is destroyed,
    // because auto-remove is on by default.
    QTemporaryDir dir_;
};

// Header texts in column order. Comparing this list shows which columns the grid hides, such as
// the TaalId of a language file.
QStringList TitlesOf(const TableModel& model) {
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c)
        titles << model.headerData(c, Qt::Horizontal).toString();
    return titles;
}

// A column whose header has no FontRole data counts as not bold, so only a column given an
// explicit bold font passes.
bool TitleBold(const TableModel& model, int column) {
    const QVariant font = model.headerData(column, Qt::Horizontal, Qt::FontRole);
    return font.isValid() && font.value<QFont>().bold();
}

//! A maintenance window on a copy of the delivered files, shown and active.
class MaintenanceTest : public UiTest {
protected:
    // The image list is static, so it is built once for all tests and outlives every window that
    // receives its address. The language is read from the copy's taal folder. This works because
    // folder_ is declared first and is therefore constructed before taal_ and the window.
    void SetUp() override {
        UiTest::SetUp();
        zrn::test::StartProgramLanguage(taal_, folder_.path() + "taal/");
        static const ImageList images = ImageList::MainImages();
        window_ = new Tfrm_onderhoud(&taal_, &images);
        Activate(*window_);
    }
    void TearDown() override {
        // The QPointer turns null if the window has already freed itself, as it does in the
        // closing test, and deleting a null pointer does nothing.
        delete window_.data();
        UiTest::TearDown();
    }

    Tfrm_onderhoud& W() { return *window_; }
    TMaintenanceGrid& Grid() { return *window_->wwDBGrid1; }
    // Dereferences the grid's table, so it may only be called after a successful Load. Before that
    // the table is null.
    ds::Table& Shown() { return *Grid().table(); }

    //! The tree node of a group (item empty) or of an item of a group.
    QTreeWidgetItem* Node(const QString& group, const QString& item = {}) {
        // Groups and items are matched by their displayed text, and the first match wins. A
        // missing node records a failure and returns null, and the caller then carries on with
        // that null.
        for (int g = 0; g < W().trv_items->topLevelItemCount(); ++g) {
            QTreeWidgetItem* node = W().trv_items->topLevelItem(g);
            if (node->text(0) != group)
                continue;
            if (item.isEmpty())
                return node;
            for (int i = 0; i < node->childCount(); ++i)
                if (node->child(i)->text(0) == item)
                    return node->child(i);
        }
        ADD_FAILURE() << "no node " << group.toStdString() << "/" << item.toStdString();
        return nullptr;
    }

    //! Selects an item in the tree and loads it with Ctrl+L, as a user does.
    void Load(const QString& group, const QString& item) {
        // Focus goes to the tree first, as a user's would, so the Ctrl+L below is pressed in the
        // tree.
        W().trv_items->setFocus();
        W().trv_items->setCurrentItem(Node(group, item));
        QTest::keyClick(W().trv_items, Qt::Key_L, Qt::ControlModifier);
        Settle();
        // An ASSERT inside a void helper only returns from the helper, not from the test. The
        // failure is still recorded, and the test goes on. Every language item loads into the one
        // table named Taal, while each other item loads a table named after itself.
        ASSERT_NE(Grid().table(), nullptr);
        // Every language is read into the one language table.
        ASSERT_EQ(Shown().name(), group == "Taal" ? std::string("Taal") : item.toStdString());
    }

    //! The grid row of the row whose field holds value.
    int RowOf(const char* field, const ds::Value& value) {
        // locate makes the found row the current record, and recNo counts from 1 while grid rows
        // count from 0. For example, a third record gives recNo 3 and grid row 2. If locate fails,
        // the row returned is that of whatever record was current.
        EXPECT_TRUE(Shown().locate(field, {value})) << field;
        Settle();
        return Shown().recNo() - 1;
    }

    //! Opens a cell's editor with F2, selects what it shows and types over it; Return ends.
    QLineEdit* TypeCell(int row, const char* field, const QString& text, bool enter = true) {
        // columnOf returns a negative number for an unknown field, which the EXPECT reports. F2
        // opens the editor on the current cell, and the editor then holds the focus.
        const int column = Grid().tableModel()->columnOf(field);
        EXPECT_GE(column, 0) << field;
        Grid().setFocus();
        Grid().setCurrentIndex(Grid().tableModel()->index(row, column));
        QTest::keyClick(&Grid(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return nullptr;
        // Everything is selected so the typed text replaces the old value instead of being
        // inserted into it.
        editor->selectAll();
        // keyClicks with empty text sends no keys, so a Backspace is needed to actually clear the
        // selected value.
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        // With enter false the editor stays open, which is what a test needs to save while a cell
        // is still being edited. When a value is refused, the returned editor is still open, and
        // callers use it to press Escape.
        if (enter)
            QTest::keyClick(editor, Qt::Key_Return);
        Settle();
        return editor;
    }

    //! Clicks the title of a column.
    void ClickTitle(const char* field) {
        QHeaderView* header = Grid().horizontalHeader();
        const int column = Grid().tableModel()->columnOf(field);
        ASSERT_GE(column, 0) << field;
        // The click point is the middle of the section in header viewport coordinates, so
        // scrolling is taken into account. For example, a section starting at 200 that is 80 wide
        // is clicked at x 240.
        const QPoint middle(header->sectionViewportPosition(column) +
                                header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
        Settle();
    }

    // Reads the displayed text of every row of one column as whole numbers. Text that is not a
    // number gives 0. The title test uses it to check whether the column is in ascending order.
    std::vector<long long> Column(const char* field) {
        std::vector<long long> values;
        const int column = Grid().tableModel()->columnOf(field);
        for (int row = 0; row < Grid().tableModel()->rowCount(); ++row)
            values.push_back(
                Grid().tableModel()->index(row, column).data().toString().toLongLong());
        return values;
    }

    // Declared first so the executable directory points at the copy before taal_ and the window
    // are built. Being destroyed last, it also outlives the window that TearDown deletes.
    ProgramCopy folder_;
    lang::TTaalComponent taal_;
    MessageCatcher shown_;
    QPointer<Tfrm_onderhoud> window_;
};

TEST_F(MaintenanceTest, TreeHoldsTheGroupsAndLoadWorksOnItemsOnly) {
    EXPECT_EQ(W().windowTitle(), "Onderhoudsmodule");
    QStringList groups;
    for (int g = 0; g < W().trv_items->topLevelItemCount(); ++g)
        groups << W().trv_items->topLevelItem(g)->text(0);
    // The top-level groups must appear in this order. The language group holds one child per
    // language.
    EXPECT_EQ(groups, QStringList({"Algemeen", "Taal", "Mat", "Ketting", "Flexmat"}));
    EXPECT_EQ(Node("Taal")->childCount(), 7) << "one item per language of the list";
    EXPECT_EQ(Node("Taal")->child(0)->text(0), "engels");
    EXPECT_EQ(Node("Algemeen")->child(0)->text(0), "Talen");
    EXPECT_EQ(W().act_file_load->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(W().act_file_save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(W().act_cancel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(W().act_file_load->text(), "&Load") << "the language file's text";

    // Nothing loaded yet: no Save, no Cancel.
    EXPECT_FALSE(W().act_file_save->isEnabled());
    EXPECT_FALSE(W().act_cancel->isEnabled());

    // A group node: Load is disabled, and neither a double click nor Ctrl+L loads anything.
    W().trv_items->setCurrentItem(Node("Mat"));
    EXPECT_FALSE(W().act_file_load->isEnabled());
    // The signal is emitted directly instead of through a mouse double click. This checks that the
    // handler itself ignores group nodes.
    emit W().trv_items->itemDoubleClicked(Node("Mat"), 0);
    QTest::keyClick(W().trv_items, Qt::Key_L, Qt::ControlModifier);
    Settle();
    // Neither the double click nor Ctrl+L loaded anything, so the grid still has no table and Save
    // stays off.
    EXPECT_EQ(Grid().table(), nullptr);
    EXPECT_FALSE(W().act_file_save->isEnabled());

    // An item: a double click loads it.
    W().trv_items->setCurrentItem(Node("Mat", "Matten"));
    EXPECT_TRUE(W().act_file_load->isEnabled());
    emit W().trv_items->itemDoubleClicked(Node("Mat", "Matten"), 0);
    Settle();
    ASSERT_NE(Grid().table(), nullptr);
    EXPECT_EQ(Shown().name(), "Matten");
    EXPECT_TRUE(W().act_file_save->isEnabled());
    // A freshly loaded table has no changes yet, so Cancel stays disabled while Save is already
    // enabled.
    EXPECT_FALSE(W().act_cancel->isEnabled());
}

TEST_F(MaintenanceTest, EveryTableOfTheCatalogueOpensInTheGrid) {
    int tables = 0;
    for (int g = 0; g < W().trv_items->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = W().trv_items->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            // Each Load replaces the previously shown table. Every table must open active and have
            // at least one row and one column.
            Load(group->text(0), group->child(i)->text(0));
            EXPECT_TRUE(Shown().isActive()) << group->child(i)->text(0).toStdString();
            EXPECT_GT(Grid().tableModel()->rowCount(), 0) << group->child(i)->text(0).toStdString();
            EXPECT_GT(Grid().tableModel()->columnCount(), 0);
            ++tables;
        }
    }
    EXPECT_EQ(tables, 25 + 7) << "every table but Taal, and every language";
    // Loading every table in turn must not show a single message.
    EXPECT_TRUE(shown_.messages.isEmpty()) << shown_.messages.join(" | ").toStdString();
    // The language file hides its TaalId.
    Load("Taal", "nederlands");
    EXPECT_EQ(TitlesOf(*Grid().tableModel()), QStringList({"Taalcode", "Waarde"}));
}

TEST_F(MaintenanceTest, CancelRestoresTheTableAndDisablesItself) {
    Load("Mat", "Matten");
    const int row = RowOf("mattype", "ZRN 250 FT PP");
    // 9000 replaces the delivered 18000 of this row.
    TypeCell(row, "max_werk_bel", "9000");
    ASSERT_EQ(Shown().fieldByName("max_werk_bel").asInteger(), 9000);
    EXPECT_TRUE(W().act_cancel->isEnabled());
    // Moving to the next row posts the edit, which shows up as exactly one change, and Cancel
    // remains enabled.
    QTest::keyClick(&Grid(), Qt::Key_Down);
    Settle();
    EXPECT_EQ(Shown().changeCount(), 1) << "posted by moving on";
    EXPECT_TRUE(W().act_cancel->isEnabled());

    // Cancel restores the value as loaded and turns itself off again. No override file appears,
    // because nothing was saved.
    W().btn_cancel->click();
    Settle();
    EXPECT_FALSE(W().act_cancel->isEnabled());
    EXPECT_FALSE(W().OnderhoudData().HasPendingChanges());
    RowOf("mattype", "ZRN 250 FT PP");
    EXPECT_EQ(Shown().fieldByName("max_werk_bel").asInteger(), 18000);
    EXPECT_TRUE(W().act_file_save->isEnabled());
    EXPECT_FALSE(folder_.exists("data/mat.CDS"));
}

TEST_F(MaintenanceTest, SaveWritesTheOverrideAndNeverTheDeliveredFile) {
    const QByteArray delivered = folder_.hash("data/mat.xml");
    Load("Mat", "Matten");
    // Saved while the cell is still open: the typed value is saved with it.
    TypeCell(RowOf("mattype", "ZRN 250 FT PP"), "max_werk_bel", "9000", false);
    // Ctrl+S goes to the still-open cell editor, so the shortcut has to work from inside the
    // editor and carry the typed value into the save.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(folder_.exists("data/mat.CDS"));
    // After saving, the override file exists, no temporary file is left behind, and the delivered
    // XML keeps the same bytes.
    EXPECT_FALSE(folder_.exists("data/mat.CDS.tmp"));
    EXPECT_EQ(folder_.hash("data/mat.xml"), delivered);
    EXPECT_FALSE(W().act_cancel->isEnabled());

    // Cancel after a save goes back to what was saved.
    TypeCell(RowOf("mattype", "ZRN 250 FT PP"), "max_werk_bel", "7000");
    // After a save, Cancel returns to the saved 9000 and not to the delivered 18000.
    W().act_cancel->trigger();
    RowOf("mattype", "ZRN 250 FT PP");
    EXPECT_EQ(Shown().fieldByName("max_werk_bel").asInteger(), 9000);

    ds::Table reread("mat");
    // The delivered file's bytes did not change, yet LoadTable on that path reads 9000. Reading
    // through LoadTable therefore takes in the saved override.
    common::LoadTable(reread, folder_.path() + "data/mat.xml");
    ASSERT_TRUE(reread.locate("mattype", {"ZRN 250 FT PP"}));
    EXPECT_EQ(reread.fieldByName("max_werk_bel").asInteger(), 9000);
}

TEST_F(MaintenanceTest, RefusedValuesGiveTheFieldsMessageAndKeepTheOldValue) {
    Load("Mat", "Matten");
    const int row = RowOf("mattype", "ZRN 250 FT PP");
    // Text in a number column: refused, the editor stays with the typed text.
    QLineEdit* editor = TypeCell(row, "max_werk_bel", "lots");
    ASSERT_EQ(shown_.messages.size(), 1);
    EXPECT_TRUE(shown_.messages[0].contains("lots")) << shown_.messages[0].toStdString();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(Grid().isEditing());
    QTest::keyClick(editor, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(Shown().fieldByName("max_werk_bel").asInteger(), 18000);

    // An emptied required field: refused with the field's message.
    TypeCell(row, "mattype", "");
    ASSERT_EQ(shown_.messages.size(), 2);
    EXPECT_EQ(shown_.messages[1], "Field 'mattype' must have a value");
    EXPECT_EQ(Shown().fieldByName("mattype").asString(), "ZRN 250 FT PP");

    // A new row without its required values cannot be saved: nothing reaches the disk.
    W().DBNavigator1->button(TRecordNavigator::Insert)->click();
    Settle();
    TypeCell(Shown().recNo() - 1, "massa", "5");
    W().act_file_save->trigger();
    Settle();
    ASSERT_EQ(shown_.messages.size(), 3);
    EXPECT_TRUE(shown_.messages[2].contains("must have a value"));
    EXPECT_FALSE(folder_.exists("data/mat.CDS"));
    EXPECT_FALSE(folder_.exists("data/mat.CDS.tmp"));
    EXPECT_TRUE(W().act_cancel->isEnabled());
    // The messages expected by this test are removed once they have been checked.
    shown_.messages.clear();
}

TEST_F(MaintenanceTest, ANewRowLeftUnchangedGoesWhenTheGridLosesTheFocus) {
    Load("Ketting", "KettingSnelheid");
    const int rows = Grid().tableModel()->rowCount();
    Grid().setFocus();
    // Insert adds an empty row in Insert state, so the grid shows one row more.
    W().DBNavigator1->button(TRecordNavigator::Insert)->click();
    Settle();
    EXPECT_EQ(Shown().state(), ds::TableState::Insert);
    EXPECT_EQ(Grid().tableModel()->rowCount(), rows + 1);
    // Moving the focus to the tree drops the untouched new row. The table returns to Browse state
    // with the old row count, and Cancel stays off because nothing changed.
    W().trv_items->setFocus();
    Settle();
    EXPECT_EQ(Shown().state(), ds::TableState::Browse);
    EXPECT_EQ(Grid().tableModel()->rowCount(), rows);
    EXPECT_FALSE(W().act_cancel->isEnabled());
}

TEST_F(MaintenanceTest, DeleteAsksFirst) {
    Load("Mat", "MatSupport");
    const int rows = Grid().tableModel()->rowCount();
    QStringList asked;
    bool answer = false;
    // The hook records each question and gives the current value of answer. Both are captured by
    // reference, so the previous hook is put back before they go out of scope. Every check before
    // that is an EXPECT, so the restore line always runs.
    const auto previous = TMaintenanceGrid::SetConfirmHook([&](const QString& question) {
        asked << question;
        return answer;
    });
    // The first answer is no, so the navigator's Delete leaves the row count unchanged.
    W().DBNavigator1->button(TRecordNavigator::Delete)->click();
    EXPECT_EQ(Grid().tableModel()->rowCount(), rows);
    answer = true;
    Grid().setFocus();
    // With the answer set to yes, Ctrl+Delete in the grid asks the same question and removes one
    // row.
    QTest::keyClick(&Grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Grid().tableModel()->rowCount(), rows - 1);
    EXPECT_EQ(asked, QStringList({"Delete record?", "Delete record?"}));
    EXPECT_TRUE(W().act_cancel->isEnabled());
    TMaintenanceGrid::SetConfirmHook(previous);
}

TEST_F(MaintenanceTest, ClosingWithEditsWritesNothingForTheTableShown) {
    const QByteArray mat = folder_.hash("data/mat.xml");
    const QByteArray smering = folder_.hash("data/smering.xml");
    // Smering edited and left for another table without saving; Matten edited and shown.
    Load("Algemeen", "Smering");
    TypeCell(RowOf("smering", "W"), "smeer_code", "S_WET");
    Load("Mat", "Matten");
    TypeCell(RowOf("mattype", "ZRN 250 FT PP"), "max_werk_bel", "9000");
    QTest::keyClick(&Grid(), Qt::Key_Down);
    // qWait(0) processes pending events, so a deferred deletion of the window runs and the
    // QPointer becomes null.
    W().close();
    QTest::qWait(0);
    EXPECT_TRUE(window_.isNull()) << "the window frees itself";

    // The table still shown when the window closes leaves no trace: mat.xml is unchanged and no
    // override file exists.
    EXPECT_EQ(folder_.hash("data/mat.xml"), mat);
    EXPECT_FALSE(folder_.exists("data/mat.CDS"));
    // The table left behind is written back to the file it was read from, as the catalogue
    // does with every bound table it lets go with edits.
    EXPECT_NE(folder_.hash("data/smering.xml"), smering);
    ds::Table reread("smering");
    common::LoadTable(reread, folder_.path() + "data/smering.xml");
    ASSERT_TRUE(reread.locate("smering", {"W"}));
    EXPECT_EQ(reread.fieldByName("smeer_code").asString(), "S_WET");
}

TEST_F(MaintenanceTest, TitleClickOrdersByThatColumnAndDrawsItBold) {
    Load("Mat", "MatTandwielen");
    const TableModel& model = *Grid().tableModel();
    const int tanden = model.columnOf("tanden");
    const int matserie = model.columnOf("matserie");
    // The table is delivered ordered by tanden, so that title starts out bold.
    EXPECT_TRUE(TitleBold(model, tanden)) << "delivered in tooth order";

    // Ordering by Dp moves the bold font to the Dp title and leaves the tooth column out of order.
    ClickTitle("Dp");
    EXPECT_EQ(Shown().indexFieldNames(), "Dp");
    EXPECT_FALSE(TitleBold(model, tanden));
    EXPECT_TRUE(TitleBold(model, model.columnOf("Dp")));
    std::vector<long long> teeth = Column("tanden");
    EXPECT_FALSE(std::is_sorted(teeth.begin(), teeth.end()));

    // Clicking tanden orders all rows by tooth count again, makes its title bold, and takes bold
    // off every other title.
    ClickTitle("tanden");
    EXPECT_EQ(Shown().indexFieldNames(), "tanden");
    teeth = Column("tanden");
    EXPECT_EQ(teeth.size(), 17u);
    EXPECT_TRUE(std::is_sorted(teeth.begin(), teeth.end()));
    EXPECT_TRUE(TitleBold(model, tanden));
    EXPECT_FALSE(TitleBold(model, matserie));
    EXPECT_FALSE(TitleBold(model, model.columnOf("Dp")));
}

// PersonTextOrder works like strcmp: negative, zero or positive. Every pair is checked in both
// directions so that the order is antisymmetric.
TEST(PersonTextOrder, TextsOrderAsAPersonReadsThem) {
    const struct {
        const char* a;
        const char* b;
    } before[] = {
        {"apple", "Banana"},     // case does not come first
        {"eagle", "Éclair"},     // an accent does not send a word to the end
        {"Éclair", "fig"},       //
        {"ZRN 250", "ZRN 1000"}, // numbers by value
        {"S_CANS", "S_GLASS"},
    };
    for (const auto& c : before) {
        EXPECT_LT(PersonTextOrder(c.a, c.b), 0) << c.a << " < " << c.b;
        EXPECT_GT(PersonTextOrder(c.b, c.a), 0) << c.b << " > " << c.a;
    }
    // Case alone makes no difference: texts differing only in case compare equal.
    EXPECT_EQ(PersonTextOrder("abc", "ABC"), 0);

    ds::Table table("t");
    table.addStringField("naam", 20);
    table.open();
    for (const char* name : {"fig", "Éclair", "apple", "eagle", "Banana"}) {
        table.append();
        table.fieldByName("naam").setAsString(name);
        table.post();
    }
    // Without a text order the index compares bytes. "Banana" comes first because 'B' is 0x42 and
    // 'a' is 0x61.
    table.setIndexFieldNames("naam");
    table.first();
    EXPECT_EQ(table.fieldByName("naam").asString(), "Banana") << "byte order without it";
    // With the comparator installed, the same index orders the names as a reader would.
    table.setTextOrder(&PersonTextOrder);
    std::vector<std::string> names;
    for (table.first(); !table.eof(); table.next())
        names.push_back(table.fieldByName("naam").asString());
    EXPECT_EQ(names, (std::vector<std::string>{"apple", "Banana", "eagle", "Éclair", "fig"}));
}

TEST_F(MaintenanceTest, LongTextsWrapAndHintWhatDoesNotFit) {
    Load("Taal", "engels");
    // The grid wraps words and elides at the right, so a text that still does not fit ends in an
    // ellipsis.
    EXPECT_TRUE(Grid().wordWrap());
    EXPECT_EQ(Grid().textElideMode(), Qt::ElideRight);
    const int waarde = Grid().tableModel()->columnOf("Waarde");
    // At a width of 120, the long row's text does not fit, so its hint is the full text. The short
    // row fits, and its hint is empty.
    Grid().setColumnWidth(waarde, 120);
    const int warranty = RowOf("Taalcode", "S_WARRANTY");
    const int file = RowOf("Taalcode", "S_FILE");
    const QModelIndex longCell = Grid().tableModel()->index(warranty, waarde);
    EXPECT_EQ(Grid().CellHint(longCell), longCell.data().toString());
    EXPECT_FALSE(Grid().CellHint(longCell).isEmpty());
    EXPECT_EQ(Grid().CellHint(Grid().tableModel()->index(file, waarde)), "");
}

//! Reads parts of an .xlsx file back with Python's zip reader.
std::map<std::string, std::string> ReadWorkbook(const QString& fileName) {
    // Runs python3, which must be on the path, with an inline script. The script prints one JSON
    // object mapping each .xml part of the zip to its text. If Python fails, the map comes back
    // empty and callers stop at their ASSERT on the sheet part.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "print(json.dumps({n: z.read(n).decode('utf-8') "
                                 "for n in z.namelist() if n.endswith('.xml')}))\n"),
                  fileName});
    // The wait is 20000 ms. Both checks are EXPECTs, so a failed run still returns whatever output
    // there was.
    EXPECT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::map<std::string, std::string> parts;
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (auto it = json.begin(); it != json.end(); ++it)
        parts[it.key().toStdString()] = it.value().toString().toStdString();
    return parts;
}

//! One cell read back: its type attribute, its text (shared strings resolved), its style.
struct ReadCell {
    // The cell's t attribute: "s" is a shared string, "b" a boolean, and empty is a plain number.
    std::string type;
    std::string text;
    // The s attribute indexes into the cellXfs of styles.xml. as_int gives 0 when the attribute is
    // absent.
    int style = 0;
};

// The shared strings are read first because a cell of type "s" holds only an index into them. For
// example, a v of 3 resolves to the fourth si entry's t text. The result is keyed by cell
// reference such as "B2". A sheet with no sheet1 part would throw in at, which is why the test
// checks for that part before calling this.
std::map<std::string, ReadCell> CellsOf(const std::map<std::string, std::string>& parts) {
    std::vector<std::string> strings;
    pugi::xml_document shared;
    if (parts.count("xl/sharedStrings.xml") &&
        shared.load_string(parts.at("xl/sharedStrings.xml").c_str()))
        for (pugi::xml_node si : shared.child("sst").children("si"))
            strings.push_back(si.child("t").text().as_string());
    std::map<std::string, ReadCell> cells;
    pugi::xml_document sheet;
    EXPECT_TRUE(sheet.load_string(parts.at("xl/worksheets/sheet1.xml").c_str()));
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c")) {
            ReadCell cell{c.attribute("t").as_string(), c.child("v").text().as_string(),
                          c.attribute("s").as_int()};
            if (cell.type == "s")
                cell.text = strings.at(std::stoul(cell.text));
            cells[c.attribute("r").as_string()] = cell;
        }
    return cells;
}

TEST_F(MaintenanceTest, ExportWritesAWorkbookWithTitlesTypesAndAFrozenBoldHeader) {
    QTemporaryDir out;
    QStringList filters, suffixes;
    QList<QUrl> opened;
    // The dialog hook records the filter and suffix it is asked with and answers a path without an
    // extension. The file then appears as wheels.xlsx, so the export adds the suffix.
    const auto previousDialog =
        Tfrm_onderhoud::SetExportDialogHook([&](const QString& filter, const QString& suffix) {
            filters << filter;
            suffixes << suffix;
            return out.filePath("wheels");
        });
    // The open hook records the URL and reports success, so the workbook is never opened in
    // another program.
    const auto previousOpen = Tfrm_onderhoud::SetOpenFileHook([&](const QUrl& url) {
        opened << url;
        return true;
    });
    Load("Mat", "MatWielafstand");
    W().btn_export->click();
    Settle();
    // Both hooks are put back right after the click and before any ASSERT, so a failing check
    // cannot leave them installed.
    Tfrm_onderhoud::SetExportDialogHook(previousDialog);
    Tfrm_onderhoud::SetOpenFileHook(previousOpen);

    // The dialog offers what is written.
    ASSERT_EQ(suffixes, QStringList({"xlsx"}));
    EXPECT_TRUE(filters[0].startsWith("Excel workbooks (*.xlsx)")) << filters[0].toStdString();
    const QString written = out.filePath("wheels.xlsx");
    ASSERT_TRUE(QFile::exists(written));
    // The file is complete: no .part file is left beside it, and it was offered for opening
    // exactly once.
    EXPECT_FALSE(QFile::exists(written + ".part"));
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(written)}));

    const auto parts = ReadWorkbook(written);
    ASSERT_TRUE(parts.count("xl/worksheets/sheet1.xml"));
    const auto cells = CellsOf(parts);
    const struct {
        const char* ref;
        const char* type;
        const char* text;
    } expected[] = {
        {"A1", "s", "matserie"},
        {"B1", "s", "Bel. perc. vanaf"},
        {"C1", "s", "Bel. perc. tot en met"},
        {"D1", "s", "wielafstand"},
        {"E1", "s", "zaagbaar"},
        {"A2", "s", "120"}, // a text column keeps its digits as text
        {"B2", "", "-1"},
        {"C2", "", "0.25"},
        {"D2", "", "100"},
        {"E2", "b", "1"},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(cells.count(e.ref)) << e.ref;
        EXPECT_EQ(cells.at(e.ref).type, e.type) << e.ref;
        EXPECT_EQ(cells.at(e.ref).text, e.text) << e.ref;
    }
    int rows = 0;
    // The row number is the reference after its one-letter column, for example "E18" gives 18. The
    // highest number equals the grid's rows plus the header row.
    for (const auto& [ref, cell] : cells)
        rows = std::max(rows, std::stoi(ref.substr(1)));
    EXPECT_EQ(rows, Grid().tableModel()->rowCount() + 1);

    // The header's style is bold, the data's is not.
    pugi::xml_document styles;
    ASSERT_TRUE(styles.load_string(parts.at("xl/styles.xml").c_str()));
    const pugi::xml_node styleSheet = styles.child("styleSheet");
    std::vector<pugi::xml_node> xfs, fonts;
    for (pugi::xml_node xf : styleSheet.child("cellXfs").children("xf"))
        xfs.push_back(xf);
    for (pugi::xml_node font : styleSheet.child("fonts").children("font"))
        fonts.push_back(font);
    // Follows a cell's style through cellXfs to its fontId and checks that font for a <b> child.
    // For example, s 1 reads xfs[1], whose fontId picks the font to check.
    const auto bold = [&](int style) {
        return static_cast<bool>(fonts.at(xfs.at(style).attribute("fontId").as_int()).child("b"));
    };
    EXPECT_TRUE(bold(cells.at("A1").style));
    EXPECT_TRUE(bold(cells.at("C1").style));
    EXPECT_FALSE(bold(cells.at("C2").style));

    // The header row is frozen and the columns are as wide as their widest text.
    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_string(parts.at("xl/worksheets/sheet1.xml").c_str()));
    const pugi::xml_node worksheet = sheet.child("worksheet");
    const pugi::xml_node pane = worksheet.child("sheetViews").child("sheetView").child("pane");
    // A frozen pane with ySplit 1 keeps the first row, the header, in view.
    EXPECT_STREQ(pane.attribute("state").as_string(), "frozen");
    EXPECT_EQ(pane.attribute("ySplit").as_int(), 1);
    std::vector<double> widths;
    for (pugi::xml_node col : worksheet.child("cols").children("col"))
        widths.push_back(col.attribute("width").as_double());
    ASSERT_EQ(widths.size(), 5u);
    EXPECT_GT(widths[2], widths[0]) << "the long title gets the room it needs";
    // The C title, "Bel. perc. tot en met", is 21 characters long, so its column must be at least
    // 21 wide and wider than A.
    EXPECT_GE(widths[2], 21);
}

TEST_F(MaintenanceTest, AFailedExportIsReportedAndOpensNothing) {
    QTemporaryDir out;
    // The target lies in folders that do not exist, so the write cannot succeed.
    const QString target = out.filePath("missing/folder/wheels.xlsx");
    const auto previousDialog =
        Tfrm_onderhoud::SetExportDialogHook([&](const QString&, const QString&) { return target; });
    int opened = 0;
    const auto previousOpen = Tfrm_onderhoud::SetOpenFileHook([&](const QUrl&) {
        ++opened;
        return true;
    });
    Load("Mat", "MatWielafstand");
    // ExportTable reports failure, and the hooks are put back before the checks. Exactly one
    // message appears, nothing is opened and no file exists at the target.
    EXPECT_FALSE(W().ExportTable());
    Tfrm_onderhoud::SetExportDialogHook(previousDialog);
    Tfrm_onderhoud::SetOpenFileHook(previousOpen);
    ASSERT_EQ(shown_.messages.size(), 1);
    EXPECT_TRUE(shown_.messages[0].contains("could not be written"))
        << shown_.messages[0].toStdString();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(QFile::exists(target));
    shown_.messages.clear();
}

TEST_F(MaintenanceTest, CopyPutsTheTableOnTheClipboardAsTextAndAsAnHtmlTable) {
    Load("Algemeen", "Smering");
    QApplication::clipboard()->clear();
    W().btn_copy->click();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasText());
    ASSERT_TRUE(data->hasHtml());

    // SkipEmptyParts drops the empty piece after the final newline, so the lines are the header
    // plus one per grid row, separated by tabs.
    const QStringList lines = data->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), Grid().tableModel()->rowCount() + 1);
    EXPECT_EQ(lines[0], "smeer_code\tsmering");
    EXPECT_EQ(lines[1], "S_DRY\tD");
    EXPECT_EQ(lines[2], "S_WATER\tW");

    const QString html = data->html();
    EXPECT_TRUE(html.contains("<table"));
    EXPECT_TRUE(html.contains("<th>smeer_code</th><th>smering</th>"));
    EXPECT_TRUE(html.contains("<td>S_WATER</td><td>W</td>"));
    // There is one <tr> for the header and one for each row, the same count as the text lines.
    EXPECT_EQ(html.count("<tr>"), lines.size());
}

TEST(TableTransfer, CellsAreEscapedForTheirForm) {
    TableSnapshot snapshot;
    snapshot.headers = {"a<b", "c"};
    TransferCell text;
    text.kind = TransferCell::Kind::Text;
    text.text = "x\ty & <z>";
    TransferCell number;
    number.kind = TransferCell::Kind::Number;
    number.number = 2.5;
    number.text = "2.5";
    snapshot.rows = {{text, number}};
    // In the tab-separated text, a tab inside a cell becomes a space so it cannot split the cell,
    // and nothing is escaped. Each line ends with a newline.
    EXPECT_EQ(TabSeparatedText(snapshot), "a<b\tc\nx y & <z>\t2.5\n");
    const QString html = HtmlTable(snapshot);
    // In HTML the header and cells are escaped for &, < and >, the tab is kept, and a number cell
    // is aligned right.
    EXPECT_TRUE(html.contains("<th>a&lt;b</th>"));
    EXPECT_TRUE(html.contains("<td>x\ty &amp; &lt;z&gt;</td>"));
    EXPECT_TRUE(html.contains("<td align=\"right\">2.5</td>"));
}

//! The program as a user runs it, on a copy of its folder.
class MaintenanceInProgram : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // File dialogs are answered by a hook, and the belt input window's save question is always
        // answered Discard. The previous hooks are kept here and put back in TearDown.
        previousFileHook_ = SetFileDialogHook([](const TFileDialogRequest&) { return QString(); });
        previousQuestion_ = TMat_Invoer::SaveQuestionHook();
        TMat_Invoer::SaveQuestionHook() = [](ModuleInputWindow&, const QString&) {
            return QMessageBox::Discard;
        };
    }
    void TearDown() override {
        // The program is destroyed first, so its windows are gone before the hooks they might call
        // are put back.
        main_.reset();
        TMat_Invoer::SaveQuestionHook() = previousQuestion_;
        SetFileDialogHook(std::move(previousFileHook_));
        UiTest::TearDown();
    }

    void Start() {
        // Builds a new frame each time, so a second Start reads the files as they stand after
        // earlier saves.
        main_ = std::make_unique<TZRN_main>();
        Activate(*main_);
        Settle();
    }

    //! The maintenance window, opened with its key as a user does.
    Tfrm_onderhoud* OpenMaintenance() {
        // The frame is the active window again once a module's warning dialog has gone.
        main_->activateWindow();
        QApplication::setActiveWindow(main_.get());
        Settle();
        // Ctrl+Shift+O is the module's key. qobject_cast gives null if no maintenance window
        // exists.
        QTest::keyClick(main_.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        Settle();
        return qobject_cast<Tfrm_onderhoud*>(main_->ExistingWindow(TModule::Onderhoud));
    }

    void Close(QWidget* window) {
        // qWait(0) lets a deferred deletion of the closed window run before the next step.
        window->close();
        QTest::qWait(0);
        Settle();
    }

    //! A belt project typed in through the data module; the allowed load it calculates.
    double AllowedLoad() {
        // The accepter lives for the whole call, so any dialog raised while the belt window opens
        // or checks input is accepted.
        DialogAccepter accepter;
        main_->ModuleAction(TModule::Belt)->trigger();
        Settle();
        auto* input = qobject_cast<TMat_Invoer*>(main_->ExistingWindow(TModule::Belt));
        EXPECT_NE(input, nullptr);
        if (!input)
            return 0;
        belt::Tdm_mat& dm = input->DataModule();
        // Every field is reset before the fixed inputs are entered, so the result depends only on
        // these inputs and the data files read when the window opened. CheckInput returns null
        // when the input is accepted.
        dm.ResetAll();
        dm.PickLookup("mattype", "ZRN 250 FT PP");
        dm.EnterText("lengte", "10");
        dm.EnterText("breedte", "500");
        dm.PickLookup("p_mat_code", "S_PET");
        dm.EnterText("belasting", "20");
        dm.EnterText("diameter", "65");
        dm.PickLookup("geleidingsmateriaal", "S_SUPPORT_SLIDER_BED");
        dm.PickLookup("g_mat_code", "S_UHMWPE");
        dm.EnterText("matsnelheid", "20");
        dm.PickLookup("smering", "D");
        dm.PickLookup("tandwiel_grootte", "10");
        dm.PickLookup("asdiameter", "30 rd");
        EXPECT_EQ(dm.CheckInput(), nullptr);
        const double load = dm.cds_invoer.fieldByName("uit_max_belasting").asFloat();
        // The window is closed so the next call opens it again and rereads the data, including a
        // newly saved override.
        Close(input);
        return load;
    }

    //! Types a value into the cell of a row found by its key, in the maintenance grid.
    static void TypeInto(Tfrm_onderhoud& w, const char* keyField, const char* key,
                         const char* field, const QString& text) {
        // Works like TypeCell, but on a given window and without the option to leave the cell
        // open. Its ASSERTs return only from this helper.
        ds::Table& table = *w.wwDBGrid1->table();
        ASSERT_TRUE(table.locate(keyField, {key}));
        Settle();
        const int column = w.wwDBGrid1->tableModel()->columnOf(field);
        w.wwDBGrid1->setFocus();
        w.wwDBGrid1->setCurrentIndex(w.wwDBGrid1->tableModel()->index(table.recNo() - 1, column));
        QTest::keyClick(w.wwDBGrid1, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
    }

    static void LoadItem(Tfrm_onderhoud& w, const QString& group, const QString& item) {
        for (int g = 0; g < w.trv_items->topLevelItemCount(); ++g) {
            QTreeWidgetItem* node = w.trv_items->topLevelItem(g);
            // There is no break, so the last matching item becomes current. The ASSERT below
            // confirms that an item, not a group, is selected.
            for (int i = 0; node->text(0) == group && i < node->childCount(); ++i)
                if (node->child(i)->text(0) == item)
                    w.trv_items->setCurrentItem(node->child(i));
        }
        ASSERT_TRUE(w.act_file_load->isEnabled());
        w.act_file_load->trigger();
        Settle();
    }

    // Declared before main_, so the program starts on the copy. TearDown resets main_ while the
    // copy still exists.
    ProgramCopy folder_;
    MessageCatcher shown_;
    std::unique_ptr<TZRN_main> main_;

private:
    FileDialogHook previousFileHook_;
    ModuleInputWindow::SaveQuestion previousQuestion_;
};

TEST_F(MaintenanceInProgram, ItsKeyOpensItWithoutTheWarningAndHidesToolbarAndLogo) {
    Start();
    // No maintenance window exists after start-up, and the module has no visible button.
    EXPECT_EQ(main_->ExistingWindow(TModule::Onderhoud), nullptr) << "released after start-up";
    EXPECT_EQ(main_->ModuleAction(TModule::Onderhoud)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    EXPECT_FALSE(main_->ModuleButton(TModule::Onderhoud)->isVisible());
    DialogAccepter accepter;
    Tfrm_onderhoud* window = OpenMaintenance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Opening by key shows no warning dialog, and the frame hides its toolbar and logo while the
    // window is shown.
    EXPECT_TRUE(accepter.captions.isEmpty()) << "no warning dialog";
    EXPECT_FALSE(main_->Toolbar()->isVisible());
    EXPECT_FALSE(main_->Logo1()->isVisible());
    // Its File menu stands in the frame while it is active.
    EXPECT_EQ(main_->menuBar()->actions().value(0), window->act_file);
    Close(window);
    EXPECT_EQ(main_->ExistingWindow(TModule::Onderhoud), nullptr);
    EXPECT_TRUE(main_->Toolbar()->isVisible());
}

TEST_F(MaintenanceInProgram, TheBeltCalculatesWithTheSavedEditOnly) {
    Start();
    // 18000 is the delivered max_werk_bel of the mat used in AllowedLoad.
    ASSERT_DOUBLE_EQ(AllowedLoad(), 18000);

    // Edited, then cancelled before saving: the delivered value stays.
    Tfrm_onderhoud* window = OpenMaintenance();
    ASSERT_NE(window, nullptr);
    LoadItem(*window, "Mat", "Matten");
    TypeInto(*window, "mattype", "ZRN 250 FT PP", "max_werk_bel", "5000");
    // The edit is cancelled before the window closes, so nothing is saved and the result stays
    // 18000.
    window->act_cancel->trigger();
    Close(window);
    EXPECT_DOUBLE_EQ(AllowedLoad(), 18000);

    // Edited and saved: the belt module reads the override the next time it opens.
    window = OpenMaintenance();
    ASSERT_NE(window, nullptr);
    LoadItem(*window, "Mat", "Matten");
    TypeInto(*window, "mattype", "ZRN 250 FT PP", "max_werk_bel", "9000");
    // Once saved, an override file exists, and the next belt window calculates with 9000 without
    // showing any message.
    window->act_file_save->trigger();
    Close(window);
    EXPECT_TRUE(QFile::exists(folder_.file("data/mat.CDS")));
    EXPECT_DOUBLE_EQ(AllowedLoad(), 9000);
    EXPECT_TRUE(shown_.messages.isEmpty()) << shown_.messages.join(" | ").toStdString();
}

TEST_F(MaintenanceInProgram, ASavedLanguageListIsTheLanguageMenuOfTheNextStart) {
    Start();
    Tfrm_onderhoud* window = OpenMaintenance();
    ASSERT_NE(window, nullptr);
    LoadItem(*window, "Algemeen", "Talen");
    TypeInto(*window, "Taal", "nederlands", "Display", "Dutch");
    window->act_file_save->trigger();
    Close(window);
    // The running frame keeps its old caption. The saved caption appears only after the next
    // start.
    EXPECT_EQ(main_->mnu_taal()->actions().value(1)->text(), "Nederlands")
        << "until the next start";

    // Destroying and rebuilding the frame rereads the saved language list, which puts the typed
    // caption in the second place of the menu.
    main_.reset();
    Start();
    QStringList captions;
    for (const QAction* action : main_->mnu_taal()->actions())
        captions << action->text();
    EXPECT_EQ(captions, QStringList({"English", "Dutch", "Deutsch", "Français", "Italiano",
                                     "Español", "Português"}));
    EXPECT_TRUE(shown_.messages.isEmpty()) << shown_.messages.join(" | ").toStdString();
}

TEST_F(MaintenanceTest, Screenshot) {
    const QString folder = qEnvironmentVariable("ZRN_SCREENSHOT_DIR");
    // Without the folder variable the test is skipped, so ordinary runs write no picture.
    if (folder.isEmpty())
        GTEST_SKIP() << "ZRN_SCREENSHOT_DIR names the folder for the picture";
    Load("Mat", "Matten");
    W().trv_items->expandItem(Node("Mat"));
    W().trv_items->setCurrentItem(Node("Mat", "Matten"));
    // The picture shows Matten ordered by max_werk_bel, with one row current and its tree node
    // selected.
    ClickTitle("max_werk_bel");
    RowOf("mattype", "ZRN 250 FT PP");
    Settle();
    QDir().mkpath(folder);
    ASSERT_TRUE(W().grab().save(QDir(folder).filePath("maintenance.png")));
}

} // namespace
} // namespace zrn::ui::test
