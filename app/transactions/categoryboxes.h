// The payee, category and sub-category boxes of the forms that enter transactions (the register's entry
// frame and the two schedule dialogs): typing completes to an entry, choosing a category loads its
// sub-categories, and a name that is in no list is added after a question. Each form attaches its boxes
// once and says which type a new category takes.
#pragma once
#include <QString>
#include <functional>

class QComboBox;
class clsADOAccess;

namespace qm::transactions {

// The split entry of the register's category list.
inline const QString kMultipleCategories = QStringLiteral("Multiple categories...");

// Empties the sub-category box and, unless the category box shows the split entry or has no entry selected,
// fills it with the chosen category's sub-categories (none selected).
void LoadSubcategories(clsADOAccess* db, QComboBox* category, QComboBox* subcategory);

// Validation of the category box: a typed name that is in no list but that the file holds as a category of
// any type (letter case aside) is that category, or, when it may not be picked by hand (a special category,
// a journal or contact-type one), is refused with a message that empties the box (False; a save that asked
// stops). Only a name the file does not hold is added as a category of `categoryType` after "New category?"
// (No empties the box). A refused insert is reported with the form's name and leaves the text unselected.
// True when the box holds a selected entry or nothing afterwards and no name was refused.
bool ValidateCategoryBox(clsADOAccess* db, QComboBox* category, int categoryType, const QString& formName);

// Validation of the sub-category box: a typed name is added under the selected category after "New
// sub-category?"; without a category it shows "Invalid input" and writes nothing. False when the text stays
// unmatched.
bool ValidateSubcategoryBox(clsADOAccess* db, QComboBox* category, QComboBox* subcategory, const QString& formName);

// Attaches the shared behaviour: auto-completion of the three boxes, the sub-category reload on every
// category selection, and the two validations when the focus leaves a box or a button or key saves while
// it has the focus. `categoryType` gives the type of a new category at that moment; `db` gives the
// data-access object at that moment. A form without a payee box passes none.
void AttachCategoryBoxes(QComboBox* payee, QComboBox* category, QComboBox* subcategory,
                         std::function<clsADOAccess*()> db, std::function<int()> categoryType, const QString& formName);

} // namespace qm::transactions
