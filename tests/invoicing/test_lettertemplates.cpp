// The letter templates that come with the program, met as a new user meets them in the real program: File >
// New gives the new file its own copies (a template already there stays the user's), a template missing from
// the file's folder is found in the program's, "Send letter" and "Generate Standing Order" work on the new
// file, and a letter that no word processor opens is named to the user with a way to its folder.
#include "realwindowfixture.h"

#include "clsadoaccess.h"
#include "settings/appstate.h"
#include "settings/templatesfolder.h"
#include "shippedtemplates.h"

#include <QCryptographicHash>
#include <QTabWidget>
#include <QTreeView>

namespace {

using qm::test::RealWindowTest;

class LetterTemplates : public RealWindowTest {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        // The program folder's templates as the build stages them.
        const QString staged = qm::test::stageDir() + QStringLiteral("/Data/Templates");
        QDir().mkpath(path(QStringLiteral("Data/Templates")));
        for (const QString& name : QDir(staged).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(staged + QLatin1Char('/') + name, path(QStringLiteral("Data/Templates/")) + name));
        setNow(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
        startProgram({1024, 700});
    }

    static QByteArray fileHash(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }

    // File > New, the file dialog answered with `file`.
    void newDataFile(const QString& file)
    {
        dialogs->setHandler([file](const qm::DialogRequest& r) -> qm::DialogAnswer {
            if (r.kind == QLatin1String("save-file"))
                return {file};
            return {r.defaultAnswer.isValid() ? r.defaultAnswer : QVariant(r.defaultText), false};
        });
        clickMenu("mnuFile", "mnuFileNew");
        ASSERT_EQ(main()->DataFileName(), QFileInfo(file).fileName());
    }

