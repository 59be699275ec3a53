// The tenancy documents in the real program on the sample file, reached as a user reaches them (another
// section first, then Reports on the toolbar and the document in the report browser): the check-in inventory
// shows whole from its first showing, and the agreement's lists take the mouse.
#include "realwindowfixture.h"

#include "home/datareports.h"
#include "home/frmuserreports.h"

#include <QComboBox>
#include <QTextEdit>

namespace {

using qm::test::RealWindowTest;

class DocumentsInTheRealWindow : public RealWindowTest {
protected:
    // The document of that title opened from the report browser; its control on the report page.
    QWidget* openDocument(const QString& title) { return openReportFromBrowser(title, QStringLiteral("Contacts")); }
    template <typename T = QWidget>
    static T* child(QWidget* ctl, const char* name)
    {
        return ctl ? ctl->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    // The control fills the report page's height (or more, where its inputs need it).
    static void expectPageHeight(QWidget* ctl)
    {
        ASSERT_NE(ctl, nullptr);
        const int host = ctl->parentWidget()->height();
        EXPECT_GE(host, 300);
        EXPECT_EQ(ctl->height(), std::max(host, ctl->minimumSizeHint().height()));
    }
};

// At its first showing no property is chosen: the choice shows whole at the page's height (not a strip under
// "Working..."), at its top (not spread down the page), a property chosen with the mouse builds the form, and a taller window takes it along.
TEST_F(DocumentsInTheRealWindow, TheCheckInInventoryShowsWholeFromItsFirstShowing)
{
    startProgram({1024, 700});
    QWidget* ctl = openDocument(QStringLiteral("Check-in inventory"));
    ASSERT_NE(ctl, nullptr);
    expectPageHeight(ctl);
    EXPECT_SHOWS_WHOLE();
    auto* properties = child<QComboBox>(ctl, "cmbProperties");
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(properties->isVisible());
    ASSERT_GT(properties->count(), 0);
    EXPECT_EQ(properties->currentIndex(), -1);
    // Before a property is chosen the choice keeps to the top of the page, its rows one under the other.
    auto* about = child<QWidget>(ctl, "chkIncludeAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_LE(about->y() - properties->geometry().bottom(), 16) << "the options stand " << about->y() << " px down";
    EXPECT_LT(about->geometry().bottom(), ctl->height() / 3);

    const QString property = properties->itemText(0);
    chooseWithMouse(properties, property);
    QWidget* form = child(ctl, "fraPage");
    ASSERT_TRUE(qm::test::waitFor([&] { return form && form->isVisible(); }));
    EXPECT_FALSE(child<QTextEdit>(ctl, "txtOutput")->toPlainText().isEmpty());
    expectPageHeight(ctl);
    EXPECT_SHOWS_WHOLE();

    resizeWindow({1280, 1000});
    expectPageHeight(ctl);
    EXPECT_SHOWS_WHOLE();
}

// The agreement's "Address of Property" list (and the parties' address lists beside it) open on a click and
// take the clicked address.
TEST_F(DocumentsInTheRealWindow, TheAgreementsAddressListsTakeMouseClicks)
{
    startProgram({1024, 700});
    QWidget* ctl = openDocument(QStringLiteral("Assured Shorthold Tenancy Agreement"));
    ASSERT_NE(ctl, nullptr);
    EXPECT_SHOWS_WHOLE();
    for (const char* name : {"cmbPropertyAddress", "cmbLandlordAddress"}) {
        SCOPED_TRACE(name);
        auto* list = child<QComboBox>(ctl, name);
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->count(), 2);
        // A click on the box itself reaches it (nothing lies over it) and gives it the keyboard.
        clickOn(list);
        EXPECT_TRUE(list->hasFocus());
        const QString address = list->itemText(1);
        chooseWithMouse(list, address);
        EXPECT_EQ(list->currentText(), address);
    }
}

} // namespace
