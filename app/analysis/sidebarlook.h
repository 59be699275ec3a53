// The look of the side bars drawn in twips: a stretched backdrop with a single border, section headers (white
// bold text on &H00FF8080& over a line of that colour, reaching the right edge) and right-aligned links that
// end 150 twips short of the right edge. Links are the side bar's lblSideBarActions, in index order.
#pragma once
#include "sections/sectionpage.h"

#include <QList>
#include <QString>

class QLabel;
class QResizeEvent;
class QWidget;

namespace qm::sidebar {

// The picture that fills the side bar (imgBackDrop) in the side bar's colour.
QLabel* MakeBackdrop(qm::shell::NavBarForm* bar, long colour);
// A section header at a top in twips; `index` >= 0 makes it a member of the named control array.
QLabel* MakeSectionHeader(qm::shell::NavBarForm* bar, const QString& name, int index, const QString& caption, int topTwips);
// The next action link, placed at a top in twips.
QLabel* AddPlacedLink(qm::shell::NavBarForm* bar, const QString& caption, int topTwips);
// The side bar's design width (2205 twips; the main window widens it when a link needs more) and its height
// in twips.
void SizeSideBar(qm::shell::NavBarForm* bar, int heightTwips);
// Places the backdrop, headers and links for the side bar's present size.
void LayOutPlacedBar(qm::shell::NavBarForm* bar, QWidget* backdrop, const QList<QWidget*>& headers);

// A side bar of this look: it keeps its backdrop and section headers and lays them out at every resize.
class PlacedSideBar : public qm::shell::NavBarForm {
public:
    using qm::shell::NavBarForm::NavBarForm;

    // The widest link with its gap to the right edge and a gap on the left, or the widest header.
    int NeededWidth() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

    QWidget* m_backdrop = nullptr;
    QList<QWidget*> m_sections;
};

} // namespace qm::sidebar
