// The one interface of a section page, the navigation side bar and base bar every section hangs beside it,
// and the plain placeholder windows that stand for a section until its own page is built.
//
// The main window reaches every page only through this interface and calls other operations by name
// (Q_INVOKABLE), so sections never include each other.
#pragma once
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QBoxLayout;
class QComboBox;
class QDateTimeEdit;
class QHBoxLayout;
class QFrame;
class QLineEdit;
class QTreeView;
class QVBoxLayout;
class vbuFlatTextButton;

namespace qm::shell {

// A section page: one instance from start-up to exit, hidden and shown by the main window.
//
// The default behaviour keeps the stale mark of every page: SignalRefreshRequired marks the data stale and,
// when forced, reloads at once through Form_Activate; Form_Activate reloads (RefreshData) when stale. Pages
// override RefreshData and, where they refine the rule, the other members.
class NavBarForm;

// The title of a page ("lblPageTitle", Tahoma 14.25 bold) and the word-wrapped line under it.
QLabel* MakePageTitle(QWidget* page, const QString& text);
QLabel* MakePageSubtitle(QWidget* page, const QString& text, const QString& name = QStringLiteral("lblPageSubTitle"));
// The top row of a page: the title with the subtitle under it, taking the row's spare width; the page adds
// its filters and buttons after them.
QHBoxLayout* MakePageHeading(QWidget* page, const QString& title, const QString& subtitle,
                             const QString& subtitleName = QStringLiteral("lblPageSubTitle"));
// A page's list over its model: no tree lines, whole rows selected, nothing edited in place, the flat header
// (a click on a caption still reaches the page); a right click pops up the shell's pop-up menu popupMenu, when
// one is named.
QTreeView* MakePageList(QWidget* page, const QString& name, QAbstractItemModel* model, const QString& popupMenu = QString());
// A list box of an input panel or a filter; an editable one takes typing without adding it to the list.
QComboBox* MakeInputCombo(QWidget* parent, const QString& name, bool editable);
// A page's body that scrolls instead of squeezing: a widget filling the page inside a frameless scroll area,
// on which the page lays itself out. It takes the page's whole size and is never made smaller than its layout's
// least size: in a window too small for the page, the page scrolls and every input keeps its height.
QWidget* MakeScrollingBody(QWidget* page);
// Holds a page's input panel (its tab set or panel area) at the height its inputs need at its width, also as
// they change: the page's list above it takes the rest of the page, in a small window and in a large one.
void HoldToNeededHeight(QWidget* panel);

class SectionPage : public QWidget {
    Q_OBJECT
public:
    explicit SectionPage(const QString& sectionKey, QWidget* parent = nullptr);

    QString SectionKey() const { return m_sectionKey; }

    Q_INVOKABLE virtual void SignalRefreshRequired(bool ForceImmediate = false);
    Q_INVOKABLE virtual void Form_Activate();
    // Selects an item of the page; ItemType ("PROP", "ASSE") only matters to pages that hold several kinds.
    Q_INVOKABLE virtual void SetSelectedItem(int ItemID, const QString& ItemType = QString());
    // Prints the page's list; 0 when done.
    Q_INVOKABLE virtual int PrintUserForm();
    Q_INVOKABLE virtual void RefreshData();
    Q_INVOKABLE virtual void InputFrameClear();

    // The report gallery: closes an open report window and releases its plug-in control; the other pages
    // have none.
    Q_INVOKABLE virtual void ShutDownReportSystem() {}
    Q_INVOKABLE virtual void UnloadReport() {}

    bool IsStale() const { return m_stale; }
    // While set, a forced signal only marks the page stale (pages set it around their own writes).
    void SetRefreshInhibit(bool inhibit) { m_refreshInhibit = inhibit; }
    bool RefreshInhibit() const { return m_refreshInhibit; }

    // True while the input panel's (first) cover is shown.
    bool InputCovered() const;

protected:
    void setStale(bool stale) { m_stale = stale; }

