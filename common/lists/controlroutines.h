// Routines over a form's controls: the form's control order, a control's text, finding, clearing, colouring
// and selecting controls, topmost windows and the help viewer.
//
// A form's controls are its named descendant widgets in the order the form created them (depth first);
// the walk goes into plain containers (frames, group boxes, tab pages, scroll areas) and never into the
// inner parts of a control such as a combo box's edit field. A control of a control array carries its
// index as the dynamic property "Index".
#pragma once
#include <QList>
#include <QString>

class QWidget;

// The controls of frm in the form's control order.
QList<QWidget*> FormControls(const QWidget* frm);
// The container a control sits in: its nearest named ancestor (layout holders are passed over); null when
// the control sits directly on an unnamed top level.
QWidget* ControlContainer(const QWidget* ctl);

// Reads a control's text; false when the control has no text (labels, buttons, check boxes, pictures).
bool ControlText(const QWidget* ctl, QString& text);
// Writes a control's text; false when the control has no text or refuses it (a drop-down list).
bool SetControlText(QWidget* ctl, const QString& text);

// The first control of frm named controlName whose array index equals index (-1: any index; a control that
// belongs to no control array matches any index); null when none.
QWidget* FindControl(const QString& controlName, const QWidget* frm, int index = -1);
// True when a loaded form carries that name (case counts).
bool IsFormLoaded(const QString& formName);
// Empties the text of every control of frm whose name does not begin with "txtFilter" or "cmbFilter".
void ClearNonFilterControls(QWidget* frm);
// Sets a control's background, then its foreground colour (&HBBGGRR or &H800000xx system colours).
void SetControlColours(QWidget* ctl, long foreColour, long backColour);
// Focuses the control and selects its whole text, so typing replaces it.
void SelectAllText(QWidget* ctl);
// Brings forward every tab and stacked page that holds ctl (inner tabs too), so that it shows, and gives it
// the focus.
void FocusControl(QWidget* ctl);
// Gives the focus (as Tab does) to the first input inside area that Tab reaches, in the window's Tab order;
// false when area holds none.
bool FocusFirstInput(QWidget* area);
// Keeps a window above all others, or lets it go back; position and size unchanged.
void SetTopmost(QWidget* window, bool onTop);
// Opens a page of the help in the desktop's browser. The help is a folder of HTML pages: helpFile names that
// folder, or a file whose name without its extension is the folder beside it. A page outside the folder is
// never opened; a missing page, and a desktop without a program for it, are said in a message.
void ShowHelpTopic(const QString& helpFile, const QString& topic);
