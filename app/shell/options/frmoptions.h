// frmOptions: the options dialog. Seven tabs of program-wide settings, the category editor and the currency
// rate list. Its edits reach the program-wide settings only through Apply (or OK); the category editor, rate
// changes and "Set as home" act at once. The rules live in optionsmodel.h, categoryeditor.h and ratelist.h.
#pragma once
#include "categoryeditor.h"
#include "optionsmodel.h"
#include "ratelist.h"

#include <QDialog>
#include <functional>
#include <memory>

class clsADOAccess;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class vbuFlatTextButton;

namespace qm::options {

// What the dialog needs of the program; ShowOptionsDialog fills it from the program-wide state.
struct OptionsEnvironment {
    clsADOAccess* db = nullptr;
    std::function<OptionsSettings()> readSettings;
    std::function<void(const OptionsSettings&)> writeSettings;
    RateSource rates;
    // Compacts the open data file at once; 0 when done (it sets the compaction date itself).
    std::function<int(bool forced)> compactDataFile;
    std::function<void(const QString& changeCode)> notifyOfUpdate;
    CategoryEditor::AddDialog addCategory;
    // Opens the provider's web address.
    std::function<void()> openProvider;
};

// The dialog's needs met by the running program (settings variables, open data file, currency object, main
// window).
OptionsEnvironment ProgramOptionsEnvironment();

} // namespace qm::options

class frmOptions : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Tab READ Tab WRITE setTab)
public:
    explicit frmOptions(qm::options::OptionsEnvironment env, QWidget* parent = nullptr);
    ~frmOptions() override;

    // The tab of tabDefaults on show (0 General Defaults ... 5 SMS Settings, 6 Charges & Fees).
    int Tab() const;
    void setTab(int tab);

    // Apply: false when the input was refused (the dialog stays open).
    bool Apply();
    bool ApplyFailed() const { return m_applyFailed; }
    void OK();
    // The pending mark of Apply (true: unapplied edits).
    bool applyPending() const { return m_pending; }

    qm::options::CategoryEditor& categories() { return *m_categories; }
    qm::options::RateList& rates() { return *m_rates; }

    // The controls' contents, and setting them (tests and loading).
    qm::options::OptionsControls controls() const;
    void showControls(const qm::options::OptionsControls& c);

    // The category and rate lists as shown.
    QTreeWidget* categoryList() const { return m_lstCategories; }
    QTreeWidget* rateList() const { return m_lstRates; }
    void showCategoryRows();
    void blockTaxTicked(const QString& key, bool ticked);
    void showRateRows();
    // Sizes the dialog to its pages, at most the screen (the pages then scroll).
    void fitToScreen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneral(QWidget* page);
    void buildMaintenance(QWidget* page);
    void buildCategories(QWidget* page);
    void buildTransactions(QWidget* page);
    void buildRates(QWidget* page);
    void buildSms(QWidget* page);
    void buildCharges(QWidget* page);
    QLineEdit* textBox(const QString& name, const QString& tag, int maxChars);
    void setPending(bool pending);
    void compressionClicked();
    void proxyClicked();
    void compressNow();
    void chooseInvoiceTemplate();
    void rateRowClicked();
    void onCategoryItemChanged(QTreeWidgetItem* item, int column);
    void fillLists();

    qm::options::OptionsEnvironment m_env;
    std::unique_ptr<qm::options::CategoryEditor> m_categories;
    std::unique_ptr<qm::options::RateList> m_rates;
    bool m_applyFailed = false;
    bool m_pending = false;
    bool m_filling = false;

    QTabWidget* m_tabs = nullptr;
    QComboBox *m_cmbDefaultCurrency = nullptr, *m_cmbDefaultOwner = nullptr, *m_cmbCountry = nullptr;
    QListWidget* m_lstStartupLocation = nullptr;
    QGroupBox* m_proxyFrame = nullptr;
    QTreeWidget* m_lstCategories = nullptr;
    QTreeWidget* m_lstRates = nullptr;
    QLineEdit* m_txtInputExRate = nullptr;
    QLabel* m_lblCurrency = nullptr;
    QLabel* m_lblRatesProvidedBy = nullptr;
    vbuFlatTextButton* m_cmdApply = nullptr;
};

// Shows the options dialog modally over `owner` on tab `tab`, wired to the program's settings, data file,
// currency object and main window.
void ShowOptionsDialog(QWidget* owner, int tab = 0);
