// Side bars drawn in twips (see sidebarlook.h).
#include "analysis/sidebarlook.h"

#include "sections/sectionpage.h"
#include "visual.h"

#include <QFrame>
#include <QLabel>

namespace qm::sidebar {

namespace {
const char* const kTop = "qmTopTwips";
constexpr int kHeaderHeightTwips = 255;
constexpr int kLinkGapTwips = 150;
} // namespace

QLabel* MakeBackdrop(qm::shell::NavBarForm* bar, long colour)
{
    QLabel* backdrop = bar->AddBackdrop();
    backdrop->setScaledContents(true);
    backdrop->setFrameShape(QFrame::Box);
    backdrop->setAutoFillBackground(true);
    QPalette p = backdrop->palette();
    p.setColor(QPalette::Window, qm::colorFromVb(colour));
    backdrop->setPalette(p);
    return backdrop;
}

QLabel* MakeSectionHeader(qm::shell::NavBarForm* bar, const QString& name, int index, const QString& caption, int topTwips)
{
    // The band and its line share the header's colour.
    QLabel* header = bar->AddHeading(caption, 0xFF8080);
    header->setObjectName(name);
    if (index >= 0)
        header->setProperty("Index", index);
    header->setProperty(kTop, topTwips);
    header->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return header;
}

QLabel* AddPlacedLink(qm::shell::NavBarForm* bar, const QString& caption, int topTwips)
{
    QLabel* link = bar->AddActionLink(caption);
    link->setProperty("Index", int(bar->lblSideBarActions().size()) - 1);
    link->setProperty(kTop, topTwips);
    link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return link;
}

void SizeSideBar(qm::shell::NavBarForm* bar, int heightTwips)
{
    bar->setFixedWidth(qm::twipsToPixelsX(2205));
    bar->resize(bar->width(), qm::twipsToPixelsY(heightTwips));
}

void LayOutPlacedBar(qm::shell::NavBarForm* bar, QWidget* backdrop, const QList<QWidget*>& headers)
{
    const int w = bar->width();
    if (backdrop) {
        backdrop->setGeometry(0, 0, w, bar->height());
        backdrop->lower();
    }
    for (QWidget* header : headers)
        header->setGeometry(0, qm::twipsToPixelsY(header->property(kTop).toInt()), w, qm::twipsToPixelsY(kHeaderHeightTwips));
    const int right = w - qm::twipsToPixelsX(kLinkGapTwips);
    for (QLabel* link : bar->lblSideBarActions()) {
        const QVariant top = link->property(kTop);
        if (!top.isValid())
            continue;
        link->adjustSize();
        const int lw = qMin(link->width(), right);
        link->setGeometry(right - lw, qm::twipsToPixelsY(top.toInt()), lw, link->height());
    }
}

void PlacedSideBar::resizeEvent(QResizeEvent* event)
{
    NavBarForm::resizeEvent(event);
    LayOutPlacedBar(this, m_backdrop, m_sections);
}

} // namespace qm::sidebar
