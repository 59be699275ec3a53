// The inventory valuation "VellRptInv.Inv" ("Landlord Inventory"): for one property or all, the inventory
// items room by room with their condition, value and yearly depreciation in the report's currency, a subtotal
// per property and the grand totals. The order options list each room's items by name or by value.
#pragma once
#include "reorderpagereport.h"

class QComboBox;

class Inv : public qm::reports::ReOrderPageReport {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(int BaseCurrency READ BaseCurrency WRITE setBaseCurrency)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)
public:
    explicit Inv(QWidget* parent = nullptr);

    QComboBox* cmbProperties() const { return m_properties; }
    QComboBox* cmbCondition() const { return m_condition; }

protected:
    void LoadFilters() override;
    void BuildReport() override;
    QString PrintFilterText() const override;

private:
    QComboBox* m_properties = nullptr;
    QComboBox* m_condition = nullptr;
};
