// The price history "VellRptHistPrice.HistPrice": the valuations of one property or asset over time, one chart
// point per valuation in date order (optionally between two dates, both included), with a dotted straight
// trend line that can be switched off. Amounts are in the holding's own currency. The assets side bar opens it
// by name and moves it to the selected holding with Navigate.
#pragma once
#include "reportcontrol.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QRadioButton;

namespace qm {
class QmChart;
}

class HistPrice : public qm::reports::ReportControl {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)
public:
    explicit HistPrice(QWidget* parent = nullptr);

    // "PROP": the property option and the property with that id; anything else the asset option and asset.
    // Choosing the entry draws it; an id no entry holds leaves nothing chosen and draws nothing.
    Q_INVOKABLE void Navigate(int ID, const QString& IType);
    // The transaction account of a property ("PROP") or asset (any other type); 0 when there is none. A
    // failing look-up is told to the user and gives 0. DBName and DBPath name the data file; UID and Pwd are
    // not used.
    Q_INVOKABLE int GetAssetTransactionAccount(const QString& AssType, int AssID, const QString& DBName = QString(),
                                               const QString& DBPath = QString(), const QString& UID = QString(),
                                               const QString& Pwd = QString());
    // Prints the chart under "Price history for <holding>: <from> to <to>", after the printer dialog.
    Q_INVOKABLE int PrintControl() override;

    QRadioButton* optItem1(int index) const { return m_options[index]; }
    QComboBox* cmbProperty() const { return m_properties; }
    QComboBox* cmbAsset() const { return m_assets; }
    QDateTimeEdit* dtFrom() const { return m_from; }
    QDateTimeEdit* dtTo() const { return m_to; }
    QCheckBox* chkRegression() const { return m_regression; }
    qm::QmChart* chtPrice() const { return m_chart; }
    // The currency of the holding last drawn.
    int ChartCurrency() const { return m_chartCurrency; }

protected:
    void LoadFilters() override;
    void BuildReport() override;

private:
    QComboBox* chosenList() const;
    void showList(int option);

    QRadioButton* m_options[2] = {nullptr, nullptr};
    QComboBox* m_properties = nullptr;
    QComboBox* m_assets = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_to = nullptr;
    QCheckBox* m_regression = nullptr;
    qm::QmChart* m_chart = nullptr;
    QLabel* m_noData = nullptr;
    int m_chartCurrency = 0;
};
