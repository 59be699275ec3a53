// The image browser's window (see frminput.h).
#include "frminput.h"
#include "controls/windowsize.h"

#include "imagetreemodel.h"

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
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

using namespace qm::ibr;

namespace {

const QString kCaption = QStringLiteral("Quillmoor Image Browser");
const QString kOpenFailed = QStringLiteral("There was a problem opening the file. The error returned was: ");
constexpr int kKeyRole = ImageTreeModel::KeyRole;

// The smallest client area of the design.
constexpr int kMinClientWidth = 8400;
constexpr int kMinClientHeight = 4800;

// Lengths in this window are written in twips and turned into pixels here. At 96 dots per inch 15
// twips make one pixel, so the smallest client area of 8400 by 4800 comes to 560 by 320 pixels.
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
    b->setFocusPolicy(Qt::TabFocus); // reached by Tab, pressed with Return or Space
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

} // namespace

// Builds the controls without touching the database, because mvarDBAccess is set on the finished
// object. Reading starts in ensureLoaded, reached from RebuildTree or SelectContainer.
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
    qm::CentreOverMainWindow(this);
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
    m_model = new ImageTreeModel(this);
    tvwItemBrowser->setModel(m_model);
    treeLayout->addWidget(tvwItemBrowser);
    middle->addWidget(fraTree, 1);

    fraImages = new QFrame(this);
    fraImages->setObjectName(QStringLiteral("fraImages"));
    fraImages->setFrameShape(QFrame::StyledPanel);
    fraImages->installEventFilter(this);
    // Stands in no layout: ShowLargePicture and applySizes set its geometry, either the whole
    // frame or the picture's own size, in which case the frame clips what doesn't fit.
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
        // The position in the array is the association type less one: 0, 1 and 2 here stand for
        // types 1, 2 and 3 in the image rows.
        optAssocType[i] = o;
        optionRow->addWidget(o);
        // clicked comes from the user; setChecked in code doesn't emit it. SetAssociation and
        // ResetInputArea therefore bring the matching list to the front themselves.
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
        // The width comes from 16 characters and the icon, not from the longest entry, so filling
        // a list later doesn't change the layout.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(16);
        inputs->addWidget(c, 1, 2);
        // Read when first used: the keys, the wheel or the mouse reach a list that is filled.
        c->installEventFilter(this);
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
    fraInputFrame->installEventFilter(this);

    connect(cmdClose, &vbuFlatTextButton::Click, this, &frmInput::cmdClose_Click);
    connect(cmdFit, &vbuFlatTextButton::Click, this, &frmInput::cmdFit_Click);
    connect(cmdAdd, &vbuFlatTextButton::Click, this, &frmInput::cmdAdd_Click);
    connect(cmdDelete, &vbuFlatTextButton::Click, this, &frmInput::cmdDelete_Click);
    connect(cmdEnter, &vbuFlatTextButton::Click, this, &frmInput::cmdEnter_Click);
    connect(cmdCancel, &vbuFlatTextButton::Click, this, &frmInput::cmdCancel_Click);
    connect(cmdUpdate, &vbuFlatTextButton::Click, this, &frmInput::cmdUpdate_Click);
    // The view emits clicked for mouse clicks, not for a change of the current index made in code.
    // Methods that select a node and want it shown call tvwItemBrowser_NodeClick after SelectNode.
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
    // The tree's items are the lists' rows: their counts say which associations can be offered. The tree
    // reads a category's items when it is first opened, each list when it is first used.
    m_model->reload(m_library);
    const int counts[3] = {m_model->itemCount(0), m_model->itemCount(1), m_model->itemCount(2)};
    if (OfferAssociations(counts))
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
    // Clearing the flag is what makes FillList read again; without it a list read earlier would be
    // left as it is. With the three lists filled, the counts below come from them and not from the
    // tree.
    for (int i : {1, 0, 2}) {
        m_listFilled[i] = false;
        FillList(i);
    }
    const int counts[3] = {cmbProperty->count(), cmbAsset->count(), cmbInventory->count()};
    return OfferAssociations(counts);
}

