// The image browser's window (see frminput.h).
#include "frminput.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "convert/conversions.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "visual.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

using namespace qm::ibr;

namespace {

const QString kCaption = QStringLiteral("Quillmoor Image Browser");
const QString kOpenFailed = QStringLiteral("There was a problem opening the file. The error returned was: ");
constexpr int kKeyRole = Qt::UserRole + 1;

// The smallest client area of the design.
constexpr int kMinClientWidth = 8400;
constexpr int kMinClientHeight = 4800;

int tx(double twips)
{
    return qm::twipsToPixelsX(twips);
}
int ty(double twips)
{
    return qm::twipsToPixelsY(twips);
}
QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(tx(left), ty(top), tx(width), ty(height));
}

void setBackColour(QWidget* w, long colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, qm::colorFromVb(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

vbuFlatTextButton* flatButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* b = new vbuFlatTextButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setButtonText(caption);
    b->setGeometry(geometry);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& geometry, bool bold = false)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A tree node; `bold` (the one bold font of the whole tree, or none) for categories and items.
QStandardItem* newNode(const QString& key, const QString& text, const QFont* bold)
{
    auto* node = new QStandardItem(text);
    node->setData(key, kKeyRole);
    node->setEditable(false);
    if (bold)
        node->setFont(*bold);
    return node;
}

QFont boldFont()
{
    QFont f;
    f.setBold(true);
    return f;
}

} // namespace

