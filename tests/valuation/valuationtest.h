// Data of the valuation tests: holdings, portfolios, inventory items and actions written straight into a
// fresh data file, and readers of what a run left there.
#pragma once
#include "qmdatatest.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "oledate.h"
#include "progress/frmprocessing.h"

namespace qm::test {

// The fixture writes test data with plain SQL and reads results back the same way, so a test does
// not depend on the program's own load and save code. Writers go through exec and readers through
// scalar, and both use the shared db in whichever recordset is current. The helpers after the
// class find the visible progress window and call a test back while a run lets events through.
class ValuationTest : public QmDataTest {
protected:
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    void exec(const QString& sql, const QVariantList& params = {})
    {
        ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString();
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. Without a row
    // the result is an invalid QVariant, which the typed readers below turn into 0, so a missing
    // holding reads as value 0.
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        EXPECT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString();
        clsRecordset* rs = db.RecordSet();
        return rs->isOpen() && !rs->Eof() ? rs->Fields(0) : QVariant();
    }
    int addItem(int propertyId, double value, int type, double figure)
    {
        exec(QStringLiteral("INSERT INTO tblInventory (PropertyID, Description, Value, DepreciationType, Depreciator) "
                            "VALUES (?,?,?,?,?)"),
             {propertyId, QStringLiteral("Item"), value, type, figure});
        // The new id is taken as the highest one, which holds as long as ids are handed out in
        // rising order.
        return scalar(QStringLiteral("SELECT MAX(InventoryID) FROM tblInventory")).toInt();
    }
    double itemValue(int id)
    {
        return scalar(QStringLiteral("SELECT Value FROM tblInventory WHERE InventoryID=?"), {id}).toDouble();
    }
    void addProperty(int id, const QString& name, double value, int account, const QString& county = QString(), int country = 0)
    {
        exec(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, CurrentValue, TransactionAccountID, County, "
                            "Country) VALUES (?,?,?,?,?,?)"),
             {id, name, value, account, county, country});
    }
    void addAsset(int id, const QString& name, double value, int account)
    {
        exec(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName, CurrentValue, TransactionAccountID) VALUES (?,?,?,?)"),
             {id, name, value, account});
    }
    void addPortfolio(int id, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO tblPortfolioList (PortfolioID, PortfolioName) VALUES (?,?)"), {id, name});
    }
    // Pass 0 for the kinds of holding the row does not name; portfolio 0 makes a row that belongs
    // to no portfolio.
    void addMember(int portfolio, int property, int asset, int loan = 0)
    {
        exec(QStringLiteral("INSERT INTO tblPortfolioContents (PortfolioID, PropertyID, AssetID, LoanID) VALUES (?,?,?,?)"),
             {portfolio, property, asset, loan});
    }
    double propertyValue(int id)
    {
        return scalar(QStringLiteral("SELECT CurrentValue FROM tblProperties WHERE PropertyID=?"), {id}).toDouble();
    }
    double assetValue(int id)
    {
        return scalar(QStringLiteral("SELECT CurrentValue FROM tblAssets WHERE AssetID=?"), {id}).toDouble();
    }
    int rowCount(const QString& table)
    {
        // A table name cannot be bound as an SQL parameter, so it is joined into the text.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

// The progress window of a run, when one is shown.
inline frmProcessing* progressWindow()
{
    // Only a visible window counts, so one that is built but not yet shown, or already hidden,
    // gives null.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmProcessing*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// Calls `onUpdate` with the progress window at each event pass while it lives (a zero-interval timer runs
// whenever the window lets events through).
class ProgressWatcher {
public:
    // The callback may come several times at the same progress, so it should bear being repeated.
    explicit ProgressWatcher(std::function<void(frmProcessing*)> onUpdate)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [onUpdate] {
            if (frmProcessing* f = progressWindow())
                onUpdate(f);
        });
        m_timer.start(0);
    }

private:
    // The timer dies with the watcher, which ends the calls.
    QTimer m_timer;
};

} // namespace qm::test