    // What the dialogs of a letter asked, answered as a desktop without a word processor: the letter selector
    // with a click on `entry` and "Select", the document's hand-over refused, the message's "Open Folder".
    void answerLetterDialogs(const QString& entry)
    {
        dialogs->setHandler([this, entry](const qm::DialogRequest& r) -> qm::DialogAnswer {
            if (r.kind == QLatin1String("frmLetterSelector")) {
                entries = r.extra.value(QStringLiteral("entries")).toStringList();
                auto* form = qobject_cast<QWidget*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
                auto* list = form ? form->findChild<QAbstractItemView*>(QStringLiteral("lstTemplates")) : nullptr;
                const int row = entries.indexOf(entry);
                if (!list || row < 0)
                    return {QVariant(), true};
                form->show();
                QApplication::setActiveWindow(form);
                settle();
                clickOn(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
                clickOn(form->findChild<QWidget*>(QStringLiteral("cmdSelect")));
                return {QVariant(), false};
            }
            if (r.kind == QLatin1String("open-document")) {
                handedOver << r.text;
                return {QVariant(), true};
            }
            if (r.kind == QLatin1String("open-url")) {
                addresses << r.text;
                return {QVariant(), false};
            }
            asked << r.kind + QLatin1Char('|') + r.title + QLatin1Char('|') + r.text + QLatin1Char('|') + r.buttons.join(QLatin1Char(','));
            if (r.kind == QLatin1String("message") && r.title == QLatin1String("Cannot start word processor"))
                return {0, false}; // "Open Folder"
            return {r.defaultAnswer, false};
        });
    }
    void run(const QString& sql) { ASSERT_EQ(gDBAccess->RunCommand(sql), 0) << sql.toStdString(); }

    QStringList entries;
    QStringList handedOver;
    QStringList addresses;
    QStringList asked;
};

// A new file gets the program's templates beside it, never over the user's own of the same name; a template
// deleted from its folder is still offered from the program's; the letter written from it that no word
// processor opens is named with its path, and "Open Folder" hands its folder to the desktop.
TEST_F(LetterTemplates, ANewFileOffersTheProgramsTemplatesAndNamesALetterNothingOpened)
{
    const QString books = path(QStringLiteral("Books"));
    QDir().mkpath(books + QStringLiteral("/Templates"));
    {
        QFile own(books + QStringLiteral("/Templates/Letter.docx"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the user's own letter");
    }
    newDataFile(books + QStringLiteral("/new.mdb"));
    for (const QString& name : qm::ShippedTemplateNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString copy = books + QStringLiteral("/Templates/") + name;
        ASSERT_TRUE(QFileInfo::exists(copy));
        if (name != QLatin1String("Letter.docx")) {
            EXPECT_EQ(fileHash(copy), fileHash(path(QStringLiteral("Data/Templates/")) + name));
        }
    }
    for (const char* name : {"Letter.docx", "Letter.odt", "Standing Order Setup.docx", "Section 21 Notice.rtf",
                             "Assured Shorthold Tenancy Agreement.rtf"})
        EXPECT_TRUE(qm::ShippedTemplateNames().contains(QLatin1String(name))) << name;
    QFile own(books + QStringLiteral("/Templates/Letter.docx"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("the user's own letter"));
    own.close();
    EXPECT_EQ(qm::shell::TemplatesFolder(), books + QStringLiteral("/Templates/"));

    // The .odt letter gone from the file's folder: the program's own is offered and used.
    ASSERT_TRUE(QFile::remove(books + QStringLiteral("/Templates/Letter.odt")));
    run(QStringLiteral("INSERT INTO tblContacts (DisplayName, LastName, Address1) VALUES ('Ann Shaw', 'Shaw', '1 High St')"));
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Contacts"));
    auto* contacts = page()->findChild<QTreeView*>(QStringLiteral("lstContacts"));
    ASSERT_NE(contacts, nullptr);
    ASSERT_EQ(contacts->model()->rowCount(), 1);
    clickOn(contacts->viewport(), contacts->visualRect(contacts->model()->index(0, 1)).center());
    answerLetterDialogs(QStringLiteral("Letter.odt"));
    clickSideBarLink(QStringLiteral("Send letter"));

    for (const char* name : {"Letter.docx", "Letter.odt", "Standing Order Setup.docx"})
        EXPECT_TRUE(entries.contains(QLatin1String(name))) << entries.join(',').toStdString();
    const QString letter = books + QStringLiteral("/Documents/Letter - Ann Shaw - 2026-05-04.odt");
    EXPECT_EQ(handedOver, QStringList{letter});
    EXPECT_TRUE(QFileInfo(letter).size() > 0);
    ASSERT_EQ(asked.size(), 1) << asked.join('\n').toStdString();
    EXPECT_EQ(asked.first(), QStringLiteral("message|Cannot start word processor|The word processor could not be started. Ensure that "
                                            "it is installed correctly.\n\nThe letter was saved as %1|Open Folder,OK")
                                 .arg(letter));
    EXPECT_EQ(addresses, QStringList{QUrl::fromLocalFile(books + QStringLiteral("/Documents")).toString()});
    EXPECT_FALSE(QFileInfo::exists(books + QStringLiteral("/Templates/Letter.odt"))) << "the program's template is not copied for a letter";
}

// The standing-order letter on a data file whose folder has no templates at all (a copy of the sample file
// opened from elsewhere): "Generate Standing Order" finds the program's template and writes the letter.
TEST_F(LetterTemplates, GenerateStandingOrderFindsTheProgramsTemplate)
{
    const QString books = path(QStringLiteral("Books"));
    QDir().mkpath(books);
    const QString file = books + QStringLiteral("/sample.mdb");
    ASSERT_TRUE(QFile::copy(qm::test::stageDir() + QStringLiteral("/sample.mdb"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    dialogs->setHandler([file](const qm::DialogRequest& r) -> qm::DialogAnswer {
        if (r.kind == QLatin1String("open-file"))
            return {file};
        return {r.defaultAnswer.isValid() ? r.defaultAnswer : QVariant(r.defaultText), false};
    });
    clickMenu("mnuFile", "mnuFileOpen");
    ASSERT_EQ(main()->DataFileName(), QStringLiteral("sample.mdb"));
    ASSERT_FALSE(QFileInfo::exists(books + QStringLiteral("/Templates/Standing Order Setup.docx")));

    clickToolbar(QStringLiteral("Contacts"));
    clickToolbar(QStringLiteral("Assets"));
    auto* list = page()->findChild<QTreeView*>(QStringLiteral("lstProperties"));
    ASSERT_NE(list, nullptr);
    // A let property of the sample, clicked on its name.
    QModelIndexList found;
    for (int column = 0; found.isEmpty() && column < list->model()->columnCount(); ++column)
        found = list->model()->match(list->model()->index(0, column), Qt::DisplayRole, QStringLiteral("27 Station Approach"), 1,
                                     Qt::MatchFixedString | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    list->scrollTo(found.first());
    clickOn(list->viewport(), list->visualRect(found.first()).center());
    auto* sections = page()->findChild<QTabWidget*>(QStringLiteral("tabInputSelection"));
    ASSERT_NE(sections, nullptr);
    clickOn(sections->tabBar(), sections->tabBar()->tabRect(4).center());
    auto* tenancy = page()->findChild<QTabWidget*>(QStringLiteral("tabCurTenant"));
    ASSERT_NE(tenancy, nullptr);
    clickOn(tenancy->tabBar(), tenancy->tabBar()->tabRect(3).center());
    answerLetterDialogs(QString());
    clickOn(page()->findChild<QWidget*>(QStringLiteral("cmdSendStandingOrder")));
    ASSERT_EQ(handedOver.size(), 1) << asked.join('\n').toStdString();
    EXPECT_TRUE(handedOver.first().startsWith(books + QStringLiteral("/Documents/Standing Order Setup - "))) << handedOver.first().toStdString();
    EXPECT_TRUE(QFileInfo(handedOver.first()).size() > 0);
    EXPECT_FALSE(asked.join('\n').contains(QStringLiteral("not found"))) << asked.join('\n').toStdString();
}

} // namespace
