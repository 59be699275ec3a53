// The change-signal dispatcher: after a write a section names the kind of data it changed with a four-letter
// code, and the pages that show that kind of data are told to refresh (at once when on show, else at their
// next activation). The table of which pages depend on which data lives here and nowhere else.
#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace qm::shell {

class SectionPage;

struct DispatchTarget {
    QString sectionKey;
    bool always = false; // refresh at once even when the page is hidden
};

class ChangeDispatcher {
public:
    // How the dispatcher sees the main window: pages by key (nullptr when none), every page in registration
    // order, and the key of the section on show (read afresh before each page is signalled).
    struct Window {
        std::function<SectionPage*(const QString& key)> page;
        std::function<QList<SectionPage*>()> pagesInOrder;
        std::function<QString()> activeKey;
    };

    // The pages a code signals, in order; empty for "ALLI" (every page) and for unknown codes.
    static QList<DispatchTarget> Targets(const QString& updatedType);
    static bool IsKnownCode(const QString& updatedType);

    // Signals the pages of `updatedType`. A page that fails is logged and passed over, so the other pages
    // still hear of the change. An unknown code (codes compare exactly, case included) signals nothing and
    // leaves one line in the error log.
    static void NotifyOfUpdate(const QString& updatedType, const Window& window);
};

} // namespace qm::shell
