// The image browser: the component's members by name, the window's tree, adding, changing and deleting
// pictures, the files in "Images", and the messages.
#include "qmdatatest.h"

#include "clock.h"
#include "clsibr.h"
#include "controls/vbuflattextbutton.h"
#include "factory.h"
#include "frminput.h"
#include "lists/controlroutines.h"
#include "picturefiles.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using frmMode = frmInput::Mode;

namespace {

// Runs the real browser window against a test database, with the handler set in SetUp answering
// its dialogs. A test fills files and yesNo before the click that needs them, drives the window
// through open(), control() and click(), and then reads the results from the tables, the "Images"
// folder and the recorded dialogs.
class ImageBrowser : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        // The handler runs while a click is still being processed, so the answers must be ready
        // before the click. It reads files and yesNo at that moment, which lets a test change them
        // between two clicks.
        dialogs->setHandler([this](const qm::DialogRequest& r) {
            if (r.kind == QLatin1String("open-file")) {
                // With no file left in the queue the file dialog counts as cancelled. Tests use
                // this to press "Enter" without choosing a file.
                if (files.isEmpty())
                    return qm::DialogAnswer{QVariant(), true};
                // Each file dialog takes one name off the front, so the order in which a test
                // queues files is the order of the dialogs.
                return qm::DialogAnswer{files.takeFirst()};
            }
            if (r.kind == QLatin1String("frmMessageYesNo"))
                return qm::DialogAnswer{yesNo};
            return qm::DialogAnswer{r.defaultAnswer};
        });
        // The clock is fixed because the note proposed for a new picture contains the date and
        // time; the adding test expects exactly "05/03/2024 14:07".
        setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    }
    void TearDown() override
    {
        // The browser holds a pointer to db, so it has to go before the base fixture is torn down.
        browser.reset();
        QmDataTest::TearDown();
    }

    void run(const QString& sql, const QVariantList& params = {})
    {
        // ASSERT needs a function that returns void, and a failure leaves only this helper. The
        // calling test carries on, though it is marked as failed.
        ASSERT_EQ(db.RunCommand(sql, params), 0) << qPrintable(sql);
    }
    // Property 12 "Rose Cottage", 13 "Beech House"; asset 4 "Fund"; inventory item 7 "Sofa".
    void addItems()
    {
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName) VALUES (12, 'Rose Cottage'), (13, 'Beech House')"));
        run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName) VALUES (4, 'Fund')"));
        run(QStringLiteral("INSERT INTO tblInventory (InventoryID, Description) VALUES (7, 'Sofa')"));
    }
    QString picture(const QString& name, const char* format = "PNG", QColor colour = Qt::red)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = path(name);
        // The format is passed on its own, so the content doesn't depend on the file name. This is
        // how tests get a PNG named "really-png.gif" or one with no extension at all. The size of
        // 8 by 6 set above is what the "Fit to window" check expects.
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
    QString imagesFolder() const { return folder() + QStringLiteral("/Images"); }
    // A picture row with its file in "Images".
    int storedPicture(int type, int id, const QString& name, const QString& fileName)
    {
        // The folder has to exist before the copy, since QFile::copy doesn't create it.
        QDir().mkpath(imagesFolder());
        QFile::copy(picture(QStringLiteral("src-") + fileName), imagesFolder() + QLatin1Char('/') + fileName);
        // The row holds the bare file name, as the program stores it, and the new ImageID is
        // returned. Types 1, 2 and 3 stand for property, asset and inventory item, one more than
        // the index of the matching optAssocType button.
        return db.AddRecord({QStringLiteral("ImageName"), QStringLiteral("AssociationType"), QStringLiteral("AssociationID"),
                             QStringLiteral("ImageItemPath")},
                            {name, type, id, fileName}, QStringLiteral("tblImages"), QStringLiteral("ImageID"));
    }
    frmInput* open(int id = 0, const QString& type = QString())
    {
        // Every call starts a new component and drops the previous one, so controls and windows
        // obtained earlier must be fetched again. The recorded dialogs are not cleared, and a test
        // that opens twice keeps counting from the first window's messages.
        browser.reset(new clsibr);
        browser->setDBAccess(&db);
        browser->Display(id, type);
        return browser->Window();
    }
    // The cast gives null when the control is missing and also when it has another type. An index
    // of 0 or more picks one of several controls with the same name; -1 is for a name used once.
    template <typename T = QWidget> T* control(const char* name, int index = -1)
    {
        return qobject_cast<T*>(FindControl(QString::fromLatin1(name), browser->Window(), index));
    }
    // The signal is emitted directly, without a mouse event, so the button doesn't have to be
    // visible or enabled. Whether it is offered to the user is checked separately with
    // available().
    void click(const char* name) { emit control<vbuFlatTextButton>(name)->Click(); }
    int count(const QString& sql, const QVariantList& params = {})
    {
        QVariant n;
        // The value is fetched by column name, so each query passed in has to call its result n.
        db.GetField(QStringLiteral("n"), n, QString(), sql, params);
        return n.toInt();
    }
    QList<qm::DialogRequest> requests(const char* kind) const
    {
        // The result is a copy in the order of the dialogs. A test has to call this again after a
        // further click to see new messages.
        QList<qm::DialogRequest> out;
        for (const auto& r : dialogs->requests())
            if (r.kind == QLatin1String(kind))
                out << r;
        return out;
    }
    bool available(const char* name) { return control<vbuFlatTextButton>(name)->Enabled(); }

    std::unique_ptr<clsibr> browser;
    QStringList files;
    // 7 is the answer No and 6 is Yes. Starting with No means that a test deletes nothing unless
    // it sets 6 itself.
    int yesNo = 7;
};