    // The page's text box, list box and date box of that object name; null when it has none.
    QLineEdit* text(const char* name) const;
    QComboBox* box(const char* name) const;
    QDateTimeEdit* picker(const char* name) const;

    // The side bar of this page's section; null when the main window shows none.
    NavBarForm* SectionNavBar() const;
    // The side bar's action 1, the delete link of a page with a list and an input panel, enabled or greyed.
    void SetDeleteLinkEnabled(bool enabled);
    // Tells the main window, and through it the other pages, that data of one kind changed ("CONT", "TASK").
    static void NotifyOfUpdate(const QString& code);

    // Enter, Esc and Insert on a page with a list and an input panel. Enter saves the panel (update of a
    // loaded record, else enter of a new one) while the panel is ready, except in a multi-line box unless
    // enterInTextBoxes, after the focused box's own check; Esc cancels; Insert runs the side bar's first
    // action, or startNew without a side bar. Keys typed in an open drop-down list are the list's. True when
    // the key was used.
    struct PanelKeys {
        bool panelReady = false;
        bool loaded = false;
        bool enterInTextBoxes = false;
        std::function<void()> enter;
        std::function<void()> update;
        std::function<void()> cancel;
        std::function<void()> startNew;
    };
    bool HandlePanelKey(QObject* watched, int key, const PanelKeys& keys);

    // The input panel. Its inputs sit in holders ("fraInputHolder"), each under a cover ("fraInputObscurer")
    // while no record is loaded or being entered: one pair on a page with one panel, one pair a tab on a page
    // with input tabs (each with the tab's "Index"). A holder and its cover fill their area, the holder's
    // parent, at every size. Without an index the controls get no "Index".
    QFrame* AddInputHolder(QWidget* area, int index = -1);
    // The cover of a holder (made after the holder's inputs, so it lies over them).
    QFrame* AddInputCover(QFrame* holder, int index = -1);
    // "Enter", "Update" and "Cancel" (cmdEnter, cmdUpdate, cmdCancel; 80 x 24) in a holder, added to row in
    // that order; a click runs the matching function. Update starts hidden.
    void AddInputButtons(QFrame* holder, QBoxLayout* row, int index, std::function<void()> enter, std::function<void()> update,
                         std::function<void()> cancel);
    // Shows or takes away every cover; a covered holder is disabled and an uncovered one enabled, unless
    // holdersFollow is false (the holders are then left as they are).
    void SetInputCovered(bool covered, bool holdersFollow = true);
    // Update in place of Enter (or Enter in place of Update) on every holder.
    void ShowUpdateButtons(bool update);
    // The panel open for typing (a loaded record when update) or covered.
    void SetInputEditing(bool enabled, bool update);

    // Keeps the holders and covers at their area's size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_sectionKey;
    bool m_stale = true;
    bool m_refreshInhibit = false;
    QList<QFrame*> m_inputHolders;
    QList<QFrame*> m_inputCovers;
    QList<vbuFlatTextButton*> m_enterButtons;
    QList<vbuFlatTextButton*> m_updateButtons;
};

// A navigation side bar. Its links live in two arrays, lblSideBarActions (the section's actions) and
// lblSideBarViewActions (print and arrange); the side-bar link routines highlight them under the pointer.
class NavBarForm : public QWidget {
    Q_OBJECT
public:
    explicit NavBarForm(const QString& key, QWidget* parent = nullptr);

    QString NavBarKey() const { return m_key; }

    QList<QLabel*>& lblSideBarActions() { return m_actions; }
    QList<QLabel*>& lblSideBarViewActions() { return m_viewActions; }

    // Adds a link to one of the arrays (its index is its place in the array). The link is highlighted while
    // the pointer is over it and a click on an enabled link runs the matching _Click with its index. The
    // side bar places it (or puts it into its own layout).
    QLabel* AddActionLink(const QString& caption);
    QLabel* AddViewLink(const QString& caption);

