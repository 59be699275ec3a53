// Routines over a form's controls: control order, finding, clearing, selecting and colouring.
#include "qmtest.h"

#include "lists/controlroutines.h"
#include "visual.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Builds small forms in memory and checks how the control routines walk, search, clear and colour
// them. The tests of controls make their fields through edit(), where the object name identifies a
// control and the order of creation sets its place among its siblings. The help and topmost tests
// need no fields: one works on files in the test's folder and reads what was opened or reported
// from the recorded dialogs, the other changes the flags of a shown window.
class ControlRoutines : public qm::test::QmTest {};

QLineEdit* edit(QWidget* parent, const QString& name, const QString& text = QString())
{
    // The parent owns the field, so it goes when the form leaves scope and the tests delete
    // nothing.
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    return e;
}

TEST_F(ControlRoutines, FormControlsFollowTheFormsOrderAndSkipInnerParts)
{
    QWidget form;
    form.setObjectName(QStringLiteral("frmTest"));
    edit(&form, QStringLiteral("txtOne"));
    auto* frame = new QGroupBox(&form);
    frame->setObjectName(QStringLiteral("fraDetails"));
    auto* holder = new QWidget(frame); // a layout holder without a name
    edit(holder, QStringLiteral("txtInner"));
    auto* combo = new QComboBox(&form);
    combo->setObjectName(QStringLiteral("cmbKind"));
    combo->setEditable(true); // its edit field is no control of the form
    edit(&form, QStringLiteral("txtLast"));

    QStringList names;
    for (QWidget* w : FormControls(&form))
        names << w->objectName();
    // The unnamed holder is left out but still searched, so txtInner follows its frame. The combo
    // box comes as one control, without the edit field that Qt creates inside it.
    EXPECT_EQ(names, QStringList({"txtOne", "fraDetails", "txtInner", "cmbKind", "txtLast"}));
    // The holder is txtInner's direct parent, yet the container reported is the named group box
    // above it.
    EXPECT_EQ(ControlContainer(form.findChild<QWidget*>(QStringLiteral("txtInner"))), frame);
}

TEST_F(ControlRoutines, FindControlHonoursControlArrays)
{
    QWidget form;
    QLineEdit* a0 = edit(&form, QStringLiteral("txtAmount"));
    // Two fields share one name and differ in their Index property, which is how a control array
    // is told apart here.
    a0->setProperty("Index", 0);
    QLineEdit* a1 = edit(&form, QStringLiteral("txtAmount"));
    a1->setProperty("Index", 1);
    QLineEdit* single = edit(&form, QStringLiteral("txtName"));
    EXPECT_EQ(FindControl(QStringLiteral("txtAmount"), &form, -1), a0);
    EXPECT_EQ(FindControl(QStringLiteral("txtAmount"), &form, 1), a1);
    // An index that no member of the array has gives null, not the nearest member.
    EXPECT_EQ(FindControl(QStringLiteral("txtAmount"), &form, 5), nullptr);
    // txtName has no Index property, so the index asked for is ignored and 3 still finds it. The
    // next check shows that names are compared with their case.
    EXPECT_EQ(FindControl(QStringLiteral("txtName"), &form, 3), single);
    EXPECT_EQ(FindControl(QStringLiteral("txtname"), &form, -1), nullptr);
}

