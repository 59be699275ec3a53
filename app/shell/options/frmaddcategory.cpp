// frmAddCategory: the "Add Category" dialog and the row it writes.
#include "frmaddcategory.h"

#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace qm::options;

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

bool AddCategoryRules::addItem(clsADOAccess* db, int type, int parentId, const QString& name)
{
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
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* types = new QHBoxLayout;
    const QList<QPair<int, QString>> kinds = {{2, QStringLiteral("Income")},
                                              {3, QStringLiteral("Expense")},
                                              {1, QStringLiteral("Journal")},
                                              {7, QStringLiteral("Contact type")}};
    for (const auto& k : kinds) {
        auto* b = new QRadioButton(k.second, this);
        b->setObjectName(QStringLiteral("optType%1").arg(k.first));
        b->setProperty("categoryType", k.first);
        types->addWidget(b);
        m_types.push_back(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                typeChosen();
        });
    }
    v->addLayout(types);
    auto* f = new QFormLayout;
    m_newCategory = new QRadioButton(QStringLiteral("New category"), this);
    m_newCategory->setObjectName(QStringLiteral("optNewCategory"));
    m_subcategory = new QRadioButton(QStringLiteral("Subcategory of"), this);
    m_subcategory->setObjectName(QStringLiteral("optSubcategory"));
    m_cmbCategory = new QComboBox(this);
    m_cmbCategory->setObjectName(QStringLiteral("cmbCategory"));
    f->addRow(m_newCategory);
    f->addRow(m_subcategory, m_cmbCategory);
    m_txtName = new QLineEdit(this);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setMaxLength(25);
    f->addRow(QStringLiteral("Name"), m_txtName);
    v->addLayout(f);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new vbuFlatTextButton(this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setButtonText(QStringLiteral("OK"));
    auto* cancel = new vbuFlatTextButton(this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setButtonText(QStringLiteral("Cancel"));
    for (auto* b : {m_ok, cancel}) {
        b->setMinimumSize(80, 24);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    connect(m_ok, &vbuFlatTextButton::Click, this, &frmAddCategory::pressOK);
    connect(cancel, &vbuFlatTextButton::Click, this, &QDialog::reject);
    connect(m_txtName, &QLineEdit::textChanged, this, &frmAddCategory::refreshOK);
    connect(m_newCategory, &QRadioButton::toggled, this, &frmAddCategory::refreshOK);
    m_newCategory->setChecked(true);
    m_types.first()->setChecked(true);
    refreshOK();
}

int frmAddCategory::chosenType() const
{
    for (auto* b : m_types)
        if (b->isChecked())
            return b->property("categoryType").toInt();
    return 2;
}

void frmAddCategory::typeChosen()
{
    const int type = chosenType();
    m_cmbCategory->clear();
    for (const auto& c : AddCategoryRules::parentCategories(m_db, type))
        m_cmbCategory->addItem(c.second, c.first);
    m_cmbCategory->setCurrentIndex(m_cmbCategory->count() > 0 ? 0 : -1);
    const bool sub = AddCategoryRules::allowsSubcategory(type);
    m_subcategory->setEnabled(sub);
    m_cmbCategory->setEnabled(sub);
    if (!sub)
        m_newCategory->setChecked(true);
    refreshOK();
}

bool frmAddCategory::okEnabled() const
{
    if (m_txtName->text().trimmed().isEmpty())
        return false;
    return !m_subcategory->isChecked() || m_cmbCategory->currentIndex() >= 0;
}

void frmAddCategory::refreshOK()
{
    if (!m_ok)
        return;
    const bool on = okEnabled();
    m_ok->SetDisabledColor(!on, !on);
}

void frmAddCategory::pressOK()
{
    if (!okEnabled())
        return;
    const int parent = m_subcategory->isChecked() ? m_cmbCategory->currentData().toInt() : 0;
    AddCategoryRules::addItem(m_db, chosenType(), parent, m_txtName->text());
    accept();
}

void frmAddCategory::Display()
{
    qm::DialogRequest request;
    request.kind = QStringLiteral("frmAddCategory");
    request.title = windowTitle();
    if (qm::DialogSeam::intercept(request))
        return;
    exec();
}
