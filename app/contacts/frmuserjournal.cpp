// The "Journal" section page (see frmuserjournal.h).
#include "frmuserjournal.h"

#include "frmsendsms.h"
#include "modsms.h"
#include "splash/frmbusy.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "controls/datepicker.h"
#include "controls/vbutranstextbox.h"
#include "convert/conversions.h"
#include "db/lookups.h"
#include "dialogs/entrykeys.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/currentrow.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "printing/cprintlistview.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace qm::journal {

using qm::shell::frmMain;
using qm::shell::MakeInputCombo;

namespace {

const QString kPageName = QStringLiteral("frmUserJournal");
// This text is both the wording shown and the mark for "no filter": FillDropdowns adds it to the
// two filter boxes and chosenFilter compares against it, so both must use this one constant.
const QString kShowAll = QStringLiteral("[Show all items]");
constexpr int kNotesLimit = 200;
// One share of the list width for each column, adding up to 1.00 (0.05 + 0 + 3 × 0.12 + 0.59). The
// zero hides column 1, the priority value that SortEntries sorts by when the icon column is
// clicked.
const QList<double> kColumnFractions = {0.05, 0, 0.12, 0.12, 0.12, 0.59};

// Reads the global on each call instead of keeping a copy, so the page follows whichever data
// object is current. The result can be null, and the callers here test it before use.
clsADOAccess* db()
{
    return gDBAccess;
}

// Item data of the chosen entry, 0 when none: ids the user leaves empty are stored as 0.
int recordId(const QComboBox* c)
{
    // A negative result means no entry is chosen. It becomes 0 so the record holds "none" as 0: -1
    // gives 0, while 7 stays 7.
    const int id = GetComboItemData(c);
    return id < 0 ? 0 : id;
}

void sortEntries(QComboBox* c)
{
    // Sorts the combo's own model by the text shown, and each entry's id moves with its text.
    // Positions change, so FillDropdowns sets the current index only after this call.
    c->model()->sort(0);
}

// Draws a 16 by 16 triangle: red and pointing up for high priority, blue and pointing down for
// low. The pixmap is filled with transparency first because a new QPixmap starts with undefined
// contents.
QIcon priorityIcon(bool high)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(high ? QColor(200, 30, 30) : QColor(40, 90, 200));
    painter.setPen(Qt::NoPen);
    const QPolygon arrow = high ? QPolygon({QPoint(8, 2), QPoint(14, 12), QPoint(2, 12)})
                                : QPolygon({QPoint(2, 4), QPoint(14, 4), QPoint(8, 14)});
    painter.drawPolygon(arrow);
    return QIcon(p);
}

} // namespace