QByteArray bytes(const QString& file)
{
    QFile f(file);
    // A file that can't be opened gives an empty array, so a missing copy doesn't compare equal to
    // a real picture.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ImageBrowser, FactoryGivesTheComponentWithItsMembersByName)
{
    // The component is created from its text name and handled as a plain QObject, so properties
    // and methods are found by name at run time. Renaming a member still compiles and shows up
    // just here.
    std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("qm_ibr.clsibr")));
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->setProperty("DBAccess", QVariant::fromValue<QObject*>(&db)));
    EXPECT_EQ(o->property("DBAccess").value<QObject*>(), &db);
    for (const char* name : {"ItemToBeRefreshed", "DatabasePath", "DatabaseName"}) {
        EXPECT_TRUE(o->setProperty(name, QStringLiteral("x")));
        EXPECT_EQ(o->property(name).toString(), QStringLiteral("x")) << name;
    }
    o->setProperty("ItemsDepreciated", 3);
    EXPECT_EQ(o->property("ItemsDepreciated").toInt(), 3);
    EXPECT_EQ(o->property("TotalValueDepreciated").toDouble(), 0.0);
    EXPECT_EQ(o->property("ItemsReducedToZeroValue").toInt(), 0);
    // setProperty returns false for a declared property that has no setter, which is how the
    // read-only rule is seen.
    EXPECT_FALSE(o->setProperty("TotalValueDepreciated", 5.0)) << "read only";

    // The variable starts with the opposite of the expected answer, so the check can pass only if
    // the call has really written its result. The -1 in result below serves the same purpose.
    bool open = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "IsWindowOpen", Q_RETURN_ARG(bool, open)));
    EXPECT_FALSE(open);
    int result = -1;
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "Display", Q_RETURN_ARG(int, result), Q_ARG(int, 0), Q_ARG(QString, QString())));
    EXPECT_EQ(result, 0);
    // There is no picture 99. What is checked is that the method can be called by name and that
    // the window stays open afterwards.
    EXPECT_TRUE(QMetaObject::invokeMethod(o.get(), "SelectImage", Q_ARG(int, 99)));
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "IsWindowOpen", Q_RETURN_ARG(bool, open)));
    EXPECT_TRUE(open);
    EXPECT_TRUE(QMetaObject::invokeMethod(o.get(), "Shutdown"));
    ASSERT_TRUE(QMetaObject::invokeMethod(o.get(), "IsWindowOpen", Q_RETURN_ARG(bool, open)));
    EXPECT_FALSE(open);
}

TEST_F(ImageBrowser, AnEmptyDataFileShowsThreeEmptyCategoriesAndNeverOffersAnAdd)
{
    frmInput* w = open();
    ASSERT_TRUE(w);
    const auto boxes = requests("frmMessageOK");
    ASSERT_EQ(boxes.size(), 1);
    // The message doesn't stop the window from opening; the rest of the test works on the window
    // that follows it.
    EXPECT_EQ(boxes[0].title, QStringLiteral("Cannot start Image Browser"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("You must have at least one item to associate images with!\r\n"
                                            "Add an asset or property first, then return to the image browser."));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quillmoor Image Browser"));
    QAbstractItemModel* m = w->TreeModel();
    ASSERT_EQ(m->rowCount(), 3);
    const char* texts[3] = {"Property Images", "Asset Images", "Inventory Images"};
    auto* tree = control<QTreeView>("tvwItemBrowser");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->index(i, 0).data().toString(), QString::fromLatin1(texts[i]));
        EXPECT_EQ(m->rowCount(m->index(i, 0)), 0);
        EXPECT_FALSE(tree->isExpanded(m->index(i, 0)));
        // Each node keeps its key in the role after Qt::UserRole. The slot is called with that
        // key, as if the category had been clicked, because selecting a node is what decides which
        // buttons are offered.
        w->tvwItemBrowser_NodeClick(m->index(i, 0).data(Qt::UserRole + 1).toString());
        EXPECT_FALSE(available("cmdAdd"));
    }
    EXPECT_EQ(w->InputMode(), frmMode::Browsing);
    EXPECT_FALSE(w->HasPicture());
}

