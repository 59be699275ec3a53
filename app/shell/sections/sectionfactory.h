// Where each section registers its page, side bar and the windows the main window opens by name
// (wizards, the welcome page, tools). A key nobody registered gets the plain placeholder, so the main window
// always has all thirteen sections; each section's own folder replaces its placeholder with
//     QM_REGISTER_SECTION_PAGE("Loans", frmUserLoans)
//     QM_REGISTER_NAVBAR("Loans", frmNavbarLoans)
//     QM_REGISTER_FORM("frmWizardAddLoan", frmWizardAddLoan)
#pragma once
#include "sectionpage.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qm::shell {

// The section keys, in the order the main window registers its pages ("Schedule" comes last).
const QStringList& SectionKeys();
// The side-bar keys, in the order the main window registers them; the first one's width is the side-bar
// width of every layout.
const QStringList& NavBarKeys();
// The one base bar.
inline const QString kBaseBarKey = QStringLiteral("WELCOME");

class SectionFactory {
public:
    using PageCreator = std::function<SectionPage*()>;
    using NavBarCreator = std::function<NavBarForm*()>;
    using FormCreator = std::function<QWidget*()>;

    static void registerPage(const QString& sectionKey, PageCreator creator);
    static void registerNavBar(const QString& key, NavBarCreator creator);
    static void registerBaseBar(const QString& key, NavBarCreator creator);
    static void registerForm(const QString& formName, FormCreator creator);

    // A new page / side bar / base bar; the placeholder when the key has no registration.
    static SectionPage* createPage(const QString& sectionKey);
    static NavBarForm* createNavBar(const QString& key);
    static NavBarForm* createBaseBar(const QString& key);
    // A new window of that form name, or nullptr when no section offers it yet.
    static QWidget* createForm(const QString& formName);
    static bool hasForm(const QString& formName);

    // Tests swap registrations and put them back.
    struct Snapshot;
    static std::shared_ptr<Snapshot> save();
    static void restore(const std::shared_ptr<Snapshot>& snapshot);
};

} // namespace qm::shell

#define QM_SECTION_CAT2(a, b) a##b
#define QM_SECTION_CAT(a, b) QM_SECTION_CAT2(a, b)

#define QM_REGISTER_SECTION_PAGE(key, Type)                                                                      \
    namespace {                                                                                                  \
    const bool QM_SECTION_CAT(qmSectionPage_, __LINE__) = (qm::shell::SectionFactory::registerPage(            \
                                                               QStringLiteral(key),                             \
                                                               []() -> qm::shell::SectionPage* { return new Type; }), \
                                                           true);                                               \
    }

#define QM_REGISTER_NAVBAR(key, Type)                                                                            \
    namespace {                                                                                                  \
    const bool QM_SECTION_CAT(qmNavBar_, __LINE__) = (qm::shell::SectionFactory::registerNavBar(               \
                                                          QStringLiteral(key),                                  \
                                                          []() -> qm::shell::NavBarForm* { return new Type; }), \
                                                      true);                                                    \
    }

#define QM_REGISTER_BASEBAR(key, Type)                                                                           \
    namespace {                                                                                                  \
    const bool QM_SECTION_CAT(qmBaseBar_, __LINE__) = (qm::shell::SectionFactory::registerBaseBar(             \
                                                           QStringLiteral(key),                                 \
                                                           []() -> qm::shell::NavBarForm* { return new Type; }), \
                                                       true);                                                   \
    }

#define QM_REGISTER_FORM(name, Type)                                                                             \
    namespace {                                                                                                  \
    const bool QM_SECTION_CAT(qmForm_, __LINE__) = (qm::shell::SectionFactory::registerForm(                   \
                                                        QStringLiteral(name),                                   \
                                                        []() -> QWidget* { return new Type; }),                 \
                                                    true);                                                      \
    }
