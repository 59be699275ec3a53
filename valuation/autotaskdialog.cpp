// The shared frame of the valuation action dialogs (see autotaskdialog.h).
#include "autotaskdialog.h"
#include "controls/windowsize.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "lists/controlroutines.h"
#include "convert/conversions.h"
#include "dialogs/entrykeys.h"
#include "dialogs/flatbuttonkeys.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "lookups.h"
#include "oledate.h"
#include "lists/listroutines.h"
#include "valuationrun.h"

namespace qm::valuation {

// The code gives the valuation dialogs their buttons, key handling, modal show and stored
// schedule. A derived dialog builds its controls, adds the buttons and calls routeKeys(), after
// which keys pass through eventFilter() before a control sees them. Keys, clicks and seam answers
// end in cmdOK_Click() or cmdCancel_Click(), which set m_closed and m_userCancel; Display() lasts
// until m_closed is set. runAutoTaskDialog() ties the steps together: data access, lists, stored
// action, show, save. Load and save share one query, and the derived dialog supplies its own
// columns through loadParams() and writeParams().
FlatButtonDialog::FlatButtonDialog(const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_marks(qm::FocusMarks::Keys{qm::FocusMarks::RightButton, qm::FocusMarks::LeftButton, 0, 0})
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
}

// The mode chosen here decides what a mark looks like for the rest of the dialog's life: the
// default look with markDefault, otherwise the focus rectangle.
QWidget* FlatButtonDialog::makeButtons(bool markDefault)
{
    m_markDefault = markDefault;
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    m_ok = new vbuFlatTextButton(row);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setButtonText(QStringLiteral("OK"));
    m_ok->setIsDefault(true);
    m_cancel = new vbuFlatTextButton(row);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setButtonText(QStringLiteral("Cancel"));
    m_cancel->setCausesValidation(false);
    for (vbuFlatTextButton* b : {m_ok, m_cancel}) {
        b->setFixedSize(90, 24);
        // The buttons never take the keyboard focus in this mode, so it stays in the input while
        // Tab and the arrows move only the mark.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    if (m_markDefault)
        m_marks.setMarked(qm::FocusMarks::LeftButton);
    connect(m_ok, &vbuFlatTextButton::Click, this, &FlatButtonDialog::cmdOK_Click);
    connect(m_cancel, &vbuFlatTextButton::Click, this, &FlatButtonDialog::cmdCancel_Click);
    return row;
}

QWidget* FlatButtonDialog::makeTabStopButtons()
{
    // makeButtons() sets NoFocus, so the Tab policy has to follow it. TabFocus alone means that a
    // mouse click does not move the focus to the button.
    QWidget* row = makeButtons(false);
    m_tabStops = true;
    for (vbuFlatTextButton* b : {m_ok, m_cancel})
        b->setFocusPolicy(Qt::TabFocus);
    return row;
}

bool FlatButtonDialog::tabStopKey(QObject* watched, QEvent* event)
{
    // While a list is open, Return and Esc belong to it: they choose or close there and must not
    // end the dialog.
    if (qm::KeyForOpenList(watched))
        return false;
    // The cast holds because eventFilter() passes on only KeyPress and ShortcutOverride, and both
    // are key events.
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape)
        return false;
    // Accepting the override claims the key, so Qt sends it on as a normal KeyPress instead of
    // trying it as a shortcut. The action itself waits for that KeyPress.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    if (key == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    // Return is OK wherever the focus is, also on Cancel (Space presses the focused button): a typed entry is
    // never thrown away by Return.
    if (qm::FinishFocusedCheck(qobject_cast<QWidget*>(watched)))
        cmdOK_Click();
    // The key is used up even when the check of the focused input fails: the dialog then stays
    // open and the control does not get the Return either.
    return true;
}

// The list of children is taken once, and so is the size. A control added after this call would
// reach Qt without the dialog seeing its keys first, and would not be counted in the fixed size.
void FlatButtonDialog::routeKeys()
{
    installEventFilter(this);
    const auto children = findChildren<QWidget*>();
    for (QWidget* w : children)
        w->installEventFilter(this);
    setFixedSize(sizeHint());
}

clsADOAccess* FlatButtonDialog::db() const
{
    // m_db is a QPointer, so an object destroyed in the meantime counts as none set.
    return requireDataAccess(m_db, objectName());
}

// Reads the mark back from the buttons themselves. With markDefault one of the two is always
// marked; with focus rectangles there may be none, and Enter then means OK.
qm::FocusMarks::Button FlatButtonDialog::markedButton() const
{
    if (m_markDefault)
        return m_cancel->IsDefault() ? qm::FocusMarks::RightButton : qm::FocusMarks::LeftButton;
    return m_cancel->GetFocus() ? qm::FocusMarks::RightButton
                                : (m_ok->GetFocus() ? qm::FocusMarks::LeftButton : qm::FocusMarks::NoButton);
}

// The other direction of markedButton(): carries the state of m_marks over to the buttons. Left is
// OK and right is Cancel, as they stand in the row.
void FlatButtonDialog::showMarks()
{
    if (m_markDefault) {
        m_ok->setIsDefault(m_marks.hasMark(qm::FocusMarks::LeftButton));
        m_cancel->setIsDefault(m_marks.hasMark(qm::FocusMarks::RightButton));
        return;
    }
    m_ok->SetFocus(m_marks.hasMark(qm::FocusMarks::LeftButton));
    m_cancel->SetFocus(m_marks.hasMark(qm::FocusMarks::RightButton));
}

bool FlatButtonDialog::eventFilter(QObject* watched, QEvent* event)
{
    // In Tab-stop mode m_marks plays no part. Keys other than Return and Esc go on to the control,
    // so Tab and Space keep their usual Qt meaning.
    if (m_tabStops && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
        return tabStopKey(watched, event) || QDialog::eventFilter(watched, event);
    // Before the buttons are made only Enter and Esc are the dialog's.
    if (m_ok || event->type() != QEvent::KeyPress) {
        const qm::FlatButtonKeys keys{[this] { return markedButton(); }, [this] { showMarks(); }, [this] { cmdOK_Click(); },
                                      [this] { cmdCancel_Click(); }};
        // An empty result leaves the event to QDialog. A value is returned as it is, so false lets
        // a key that moved the mark still reach the control.
        if (const std::optional<bool> used = qm::RouteFlatButtonKey(event, m_marks, keys, watched))
            return *used;
    }
    return QDialog::eventFilter(watched, event);
}

void FlatButtonDialog::cmdOK_Click()
{
    // A refused input leaves m_closed false, so the dialog stays up and Display() goes on asking.
    if (!inputAccepted())
        return;
    // Set before done(), so that a close event arriving afterwards is not taken for a cancel.
    m_closed = true;
    done(QDialog::Accepted);
}

void FlatButtonDialog::cmdCancel_Click()
{
    // Display() resets m_closed only, so a form shown a second time keeps this flag until
    // setUserCancel() clears it.
    m_userCancel = true;
    m_closed = true;
    done(QDialog::Rejected);
}

// QDialog calls reject() by itself, for example when the window is closed. Sending it through the
// Cancel handler sets the flags on that path too.
void FlatButtonDialog::reject()
{
    cmdCancel_Click();
}

void FlatButtonDialog::closeEvent(QCloseEvent* event)
{
    // Only a close that no button caused counts as a cancel; after OK the flag is already set and
    // m_userCancel stays false.
    if (!m_closed) {
        m_userCancel = true;
        m_closed = true;
    }
    QDialog::closeEvent(event);
}

// A spontaneous show comes from the window system, such as restoring a minimised window, and
// leaves the focus where the user had it.
void FlatButtonDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Over the program's window, where the user is working.
    qm::CentreOverMainWindow(this);
    // The dialog opens with the focus in its first input.
    if (!event->spontaneous())
        FocusFirstInput(this);
}

void FlatButtonDialog::Display()
{
    // Cleared for each show; otherwise a form used before would count as closed at once.
    m_closed = false;
    qm::DialogRequest request;
    request.kind = objectName();
    request.title = windowTitle();
    // The caption is read from the button because it may be "Update" instead of "OK".
    request.buttons = {m_ok->ButtonText(), QStringLiteral("Cancel")};
    qm::DialogSeam::askOkCancelUntilClosed(
        this, request, [this] { return m_closed; }, [this](const QVariantMap& values) { applyAnswer(values); },
        [this] { cmdOK_Click(); }, [this] { cmdCancel_Click(); });
}

void FlatButtonDialog::applyAnswer(const QVariantMap& values)
{
    // The map is sorted by key, so controls are set in the order of their names, not in the order
    // the answer was written. A signal from an earlier control fires before the later ones are
    // set.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QWidget* w = nullptr;
        // A key such as "optKind/2" splits into the object name and the Index property of one
        // option. A plain name matches on the name alone, and the last match wins.
        const QStringList nameAndIndex = it.key().split(QLatin1Char('/'));
        for (QWidget* candidate : findChildren<QWidget*>(nameAndIndex.first()))
            if (nameAndIndex.size() == 1 || candidate->property("Index").toString() == nameAndIndex.value(1))
                w = candidate;
        // When no control was found, w is null and every cast below gives null, so the entry is
        // skipped without a message.
        if (auto* option = qobject_cast<QRadioButton*>(w)) {
            option->setChecked(it.value().toBool());
            continue;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(it.value().toString());
        else if (auto* tick = qobject_cast<QCheckBox*>(w))
            tick->setChecked(it.value().toBool());
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable() && it.value().typeId() == QMetaType::QString)
            combo->setEditText(it.value().toString());
        else if (combo)
            combo->setCurrentIndex(FindComboItemData(combo, it.value().toInt()));
        else if (auto* picker = qobject_cast<QDateTimeEdit*>(w))
            picker->setDateTime(it.value().toDateTime());
    }
}

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// The date of a stored NextRunDate, or tomorrow at 00:00 when none is stored.
QDateTime storedOrTomorrow(const QVariant& stored)
{
    // Null and 0 both mean that no date is stored; as an OLE date, 0 would otherwise show as 30
    // December 1899.
    if (!stored.isNull() && stored.toDouble() != 0) {
        const QDateTime when = qm::fromOleDate(stored.toDouble());
        if (when.isValid())
            return when;
    }
    return tomorrowMidnight();
}

