// The letter template selector through its real dialog: what it lists, what Select, Cancel, the close box and
// the keys give, and Add, Edit and Delete on the folder, each reached with the mouse or the keyboard.
#include "lettertest.h"

#include "controls/vbuflattextbutton.h"
#include "factory.h"
#include "frmletterselector.h"
#include "letterpicker.h"
#include "templatefolder.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QTest>

namespace qm::letters::test {
namespace {

using Step = std::function<void(frmLetterSelector&)>;

// Returns void because gtest's ASSERT macros need that; a failed open ends this helper and not the
// test that called it. Opening with WriteOnly empties a file that already exists, and the
// destructor flushes and closes it.
void writeFile(const QString& path, const QByteArray& data = QByteArrayLiteral("x"))
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing file and an empty one both give an empty array, so comparing with non-empty content
// also proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the selector from inside the dialog handler: display() stores a script, and each
// "frmLetterSelector" request runs the next step on the live form. Other dialogs are logged in
// `asked` and answered from `answers`. Both lists outlive a display() call, so a test that calls
// it several times must clear or refill them itself.
class PickerTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        tpl = path(QStringLiteral("tpl"));
        QDir().mkpath(tpl);
        // Besides four templates, the folder gets a wrong extension, a hidden file, and an
        // upper-case name that tests both the extension match and the sort order.
        for (const char* name : {"b.odt", "a.dotx", "c.txt", ".hidden.docx", "D.DOCX", "e.ott"})
            writeFile(tpl + QLatin1Char('/') + QLatin1String(name));
        // A directory with a template's name, which the list must leave out.
        QDir().mkpath(tpl + QStringLiteral("/folder.docx"));
        dialogs->setHandler([this](const qm::DialogRequest& r) -> qm::DialogAnswer {
            if (r.kind == QLatin1String("frmLetterSelector")) {
                auto* form = qobject_cast<frmLetterSelector*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
                shownEntries = r.extra.value(QStringLiteral("entries")).toStringList();
                // A script that has run out is answered with the flag set and no step run, so a
                // selector that asks once more cannot index past the end of `steps`.
                if (!form || step >= steps.size())
                    return {QVariant(), true};
                form->show();
                // key() sends to the application's focused widget, which has to lie inside this
                // form, so the form must be the active window before the step runs.
                QApplication::setActiveWindow(form);
                // `step` is advanced before the step's body starts, so a further selector request
                // finds the following step and not the same one again.
                steps[step++](*form);
                return {QVariant(), false};
            }
            // Logged as "kind|title|text|default" before an answer is picked, so the log holds the
            // question whatever the reply.
            asked << r.kind + QLatin1Char('|') + r.title + QLatin1Char('|') + r.text + QLatin1Char('|') + r.defaultAnswer.toString();
            // Answers are used up in order whatever the kind of dialog, so a test must list them
            // in the order the dialogs appear. Once they run out, each dialog gets its own
            // default.
            if (!answers.isEmpty())
                return {answers.takeFirst()};
            return {r.defaultAnswer};
        });
    }

    // Display of a LetterPicker placed on a form, with the steps acting on the dialog, one per request.
    QString display(QString folder, const std::vector<Step>& script, const QString& ext = QStringLiteral("dot"))
    {
        // Script and position start afresh here, while `asked` and `answers` carry over from
        // earlier calls in the same test.
        steps = script;
        step = 0;
        QWidget host;
        std::unique_ptr<QObject> made(qm::ComponentFactory::create(QStringLiteral("QMLetter.LetterPicker")));
        auto* picker = qobject_cast<LetterPicker*>(made.get());
        EXPECT_TRUE(picker);
        // An ASSERT cannot be used in a function that returns a value, so a marker text no test
        // expects is returned instead. `made` still owns the object at this point and deletes it.
        if (!picker)
            return QStringLiteral("<no picker>");
        // The host becomes the parent before `made` lets go, so the picker has an owner throughout
        // and is deleted with the host when this function returns.
        picker->setParent(&host);
        made.release();
        QString extension = ext;
        // Display changes the folder variable it is given: "…/tpl" comes back as "…/tpl/". The
        // result is kept in `lastFolder` for the tests to check.
        const QString chosen = picker->Display(extension, folder);
        lastFolder = folder;
        return chosen;
    }

