// The tips of the tip-of-the-day window: the lines of "TIPOFDAY.TXT" in file order, counted from 1, and the
// tip on show. Headless, so the stepping rules are tested without a window.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace qm::shell {

class TipList {
public:
    // `random(n)` gives a whole number from 1 to n; by default the program's random numbers.
    explicit TipList(std::function<int(int)> random = {});

    // Reads the tip file; a missing file or an empty path leaves the list empty and shows nothing. Runs Next.
    void LoadTips(const QString& path);
    void setTips(const QStringList& tips) { m_tips = tips; }
    // A random tip: a number from 1 to the count, plus one, wrapping past the last to 1.
    void NextTip();
    // The tip before the one on show, wrapping below 1 to the last.
    void PreviousTip();

    int count() const { return static_cast<int>(m_tips.size()); }
    int currentIndex() const { return m_current; }
    // The tip at the current index; empty when there are no tips.
    QString currentTip() const;

private:
    QStringList m_tips;
    int m_current = 0;
    std::function<int(int)> m_random;
};

// The tip file of the program: "TIPOFDAY.TXT" in the program folder.
QString tipFilePath();

} // namespace qm::shell
