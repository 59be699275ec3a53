// frmUserPropertyViewer: the overview page ("Property Overview"). Two trees in the same place, one per
// arrangement (0 by property, 1 by portfolio), both over models filled by propertyviewer.h; other sections,
// the popup menu's handlers and the side bar reach the page by name through the main window's registry.
#pragma once
#include "sections/sectionpage.h"

#include <QStringList>

class QLabel;
class QKeyEvent;
class QMimeData;
class QStandardItemModel;
class QTabBar;
class QTreeView;

class frmUserPropertyViewer : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserPropertyViewer(QWidget* parent = nullptr);

    // A hidden page only marks itself stale; the visible one refills at once when forced.
    void SignalRefreshRequired(bool ForceImmediate = false) override;
    void Form_Activate() override;
    void RefreshData() override { PopulateTreeView(); }
    Q_INVOKABLE void Form_Resize();
    Q_INVOKABLE void PopulateTreeView();
    Q_INVOKABLE void ChangeView(int viewID);
    Q_INVOKABLE int CurrentView() const { return m_view; }
    // Id of the selected node when its type is ItemType (letter case not counting), 0 for another type, -1
    // when nothing is selected.
    Q_INVOKABLE int GetSelectedItem(const QString& ItemType) const;
    // Selects the node ItemType + ID of the current tree (refills a stale page first); raises qm::QmError
    // and keeps the selection when there is no such node (in the portfolio tree only portfolios are found).
    void SetSelectedItem(int ItemID, const QString& ItemType = QString()) override;
    Q_INVOKABLE void ExpandSelectedItem();
    Q_INVOKABLE QString GetSelectedItemType() const;
    Q_INVOKABLE int GetSelectedRootPropertyID() const;
    // Deletes a property or asset (through the register) or a portfolio; the status of the portfolio delete.
    Q_INVOKABLE int Delete(const QString& ItemType, int ItemID);
    // Enables the popup menu's entries for the kind of the selected node.
    Q_INVOKABLE void EnableViewerMenuItems();
    Q_INVOKABLE int GetPortfolioCount() const;
    // Renames a portfolio and refills: 0 done, 1 the write failed, 2 the name is empty or another
    // portfolio's (nothing written then).
    Q_INVOKABLE int RenamePortfolio(int PortID, const QString& NewName);
    // Large (32 px) or small (16 px) icons in both trees.
    Q_INVOKABLE void SetLargeIcons(bool large);

    // The key of the selected node of the current tree ("" when none).
    QString SelectedKey() const;
    QTreeView* Tree(int view) const { return m_trees[view == 1 ? 1 : 0]; }
    QStandardItemModel* Model(int view) const { return m_models[view == 1 ? 1 : 0]; }

    // Mouse handling of the trees.
    void tvwProperties_DblClick();
    void tvwProperties_MouseDown(int Index, const QPoint& pos);
    void tvwProperties_MouseUp(int Index, const QPoint& pos, Qt::MouseButton button);
    void tabViewSelector_Click(int tab);
    // A drop of data on the portfolio tree's node targetKey: puts the dragged item into a portfolio or takes it
    // out of its own. True when something was written.
    bool DropOnPortfolioNode(const QMimeData* data, const QString& targetKey);
    // The move a drag does, by keys in the portfolio tree: Ctrl+X takes the chosen holding, Ctrl+V puts it
    // on the chosen portfolio or unassociated group (as a drop there), Esc forgets it. True when the key was
    // the tree's.
    bool MoveByKeys(QKeyEvent* event);
    // Whether draggedKey may be moved onto targetKey (a portfolio, or the unassociated group of its kind).
    static bool MoveAllowed(const QString& draggedKey, const QString& targetKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyIcons(QStandardItemModel* model);
    bool dragEvent(int Index, QEvent* event);
    void markLoansStale();
    void tellSideBar(const char* member, bool value);

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QTabBar* m_tabs = nullptr;
    QTreeView* m_trees[2] = {nullptr, nullptr};
    QLabel* m_dropPicture = nullptr; // the drop pointer's picture
    QStandardItemModel* m_models[2] = {nullptr, nullptr};
    int m_view = 0;
    bool m_switching = false;
    bool m_largeIcons = false;
    QString m_keyMove; // the node taken with Ctrl+X, waiting for Ctrl+V
};
