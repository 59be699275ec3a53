// frmLetterSelector: the "Letter Template Selector" dialog of the LetterPicker control. It lists the letter
// templates of one folder; the user picks one ("Select"), adds a file to the folder ("Add"), opens the marked
// template in its program ("Edit") or deletes it ("Delete"). One dialog serves every LetterPicker of the
// process: made on the first Display, hidden (never destroyed) by "Select" and "Cancel" and shown again by the
// next Display, which re-reads the folder and starts with nothing chosen.
//
// Keys: Up, Down, Home and End choose in the list; Tab and Shift+Tab move the focus mark over the buttons
// (Add, Edit, Delete, Cancel, Select and back to the list); Enter presses the marked button, else "Select";
// Esc and the close box are "Cancel"; Insert is "Add" and Delete is "Delete".
//
// Seam (kind "frmLetterSelector", extra "form" = the dialog, "entries" = the listed names, default answer
// "cmdCancel"): a cancelled answer presses "Cancel"; a text answer presses the button of that object name or
// clicks the list entry of that name; a map clicks its "entry" and then presses its "press" button. The seam
// is asked again until the dialog is hidden.
#pragma once
#include <QDialog>
#include <QModelIndex>

class QLabel;
class QListView;
class QStringListModel;
class vbuFlatTextButton;

class frmLetterSelector : public QDialog {
    Q_OBJECT
public:
    explicit frmLetterSelector(QWidget* parent = nullptr);
    ~frmLetterSelector() override;

    // The one dialog of the process, made when first asked for.
    static frmLetterSelector* shared();

    // Lists the templates of `folder` (empty or ending with "/") that match FilterExt, shows the dialog modally
    // and returns the chosen template's full path, or an empty text.
    QString Choose(const QString& filterExt, const QString& folder);

    // The chosen template's full path (empty while nothing is chosen).
    QString Selection() const { return m_selection; }
    // The listed names, in list order.
    QStringList Entries() const;
    // Whether "Select" is drawn in its normal colour (something is chosen).
    bool SelectDrawnEnabled() const { return m_selectDrawnEnabled; }

    // The controls' handlers, as a click runs them.
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void cmdSelect_Click();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fitToContents();
    void fillList();
    void startWithNothingChosen();
    void drawSelectEnabled(bool enabled);
    void takeListSelection();
    void clickEntry(const QString& entry);
    void applyAnswer(const QVariant& answer);
    void finish();
    void moveMark(int step);
    void showMark();
    vbuFlatTextButton* markedButton() const;
    bool handleKey(int key);
    void centreOnScreen();

    QLabel* m_title = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_description = nullptr;
    QListView* m_list = nullptr;
    QStringListModel* m_model = nullptr;
    vbuFlatTextButton* m_add = nullptr;
    vbuFlatTextButton* m_edit = nullptr;
    vbuFlatTextButton* m_delete = nullptr;
    vbuFlatTextButton* m_cancel = nullptr;
    vbuFlatTextButton* m_select = nullptr;

    QString m_folder;    // as Display gave it: empty or ending with "/"
    QString m_filterExt;
    QString m_selection;
    bool m_selectDrawnEnabled = false;
    bool m_closed = true;
    int m_mark = 0; // 0: the list; 1 to 5: Add, Edit, Delete, Cancel, Select
};
