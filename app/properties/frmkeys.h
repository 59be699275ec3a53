// frmKeys: the keys of one property, one key at a time, on a connection of its own to the open data file.
// KeyList is the record source the dialog's fields are bound to (the rows of tblKeys of the property, read
// with one statement, written back by KeyID with bound values); the dialog keeps a current position in it
// (-1: before the first row, as after deleting the first key) and shows "n of m" in its navigator.
//
// Seam (kind "frmKeys", extra "form" = the dialog): a cancelled answer presses Close; a text answer presses
// the button of that object name; a map sets the named inputs (texts; "chkTickItem" a bool) and then presses
// the button named by its "press" entry. The seam is asked again until the dialog has closed.
//
// The alarm code is shown masked unless "Show" beside it is ticked; it is never logged or printed.
#pragma once
#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class clsADOAccess;
class vbuFlatTextButton;

namespace qm::properties {

struct KeyRecord {
    int keyId = 0;
    QString number;   // KeyNumber
    QString type;     // KeyType
    QString serial;   // KeySerial
    QString alarm;    // AlarmCode
    QString location; // PresentLocation
    bool out = false; // KeyOut
    QString notes;    // Notes
};

class KeyList {
public:
    KeyList();
    ~KeyList();
    // Opens the data file (full path) with the data-file password and reads the property's keys. Raises
    // qm::QmError when the file cannot be opened or read.
    void open(const QString& fullPath, int propertyId);
    void reload();
    int count() const { return int(m_rows.size()); }
    const KeyRecord& at(int row) const { return m_rows.at(row); }
    // Writes a new key of the property and reads the rows again; its row. Raises qm::QmError.
    int insert(const KeyRecord& record);
    // Writes the row's fields back. Raises qm::QmError.
    void update(int row, const KeyRecord& record);
    // Deletes the row's key. Raises qm::QmError.
    void remove(int row);

private:
    std::unique_ptr<clsADOAccess> m_db;
    int m_propertyId = 0;
    QList<KeyRecord> m_rows;
};

} // namespace qm::properties

class frmKeys : public QDialog {
    Q_OBJECT
public:
    explicit frmKeys(QWidget* parent = nullptr);
    ~frmKeys() override;

    // Shows the keys of the property modally; returns when the dialog closes.
    Q_INVOKABLE void Display(const QString& dbFullPath, int PropertyID, const QString& PropertyName);

    // The buttons and the navigator.
    void cmdAdd_Click();
    void cmdAddRecordOK_Click();
    void cmdAddRecordCancel_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void vbuFlatTextButtonClose_Click();
    // Moves to a row (clamped); unsaved typing on the shown row is asked about first.
    void MoveTo(int row);

    // What the dialog shows, for tests.
    QString PositionText() const;
    int CurrentRow() const { return m_current; }
    bool Changed() const { return m_changed; }
    bool Adding() const { return m_adding; }
    bool IsClosed() const { return m_closed; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void EnableKeyInputs(bool Enabled);
    void ShowRecordPosition();
    void showRow();
    qm::properties::KeyRecord readInputs() const;
    void setSaveEnabled(bool enabled);
    void setDeleteEnabled(bool enabled);
    bool askToSave();
    void fail(const QString& where, const QString& description);
    void finish();
    void applyAnswer(const QVariant& answer);
    void onTyped();

    qm::properties::KeyList m_keys;
    int m_propertyId = 0;
    int m_current = -1;
    bool m_changed = false;
    bool m_adding = false;
    bool m_closed = false;
    bool m_loading = false;

    QLineEdit* m_item[5] = {};
    QComboBox* txtInputItemCombo = nullptr;
    QCheckBox* chkTickItem = nullptr;
    QCheckBox* chkShowAlarmCode = nullptr;
    QPlainTextEdit* m_notes = nullptr; // txtInputItem(3)
    QLineEdit* txtPropID = nullptr;
    QFrame* fraCommands = nullptr;
    QFrame* fraDuringEditCommands = nullptr;
    vbuFlatTextButton* cmdUpdate = nullptr;
    vbuFlatTextButton* cmdAdd = nullptr;
    vbuFlatTextButton* cmdDelete = nullptr;
    vbuFlatTextButton* cmdAddRecordCancel = nullptr;
    vbuFlatTextButton* cmdAddRecordOK = nullptr;
    vbuFlatTextButton* vbuFlatTextButtonClose = nullptr;
    QWidget* DataConnector = nullptr;
    QLabel* m_position = nullptr;
};