// Reads one list on first use: 0 properties, 1 assets, 2 inventory. An index outside that range or
// a list already read returns without a query, so callers simply call it before they use a list.
void frmInput::FillList(int index)
{
    if (index < 0 || index > 2 || m_listFilled[index])
        return;
    m_listFilled[index] = true;
    static const char* const sql[3][3] = {{"SELECT PropertyName,PropertyID FROM tblProperties", "PropertyName", "PropertyID"},
                                          {"SELECT AssetName,AssetID FROM tblAssets", "AssetName", "AssetID"},
                                          {"SELECT Description,InventoryID FROM tblInventory", "Description", "InventoryID"}};
    FillComboFromLUT(mvarDBAccess, List(index), QString::fromLatin1(sql[index][0]), QString::fromLatin1(sql[index][1]),
                     QString::fromLatin1(sql[index][2]));
}

// Switches off the options that have nothing to offer and moves the choice on. With counts 0, 0, 4
// option 0 goes off and option 1 is checked, then option 1 goes off and option 2 is checked. False
// means there are no items of the three kinds. Nothing is switched on here; AddItemNode does that
// when an item turns up.
bool frmInput::OfferAssociations(const int counts[3])
{
    if (counts[0] == 0 && counts[1] == 0 && counts[2] == 0) {
        qm::MessageOK(QStringLiteral("Cannot start Image Browser"),
                      QStringLiteral("You must have at least one item to associate images with!\r\n"
                                     "Add an asset or property first, then return to the image browser."));
        return false;
    }
    if (counts[0] == 0) {
        optAssocType[0]->setEnabled(false);
        optAssocType[1]->setChecked(true);
    }
    if (counts[1] == 0) {
        optAssocType[1]->setEnabled(false);
        if (optAssocType[1]->isChecked())
            optAssocType[2]->setChecked(true);
    }
    if (counts[2] == 0)
        optAssocType[2]->setEnabled(false);
    return true;
}

// Used for the first showing and after an update or a deletion. The model reset drops the
// selection, so the pictures are cleared, the input area is hidden and Add and Delete, which work
// on a selected node, turn grey.
void frmInput::RebuildTree()
{
    // The first load starts the tree itself.
    const bool fresh = !m_loaded;
    // Sets m_loaded, so fresh has to be read before it. Otherwise the first call would read the
    // tree twice.
    ensureLoaded();
    ClearPictures();
    ResetInputArea(true);
    // The tree starts again at once (a model reset); a category is read whole when it is next opened, so
    // nothing acts on a half-built tree.
    if (!fresh)
        m_model->reload(m_library);
    tvwItemBrowser->setEnabled(true);
}

QModelIndex frmInput::Node(const QString& key) const
{
    return m_model->indexOfKey(key);
}

QAbstractItemModel* frmInput::TreeModel() const
{
    return m_model;
}

