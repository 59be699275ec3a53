// The capital gains report "VellRptCapGain.CapGain": every property, then every asset, with its purchase cost,
// capital spend, current value and the chargeable gain in the report's currency, and the grand total of the
// gains. The order options list each section by gain (largest first) or by name (A to Z).
#pragma once
#include "reorderpagereport.h"

class CapGain : public qm::reports::ReOrderPageReport {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(int BaseCurrency READ BaseCurrency WRITE setBaseCurrency)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)
public:
    explicit CapGain(QWidget* parent = nullptr);

protected:
    void BuildReport() override;
};