// Loading, changing and adding use the same statement. An id that matches no row gives the empty
// result a new action is added to.
const QString kSelectTask = QStringLiteral("SELECT * FROM tblAutoTasks WHERE AutoTaskID=?");

} // namespace

void AutoTaskDialog::addScheduleControls(QVBoxLayout* outer)
{
    auto* fraWhen = new QGroupBox(QStringLiteral("When should this task be run?"), this);
    fraWhen->setObjectName(QStringLiteral("fraWhen"));
    auto* when = new QGridLayout(fraWhen);
    when->addWidget(label(fraWhen, QStringLiteral("lblFrequency"), QStringLiteral("Repeat every: *")), 0, 0);
    m_frequency = new QComboBox(fraWhen);
    m_frequency->setObjectName(QStringLiteral("cmbInputFrequency"));
    when->addWidget(m_frequency, 0, 1);
    when->addWidget(label(fraWhen, QStringLiteral("lblFirstRun"), QStringLiteral("First run: *")), 1, 0);
    // Tomorrow at midnight serves a new action; PrepopulateForm() replaces it with the stored due
    // time.
    m_firstRun = new QDateTimeEdit(tomorrowMidnight(), fraWhen);
    m_firstRun->setObjectName(QStringLiteral("dtFirstRun"));
    m_firstRun->setCalendarPopup(true);
    qm::KeepTypedDateParts(m_firstRun);
    when->addWidget(m_firstRun, 1, 1);
    outer->addWidget(fraWhen);

    auto* notesRow = new QGridLayout;
    notesRow->addWidget(label(this, QStringLiteral("lblNotes"), QStringLiteral("Notes:")), 0, 0);
    m_notes = new QLineEdit(this);
    m_notes->setObjectName(QStringLiteral("txtNotes"));
    // The limit also holds for setText(), so typed, loaded and seam-supplied notes all stay within
    // 50 characters.
    m_notes->setMaxLength(50);
    notesRow->addWidget(m_notes, 0, 1);
    m_active = new QCheckBox(QStringLiteral("This task is active"), this);
    m_active->setObjectName(QStringLiteral("chkActive"));
    m_active->setChecked(true);
    notesRow->addWidget(m_active, 1, 1);
    outer->addLayout(notesRow);
    outer->addWidget(label(this, QStringLiteral("lblRequired"), QStringLiteral("* Required Field")));
    outer->addWidget(makeButtons());
    // Has to come after the last control, since routeKeys() covers only what exists by then.
    routeKeys();
}

