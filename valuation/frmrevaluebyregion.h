// The dialog of a revaluation by region: download the figures for every region, or type one percentage for
// one region of one country. Start of clsRevalByRegion reads its choices after it closes.
#pragma once
#include <QDate>

#include "autotaskdialog.h"
#include "regionreply.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class frmRevalueByRegion : public qm::valuation::FlatButtonDialog {
    Q_OBJECT
public:
    explicit frmRevalueByRegion(QWidget* parent = nullptr);

    // The region and country lists.
    void RefreshDropdowns() override;
    // The date of the figures applied last (invalid: none ever).
    void setLastDataDate(const QDate& date);

    // 0 download, 1 a typed figure.
    int SourceIndex() const;
    // The typed figure's region (the change as a fraction).
    qm::valuation::clsRegion TypedRegion() const;

    void optSource_Click(int Index);

protected:
    bool inputAccepted() override;

private:
    QLabel* m_lastDataDate;
    QRadioButton* m_source[2];
    QGroupBox* m_userSettings;
    QComboBox* m_region;
    QComboBox* m_country;
    QLineEdit* m_figure;
};
