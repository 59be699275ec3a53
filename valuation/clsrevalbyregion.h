// Revaluation by region ("qm_invdep.clsRevalByRegion"): every property whose County and Country match a region
// gets a new current value and a valuation row. The figures come from the regional price-figures page of the
// maker's web service (with the user's online account) or from one figure the user types for one region.
//
// The run conventions are those of clsInvDep, except that the run is always interactive: its dialog and
// messages show whatever Quiet says; Quiet only keeps the progress window away. Status 0 done (also when the
// user declined to apply figures applied before), 1 failed (the trio filled after an error, left as passed
// after a failed download), 4 cancelled (the dialog or the progress window; the properties done stay).
#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class clsRevalByRegion : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ItemsRevalued READ ItemsRevalued WRITE setItemsRevalued)
    Q_PROPERTY(double TotalValueIncrease READ TotalValueIncrease)
    Q_PROPERTY(QObject* DBAccess READ DBAccess WRITE setDBAccess)

public:
    explicit clsRevalByRegion(QObject* parent = nullptr) : QObject(parent) {}

    int ItemsRevalued() const { return m_revalued; }
    void setItemsRevalued(int v) { m_revalued = v; }
    double TotalValueIncrease() const { return m_totalIncrease; }
    QObject* DBAccess() const { return m_db; }
    void setDBAccess(QObject* db) { m_db = db; }

    // A new login given during the download is written back into the first two arguments. strCountry has no
    // effect.
    Q_INVOKABLE int Start(QString& DefaultOnlineUsername, QString& DefaultOnlinePassword, int strCountry, bool Quiet,
                          int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc);
    Q_INVOKABLE int Start(QString& DefaultOnlineUsername, QString& DefaultOnlinePassword, int strCountry = 36, bool Quiet = false);

    // As clsReval::AddTransaction.
    Q_INVOKABLE int AddTransaction(int TransAccID, double Amount, const QDateTime& TransDate, const QString& SubAcc, int CpartyID,
                                   int CatID, int SubcatID, int Direction, const QString& Notes, bool InfOnly = false,
                                   bool SuppressNotifications = false, const QString& InvoiceNumber = QString(), int SplitID = 0);

private:
    QPointer<QObject> m_db;
    int m_revalued = 0;
    double m_totalIncrease = 0;
};
