// CalBlob: the drawing control of one day of the month calendar. It shows the day number, the item lines and
// the state colours of the day, and reports a click anywhere on it as NewDaySelection.
#pragma once
#include <QDate>
#include <QWidget>

class QLabel;
namespace qm {
class ShapeRect;
}

namespace qm::planning {

// The colours (&HBBGGRR) of a cell: the first state that holds decides them.
struct BlobColours {
    long border = 0;
    long fill = 0;
    long dayNumber = 0;
    long items = 0;
};
BlobColours blobColours(bool selected, bool today, bool weekend, bool pastOrNextMonth);

} // namespace qm::planning

class CalBlob : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BlobID READ BlobID WRITE setBlobID)
    Q_PROPERTY(QDate BlobDate READ BlobDate WRITE setBlobDate)
    Q_PROPERTY(bool IsToday READ IsToday WRITE setIsToday)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE setIsSelected)
    Q_PROPERTY(bool IsInPast READ IsInPast WRITE setIsInPast)
    Q_PROPERTY(bool IsNextMonth READ IsNextMonth WRITE setIsNextMonth)
    Q_PROPERTY(bool IsWeekendDay READ IsWeekendDay WRITE setIsWeekendDay)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)

public:
    explicit CalBlob(QWidget* parent = nullptr);

    int BlobID() const { return m_blobId; }
    void setBlobID(int id) { m_blobId = id; }
    QDate BlobDate() const { return m_blobDate; }
    void setBlobDate(const QDate& day) { m_blobDate = day; }
    bool IsToday() const { return m_today; }
    void setIsToday(bool on);
    bool IsSelected() const { return m_selected; }
    void setIsSelected(bool on);
    bool IsInPast() const { return m_past; }
    void setIsInPast(bool on);
    bool IsNextMonth() const { return m_nextMonth; }
    void setIsNextMonth(bool on);
    // Takes effect at the next paint.
    bool IsWeekendDay() const { return m_weekend; }
    void setIsWeekendDay(bool on) { m_weekend = on; }
    int BorderWidth() const;
    void setBorderWidth(int width);

    void SetDay(const QString& text);
    void SetItems(const QString& text);
    void SetSelectedState(bool selected);
    // Appends one line (after a line break when there are lines already); the tool tip shows them all.
    void AddBlobItem(const QString& item);
    void ClearBlobItems();

    QString Items() const;
    // The colours the cell shows now.
    qm::planning::BlobColours Colours() const { return m_shown; }

signals:
    void NewDaySelection(int BlobID, const QDate& BlobDate);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColours();

    int m_blobId = 0;
    QDate m_blobDate;
    bool m_today = false;
    bool m_selected = false;
    bool m_past = false;
    bool m_nextMonth = false;
    bool m_weekend = false;
    qm::planning::BlobColours m_shown;
    qm::ShapeRect* m_border = nullptr;
    qm::ShapeRect* m_selectedMark = nullptr;
    QLabel* m_day = nullptr;
    QLabel* m_items = nullptr;
};
