// The asset register's side bar (see frmnavbarassets.h).
#include "frmnavbarassets.h"

#include "dialogseam.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "qmglobal.h"
#include "sections/sectionfactory.h"
#include "support/sidebarlinks.h"
#include "visual.h"

#include <QLabel>
#include <QVBoxLayout>
#include <vector>

QM_REGISTER_NAVBAR("Properties and Assets", frmNavbarAssets)

using qm::shell::frmMain;

namespace {

const QString kSection = QStringLiteral("Properties and Assets");

const char* const kActions[14] = {"Add new asset",        "Delete asset",         "View transactions",   "Revalue single asset",
                                  "View price history",   "Add asset wizard",     "Add agreement wizard", "Go to overview screen",
                                  "Revalue by region",    "Log maintenance",      "Enter rent payment",   "Maintenance report",
                                  "Tenant property match", "Revalue portfolio"};
const char* const kViews[3] = {"Print", "Arrange by value", "Arrange by type"};

QLabel* heading(QWidget* parent, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, qm::colorFromVb(0xFF8080));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

} // namespace

frmNavbarAssets::frmNavbarAssets(QWidget* parent) : NavBarForm(kSection, parent)
{
    setObjectName(QStringLiteral("frmNavbarAssets"));
    setFixedWidth(qm::twipsToPixelsX(2205));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(0xB4A396));
    setPalette(pal);

    // The arrays are made in index order; the bar shows them in its own order.
    for (const char* caption : kViews)
        AddViewLink(QString::fromLatin1(caption));
    for (const char* caption : kActions)
        AddActionLink(QString::fromLatin1(caption));
    for (int bold : {0, 2}) {
        QFont f = lblSideBarActions()[bold]->font();
        f.setBold(true);
        lblSideBarActions()[bold]->setFont(f);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    auto views = lblSideBarViewActions();
    views[0]->hide();
    for (int v : {1, 0, 2})
        layout->addWidget(views[v]);
    const std::pair<const char*, std::vector<int>> groups[] = {
        {"Basic Entry ", {0, 1}}, {"Common tasks ", {2, 10, 9, 12}}, {"Valuation ", {3, 13, 8, 4}}, {"Related links ", {5, 6, 11}}};
    for (const auto& [caption, links] : groups) {
        layout->addSpacing(8);
        layout->addWidget(heading(this, QString::fromLatin1(caption)));
        for (int i : links)
            layout->addWidget(lblSideBarActions()[i]);
    }
    layout->addWidget(lblSideBarActions()[7]);
    lblSideBarActions()[7]->hide();
    layout->addStretch(1);

    qm::shell::SetLinkEnabled(lblSideBarActions()[3], 0);
    qm::shell::SetLinkEnabled(lblSideBarActions()[7], 0);
}

QWidget* frmNavbarAssets::registerPage() const
{
    frmMain* main = frmMain::instance();
    return main ? main->UserForm(kSection) : nullptr;
}

void frmNavbarAssets::lblSideBarActions_Click(int Index)
{
    QWidget* page = registerPage();
    if (Index == 0) {
        if (page)
            QMetaObject::invokeMethod(page, "PrepareForAdd");
        return;
    }
    // The other actions belong to the register's commands, wizards and services.
    LogError(0, QStringLiteral("The side-bar action %1 of the asset register is not available in this version").arg(Index));
    qm::DialogSeam::message(this, qm::kProductTitle, QStringLiteral("This command is not available in this version."),
                            {QStringLiteral("OK")}, 0, 1);
}

void frmNavbarAssets::lblSideBarViewActions_Click(int Index)
{
    QWidget* page = registerPage();
    if (!page)
        return;
    if (Index == 0)
        QMetaObject::invokeMethod(page, "PrintUserForm");
    else if (Index == 1)
        QMetaObject::invokeMethod(page, "SortProperties", Q_ARG(QString, QStringLiteral("CURRENTVALUE")));
    else if (Index == 2)
        QMetaObject::invokeMethod(page, "SortProperties", Q_ARG(QString, QStringLiteral("TYPE")));
}