frmInput::frmInput(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setBackColour(this, qm::kFormBackColour);
    buildControls();
    // The design size and the smallest one, or more where the layout needs it with the desktop's fonts.
    layout()->activate();
    setMinimumSize(QSize(tx(kMinClientWidth), ty(kMinClientHeight)).expandedTo(layout()->totalMinimumSize()));
    resize(QSize(tx(10230), ty(8775)).expandedTo(minimumSize()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    applySizes();
}

frmInput::~frmInput() = default;

void frmInput::buildControls()
{
    // The window lays itself out: the heading with its two buttons, the tree beside the picture (a third and two
    // thirds of the width), the button row, and the input area under them.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Heading.
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(tx(120), ty(60), tx(100), ty(60));
    heading->setSpacing(tx(120));
    root->addLayout(heading);
    imgLogo = label(this, "imgLogo", QString(), twipsRect(120, 60, 600, 600));
    imgLogo->setPixmap(QIcon::fromTheme(QStringLiteral("image-x-generic")).pixmap(tx(600), ty(600)));
    imgLogo->setFixedSize(tx(600), ty(600));
    heading->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    heading->addLayout(titles, 1);
    lblTitle = label(this, "lblTitle", QStringLiteral("Image Browser"), twipsRect(840, 60, 5000, 300), true);
    titles->addWidget(lblTitle);
    lblSubtitle = label(this, "lblSubtitle",
                        QStringLiteral("View, manage and build your your image library. Add multiple images to any "
                                       "property, asset or inventory item."),
                        twipsRect(840, 360, 6600, 450));
    lblSubtitle->setWordWrap(true);
    titles->addWidget(lblSubtitle);
    titles->addStretch(1);
    auto* tools = new QVBoxLayout;
    heading->addLayout(tools);
    cmdClose = flatButton(this, "cmdClose", QStringLiteral("Close window"), twipsRect(0, 60, 1300, 330));
    cmdFit = flatButton(this, "cmdFit", QStringLiteral("Fit to window"), twipsRect(0, 420, 1300, 330));
    for (vbuFlatTextButton* b : {cmdClose, cmdFit}) {
        b->setFixedSize(QSize(tx(1300), ty(330)).expandedTo(b->minimumSizeHint()));
        tools->addWidget(b);
    }

    // Tree and picture area.
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    root->addLayout(middle, 1);
    fraTree = new QFrame(this);
    fraTree->setObjectName(QStringLiteral("fraTree"));
    auto* treeLayout = new QVBoxLayout(fraTree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    tvwItemBrowser = new QTreeView(fraTree);
    tvwItemBrowser->setObjectName(QStringLiteral("tvwItemBrowser"));
    tvwItemBrowser->setHeaderHidden(true);
    tvwItemBrowser->setUniformRowHeights(true);
    tvwItemBrowser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new QStandardItemModel(this);
    tvwItemBrowser->setModel(m_model);
    treeLayout->addWidget(tvwItemBrowser);
    middle->addWidget(fraTree, 1);

    fraImages = new QFrame(this);
    fraImages->setObjectName(QStringLiteral("fraImages"));
    fraImages->setFrameShape(QFrame::StyledPanel);
    fraImages->installEventFilter(this);
    imgPicture = new QLabel(fraImages);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    middle->addWidget(fraImages, 2);

    // Button row.
    fraButtons = new QFrame(this);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    auto* buttonRow = new QHBoxLayout(fraButtons);
    buttonRow->setContentsMargins(tx(60), ty(60), tx(60), ty(60));
    cmdAdd = flatButton(fraButtons, "cmdAdd", QStringLiteral("Add new image"), twipsRect(60, 60, 1500, 375));
    cmdDelete = flatButton(fraButtons, "cmdDelete", QStringLiteral("Delete selected"), twipsRect(1680, 60, 1500, 375));
    for (vbuFlatTextButton* b : {cmdAdd, cmdDelete}) {
        b->setFixedSize(QSize(tx(1500), ty(375)).expandedTo(b->minimumSizeHint()));
        buttonRow->addWidget(b);
    }
    buttonRow->addStretch(1);
    root->addWidget(fraButtons);

    // Input area: name, notes and association on the left, the item and its picture in the middle, the
    // buttons at the right.
    fraInputFrame = new QFrame(this);
    fraInputFrame->setObjectName(QStringLiteral("fraInputFrame"));
    setBackColour(fraInputFrame, 0xCDD9DD);
    auto* inputs = new QGridLayout(fraInputFrame);
    inputs->setContentsMargins(tx(120), ty(90), tx(60), ty(90));
    inputs->setHorizontalSpacing(tx(120));
    inputs->setColumnStretch(4, 1);
    root->addWidget(fraInputFrame);
    inputs->addWidget(label(fraInputFrame, "lblName", QStringLiteral("Image Name:"), twipsRect(120, 120, 1300, 285)), 0, 0);
    txtName = new QLineEdit(QStringLiteral("<Untitled image>"), fraInputFrame);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(20);
    txtName->setMinimumWidth(tx(2600));
    inputs->addWidget(txtName, 0, 1);
    inputs->addWidget(label(fraInputFrame, "lblNotes", QStringLiteral("Notes:"), twipsRect(120, 500, 1300, 285)), 1, 0);
    txtNotes = new QLineEdit(fraInputFrame);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setMaxLength(50);
    inputs->addWidget(txtNotes, 1, 1);
    inputs->addWidget(label(fraInputFrame, "lblAssociated", QStringLiteral("Associated with:"), twipsRect(120, 900, 1300, 285)), 2, 0);
    const QString options[3] = {QStringLiteral("Property"), QStringLiteral("Asset"), QStringLiteral("Inventory item")};
    auto* optionRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(options[i], fraInputFrame);
        o->setObjectName(QStringLiteral("optAssocType"));
        o->setProperty("Index", i);
        optAssocType[i] = o;
        optionRow->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i]() { optAssocType_Click(i); });
    }
    inputs->addLayout(optionRow, 2, 1);
    inputs->addWidget(label(fraInputFrame, "lblItem", QStringLiteral("Item:"), twipsRect(4320, 120, 900, 285)), 0, 2);
    const char* lists[3] = {"cmbProperty", "cmbAsset", "cmbInventory"};
    QComboBox** boxes[3] = {&cmbProperty, &cmbAsset, &cmbInventory};
    // The three lists share one place; the one in front is the association's.
    for (int i = 0; i < 3; ++i) {
        auto* c = new QComboBox(fraInputFrame);
        c->setObjectName(QString::fromLatin1(lists[i]));
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(16);
        inputs->addWidget(c, 1, 2);
        *boxes[i] = c;
    }
    m_frontList = cmbProperty;
    imgThumbnail = label(fraInputFrame, "imgThumbnail", QString(), twipsRect(7080, 90, 975, 735));
    imgThumbnail->setScaledContents(true);
    imgThumbnail->setFrameShape(QFrame::Box);
    imgThumbnail->setCursor(Qt::PointingHandCursor);
    imgThumbnail->installEventFilter(this);
    imgThumbnail->setFixedSize(tx(975), ty(735));
    inputs->addWidget(imgThumbnail, 0, 3, 2, 1);
    lblImageAttach = label(fraInputFrame, "lblImageAttach", QStringLiteral("Click to select the image to attach: *"),
                           twipsRect(4320, 900, 2700, 285), true);
    lblImageAttach->setCursor(Qt::PointingHandCursor);
    lblImageAttach->installEventFilter(this);
    inputs->addWidget(lblImageAttach, 2, 2, 1, 2);
    cmdEnter = flatButton(fraInputFrame, "cmdEnter", QStringLiteral("Enter"), twipsRect(0, 880, 900, 375));
    cmdCancel = flatButton(fraInputFrame, "cmdCancel", QStringLiteral("Cancel"), twipsRect(0, 880, 900, 375));
    cmdUpdate = flatButton(fraInputFrame, "cmdUpdate", QStringLiteral("Update"), twipsRect(0, 880, 900, 375));
    auto* commands = new QHBoxLayout;
    for (vbuFlatTextButton* b : {cmdEnter, cmdUpdate, cmdCancel}) {
        b->setFixedSize(QSize(tx(900), ty(375)).expandedTo(b->minimumSizeHint()));
        commands->addWidget(b);
    }
    inputs->addLayout(commands, 2, 5);
    cmdUpdate->hide();
    fraInputFrame->hide();

    connect(cmdClose, &vbuFlatTextButton::Click, this, &frmInput::cmdClose_Click);
    connect(cmdFit, &vbuFlatTextButton::Click, this, &frmInput::cmdFit_Click);
    connect(cmdAdd, &vbuFlatTextButton::Click, this, &frmInput::cmdAdd_Click);
    connect(cmdDelete, &vbuFlatTextButton::Click, this, &frmInput::cmdDelete_Click);
    connect(cmdEnter, &vbuFlatTextButton::Click, this, &frmInput::cmdEnter_Click);
    connect(cmdCancel, &vbuFlatTextButton::Click, this, &frmInput::cmdCancel_Click);
    connect(cmdUpdate, &vbuFlatTextButton::Click, this, &frmInput::cmdUpdate_Click);
    connect(tvwItemBrowser, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        tvwItemBrowser_NodeClick(index.data(kKeyRole).toString());
    });
}