    // Documents handed over for editing are recorded in `opened` and refused while `refuse` is set; the dialog's
    // steps run as above; other questions are recorded as "title|text" and answered Yes where `yes` is set.
    void recordOpenedDocuments(QStringList& opened, const bool& refuse, bool yes)
    {
        // Replaces the handler from SetUp, so `answers` and `shownEntries` play no part
        // afterwards. `opened` and `refuse` are held by reference: they must outlive the last
        // dialog, and a step can change `refuse` between two presses. `yes` is copied.
        dialogs->setHandler([this, &opened, &refuse, yes](const qm::DialogRequest& r) -> qm::DialogAnswer {
            if (r.kind == QLatin1String("open-document")) {
                // Noted before the refusal is applied, so refused documents are in the list too.
                opened << r.text;
                return {QVariant(), refuse};
            }
            if (r.kind == QLatin1String("frmLetterSelector")) {
                auto* form = qobject_cast<frmLetterSelector*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
                if (step >= steps.size())
                    return {QVariant(), true};
                form->show();
                steps[step++](*form);
                return {QVariant(), false};
            }
            asked << r.title + QLatin1Char('|') + r.text;
            // 6 is the Yes button and 7 the No button. Other kinds of dialog get their default
            // even when `yes` is set.
            return {yes && r.kind == QLatin1String("frmMessageYesNo") ? QVariant(6) : r.defaultAnswer};
        });
    }

