// frmAddCategory: the "Add Category" dialog of the category editor. The user picks a type (income, expense,
// journal, contact type), a new category or a subcategory of one of that type's own categories, and a name;
// OK adds the one row. The rules (the category choice and the row written) are headless in AddCategoryRules.
// Keys: Esc cancels, Tab / Left / Right move the focus mark between the two buttons, Enter presses the marked
// one (OK only while it is enabled).
#pragma once
#include "dialogs/focusmarks.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class clsADOAccess;
class QComboBox;
class QLineEdit;
class QRadioButton;
class vbuFlatTextButton;

namespace qm::options {

struct AddCategoryRules {
    // The categories a new subcategory may go under: those of the type that are not reserved, by name.
    static QList<QPair<int, QString>> parentCategories(clsADOAccess* db, int type);
    // Only income and expense categories take subcategories.
    static bool allowsSubcategory(int type) { return type == 2 || type == 3; }
    // Adds the row: a category of `type`, or (parentId > 0) a subcategory of parentId. The name is trimmed;
    // an empty one adds nothing. True when the row was written.
    static bool addItem(clsADOAccess* db, int type, int parentId, const QString& name);
};

} // namespace qm::options

class frmAddCategory : public QDialog {
    Q_OBJECT
public:
    frmAddCategory(clsADOAccess* db, QWidget* parent = nullptr);

    // Shows the dialog modally (through the dialog seam first).
    void Display();

    int chosenType() const;
    bool okEnabled() const;
    // OK: writes the row and closes (nothing while OK is disabled).
    void pressOK();
    // Cancel: closes without writing.
    void pressCancel();
    // The form's key handling (Qt key codes); true when the key was used.
    bool keyPressed(int qtKey);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typeChosen(int index);
    void subcatChosen();
    void refreshOK();
    void showMarks();

    clsADOAccess* m_db;
    int m_type = 2;
    QList<QRadioButton*> m_types;
    QRadioButton* m_newCategory = nullptr;
    QRadioButton* m_subcategory = nullptr;
    QComboBox* m_cmbCategory = nullptr;
    QLineEdit* m_txtName = nullptr;
    vbuFlatTextButton* m_ok = nullptr;
    vbuFlatTextButton* m_cancel = nullptr;
    qm::FocusMarks m_marks{qm::FocusMarks::Keys{qm::FocusMarks::LeftButton, qm::FocusMarks::RightButton}};
};