// ---- Loading and sizes ----

void frmInput::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_library = ImageLibrary(mvarDBAccess);
    cmdEnter->SetDisabledColor(true);
    cmdEnter->setEnabledState(false);
    if (RefreshDropdowns())
        ResetInputArea(true);
}

void frmInput::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applySizes();
}

void frmInput::applySizes()
{
    // The layout places the areas; a fitted picture fills its area.
    if (m_fit)
        imgPicture->setGeometry(fraImages->rect());
}

// ---- Public members ----

bool frmInput::RefreshDropdowns()
{
    FillComboFromLUT(mvarDBAccess, cmbAsset, QStringLiteral("SELECT AssetName,AssetID FROM tblAssets"), QStringLiteral("AssetName"),
                     QStringLiteral("AssetID"));
    FillComboFromLUT(mvarDBAccess, cmbProperty, QStringLiteral("SELECT PropertyName,PropertyID FROM tblProperties"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    FillComboFromLUT(mvarDBAccess, cmbInventory, QStringLiteral("SELECT Description,InventoryID FROM tblInventory"),
                     QStringLiteral("Description"), QStringLiteral("InventoryID"));
    if (cmbAsset->count() == 0 && cmbProperty->count() == 0 && cmbInventory->count() == 0) {
        qm::MessageOK(QStringLiteral("Cannot start Image Browser"),
                      QStringLiteral("You must have at least one item to associate images with!\r\n"
                                     "Add an asset or property first, then return to the image browser."));
        return false;
    }
    if (cmbProperty->count() == 0) {
        optAssocType[0]->setEnabled(false);
        optAssocType[1]->setChecked(true);
    }
    if (cmbAsset->count() == 0) {
        optAssocType[1]->setEnabled(false);
        if (optAssocType[1]->isChecked())
            optAssocType[2]->setChecked(true);
    }
    if (cmbInventory->count() == 0)
        optAssocType[2]->setEnabled(false);
    return true;
}

void frmInput::RebuildTree()
{
    ensureLoaded();
    ClearPictures();
    ResetInputArea(true);

    // The new tree is built aside in one pass and swapped in whole, so nothing acts on a half-built tree.
    const TreeContent content = m_library.readTree();
    auto* model = new QStandardItemModel(this);
    QHash<QString, QStandardItem*> nodes;
    nodes.reserve(content.pictures.size() * 2 + content.items[0].size() + content.items[1].size() + content.items[2].size() + 3);
    const QFont bold = boldFont();
    const QString categories[3] = {QStringLiteral("Property Images"), QStringLiteral("Asset Images"), QStringLiteral("Inventory Images")};
    for (int k = 0; k < 3; ++k) {
        const QString code = typeCodeOf(k + 1);
        QStandardItem* category = newNode(code, categories[k], &bold);
        category->setForeground(qm::colorFromVb(0xFF0000));
        nodes.insert(code, category);
        QList<QStandardItem*> itemRows;
        itemRows.reserve(content.items[k].size());
        for (const TreeNode& item : content.items[k]) {
            QStandardItem* itemNode = newNode(item.key, item.text, &bold);
            nodes.insert(item.key, itemNode);
            const auto pictures = content.pictures.constFind(item.key);
            if (pictures != content.pictures.cend()) {
                QList<QStandardItem*> pictureRows;
                pictureRows.reserve(pictures->size());
                for (const TreeNode& picture : *pictures) {
                    QStandardItem* p = newNode(picture.key, picture.text, nullptr);
                    nodes.insert(picture.key, p);
                    pictureRows.push_back(p);
                }
                itemNode->appendRows(pictureRows);
            }
            itemRows.push_back(itemNode);
        }
        category->appendRows(itemRows);
        model->appendRow(category);
    }
    QStandardItemModel* old = m_model;
    QItemSelectionModel* oldSelection = tvwItemBrowser->selectionModel();
    m_model = model;
    m_nodes = std::move(nodes);
    tvwItemBrowser->setModel(m_model);
    delete oldSelection;
    delete old;
    tvwItemBrowser->setEnabled(true);
}

void frmInput::tvwItemBrowser_NodeClick(const QString& key)
{
    if (!m_nodes.contains(key))
        return;
    const bool onItem = keyItemId(key) >= 1;
    SetAvailable(cmdAdd, onItem);
    SetAvailable(cmdDelete, onItem);
    if (keyColons(key) < 2) {
        fraInputFrame->hide();
        return;
    }
    fraInputFrame->show();
    cmdUpdate->show();
    cmdUpdate->setEnabledState(true);
    cmdEnter->hide();
    m_fileChosen = false;

    const std::optional<ImageRow> row = m_library.readImage(keyImageId(key));
    if (!row) {
        m_currentPath.clear();
        imgThumbnail->clear();
        return;
    }
    txtName->setText(row->name);
    txtNotes->setText(row->comments);
    m_currentPath = row->storedPath;
    if (row->associationType >= 1 && row->associationType <= 3)
        SetAssociation(row->associationType, row->associationId);

    if (m_currentPath.isEmpty()) {
        imgThumbnail->clear();
        return;
    }
    QPixmap picture;
    qm::PictureFile outcome;
    if (!LoadPicture(m_library.resolve(m_currentPath), &picture, &outcome)) {
        QString text = QStringLiteral("The image with filename ") + m_currentPath;
        if (outcome.status == qm::PictureFile::Status::NotFound)
            text += QStringLiteral(" could not be found - ensure that it exists in the images folder.");
        else
            text += QStringLiteral(" could not be shown. ") + outcome.problem();
        qm::MessageOK(QStringLiteral("Unable to load image"), text);
        return;
    }
    ShowLargePicture(picture);
    imgThumbnail->setPixmap(picture);
}

void frmInput::SelectContainer(int itemId, const QString& itemType, bool autoSelectFirstImage)
{
    ensureLoaded();
    const QString key = itemType + QLatin1Char(':') + QString::number(itemId);
    ClearPictures();
    imgThumbnail->clear();
    QStandardItem* node = m_nodes.value(key);
    if (!node) {
        // An item added since the tree was built gets its node (and its pictures) now.
        QList<TreeNode> pictures;
        const std::optional<TreeNode> item = m_library.readItem(itemType, itemId, &pictures);
        if (!item)
            qm::RaiseError(35601, QStringLiteral("Element not found"), QStringLiteral("SelectContainer"));
        node = AddItemNode(*item, pictures);
    }
    QStandardItem* target = node->rowCount() > 0 && autoSelectFirstImage ? node->child(0) : node;
    SelectNode(target);
    tvwItemBrowser->expand(node->index());
    tvwItemBrowser_NodeClick(target->data(kKeyRole).toString());
}

void frmInput::RestoreAndRaise()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

frmInput::Mode frmInput::InputMode() const
{
    if (fraInputFrame->isHidden())
        return Mode::Browsing;
    return cmdUpdate->isHidden() ? Mode::Adding : Mode::Updating;
}

QString frmInput::SelectedKey() const
{
    return tvwItemBrowser->currentIndex().data(kKeyRole).toString();
}

bool frmInput::HasPicture() const
{
    return !m_picture.isNull();
}

bool frmInput::HasThumbnail() const
{
    return !imgThumbnail->pixmap().isNull();
}

// ---- Commands ----

void frmInput::cmdAdd_Click()
{
    QStandardItem* node = m_nodes.value(SelectedKey());
    if (node && keyColons(SelectedKey()) == 2) {
        node = node->parent();
        SelectNode(node);
    }
    tvwItemBrowser->setEnabled(false);
    ResetInputArea(true);
    m_currentPath.clear();
    m_fileChosen = false;
    cmdEnter->show();
    cmdEnter->setEnabledState(true);
    cmdUpdate->hide();
    fraInputFrame->show();
    const QString key = SelectedKey();
    const int type = associationTypeOf(keyTypeCode(key));
    if (type > 0)
        SetAssociation(type, keyItemId(key));
    ChooseFile();
    txtNotes->setText(QStringLiteral("Added ") + DateToStr(qm::Clock::today().startOfDay())
                      + QLatin1Char(' ') + qm::Clock::now().toString(QStringLiteral("hh:mm")));
    txtName->selectAll();
    txtName->setFocus();
    tvwItemBrowser->setEnabled(true);
}

void frmInput::cmdEnter_Click()
{
    const QString itemKey = SelectedKey();
    const QString typeCode = keyTypeCode(itemKey);
    const int itemId = keyItemId(itemKey);
    if (txtName->text().trimmed().isEmpty()) {
        qm::MessageOK(QStringLiteral("Invalid value entered"), QStringLiteral("You need to give this image a name."));
        txtName->setFocus();
        return;
    }
    if (m_currentPath.isEmpty()) {
        ChooseFile();
        if (m_currentPath.isEmpty())
            return;
    }
    const QString copy = CopyCurrentPicture();
    if (copy.isEmpty())
        return;
    m_currentPath = copy;
    int imageId = 0;
    try {
        imageId = m_library.addImage(FieldsFromInput());
    } catch (const qm::QmError& e) {
        // Nothing names the copy: it goes with the failed row.
        QFile::remove(copy);
        qm::MessageOK(QStringLiteral("Error"), kOpenFailed + e.description());
        m_currentPath.clear();
        return;
    }
    fraInputFrame->hide();
    const QString parentKey = typeCode + QLatin1Char(':') + QString::number(itemId);
    QStandardItem* item = m_nodes.value(parentKey);
    if (item) {
        const QString key = parentKey + QLatin1Char(':') + QString::number(imageId);
        QStandardItem* node = AddPictureNode(item, key, txtName->text());
        SelectNode(node);
        tvwItemBrowser_NodeClick(key);
    }
    cmdCancel_Click();
}

void frmInput::cmdUpdate_Click()
{
    const int imageId = keyImageId(SelectedKey());
    if (imageId == 0) {
        qm::MessageOK(QStringLiteral("No item"), QStringLiteral("Select an image from the tree image browser to update first"));
        cmdUpdate->setEnabledState(false);
        return;
    }
    QString replaced;
    QString copy;
    if (m_fileChosen) {
        copy = CopyCurrentPicture();
        if (copy.isEmpty())
            return;
        if (const std::optional<ImageRow> row = m_library.readImage(imageId))
            replaced = row->storedPath;
        m_currentPath = copy;
    }
    try {
        m_library.updateImage(imageId, FieldsFromInput(), replaced);
    } catch (const qm::QmError& e) {
        if (!copy.isEmpty())
            QFile::remove(copy);
        qm::MessageOK(QStringLiteral("Error"), kOpenFailed + e.description());
        return;
    }
    RebuildTree();
}

void frmInput::cmdCancel_Click()
{
    ResetInputArea(true);
    cmdAdd->show();
    SetAvailable(cmdAdd, true);
}

void frmInput::cmdDelete_Click()
{
    const QString key = SelectedKey();
    const int imageId = keyImageId(key);
    if (key.isEmpty() || imageId == 0)
        return;
    if (qm::MessageYesNo(QStringLiteral("Are you sure you want to delete the image '") + m_nodes.value(key)->text()
                             + QStringLiteral("'?"),
                         QStringLiteral("Confirm delete"), 7, 0x30)
        != 6)
        return;
    const std::optional<ImageRow> row = m_library.readImage(imageId);
    const QString stored = row ? row->storedPath : QString();
    QString error;
    const int status = m_library.deleteImage(imageId, stored, &error);
    if (status == 1)
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("could not remove image record ") + QString::number(imageId)
                                                   + QStringLiteral(" from the database - ") + error);
    else if (status == 2)
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("could not remove image file ") + stored + QStringLiteral(" - ") + error);
    RebuildTree();
}

