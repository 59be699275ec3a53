// The one-way form of the file password kept in the data file: a salted PBKDF2-HMAC-SHA-256 hash written as
// "$pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in Base64). A stored text without that marker is a
// password written in plain text by an older file; it is still accepted.
#pragma once
#include <QString>

namespace qm {

// The protected form of `password` with a new random salt of 16 bytes; the empty text for an empty password.
// An empty result for a non-empty password means the hash could not be made (no random bytes).
QString hashFilePassword(const QString& password);
// True when `stored` is in the protected form.
bool isHashedFilePassword(const QString& stored);
// The iteration count new hashes use (stored hashes carry their own). Tests lower it to keep them quick.
int filePasswordIterations();
void setFilePasswordIterations(int iterations);

} // namespace qm

// True when the typed text matches the stored value: a protected form whose hash the text derives to with its
// salt, or a plain value equal to the text, case included. Compares in constant time.
bool CheckFilePassword(const QString& typed, const QString& stored);