TEST_F(ImageBrowser, AddingAPictureCopiesItIntoImagesAndSelectsIt)
{
    addItems();
    frmInput* w = open();
    EXPECT_TRUE(requests("frmMessageOK").isEmpty());
    // Items sorted by text under their categories.
    EXPECT_EQ(w->TreeModel()->index(0, 0, w->Node(QStringLiteral("PROP"))).data().toString(), QStringLiteral("Beech House"));
    w->SelectContainer(12, QStringLiteral("PROP"));
    EXPECT_EQ(w->InputMode(), frmMode::Browsing);
    const QString source = picture(QStringLiteral("front.png"));
    // The file is queued before the click because "Add new image" opens the file dialog at once;
    // the thumbnail is already there before "Enter".
    files << source;
    click("cmdAdd");
    EXPECT_EQ(w->InputMode(), frmMode::Adding);
    EXPECT_EQ(control<QLineEdit>("txtNotes")->text(), QStringLiteral("Added 05/03/2024 14:07"));
    EXPECT_TRUE(control<QRadioButton>("optAssocType", 0)->isChecked());
    // The property is taken from the node selected in the tree, so the user doesn't have to choose
    // it again.
    EXPECT_EQ(control<QComboBox>("cmbProperty")->currentData().toInt(), 12);
    EXPECT_TRUE(w->HasThumbnail());
    control<QLineEdit>("txtName")->setText(QStringLiteral("Front"));
    click("cmdEnter");

    const QStringList copies = QDir(imagesFolder()).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // The copy gets a generated name such as ~QM1A.TMP, whatever the source was called. The
    // extension therefore says nothing about the picture format.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^~QM[0-9A-F]{1,4}\\.TMP$")).match(copies[0]).hasMatch()) << qPrintable(copies[0]);
    // The copy is compared byte for byte, so saving the picture again in another form would fail
    // here.
    EXPECT_EQ(bytes(imagesFolder() + QLatin1Char('/') + copies[0]), bytes(source));
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblImages")), 0);
    clsRecordset* rs = db.RecordSet();
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("ImageName")).toString(), QStringLiteral("Front"));
    EXPECT_EQ(rs->Fields(QStringLiteral("AssociationType")).toInt(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("AssociationID")).toInt(), 12);
    EXPECT_EQ(rs->Fields(QStringLiteral("ImageItemPath")).toString(), copies[0]);
    EXPECT_EQ(rs->Fields(QStringLiteral("ImageComments")).toString(), QStringLiteral("Added 05/03/2024 14:07"));
    // A picture's key has three parts: category, item id and picture id, for example PROP:12:1. An
    // item's key has the first two and a category's only the first.
    const QString key = QStringLiteral("PROP:12:") + QString::number(rs->Fields(QStringLiteral("ImageID")).toInt());
    EXPECT_EQ(w->SelectedKey(), key);
    EXPECT_TRUE(w->HasPicture());
    EXPECT_EQ(w->InputMode(), frmMode::Browsing);
    EXPECT_TRUE(available("cmdAdd"));
    // The new picture is selected and shown, but the window is in Browsing mode, where a further
    // add is offered and a delete is not.
    EXPECT_FALSE(available("cmdDelete"));
}