void AutoTaskDialog::fillFrequencies(clsADOAccess* data)
{
    FillComboFromLUT(data, m_frequency, QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=3 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    // The entry is chosen by its stored value 12 and not by its position, so the list may be
    // reordered.
    m_frequency->setCurrentIndex(FindComboItemData(m_frequency, 12));
}

int AutoTaskDialog::PrepopulateForm(int AutoTaskID)
{
    try {
        clsADOAccess* data = db();
        runQuery(data, kSelectTask, {AutoTaskID}, objectName());
        clsRecordset* rs = data->RecordSet();
        // A missing row is reported like a failed read, but with no error text.
        if (rs->Eof()) {
            reportLoadFailure(AutoTaskID, QString());
            return 6;
        }
        // The fields below are read from the same recordset, so an override must leave it open and
        // on this row.
        loadParams(rs);
        // The stored due time stays, so editing the notes does not reschedule the action.
        m_firstRun->setDateTime(storedOrTomorrow(rs->Fields(QStringLiteral("NextRunDate"))));
        m_frequency->setCurrentIndex(FindComboItemData(m_frequency, rs->Fields(QStringLiteral("Frequency")).toInt()));
        m_active->setChecked(rs->Fields(QStringLiteral("Active")).toInt() != 0);
        m_notes->setText(rs->Fields(QStringLiteral("Notes")).toString());
        return 0;
    } catch (const qm::QmError& e) {
        reportLoadFailure(AutoTaskID, e.description());
        return 6;
    }
}

int AutoTaskDialog::CommitChanges(int AutoTaskID)
{
    // Declared outside the try so that the catch can drop an edit already begun. It is still null
    // when getting the data access or running the query failed.
    clsRecordset* rs = nullptr;
    try {
        clsADOAccess* data = db();
        // A new action is added to an empty result of the same table.
        runQuery(data, kSelectTask, {AutoTaskID < 1 ? -1 : AutoTaskID}, objectName());
        rs = data->RecordSet();
        if (AutoTaskID < 1)
            rs->AddNew();
        else if (rs->Eof())
            qm::RaiseError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                                "Requested operation requires a current record."),
                           objectName());
        // The derived columns go in first, but nothing is stored before Update(), so an error
        // raised on the way leaves the table unchanged.
        writeParams(rs);
        rs->setFields(QStringLiteral("TaskType"), m_taskType);
        rs->setFields(QStringLiteral("NextRunDate"), m_firstRun->dateTime());
        // With no entry chosen there is no item data to store, so the save stops here with error
        // 94.
        if (m_frequency->currentIndex() < 0)
            qm::RaiseError(94, QStringLiteral("Invalid use of Null"), objectName());
        rs->setFields(QStringLiteral("Frequency"), GetComboItemData(m_frequency));
        rs->setFields(QStringLiteral("Notes"), m_notes->text());
        rs->setFields(QStringLiteral("Active"), m_active->isChecked() ? 1 : 0);
        rs->Update();
        return 0;
    } catch (const qm::QmError& e) {
        // The edit mode is checked because the error may come before AddNew() or the first field.
        // Cancelling keeps a half-filled record from staying pending in the shared recordset.
        if (rs && rs->isOpen() && rs->EditMode() != clsRecordset::adEditNone)
            rs->CancelUpdate();
        reportSaveFailure(AutoTaskID, e.description());
        return 6;
    }
}

