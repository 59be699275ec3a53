// The maker's web service addresses (see webservice.h).
#include "network/webservice.h"

#include "qmglobal.h"
#include "registry.h"

namespace qm {

namespace {
// Reserved example host until an installation names the maker's service in its store file.
const char* const kDefaultBaseAddress = "https://services.brackenfold.example";

QString storeValue(const QString& name)
{
    return GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, name).trimmed();
}

QString withoutTrailingSlash(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}
} // namespace

QString WebServiceBaseAddress()
{
    const QString configured = storeValue(QStringLiteral("WebServiceBaseAddress"));
    return withoutTrailingSlash(configured.isEmpty() ? QString::fromLatin1(kDefaultBaseAddress) : configured);
}

QString EncodeQueryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString RedactedAddress(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

} // namespace qm
