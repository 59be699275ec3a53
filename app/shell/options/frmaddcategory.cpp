// frmAddCategory: the "Add Category" dialog and the row it writes.
#include "frmaddcategory.h"

#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "dialogs/entrykeys.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"

#include "lists/listroutines.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace qm::options;

// Collects a type, a place in the category tree and a name, and writes one row from them. The two
// radio groups drive the rest: typeChosen turns the button index into the stored type and settles
// whether a subcategory is possible, subcatChosen refills or greys the parent list, and refreshOK
// follows these and each edit of the name. Keys pass through eventFilter to keyPressed, which ends
// in the same pressOK and pressCancel as the mouse. The query and the write are static functions
// that take the database; without one, or when the query fails, the parent list is empty.
QList<QPair<int, QString>> AddCategoryRules::parentCategories(clsADOAccess* db, int type)
{
    QList<QPair<int, QString>> list;
    if (!db || db->RunCommand(QStringLiteral("SELECT * FROM tblCategory WHERE Reserved=0 AND CategoryType=? ORDER BY Display"),
                              {type})
            != 0)
        return list;
    for (clsRecordset* rs = db->RecordSet(); rs && !rs->Eof(); rs->MoveNext())
        list.push_back({rs->Fields(QStringLiteral("CategoryID")).toInt(), rs->Fields(QStringLiteral("Display")).toString()});
    return list;
}

// With a parentId above 0 the row goes to tblSubcategory and carries the parent's CategoryID; its
// type is not stored, as it follows from the parent. Otherwise tblCategory gets the name and the
// type. A QmError is reported to the user here, so the caller has only the answer to look at.
bool AddCategoryRules::addItem(clsADOAccess* db, int type, int parentId, const QString& name)
{
    // Trimmed before the test, so a name made of blanks counts as empty.
    const QString trimmed = name.trimmed();
    if (!db || trimmed.isEmpty())
        return false;
    try {
        if (parentId > 0)
            db->AddRecord({QStringLiteral("Display"), QStringLiteral("CategoryID")}, {trimmed, parentId},
                          QStringLiteral("tblSubcategory"), QStringLiteral("SubcategoryID"));
        else
            db->AddRecord({QStringLiteral("Display"), QStringLiteral("CategoryType")}, {trimmed, type},
                          QStringLiteral("tblCategory"), QStringLiteral("CategoryID"));
    } catch (const qm::QmError&) {
        frmMessageOK box;
        box.Display(QStringLiteral("Error"), QStringLiteral("The new category could not be saved to the data file."));
        return false;
    }
    return true;
}