TEST_F(ImageBrowser, AddRefusesAnEmptyNameAndFilesThatAreNoPicture)
{
    addItems();
    frmInput* w = open(13, QStringLiteral("PROP"));
    QFile text(path(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all\n");
    // Closing the file writes its text to disk, so the browser reads the full content and judges
    // that instead of the .jpg name.
    text.close();

    // A text file named .jpg is refused at the thumbnail; the add still has no file.
    files << text.fileName();
    click("cmdAdd");
    auto boxes = requests("frmMessageOK");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Unable to load picture"));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("The image you specified could not be loaded - check that it is a valid GIF or JPEG image file."));
    EXPECT_TRUE(w->CurrentPicturePath().isEmpty());

    // A name of spaces is refused before any file is asked for.
    control<QLineEdit>("txtName")->setText(QStringLiteral("   "));
    click("cmdEnter");
    boxes = requests("frmMessageOK");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Invalid value entered"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("You need to give this image a name."));

    // "Enter" without a file asks for one; cancelling stores nothing and says nothing.
    control<QLineEdit>("txtName")->setText(QStringLiteral("Back"));
    // The queue is empty by now, so the file dialog opened by this click is answered as cancelled.
    // The count of messages stays at 2 and no row is written.
    click("cmdEnter");
    EXPECT_EQ(requests("frmMessageOK").size(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM tblImages")), 0);

    // A PNG named .gif loads by its content.
    files << picture(QStringLiteral("really-png.gif"));
    click("cmdEnter");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM tblImages WHERE AssociationID=13")), 1);
    EXPECT_TRUE(w->HasPicture());
}

TEST_F(ImageBrowser, APipeNamedLikeAPictureIsNeverOpenedAndAHugePictureIsTooLargeToShow)
{
    addItems();
    ASSERT_TRUE(open(13, QStringLiteral("PROP")));
    // Opening a pipe for reading waits until something writes to it, which would freeze the
    // window. The browser must find out what kind of file it is before opening it.
    qm::test::NamedPipe pipe(path(QStringLiteral("holiday.jpg")));
    ASSERT_TRUE(pipe.made());
    const QString huge = path(QStringLiteral("panorama.jpg"));
    // 20,000 x 10,000 is 200 million pixels; at 4 bytes each the decoded picture would take 800
    // MB, however small the file is.
    ASSERT_TRUE(qm::test::WriteFile(huge, qm::test::JpegClaimingSize(20000, 10000)));

    // Add picture: the pipe is refused at once, the 200-megapixel picture as too large.
    QElapsedTimer clock;
    clock.start();
    // The pipe answers the dialog of "Add new image". As it is refused, the add has no file, and
    // "Enter" asks again and gets the huge picture.
    files << path(QStringLiteral("holiday.jpg")) << huge;
    click("cmdAdd");
    EXPECT_LT(clock.elapsed(), 2500) << "the pipe was opened";
    EXPECT_FALSE(pipe.readerWasBlocked());
    control<QLineEdit>("txtName")->setText(QStringLiteral("Panorama"));
    click("cmdEnter");
    auto boxes = requests("frmMessageOK");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Unable to load picture"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("The image you specified could not be loaded. The picture's name does not lead to an ordinary "
                                            "file, so it was not opened."));
    EXPECT_EQ(boxes[1].text, QStringLiteral("The image you specified could not be loaded. The picture is too large to show (20,000 x "
                                            "10,000 pixels)."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM tblImages")), 0);

    // Stored pictures that became such files say so too.
    QDir().mkpath(imagesFolder());
    qm::test::NamedPipe storedPipe(imagesFolder() + QStringLiteral("/~QM7.TMP"));
    ASSERT_TRUE(storedPipe.made());
    ASSERT_TRUE(QFile::copy(huge, imagesFolder() + QStringLiteral("/~QM8.TMP")));
    // The file name also serves as the picture's name. The tree sorts by name, so ~QM7 is the
    // first picture of the property and ~QM8 the second, which the steps below rely on.
    for (const char* file : {"~QM7.TMP", "~QM8.TMP"})
        db.AddRecord({QStringLiteral("ImageName"), QStringLiteral("AssociationType"), QStringLiteral("AssociationID"),
                      QStringLiteral("ImageItemPath")},
                     {QString::fromLatin1(file), 1, 12, QString::fromLatin1(file)}, QStringLiteral("tblImages"), QStringLiteral("ImageID"));
    // Opening on the property shows its first picture; a click on the tree shows the second.
    frmInput* again = open(12, QStringLiteral("PROP"));
    auto* tree = control<QTreeView>("tvwItemBrowser");
    const QModelIndex second = again->TreeModel()->index(1, 0, again->Node(QStringLiteral("PROP:12")));
    // A mouse click needs a position on the screen, and visualRect gives one only for a row that
    // is visible. The parent has to be expanded and the row scrolled into view before the click.
    tree->expand(second.parent());
    tree->scrollTo(second);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(second).center());
    boxes = requests("frmMessageOK");
    // The list still holds the two messages from the add, so the stored pictures account for the
    // third and fourth.
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[2].text, QStringLiteral("The image with filename ~QM7.TMP could not be shown. The picture's name does not lead to an "
                                            "ordinary file, so it was not opened."));
    EXPECT_EQ(boxes[3].text, QStringLiteral("The image with filename ~QM8.TMP could not be shown. The picture is too large to show "
                                            "(20,000 x 10,000 pixels)."));
    EXPECT_FALSE(storedPipe.readerWasBlocked());
}

TEST_F(ImageBrowser, DisplayAndSelectContainerChooseTheItemOrItsFirstPicture)
{
    addItems();
    // "Rear" is stored before "Garden" and gets the lower id. Opening on "Garden" can therefore
    // only come from sorting by text.
    const int second = storedPicture(1, 12, QStringLiteral("Rear"), QStringLiteral("~QM2.TMP"));
    const int first = storedPicture(1, 12, QStringLiteral("Garden"), QStringLiteral("~QM1.TMP"));
    storedPicture(1, 99, QStringLiteral("Orphan"), QStringLiteral("~QM3.TMP")); // its property has gone

    frmInput* w = open(12, QStringLiteral("PROP"));
    EXPECT_EQ(w->SelectedKey(), QStringLiteral("PROP:12:%1").arg(first)) << "first by text";
    EXPECT_EQ(w->InputMode(), frmMode::Updating);
    EXPECT_TRUE(w->HasPicture());
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), QStringLiteral("Garden"));
    EXPECT_EQ(w->TreeModel()->rowCount(w->Node(QStringLiteral("PROP:12"))), 2);
    // The three rows were added one after another, so the orphan's id is two above the first one,
    // "Rear". A picture whose item no longer exists gets no node.
    EXPECT_FALSE(w->Node(QStringLiteral("PROP:99:%1").arg(second + 2)).isValid());

    browser->SelectContainer(13, QStringLiteral("PROP"));
    EXPECT_EQ(w->SelectedKey(), QStringLiteral("PROP:13"));
    EXPECT_FALSE(w->HasPicture());
    EXPECT_EQ(w->InputMode(), frmMode::Browsing);

    // With false as the third argument the item itself is selected, although it has pictures; by
    // default its first picture would be.
    browser->SelectContainer(12, QStringLiteral("PROP"), false);
    EXPECT_EQ(w->SelectedKey(), QStringLiteral("PROP:12"));

    // An item added after the window opened gets its node; an id with no item raises, selection kept.
    run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName) VALUES (30, 'Bond')"));
    browser->SelectContainer(30, QStringLiteral("ASSE"));
    EXPECT_EQ(w->SelectedKey(), QStringLiteral("ASSE:30"));
    EXPECT_EQ(w->TreeModel()->index(0, 0, w->Node(QStringLiteral("ASSE"))).data().toString(), QStringLiteral("Bond")) << "sorted in";
    // 0 and -1 can't be items, and 31 is simply not in the table. All three must raise before
    // anything is changed, which the unchanged key after the loop confirms.
    for (int id : {0, -1, 31})
        EXPECT_THROW(browser->SelectContainer(id, QStringLiteral("ASSE")), qm::QmError) << id;
    EXPECT_EQ(w->SelectedKey(), QStringLiteral("ASSE:30"));

    // Open while minimised; gone after "Close window".
    w->showMinimized();
    EXPECT_TRUE(browser->IsWindowOpen());
    browser->SelectContainer(4, QStringLiteral("ASSE"));
    EXPECT_FALSE(w->isMinimized()) << "restored when an item is selected";
    click("cmdClose");
    EXPECT_FALSE(browser->IsWindowOpen());
    // Asset 4 exists and was selected a moment ago, so the error comes from the closed window and
    // not from the id.
    EXPECT_THROW(browser->SelectContainer(4, QStringLiteral("ASSE")), qm::QmError);
}