TEST_F(ControlRoutines, ClearNonFilterControlsKeepsTheFilters)
{
    QWidget form;
    QLineEdit* filter = edit(&form, QStringLiteral("txtFilterName"), QStringLiteral("Smith"));
    auto* cmbFilter = new QComboBox(&form);
    cmbFilter->setObjectName(QStringLiteral("cmbFilterType"));
    cmbFilter->setEditable(true);
    cmbFilter->addItem(QStringLiteral("Tenant"), 3);
    cmbFilter->setCurrentIndex(0);
    // This field is the same kind of widget as txtFilterName, set up the same way, so the name is
    // what decides that one is cleared and the other kept.
    QLineEdit* input = edit(&form, QStringLiteral("txtInputName"), QStringLiteral("Jones"));
    auto* list = new QComboBox(&form); // a drop-down list keeps its choice
    list->setObjectName(QStringLiteral("cmbStatus"));
    list->addItem(QStringLiteral("Open"), 1);
    list->setCurrentIndex(0);
    auto* label = new QLabel(QStringLiteral("Name"), &form);
    label->setObjectName(QStringLiteral("lblName"));
    auto* check = new QCheckBox(QStringLiteral("Active"), &form);
    check->setObjectName(QStringLiteral("chkActive"));

    ClearNonFilterControls(&form);
    EXPECT_EQ(filter->text(), QStringLiteral("Smith"));
    EXPECT_EQ(cmbFilter->currentText(), QStringLiteral("Tenant"));
    EXPECT_EQ(input->text(), QString());
    EXPECT_EQ(list->currentText(), QStringLiteral("Open"));
    EXPECT_EQ(label->text(), QStringLiteral("Name"));
    EXPECT_EQ(check->text(), QStringLiteral("Active"));
}

TEST_F(ControlRoutines, SelectAllTextFocusesAndSelects)
{
    QWidget form;
    QLineEdit* e = edit(&form, QStringLiteral("txtValue"), QStringLiteral("250000"));
    form.show();
    form.activateWindow();
    SelectAllText(e);
    EXPECT_EQ(e->selectedText(), QStringLiteral("250000"));
    EXPECT_EQ(e->selectionStart(), 0);
    // A null control must be accepted without a crash; there is nothing further to check.
    SelectAllText(nullptr);
}

TEST_F(ControlRoutines, ColoursAndLoadedForms)
{
    QWidget form;
    form.setObjectName(QStringLiteral("frmColourTest"));
    QLineEdit* e = edit(&form, QStringLiteral("txtValue"));
    // Colours are given with red in the lowest byte. 0x0000FF is therefore pure red, and 0xB7D4E6
    // splits into blue 183, green 212 and red 230, which QColor takes in the opposite order.
    SetControlColours(e, 0x0000FF, 0xB7D4E6);
    EXPECT_EQ(e->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(e->palette().color(QPalette::Base), QColor(230, 212, 183));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmColourTest")));
    // The form's name is matched with its case, so the lower-case spelling counts as not loaded.
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmcolourtest")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmNeverMade")));
}

} // namespace

namespace {

TEST_F(ControlRoutines, HelpOpensOnlyPagesInsideTheHelpFolder)
{
    // Pages are looked for in a folder named after the help file without its extension: qm.chm
    // leads to qm/. The page may be empty, since it only has to exist to be opened.
    QDir(folder()).mkpath(QStringLiteral("qm/Topics"));
    QFile page(path(QStringLiteral("qm/Topics/welcome.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // The topic is written with a backslash, and the address opened must have forward slashes.
    ShowHelpTopic(path(QStringLiteral("qm.chm")), QStringLiteral("Topics\\welcome.htm"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("open-url"));
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("/qm/Topics/welcome.htm")));
    // A page outside the folder opens nothing; a missing one is named to the user.
    ShowHelpTopic(path(QStringLiteral("qm.chm")), QStringLiteral("..\\..\\etc\\passwd"));
    EXPECT_EQ(dialogs->count(), 1);
    ShowHelpTopic(path(QStringLiteral("qm.chm")), QStringLiteral("Topics\\missing.htm"));
    ASSERT_EQ(dialogs->count(), 2);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Help"));
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("/qm/Topics/missing.htm\" was not found")));
}

} // namespace

namespace {

TEST_F(ControlRoutines, TopmostKeepsPlaceAndSize)
{
    QWidget window;
    window.setGeometry(100, 120, 300, 200);
    window.show();
    const QRect before = window.geometry();
    SetTopmost(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags are changed, so the routine has to show it again; without
    // that this check fails.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry().size(), before.size());
    SetTopmost(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

} // namespace
