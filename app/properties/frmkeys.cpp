// The keys register of a property (see frmkeys.h).
#include "frmkeys.h"

#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "controls/windowsize.h"
#include "dialogs/formseam.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "qmglobal.h"
#include "sections/sectionfactory.h"
#include "support/modqmspecific.h"
#include "toolwindowlook.h"
#include "visual.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Shows the keys of one property one at a time and lets the user step through, add, change and
// delete them. KeyList reads the rows of tblKeys into memory and sends each change to the database
// before its own copy follows. frmKeys keeps m_current as the index into those rows, with -1 for
// no row, and copies between row and boxes in showRow and readInputs. Display has to run first,
// because it opens the list that the buttons work on. m_adding marks a new key being typed,
// m_changed marks unsaved typing, and m_loading marks boxes being filled by code.
QM_REGISTER_FORM("frmKeys", frmKeys)

namespace qm::properties {

namespace {
// The order here must match values() below, because names and values are paired by position when a
// record is written.
const QStringList kColumns = {QStringLiteral("KeyNumber"), QStringLiteral("KeyType"), QStringLiteral("KeySerial"), QStringLiteral("AlarmCode"),
                              QStringLiteral("PresentLocation"), QStringLiteral("KeyOut"), QStringLiteral("Notes")};

QVariantList values(const KeyRecord& r)
{
    // KeyOut is stored as 1 or 0, and reload() reads any non-zero number back as lent out.
    return {r.number, r.type, r.serial, r.alarm, r.location, r.out ? 1 : 0, r.notes};
}
} // namespace

KeyList::KeyList() = default;
// m_db is null when open() was never called, so the connection is tested before it is closed.
KeyList::~KeyList()
{
    if (m_db)
        m_db->Disconnect();
}

// Connects to the data file and loads the rows of one property. It raises an error on failure,
// which Display catches, and it must succeed before insert, update or remove is called, since they
// use m_db without testing it.
void KeyList::open(const QString& fullPath, int propertyId)
{
    // Connect takes the file name and the folder apart, and the folder is given its closing slash
    // here: "/data/a.mdb" becomes "a.mdb" and "/data/". A file in the root already has the path
    // "/", so no second slash is added.
    const QFileInfo file(fullPath);
    m_db = std::make_unique<clsADOAccess>();
    QString folder = file.path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (m_db->Connect(file.fileName(), folder, false, QString(), qm::dataFilePassword()) != 0)
        qm::RaiseError(100, QStringLiteral("The data file could not be opened for the keys."), QStringLiteral("frmKeys"));
    // This has to be set before reload(), which uses it as the parameter of its query.
    m_propertyId = propertyId;
    reload();
}

// Replaces the rows in memory with those in the table. The old rows go first, so a failed read
// leaves an empty list and not an outdated one.
void KeyList::reload()
{
    m_rows.clear();
    if (!m_db || m_db->RunCommand(QStringLiteral("SELECT KeyID, KeyNumber, KeyType, KeySerial, AlarmCode, PresentLocation, KeyOut, Notes "
                                                 "FROM tblKeys WHERE PropertyID=? ORDER BY KeyID"),
                                  {m_propertyId}) != 0)
        qm::RaiseError(102, QStringLiteral("The keys could not be read."), QStringLiteral("frmKeys"));
    // Fields are read by position, so the numbers 0 to 7 follow the column order of the SELECT
    // above. Changing one means changing the other.
    for (clsRecordset* rs = m_db->RecordSet(); rs && rs->isOpen() && !rs->Eof(); rs->MoveNext()) {
        KeyRecord r;
        r.keyId = rs->Fields(0).toInt();
        r.number = rs->Fields(1).toString();
        r.type = rs->Fields(2).toString();
        r.serial = rs->Fields(3).toString();
        r.alarm = rs->Fields(4).toString();
        r.location = rs->Fields(5).toString();
        r.out = rs->Fields(6).toInt() != 0;
        r.notes = rs->Fields(7).toString();
        m_rows.push_back(r);
    }
}

// Adds the record under the current property, then reads the whole list again so that the new row
// carries the KeyID from the database. Returns the row index of the new key.
int KeyList::insert(const KeyRecord& record)
{
    QStringList names = kColumns;
    // The name and the value of PropertyID are both put at the front, which keeps the two lists in
    // step.
    names.prepend(QStringLiteral("PropertyID"));
    QVariantList v = values(record);
    v.prepend(m_propertyId);
    const int id = m_db->AddRecord(names, v, QStringLiteral("tblKeys"), QStringLiteral("KeyID"));
    reload();
    // The row is found by its id: with ids 3, 7 and 9 in the list and 9 just added, the result is
    // 2. If the id is not there, the last index is returned, which is -1 for an empty list.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].keyId == id)
            return i;
    return int(m_rows.size()) - 1;
}

// Writes all columns of one row, found by its KeyID. The row index must be valid; cmdUpdate_Click
// checks it before calling.
void KeyList::update(int row, const KeyRecord& record)
{
    QStringList names = kColumns;
    names.prepend(QStringLiteral("PropertyID"));
    QVariantList v = values(record);
    v.prepend(m_propertyId);
    if (m_db->UpdateField(names, v, QStringLiteral("tblKeys"), QStringLiteral("SELECT * FROM tblKeys WHERE KeyID=?"), {m_rows.at(row).keyId}) != 0)
        qm::RaiseError(102, QStringLiteral("The key could not be saved."), QStringLiteral("frmKeys"));
    // The copy in memory changes only once the database has accepted the record, so no new read is
    // needed. The incoming record comes from the input boxes and has no id of its own, so the id
    // of the old row is carried over.
    KeyRecord saved = record;
    saved.keyId = m_rows.at(row).keyId;
    m_rows[row] = saved;
}

// Deletes from the table first and from memory second, so a refused delete leaves the row in the
// list. Later rows move up by one, and the caller has to correct its own index.
void KeyList::remove(int row)
{
    if (m_db->DeleteRecord(QStringLiteral("KeyID"), m_rows.at(row).keyId, QStringLiteral("tblKeys")) != 0)
        qm::RaiseError(102, QStringLiteral("The key could not be deleted."), QStringLiteral("frmKeys"));
    m_rows.removeAt(row);
}

} // namespace qm::properties

