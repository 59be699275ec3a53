// The image browser as a user meets it in the real program on the sample data: opened from the assets
// page's "Picture Browser...", a category opened to show its items, a picture chosen, and its item changed
// through a list that is read when it is first used.
#include "realwindowfixture.h"

#include "clsadoaccess.h"
#include "settings/appstate.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>

namespace {

class ImageBrowserWindow : public qm::test::RealWindowTest {
protected:
    static QWidget* window(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    QVariant field(const QString& sql, const QVariantList& params = {})
    {
        QVariant v;
        gDBAccess->GetField(QStringLiteral("v"), v, QString(), sql, params);
        return v;
    }
    // The row of `text` among the children of `parent` (-1 when none).
    static int rowOf(const QAbstractItemModel* model, const QModelIndex& parent, const QString& text)
    {
        for (int r = 0; r < model->rowCount(parent); ++r)
            if (model->index(r, 0, parent).data().toString() == text)
                return r;
        return -1;
    }
    // A click on a row of the tree, where it is drawn.
    void clickRow(QTreeView* tree, const QModelIndex& index)
    {
        tree->scrollTo(index);
        settle();
        clickOn(tree->viewport(), tree->visualRect(index).center());
    }
};

TEST_F(ImageBrowserWindow, OpensWithCategoriesReadWhenOpenedAndListsReadWhenUsed)
{
    startProgram({1024, 700});
    // A picture of the first property by name, its file in the data file's "Images" folder.
    const QString property = field(QStringLiteral("SELECT PropertyName AS v FROM tblProperties ORDER BY PropertyName LIMIT 1")).toString();
    const int propertyId = field(QStringLiteral("SELECT PropertyID AS v FROM tblProperties WHERE PropertyName=?"), {property}).toInt();
    ASSERT_GT(propertyId, 0);
    const QString images = folder() + QStringLiteral("/Data/Images");
    QDir().mkpath(images);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(images + QStringLiteral("/~QM1.TMP"), "PNG"));
    const int imageId = gDBAccess->AddRecord({QStringLiteral("ImageName"), QStringLiteral("AssociationType"), QStringLiteral("AssociationID"),
                                              QStringLiteral("ImageItemPath")},
                                             {QStringLiteral("Front door"), 1, propertyId, QStringLiteral("~QM1.TMP")},
                                             QStringLiteral("tblImages"), QStringLiteral("ImageID"));
    ASSERT_GT(imageId, 0);
    const int properties = field(QStringLiteral("SELECT COUNT(*) AS v FROM tblProperties")).toInt();
    const int inventory = field(QStringLiteral("SELECT COUNT(*) AS v FROM tblInventory")).toInt();
    ASSERT_GT(inventory, 1);

    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    clickGallery(QStringLiteral("Picture Browser..."));
    QWidget* browser = window(QStringLiteral("frmInput"));
    ASSERT_NE(browser, nullptr);
    auto* tree = browser->findChild<QTreeView*>(QStringLiteral("tvwItemBrowser"));
    auto* cmbInventory = browser->findChild<QComboBox*>(QStringLiteral("cmbInventory"));
    ASSERT_TRUE(tree && cmbInventory);
    const QAbstractItemModel* model = tree->model();
    ASSERT_EQ(model->rowCount(), 3);
    const QModelIndex category = model->index(0, 0);
    EXPECT_EQ(category.data().toString(), QStringLiteral("Property Images"));
    EXPECT_TRUE(category.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model->hasChildren(category)) << "the category offers to open";
    EXPECT_FALSE(tree->isExpanded(category));
    EXPECT_EQ(cmbInventory->count(), 0) << "the lists are read when first used";

    // The category opened by the keys: every property, sorted by text, bold.
    clickRow(tree, category);
    pressKey(Qt::Key_Plus);
    EXPECT_TRUE(tree->isExpanded(category));
    ASSERT_EQ(model->rowCount(category), properties);
    for (int r = 1; r < properties; ++r)
        EXPECT_LE(model->index(r - 1, 0, category).data().toString().compare(model->index(r, 0, category).data().toString(),
                                                                              Qt::CaseInsensitive),
                  0)
            << r;
    const int row = rowOf(model, category, property);
    ASSERT_GE(row, 0);
    const QModelIndex item = model->index(row, 0, category);
    EXPECT_TRUE(item.data(Qt::FontRole).value<QFont>().bold());

    // The property opened, its picture chosen: the picture, its name and its item are shown.
    clickRow(tree, item);
    pressKey(Qt::Key_Right);
    ASSERT_TRUE(tree->isExpanded(item));
    ASSERT_EQ(model->rowCount(item), 1);
    const QModelIndex picture = model->index(0, 0, item);
    EXPECT_EQ(picture.data().toString(), QStringLiteral("Front door"));
    EXPECT_FALSE(picture.data(Qt::FontRole).value<QFont>().bold());
    clickRow(tree, picture);
    EXPECT_EQ(tree->currentIndex(), picture);
    EXPECT_EQ(browser->findChild<QLineEdit*>(QStringLiteral("txtName"))->text(), QStringLiteral("Front door"));
    EXPECT_EQ(browser->findChild<QComboBox*>(QStringLiteral("cmbProperty"))->currentText(), property);
    EXPECT_EQ(cmbInventory->count(), 0);

    // "Inventory item" chosen: its list is read, in front; the second item chosen by the keys and stored.
    QRadioButton* inventoryOption = nullptr;
    for (auto* o : browser->findChildren<QRadioButton*>(QStringLiteral("optAssocType")))
        if (o->property("Index").toInt() == 2)
            inventoryOption = o;
    ASSERT_NE(inventoryOption, nullptr);
    clickOn(inventoryOption);
    EXPECT_TRUE(inventoryOption->isChecked());
    ASSERT_EQ(cmbInventory->count(), inventory);
    QTest::keyClick(cmbInventory, Qt::Key_Down);
    settle();
    ASSERT_EQ(cmbInventory->currentIndex(), 1);
    const int chosen = cmbInventory->currentData().toInt();
    clickOn(browser->findChild<QWidget*>(QStringLiteral("cmdUpdate")));
    EXPECT_EQ(field(QStringLiteral("SELECT AssociationType AS v FROM tblImages WHERE ImageID=?"), {imageId}).toInt(), 3);
    EXPECT_EQ(field(QStringLiteral("SELECT AssociationID AS v FROM tblImages WHERE ImageID=?"), {imageId}).toInt(), chosen);
    browser->close();
    settle();
}

} // namespace
