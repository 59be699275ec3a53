// The report browser, the side bar of "Reports": one tree of the report plug-ins by group and the built-in
// "Static Reports"; a click on a report asks the report page to open it.
#pragma once
#include "sections/sectionpage.h"

class QLabel;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

class frmNavbarReports : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarReports(QWidget* parent = nullptr);

    // Loads and shows a plug-in by its name on the report page.
    Q_INVOKABLE void LoadReport(const QString& ReportKey);
    // The side bar's activation: fills the tree the first time.
    Q_INVOKABLE void Form_Activate();
    // A click on the node with that key (what the tree's click runs).
    Q_INVOKABLE void ClickNode(const QString& key);
    // Marks the node of the report on show (however it was opened) as the tree's current, chosen node; a key
    // the tree does not list leaves no node chosen.
    Q_INVOKABLE void MarkReport(const QString& key);

    QTreeView* tvwReportBrowser() const { return m_tree; }
    QStandardItemModel* Model() const { return m_model; }
    // The item of a key, or nullptr.
    QStandardItem* Node(const QString& key) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Return, Enter or Space on a report of the tree opens it, as a click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void nodeClicked(const QModelIndex& index);

    QTreeView* m_tree = nullptr;
    QStandardItemModel* m_model = nullptr;
    QLabel* m_heading = nullptr;
    bool m_fillNeeded = true;
};
