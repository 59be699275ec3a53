// Web addresses of the maker's service and the hand-over of addresses to the desktop.
#include "webpages.h"

#include "desktopaddress.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "qmglobal.h"
#include "registry.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace qm::shell {

// Builds the addresses of the maker's web pages and hands web and mail addresses to the desktop.
// The member-area functions build on one another: the base address comes from the store or from
// the web service's base address, MemberAreaProblem judges it, and MemberAreaAddress appends the
// query without checking anything. WebPageAddress cleans up typed text, while OpenUrl does its own
// scheme check whatever the address came from. No state is kept here, so a changed store value
// counts from the next call.
QString MemberAreaBaseAddress()
{
    const QString configured =
        GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("MemberAreaBaseAddress")).trimmed();
    if (!configured.isEmpty())
        return configured;
    const QString base = WebServiceBaseAddress();
    return base.isEmpty() ? QString() : base + QStringLiteral("/red_members.php");
}

QString MemberAreaProblem()
{
    auto stored = [](const char* name) {
        return !GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QString::fromLatin1(name)).trimmed().isEmpty();
    };
    // Either value is enough, because MemberAreaBaseAddress falls back from the first to the
    // second; blanks count as not set.
    if (!stored("MemberAreaBaseAddress") && !stored("WebServiceBaseAddress"))
        return ServiceNotSetUpText(QStringLiteral("The member area"), QStringLiteral("MemberAreaBaseAddress"),
                                   QStringLiteral("Without it, the member area is \"WebServiceBaseAddress\" followed by "
                                                  "\"/red_members.php\". Nothing was sent."));
    const QUrl address(MemberAreaBaseAddress());
    if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || address.host().isEmpty())
        return QStringLiteral("The member area was not opened: its address (") + RedactedAddress(address) +
               QStringLiteral(") is not a secure https address, and your account's password is only sent over https. "
                              "Nothing was sent.");
    return QString();
}

QString MemberAreaAddress(const QString& target, const QString& username, const QString& password)
{
    return MemberAreaBaseAddress() + QStringLiteral("?username=") + EncodeQueryValue(username) + QStringLiteral("&password=") +
           EncodeQueryValue(password) + QStringLiteral("&target=") + EncodeQueryValue(target);
}

QString MemberAreaUrl(const QString& target)
{
    return MemberAreaAddress(target, QString(), QString());
}

QString WebPageAddress(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    // A scheme is letters up to a colon that does not start a port number.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?![0-9])"));
    const QRegularExpressionMatch m = scheme.match(text);
    if (!m.hasMatch())
        return QStringLiteral("http://") + text;
    const QString s = m.captured(1).toLower();
    return s == QLatin1String("http") || s == QLatin1String("https") ? text : QString();
}

bool OpenUrl(const QString& url)
{
    // StrictMode makes a malformed address invalid instead of having QUrl repair it, so it is
    // refused below.
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))) {
        SetCurrentError(0, QStringLiteral("Only web and mail addresses are opened"), QStringLiteral("OpenUrl"), 0);
        LogError(0, QStringLiteral("An address that is not a web or mail address was not opened: ") + RedactedAddress(parsed));
        ClearCurrentError();
        return false;
    }
    return qm::OpenDesktopAddress(parsed);
}

} // namespace qm::shell
