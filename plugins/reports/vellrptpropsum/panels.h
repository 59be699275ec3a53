// The five panels of the property summary, each showing one side of a property: its value history with a
// chart and projection (usrHProj), its physical details and picture (usrPhysical), its tenancy (usrTen), its
// journal of the last year (usrJour) and its loans with the owner's equity (usrFinance). Each panel's Refresh
// first clears what it showed, so nothing of a previous property stays; the summary places and calls them.
#pragma once
#include <QRectF>
#include <QWidget>
#include <tuple>
#include <vector>

class QLabel;
class QTreeView;
class clsADOAccess;
class clsExchangeRates;

namespace qm {
class QmChart;
}

namespace qm::reports {
class ReportRowModel;
}

namespace qm::reports::propsum {

// What the panels share: the background, the title bar lblObjectTitle, the separator Line1, and children
// placed at their design places in twips (the panel's width follows the summary's; a label sized to its text
// grows with it).
class SummaryPanel : public QWidget {
    Q_OBJECT
public:
    SummaryPanel(QWidget* parent, const QString& name, const QString& title, double designHeightTwips);

    QLabel* lblObjectTitle() const { return m_title; }
    // Places the children for the panel's width (also after captions change).
    void Relayout();

protected:
    // A label at (left, top) twips: sized to its text unless `widthTwips` is given.
    QLabel* AddLabel(const char* name, const QString& text, double left, double top, bool bold, double widthTwips = -1,
                     double heightTwips = 195);
    // A child at its design rectangle; with `stretch` its right edge keeps its distance from the panel's.
    void Place(QWidget* child, const QRectF& twips, bool stretch);
    // A list in report view over a ReportRowModel, its columns given as key, title and width in twips.
    QTreeView* AddList(const char* name, ReportRowModel*& model, const std::vector<std::tuple<QString, QString, double>>& columns,
                       const QRectF& twips);

    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        QWidget* widget;
        QRectF twips;
        bool stretch;
        bool autoSize;
    };
    std::vector<Placed> m_placed;
    QLabel* m_title = nullptr;
    double m_designHeight = 0;
};

class usrHProj : public SummaryPanel {
    Q_OBJECT
public:
    explicit usrHProj(QWidget* parent = nullptr);
    // Fills the panel for property PropID; amounts in the report currency defCurrency. Raises on failure.
    void Refresh(clsADOAccess& db, clsExchangeRates* ExRate, int defCurrency, int PropID);

    qm::QmChart* chtPrice() const { return m_chart; }

private:
    QLabel* m_originalPrice;
    QLabel* m_costBaseSpend;
    QLabel* m_currentValue;
    QLabel* m_capitalGain;
    QLabel* m_noData;
    qm::QmChart* m_chart;
    clsExchangeRates* m_rates = nullptr;
    int m_currency = 0;
};

class usrPhysical : public SummaryPanel {
    Q_OBJECT
public:
    explicit usrPhysical(QWidget* parent = nullptr);
    // Fills the panel for property PropID. Raises when the property's row cannot be read.
    void Refresh(clsADOAccess& db, int PropID);

private:
    QList<QLabel*> m_address;
    QLabel* m_owner;
    QLabel* m_type;
    QLabel* m_condition;
    QLabel* m_garden;
    QLabel* m_lease;
    QLabel* m_beds;
    QLabel* m_picture;
    QLabel* m_noPicture;
};

class usrTen : public SummaryPanel {
    Q_OBJECT
public:
    explicit usrTen(QWidget* parent = nullptr);
    void Refresh(clsADOAccess& db, clsExchangeRates* ExRate, int defCurrency, int PropID);

private:
    QLabel* m_tenant;
    QLabel* m_start;
    QLabel* m_expires;
    QLabel* m_income;
    QTreeView* m_list;
    ReportRowModel* m_rows = nullptr;
};

class usrJour : public SummaryPanel {
    Q_OBJECT
public:
    explicit usrJour(QWidget* parent = nullptr);
    // The entries stamped after midnight at the start of the same day a year ago.
    void Refresh(clsADOAccess& db, clsExchangeRates* ExRate, int defCurrency, int PropID);

private:
    QTreeView* m_list;
    ReportRowModel* m_rows = nullptr;
};

class usrFinance : public SummaryPanel {
    Q_OBJECT
public:
    explicit usrFinance(QWidget* parent = nullptr);
    void Refresh(clsADOAccess& db, clsExchangeRates* ExRate, int defCurrency, int PropID);

private:
    QLabel* m_count;
    QLabel* m_equity;
    QTreeView* m_list;
    ReportRowModel* m_rows = nullptr;
};

} // namespace qm::reports::propsum
