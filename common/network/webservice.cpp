// The maker's web service addresses (see webservice.h).
#include "network/webservice.h"

#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "qmglobal.h"
#include "registry.h"

#include <QUrlQuery>

namespace qm {

namespace {
// Trimming makes a value of blanks alone count as empty, and so as not set up.
QString storeValue(const QString& name)
{
    return GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, name).trimmed();
}

// Strips every trailing slash, not just one, so a path can be joined with exactly one "/":
// "host/app//" becomes "host/app".
QString withoutTrailingSlash(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}
} // namespace

QString WebServiceBaseAddress()
{
    return withoutTrailingSlash(storeValue(kWebServiceSetting));
}

QString ServiceNotSetUpText(const QString& service, const QString& setting, const QString& more)
{
    QString text = service + QStringLiteral(" is not set up in this installation: its address is not set.\n\n") +
                   QStringLiteral("It is turned on by the setting \"") + setting +
                   QStringLiteral("\" (the address), a value of the installation's settings store (\"installation-registry.json\" in "
                                  "the program folder, key HKEY_LOCAL_MACHINE\\") +
                   qm::kProgramRegistryKey + QStringLiteral("); Options does not hold it.");
    if (!more.isEmpty())
        text += QLatin1Char(' ') + more;
    return text;
}

void LogServiceNotSetUp(const QString& service, const QString& setting)
{
    LogError(0, service + QStringLiteral(" is not set up: the setting \"") + setting + QStringLiteral("\" is empty; nothing was sent."));
}

void ShowServiceNotSetUp(const QString& service, const QString& setting, const QString& more)
{
    // The log line is written before the box opens, so the record does not depend on the user
    // closing it.
    LogServiceNotSetUp(service, setting);
    MessageOK(QStringLiteral("Service not set up"), ServiceNotSetUpText(service, setting, more));
}

QString EncodeQueryValue(const QString& value)
{
    // Percent-encoding works on the UTF-8 bytes and yields ASCII only, so reading it as Latin-1
    // loses nothing: "é" becomes "%C3%A9".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString RedactedAddress(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

bool HoldsAddressSecret(const QString& text, const QUrl& url)
{
    QStringList secrets;
    if (!url.password().isEmpty())
        secrets << url.password(QUrl::FullyDecoded);
    // Full decoding gives the values as typed; the encoded spellings are built again below for the
    // comparison.
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto& [name, value] : items) {
        const QString key = name.toLower();
        // An empty value must stay out of the list: every text contains the empty string, so it
        // would make every text count as holding a secret.
        if (!value.isEmpty() && (key.contains(QLatin1String("pass")) || key.contains(QLatin1String("pwd"))))
            secrets << value;
    }
    for (const QString& secret : std::as_const(secrets)) {
        // As typed, as this program encodes it, and as a browser or server may write it (blanks as "+").
        const QString encoded = EncodeQueryValue(secret);
        // A password "a b" is looked for as "a b", "a%20b" and "a+b". Ignoring case also finds
        // escapes written in lower case, such as "%2f" for "%2F".
        for (const QString& form : {secret, encoded, QString(encoded).replace(QStringLiteral("%20"), QStringLiteral("+"))})
            if (text.contains(form, Qt::CaseInsensitive))
                return true;
    }
    return false;
}

QString ShowableServerText(const QString& text, const QUrl& url)
{
    // The test needs the raw text: collapsing blanks or cutting the end first could leave part of
    // a password that no longer matches.
    if (HoldsAddressSecret(text, url))
        return QString();
    QString out;
    for (const QChar c : text)
        out += c.isPrint() ? c : QLatin1Char(' ');
    out = out.simplified();
    // The ellipsis counts towards the limit: 150 characters become 99 plus "…", 100 in all.
    if (out.size() > 100)
        out = out.left(99) + QChar(0x2026);
    return out;
}

} // namespace qm