// Brings the buttons, the input area and the pictures in line with a key. The colons tell the
// level: a picture's key has two, an item's key such as PROP:12 has one. Below two the input area
// is hidden and no row is read. For a picture the row fills the fields, then its file is shown
// large and as thumbnail. A key the tree doesn't know changes nothing.
void frmInput::tvwItemBrowser_NodeClick(const QString& key)
{
    if (!Node(key).isValid())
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
    // A stored picture is showing, not a new choice. The flag is cleared so that cmdUpdate_Click
    // keeps the file unless ChooseFile sets it again.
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
    // Guards the index arithmetic of SetAssociation, which works with the type less one; a type
    // outside 1 to 3 leaves the options and lists as they were.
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

// Works on a window that hasn't loaded yet as well, through ensureLoaded. Type and id make the
// key, so PROP and 12 look up PROP:12. A missing node is looked for in the database before the
// call fails; by then the pictures on view have been cleared.
void frmInput::SelectContainer(int itemId, const QString& itemType, bool autoSelectFirstImage)
{
    ensureLoaded();
    const QString key = itemType + QLatin1Char(':') + QString::number(itemId);
    ClearPictures();
    imgThumbnail->clear();
    QModelIndex node = Node(key);
    if (!node.isValid()) {
        // An item added since the tree was built gets its node (and its pictures) now.
        QList<TreeNode> pictures;
        const std::optional<TreeNode> item = m_library.readItem(itemType, itemId, &pictures);
        // RaiseError throws, so the dereference below runs with an item in hand.
        if (!item)
            qm::RaiseError(35601, QStringLiteral("Element not found"), QStringLiteral("SelectContainer"));
        node = AddItemNode(*item, pictures);
    }
    // An item without pictures, or a call with autoSelectFirstImage false, selects the item
    // itself.
    const QModelIndex target = m_model->rowCount(node) > 0 && autoSelectFirstImage ? m_model->index(0, 0, node) : node;
    SelectNode(target);
    tvwItemBrowser->expand(node);
    tvwItemBrowser_NodeClick(target.data(kKeyRole).toString());
}

void frmInput::RestoreAndRaise()
{
    // Removes just the minimised bit, so a window that was maximised before comes back maximised.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// The mode isn't stored but read from what is hidden, so code that shows or hides fraInputFrame or
// cmdUpdate changes it. isHidden tells the widget's own state, so the answer holds even while the
// window itself isn't visible, where isVisible would say no.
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
    // From a picture the selection moves up to its item, so the key read below and the one
    // cmdEnter_Click reads later name the item the new picture is for.
    const QModelIndex node = Node(SelectedKey());
    if (node.isValid() && keyColons(SelectedKey()) == 2)
        SelectNode(node.parent());
    // The tree is off while ChooseFile has its dialog open, which keeps the user from moving the
    // selection until the input area is filled.
    tvwItemBrowser->setEnabled(false);
    // Comes before show(), because it hides the input area, and before SetAssociation, because it
    // puts the option back to 0. The path and the flag below aren't part of the reset, so they are
    // cleared here.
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
    // A cancelled dialog or an unreadable file leaves m_currentPath empty and the input area open;
    // cmdEnter_Click then asks for a file again.
    ChooseFile();
    txtNotes->setText(QStringLiteral("Added ") + DateToStr(qm::Clock::today().startOfDay())
                      + QLatin1Char(' ') + qm::Clock::now().toString(QStringLiteral("hh:mm")));
    txtName->selectAll();
    txtName->setFocus();
    tvwItemBrowser->setEnabled(true);
}

// Stores the new picture in three steps: copy the file, add the row, add the node. When the copy
// or the row fails, the copy is removed and the input area stays open. The node is inserted
// without a rebuild, so the tree keeps its open branches.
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
    // FieldsFromInput takes the path from m_currentPath, so the row names the copy and not the
    // file the user picked.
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
    const QModelIndex item = Node(parentKey);
    if (item.isValid()) {
        const QModelIndex node = m_model->insertPicture(item, TreeEntry{imageId, txtName->text()});
        SelectNode(node);
        tvwItemBrowser_NodeClick(node.data(kKeyRole).toString());
    }
    // tvwItemBrowser_NodeClick opened the input area again for the new node; this closes it, while
    // the large picture stays on view.
    cmdCancel_Click();
}

// Writes the input area over the selected picture's row. A new file is copied first, and the path
// it replaces is passed to updateImage; with no new file that path stays empty. If the row can't
// be written the new copy is removed. The tree is rebuilt at the end because the name and the
// association may have changed.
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

// Also the last step of cmdEnter_Click. ResetInputArea greys Add, so making it available has to
// come after.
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
    if (qm::MessageYesNo(QStringLiteral("Are you sure you want to delete the image '") + Node(key).data().toString()
                             + QStringLiteral("'?"),
                         QStringLiteral("Confirm delete"), 7, 0x30)
        != 6)
        return;
    // The file path comes from the row, so it must be read before deleteImage removes that row. A
    // row that can't be found gives an empty path.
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

// The flag is set before the signal, so a receiver finds the window already marked as unloaded. It
// uses deleteLater and not delete, because the call comes from a button's signal or a key event of
// this window, which is still on the stack.
void frmInput::cmdClose_Click()
{
    m_unloaded = true;
    emit Unloaded();
    hide();
    deleteLater();
}

void frmInput::optAssocType_Click(int index)
{
    FillList(index);
    BringListToFront(index);
}

// Asks for a file and previews it; nothing is copied until Enter or Update. Cancelling, or a file
// that can't be loaded, leaves m_currentPath and m_fileChosen as they were, so an earlier choice
// stays in force. On success the flag tells cmdUpdate_Click that there is a new file to copy.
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