TEST_F(ImageBrowser, PicturesAreFoundInsideImagesAndAMissingOneIsReported)
{
    addItems();
    // An old row holding a full path of another machine shows the picture of that name in "Images".
    const int old = storedPicture(2, 4, QStringLiteral("Old"), QStringLiteral("~QM1A.TMP"));
    // Only the part after the last backslash counts: the path is reduced to ~QM1A.TMP and looked
    // up in "Images". The separators are Windows ones, so this has to work where the system itself
    // doesn't treat a backslash as a separator.
    run(QStringLiteral("UPDATE tblImages SET ImageItemPath=? WHERE ImageID=?"),
        {QStringLiteral("C:\\Program Files\\QM\\Data\\images\\~QM1A.TMP"), old});
    // No file is made for this row, so it points to a picture that doesn't exist.
    const int gone = db.AddRecord({QStringLiteral("ImageName"), QStringLiteral("ImageComments"), QStringLiteral("AssociationType"),
                                   QStringLiteral("AssociationID"), QStringLiteral("ImageItemPath")},
                                  {QStringLiteral("Lost"), QStringLiteral("kitchen"), 3, 7, QStringLiteral("~QM9.TMP")},
                                  QStringLiteral("tblImages"), QStringLiteral("ImageID"));

    frmInput* w = open(4, QStringLiteral("ASSE"));
    EXPECT_TRUE(w->HasPicture());
    EXPECT_TRUE(requests("frmMessageOK").isEmpty());

    w->SelectContainer(7, QStringLiteral("INVE"));
    const auto boxes = requests("frmMessageOK");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Unable to load image"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("The image with filename ~QM9.TMP could not be found - ensure that it exists in the images folder."));
    // The missing file affects just the picture. Name, notes, association and selection are still
    // filled from the row, so the user can see and correct the entry.
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), QStringLiteral("Lost"));
    EXPECT_EQ(control<QLineEdit>("txtNotes")->text(), QStringLiteral("kitchen"));
    EXPECT_TRUE(control<QRadioButton>("optAssocType", 2)->isChecked());
    EXPECT_EQ(w->FrontList(), control<QComboBox>("cmbInventory"));
    EXPECT_EQ(w->SelectedKey(), QStringLiteral("INVE:7:%1").arg(gone));
}