using qm::properties::KeyRecord;
using qm::properties::AddToolWindowHeading;
using qm::properties::PaintToolWindow;

namespace {
// Colours in the Visual Basic form, which puts blue in the highest byte. White and this grey have
// equal parts, so the byte order makes no difference to them.
constexpr int kEnabledBack = 0xFFFFFF;
constexpr int kDisabledBack = 0xE0E0E0;

// Sets the colours for all states of the widget at once, because setColor without a group covers
// active, inactive and disabled. Text in a disabled box therefore stays black on the grey.
void setBack(QWidget* w, int vbColour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, qm::colorFromVb(vbColour));
    p.setColor(QPalette::Text, Qt::black);
    w->setPalette(p);
}
} // namespace

frmKeys::frmKeys(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKeys"));
    setWindowTitle(QStringLiteral("Keys"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    PaintToolWindow(this);
    // The controls must exist before the window is sized, because the size is worked out from
    // their layout.
    buildControls();
    // The design size, or more where the captions and lists need it.
    qm::SizeWindowToLayout(this, 7170, 3510);
}

frmKeys::~frmKeys() = default;

// Builds the whole window and connects its signals. Widgets are made in the order in which they
// appear, and Qt's default Tab order follows the order of creation, so moving a line here can also
// move a Tab stop.
void frmKeys::buildControls()
{
    QVBoxLayout* root =
        AddToolWindowHeading(this, QStringLiteral("Property Key List"), QStringLiteral("Make a note of all keys associated with this property."));

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    auto* grid = new QGridLayout;
    body->addLayout(grid, 1);
    // Makes one input box and files it under its index. The boxes share one object name and differ
    // by the Index property: 0 is the reference, 1 the alarm code, 2 the location and 4 the serial
    // number. Index 3 belongs to the notes, so loops over m_item must allow for an empty slot.
    // textEdited fires for typing but not for setText, so filling a box from code does not count
    // as a change.
    auto addItem = [this](int index) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtInputItem"));
        e->setProperty("Index", index);
        connect(e, &QLineEdit::textEdited, this, [this]() { onTyped(); });
        m_item[index] = e;
        return e;
    };
    grid->addWidget(new QLabel(QStringLiteral("Your key reference:"), this), 0, 0);
    grid->addWidget(addItem(0), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Key type:"), this), 1, 0);
    txtInputItemCombo = new QComboBox(this);
    txtInputItemCombo->setObjectName(QStringLiteral("txtInputItemCombo"));
    txtInputItemCombo->setProperty("Index", 0);
    txtInputItemCombo->setEditable(true);
    txtInputItemCombo->addItem(QStringLiteral("Mortice"));
    grid->addWidget(txtInputItemCombo, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Key serial number:"), this), 2, 0);
    grid->addWidget(addItem(4), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Alarm code:"), this), 3, 0);
    auto* alarmRow = new QHBoxLayout;
    QLineEdit* alarm = addItem(1);
    alarm->setMaxLength(15);
    alarm->setEchoMode(QLineEdit::Password);
    alarmRow->addWidget(alarm, 1);
    chkShowAlarmCode = new QCheckBox(QStringLiteral("Show"), this);
    chkShowAlarmCode->setObjectName(QStringLiteral("chkShowAlarmCode"));
    // The lambda keeps a copy of the pointer to the alarm box, and only the display changes: the
    // text itself is the same whether shown or masked.
    connect(chkShowAlarmCode, &QCheckBox::toggled, this,
            [alarm](bool shown) { alarm->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    alarmRow->addWidget(chkShowAlarmCode);
    grid->addLayout(alarmRow, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Present location:"), this), 4, 0);
    addItem(2)->setMaxLength(50);
    grid->addWidget(m_item[2], 4, 1);
    chkTickItem = new QCheckBox(QStringLiteral("Currently lent out"), this);
    chkTickItem->setObjectName(QStringLiteral("chkTickItem"));
    chkTickItem->setProperty("Index", 0);
    grid->addWidget(chkTickItem, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Notes:"), this), 6, 0, Qt::AlignTop);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("txtInputItem"));
    m_notes->setProperty("Index", 3);
    // Tab leaves the notes for the buttons, so the window works by keys alone.
    m_notes->setTabChangesFocus(true);
    m_notes->setMaximumHeight(qm::twipsToPixelsY(600));
    // setPlainText inside this handler raises textChanged again. With 151 characters the text is
    // cut to 150, the inner call finds nothing more to cut, and the handler ends. The cursor is
    // then moved to the end, since setPlainText puts it at the start.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this]() {
        // Typing limit of the column (150); a loaded text is never cut.
        if (!m_loading && m_notes->toPlainText().size() > 150) {
            QString t = m_notes->toPlainText().left(150);
            m_notes->setPlainText(t);
            m_notes->moveCursor(QTextCursor::End);
        }
        onTyped();
    });
    grid->addWidget(m_notes, 6, 1);
    // Never shown and not part of the layout; it only mirrors the property number as text. Saving
    // uses m_propertyId and not this box.
    txtPropID = new QLineEdit(this);
    txtPropID->setObjectName(QStringLiteral("txtPropID"));
    txtPropID->hide();

    fraCommands = new QFrame(this);
    fraCommands->setObjectName(QStringLiteral("fraCommands"));
    fraCommands->setFrameShape(QFrame::StyledPanel);
    auto* commands = new QVBoxLayout(fraCommands);
    commands->addWidget(new QLabel(QStringLiteral("Record"), fraCommands));
    auto button = [this](QWidget* parent, const char* name, const char* caption) {
        auto* b = new vbuFlatTextButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setButtonText(QString::fromLatin1(caption));
        b->setMinimumSize(qm::twipsToPixelsX(1000), qm::twipsToPixelsY(345));
        // A Tab stop: Return or Space press it, so the window works by keys alone.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    cmdUpdate = button(fraCommands, "cmdUpdate", "Save");
    cmdAdd = button(fraCommands, "cmdAdd", "Add");
    cmdDelete = button(fraCommands, "cmdDelete", "Delete");
    for (auto* b : {cmdUpdate, cmdAdd, cmdDelete})
        commands->addWidget(b);
    commands->addStretch(1);
    body->addWidget(fraCommands);

    auto* bottom = new QHBoxLayout;
    root->addLayout(bottom);
    DataConnector = new QFrame(this);
    DataConnector->setObjectName(QStringLiteral("DataConnector"));
    auto* nav = new QHBoxLayout(DataConnector);
    nav->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> arrows[] = {{"First", "|<"}, {"Previous", "<"}, {"Next", ">"}, {"Last", ">|"}};
    int arrow = 0;
    for (const auto& [name, text] : arrows) {
        auto* t = new QToolButton(DataConnector);
        t->setObjectName(QStringLiteral("DataConnector") + QString::fromLatin1(name));
        t->setText(QString::fromLatin1(text));
        t->setAutoRaise(true);
        // arrow is captured by value, so each button keeps its own number, while the row count is
        // read at the time of the click. On the first of five rows, Previous gives max(0, -1) = 0
        // and Next gives min(4, 1) = 1. With no rows, last is -1, and MoveTo returns before using
        // it.
        connect(t, &QToolButton::clicked, this, [this, arrow]() {
            const int last = m_keys.count() - 1;
            MoveTo(arrow == 0 ? 0 : arrow == 1 ? std::max(0, m_current - 1) : arrow == 2 ? std::min(last, m_current + 1) : last);
        });
        nav->addWidget(t);
        // The position label goes in after the second arrow, so it stands between the two backward
        // and the two forward buttons.
        if (arrow == 1) {
            m_position = new QLabel(DataConnector);
            m_position->setObjectName(QStringLiteral("DataConnectorCaption"));
            m_position->setAlignment(Qt::AlignCenter);
            m_position->setMinimumWidth(qm::twipsToPixelsX(900));
            nav->addWidget(m_position);
        }
        ++arrow;
    }
    bottom->addWidget(DataConnector);
    fraDuringEditCommands = new QFrame(this);
    fraDuringEditCommands->setObjectName(QStringLiteral("fraDuringEditCommands"));
    auto* during = new QHBoxLayout(fraDuringEditCommands);
    during->setContentsMargins(0, 0, 0, 0);
    cmdAddRecordCancel = button(fraDuringEditCommands, "cmdAddRecordCancel", "Cancel");
    cmdAddRecordOK = button(fraDuringEditCommands, "cmdAddRecordOK", "OK");
    cmdAddRecordOK->setIsDefault(true);
    during->addWidget(cmdAddRecordCancel);
    during->addWidget(cmdAddRecordOK);
    bottom->addWidget(fraDuringEditCommands);
    bottom->addStretch(1);
    vbuFlatTextButtonClose = button(this, "vbuFlatTextButtonClose", "Close");
    bottom->addWidget(vbuFlatTextButtonClose);

    connect(cmdUpdate, &vbuFlatTextButton::Click, this, &frmKeys::cmdUpdate_Click);
    connect(cmdAdd, &vbuFlatTextButton::Click, this, &frmKeys::cmdAdd_Click);
    connect(cmdDelete, &vbuFlatTextButton::Click, this, &frmKeys::cmdDelete_Click);
    connect(cmdAddRecordCancel, &vbuFlatTextButton::Click, this, &frmKeys::cmdAddRecordCancel_Click);
    connect(cmdAddRecordOK, &vbuFlatTextButton::Click, this, &frmKeys::cmdAddRecordOK_Click);
    connect(vbuFlatTextButtonClose, &vbuFlatTextButton::Click, this, &frmKeys::vbuFlatTextButtonClose_Click);
}

// ---- Display ----

void frmKeys::Display(const QString& dbFullPath, int PropertyID, const QString& PropertyName)
{
    // Loads the keys of the property, shows the first one, and then hands over to the question
    // loop at the end until the dialog is closed.
    m_propertyId = PropertyID;
    fraCommands->show();
    fraDuringEditCommands->hide();
    if (!PropertyName.isEmpty())
        setWindowTitle(QStringLiteral("Keys: ") + PropertyName);
    try {
        m_keys.open(dbFullPath, PropertyID);
    } catch (const qm::QmError& e) {
        // Nothing to show without the rows: the user is told and the dialog does not open.
        fail(QStringLiteral("Display"), e.description());
        return;
    }
    if (m_keys.count() > 0) {
        m_current = 0;
        showRow();
        EnableKeyInputs(true);
        setSaveEnabled(true);
        setDeleteEnabled(true);
    } else {
        // No row is selected in an empty list, so the boxes are blank and disabled, and Add is the
        // way to get a first key.
        m_current = -1;
        showRow();
        EnableKeyInputs(false);
        setSaveEnabled(false);
        setDeleteEnabled(false);
    }
    ShowRecordPosition();
    m_changed = false;

    // m_closed, which finish() sets, is what tells the loop that the form is done. An answer that
    // comes as a value is passed to applyAnswer.
    qm::DialogRequest request;
    request.defaultAnswer = QStringLiteral("vbuFlatTextButtonClose");
    qm::AskFormUntilClosed(
        this, request, [this] { return m_closed; }, [this](const QVariant& answer) { applyAnswer(answer); },
        [this] { vbuFlatTextButtonClose_Click(); });
}

// Carries out an answer given as data: a map fills the named inputs and may name a button under
// "press", and anything else is taken as the button name itself. The button is pressed after the
// loop, so all inputs are in place by then, whatever their order in the map.
void frmKeys::applyAnswer(const QVariant& answer)
{
    QString press;
    if (answer.typeId() == QMetaType::QVariantMap) {
        const QVariantMap values = answer.toMap();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key() == QLatin1String("press"))
                press = it.value().toString();
            else if (it.key() == QLatin1String("chkTickItem"))
                chkTickItem->setChecked(it.value().toBool());
            else if (it.key() == QLatin1String("txtInputItemCombo"))
                txtInputItemCombo->setEditText(it.value().toString());
            else if (it.key().startsWith(QLatin1String("txtInputItem"))) {
                // The prefix has 12 characters, so "txtInputItem4" gives index 4. The combo has to
                // be tested before this branch, because its name has the same prefix and "Combo"
                // would convert to 0, the reference box.
                const int index = it.key().mid(12).toInt();
                if (index == 3)
                    m_notes->setPlainText(it.value().toString());
                else if (index >= 0 && index < 5 && m_item[index]) {
                    // setText does not raise textEdited, so onTyped is called by hand. The notes
                    // above need no such call, because setPlainText raises textChanged.
                    m_item[index]->setText(it.value().toString());
                    onTyped();
                }
            }
        }
    } else {
        press = answer.toString();
    }
    // An empty answer closes the form, and so does the name of the Close button if the press did
    // not go through. Any other name that cannot be pressed leaves the form open.
    if (!qm::PressFlatButton(this, press) && (press.isEmpty() || press == QLatin1String("vbuFlatTextButtonClose")))
        vbuFlatTextButtonClose_Click();
}

// ---- Rows ----

void frmKeys::EnableKeyInputs(bool Enabled)
{
    for (QLineEdit* e : m_item)
        if (e) {
            e->setEnabled(Enabled);
            setBack(e, Enabled ? kEnabledBack : kDisabledBack);
        }
    m_notes->setEnabled(Enabled);
    setBack(m_notes, Enabled ? kEnabledBack : kDisabledBack);
    txtInputItemCombo->setEnabled(Enabled);
    setBack(txtInputItemCombo, Enabled ? kEnabledBack : kDisabledBack);
}

void frmKeys::ShowRecordPosition()
{
    // The index counts from 0 and the caption from 1: index 2 of five rows reads "3 of 5", and -1
    // reads "0 of 5".
    m_position->setText(QString::number(m_current < 0 ? 0 : m_current + 1) + QStringLiteral(" of ") + QString::number(m_keys.count()));
}

QString frmKeys::PositionText() const
{
    return m_position->text();
}

void frmKeys::showRow()
{
    // Filling the notes raises textChanged, which would otherwise cut a long stored text and mark
    // the row as changed.
    m_loading = true;
    // An index outside the list gives a default record, which is how the boxes are blanked when no
    // row is selected.
    const KeyRecord r = m_current >= 0 && m_current < m_keys.count() ? m_keys.at(m_current) : KeyRecord();
    m_item[0]->setText(r.number);
    txtInputItemCombo->setEditText(r.type);
    m_item[4]->setText(r.serial);
    m_item[1]->setText(r.alarm);
    m_item[2]->setText(r.location);
    chkTickItem->setChecked(r.out);
    m_notes->setPlainText(r.notes);
    txtPropID->setText(m_current >= 0 ? QString::number(m_propertyId) : QString());
    m_loading = false;
}

// Collects the boxes into a record, the reverse of showRow. keyId stays at its default: update
// takes the id from the stored row, and insert gets a new one from the database.
KeyRecord frmKeys::readInputs() const
{
    KeyRecord r;
    r.number = m_item[0]->text();
    r.type = txtInputItemCombo->currentText();
    r.serial = m_item[4]->text();
    r.alarm = m_item[1]->text();
    r.location = m_item[2]->text();
    r.out = chkTickItem->isChecked();
    r.notes = m_notes->toPlainText();
    return r;
}

// The common path for typing in the boxes and the notes. Text put in by code while m_loading is
// set is ignored.
void frmKeys::onTyped()
{
    if (m_loading)
        return;
    m_changed = true;
    setSaveEnabled(true);
}

void frmKeys::setSaveEnabled(bool enabled)
{
    cmdUpdate->SetDisabledColor(!enabled, !enabled);
    cmdUpdate->setEnabledState(enabled);
}

void frmKeys::setDeleteEnabled(bool enabled)
{
    cmdDelete->SetDisabledColor(!enabled, !enabled);
    cmdDelete->setEnabledState(enabled);
}

void frmKeys::fail(const QString& where, const QString& description)
{
    qm::shell::ReportError(QStringLiteral("A problem occurred in ") + where + QStringLiteral(" in form frmKeys: ") + description, -1, true);
}

bool frmKeys::askToSave()
{
    // The answer uses the Visual Basic numbers, in which 6 is Yes and 7 is No.
    const int answer = qm::MessageYesNo(QStringLiteral("You have made changes that have not yet been saved.\n\nSave these changes?"),
                                        QStringLiteral("Save changes?"), 6);
    return answer == 6;
}

void frmKeys::MoveTo(int row)
{
    // Navigation does nothing while a new key is being typed. The test for an empty list also
    // protects std::clamp, whose upper bound would be -1 and so below its lower bound.
    if (m_adding || m_keys.count() == 0)
        return;
    row = std::clamp(row, 0, m_keys.count() - 1);
    if (row == m_current)
        return;
    // Leaving a row with unsaved typing asks, as Close does.
    if (m_changed && askToSave()) {
        m_changed = false;
        // This must come before m_current changes, since cmdUpdate_Click writes the boxes to the
        // row at m_current. After a No, showRow below replaces the typing with the stored row.
        cmdUpdate_Click();
    }
    m_current = row;
    showRow();
    // Needed after the first key was deleted, which leaves no row selected and the boxes disabled.
    EnableKeyInputs(true);
    setDeleteEnabled(true);
    ShowRecordPosition();
    m_changed = false;
}

// ---- Buttons ----

void frmKeys::cmdAdd_Click()
{
    if (m_adding)
        return;
    // Pending typing is dealt with before m_adding is set, because cmdUpdate_Click returns at once
    // while a key is being added. m_current is left alone so that Cancel can go back to the same
    // row.
    if (m_changed && askToSave()) {
        m_changed = false;
        cmdUpdate_Click();
    }
    EnableKeyInputs(true);
    m_adding = true;
    // Clearing the notes raises textChanged, and the flag keeps that from counting as typing.
    m_loading = true;
    for (QLineEdit* e : m_item)
        if (e)
            e->clear();
    m_notes->clear();
    txtInputItemCombo->setEditText(QString());
    chkTickItem->setChecked(false);
    m_loading = false;
    fraCommands->hide();
    fraDuringEditCommands->show();
    m_position->setText(QStringLiteral("New key"));
    m_changed = false;
    // The Add button just hid itself: the new key is typed from its first box, not from the navigator.
    m_item[0]->setFocus(Qt::OtherFocusReason);
}

void frmKeys::cmdAddRecordOK_Click()
{
    if (!m_adding)
        return;
    txtPropID->setText(QString::number(m_propertyId));
    try {
        // insert reads the list again, so row numbers and count are up to date afterwards. If it
        // fails, m_adding stays set and the OK and Cancel buttons stay in view.
        m_current = m_keys.insert(readInputs());
    } catch (const qm::QmError& e) {
        // The typing stays so that the user can try again or cancel.
        fail(QStringLiteral("OK"), e.description());
        return;
    }
    m_adding = false;
    fraCommands->show();
    fraDuringEditCommands->hide();
    // The new key is the last row (keys are listed in the order they were made).
    m_current = m_keys.count() - 1;
    // The boxes are filled again from the stored row, so the user sees what the database holds.
    showRow();
    ShowRecordPosition();
    setSaveEnabled(true);
    setDeleteEnabled(true);
    m_changed = false;
    // The OK button has just been hidden with its frame, so the focus needs a visible place to go.
    cmdAdd->setFocus(Qt::OtherFocusReason);
}

void frmKeys::cmdAddRecordCancel_Click()
{
    if (!m_adding)
        return;
    m_adding = false;
    fraCommands->show();
    fraDuringEditCommands->hide();
    m_changed = false;
    // Brings the index back into the list. If the first of three keys was deleted before Add,
    // m_current is -1 with two rows left, and Cancel then shows row 0 as "1 of 2". With no keys at
    // all it stays at -1 and the boxes are disabled.
    if (m_current >= m_keys.count())
        m_current = m_keys.count() - 1;
    if (m_current < 0 && m_keys.count() > 0)
        m_current = 0;
    showRow();
    EnableKeyInputs(m_current >= 0);
    ShowRecordPosition();
    cmdAdd->setFocus(Qt::OtherFocusReason);
}

// Writes the boxes to the selected row. It does nothing while a key is being added or when no row
// is selected, so callers need not check first.
void frmKeys::cmdUpdate_Click()
{
    if (m_adding || m_current < 0 || m_current >= m_keys.count())
        return;
    txtPropID->setText(QString::number(m_propertyId));
    try {
        m_keys.update(m_current, readInputs());
    } catch (const qm::QmError& e) {
        fail(QStringLiteral("Save"), e.description());
        return;
    }
    // Reached only after a successful write; on an error the method has already returned, and the
    // Save button keeps its state.
    m_changed = false;
    setSaveEnabled(false);
}

void frmKeys::cmdDelete_Click()
{
    if (m_adding || m_current < 0 || m_current >= m_keys.count())
        return;
    // Only Yes (6) goes on; any other answer leaves the list and the database as they were.
    if (qm::MessageYesNo(QStringLiteral("Delete this key from the list?"), QStringLiteral("Confirm delete"), 7) != 6)
        return;
    try {
        m_keys.remove(m_current);
    } catch (const qm::QmError& e) {
        fail(QStringLiteral("Delete"), e.description());
        return;
    }
    // To the previous row: before the first one when the first was deleted.
    m_current -= 1;
    // Deleting the last of three keys leaves index 1 and "2 of 2". Deleting the first leaves -1,
    // blank boxes and "0 of 2", and the arrows then lead back into the list.
    showRow();
    ShowRecordPosition();
    // Unsaved typing belonged to the deleted key, so no question about it may follow.
    m_changed = false;
    cmdUpdate->SetDisabledColor(true);
    if (m_current < 0) {
        EnableKeyInputs(false);
        setDeleteEnabled(false);
    }
}

void frmKeys::vbuFlatTextButtonClose_Click()
{
    // The button, the Escape key, the window's close box and the question loop all lead here, so a
    // second call after closing must do nothing.
    if (m_closed)
        return;
    if (m_changed && askToSave()) {
        m_changed = false;
        cmdUpdate_Click();
    }
    // The form closes after a No as well; the answer decides only whether the save is tried first.
    finish();
}

void frmKeys::finish()
{
    // Set before done(), so that a close event arriving from then on is passed to QDialog and does
    // not start the closing again.
    m_closed = true;
    done(QDialog::Accepted);
}

// The close box of the window takes the same way as the Close button, so unsaved typing is asked
// about. The event itself is refused, and finish() ends the dialog.
void frmKeys::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        event->ignore();
        vbuFlatTextButtonClose_Click();
        return;
    }
    QDialog::closeEvent(event);
}

void frmKeys::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on Escape without asking about unsaved typing, so the key is
    // handled here. While adding, it only cancels the new key and the form stays open.
    if (event->key() == Qt::Key_Escape) {
        if (m_adding)
            cmdAddRecordCancel_Click();
        else
            vbuFlatTextButtonClose_Click();
        return;
    }
    // Return confirms a new key from any control that passes the key on, except while the notes
    // have the focus, where it belongs to the text.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_adding && !m_notes->hasFocus()) {
        cmdAddRecordOK_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
