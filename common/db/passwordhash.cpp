// The one-way form of the file password (see passwordhash.h).
#include "passwordhash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// Starts each stored hash and tells it from a plain value. Files already hold this text, so
// changing it would make their hashes count as plain passwords.
const QString kMarker = QStringLiteral("$pbkdf2-sha256$");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kDefaultIterations = 210000;
// Refuses absurd counts from a damaged or hostile file, which would otherwise hang the prompt.
constexpr int kMaxIterations = 10000000;
// Used for new hashes only. A check takes the count from the stored value, so changing this leaves
// existing passwords valid.
int g_iterations = kDefaultIterations;

// An empty result means that the derivation failed; callers must not take it for a hash.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray pass = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(pass.constData(), static_cast<int>(pass.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
        return QByteArray();
    return out;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // Two failed derivations are both empty and would compare as equal, so empty input counts as a
    // mismatch.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

} // namespace

namespace qm {

int filePasswordIterations()
{
    return g_iterations;
}

void setFilePasswordIterations(int iterations)
{
    // Zero or a negative count brings back the default of 210000.
    g_iterations = iterations > 0 ? iterations : kDefaultIterations;
}

bool isHashedFilePassword(const QString& stored)
{
    return stored.startsWith(kMarker);
}

QString hashFilePassword(const QString& password)
{
    if (password.isEmpty())
        return QString();
    // A fresh random salt gives the same password a different stored text each time, so stored
    // values cannot be compared with each other directly.
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        return QString();
    const QByteArray hash = derive(password, salt, g_iterations);
    if (hash.isEmpty())
        return QString();
    // At 210000 iterations the text has 91 characters: 15 for the marker, 6 for the count, 24 for
    // the salt, 44 for the hash and 2 separators.
    return kMarker + QString::number(g_iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

} // namespace qm

bool CheckFilePassword(const QString& typed, const QString& stored)
{
    if (!qm::isHashedFilePassword(stored)) {
        // A plain value from an older file. Hashing both sides with one fixed salt gives equal-length inputs
        // to the constant-time comparison, so its time does not tell where the texts differ.
        const QByteArray salt("plain-compare");
        return sameBytes(derive(typed, salt, 1), derive(stored, salt, 1));
    }
    // The marker is cut off first because it contains dollar signs itself. Base64 has none, so a
    // whole value splits into exactly count, salt and hash.
    const QStringList parts = stored.mid(kMarker.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts.at(0).toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    // With this option a broken Base64 text decodes to an empty array, which the size check below
    // refuses.
    const QByteArray salt = QByteArray::fromBase64(parts.at(1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray expected = QByteArray::fromBase64(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (salt.size() < kSaltBytes || expected.size() != kHashBytes)
        return false;
    return sameBytes(derive(typed, salt, iterations), expected);
}