TEST_F(ImageBrowser, UpdateWithANewFileReplacesTheCopyAndDeleteAsksFirst)
{
    addItems();
    const int id = storedPicture(1, 12, QStringLiteral("Front"), QStringLiteral("~QM1.TMP"));
    frmInput* w = open(12, QStringLiteral("PROP"));

    // A new file and a new association: a new copy, the previous one gone, the rebuilt tree shows the move.
    const QString blue = picture(QStringLiteral("blue.png"), "PNG", Qt::blue);
    files << blue;
    // Clicking the thumbnail opens the file dialog, which is how an existing picture gets a new
    // file; the blue picture is already queued for it.
    QTest::mouseClick(control<QLabel>("imgThumbnail"), Qt::LeftButton);
    control<QRadioButton>("optAssocType", 1)->click();
    EXPECT_EQ(w->FrontList(), control<QComboBox>("cmbAsset"));
    // "Fund" is the only asset, so index 0 is asset 4, the id expected in the new key below.
    control<QComboBox>("cmbAsset")->setCurrentIndex(0);
    control<QLineEdit>("txtName")->setText(QStringLiteral("Front 2"));
    click("cmdUpdate");
    // Once the new copy is in use, the earlier one must go, or each update would leave an unused
    // file in "Images".
    EXPECT_FALSE(QFile::exists(imagesFolder() + QStringLiteral("/~QM1.TMP")));
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblImages WHERE ImageID=?"), {id}), 0);
    const QString stored = db.RecordSet()->Fields(QStringLiteral("ImageItemPath")).toString();
    EXPECT_EQ(bytes(imagesFolder() + QLatin1Char('/') + stored), bytes(blue));
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("AssociationType")).toInt(), 2);
    // The picture keeps its ImageID and only its parent changes: PROP:12 followed by the id
    // becomes ASSE:4 followed by the same id.
    EXPECT_TRUE(w->Node(QStringLiteral("ASSE:4:%1").arg(id)).isValid());
    EXPECT_FALSE(w->Node(QStringLiteral("PROP:12:%1").arg(id)).isValid());
    EXPECT_EQ(w->InputMode(), frmMode::Browsing);
    EXPECT_FALSE(w->HasPicture());

    // "Delete selected" asks first (No is the default); No keeps everything.
    w->SelectContainer(4, QStringLiteral("ASSE"));
    click("cmdDelete");
    const auto questions = requests("frmMessageYesNo");
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].title, QStringLiteral("Confirm delete"));
    EXPECT_EQ(questions[0].defaultAnswer.toInt(), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM tblImages")), 1);
    EXPECT_TRUE(QFile::exists(imagesFolder() + QLatin1Char('/') + stored));
    // The handler looks at yesNo when the question comes, so the same click now gets the answer
    // Yes.
    yesNo = 6;
    click("cmdDelete");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM tblImages")), 0);
    EXPECT_FALSE(QFile::exists(imagesFolder() + QLatin1Char('/') + stored));
    EXPECT_EQ(w->TreeModel()->rowCount(w->Node(QStringLiteral("ASSE:4"))), 0);
}

