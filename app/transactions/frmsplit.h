// The split editor "Multiple categories for a single transaction": one dialog for the whole program, in
// which the user spreads one register transaction over several categories. It holds the parts in memory
// (SplitCol); the register stores them as child rows when it enters or updates its row. The dialog is made
// on first use, only hidden by Finish, and unloaded by the register's Cancel.
#pragma once
#include "splitparts.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeView;
class vbuFlatTextButton;

namespace qm::transactions {

// The editor's list: one row of texts per part, no object per row.
class SplitListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColCategory, ColSubcategory, ColNotes, ColAmount, ColTax, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(QList<QStringList> rows);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QStringList> m_rows;
};

class frmSplit : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int CurrencyID MEMBER CurrencyID)
    Q_PROPERTY(bool Dirty MEMBER Dirty)
public:
    // The one editor, made on first use.
    static frmSplit* instance();
    // Whether the editor exists (made and not unloaded).
    static bool loaded();
    // Discards the editor and every part it holds; the next use starts empty.
    static void Unload();

    QList<clsTransaction>& SplitCol() { return m_parts.SplitCol(); }
    int CurrencyID = 0;
    bool Dirty = false;

    // Switches the reminder timer of the task page off, fills the list and shows the dialog modally (the
    // dialog seam answers first, kind "frmSplit"); afterwards the timer runs again and Dirty is set.
    Q_INVOKABLE void Display();
    // Empties the list; the parts stay.
    Q_INVOKABLE void Clear();
    Q_INVOKABLE double CalcSplitTotal() const { return m_parts.CalcSplitTotal(); }
    Q_INVOKABLE double CalcSplitTotalVAT() const { return m_parts.CalcSplitTotalVAT(); }
    Q_INVOKABLE int GetNumSplitItems() const { return m_parts.GetNumSplitItems(); }
    void AddItem(const clsTransaction& NewT) { m_parts.AddItem(NewT); }
    Q_INVOKABLE void ClearTCollection() { m_parts.ClearTCollection(); }
    // Hides the row input before the dialog opens (the register does so when parts are held).
    void setInputShown(bool shown);

    // The commands.
    Q_INVOKABLE void cmdAdd_Click();
    Q_INVOKABLE void cmdEnter_Click();
    Q_INVOKABLE void cmdUpdate_Click();
    Q_INVOKABLE void cmdDelete_Click();
    Q_INVOKABLE void cmdCancel_Click();
    // The total check against the register; true when the dialog closed.
    Q_INVOKABLE bool cmdFinish_Click();
    // A click on list row `row` (0-based): loads that part into the inputs.
    Q_INVOKABLE void lstSplits_Click(int row);
    // Rebuilds the list and the total from the parts.
    void RebuildList();
    int selectedRow() const { return m_selectedRow; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    explicit frmSplit(QWidget* parent = nullptr);
    void buildControls();
    void fillCategories();
    void categoryChosen();
    void writePart(clsTransaction& part) const;
    bool inputValid();
    void rowDone();
    void setTaskTimer(bool on);
    QString money(double amount) const;

    SplitParts m_parts;
    SplitListModel m_model;
    int m_selectedRow = -1;
    bool m_closing = false;

    QTreeView* lstSplits = nullptr;
    QLabel* lblSplitTotal = nullptr;
    QFrame* fraInputHolder = nullptr;
    QComboBox* cmbInputCategory = nullptr;
    QComboBox* cmbInputSubcategory = nullptr;
    QLineEdit* txtNotes = nullptr;
    QLineEdit* txtInputAmount = nullptr;
    QLineEdit* txtInputTax = nullptr;
    QLabel* lblTax = nullptr;
    vbuFlatTextButton* cmdEnter = nullptr;
    vbuFlatTextButton* cmdUpdate = nullptr;
    vbuFlatTextButton* cmdCancel = nullptr;
    vbuFlatTextButton* cmdAdd = nullptr;
    vbuFlatTextButton* cmdDelete = nullptr;
    vbuFlatTextButton* cmdFinish = nullptr;
};

} // namespace qm::transactions
