// The assets and liabilities statement "VellRptAssLia.AssLia": the holdings of the whole file or of one
// portfolio, optionally of one owner, each with its current value, and their total; the outstanding loans that
// stand against them and their total; and the net value. Every amount is converted into the base currency.
// A double-click on a holding or loan shows it in the main window. Both filters are filled each time the
// report comes into view.
#pragma once
#include "reportcontrol.h"

#include <QSet>

class QComboBox;

class AssLia : public qm::reports::ReportControl {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(int BaseCurrency READ BaseCurrency WRITE setBaseCurrency)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)
public:
    static constexpr const char* kAllHoldings = "[All assets & properties]";
    static constexpr const char* kAnyOwner = "[Any]";

    explicit AssLia(QWidget* parent = nullptr);

    QComboBox* cmbAssets() const { return m_assets; }
    QComboBox* cmbContacts() const { return m_contacts; }
    double TotalCurrentValue() const { return m_totalValue; }
    double TotalLiabilities() const { return m_totalLiabilities; }

protected:
    void LoadFilters() override;
    void BuildReport() override;
    QString PrintFilterText() const override;

private:
    struct Loan {
        int id = 0;
        QString name;
        double outstanding = 0;
        int currency = 0;
        int propertyId = 0;
        int assetId = 0;
        int owner = 0;
    };
    // The loan's amount outstanding, name and currency, read in recordset slot 1 (slot 0 selected again);
    // whether it is active. A failure is raised.
    bool LookupLoan(int LoanID, double& AmountOutstanding, QString& DisplayName, int& Currency);
    std::vector<Loan> ActiveLoans();
    // A loan row and its amount in the total; a loan listed already is passed over.
    void AddLoanRow(int id, const QString& name, double outstanding, int currency);
    void FilterChosen();

    QComboBox* m_assets = nullptr;
    QComboBox* m_contacts = nullptr;
    double m_totalValue = 0;
    double m_totalLiabilities = 0;
    QSet<int> m_listedLoans;
};