TEST_F(ImageBrowser, DeletingNeverRemovesAFileOutsideImages)
{
    addItems();
    QDir().mkpath(imagesFolder());
    // This picture lies beside "Images", not in it. Seen from "Images", the stored path "../x"
    // leads to it, and the second row names the same file by its full path, so both ways out of
    // the folder are covered.
    const QString outside = picture(QStringLiteral("x"));
    QFile::copy(outside, imagesFolder() + QStringLiteral("/passwd"));
    const int up = db.AddRecord({QStringLiteral("ImageName"), QStringLiteral("AssociationType"), QStringLiteral("AssociationID"),
                                 QStringLiteral("ImageItemPath")},
                                {QStringLiteral("Up"), 1, 12, QStringLiteral("../x")}, QStringLiteral("tblImages"), QStringLiteral("ImageID"));
    const int abs = db.AddRecord({QStringLiteral("ImageName"), QStringLiteral("AssociationType"), QStringLiteral("AssociationID"),
                                  QStringLiteral("ImageItemPath")},
                                 {QStringLiteral("Abs"), 1, 13, outside}, QStringLiteral("tblImages"), QStringLiteral("ImageID"));
    frmInput* w = open();
    yesNo = 6;
    for (const auto& [id, key] : {std::pair{up, QStringLiteral("PROP:12:%1")}, std::pair{abs, QStringLiteral("PROP:13:%1")}}) {
        // The item id is the second part of the key pattern: "PROP:12:%1" gives 12. Selecting the
        // item moves to its only picture, and the line below makes sure of that before anything is
        // deleted.
        w->SelectContainer(key.section(QLatin1Char(':'), 1, 1).toInt(), QStringLiteral("PROP"));
        ASSERT_EQ(w->SelectedKey(), key.arg(id));
        click("cmdDelete");
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM tblImages")), 0) << "the rows go";
    EXPECT_TRUE(QFile::exists(outside));
    const auto boxes = requests("frmMessageOK");
    ASSERT_FALSE(boxes.isEmpty());
    // Only the last message is examined, since selecting such a picture may already have produced
    // others.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("could not remove image file "))) << qPrintable(boxes.last().text);
}

TEST_F(ImageBrowser, AClickQueuedBeforeARebuildActsOnTheFinishedTree)
{
    addItems();
    const int id = storedPicture(1, 12, QStringLiteral("Front"), QStringLiteral("~QM1.TMP"));
    frmInput* w = open();
    const QString key = QStringLiteral("PROP:12:%1").arg(id);
    // A queued call waits in the event queue until events are processed. If RebuildTree processed
    // events itself, the click would run on a half-built tree, and the mode would no longer be
    // Browsing at the check below.
    QMetaObject::invokeMethod(w, "tvwItemBrowser_NodeClick", Qt::QueuedConnection, Q_ARG(QString, key));
    w->RebuildTree();
    EXPECT_EQ(w->InputMode(), frmMode::Browsing) << "nothing ran while the tree was built";
    // Now the waiting click runs. It carries a key and not a pointer to a node, so it still finds
    // its picture although the nodes have been rebuilt.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->InputMode(), frmMode::Updating);
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), QStringLiteral("Front"));
}

