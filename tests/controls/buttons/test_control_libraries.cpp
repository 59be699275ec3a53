// The stand-alone control libraries: their classes are made by class identifier and behave as the program's
// own controls, with the library's names for the focus members.
#include "qmtest.h"
#include "qmflbutton.h"
#include "qmhltxt.h"
#include "factory.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class ControlLibraryTest : public qm::test::QmTest {};

TEST_F(ControlLibraryTest, FlatButtonLibraryMakesAWorkingButton)
{
    std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("ctlQMFlButton.QMFlButton")));
    auto* button = qobject_cast<QMFlButton*>(o.get());
    ASSERT_NE(button, nullptr);
    button->SetFocusDisplay(true);
    EXPECT_TRUE(button->GetFocusDisplay());
    EXPECT_TRUE(button->findChild<QWidget*>(QStringLiteral("shpFocusRect"))->isVisibleTo(button));
    QSignalSpy clicks(button, &vbuFlatTextButton::Click);
    button->AccessKeyPress(13);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ControlLibraryTest, TextLinkLibraryMakesAWorkingLink)
{
    std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("ctlQMHLTxt.QMHLTxt")));
    auto* link = qobject_cast<QMHLTxt*>(o.get());
    ASSERT_NE(link, nullptr);
    link->setCaption(QStringLiteral("Refresh"));
    qm::PropertyBag bag;
    link->WriteProperties(bag);
    EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("Caption")});
}

} // namespace