void frmInput::cmdFit_Click()
{
    m_fit = !m_fit;
    ShowLargePicture(m_picture);
}

void frmInput::cmdClose_Click()
{
    m_unloaded = true;
    emit Unloaded();
    hide();
    deleteLater();
}

void frmInput::optAssocType_Click(int index)
{
    BringListToFront(index);
}

void frmInput::ChooseFile()
{
    const QString file = qm::DialogSeam::openFileName(this, QStringLiteral("Where is the image to be imported?"), QString(),
                                                      QStringLiteral("Image Files (*.*)"));
    if (file.isEmpty())
        return;
    cmdEnter->SetDisabledColor(false);
    cmdEnter->setEnabledState(true);
    QPixmap picture;
    qm::PictureFile outcome;
    if (!LoadPicture(file, &picture, &outcome)) {
        qm::MessageOK(QStringLiteral("Unable to load picture"),
                      outcome.status == qm::PictureFile::Status::Unreadable
                          ? QStringLiteral("The image you specified could not be loaded - check that it is a valid GIF or JPEG image file.")
                          : QStringLiteral("The image you specified could not be loaded. ") + outcome.problem());
        return;
    }
    imgThumbnail->setPixmap(picture);
    m_currentPath = QFileInfo(file).absoluteFilePath();
    m_fileChosen = true;
}