    static QListView* list(frmLetterSelector& f) { return f.findChild<QListView*>(QStringLiteral("lstTemplates")); }
    static void click(frmLetterSelector& f, const QString& entry, bool twice = false)
    {
        QListView* l = list(f);
        // The position in Entries() is used as the model row, so the two must keep the same order.
        // An unknown name gives -1 and stops here, before a click could land elsewhere.
        const int row = f.Entries().indexOf(entry);
        ASSERT_GE(row, 0) << entry.toStdString();
        // visualRect is in viewport coordinates, which is why the mouse events go to the viewport
        // and not to the list widget.
        const QPoint at = l->visualRect(l->model()->index(row, 0)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (twice)
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Both checks come before the click, so a missing or hidden button fails under its own name
    // and no null pointer is used.
    static void press(frmLetterSelector& f, const char* button)
    {
        auto* b = f.findChild<vbuFlatTextButton*>(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    // A key where the keyboard sends it: the focused widget.
    static void key(frmLetterSelector& f, Qt::Key k)
    {
        // Looked up anew for each key, since the key before may have moved the focus.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && (focused == &f || f.isAncestorOf(focused))) << "the dialog has the keyboard";
        QTest::keyClick(focused, k);
    }

    QString tpl;
    QString lastFolder;
    std::vector<Step> steps;
    size_t step = 0;
    // Taken from the latest selector request, even one for which no step was left.
    QStringList shownEntries;
    QStringList asked;
    QVariantList answers;
};

TEST_F(PickerTest, ListsTheFolderTemplatesAndGivesWhatWasClicked)
{
    bool stayedOpen = false;
    // "Select" before anything was clicked gives nothing; the folder gets its "/".
    EXPECT_EQ(display(tpl, {[](frmLetterSelector& f) {
                  EXPECT_FALSE(f.SelectDrawnEnabled());
                  press(f, "cmdSelect");
              }}),
              QString());
    // "D.DOCX" between "b.odt" and "e.ott" shows an order that ignores case; by character code it
    // would come first. The text file, the hidden file and the directory are absent.
    EXPECT_EQ(shownEntries, (QStringList{"a.dotx", "b.odt", "D.DOCX", "e.ott"}));
    EXPECT_EQ(lastFolder, tpl + QLatin1Char('/'));
    EXPECT_EQ(qm::letters::NormalisedFolder(lastFolder), lastFolder) << "an ending \"/\" is not doubled";

    // A click chooses; a double click keeps the dialog open; Select gives the full path.
    EXPECT_EQ(display(tpl + QLatin1Char('/'), {[&](frmLetterSelector& f) {
                  EXPECT_EQ(f.windowTitle(), QStringLiteral("Letter Template Selector"));
                  click(f, QStringLiteral("b.odt"), true);
                  stayedOpen = f.isVisible();
                  // The later click replaces the earlier choice, so the result is a.dotx and not
                  // the double-clicked b.odt.
                  click(f, QStringLiteral("a.dotx"));
                  EXPECT_TRUE(f.SelectDrawnEnabled());
                  press(f, "cmdSelect");
              }}),
              tpl + QStringLiteral("/a.dotx"));
    EXPECT_TRUE(stayedOpen);

    // The next Display starts with nothing chosen; Cancel and the close box give nothing.
    EXPECT_EQ(display(tpl, {[](frmLetterSelector& f) {
                  EXPECT_TRUE(f.Selection().isEmpty());
                  press(f, "cmdSelect");
              }}),
              QString());
    EXPECT_EQ(display(tpl, {[](frmLetterSelector& f) {
                  // Something is chosen first, so the empty result shows that Cancel drops the
                  // choice.
                  click(f, QStringLiteral("e.ott"));
                  press(f, "cmdCancel");
              }}),
              QString());
    EXPECT_EQ(display(tpl, {[](frmLetterSelector& f) {
                  click(f, QStringLiteral("e.ott"));
                  f.close();
              }}),
              QString());

    // Another extension lists only its own files; a folder that is not there lists nothing; an empty folder
    // text lists the working folder's templates.
    EXPECT_EQ(display(tpl, {[](frmLetterSelector& f) { press(f, "cmdCancel"); }}, QStringLiteral("txt")), QString());
    EXPECT_EQ(shownEntries, QStringList{QStringLiteral("c.txt")});
    display(path(QStringLiteral("missing")), {[](frmLetterSelector& f) { press(f, "cmdCancel"); }});
    // The list held "c.txt" from the call before, so finding it empty shows that this request
    // refilled it.
    EXPECT_TRUE(shownEntries.isEmpty());
    const QString before = QDir::currentPath();
    QDir::setCurrent(tpl);
    const QString chosen = display(QString(), {[](frmLetterSelector& f) {
        click(f, QStringLiteral("b.odt"));
        press(f, "cmdSelect");
    }});
    // The working folder belongs to the whole process, so it is put back before the checks.
    QDir::setCurrent(before);
    // With no folder text the result is the bare name, with no "/" put in front.
    EXPECT_EQ(chosen, QStringLiteral("b.odt"));
    EXPECT_EQ(lastFolder, QString());
}

TEST_F(PickerTest, TheKeyboardChoosesAndPresses)
{
    // Home and Down choose, Enter is Select.
    EXPECT_EQ(display(tpl, {[](frmLetterSelector& f) {
                  // Home goes to row 0, a.dotx, and Down to row 1, b.odt, which Enter then
                  // returns.
                  key(f, Qt::Key_Home);
                  key(f, Qt::Key_Down);
                  key(f, Qt::Key_Return);
              }}),
              tpl + QStringLiteral("/b.odt"));
    // Esc is Cancel.
    EXPECT_EQ(display(tpl, {[](frmLetterSelector& f) {
                  key(f, Qt::Key_Home);
                  key(f, Qt::Key_Escape);
              }}),
              QString());
    // Tab moves the mark over the buttons; Enter presses the marked one (Cancel, four marks on).
    EXPECT_EQ(display(tpl, {[](frmLetterSelector& f) {
                  // End chooses e.ott, so if Enter still meant Select the result would be its
                  // path; the empty text proves that the marked Cancel was pressed.
                  key(f, Qt::Key_End);
                  for (int i = 0; i < 4; ++i)
                      key(f, Qt::Key_Tab);
                  EXPECT_TRUE(f.findChild<vbuFlatTextButton*>(QStringLiteral("cmdCancel"))->GetFocus());
                  key(f, Qt::Key_Return);
              }}),
              QString());
    // Delete asks, as the button does.
    answers = {7};
    display(tpl, {[](frmLetterSelector& f) {
                      key(f, Qt::Key_Home);
                      key(f, Qt::Key_Delete);
                      key(f, Qt::Key_Escape);
                  }});
    // `asked` was not cleared in this test, so a count of one also shows that the earlier keyboard
    // runs asked nothing.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("frmMessageYesNo|Confirm template deletion|")));
}

TEST_F(PickerTest, DeleteAsksFirstThenRemovesTheTemplate)
{
    // Nothing chosen: Delete and Edit do nothing.
    answers = {7, 6};
    // Each Delete on a chosen template ends its step, and the next step runs on the selector's
    // following request. The first Delete, with nothing chosen, must not ask: it would use up the
    // 7, and the log would hold three entries instead of two.
    const QString chosen = display(tpl, {[](frmLetterSelector& f) {
                                             press(f, "cmdDelete");
                                             press(f, "cmdEdit");
                                             click(f, QStringLiteral("b.odt"));
                                             press(f, "cmdDelete"); // answered No
                                         },
                                         [](frmLetterSelector& f) {
                                             EXPECT_TRUE(f.Entries().contains(QStringLiteral("b.odt")));
                                             // b.odt is not clicked again, so this also needs the
                                             // choice to survive the No.
                                             press(f, "cmdDelete"); // answered Yes
                                         },
                                         [](frmLetterSelector& f) {
                                             EXPECT_FALSE(f.Entries().contains(QStringLiteral("b.odt")));
                                             EXPECT_FALSE(f.SelectDrawnEnabled());
                                             press(f, "cmdSelect");
                                         }});
    EXPECT_EQ(chosen, QString()) << "after a delete nothing is chosen";
    EXPECT_FALSE(QFileInfo::exists(tpl + QStringLiteral("/b.odt")));
    EXPECT_TRUE(QFileInfo::exists(tpl + QStringLiteral("/a.dotx")));
    ASSERT_EQ(asked.size(), 2) << asked.join('\n').toStdString();
    // The ending "|7" pins No as the default answer.
    EXPECT_EQ(asked.first(), QStringLiteral("frmMessageYesNo|Confirm template deletion|This action will permanently delete this "
                                            "template.\n\nContinue?|7"));
}

TEST_F(PickerTest, AddCopiesAFileInAndAsksBeforeReplacingOne)
{
    const QString outside = path(QStringLiteral("outside"));
    QDir().mkpath(outside);
    writeFile(outside + QStringLiteral("/new.docx"), "new");
    writeFile(outside + QStringLiteral("/a.dotx"), "replacement");
    QStringList filters;

    // A new file: copied and listed at once, what was chosen stays chosen.
    answers = {outside + QStringLiteral("/new.docx")};
    EXPECT_EQ(display(tpl, {[&](frmLetterSelector& f) {
                  click(f, QStringLiteral("e.ott"));
                  press(f, "cmdAdd");
                  EXPECT_TRUE(f.Entries().contains(QStringLiteral("new.docx")));
                  press(f, "cmdSelect");
              }}),
              tpl + QStringLiteral("/e.ott"));
    EXPECT_EQ(readFile(tpl + QStringLiteral("/new.docx")), QByteArrayLiteral("new"));
    EXPECT_TRUE(asked.last().startsWith(QStringLiteral("open-file|Open Existing Word Template File|")));
    // The log in `asked` leaves out the file filter, so it is read from the recorded requests.
    for (const auto& r : dialogs->requests())
        if (r.kind == QLatin1String("open-file"))
            filters << r.filter;
    EXPECT_EQ(filters.last(), QStringLiteral("Quillmoor Files (*.dotx *.docx *.ott *.odt)"));

    // A name already there: asked; No keeps the old one, Yes replaces it; the template itself is no change.
    asked.clear();
    // In order: file, No, file, Yes, and then the folder's own a.dotx, which raises no question
    // and so needs no sixth answer.
    answers = {outside + QStringLiteral("/a.dotx"), 7, outside + QStringLiteral("/a.dotx"), 6, tpl + QStringLiteral("/a.dotx")};
    display(tpl, {[](frmLetterSelector& f) {
        press(f, "cmdAdd");
        press(f, "cmdAdd");
        press(f, "cmdAdd");
        press(f, "cmdCancel");
    }});
    QStringList kinds;
    for (const QString& a : asked)
        kinds << a.section(QLatin1Char('|'), 0, 1);
    EXPECT_EQ(kinds, (QStringList{"open-file|Open Existing Word Template File", "frmMessageYesNo|Replace template",
                                  "open-file|Open Existing Word Template File", "frmMessageYesNo|Replace template",
                                  "open-file|Open Existing Word Template File"}));
    // Checked after the third Add, so it also shows that adding the template onto itself did not
    // empty it.
    EXPECT_EQ(readFile(tpl + QStringLiteral("/a.dotx")), QByteArrayLiteral("replacement"));

    // A file that is not there: both messages, the dialog stays usable; a missing folder is made.
    asked.clear();
    answers = {outside + QStringLiteral("/gone.docx")};
    display(tpl, {[](frmLetterSelector& f) {
        press(f, "cmdAdd");
        press(f, "cmdCancel");
    }});
    // The file dialog and the two messages; only the first has a prepared answer, the others take
    // their defaults.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked.at(1).startsWith(QStringLiteral("message|Quillmoor|")));
    EXPECT_TRUE(asked.at(2).startsWith(QStringLiteral("frmMessageOK|The request could not be completed|There was a problem with this request: ")));
    answers = {outside + QStringLiteral("/new.docx")};
    display(path(QStringLiteral("fresh")), {[](frmLetterSelector& f) {
        press(f, "cmdAdd");
        EXPECT_EQ(f.Entries(), QStringList{QStringLiteral("new.docx")});
        press(f, "cmdCancel");
    }});
}

TEST_F(PickerTest, EditOpensTheChosenTemplateOrSaysWhyNot)
{
    QStringList openedPaths;
    bool refuse = false;
    recordOpenedDocuments(openedPaths, refuse, false);
    // The first Edit is accepted and the second refused, so two paths are recorded but one
    // message. Select afterwards still returns a.dotx, so a refusal keeps the choice.
    const QString chosen = display(tpl, {[&](frmLetterSelector& f) {
        click(f, QStringLiteral("a.dotx"));
        press(f, "cmdEdit");
        refuse = true;
        press(f, "cmdEdit");
        EXPECT_TRUE(f.isVisible()) << "the dialog stays open and usable";
        press(f, "cmdSelect");
    }});
    EXPECT_EQ(chosen, tpl + QStringLiteral("/a.dotx"));
    EXPECT_EQ(openedPaths, (QStringList{tpl + QStringLiteral("/a.dotx"), tpl + QStringLiteral("/a.dotx")}));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("The request could not be completed|There was a problem with this request: ")));
}

// The program's own templates (its "Data/Templates") are offered beside the folder's where the folder has none of
// that name: chosen from there, edited as a copy in the folder, never deleted.
TEST_F(PickerTest, TheProgramsTemplatesAreOfferedEditedAsACopyAndNeverDeleted)
{
    QDir().mkpath(path(QStringLiteral("Data/Templates")));
    writeFile(path(QStringLiteral("Data/Templates/Letter.docx")), "program's letter");
    // b.odt exists in both folders and must be listed once; Notice.rtf must not be listed at all
    // under the "dot" extension.
    writeFile(path(QStringLiteral("Data/Templates/b.odt")), "program's b");
    writeFile(path(QStringLiteral("Data/Templates/Notice.rtf")));
    QStringList openedPaths;
    // A named variable because the handler keeps a reference to it; a literal passed here would be
    // gone before the first dialog.
    const bool refuse = false;
    // Yes/No questions are answered Yes, so the template staying listed after Delete is not owed
    // to a No.
    recordOpenedDocuments(openedPaths, refuse, true);
    const QString chosen = display(tpl, {[&](frmLetterSelector& f) {
        EXPECT_EQ(f.Entries(), (QStringList{QStringLiteral("a.dotx"), QStringLiteral("b.odt"), QStringLiteral("D.DOCX"),
                                            QStringLiteral("e.ott"), QStringLiteral("Letter.docx")}));
        click(f, QStringLiteral("Letter.docx"));
        press(f, "cmdDelete");
        EXPECT_TRUE(f.Entries().contains(QStringLiteral("Letter.docx")));
        click(f, QStringLiteral("Letter.docx"));
        press(f, "cmdEdit");
        press(f, "cmdSelect");
    }});
    // After Edit the choice points at the copy in the folder and no longer at the program's file.
    EXPECT_EQ(chosen, tpl + QStringLiteral("/Letter.docx"));
    EXPECT_EQ(openedPaths, QStringList{tpl + QStringLiteral("/Letter.docx")}) << "the copy is edited";
    EXPECT_EQ(readFile(tpl + QStringLiteral("/Letter.docx")), QByteArray("program's letter"));
    EXPECT_EQ(readFile(path(QStringLiteral("Data/Templates/Letter.docx"))), QByteArray("program's letter"));
    // "x" is what writeFile puts in by default, so the folder's b.odt was not overwritten by the
    // program's.
    EXPECT_EQ(readFile(tpl + QStringLiteral("/b.odt")), QByteArray("x")) << "the folder's own template wins";
    ASSERT_EQ(asked.size(), 2) << asked.join('\n').toStdString();
    EXPECT_TRUE(asked.last().contains(QStringLiteral("\"Letter.docx\" comes with the program"))) << asked.last().toStdString();
}

} // namespace
} // namespace qm::letters::test
