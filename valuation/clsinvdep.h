// Inventory depreciation ("qm_invdep.clsInvDep"): lowers the value of inventory items once per run, by a
// yearly percentage or a yearly amount, from each item's own settings or from one overriding setting, for
// the items of one property or of all. DisplayInput opens the settings dialog of a depreciation action.
//
// One object serves one run: the caller sets DBAccess, calls Start, reads the counters. Start returns 0 done
// (also when there was nothing to do), 1 failed (the error trio filled, nothing changed) or 4 cancelled from
// the progress window (the items done so far are kept). A quiet run shows no window and no message.
//
// A yearly figure is spread over the action's runs a year (PeriodsPerYear, 0 or below counting as 1): an
// amount is divided by it, a rate d takes 1 - (1 - d)^(1/p) a run, so a year of runs takes d.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class clsInvDep : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* DBAccess READ DBAccess WRITE setDBAccess)
    Q_PROPERTY(QString ItemToBeRefreshed READ ItemToBeRefreshed WRITE setItemToBeRefreshed)
    Q_PROPERTY(double TotalValueDepreciated READ TotalValueDepreciated)
    Q_PROPERTY(int ItemsReducedToZeroValue READ ItemsReducedToZeroValue)
    Q_PROPERTY(int ItemsDepreciated READ ItemsDepreciated WRITE setItemsDepreciated)

public:
    explicit clsInvDep(QObject* parent = nullptr) : QObject(parent) {}

    QObject* DBAccess() const { return m_db; }
    void setDBAccess(QObject* db) { m_db = db; }
    QString ItemToBeRefreshed() const { return m_itemToBeRefreshed; }
    void setItemToBeRefreshed(const QString& v) { m_itemToBeRefreshed = v; }
    double TotalValueDepreciated() const { return m_totalDepreciated; }
    int ItemsReducedToZeroValue() const { return m_reducedToZero; }
    int ItemsDepreciated() const { return m_depreciated; }
    void setItemsDepreciated(int v) { m_depreciated = v; }

    // PropertyID 0 or below: the items of every property. OvrDepType 1 none, 2 rate a year, 3 amount a year.
    Q_INVOKABLE int Start(int PropertyID, bool OverrideSettings, int OvrDepType, double OvrDepAmt, bool Quiet, int& ErrRetVal,
                          QString& ErrRetSrc, QString& ErrRetDesc, int PeriodsPerYear);
    Q_INVOKABLE int Start(int PropertyID, bool OverrideSettings, int OvrDepType, double OvrDepAmt, bool Quiet, int& ErrRetVal,
                          QString& ErrRetSrc, QString& ErrRetDesc);
    Q_INVOKABLE int Start(int PropertyID, bool OverrideSettings, int OvrDepType, double OvrDepAmt, bool Quiet = false,
                          int PeriodsPerYear = 1);

    // Creates (AutoTaskID 0 or below) or edits a depreciation action: 0 saved or cancelled, 6 when loading or
    // saving failed (the user has been told). The trio is never filled.
    Q_INVOKABLE int DisplayInput(int AutoTaskID, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc);
    Q_INVOKABLE int DisplayInput(int AutoTaskID = 0);

private:
    QPointer<QObject> m_db;
    QString m_itemToBeRefreshed;
    int m_depreciated = 0;
    int m_reducedToZero = 0;
    double m_totalDepreciated = 0;
};
