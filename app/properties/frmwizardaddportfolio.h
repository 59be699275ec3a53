// frmWizardAddPortfolio: the add-portfolio wizard. Five steps (the name, the properties, the assets and the
// loans to contain, finished); only items that belong to no portfolio are offered. Finish writes the
// portfolio with its contents (portfoliowizard.h) and sends "PORT".
#pragma once
#include "wizard/wizardframe.h"

#include <QHash>

class QLineEdit;
class QListWidget;

class frmWizardAddPortfolio : public qm::shell::WizardFrame {
    Q_OBJECT
public:
    explicit frmWizardAddPortfolio(QWidget* parent = nullptr);

    Q_INVOKABLE void Display() { show(); }
    // On the first step the name box takes the focus with its text selected.
    Q_INVOKABLE void Form_Activate();
    // Moves the selected entry of one list of a pair to the other; nothing without a selection.
    static void MoveEntry(QListWidget* from, QListWidget* to);
    // The uniqueness check of the name (run when the focus leaves the box); false after the message.
    bool txtPortfolioName_Validate();

protected:
    void Form_Load() override;
    // "Next >" on the name step checks that the name is unique before the step is left.
    void OnNext() override;
    void OnFinish() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addListPair(int step, const QString& kind);
    void fillLists();

    QLineEdit* txtPortfolioName = nullptr;
    // Each list of a pair with the list its entries move to.
    QHash<QListWidget*, QListWidget*> m_otherList;
};
