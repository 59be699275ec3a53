// The scope of the category reports (see reportscope.h).
#include "reportscope.h"

#include "accounts.h"
#include "clsadoaccess.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "qmglobal.h"
#include "reportcombos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace qm::reports {

namespace {

// Works out which transaction accounts a category report covers, and runs the controls that make
// that choice. Choice() reads the options and the holding, portfolio and owner boxes into a plain
// ScopeChoice, which ScopeAccounts() turns into account numbers by querying the database.
// GetTransAcc() joins the two, borrowing recordset slot 1 and reporting errors instead of passing
// them on. The controls ask for a rebuild by signal, and m_loading silences that while LoadLists()
// fills the boxes. LoadLists() has to run before a holding or portfolio can be chosen.
const QString kSource = QStringLiteral("GetTransAcc");

// Leaves the result in the selected recordset slot, where callers read it through DB.RecordSet(),
// so a caller must finish reading one result before it runs the next statement.
void run(clsADOAccess& DB, const QString& sql, const QVariantList& params = {})
{
    if (DB.RunCommand(sql, params) != 0)
        qm::RaiseError(102, CurrentError().description.isEmpty() ? QStringLiteral("The accounts could not be read")
                                                                  : CurrentError().description,
                       kSource);
}

void appendOnce(QList<int>& accounts, int account)
{
    if (!accounts.contains(account))
        accounts.append(account);
}

// The accounts of a property's or asset's loans, in row order.
QList<int> loanAccounts(clsADOAccess& DB, const QString& hostType, int hostId)
{
    QList<int> loans;
    if (hostType == kHostProperty)
        run(DB, QStringLiteral("SELECT TransactionAccountID FROM tblLoans WHERE PropertyID=?"), {hostId});
    else if (hostType == kHostAsset)
        run(DB, QStringLiteral("SELECT TransactionAccountID FROM tblLoans WHERE AssetID=?"), {hostId});
    else
        return loans;
    for (clsRecordset* rs = DB.RecordSet(); !rs->Eof(); rs->MoveNext())
        loans.append(rs->Fields(0).toInt());
    return loans;
}

// Choice() gives ownerId -1 when the typed name matches no contact, so an unknown owner stops here
// with an error rather than running a query that finds nothing.
void requireOwner(const ScopeChoice& choice)
{
    if (!choice.anyOwner && choice.ownerId < 0)
        qm::RaiseError(13, QStringLiteral("The owner is not one of the contacts"), kSource);
}

} // namespace

