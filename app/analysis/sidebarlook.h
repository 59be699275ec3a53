// The look of the side bars drawn in twips: a stretched backdrop with a single border, section headers (white
// bold text on &H00FF8080& over a line of that colour, reaching the right edge) and right-aligned links that
// end 150 twips short of the right edge. Links are the side bar's lblSideBarActions, in index order.
#pragma once
#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace qm::shell {
class NavBarForm;
}

namespace qm::sidebar {

// The picture that fills the side bar (imgBackDrop) in the side bar's colour.
QLabel* MakeBackdrop(qm::shell::NavBarForm* bar, long colour);
// A section header at a top in twips; `index` >= 0 makes it a member of the named control array.
QLabel* MakeSectionHeader(qm::shell::NavBarForm* bar, const QString& name, int index, const QString& caption, int topTwips);
// The next action link, placed at a top in twips.
QLabel* AddPlacedLink(qm::shell::NavBarForm* bar, const QString& caption, int topTwips);
// The side bar's fixed width (2205 twips) and its height in twips.
void SizeSideBar(qm::shell::NavBarForm* bar, int heightTwips);
// Places the backdrop, headers and links for the side bar's present size.
void LayOutPlacedBar(qm::shell::NavBarForm* bar, QWidget* backdrop, const QList<QWidget*>& headers);

} // namespace qm::sidebar
