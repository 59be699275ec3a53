// frmInput: the image browser's window. A tree of every property, asset and inventory item with their
// pictures, the selected picture shown large, and an input area to add, change and delete pictures. The
// data-file and file work is ImageLibrary's; this class keeps the widgets and the window's modes.
#pragma once
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "imagelibrary.h"
#include "picturefile.h"

class QComboBox;
class QKeyEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class ImageTreeModel;
class QAbstractItemModel;
class QModelIndex;
class QTreeView;
class clsADOAccess;
class vbuFlatTextButton;

class frmInput : public QWidget {
    Q_OBJECT

public:
    // The input area's modes.
    enum class Mode { Browsing, Adding, Updating };

    explicit frmInput(QWidget* parent = nullptr);
    ~frmInput() override;

    // The data-access object; set before anything else.
    clsADOAccess* mvarDBAccess = nullptr;

    // Rebuilds the whole tree in one pass (no window messages are handled while it builds) and swaps it in;
    // clears the selection and the large picture, resets and hides the input area. The window loads first.
    Q_INVOKABLE void RebuildTree();
    // Fills the three item lists now; false (after "Cannot start Image Browser") when all three are empty.
    // Otherwise each list is read when it is first used (its association chosen, the list opened or
    // focused, or the input area shown with it in front).
    Q_INVOKABLE bool RefreshDropdowns();
    // The node-click handling of the node with that key (nothing for an unknown key).
    Q_INVOKABLE void tvwItemBrowser_NodeClick(const QString& key);
    // Selects an item's node, or its first picture; an item added since the tree was built gets its node.
    // Raises qm::QmError 35601 when the data file has no such item.
    void SelectContainer(int itemId, const QString& itemType, bool autoSelectFirstImage = true);
    // Restores a minimised window and brings it to the front.
    void RestoreAndRaise();

    // "Close window" hides and unloads the window; true from then on.
    bool IsUnloaded() const { return m_unloaded; }

    // What the window shows, for its host and tests.
    Mode InputMode() const;
    QString SelectedKey() const;
    // The tree's node with that key (invalid when there is none), and the tree's model.
    QModelIndex Node(const QString& key) const;
    QAbstractItemModel* TreeModel() const;
    bool HasPicture() const;
    bool HasThumbnail() const;
    bool FitToWindow() const { return m_fit; }
    QComboBox* FrontList() const { return m_frontList; }
    QString CurrentPicturePath() const { return m_currentPath; }
    const qm::ibr::ImageLibrary& Library() const { return m_library; }

signals:
    // After "Close window", before the window goes.
    void Unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc cancels an added or changed picture's input, else closes the window as "Close window" does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void ensureLoaded();
    void applySizes();

    // Commands.
    void cmdAdd_Click();
    void cmdEnter_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdFit_Click();
    void cmdClose_Click();
    void optAssocType_Click(int index);
    void ChooseFile();

    // Steps the commands share.
    void ResetInputArea(bool hide);
    void SetAvailable(vbuFlatTextButton* button, bool available);
    void BringListToFront(int index);
    QComboBox* List(int index) const;
    void SetAssociation(int associationType, int itemId);
    // Reads list `index` (0 property, 1 asset, 2 inventory) the first time it is needed.
    void FillList(int index);
    // Enables the associations that have items; false (after "Cannot start Image Browser") when none has.
    bool OfferAssociations(const int counts[3]);
    qm::ibr::ImageFields FieldsFromInput();
    // Reserves a file in "Images" and copies the current picture into it; the copy's full path, or empty
    // after the failure messages.
    QString CopyCurrentPicture();
    void SelectNode(const QModelIndex& node);
    QModelIndex AddItemNode(const qm::ibr::TreeNode& item, const QList<qm::ibr::TreeNode>& pictures);
    // Reads a picture file into `picture`; false when it cannot be shown (why in `outcome` when given).
    bool LoadPicture(const QString& file, QPixmap* picture, qm::PictureFile* outcome = nullptr) const;
    void ShowLargePicture(const QPixmap& picture);
    void ClearPictures();

    qm::ibr::ImageLibrary m_library{nullptr};
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_fit = false;
    QString m_currentPath; // the chosen file's full path, or the shown picture's stored ImageItemPath
    bool m_fileChosen = false;

    ImageTreeModel* m_model = nullptr;
    bool m_listFilled[3] = {};

    QLabel* imgLogo = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblSubtitle = nullptr;
    vbuFlatTextButton* cmdClose = nullptr;
    vbuFlatTextButton* cmdFit = nullptr;
    QFrame* fraTree = nullptr;
    QTreeView* tvwItemBrowser = nullptr;
    QFrame* fraImages = nullptr;
    QLabel* imgPicture = nullptr;
    QPixmap m_picture;
    QFrame* fraButtons = nullptr;
    vbuFlatTextButton* cmdAdd = nullptr;
    vbuFlatTextButton* cmdDelete = nullptr;
    QFrame* fraInputFrame = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtNotes = nullptr;
    QRadioButton* optAssocType[3] = {};
    QComboBox* cmbProperty = nullptr;
    QComboBox* cmbAsset = nullptr;
    QComboBox* cmbInventory = nullptr;
    QComboBox* m_frontList = nullptr;
    QLabel* imgThumbnail = nullptr;
    QLabel* lblImageAttach = nullptr;
    vbuFlatTextButton* cmdEnter = nullptr;
    vbuFlatTextButton* cmdCancel = nullptr;
    vbuFlatTextButton* cmdUpdate = nullptr;
};
