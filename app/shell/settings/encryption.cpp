// Protection of the service passwords (see encryption.h).
#include "settings/encryption.h"

#include "errorlog.h"
#include "registry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a password into marked text and back with AES-256-GCM under a random key kept in a file of
// the user's. Encrypt makes that key on first use, while Decrypt only reads it. The stored text is
// the marker followed by the base64 of nonce, cipher text and tag, in that order, so both methods
// must agree on these sizes and the marker. Failures come back as an empty string.
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
const char* const kMarker = "$qmgcm1$";

// Reads the key, making it first when there is none. The file is created with mode 0600 in one step, so it is
// never readable by others, even for a moment; a key file that others may read is tightened.
QByteArray userKey(bool create)
{
    const QString path = qm::shell::userKeyFile();
    QFile file(path);
    if (file.exists()) {
        const QFile::Permissions loose = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::WriteOther | QFile::ExeOther;
        if (file.permissions() & loose)
            ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        // Asking for one byte more than a key shows up a file that is too long: 33 bytes read are
        // refused just as 31 are.
        const QByteArray key = file.read(kKeyBytes + 1);
        return key.size() == kKeyBytes ? key : QByteArray();
    }
    // Decrypt stops here, because a newly made key could not open text written under another one.
    if (!create)
        return QByteArray();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1)
        return QByteArray();
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the call fail when the file already exists, so a key that other passwords
    // depend on is not overwritten.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        // Another process may have made it just now: use that one.
        return userKey(false);
    }
    // The key must have reached the disk before a password is encrypted with it, or that password
    // could be lost with the key.
    const bool written = ::write(fd, key.constData(), kKeyBytes) == kKeyBytes && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written file would be refused at each later read, yet its existence would keep a
    // new key from being made.
    if (!written) {
        ::unlink(native.constData());
        return QByteArray();
    }
    return key;
}

} // namespace

namespace qm::shell {

QString userKeyFile()
{
    // The key lies in the same folder as the user's registry file and follows it when that path
    // changes.
    return QFileInfo(qm::RegistryStore::instance().userFile()).absolutePath() + QStringLiteral("/user-key.bin");
}

} // namespace qm::shell

QString clsEncryption::marker()
{
    return QString::fromLatin1(kMarker);
}

bool clsEncryption::isProtected(const QString& text)
{
    return text.startsWith(marker());
}

QString clsEncryption::Encrypt(const QString& DataString) const
{
    // An empty password stays empty and does not cause a key file to be made.
    if (DataString.isEmpty())
        return QString();
    const QByteArray key = userKey(true);
    if (key.isEmpty()) {
        LogError(75, QStringLiteral("The key file for stored passwords could not be made: ") + qm::shell::userKeyFile());
        return QString();
    }
    const QByteArray plain = DataString.toUtf8();
    // GCM needs a different nonce for every text under the same key, so a new one is drawn on each
    // call and stored with the result.
    QByteArray nonce(kNonceBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceBytes) != 1)
        return QString();
    QByteArray cipher(plain.size(), '\0');
    QByteArray tag(kTagBytes, '\0');
    const QByteArray aad(kMarker);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Once `ok` is false the remaining steps are skipped, but control still reaches the call that
    // frees the context.
    bool ok = ctx != nullptr;
    int len = 0;
    ok = ok && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1;
    // The nonce length has to be set after the cipher is chosen and before the key and nonce are
    // given.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1;
    ok = ok && EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                  reinterpret_cast<const unsigned char*>(nonce.constData())) == 1;
    // A null output buffer feeds the marker in as authenticated data: it is not encrypted, but the
    // tag covers it.
    ok = ok && EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                                 static_cast<int>(aad.size())) == 1;
    ok = ok && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &len,
                                 reinterpret_cast<const unsigned char*>(plain.constData()),
                                 static_cast<int>(plain.size())) == 1;
    ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + len, &len) == 1;
    // The tag exists only after the final step.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return QString();
    // A password of 6 bytes gives 12 + 6 + 16 = 34 bytes, which is 48 base64 characters behind the
    // 8 of the marker.
    return marker() + QString::fromLatin1((nonce + cipher + tag).toBase64());
}

QString clsEncryption::Decrypt(const QString& DataString) const
{
    // Text without the marker is returned unchanged, so a password stored as plain text can still
    // be read.
    if (!isProtected(DataString))
        return DataString;
    // A character outside base64 gives an empty array, which the length check below then turns
    // away.
    const QByteArray blob = QByteArray::fromBase64(DataString.mid(marker().size()).toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
    // Nonce and tag alone take 28 bytes; anything shorter would make the cipher length below
    // negative.
    if (blob.size() < kNonceBytes + kTagBytes)
        return QString();
    const QByteArray key = userKey(false);
    if (key.isEmpty())
        return QString();
    const QByteArray nonce = blob.left(kNonceBytes);
    const QByteArray tag = blob.right(kTagBytes);
    const QByteArray cipher = blob.mid(kNonceBytes, blob.size() - kNonceBytes - kTagBytes);
    QByteArray plain(cipher.size(), '\0');
    const QByteArray aad(kMarker);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok = ctx != nullptr;
    int len = 0;
    ok = ok && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1;
    ok = ok && EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                  reinterpret_cast<const unsigned char*>(nonce.constData())) == 1;
    ok = ok && EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                                 static_cast<int>(aad.size())) == 1;
    ok = ok && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                                 reinterpret_cast<const unsigned char*>(cipher.constData()),
                                 static_cast<int>(cipher.size())) == 1;
    // The expected tag must be set before the final step, which compares it; until that succeeds,
    // `plain` holds unverified bytes and must not be returned.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes,
                                   const_cast<char*>(tag.constData())) == 1;
    // The tag check fails for another key or a changed text: the password is then entered again.
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return QString();
    return QString::fromUtf8(plain);
}
