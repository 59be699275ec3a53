// clsibr ("qm_ibr.clsibr"): the image browser component. The main program keeps one object, sets DBAccess,
// and calls Display for a property, asset or inventory item; while the window is open it calls
// SelectContainer on the same object; at exit, Shutdown. Members are called by name (Q_PROPERTY and
// Q_INVOKABLE); failures throw qm::QmError.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class frmInput;

class clsibr : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* DBAccess READ DBAccess WRITE setDBAccess)
    // Stored values kept for callers that set them; they change nothing in the browser.
    Q_PROPERTY(QString ItemToBeRefreshed READ ItemToBeRefreshed WRITE setItemToBeRefreshed)
    Q_PROPERTY(double TotalValueDepreciated READ TotalValueDepreciated)
    Q_PROPERTY(int ItemsReducedToZeroValue READ ItemsReducedToZeroValue)
    Q_PROPERTY(int ItemsDepreciated READ ItemsDepreciated WRITE setItemsDepreciated)
    Q_PROPERTY(QString DatabasePath READ DatabasePath WRITE setDatabasePath)
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)

public:
    explicit clsibr(QObject* parent = nullptr);
    // Deleting the object deletes its window.
    ~clsibr() override;

    QObject* DBAccess() const { return m_db; }
    void setDBAccess(QObject* db) { m_db = db; }
    QString ItemToBeRefreshed() const { return m_itemToBeRefreshed; }
    void setItemToBeRefreshed(const QString& v) { m_itemToBeRefreshed = v; }
    double TotalValueDepreciated() const { return 0; }
    int ItemsReducedToZeroValue() const { return 0; }
    int ItemsDepreciated() const { return m_itemsDepreciated; }
    void setItemsDepreciated(int v) { m_itemsDepreciated = v; }
    QString DatabasePath() const { return m_databasePath; }
    void setDatabasePath(const QString& v) { m_databasePath = v; }
    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& v) { m_databaseName = v; }

    // Opens a new browser window (replacing the one this object showed), builds its tree and shows it;
    // with LinkID > 0 selects that item (LinkType "PROP", "ASSE" or "INVE") or its first picture. 0.
    Q_INVOKABLE int Display(int LinkID = 0, const QString& LinkType = QString());
    // Hides the window and lets it go. Raises when this object never showed one.
    Q_INVOKABLE void Shutdown();
    // Selects an item, or its first picture, in the open window, and restores and raises the window.
    // Raises when the data file has no such item or no window is open.
    Q_INVOKABLE void SelectContainer(int ItemID, const QString& ItemType, bool AutoSelectFirstImage = true);
    // Changes nothing.
    Q_INVOKABLE void SelectImage(int ImageID);
    // True while the window is loaded (minimised too).
    Q_INVOKABLE bool IsWindowOpen() const;

    // The window of the last Display while it is loaded.
    frmInput* Window() const;

private:
    QPointer<QObject> m_db;
    QPointer<frmInput> m_window;
    QString m_itemToBeRefreshed;
    int m_itemsDepreciated = 0;
    QString m_databasePath;
    QString m_databaseName;
};