    // The side bar's action links by index, as the side bar's own click handler numbers them.
    Q_INVOKABLE virtual void lblSideBarActions_Click(int Index) {}
    Q_INVOKABLE virtual void lblSideBarViewActions_Click(int Index) {}

    // The column of a list's side bar (margins 8, spacing 3): view link 0 is a hidden "Print" (the print
    // picture stands for it), the arrange links (view links 1, 2, ...) follow under each other, then the
    // print picture. The side bar adds the rest of its links to the column.
    QVBoxLayout* AddArrangeColumn(const QStringList& arrangeCaptions);

    // The print picture "imgPrint" (the side bar places it): a click runs imgPrint_Click, which prints the
    // section's page unless the side bar says otherwise.
    QLabel* AddPrintImage();
    // The side bars' print picture, `size` pixels square.
    QPixmap PrintPicture(int size) const;
    Q_INVOKABLE virtual void imgPrint_Click();
    // A bold heading over a group of links; with a band colour (&HBBGGRR) the heading is white on a band of
    // that colour.
    QLabel* AddHeading(const QString& text, long bandColour = kNoBand);
    // A group of links in a column: a gap of 8, the heading and the links under it; returns the heading.
    QLabel* AddLinkGroup(QBoxLayout* layout, const QString& heading, const QList<QLabel*>& links,
                         long bandColour = kNoBand);

    // A search box (at most 20 characters). Enter, Esc and Insert typed in it go to the side bar's
    // keyPressEvent, so no key is lost to the box.
    QLineEdit* AddSearchBox(const QString& name);
    // A search box under its caption with its clear and find links in a row below ([Clear] left, Find right).
    QLineEdit* AddSearchGroup(QBoxLayout* layout, const QString& caption, QLabel* clearLink, QLabel* findLink,
                              const QString& name = QStringLiteral("txtSearchText"));

    // The keys of the side bar: Insert runs action link insertAction, Enter enterAction and Esc each of
    // escapeActions in turn (-1 or none: the key is not the side bar's).
    void SetKeyActions(int insertAction, int enterAction = -1, const QList<int>& escapeActions = {});

    // The picture that fills the side bar ("imgBackDrop"): it stays under the other controls and takes the
    // bar's size whenever the bar is resized.
    QLabel* AddBackdrop();

    // The page and side bar of a section come forward, the page first.
    static void ShowSection(const QString& key);

    // The width the side bar needs for its links and headings with the desktop's fonts: its layout's minimum
    // (0 without a layout). The main window gives every side bar the same width, at least what each needs.
    virtual int NeededWidth() const;

    static constexpr long kNoBand = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The page of this side bar's section in the main window; null when there is none.
    QWidget* SectionUserForm() const;

private:
    QLabel* addLink(QList<QLabel*>& links, const QString& caption, const char* arrayName);
    // Follows action link `action` (or, when it is -1, view link `view`), as a click on it does.
    void followLink(int action, int view);

    QString m_key;
    QList<QLabel*> m_actions;
    QList<QLabel*> m_viewActions;
    QLabel* m_print = nullptr;
    QLabel* m_backdrop = nullptr;
    QList<QObject*> m_searchBoxes;
    int m_insertAction = -1;
    int m_enterAction = -1;
    QList<int> m_escapeActions;
};

// Stands for a section until its own page is built: shows the section's name and counts the refreshes.
class PlaceholderPage : public SectionPage {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& sectionKey, QWidget* parent = nullptr);
    void RefreshData() override { ++m_refreshes; }
    int Refreshes() const { return m_refreshes; }

private:
    int m_refreshes = 0;
};

// Stands for a side bar or the base bar until the section builds its own.
class PlaceholderNavBar : public NavBarForm {
    Q_OBJECT
public:
    explicit PlaceholderNavBar(const QString& key, QWidget* parent = nullptr);
};

} // namespace qm::shell