void frmInput::keyPressEvent(QKeyEvent* event)
{
    // The first Escape with the input area open cancels and hides it, a second one closes the
    // window. With a modifier held the key goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (InputMode() != Mode::Browsing)
            cmdCancel_Click();
        else
            cmdClose_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Fills lists and sizes the picture before the watched widget handles its event. Those branches
// don't consume it, so a list that gets its first key, click or wheel step is filled and then
// reacts as usual. A left click on the thumbnail or its label is the exception: it returns true
// and goes no further.
bool frmInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fraImages && event->type() == QEvent::Resize)
        applySizes();
    if (watched == fraInputFrame && event->type() == QEvent::Show)
        FillList(m_frontList == cmbAsset ? 1 : m_frontList == cmbInventory ? 2 : 0);
    if (watched == cmbProperty || watched == cmbAsset || watched == cmbInventory) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            FillList(watched == cmbAsset ? 1 : watched == cmbInventory ? 2 : 0);
            break;
        default:
            break;
        }
    }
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
    // The reset leaves m_currentPath, m_fileChosen and the large picture alone; callers that need
    // those cleared do it themselves.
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

// Shows an association as stored: type 2 becomes index 1, the asset option and list. FillList must
// run before the search, or a list not read yet would lack the item. An id that isn't found gives
// a negative index, which leaves the list with no selection.
void frmInput::SetAssociation(int associationType, int itemId)
{
    const int index = associationType - 1;
    for (int i = 0; i < 3; ++i)
        optAssocType[i]->setChecked(i == index);
    FillList(index);
    QComboBox* list = List(index);
    list->setCurrentIndex(FindComboItemData(list, itemId));
    BringListToFront(index);
}

// Gathers the row's values for both addImage and updateImage. The checked option gives the type,
// index plus one, and its list gives the id; FillList comes first so the list has rows to read.
ImageFields frmInput::FieldsFromInput()
{
    ImageFields f;
    f.comments = txtNotes->text();
    f.name = txtName->text();
    for (int i = 0; i < 3; ++i) {
        if (optAssocType[i]->isChecked()) {
            FillList(i);
            f.associationType = i + 1;
            f.associationId = GetComboItemData(List(i));
        }
    }
    // Copies live in "Images": the row names a copy by its file name there; a stored value stays as it is.
    const QString folder = m_library.imagesFolder() + QLatin1Char('/');
    // With the folder D:/Q/Images the prefix has 12 characters, so D:/Q/Images/a.png is stored as
    // a.png. The slash in the prefix keeps a folder such as D:/Q/ImagesOld from matching.
    f.storedPath = m_currentPath.startsWith(folder) ? m_currentPath.mid(folder.size()) : m_currentPath;
    return f;
}

// Returns the path of the copy, or an empty string after the user has been told why. The name is
// reserved first, as an empty file, then filled by copyFile, where 0 means success. On a failed
// copy m_currentPath is cleared, so Enter asks for a file again.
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

void frmInput::SelectNode(const QModelIndex& node)
{
    if (!node.isValid())
        return;
    tvwItemBrowser->setCurrentIndex(node);
    tvwItemBrowser->scrollTo(node);
}

// Puts an item found in the database into the loaded tree and the input area. The type code must
// be one that associationTypeOf knows, since the index made from it goes straight into
// m_listFilled and optAssocType.
QModelIndex frmInput::AddItemNode(const TreeNode& item, const QList<TreeNode>& pictures)
{
    const QString code = keyTypeCode(item.key);
    const int index = associationTypeOf(code) - 1;
    const int itemId = keyItemId(item.key);
    QList<TreeEntry> entries;
    entries.reserve(pictures.size());
    for (const TreeNode& p : pictures)
        entries.push_back(TreeEntry{keyImageId(p.key), p.text});
    const QModelIndex node = m_model->insertItem(index, TreeEntry{itemId, item.text}, entries);
    // The lists of the input area offer the new item too (a list not read yet reads it with the rest).
    if (m_listFilled[index] && FindComboItemData(List(index), itemId) < 0)
        List(index)->addItem(item.text, itemId);
    // OfferAssociations may have switched this option off while there were no items of its kind.
    optAssocType[index]->setEnabled(true);
    return node;
}

// On failure the caller's picture keeps its old value. outcome may be null, picture may not.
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

// Remembers the picture so cmdFit_Click can draw it again without reading the file. Fitted, it is
// stretched to the whole area without keeping its proportions: 1600 by 1200 in an area of 800 by
// 800 is drawn 800 by 800. Otherwise it keeps its size at the top left and the frame cuts off the
// rest.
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

// Both go together: if m_picture stayed, the next cmdFit_Click would bring the old picture back.
void frmInput::ClearPictures()
{
    m_picture = QPixmap();
    imgPicture->clear();
}