void AutoTaskDialog::reportLoadFailure(int AutoTaskID, const QString& description)
{
    qm::DialogSeam::message(this, QStringLiteral("Problem"),
                            QStringLiteral("There was a problem retrieving the information for automated task id ") +
                                QString::number(AutoTaskID) + QStringLiteral(". The error reported was: ") + description,
                            {QStringLiteral("OK")}, 0, 3);
}

void AutoTaskDialog::reportSaveFailure(int AutoTaskID, const QString& description)
{
    qm::DialogSeam::message(this, QStringLiteral("Problem"),
                            QStringLiteral("There was a problem saving automated task id ") + QString::number(AutoTaskID) +
                                QStringLiteral(". The error reported was: ") + description,
                            {QStringLiteral("OK")}, 0, 3);
}

// The order matters: lists need the data access, and choosing a stored entry needs the filled
// lists.
int runAutoTaskDialog(AutoTaskDialog& form, QObject* dbAccess, int AutoTaskID)
{
    form.setMvarDBAccess(dbAccess);
    form.RefreshDropdowns();
    int result = 0;
    if (AutoTaskID < 1) {
        form.cmdOK()->setButtonText(QStringLiteral("OK"));
    } else {
        form.cmdOK()->setButtonText(QStringLiteral("Update"));
        // A failed load does not stop the dialog from opening. The 6 is returned only if the user
        // then cancels; after OK the result of the save counts instead.
        result = form.PrepopulateForm(AutoTaskID);
    }
    form.Display();
    if (!form.UserCancel())
        return form.CommitChanges(AutoTaskID);
    return result;
}

QString numberText(double value)
{
    // Up to ten decimals, without the noise of binary fractions (0.07 * 100 shows as 7).
    QLocale locale;
    // Without group separators 1234.5 does not become "1,234.5", and the text can be edited as a
    // plain number.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(qm::roundHalfEven(value, 10), 'f', 10);
    const QChar point = locale.decimalPoint().at(0);
    // Zeros are cut only behind a decimal point, so 100 keeps its own. 12.5 is first written as
    // 12.5000000000 and ends as 12.5; 7 shrinks to "7." and then loses the point too.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

QString percentText(double fraction)
{
    return numberText(fraction * 100);
}

QDateTime tomorrowMidnight()
{
    // Taken from the program's clock and not from the system's, so a clock set by a test governs
    // this date as well.
    return QDateTime(qm::Clock::today().addDays(1), QTime(0, 0));
}

} // namespace qm::valuation
