// The valuation list reports' base (see reorderpagereport.h).
#include "reorderpagereport.h"

#include "controls/namedlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace qm::reports {

// Walks the options in the order they were made, so the position found equals the option's "Index"
// property. Before MakeOrderOptions the list is empty and the result is 0.
int ReOrderPageReport::OrderIndex() const
{
    for (int i = 0; i < m_order.size(); ++i)
        if (m_order[i]->isChecked())
            return i;
    return 0;
}

void ReOrderPageReport::MakeOrderOptions(QHBoxLayout* row, const QStringList& captions)
{
    row->addWidget(qm::NamedLabel(TopArea(), QStringLiteral("lblOrderBy"), QStringLiteral("Order by:")));
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i], TopArea());
        option->setObjectName(QStringLiteral("optOrderBy"));
        option->setProperty("Index", i);
        // Set before the connection is made; clicked also answers the user only, not setChecked,
        // so building the options starts no Display.
        option->setChecked(i == 0);
        connect(option, &QRadioButton::clicked, this, [this] { Display(); });
        row->addWidget(option);
        m_order << option;
    }
}

} // namespace qm::reports