frmAddCategory::frmAddCategory(clsADOAccess* db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmAddCategory"));
    setWindowTitle(QStringLiteral("Add Category"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto heading = [this, v](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        v->addWidget(l);
    };

    heading(QStringLiteral("lblStep1"), QStringLiteral("1. What type of category item do you want to add?"));
    const QStringList typeCaptions = {QStringLiteral("Income (for transaction entries)"),
                                      QStringLiteral("Expense (for transaction entries)"),
                                      QStringLiteral("Journal (allows you to classify the type of entry)"),
                                      QStringLiteral("Contact (allows you to classify a contact type - e.g. builder)")};
    auto* typeGroup = new QButtonGroup(this);
    for (int i = 0; i < typeCaptions.size(); ++i) {
        auto* b = new QRadioButton(typeCaptions[i], this);
        b->setObjectName(QStringLiteral("optType"));
        b->setProperty("Index", i);
        // The id is the position in typeCaptions, and typeChosen uses it as the index into kTypes,
        // so both lists must keep the same order.
        typeGroup->addButton(b, i);
        v->addWidget(b);
        m_types.push_back(b);
    }
    // Agrees with m_type, which starts as 2, the income type.
    m_types.first()->setChecked(true);

    heading(QStringLiteral("lblStep2"), QStringLiteral("2. Is this a new category, or a subcategory?"));
    // A group of its own: radio buttons with the same parent and no group exclude each other, so
    // the two questions would share one answer.
    auto* subGroup = new QButtonGroup(this);
    m_newCategory = new QRadioButton(QStringLiteral("This is a new category"), this);
    m_subcategory = new QRadioButton(QStringLiteral("This is a subcategory of:"), this);
    for (int i = 0; i < 2; ++i) {
        QRadioButton* b = i == 0 ? m_newCategory : m_subcategory;
        b->setObjectName(QStringLiteral("optSubcat"));
        b->setProperty("Index", i);
        subGroup->addButton(b, i);
    }
    m_newCategory->setChecked(true);
    qm::MakeOneTabStop({m_types.begin(), m_types.end()});
    qm::MakeOneTabStop({m_newCategory, m_subcategory});
    v->addWidget(m_newCategory);
    auto* subRow = new QHBoxLayout;
    m_cmbCategory = new QComboBox(this);
    m_cmbCategory->setObjectName(QStringLiteral("cmbCategory"));
    m_cmbCategory->setMinimumWidth(180);
    subRow->addWidget(m_subcategory);
    subRow->addWidget(m_cmbCategory, 1);
    v->addLayout(subRow);

    heading(QStringLiteral("lblStep3"), QStringLiteral("3. What do you want to call this new item?"));
    m_txtName = new QLineEdit(this);
    m_txtName->setObjectName(QStringLiteral("txtInputName"));
    m_txtName->setMaxLength(25);
    v->addWidget(m_txtName);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new vbuFlatTextButton(this);
    m_cancel->setObjectName(QStringLiteral("vbuFlatTextButtonCancel"));
    m_cancel->setButtonText(QStringLiteral("Cancel"));
    m_ok = new vbuFlatTextButton(this);
    m_ok->setObjectName(QStringLiteral("vbuFlatTextButtonOK"));
    m_ok->setButtonText(QStringLiteral("OK"));
    m_ok->setIsDefault(true);
    for (auto* b : {m_cancel, m_ok}) {
        b->setMinimumSize(80, 24);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    connect(m_ok, &vbuFlatTextButton::Click, this, &frmAddCategory::pressOK);
    connect(m_cancel, &vbuFlatTextButton::Click, this, &frmAddCategory::pressCancel);
    connect(m_txtName, &QLineEdit::textChanged, this, &frmAddCategory::refreshOK);
    connect(typeGroup, &QButtonGroup::idClicked, this, &frmAddCategory::typeChosen);
    connect(subGroup, &QButtonGroup::idClicked, this, [this](int) { subcatChosen(); });
    connect(m_cmbCategory, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { refreshOK(); });
    // The form takes the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // OK carries the mark from the start, so Enter presses it until the mark is moved.
    m_marks.setMarked(qm::FocusMarks::RightButton);
    // setChecked raises no idClicked, so the first state of the parent list and the OK button is
    // worked out by direct calls.
    subcatChosen();
    refreshOK();
    showMarks();
}

int frmAddCategory::chosenType() const
{
    return m_type;
}

void frmAddCategory::typeChosen(int index)
{
    static const int kTypes[] = {2, 3, 1, 7};
    // Index 2, the journal button, gives type 1. The clamp keeps an index outside 0 to 3 within
    // the table.
    m_type = kTypes[std::clamp(index, 0, 3)];
    const bool sub = AddCategoryRules::allowsSubcategory(m_type);
    // Journal and contact types take no subcategories, so the choice goes back to a new category.
    // Checking the button from code does not raise idClicked, hence the direct call that greys the
    // parent list.
    if (!sub) {
        m_newCategory->setChecked(true);
        subcatChosen();
    }
    m_subcategory->setEnabled(sub);
    // After a change from income to expense the list still holds income categories, so it is read
    // again for the new type.
    if (m_subcategory->isChecked())
        subcatChosen();
    refreshOK();
}

void frmAddCategory::subcatChosen()
{
    QPalette pal = m_cmbCategory->palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    if (m_subcategory->isChecked()) {
        m_cmbCategory->setEnabled(true);
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Button, Qt::white);
        m_cmbCategory->setPalette(pal);
        // Clearing and filling move the current index, which runs refreshOK on a half-filled list;
        // the call at the end of the method settles the button.
        m_cmbCategory->clear();
        for (const auto& c : AddCategoryRules::parentCategories(m_db, m_type))
            m_cmbCategory->addItem(c.second, c.first);
        // An empty list leaves index -1, which okEnabled refuses: a type without a free category
        // cannot be given a subcategory.
        m_cmbCategory->setCurrentIndex(m_cmbCategory->count() > 0 ? 0 : -1);
    } else {
        const QColor grey(0xE0, 0xE0, 0xE0);
        pal.setColor(QPalette::Base, grey);
        pal.setColor(QPalette::Button, grey);
        m_cmbCategory->setPalette(pal);
        m_cmbCategory->setEnabled(false);
    }
    refreshOK();
}

bool frmAddCategory::okEnabled() const
{
    if (m_txtName->text().trimmed().isEmpty())
        return false;
    // A subcategory needs its parent.
    return !m_subcategory->isChecked() || m_cmbCategory->currentIndex() >= 0;
}

void frmAddCategory::refreshOK()
{
    if (!m_ok)
        return;
    if (okEnabled()) {
        m_ok->setEnabledState(true);
        m_ok->SetDisabledColor(false);
    } else {
        m_ok->SetDisabledColor(true);
        m_ok->setEnabledState(false);
    }
}

void frmAddCategory::showMarks()
{
    m_cancel->SetFocus(m_marks.hasMark(qm::FocusMarks::LeftButton));
    m_ok->SetFocus(m_marks.hasMark(qm::FocusMarks::RightButton));
}

void frmAddCategory::pressOK()
{
    // Enter gets here through keyPressed whatever the state of the button, so the condition is
    // tested again.
    if (!okEnabled())
        return;
    // 0 asks addItem for a new category, even when the greyed list still holds a parent from an
    // earlier choice.
    const int parent = m_subcategory->isChecked() ? GetComboItemData(m_cmbCategory) : 0;
    AddCategoryRules::addItem(m_db, m_type, parent, m_txtName->text());
    accept();
}

void frmAddCategory::pressCancel()
{
    reject();
}

// m_marks decides what the key means, so Enter presses Cancel once the mark has been moved there.
// False leaves the key to Qt.
bool frmAddCategory::keyPressed(int qtKey)
{
    switch (m_marks.key(qtKey)) {
    case qm::FocusMarks::MoveMark:
        showMarks();
        return true;
    case qm::FocusMarks::PressLeft:
        pressCancel();
        return true;
    case qm::FocusMarks::PressRight:
        pressOK();
        return true;
    default:
        return false;
    }
}

void frmAddCategory::keyPressEvent(QKeyEvent* event)
{
    if (!keyPressed(event->key()))
        QDialog::keyPressEvent(event);
}

bool frmAddCategory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab and Shift+Tab go through the options, the list and the name box as everywhere; the arrows stay
        // the name box's and the options' own. The mark stays where it is (on OK unless moved elsewhere).
        const bool arrowsOwn = qobject_cast<QLineEdit*>(watched) || qobject_cast<QRadioButton*>(watched) ||
                               qobject_cast<QComboBox*>(watched);
        // Left in the name box moves the caret, while Left on one of the two buttons moves the
        // mark.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || ((key == Qt::Key_Left || key == Qt::Key_Right) && arrowsOwn))
            return QDialog::eventFilter(watched, event);
        // True ends the key here, so the focused control does not act on a key that the form has
        // used.
        if (keyPressed(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAddCategory::Display()
{
    qm::DialogRequest request;
    request.kind = QStringLiteral("frmAddCategory");
    request.title = windowTitle();
    // An answer from the seam stands in for the dialog: nothing is shown and this method writes
    // nothing.
    if (const auto answer = qm::DialogSeam::intercept(request); answer)
        return;
    // The middle of the parent less half the dialog's size: a parent centred at (500, 400) and a
    // dialog whose own centre is (200, 150) give a top left corner of (300, 250).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    exec();
}
