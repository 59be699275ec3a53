// The protected forms of passwords: service passwords (reversible, per-user key) and the file password hash.
#include "qmtest.h"

#include "passwordhash.h"
#include "settings/encryption.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Checks two separate ways of keeping a password. Encrypt and Decrypt turn a text into a marked,
// protected form and back with a key held in a file of the user's, while hashFilePassword gives a
// salted hash that CheckFilePassword can compare but not reverse. Both accept older plain values,
// and unreadable input ends in an empty text or a refusal.
class EncryptionTest : public qm::test::QmTest {};

TEST_F(EncryptionTest, RoundTripsUnderTheUserKeyWhichOnlyTheUserCanRead)
{
    clsEncryption enc;
    const QString secret = QStringLiteral("pa55 wörd");
    const QString stored = enc.Encrypt(secret);
    EXPECT_TRUE(clsEncryption::isProtected(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("pa55")));
    EXPECT_NE(stored, enc.Encrypt(secret)) << "a new nonce each time";
    EXPECT_EQ(enc.Decrypt(stored), secret);

    const QFileInfo key(qm::shell::userKeyFile());
    ASSERT_TRUE(key.exists());
    EXPECT_TRUE(key.absoluteFilePath().startsWith(folder()));
    // The mask picks out the read and write rights of group and others; an empty result means that
    // none of them is set.
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(key.size(), 32);
}

TEST_F(EncryptionTest, EmptyAndPlainTextsPassUnchanged)
{
    clsEncryption enc;
    EXPECT_TRUE(enc.Encrypt(QString()).isEmpty());
    // A text without the marker is taken as a plain value from before protection and returned as
    // it is, so older stored passwords go on working.
    EXPECT_EQ(enc.Decrypt(QStringLiteral("old plain value")), QStringLiteral("old plain value"));
    EXPECT_TRUE(enc.Decrypt(QString()).isEmpty());
}

TEST_F(EncryptionTest, AnotherKeyOrADamagedTextGivesTheEmptyText)
{
    clsEncryption enc;
    const QString stored = enc.Encrypt(QStringLiteral("secret"));
    QString damaged = stored;
    const qsizetype mid = clsEncryption::marker().size() + 20; // inside the cipher text, away from the padding
    // The character is swapped for one that surely differs: an A becomes B, anything else becomes
    // A. Writing a fixed letter could leave the text undamaged by chance.
    damaged[mid] = damaged[mid] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_TRUE(enc.Decrypt(damaged).isEmpty());
    EXPECT_TRUE(enc.Decrypt(clsEncryption::marker() + QStringLiteral("!!notbase64")).isEmpty());
    // With its key file gone, the stored text can no longer be read. Decrypt must give an empty
    // text and not pass on the protected form as if it were the password.
    ASSERT_TRUE(QFile::remove(qm::shell::userKeyFile()));
    EXPECT_TRUE(enc.Decrypt(stored).isEmpty()) << "another machine's key";
}

TEST_F(EncryptionTest, FilePasswordHashIsSaltedAndChecksExactly)
{
    const QString h1 = qm::hashFilePassword(QStringLiteral("Secret1"));
    // Hashing the same password twice must give different texts because of the salt, yet both have
    // to match the password below.
    const QString h2 = qm::hashFilePassword(QStringLiteral("Secret1"));
    EXPECT_TRUE(qm::isHashedFilePassword(h1));
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(h1.contains(QStringLiteral("Secret1")));
    EXPECT_TRUE(CheckFilePassword(QStringLiteral("Secret1"), h1));
    EXPECT_TRUE(CheckFilePassword(QStringLiteral("Secret1"), h2));
    EXPECT_FALSE(CheckFilePassword(QStringLiteral("secret1"), h1));
    EXPECT_FALSE(CheckFilePassword(QString(), h1));
    EXPECT_TRUE(qm::hashFilePassword(QString()).isEmpty());
    EXPECT_LE(h1.size(), 120) << "fits the UIP column";
}

TEST_F(EncryptionTest, PlainStoredFilePasswordIsAcceptedWithCase)
{
    // A stored value without the hash marker is compared as plain text, exactly: other case or a
    // trailing blank is refused.
    EXPECT_TRUE(CheckFilePassword(QStringLiteral("OldPass"), QStringLiteral("OldPass")));
    EXPECT_FALSE(CheckFilePassword(QStringLiteral("oldpass"), QStringLiteral("OldPass")));
    EXPECT_FALSE(CheckFilePassword(QStringLiteral("OldPass "), QStringLiteral("OldPass")));
}

TEST_F(EncryptionTest, DamagedOrHostileHashIsRefusedQuickly)
{
    const QString marker = QStringLiteral("$pbkdf2-sha256$");
    EXPECT_FALSE(CheckFilePassword(QStringLiteral("x"), marker));
    // The huge iteration count has to be turned down before any hashing starts, or the check would
    // keep the program busy for a long time.
    EXPECT_FALSE(CheckFilePassword(QStringLiteral("x"), marker + QStringLiteral("999999999$AAAAAAAAAAAAAAAAAAAAAA==$AAAA")));
    EXPECT_FALSE(CheckFilePassword(QStringLiteral("x"), marker + QStringLiteral("1000$short$AAAA")));
}

} // namespace
