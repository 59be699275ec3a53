// The home page ("Home"): the owner's dashboard of six panels (portfolio, property and asset valuations, the
// tasks due in the next two weeks, the net-worth forecast and today's statistics), laid out by the page's
// width and scrolled as one area, and its second view, the member-area pages shown in a browser view of
// their own. The headless part is homepage.h.
#pragma once
#include "home/homepage.h"
#include "sections/sectionpage.h"

#include <QList>
#include <QPointer>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class QStandardItemModel;
class QTimer;
class QToolBar;
class QTreeView;
namespace qm {
class QmChart;
namespace home {
class WebBrowserControl;
}
}

class frmUserHome : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserHome(QWidget* parent = nullptr);

    Q_INVOKABLE void SignalRefreshRequired(bool ForceImmediate = false) override;
    Q_INVOKABLE void Form_Activate() override;
    Q_INVOKABLE void RefreshData() override;
    Q_INVOKABLE void ReloadPortfolioTotals();
    Q_INVOKABLE void ReloadPropertyTotals();
    Q_INVOKABLE void ReloadAssetTotals();
    Q_INVOKABLE void ReloadForthcomingTasks();
    Q_INVOKABLE void ReloadStatisticSummary();
    Q_INVOKABLE void ReloadNetWorth();
    Q_INVOKABLE void Form_Resize();
    // Lays the six panels out for the page's width.
    void LayoutPanels();

    // Shows a member-area target (asking for the online account when none is set) or a web page, in the
    // page's own web view or, with gDefaultBrowserInNewWindow, in the user's browser.
    Q_INVOKABLE void NavigateToWeb(const QString& TargetTag, const QString& TargetPage = QString());
    // The view selector's buttons: 1 the dashboard, 2 the member area.
    Q_INVOKABLE void toolViewSelector_ButtonClick(int Index);
    // Script errors of the shown page: marked handled, so no dialog is shown and the page goes on.
    Q_INVOKABLE void objWind_onerror(const QString& Description, const QString& URL, int Line) {}

    // What a mouse-up on a list does: the row under the pointer by its key (empty: between rows).
    void ListRowClicked(const QString& listName, const QString& key);
    // The tasks list's check box of the row with that key.
    void TaskChecked(const QString& key, bool ticked);

    qm::QmChart* chtNetWorth() const { return m_chart; }
    QTreeView* List(const QString& name) const;
    QStandardItemModel* ListModel(const QString& name) const;
    QFrame* Panel(int index) const { return m_panels.value(index); }
    QLineEdit* NoItems(int index) const { return m_noItems.value(index); }
    QScrollBar* scrFormContainer() const { return m_scroll; }
    QTimer* ClickTimer() const { return m_clickTimer; }
    bool CheckChangeFlag() const { return m_checkChange; }
    qm::home::WebBrowserControl* WebBrowser() const { return m_web; }
    QToolBar* toolViewSelector() const { return m_selector; }
    QAction* ViewSelectorButton(int index) const { return m_selectorButtons.value(index - 1); }
    // The address of the page the web view shows: the last navigation completed (empty before the first).
    QString ShownWebAddress() const { return m_webAddress; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* addList(int panel, const QString& name, const QStringList& headings, const QList<int>& widths);
    void fillList(const QString& name, const QList<qm::home::HomeRow>& rows, int noItemsIndex);
    // Reloads one list; a failure is reported with the text and the number of the step it had reached.
    void reload(const QString& list, int noItemsIndex, const QString& failure,
                const std::function<QList<qm::home::HomeRow>(qm::home::ReloadProgress&)>& body);
    void goToSection(const QString& key);
    void showWebPage(const QString& address, bool memberArea);

    QLabel* m_logo = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QFrame* m_viewport = nullptr;
    QFrame* m_inner = nullptr;
    QScrollBar* m_scroll = nullptr;
    QTimer* m_clickTimer = nullptr;
    qm::QmChart* m_chart = nullptr;
    QToolBar* m_selector = nullptr;
    QList<QAction*> m_selectorButtons;
    qm::home::WebBrowserControl* m_web = nullptr;
    QString m_webAddress;
    QList<QFrame*> m_panels;
    QList<QLineEdit*> m_noItems;
    QList<QTreeView*> m_lists;
    QList<qm::home::HomeRow> m_taskRows;
    bool m_checkChange = false;
    bool m_internalNavigation = false;
    bool m_reloading = false;
    bool m_reloadQueued = false;
};
