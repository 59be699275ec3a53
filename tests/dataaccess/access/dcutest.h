// Fixture for the data-access tests: a fresh keyed data file with a few small tables of the data file's kind
// (AutoNumber keys, sized texts, numbers with defaults, a keyless one-row table).
#pragma once
#include "clsadoaccess.h"
#include "qmglobal.h"
#include "qmtest.h"

#include <QFile>

class DcuTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        file = path(QStringLiteral("qm.mdb"));
        ASSERT_EQ(clsADOAccess::CreateEmptyDataFile(file, qm::dataFilePassword()), 0);
        open(db);
        const char* const schema[] = {
            "CREATE TABLE tblContacts (ContactID INTEGER PRIMARY KEY AUTOINCREMENT, DisplayName VARCHAR(50) COLLATE NOCASE,"
            " Code VARCHAR(3) COLLATE NOCASE, Notes VARCHAR(10) COLLATE NOCASE, Memo TEXT COLLATE NOCASE,"
            " Age INTEGER DEFAULT 0, Amount REAL DEFAULT 0, Active INTEGER DEFAULT 0, Born REAL)",
            "CREATE TABLE tblProjects (ProjectID INTEGER PRIMARY KEY AUTOINCREMENT, ContactID INTEGER DEFAULT 0,"
            " Title VARCHAR(30) COLLATE NOCASE)",
            "CREATE TABLE System (Version VARCHAR(10) COLLATE NOCASE, UIP VARCHAR(100) COLLATE NOCASE)",
            "INSERT INTO System (Version, UIP) VALUES ('2.0', '')",
            "INSERT INTO tblContacts (DisplayName, Code, Age) VALUES ('Alice', 'A', 30)",
            "INSERT INTO tblContacts (DisplayName, Code, Age) VALUES ('Bob', 'B', 40)",
            "INSERT INTO tblContacts (DisplayName, Code, Age) VALUES ('Carol', 'C', 50)",
            "INSERT INTO tblProjects (ContactID, Title) VALUES (1, 'Roof')",
            "INSERT INTO tblProjects (ContactID, Title) VALUES (2, 'Kitchen')",
        };
        for (const char* sql : schema)
            ASSERT_EQ(db.RunCommand(QString::fromUtf8(sql)), 0) << sql;
    }

public:
    // Points an object at the test's data file with the data-file password.
    void open(clsADOAccess& o) const
    {
        o.setFilePath(folder() + QLatin1Char('/'));
        o.setFileName(QStringLiteral("qm.mdb"));
        o.setPassword(qm::dataFilePassword());
    }

    // The number of rows a query returns, read through a separate connection.
    int count(const QString& sql, const QVariantList& params = {})
    {
        clsADOAccess other;
        open(other);
        if (other.RunCommand(sql, params) != 0)
            return -1;
        return other.RecordSet()->RecordCount();
    }

    // The text fields of the error-log lines (the caller's text is the third field).
    QStringList logTexts() const
    {
        QStringList texts;
        for (const QString& line : errorLogLines())
            texts.append(line.section(QLatin1Char('\t'), 2, 2));
        return texts;
    }

    QString file;
    clsADOAccess db;
};