frmUserJournal::frmUserJournal(QWidget* parent)
    : SectionPage(QStringLiteral("Journal"), parent)
{
    setObjectName(kPageName);
    const QIcon low = priorityIcon(false);
    const QIcon high = priorityIcon(true);
    // The same two pictures serve two users: this image list goes to the printing routine in
    // PrintUserForm, and the icons go to the model for the list on screen.
    m_imlTasks.add(QStringLiteral("LOW"), low.pixmap(16, 16));
    m_imlTasks.add(QStringLiteral("HIGH"), high.pixmap(16, 16));
    buildPage();
    m_model->setIcons(low, high);
    try {
        // Runs after buildPage because it fills the combos made there. A data error is reported
        // and swallowed, so the page still comes up.
        FillDropdowns();
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("A problem occurred during startup in form ") + kPageName, -1, true);
    }
    // No rows are loaded here. The stale mark makes the first Form_Activate fill the list.
    setStale(true);
    SetInputEditing(false, false);
    // Done last because findChildren returns only widgets that already exist. A control created
    // after this loop would bypass eventFilter, and with it the panel's keyboard handling, unless
    // it gets the filter itself.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void frmUserJournal::buildPage()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto* top = qm::shell::MakePageHeading(this, QStringLiteral("Event Journal"),
                                           QStringLiteral("This is your property journal. Use it to record anything that you "
                                                          "might need a note of in the future. Use the filters to the right to "
                                                          "narrow down the displayed items."),
                                           QString());

    auto* filters = new QFrame(this);
    filters->setObjectName(QStringLiteral("fraDateFilter"));
    auto* fg = new QGridLayout(filters);
    fg->setContentsMargins(2, 2, 2, 2);
    m_filterCategory = MakeInputCombo(filters, QStringLiteral("cmbFilterCategory"), true);
    m_filterProperty = MakeInputCombo(filters, QStringLiteral("cmbFilterProperty"), true);
    m_autoUpdate = new QCheckBox(QStringLiteral("(Auto)"), filters);
    m_autoUpdate->setObjectName(QStringLiteral("chkAutoUpdate"));
    m_autoUpdate->setChecked(true);
    m_autoUpdate->setToolTip(QStringLiteral("Check to automatically refresh the grid when you make filter changes"));
    auto* refresh = new vbuTransTextBox(filters);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    refresh->setCaption(QStringLiteral("Refresh"));
    fg->addWidget(new QLabel(QStringLiteral("Filters"), filters), 0, 0);
    fg->addWidget(new QLabel(QStringLiteral("Category"), filters), 1, 0);
    fg->addWidget(m_filterCategory, 1, 1);
    fg->addWidget(new QLabel(QStringLiteral("Property"), filters), 2, 0);
    fg->addWidget(m_filterProperty, 2, 1);
    fg->addWidget(m_autoUpdate, 1, 2);
    fg->addWidget(refresh, 2, 2);
    top->addWidget(filters);
    root->addLayout(top);

    // Each filter box needs two signals: the index signal covers a choice from the list, and
    // textEdited covers typing, which can leave the index unchanged. textEdited is not sent for
    // text set by code, so setEditText does not start a refresh through it.
    connect(m_filterCategory, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cmbFilterCategory_Click(); });
    connect(m_filterCategory->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { cmbFilterCategory_Click(); });
    connect(m_filterProperty, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cmbFilterProperty_Click(); });
    connect(m_filterProperty->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { cmbFilterProperty_Click(); });
    // The clicked signal comes from the user and not from setChecked, so the initial tick above
    // loads nothing. Turning the tick on refreshes at once, to catch up with filters changed while
    // it was off.
    connect(m_autoUpdate, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            RefreshData(QString(), false);
    });
    connect(refresh, &vbuTransTextBox::Click, this, [this] { RefreshData(QString(), false); });

    m_model = new JournalListModel(this);
    m_list = qm::shell::MakePageList(this, QStringLiteral("lstJournal"), m_model, QStringLiteral("mnuJournalGrid"));
    // The row chosen by a click or by keys is the entry shown.
    LoadCurrentRow(m_list, [this](const QModelIndex& index) { lstJournal_ItemClick(index.row()); });
    // A section beyond the key list yields an empty key, which SortEntries takes as a request to
    // drop the column sort and reload.
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortEntries(JournalListModel::ColumnKeys().value(section)); });
    root->addWidget(m_list, 1);

    m_panelArea = new QWidget(this);
    m_panelArea->setMinimumHeight(150);
    m_panelArea->setProperty("qmContainer", true);
    m_holder = AddInputHolder(m_panelArea);
    auto* g = new QGridLayout(m_holder);
    m_notes = new QTextEdit(m_holder);
    m_notes->setObjectName(QStringLiteral("txtInputDescription"));
    m_notes->setProperty("Tag", QStringLiteral("#TEXTINPUT"));
    m_notes->setAcceptRichText(false);
    m_notes->setTabChangesFocus(true);
    // Setting the shortened text sends textChanged again, but the second pass finds exactly 200
    // characters and stops. With 205 characters the first pass keeps the leftmost 200 and the
    // second does nothing. The cursor is moved to the end because setPlainText puts it at the
    // start.
    connect(m_notes, &QTextEdit::textChanged, this, [this] {
        // The notes take at most 200 typed characters.
        const QString text = m_notes->toPlainText();
        if (text.size() > kNotesLimit) {
            m_notes->setPlainText(text.left(kNotesLimit));
            m_notes->moveCursor(QTextCursor::End);
        }
    });
    m_property = MakeInputCombo(m_holder, QStringLiteral("cmbInputProperty"), true);
    m_property->setToolTip(QStringLiteral("If this task is associated with a property, select it here"));
    // Sizes the box for about 18 characters, whatever the longest property name is, so one long
    // name cannot widen the whole panel.
    m_property->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_property->setMinimumContentsLength(18);
    m_category = MakeInputCombo(m_holder, QStringLiteral("cmbInputCategory"), true);
    m_priority = MakeInputCombo(m_holder, QStringLiteral("cmbInputPriority"), false);
    m_timestamp = new QDateTimeEdit(m_holder);
    m_timestamp->setObjectName(QStringLiteral("txtTimestamp"));
    m_timestamp->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    m_timestamp->setCalendarPopup(true);
    qm::KeepTypedDateParts(m_timestamp);
    m_contact = MakeInputCombo(m_holder, QStringLiteral("cmbInputContactID"), true);
    m_contact->setToolTip(QStringLiteral("Normally yourself, but can be any other contact"));
    for (QComboBox* c : {m_property, m_category, m_contact})
        AttachAutoComplete(c);
    // A typed category is asked about when the box is left, or first thing when Enter saves while it has
    // the focus, so the entry stores the category chosen.
    qm::AddLeaveCheck(m_category, [this] {
        cmbInputCategory_Validate();
        return true;
    });
    // Keeps the last property chosen so that InputFrameClear can offer it again for the next
    // entry. Index -1 is skipped; otherwise emptying the box would also wipe the remembered id.
    connect(m_property, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            m_rememberedProperty = m_property->itemData(index).toInt();
    });
    auto* required = new QLabel(QStringLiteral("*Required"), m_holder);
    required->setObjectName(QStringLiteral("lblRequiredField"));

    g->addWidget(new QLabel(QStringLiteral("Notes: *"), m_holder), 0, 0);
    g->addWidget(m_notes, 0, 1, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Property:"), m_holder), 0, 2);
    g->addWidget(m_property, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Category:"), m_holder), 1, 2);
    g->addWidget(m_category, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Priority:"), m_holder), 2, 2);
    g->addWidget(m_priority, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Timestamp:"), m_holder), 0, 4);
    g->addWidget(m_timestamp, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Contact:"), m_holder), 1, 4);
    g->addWidget(m_contact, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(required);
    buttons->addStretch(1);
    AddInputButtons(m_holder, buttons, -1, [this] { cmdEnter_Click(); }, [this] { cmdUpdate_Click(); }, [this] { cmdCancel_Click(); });
    g->addLayout(buttons, 4, 0, 1, 6);
    AddInputCover(m_holder);
    root->addWidget(m_panelArea);
    qm::shell::HoldToNeededHeight(m_panelArea);
}

// ---------------------------------------------------------------------------------------------------------

void frmUserJournal::notifyChanged()
{
    NotifyOfUpdate(QStringLiteral("JOUR"));
}

void frmUserJournal::Form_Activate()
{
    // Nothing is reloaded on return to the page unless it was marked stale, so filters and
    // selection survive a visit elsewhere. When it is stale, the dropdowns come first because
    // RefreshData reads the filters and names from them; filling them also resets both filters to
    // show everything. The mark is cleared last, so an exception on the way leaves the page due
    // for another try.
    if (!IsStale())
        return;
    FillDropdowns();
    RefreshData(QString(), false);
    setStale(false);
}

void frmUserJournal::FillDropdowns()
{
    clsADOAccess* d = db();
    if (!d)
        return;
    // Filling and resetting the filter boxes sends their change signals. While this flag is set
    // filterChanged returns at once, which spares a list reload for each of those steps.
    m_inFilter = true;
    FillComboFromLUT(d, m_property, QStringLiteral("SELECT PropertyID,PropertyName FROM tblProperties"), QStringLiteral("PropertyName"),
                     QStringLiteral("PropertyID"));
    sortEntries(m_property);
    m_property->setCurrentIndex(-1);
    FillComboFromLUT(d, m_category, QStringLiteral("SELECT * FROM tblCategory WHERE CategoryType=1 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("CategoryID"));
    sortEntries(m_category);
    // Preselects the second entry of the sorted list. With one entry or none there is no second,
    // so the box is left without a choice.
    m_category->setCurrentIndex(m_category->count() > 1 ? 1 : -1);
    FillComboFromLUT(d, m_filterCategory, QStringLiteral("SELECT * FROM tblCategory WHERE CategoryType=1 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("CategoryID"));
    // The entry is added before sorting so that it takes its place among the others. The index is
    // then set to -1 before the text is written, because changing the index of an editable combo
    // replaces its text and would erase the wording.
    m_filterCategory->addItem(kShowAll, 0);
    sortEntries(m_filterCategory);
    m_filterCategory->setCurrentIndex(-1);
    m_filterCategory->setEditText(kShowAll);
    FillComboFromLUT(d, m_filterProperty, QStringLiteral("SELECT PropertyID,PropertyName FROM tblProperties"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    m_filterProperty->addItem(kShowAll, 0);
    sortEntries(m_filterProperty);
    m_filterProperty->setCurrentIndex(-1);
    m_filterProperty->setEditText(kShowAll);
    FillComboFromLUT(d, m_priority, QStringLiteral("SELECT * FROM lutSelectionLookup WHERE Type=7 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    m_priority->setCurrentIndex(m_priority->count() > 1 ? 1 : -1);
    FillComboFromLUT(d, m_contact, QStringLiteral("SELECT * from tblContacts ORDER BY DisplayName"), QStringLiteral("DisplayName"),
                     QStringLiteral("ContactID"));
    m_contact->setCurrentIndex(-1);
    m_inFilter = false;
    // The model gets its id-to-name tables from the input combos and not from the filter boxes,
    // which also hold the show-all entry under id 0.
    m_model->setNames(namesOf(m_property), namesOf(m_category));
}

// Builds the table from the entries' item data. If two entries carry the same id, the later one
// replaces the earlier.
QHash<int, QString> frmUserJournal::namesOf(const QComboBox* c) const
{
    QHash<int, QString> names;
    for (int i = 0; i < c->count(); ++i)
        names.insert(c->itemData(i).toInt(), c->itemText(i));
    return names;
}

// Returns the id to filter by, or -1 for no filter. An editable combo can keep its old index while
// the user types, so the text must also match the entry: with "Repairs" chosen and the text cut to
// "Rep", the result is -1 and not the id of "Repairs".
int frmUserJournal::chosenFilter(const QComboBox* c) const
{
    const int i = c->currentIndex();
    // A text typed by hand without a chosen entry filters nothing.
    if (i < 0 || c->currentText() != c->itemText(i) || c->currentText() == kShowAll)
        return -1;
    return c->itemData(i).toInt();
}

void frmUserJournal::RefreshData()
{
    RefreshData(QString(), false);
}

// Loads the rows that pass both filters and, on success, returns the page to "nothing selected".
// Without an open data file the list is simply emptied and no error is shown. When the load fails,
// the error is reported and the steps that reset the selection and the input panel are not
// reached.
void frmUserJournal::RefreshData(const QString& OrderBy, bool Ascending)
{
    // Painting is held back until names and rows are both replaced, so the user does not see a
    // half-changed list. It has to be switched on again before the early return below.
    m_list->setUpdatesEnabled(false);
    JournalFilter filter;
    filter.categoryId = chosenFilter(m_filterCategory);
    filter.propertyId = chosenFilter(m_filterProperty);
    filter.orderBy = OrderBy;
    filter.ascending = Ascending;
    std::vector<JournalRow> rows;
    bool ok = true;
    if (clsADOAccess* d = db())
        ok = LoadJournal(*d, filter, rows);
    // The names are collected again on each load, so an entry added to the input combos since the
    // last one is known to the model.
    m_model->setNames(namesOf(m_property), namesOf(m_category));
    m_model->setRows(std::move(rows));
    m_list->setUpdatesEnabled(true);
    if (!ok) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in item refresh in form ") + kPageName, -1, true);
        return;
    }
    // The rows have been replaced, so the loaded id, the selection, the open panel and the delete
    // link are reset together; leaving one behind would let an action apply to an entry no longer
    // highlighted. An invalid index has row -1, which lstJournal_ItemClick ignores.
    m_currentId = 0;
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
    SetInputEditing(false, false);
    SetDeleteLinkEnabled(false);
}

// An empty key drops the column sort and reloads the list, while a known key sorts through the
// model without a query here. An unknown key changes nothing, not even the direction.
void frmUserJournal::SortEntries(const QString& ColumnKey)
{
    if (ColumnKey.isEmpty()) {
        m_model->setOwnSort(-1, true);
        RefreshData(QString(), false);
        return;
    }
    int column = JournalListModel::ColumnOfKey(ColumnKey);
    if (column == 0)
        column = 1; // the priority icon sorts by the hidden priority value
    if (column < 0)
        return;
    // One direction flag serves the whole list, not one per column. If a click on one column has
    // just sorted ascending, the next click sorts descending even when it is on another column.
    m_sortAscending = !m_sortAscending;
    m_model->setOwnSort(column, m_sortAscending);
}

// Puts the show-all wording back when the user empties a filter box. With dropChoice, picking the
// show-all entry itself is also turned into index -1 plus the wording, the state FillDropdowns
// starts with. Without it the entry stays chosen, which filters the same because chosenFilter goes
// by the text.
void frmUserJournal::normaliseFilterText(QComboBox* c, bool dropChoice)
{
    if (c->currentText().isEmpty()) {
        c->setCurrentIndex(-1);
        c->setEditText(kShowAll);
    } else if (dropChoice && c->currentText() == kShowAll && c->currentIndex() >= 0) {
        c->setCurrentIndex(-1);
        c->setEditText(kShowAll);
    }
}

void frmUserJournal::filterChanged(QComboBox* c, bool dropChoice)
{
    // normaliseFilterText may change the index, which sends the signal that leads back here. The
    // flag stops that inner call, so one user action causes at most one refresh.
    if (m_inFilter)
        return;
    m_inFilter = true;
    normaliseFilterText(c, dropChoice);
    m_inFilter = false;
    // With the tick off the list keeps its old rows until Refresh is pressed or the tick is set
    // again.
    if (m_autoUpdate->isChecked())
        RefreshData(QString(), false);
}

void frmUserJournal::cmbFilterCategory_Click()
{
    filterChanged(m_filterCategory, true);
}

void frmUserJournal::cmbFilterProperty_Click()
{
    filterChanged(m_filterProperty, false);
}

// ---------------------------------------------------------------------------------------------------------

void frmUserJournal::lstJournal_ItemClick(int row)
{
    // Also catches the -1 that arrives when the current row is cleared.
    if (row < 0 || row >= m_model->rowCount())
        return;
    clsADOAccess* d = db();
    if (!d)
        return;
    m_currentId = m_model->row(row).id;
    SetInputEditing(true, true);
    // The left joins keep the entry even when its property or category no longer exists, or was
    // stored as 0. The Known columns are then null and read as 0, so the combos are matched
    // against ids that exist in the tables and not against a leftover id.
    const QString sql = QStringLiteral(
        "SELECT tblJournal.*, tblProperties.PropertyID AS KnownPropertyID, tblCategory.CategoryID AS KnownCategoryID "
        "FROM tblJournal LEFT JOIN tblProperties ON tblProperties.PropertyID = tblJournal.PropertyID "
        "LEFT JOIN tblCategory ON tblCategory.CategoryID = tblJournal.CategoryID WHERE tblJournal.JournalID=?");
    // The row can be listed but already gone from the table. Reloading takes it off the list and,
    // when the load succeeds, also resets the id set a few lines above.
    if (d->RunCommand(sql, {m_currentId}) != 0 || !d->RecordSet() || d->RecordSet()->Eof()) {
        RefreshData(QString(), false);
        return;
    }
    clsRecordset& rs = *d->RecordSet();
    // Reads a numeric field, giving 0 both for null and for a field that raises an error, so one
    // unreadable value does not stop the other boxes from being filled.
    auto number = [&rs](const char* field) {
        try {
            return rs.Fields(QLatin1String(field)).toInt();
        } catch (const qm::QmError&) {
            return 0;
        }
    };
    // When a property is found, this also fires the handler in buildPage that remembers it.
    // Viewing an entry therefore changes the property offered for the next new one.
    m_property->setCurrentIndex(FindComboItemData(m_property, number("KnownPropertyID")));
    m_priority->setCurrentIndex(FindComboItemData(m_priority, number("Importance")));
    m_category->setCurrentIndex(FindComboItemData(m_category, number("KnownCategoryID")));
    m_contact->setCurrentIndex(FindComboItemData(m_contact, number("ContactID")));
    try {
        const QVariant notes = rs.Fields(QStringLiteral("Notes"));
        m_notes->setPlainText(notes.isNull() ? QString() : notes.toString());
        const QDateTime stored = m_model->row(row).timestamp();
        // The stamp is turned into the program's date text and read back. If that text gives no
        // valid date, the stored value is shown as it is.
        const QDateTime when = StrToDate(DateToStr(stored), true);
        m_timestamp->setDateTime(when.isValid() ? when : stored);
    } catch (const qm::QmError&) {
    }
    SetDeleteLinkEnabled(true);
}

// Empties the panel, then offers the last property again; that has to follow the clearing, which
// would otherwise undo it. The panel ends closed with no entry loaded, and the focus goes to the
// side bar when there is one.
void frmUserJournal::InputFrameClear()
{
    ClearNonFilterControls(this);
    m_property->setCurrentIndex(FindComboItemData(m_property, m_rememberedProperty));
    m_currentId = 0;
    SetInputEditing(false, false);
    SetDeleteLinkEnabled(false);
    m_timestamp->setDateTime(QDateTime(qm::Clock::today(), QTime(0, 0)));
    if (frmMain* main = frmMain::instance())
        if (QWidget* bar = main->NavBar(main->GetActiveNavBarForm()))
            bar->setFocus();
}

// InputFrameClear closes the panel and moves the focus away, so opening the panel and focusing the
// notes must come after it. A property chosen in the filter takes precedence over the remembered
// one, and with no filter (-1) the remembered one stays.
void frmUserJournal::StartNewEntry()
{
    InputFrameClear();
    SetInputEditing(true, false);
    const int property = chosenFilter(m_filterProperty);
    if (property >= 0)
        m_property->setCurrentIndex(FindComboItemData(m_property, property));
    m_notes->setFocus();
}

// Only places the values in the record already opened by the caller. cmdUpdate_Click must select
// the row before this and call Update after it, or nothing is stored.
void frmUserJournal::writeFields(clsADOAccess& d)
{
    d.SetField(QStringLiteral("Notes"), m_notes->toPlainText());
    d.SetField(QStringLiteral("Importance"), GetComboItemData(m_priority));
    d.SetField(QStringLiteral("PropertyID"), recordId(m_property));
    d.SetField(QStringLiteral("CategoryID"), recordId(m_category));
    d.SetField(QStringLiteral("Timestamp"), m_timestamp->dateTime());
    d.SetField(QStringLiteral("ContactID"), recordId(m_contact));
}

// Deals with a contact name typed into the box, and runs before the record is written because the
// ContactID stored is read from that same combo. A missing data file raises error 91, which the
// callers' catch blocks report; a contact that cannot be added gives false instead.
bool frmUserJournal::addTypedContact(clsADOAccess* d)
{
    if (!d)
        qm::RaiseError(91, QStringLiteral("No data file is open"));
    clsError err;
    qm::shell::AddContactFromCombo(*d, m_contact, QString(), &err);
    return err.Number() == 0;
}

// Shared ending of a new entry and an update: reload the list, tell the other sections, then empty
// the panel. The stale mark is cleared because the list has just been read again, so the next
// activation need not repeat it.
void frmUserJournal::afterSave()
{
    RefreshData(QString(), false);
    notifyChanged();
    setStale(false);
    InputFrameClear();
}

void frmUserJournal::cmdEnter_Click()
{
    QString failed;
    // Nothing is written unless validation returns 0. The panel is emptied only by afterSave, so
    // on a failure here or below the user's input stays in place.
    if (ValidateForm(this, false, failed) != 0)
        return;
    clsADOAccess* d = db();
    try {
        if (!addTypedContact(d))
            return; // the contact could not be added: already reported, nothing saved
        // The two lists are matched by position, so a field added to one needs its value at the
        // same place in the other. A new entry is stamped with the current time; the timestamp box
        // is read only by writeFields, when an entry is updated.
        d->AddRecord({QStringLiteral("Notes"), QStringLiteral("Importance"), QStringLiteral("PropertyID"), QStringLiteral("CategoryID"),
                      QStringLiteral("Timestamp"), QStringLiteral("ContactID")},
                     {m_notes->toPlainText(), GetComboItemData(m_priority), recordId(m_property), recordId(m_category),
                      qm::Clock::now(), recordId(m_contact)},
                     QStringLiteral("tblJournal"), QStringLiteral("JournalID"));
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("Failed in enter function in form ") + kPageName, -1, true);
        return;
    }
    afterSave();
}

void frmUserJournal::cmdUpdate_Click()
{
    if (m_currentId == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Select the journal entry to update."));
        return;
    }
    QString failed;
    if (ValidateForm(this, false, failed) != 0)
        return;
    clsADOAccess* d = db();
    try {
        if (!addTypedContact(d))
            return; // the contact could not be added: already reported, nothing saved
        // Selects the row afresh so that the record set holds exactly the entry to change. The
        // contact step works on the same data object and so runs before this. If the row cannot be
        // read, the data layer's own error number is raised, or 3021 when it gave none.
        if (d->RunCommand(QStringLiteral("SELECT * FROM tblJournal WHERE JournalID=?"), {m_currentId}) != 0 || !d->RecordSet() ||
            d->RecordSet()->Eof())
            qm::RaiseError(CurrentError().number ? CurrentError().number : 3021, CurrentError().description);
        writeFields(*d);
        d->RecordSet()->Update();
    } catch (const qm::QmError&) {
        // Drops field values that writeFields may already have set, so a half-made change is not
        // left pending. The null test matters because addTypedContact raises its error when there
        // is no data object.
        if (d && d->RecordSet())
            d->RecordSet()->CancelUpdate();
        qm::shell::ReportError(QStringLiteral("Failed to update in form ") + kPageName, -1, true);
        return;
    }
    afterSave();
    m_currentId = 0;
    SetDeleteLinkEnabled(false);
}

void frmUserJournal::cmbInputCategory_Validate()
{
    // Hands the typed text to a shared routine along with the question to ask and the function
    // that stores a new category. That function gives 0 when no data file is open.
    qm::shell::AcceptTypedListEntry(
        m_category,
        QStringLiteral("You have used a previously unknown category for this journal entry.\r\n\r\n"
                       "Add this category to the database for future use (it will be available in dropdown list)?"),
        QStringLiteral("New category?"), [this](const QString& typed) { return db() ? AddJournalCategory(*db(), typed) : 0; },
        QStringLiteral("A problem occurred in category_validate in form ") + kPageName);
}

// Returns 0 when the entry was deleted, 2 when none was selected or the deletion failed, and 4
// when the user did not confirm; 6 is the answer for Yes. The row is deleted before
// InputFrameClear, which resets the id it needs.
int frmUserJournal::DeleteEntry()
{
    if (m_currentId == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Please select the entry to delete first!"));
        return 2;
    }
    if (qm::MessageYesNo(QStringLiteral("Are you sure you want to delete this journal entry?"), QString(), 7, 0) != 6)
        return 4;
    clsADOAccess* d = db();
    if (!d || !DeleteJournalRow(*d, m_currentId)) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in delete function in form ") + kPageName, -1, true);
        return 2;
    }
    notifyChanged();
    InputFrameClear();
    m_currentId = 0;
    m_list->clearSelection();
    RefreshData(QString(), false);
    return 0;
}

int frmUserJournal::AddJournalEntry(const QString& EntryText, int PropertyID, int CategoryID, int SubcategoryID,
                                    const QDateTime& Timestamp, int Importance, int ContactID, const QString& Reference,
                                    const QString& FindCatCode)
{
    clsADOAccess* d = db();
    if (!d)
        qm::RaiseError(91, QStringLiteral("No data file is open"), QStringLiteral("AddJournalEntry"));
    // The full qualification is needed: inside the class the plain name finds this method first,
    // not the function in the namespace. The list is not reloaded here but marked stale, so the
    // new entry appears when the page is next activated.
    const int id = qm::journal::AddJournalEntry(*d, EntryText, PropertyID, CategoryID, SubcategoryID, Timestamp, Importance,
                                                ContactID, Reference, FindCatCode);
    notifyChanged();
    setStale(true);
    return id;
}

void frmUserJournal::SetSelectedItem(int ItemID, const QString&)
{
    // Looks only among the rows now in the list. An entry hidden by a filter is not found, and the
    // page stays as it is.
    const int row = m_model->RowOfEntry(ItemID);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 2);
    m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
    // Loaded directly and not left to the selection change, because a row that is already current
    // may give no change signal.
    lstJournal_ItemClick(row);
}

int frmUserJournal::PrintUserForm()
{
    CPrintListView printer;
    qm::ItemViewList list(m_list);
    auto* title = findChild<QLabel*>(QStringLiteral("lblPageTitle"));
    const int result = modFormUtility::PrintListView(qm::shell::MainPrintHost(), title ? title->text() : QStringLiteral("Event Journal"),
                                                     list, &m_imlTasks, printer, true, true, true, false, false);
    // Results 0 and 4 pass without a message and other codes are shown to the user. The caller
    // gets 0 in each case, so it cannot tell from the return value whether printing worked.
    if (result != 0 && result != 4)
        qm::MessageOK(QStringLiteral("A problem has occurred"),
                      QStringLiteral("A problem occurred in whilst try to print ") + kPageName + QStringLiteral(". Error code was: ") +
                          QString::number(result));
    return 0;
}

void frmUserJournal::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    // A hidden page or an unchanged size needs no new widths. A layout made while the page is
    // hidden is covered by eventFilter, which watches the list itself.
    if (!isVisible() || size() == m_lastSize)
        return;
    m_lastSize = size();
    SetColumnWidths(m_list, kColumnFractions, true);
}

bool frmUserJournal::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the list's own width whenever it changes (also when the page was laid out hidden).
    if (watched == m_list && event->type() == QEvent::Resize)
        SetColumnWidths(m_list, kColumnFractions, true);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The key is consumed even when no entry is loaded, so pressing Delete on an unselected
        // list does nothing, not even show DeleteEntry's "select first" message.
        if (watched == m_list && key->key() == Qt::Key_Delete) {
            if (m_currentId > 0)
                DeleteEntry();
            return true;
        }
        // Built anew for each key press, so the panel state and the loaded id are those of that
        // moment. A key the shared handler takes goes no further; the rest continue to the base
        // class.
        PanelKeys keys;
        keys.panelReady = m_holder->isEnabled() && !InputCovered();
        keys.loaded = m_currentId != 0;
        keys.enterInTextBoxes = true; // the notes box too: Enter saves the panel
        keys.enter = [this] { cmdEnter_Click(); };
        keys.update = [this] { cmdUpdate_Click(); };
        keys.cancel = [this] { cmdCancel_Click(); };
        keys.startNew = [this] { StartNewEntry(); };
        if (HandlePanelKey(watched, key->key(), keys))
            return true;
    }
    return SectionPage::eventFilter(watched, event);
}

void frmUserJournal::CheckActiveSMSStatus()
{
    // Stops here unless the message service is set up and an account is available, so the status
    // request below does not run without them.
    if (!qm::contacts::SmsServiceSetUp() || !qm::contacts::EnsureSmsAccount(frmMain::instance()))
        return;
    frmBusy busy(frmMain::instance());
    busy.Display();
    // A failing step is passed over: no reference reads as none, no meaning as an empty one.
    QString ref;
    if (clsADOAccess* d = db()) {
        QVariant value;
        if (d->GetField(QStringLiteral("MessageRef"), value, QStringLiteral("tblJournal"), QStringLiteral("SELECT MessageRef FROM tblJournal WHERE JournalID=?"),
                        {m_currentId}) == 0)
            ref = value.toString();
    }
    // With no entry loaded, or one that has no reference, the text is empty and the user is told
    // so without any status request. Otherwise the returned code is looked up in tblSMSCodes to
    // show its meaning; a code missing there leaves the meaning blank.
    if (!ref.isEmpty()) {
        const int code = qm::modSMS::GetMessageStatus(gSMSUsername, gSMSPassword, ref);
        QString meaning;
        if (clsADOAccess* d = db()) {
            QVariant value;
            if (d->GetField(QStringLiteral("ResponseMeaning"), value, QStringLiteral("tblSMSCodes"),
                            QStringLiteral("SELECT ResponseMeaning FROM tblSMSCodes WHERE ResponseCode=?"), {code}) == 0)
                meaning = value.toString();
        }
        qm::MessageOK(QStringLiteral("Message Status"), QStringLiteral("Current status of this message:\r\n\r\n") + meaning);
    } else {
        qm::MessageOK(QStringLiteral("No tracking reference"),
                      QStringLiteral("The selected item is either not an SMS text message or does not have a tracking reference number."));
    }
    busy.CloseForm();
}

} // namespace qm::journal

// Stands outside the namespace, so the class needs its full name. The key is the same "Journal"
// that the constructor passes to SectionPage.
QM_REGISTER_SECTION_PAGE("Journal", qm::journal::frmUserJournal)