TEST_F(ImageBrowser, EveryControlIsFoundByNameAndItsCommandRuns)
{
    addItems();
    storedPicture(1, 12, QStringLiteral("Front"), QStringLiteral("~QM1.TMP"));
    frmInput* w = open(12, QStringLiteral("PROP"));
    // An index of -1 marks a control with a name of its own, and a null caption one whose text
    // isn't checked.
    struct Case {
        const char* name;
        int index;
        const char* caption;
    } cases[] = {
        {"cmdClose", -1, "Close window"}, {"cmdFit", -1, "Fit to window"},   {"cmdAdd", -1, "Add new image"},
        {"cmdDelete", -1, "Delete selected"}, {"cmdEnter", -1, "Enter"},   {"cmdCancel", -1, "Cancel"},
        {"cmdUpdate", -1, "Update"},         {"optAssocType", 0, "Property"}, {"optAssocType", 1, "Asset"},
        {"optAssocType", 2, "Inventory item"}, {"lblImageAttach", -1, "Click to select the image to attach: *"},
        {"txtName", -1, nullptr}, {"txtNotes", -1, nullptr}, {"cmbProperty", -1, nullptr}, {"cmbAsset", -1, nullptr},
        {"cmbInventory", -1, nullptr}, {"imgThumbnail", -1, nullptr}, {"imgPicture", -1, nullptr},
        {"tvwItemBrowser", -1, nullptr}, {"fraTree", -1, nullptr}, {"fraImages", -1, nullptr}, {"fraButtons", -1, nullptr},
        {"fraInputFrame", -1, nullptr},
    };
    for (const Case& c : cases) {
        QWidget* ctl = control(c.name, c.index);
        ASSERT_TRUE(ctl) << c.name << c.index;
        if (c.index >= 0) {
            EXPECT_EQ(ctl->property("Index").toInt(), c.index);
        }
        if (!c.caption)
            continue;
        // Each kind of control keeps its text in a different place. A captioned control of some
        // other class would leave this empty and fail the comparison.
        QString caption;
        if (auto* b = qobject_cast<vbuFlatTextButton*>(ctl))
            caption = b->ButtonText();
        else if (auto* o = qobject_cast<QRadioButton*>(ctl))
            caption = o->text();
        else if (auto* l = qobject_cast<QLabel*>(ctl))
            caption = l->text();
        EXPECT_EQ(caption, QString::fromLatin1(c.caption)) << c.name;
    }
    EXPECT_EQ(control<QLineEdit>("txtName")->maxLength(), 20);
    EXPECT_EQ(control<QLineEdit>("txtNotes")->maxLength(), 50);

    // "Fit to window" stretches the picture over its area; twice gives it back at its own size.
    QWidget* big = control("imgPicture");
    EXPECT_EQ(big->size(), QSize(8, 6));
    click("cmdFit");
    // The picture was 8 by 6 at first, its own size. Fitted, it takes the full size of its frame,
    // and its proportions are not kept.
    EXPECT_EQ(big->size(), control("fraImages")->size());
    click("cmdFit");
    EXPECT_EQ(big->size(), QSize(8, 6));

    // "Cancel" closes the input area and offers "Add new image"; "Update" without a picture says "No item".
    click("cmdCancel");
    EXPECT_EQ(w->InputMode(), frmMode::Browsing);
    EXPECT_TRUE(available("cmdAdd"));
    // Beech House has no pictures, so the item itself is selected and "Update" has no picture to
    // change.
    w->SelectContainer(13, QStringLiteral("PROP"));
    click("cmdUpdate");
    EXPECT_EQ(requests("frmMessageOK").last().title, QStringLiteral("No item"));

    // The sizes follow the window; a tiny window keeps every area positive.
    w->resize(10, 10);
    for (const char* frame : {"fraTree", "fraImages"})
        EXPECT_GT(control(frame)->height(), 0) << frame;
    EXPECT_GT(control("cmdEnter")->x(), 0);
}

TEST_F(ImageBrowser, EachItemListIsReadWhenFirstUsedAndTheCountsSayWhichAssociationsAreOffered)
{
    addItems();
    frmInput* w = open();
    auto* tree = control<QTreeView>("tvwItemBrowser");
    for (const char* list : {"cmbProperty", "cmbAsset", "cmbInventory"})
        EXPECT_EQ(control<QComboBox>(list)->count(), 0) << list;

    // Keys reach a list that is read first; a click on an association reads its list.
    QTest::keyClick(control<QComboBox>("cmbAsset"), Qt::Key_Down);
    EXPECT_EQ(control<QComboBox>("cmbAsset")->currentText(), QStringLiteral("Fund"));
    QTest::mouseClick(control<QRadioButton>("optAssocType", 2), Qt::LeftButton);
    EXPECT_EQ(control<QComboBox>("cmbInventory")->count(), 1);
    EXPECT_EQ(w->FrontList(), control<QComboBox>("cmbInventory"));
    // The property list has not been asked for yet, so it must still be empty; each list is read
    // on its own.
    EXPECT_EQ(control<QComboBox>("cmbProperty")->count(), 0);

    // "Add new image" on a category shows the property list in front, read.
    const QModelIndex category = w->Node(QStringLiteral("PROP"));
    // A category names no item, so the add has nothing to preselect and falls back on the property
    // list, filled with both properties.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(category).center());
    click("cmdAdd");
    EXPECT_EQ(w->InputMode(), frmMode::Adding);
    EXPECT_EQ(w->FrontList(), control<QComboBox>("cmbProperty"));
    EXPECT_EQ(control<QComboBox>("cmbProperty")->count(), 2);
    click("cmdCancel");

    // A file with an asset only offers the asset association alone.
    run(QStringLiteral("DELETE FROM tblProperties"));
    run(QStringLiteral("DELETE FROM tblInventory"));
    // The window is opened again after the deletes, so that the associations offered reflect the
    // tables as they are now. An asset alone is enough to avoid the "at least one item" message.
    open();
    EXPECT_TRUE(requests("frmMessageOK").isEmpty());
    // The order is that of the optAssocType buttons: property, asset, inventory item.
    const bool offered[3] = {false, true, false};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(control<QRadioButton>("optAssocType", i)->isEnabled(), offered[i]) << i;
}
