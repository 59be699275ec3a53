// The report page with the staged document plug-ins, and what a user does with a tenancy document: open it in
// the report browser, type into its inputs, press its buttons and links, read the preview, save and print it.
#pragma once
#include "reportpagefixture.h"

#include "documentcontrol.h"

#include "clock.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "lists/controlroutines.h"
#include "richtext/rtfreader.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTextEdit>

namespace qm::documents::test {

// A named control of a document: its text (caption, button text, initial text; "" when not checked), its
// validation tag and the dialog a click asks the seam for ("" when a click asks none).
struct ControlRow {
    const char* name;
    int index;
    const char* text;
    const char* tag;
    const char* pressOpens;
};

// What a control shows as its text.
inline QString shownText(QWidget* w)
{
    if (auto* b = qobject_cast<vbuFlatTextButton*>(w))
        return b->ButtonText();
    if (auto* l = qobject_cast<vbuTransTextBox*>(w))
        return l->Caption();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    QString text;
    ControlText(w, text);
    return text;
}

class DocumentPageTest : public qm::reports::test::ReportPageTest {
protected:
    void SetUp() override
    {
        ReportPageTest::SetUp();
        if (HasFatalFailure())
            return;
        QDir().mkpath(path(QStringLiteral("Data/Templates")));
    }

    // A template in the supplied templates' folder (what "DefaultTemplate" names).
    void writeTemplate(const QString& name, const QByteArray& rtf)
    {
        QFile f(path(QStringLiteral("Data/Templates/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    // The supplied template as the build stages it.
    void installSuppliedTemplate(const QString& name)
    {
        const QString to = path(QStringLiteral("Data/Templates/") + name);
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(qm::test::stageDir() + QStringLiteral("/Data/Templates/") + name, to));
    }

    void addContact(const QString& name)
    {
        db.AddRecord({QStringLiteral("DisplayName")}, {name}, QStringLiteral("tblContacts"), QStringLiteral("ContactID"));
    }
    void addProperty(const QString& address1, const QString& address2, const QString& city, const QString& county,
                     const QString& postcode, const QString& country)
    {
        QVariant code;
        ASSERT_EQ(db.GetField(QStringLiteral("Value"), code, QString(),
                              QStringLiteral("SELECT Value FROM lutISOCountry WHERE Display=?"), {country}),
                  0);
        db.AddRecord({QStringLiteral("Address1"), QStringLiteral("Address2"), QStringLiteral("City"), QStringLiteral("County"),
                      QStringLiteral("Postcode"), QStringLiteral("Country")},
                     {address1, address2, city, county, postcode, code}, QStringLiteral("tblProperties"),
                     QStringLiteral("PropertyID"));
    }

    // The people and the property most tests use: "A Smith", "B Jones" and 1 High St, Leeds.
    void addPartiesAndProperty()
    {
        addContact(QStringLiteral("A Smith"));
        addContact(QStringLiteral("B Jones"));
        addProperty(QStringLiteral("1 High St"), QString(), QStringLiteral("Leeds"), QString(), QStringLiteral("LS1 1AA"),
                    QStringLiteral("United Kingdom"));
    }

    // Opens a document from the report browser by its "Plugins" entry name.
    TwoPageDocument* open(const QString& key)
    {
        return qobject_cast<TwoPageDocument*>(clickBrowserNode(key));
    }
    TwoPageDocument* document() const { return qobject_cast<TwoPageDocument*>(report()); }

    QWidget* control(const char* name, int index = -1) const
    {
        return report() ? FindControl(QString::fromLatin1(name), report(), index) : nullptr;
    }
    QComboBox* combo(const char* name, int index = -1) const { return qobject_cast<QComboBox*>(control(name, index)); }

    // Clicks into a box, empties it and types the text, the keys going to the box itself.
    void type(QWidget* box, const QString& text)
    {
        ASSERT_TRUE(box);
        qm::reports::test::clickWidget(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
    }
    // Clicks a button or link of the document by name.
    void press(const char* name)
    {
        QWidget* w = control(name);
        ASSERT_TRUE(w) << name;
        ASSERT_TRUE(w->isVisible()) << name;
        qm::reports::test::clickWidget(w);
    }
    void generate() { press("cmdGenerateReport"); }

    // Clicks into a list and takes its first entry with the Down key.
    void chooseFirst(QComboBox* box)
    {
        ASSERT_TRUE(box);
        qm::reports::test::clickWidget(box);
        QTest::keyClick(box, Qt::Key_Down);
    }
    // The notice's required inputs: landlord and first tenant typed, the property chosen from its list.
    void fillInNotice(const QString& landlord = QStringLiteral("A Smith"), const QString& tenant = QStringLiteral("B Jones"))
    {
        type(combo("cmbContacts", 0), landlord);
        type(combo("cmbContacts", 1), tenant);
        chooseFirst(combo("cmbPropertyAddress"));
    }
    // The agreement's required inputs: names typed, addresses chosen from their lists, the rent typed.
    void fillInAgreement()
    {
        type(combo("cmbContacts", 0), QStringLiteral("A Smith"));
        chooseFirst(combo("cmbLandlordAddress"));
        chooseFirst(combo("cmbTenantAddress", 1));
        chooseFirst(combo("cmbPropertyAddress"));
        type(combo("cmbContacts", 1), QStringLiteral("B Jones"));
        type(control("txtRentAmount"), QStringLiteral("650"));
    }

    QTabBar* tabs() const { return document() ? document()->TabStrip() : nullptr; }
    QString preview() const { return document() ? document()->txtOutput()->toPlainText() : QString(); }

    // The seam's requests of one kind, as a test reads the messages shown.
    QList<qm::DialogRequest> requestsOf(const QString& kind) const
    {
        QList<qm::DialogRequest> out;
        for (const qm::DialogRequest& r : dialogs->requests())
            if (r.kind == kind)
                out << r;
        return out;
    }
    QList<qm::DialogRequest> messages() const { return requestsOf(QStringLiteral("frmMessageOK")); }

    static QString longDate(const QDate& date) { return QLocale().toString(date, QLocale::LongFormat); }

    // Finds each control of the table by name and index, checks its text and tag, and clicks those that open
    // a dialog (answered with a cancel), checking the dialog asked for. The preview page is to be shown.
    template <size_t N>
    void checkControls(const ControlRow (&rows)[N])
    {
        for (const ControlRow& row : rows) {
            SCOPED_TRACE(row.name + std::string(" ") + std::to_string(row.index));
            QWidget* w = control(row.name, row.index);
            ASSERT_TRUE(w);
            if (*row.text) {
                EXPECT_EQ(shownText(w), QString::fromUtf8(row.text));
            }
            EXPECT_EQ(w->property("Tag").toString(), QString::fromLatin1(row.tag));
            if (!*row.pressOpens)
                continue;
            qm::DialogSeam::clearHistory();
            dialogs->pushCancel();
            press(row.name);
            ASSERT_GE(dialogs->count(), 1);
            EXPECT_EQ(dialogs->requests().first().kind, QString::fromLatin1(row.pressOpens));
        }
    }
};

} // namespace qm::documents::test
