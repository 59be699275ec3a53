// Links of the analysis and projections sections (see sectionlinks.h).
#include "analysis/sectionlinks.h"

#include "controls/vbutranstextbox.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "support/modqmspecific.h"
#include "visual.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

namespace qm::analysis {

using qm::shell::frmMain;

bool ShowNewPage(const QString& formName)
{
    frmMain* main = frmMain::instance();
    if (!main)
        return false;
    QWidget* page = qm::shell::SectionFactory::createForm(formName);
    if (!page) {
        qm::shell::CommandNotAvailable(formName, main);
        return false;
    }
    // A name the form gave itself is kept; the form name is only the fallback, so the page can be
    // found by name either way.
    if (page->objectName().isEmpty())
        page->setObjectName(formName);
    main->DisplayDynamicLoadUserForm(page);
    return true;
}

void OpenRentCoverSheet()
{
    frmMain* main = frmMain::instance();
    if (!main)
        return;
    // The report page has to be brought forward first, because the next line fetches it from the
    // main window by the same name.
    main->SetUserForm(QStringLiteral("Reports"), false);
    QWidget* reports = main->UserForm(QStringLiteral("Reports"));
    if (!reports)
        return;
    QVariant result;
    // The page is known here only as a QWidget, so its methods are called by name through the
    // meta-object. The name, argument and return types must match an invokable method, or the call
    // gives false and the user is told. The direct connection runs LoadReport to its end before
    // ShowReport is called.
    if (!QMetaObject::invokeMethod(reports, "LoadReport", Qt::DirectConnection, Q_RETURN_ARG(QVariant, result),
                                   Q_ARG(QString, QStringLiteral("RentCoverSheet")))) {
        qm::shell::CommandNotAvailable(QStringLiteral("RentCoverSheet"), main);
        return;
    }
    QMetaObject::invokeMethod(reports, "ShowReport", Qt::DirectConnection);
}

QFont PageFont(double points, bool bold)
{
    return qm::formFont(points, bold);
}

namespace {
void colour(QWidget* w, long vbColour)
{
    // Works on a copy of the widget's palette, so its other colours survive.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, qm::colorFromVb(vbColour));
    w->setPalette(p);
}
} // namespace

void MakePageTitle(QWidget* label)
{
    label->setFont(PageFont(14.25, true));
    colour(label, 0x800000);
}

void MakeGroupTitle(QWidget* label, long vbColour)
{
    label->setFont(PageFont(11.25, true));
    colour(label, vbColour);
}

vbuTransTextBox* MakePageLink(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    // The parent owns the link and deletes it. No click is connected here; that is left to the
    // caller.
    auto* link = new vbuTransTextBox(parent);
    link->setObjectName(QString::fromLatin1(name));
    link->setBackStyle(0);
    link->setBackColor(static_cast<int>(qm::kFormBackColour));
    link->setForeColor(0);
    link->setAlignment(0);
    link->setCaptionFont(PageFont(8.25, true));
    link->setCaption(caption);
    link->setCursor(Qt::PointingHandCursor);
    // Links share a fixed height of 285 twips; only place and width vary.
    PlaceTwips(link, left, top, width, 285);
    return link;
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height)
{
    // Left and width use the horizontal conversion, top and height the vertical one, as the two
    // scales need not be equal.
    w->setGeometry(qm::twipsToPixelsX(left), qm::twipsToPixelsY(top), qm::twipsToPixelsX(width), qm::twipsToPixelsY(height));
}

} // namespace qm::analysis