bool frmInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fraImages && event->type() == QEvent::Resize)
        applySizes();
    if ((watched == imgThumbnail || watched == lblImageAttach) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ChooseFile();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Shared steps ----

void frmInput::ResetInputArea(bool hide)
{
    if (hide)
        fraInputFrame->hide();
    txtName->setText(QStringLiteral("<unnamed image>"));
    txtNotes->clear();
    optAssocType[0]->setChecked(true);
    imgThumbnail->clear();
    BringListToFront(0);
    SetAvailable(cmdAdd, false);
    SetAvailable(cmdDelete, false);
}

void frmInput::SetAvailable(vbuFlatTextButton* button, bool available)
{
    // The drawing first: drawing a button grey leaves it clickable, so the state is set after it.
    button->SetDisabledColor(!available);
    button->setEnabledState(available);
}

QComboBox* frmInput::List(int index) const
{
    return index == 1 ? cmbAsset : index == 2 ? cmbInventory : cmbProperty;
}

void frmInput::BringListToFront(int index)
{
    m_frontList = List(index);
    m_frontList->raise();
}

void frmInput::SetAssociation(int associationType, int itemId)
{
    const int index = associationType - 1;
    for (int i = 0; i < 3; ++i)
        optAssocType[i]->setChecked(i == index);
    QComboBox* list = List(index);
    list->setCurrentIndex(FindComboItemData(list, itemId));
    BringListToFront(index);
}

ImageFields frmInput::FieldsFromInput() const
{
    ImageFields f;
    f.comments = txtNotes->text();
    f.name = txtName->text();
    for (int i = 0; i < 3; ++i) {
        if (optAssocType[i]->isChecked()) {
            f.associationType = i + 1;
            f.associationId = GetComboItemData(List(i));
        }
    }
    // Copies live in "Images": the row names a copy by its file name there; a stored value stays as it is.
    const QString folder = m_library.imagesFolder() + QLatin1Char('/');
    f.storedPath = m_currentPath.startsWith(folder) ? m_currentPath.mid(folder.size()) : m_currentPath;
    return f;
}

QString frmInput::CopyCurrentPicture()
{
    QString error;
    const QString reserved = m_library.reserveCopy(&error);
    if (reserved.isEmpty()) {
        qm::MessageOK(QStringLiteral("Error"), kOpenFailed + error);
        return QString();
    }
    if (ImageLibrary::copyFile(m_currentPath, reserved, &error) != 0) {
        qm::DialogSeam::message(this, QStringLiteral("Error"), error, {QStringLiteral("OK")}, 0, 3);
        qm::MessageOK(QStringLiteral("Error"), kOpenFailed + error);
        QFile::remove(reserved); // the empty reserved file names nothing
        m_currentPath.clear();
        return QString();
    }
    return reserved;
}

void frmInput::SelectNode(QStandardItem* node)
{
    if (!node)
        return;
    const QModelIndex index = node->index();
    tvwItemBrowser->setCurrentIndex(index);
    tvwItemBrowser->scrollTo(index);
}

QStandardItem* frmInput::AddPictureNode(QStandardItem* item, const QString& key, const QString& text)
{
    QStandardItem* node = newNode(key, text, nullptr);
    // Children stay sorted by text: the new one goes after every child that does not sort after it.
    int row = 0;
    while (row < item->rowCount() && compareText(item->child(row)->text(), text) <= 0)
        ++row;
    item->insertRow(row, node);
    m_nodes.insert(key, node);
    return node;
}

QStandardItem* frmInput::AddItemNode(const TreeNode& item, const QList<TreeNode>& pictures)
{
    const QString code = keyTypeCode(item.key);
    QStandardItem* category = m_nodes.value(code);
    const QFont bold = boldFont();
    QStandardItem* node = newNode(item.key, item.text, &bold);
    int row = 0;
    while (category && row < category->rowCount() && compareText(category->child(row)->text(), item.text) <= 0)
        ++row;
    for (const TreeNode& p : pictures) {
        QStandardItem* child = newNode(p.key, p.text, nullptr);
        m_nodes.insert(p.key, child);
        node->appendRow(child);
    }
    if (category)
        category->insertRow(row, node);
    m_nodes.insert(item.key, node);
    // The lists of the input area offer the new item too.
    const int index = associationTypeOf(code) - 1;
    if (index >= 0 && FindComboItemData(List(index), keyItemId(item.key)) < 0) {
        List(index)->addItem(item.text, keyItemId(item.key));
        optAssocType[index]->setEnabled(true);
    }
    return node;
}

bool frmInput::LoadPicture(const QString& file, QPixmap* picture, qm::PictureFile* outcome) const
{
    qm::PictureFile read = qm::ReadPictureFile(file);
    if (read.ok())
        *picture = QPixmap::fromImage(read.image);
    read.image = QImage();
    const bool ok = read.ok();
    if (outcome)
        *outcome = read;
    return ok;
}

void frmInput::ShowLargePicture(const QPixmap& picture)
{
    m_picture = picture;
    imgPicture->setScaledContents(m_fit);
    imgPicture->setPixmap(picture);
    if (m_fit)
        imgPicture->setGeometry(fraImages->rect());
    else
        imgPicture->setGeometry(QRect(QPoint(0, 0), picture.isNull() ? QSize(0, 0) : picture.size()));
}

void frmInput::ClearPictures()
{
    m_picture = QPixmap();
    imgPicture->clear();
}
