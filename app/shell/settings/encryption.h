// Protection of the service passwords that the settings keep (online account, text messages, proxy).
//
// The protected form is AES-256-GCM under a per-user key that lives in a key file beside the user's settings
// store, readable by that user only: the key is in neither the data file nor the program, so a copied data
// file does not carry its passwords' key along. A text without the marker is a plain value written by an
// older file and is taken unchanged.
#pragma once
#include <QString>

class clsEncryption {
public:
    // Kept for callers that name them; the key itself always comes from the per-user key file.
    QString EncryptionKey() const { return m_encryptionKey; }
    void setEncryptionKey(const QString& key) { m_encryptionKey = key; }
    QString DecryptionKey() const { return m_decryptionKey; }
    void setDecryptionKey(const QString& key) { m_decryptionKey = key; }

    // The protected form of `DataString`; the empty text for the empty text. When no key can be had (the key
    // file cannot be made) the result is empty too: a secret is never stored in the clear.
    QString Encrypt(const QString& DataString) const;
    // The plain text of a protected form; any text without the marker unchanged; the empty text when the form
    // cannot be opened (another user's or another machine's key, a damaged text).
    QString Decrypt(const QString& DataString) const;

    // True when the text is in the protected form.
    static bool isProtected(const QString& text);
    // The marker that opens every protected form.
    static QString marker();

private:
    QString m_encryptionKey;
    QString m_decryptionKey;
};

namespace qm::shell {
// The per-user key file: "user-key.bin" in the folder of the user's settings store (QM_REGISTRY_DIR moves it).
QString userKeyFile();
} // namespace qm::shell