// Fills accounts differently by option: a holding replaces the list, a portfolio adds to it
// without duplicates, and the default case replaces it only when rows were found. Bad choices
// raise 381 or 13 before a query runs.
void ScopeAccounts(clsADOAccess& DB, const ScopeChoice& choice, QList<int>& accounts)
{
    switch (choice.optIndex) {
    case ScopeHolding: {
        if (choice.holdingAccount < 0)
            qm::RaiseError(381, QStringLiteral("Invalid property array index"), kSource);
        QString hostType;
        int hostId = 0;
        int assetType = 0;
        GetAccountHost(DB, choice.holdingAccount, hostType, hostId, assetType);
        // Holding account 12 with loans 30 and 31 gives 12, 30, 31. The list is built aside, so a
        // failing loan query leaves accounts as it was.
        QList<int> list{choice.holdingAccount};
        list += loanAccounts(DB, hostType, hostId);
        accounts = list;
        return;
    }
    case ScopePortfolio: {
        if (choice.portfolioId < 0)
            qm::RaiseError(381, QStringLiteral("Invalid property array index"), kSource);
        requireOwner(choice);
        QString sql = QStringLiteral(
            "SELECT DISTINCT tblAssets.TransactionAccountID AS AssetAccount, tblProperties.TransactionAccountID AS PropertyAccount, "
            "tblLoans.TransactionAccountID AS LoanAccount, tblPortfolioContents.PortfolioID FROM ((tblPortfolioContents "
            "LEFT JOIN tblAssets ON tblAssets.AssetID = tblPortfolioContents.AssetID) LEFT JOIN tblProperties ON "
            "tblPortfolioContents.PropertyID = tblProperties.PropertyID) LEFT JOIN tblLoans ON tblLoans.PortfolioID = "
            "tblPortfolioContents.PortfolioID WHERE tblPortfolioContents.PortfolioID=?");
        QVariantList params{choice.portfolioId};
        if (!choice.anyOwner) {
            sql += QStringLiteral(" AND (tblAssets.OwnerID=? OR tblProperties.OwnerID=?)");
            params << choice.ownerId << choice.ownerId;
        }
        run(DB, sql, params);
        // The rows are collected in full first, because loanAccounts() runs its own statements in
        // the same recordset slot.
        QList<int> found;
        for (clsRecordset* rs = DB.RecordSet(); !rs->Eof(); rs->MoveNext()) {
            // A row gives at most one account, the first column in this order that is not null.
            // Property account 12 beside loan account 40 gives 12; the loan column counts only
            // when the other two are null.
            for (const char* column : {"PropertyAccount", "AssetAccount", "LoanAccount"}) {
                const QVariant account = rs->Fields(QString::fromLatin1(column));
                if (!account.isNull()) {
                    appendOnce(found, account.toInt());
                    break;
                }
            }
        }
        for (const int account : found)
            appendOnce(accounts, account);
        // Walks found rather than accounts, because the loop itself appends to accounts, which may
        // also hold entries the caller passed in.
        for (const int account : found) {
            QString hostType;
            int hostId = 0;
            int assetType = 0;
            GetAccountHost(DB, account, hostType, hostId, assetType);
            for (const int loan : loanAccounts(DB, hostType, hostId))
                appendOnce(accounts, loan);
        }
        return;
    }
    default: {
        requireOwner(choice);
        if (choice.anyOwner)
            run(DB, QStringLiteral("SELECT DISTINCT AccountID FROM tblTransactions WHERE AccountID IS NOT NULL"));
        else
            // Only accounts of the owner's properties and assets that have transactions.
            run(DB,
                QStringLiteral("SELECT DISTINCT AccountID FROM tblTransactions WHERE AccountID>0 AND AccountID IN (SELECT "
                               "TransactionAccountID FROM tblProperties WHERE OwnerID=? UNION SELECT TransactionAccountID FROM "
                               "tblAssets WHERE OwnerID=?)"),
                {choice.ownerId, choice.ownerId});
        QList<int> list;
        for (clsRecordset* rs = DB.RecordSet(); !rs->Eof(); rs->MoveNext())
            list.append(rs->Fields(0).toInt());
        if (!list.isEmpty())
            accounts = list;
        return;
    }
    }
}

// ---- The controls

