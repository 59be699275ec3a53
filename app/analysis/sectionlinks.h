// What the links of the analysis and projections pages and of the home and welcome side bars do: open a new
// calculator or planner page by its form name, or the rent cover worksheet on the report page.
#pragma once
#include <QString>

class QFont;
class QWidget;
class vbuTransTextBox;

namespace qm::analysis {

// Creates a new page of that form name and hands it to the main window, which shows it where the section
// page stood (the side bar stays). A form that no section offers tells the user that the command is not
// available. False when nothing was shown.
bool ShowNewPage(const QString& formName);

// The rent cover worksheet: the report page comes forward (the side bar stays), loads the plug-in
// "RentCoverSheet" and shows it.
void OpenRentCoverSheet();

// The pages' look: a page title (Tahoma 14.25 bold, &H00800000&), a group title (Tahoma 11.25 bold in the
// colour given) and a link (black bold Tahoma 8.25 on the page's colour, left-aligned). Places are in twips.
QFont PageFont(double points, bool bold);
void MakePageTitle(QWidget* label);
void MakeGroupTitle(QWidget* label, long colour);
vbuTransTextBox* MakePageLink(QWidget* parent, const char* name, const QString& caption, int left, int top, int width);
void PlaceTwips(QWidget* w, int left, int top, int width, int height);

} // namespace qm::analysis
