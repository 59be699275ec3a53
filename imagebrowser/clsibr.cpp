// The image browser component (see clsibr.h).
#include "clsibr.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "factory.h"
#include "frminput.h"

QM_REGISTER_COMPONENT("qm_ibr.clsibr", clsibr)

namespace {
const QString kSource = QStringLiteral("qm_ibr.clsibr");
}

clsibr::clsibr(QObject* parent) : QObject(parent) {}

clsibr::~clsibr()
{
    delete m_window.data();
}

int clsibr::Display(int LinkID, const QString& LinkType)
{
    auto* db = qobject_cast<clsADOAccess*>(m_db.data());
    if (!db)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), kSource);
    // The old window goes before the new one exists, so this object holds at most one; deleting a
    // null pointer here does nothing.
    delete m_window.data();
    m_window = new frmInput;
    m_window->mvarDBAccess = db;
    m_window->RebuildTree();
    m_window->show();
    // Selecting comes after show(), so when the item isn't found SelectContainer raises and the
    // new window stays open.
    if (LinkID > 0)
        SelectContainer(LinkID, LinkType, true);
    return 0;
}

void clsibr::Shutdown()
{
    if (!m_window)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), kSource);
    m_window->hide();
    m_window->deleteLater();
    // Cleared at once, since the deletion waits for the event loop; a second Shutdown then raises.
    m_window = nullptr;
}

void clsibr::SelectContainer(int ItemID, const QString& ItemType, bool AutoSelectFirstImage)
{
    frmInput* window = Window();
    if (!window)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), kSource);
    window->SelectContainer(ItemID, ItemType, AutoSelectFirstImage);
    window->RestoreAndRaise();
}

void clsibr::SelectImage(int) {}

bool clsibr::IsWindowOpen() const
{
    return Window() != nullptr;
}

frmInput* clsibr::Window() const
{
    // A closed window lives on until its deleteLater runs, so a non-null pointer isn't enough: the
    // IsUnloaded test makes SelectContainer and IsWindowOpen treat it as gone.
    return m_window && !m_window->IsUnloaded() ? m_window.data() : nullptr;
}