ReportScope::ReportScope(QWidget* itemsParent, QWidget* ownerParent, QObject* parent)
    : QObject(parent)
{
    m_items = new QGroupBox(QStringLiteral("Items to include"), itemsParent);
    m_items->setObjectName(QStringLiteral("fraItems"));
    auto* row = new QHBoxLayout(m_items);
    row->setContentsMargins(6, 2, 6, 4);
    const char* captions[] = {"Everything", "Asset:", "Portfolio:"};
    const char* tips[] = {"Include all assets and properties", "Only show transactions relating to a single property",
                          "Only show transactions relating to items in this portfolio"};
    // The loop position is the option index: it goes into the Index property and is later compared
    // with ScopeHolding and ScopePortfolio, so captions, tips and m_options must keep one order.
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(captions[i]), m_items);
        option->setObjectName(QStringLiteral("optPortORProp"));
        option->setProperty("Index", i);
        option->setToolTip(QString::fromLatin1(tips[i]));
        m_options << option;
    }
    m_properties = new QComboBox(m_items);
    m_properties->setObjectName(QStringLiteral("cmbProperties"));
    m_portfolio = new QComboBox(m_items);
    m_portfolio->setObjectName(QStringLiteral("cmbPortfolio"));
    for (QComboBox* list : {m_properties, m_portfolio}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(14);
        list->setEnabled(false);
    }
    row->addWidget(m_options[0]);
    row->addWidget(m_options[1]);
    row->addWidget(m_properties, 1);
    row->addWidget(m_options[2]);
    row->addWidget(m_portfolio, 1);

    m_contacts = new QComboBox(ownerParent);
    m_contacts->setObjectName(QStringLiteral("cmbContacts"));
    m_contacts->setEditable(true);
    // A typed owner is looked up, never added to the list.
    m_contacts->setInsertPolicy(QComboBox::NoInsert);
    m_contacts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_contacts->setMinimumContentsLength(12);
    m_contacts->setToolTip(QStringLiteral("Only show assets relating to this owner"));
    m_contacts->setEditText(kAnyOwner);

    m_options[0]->setChecked(true);
    // The toggled signals are not connected yet, so the first state is set by hand. A rebuild
    // signal sent from here has no listener, as the constructor is still running.
    optionChosen(0);
    for (int i = 0; i < 3; ++i)
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of option toggles two buttons; acting only on the one switched on gives one
            // call per change.
            if (on)
                optionChosen(i);
        });
    auto chosen = [this] {
        if (!m_loading)
            emit rebuildRequested();
    };
    // The activated signal comes from the user's choice, not from setCurrentIndex(), and also
    // fires when the same entry is picked again, so a repeated choice rebuilds the report.
    connect(m_properties, &QComboBox::activated, this, chosen);
    connect(m_portfolio, &QComboBox::activated, this, chosen);
    connect(m_contacts, &QComboBox::activated, this, chosen);
    // Enter on a name the list holds chooses its entry (activated); on any other name it runs the owner's
    // check all the same, which says that the owner is unknown.
    connect(m_contacts->lineEdit(), &QLineEdit::returnPressed, this, [this, chosen] {
        if (m_contacts->findText(m_contacts->currentText(), Qt::MatchFixedString) < 0)
            chosen();
    });
    connect(m_contacts, &QComboBox::editTextChanged, this, [this, chosen](const QString& text) {
        // Emptying the box brings back the any-owner text and asks for a rebuild. The m_loading
        // test matters because setCurrentIndex(-1) in LoadLists() can itself empty the text.
        if (!text.isEmpty() || m_loading)
            return;
        m_contacts->setEditText(kAnyOwner);
        chosen();
    });
}

QRadioButton* ReportScope::optPortORProp(int index) const
{
    return index >= 0 && index < m_options.size() ? m_options[index] : nullptr;
}

void ReportScope::optionChosen(int index)
{
    m_properties->setEnabled(index == ScopeHolding);
    m_portfolio->setEnabled(index == ScopePortfolio);
    for (int i = 0; i < m_options.size(); ++i) {
        QFont f = m_options[i]->font();
        f.setBold(i == index);
        m_options[i]->setFont(f);
    }
    // "Asset:" and "Portfolio:" wait for an entry to be chosen (or "Refresh").
    if (index == ScopeEverything && !m_loading)
        emit rebuildRequested();
}

