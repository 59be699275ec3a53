// The tips of the tip-of-the-day window (see tiplist.h).
#include "splash/tiplist.h"

#include "qmglobal.h"
#include "textfile.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace qm::shell {

// Keeps the lines of a text file and a 1-based index into them, which NextTip moves at random and
// PreviousTip moves back by one. Index 0 means that no tip has been chosen yet.
TipList::TipList(std::function<int(int)> random) : m_random(std::move(random))
{
    if (!m_random)
        m_random = [](int n) { return n < 1 ? 1 : static_cast<int>(QRandomGenerator::global()->bounded(n)) + 1; };
}

void TipList::LoadTips(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Read into a local list, so a failed read keeps the earlier tips.
    QStringList lines;
    if (!qm::readTextLines(path, lines))
        return;
    m_tips = lines;
    NextTip();
}

void TipList::NextTip()
{
    if (m_tips.isEmpty())
        return;
    // With 5 tips, a draw of 2 gives tip 3; a draw of 5 gives 6, which wraps to 1.
    int index = m_random(count()) + 1;
    if (index > count())
        index = 1;
    m_current = index;
}

void TipList::PreviousTip()
{
    if (m_tips.isEmpty())
        return;
    int index = m_current - 1;
    if (index < 1)
        index = count();
    m_current = index;
}

QString TipList::currentTip() const
{
    if (m_current < 1 || m_current > count())
        return QString();
    return m_tips.at(m_current - 1);
}

QString tipFilePath()
{
    return qm::programFolder() + QStringLiteral("/TIPOFDAY.TXT");
}

} // namespace qm::shell
