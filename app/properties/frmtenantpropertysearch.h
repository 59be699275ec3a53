// frmTenantPropertySearch: the tool window that finds properties for a prospective tenant. It lists
// nothing itself: its criteria go to the asset register as a search value (PropertySearch), and the register
// lists the matching properties in its filtered mode. One window at a time (the main window raises an open
// one); it stays open after a search.
#pragma once
#include <QDialog>

#include "holdingsregister.h"

class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;
class vbuFlatTextButton;

class frmTenantPropertySearch : public QDialog {
    Q_OBJECT
public:
    explicit frmTenantPropertySearch(QWidget* parent = nullptr);

    // Fills the country and property-type lists and chooses the default country.
    Q_INVOKABLE void RefreshDropdowns();
    Q_INVOKABLE void cmdSearch_Click();
    Q_INVOKABLE void cmdClear_Click();
    Q_INVOKABLE void cmdClose_Click();

    // The criteria as they stand (a criterion not given does not narrow).
    qm::properties::PropertySearch Criteria() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDateTimeEdit* dtAvailableFrom = nullptr;
    QLineEdit* txtDesiredRent = nullptr;
    QLineEdit* txtInputCity = nullptr;
    QComboBox* txtInputCountyUK = nullptr;
    QLineEdit* txtInputPostcode = nullptr;
    QComboBox* cmbInputCountry = nullptr;
    QComboBox* cmbInputPropertyType = nullptr;
    QLineEdit* txtBedrooms = nullptr;
    QRadioButton* optGarden[3] = {};
    vbuFlatTextButton* cmdClose = nullptr;
    vbuFlatTextButton* cmdClear = nullptr;
    vbuFlatTextButton* cmdSearch = nullptr;
};