void ReportScope::LoadLists(clsADOAccess& DB)
{
    m_loading = true;
    // The destructor resets the flag, so an exception from a list query cannot leave the rebuild
    // signals switched off.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_loading};

    LoadComboFromSQL(DB, m_portfolio, QStringLiteral("SELECT  PortfolioName,PortfolioID FROM tblPortfolioList"),
                     QStringLiteral("PortfolioName"), QStringLiteral("PortfolioID"));
    const bool portfolios = m_portfolio->count() > 0;
    if (portfolios)
        m_portfolio->setCurrentIndex(0);
    else
        m_portfolio->setEnabled(false);
    m_options[ScopePortfolio]->setEnabled(portfolios);

    LoadComboFromSQL(DB, m_contacts, QStringLiteral("SELECT ContactID,DisplayName FROM tblContacts"), QStringLiteral("DisplayName"),
                     QStringLiteral("ContactID"));
    // Added without item data, so it carries no contact number; Choice() recognises it by its
    // text.
    m_contacts->addItem(kAnyOwner);
    m_contacts->setCurrentIndex(-1);
    m_contacts->setEditText(kAnyOwner);

    // Properties and assets share one box, with their transaction account as the number, so
    // Choice() need not know which kind was chosen; GetAccountHost() finds that out later.
    LoadComboFromSQL(DB, m_properties, QStringLiteral("SELECT PropertyName,TransactionAccountID FROM tblProperties"),
                     QStringLiteral("PropertyName"), QStringLiteral("TransactionAccountID"));
    LoadComboFromSQL(DB, m_properties, QStringLiteral("SELECT AssetName,TransactionAccountID FROM tblAssets"), QStringLiteral("AssetName"),
                     QStringLiteral("TransactionAccountID"), {}, true);
    const bool holdings = m_properties->count() > 0;
    if (holdings)
        m_properties->setCurrentIndex(0);
    else
        m_properties->setEnabled(false);
    m_options[ScopeHolding]->setEnabled(holdings);
}

int ReportScope::ScopeIndex() const
{
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked())
            return i;
    return ScopeEverything;
}

ScopeChoice ReportScope::Choice() const
{
    ScopeChoice c;
    c.optIndex = ScopeIndex();
    auto data = [](const QComboBox* combo) {
        // No selection, or an entry without a number, becomes -1, which ScopeAccounts() rejects
        // for the option that needs it.
        const QVariant v = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
        return v.isValid() && !v.isNull() ? v.toInt() : -1;
    };
    c.holdingAccount = data(m_properties);
    c.portfolioId = data(m_portfolio);
    const QString owner = m_contacts->currentText();
    c.anyOwner = owner == kAnyOwner;
    if (!c.anyOwner) {
        // The entry chosen, or the entry whose name was typed.
        int index = m_contacts->currentIndex();
        // Edited text can leave currentIndex() on an earlier entry, so the index counts only while
        // its text equals what is shown. Otherwise the whole name is looked up with letter case
        // ignored: smith finds Smith.
        if (index < 0 || m_contacts->itemText(index) != owner)
            index = m_contacts->findText(owner, Qt::MatchFixedString);
        const QVariant v = index >= 0 ? m_contacts->itemData(index) : QVariant();
        c.ownerId = v.isValid() && !v.isNull() ? v.toInt() : -1;
    }
    return c;
}

// The optIndex argument overrides the option the buttons show, while the holding, portfolio and
// owner still come from the controls.
void ReportScope::GetTransAcc(clsADOAccess& DB, QList<int>& TransAccList, int optIndex)
{
    const int slot = DB.CurrentRecordset();
    ScopeChoice choice = Choice();
    choice.optIndex = optIndex;
    try {
        // The queries run in slot 1, and the caller's slot is selected again after success as well
        // as after a caught error, there before the message is shown.
        DB.setCurrentRecordset(1);
        ScopeAccounts(DB, choice, TransAccList);
        DB.setCurrentRecordset(slot);
        return;
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("Error %1 (%2) in procedure GetTransAcc").arg(e.number()).arg(e.description()));
    } catch (const std::exception& e) {
        LogError(5, QStringLiteral("Error in procedure GetTransAcc: ") + QString::fromLocal8Bit(e.what()));
    }
    DB.setCurrentRecordset(slot);
    qm::DialogSeam::message(m_items->window(), qm::kProductTitle, QStringLiteral("Error in TGet ") + QStringLiteral("0"));
}

} // namespace qm::reports
