// Reading contact cards (vCard 2.1, 3.0 and 4.0, as address books and phones export them): the reader unfolds
// the lines of a file, groups the properties of each card and hands every card to the caller; contactFromCard
// maps one card onto the columns of a contact row. Nothing here touches the data file.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "progress/importfile.h"

namespace qm::vcard {

struct Property {
    QString name;          // upper case, without its group ("item1.EMAIL" -> "EMAIL")
    QStringList types;     // upper case: TYPE values and bare parameters ("TEL;CELL;PREF" -> CELL, PREF)
    QString encoding;      // upper case: "QUOTED-PRINTABLE", "BASE64", "B" or empty
    QString charset;       // as written, or empty
    QString value;         // the raw value after unfolding (quoted-printable already joined, not decoded)
    int line = 0;          // 1-based line where the property starts

    bool hasType(const char* type) const;
};

struct Card {
    QList<Property> properties;
    QString version;       // "2.1", "3.0", "4.0" (or empty when the card has none)
    int firstLine = 0;
};

// Physical lines longer than this are refused (a photo folded as it should be stays far below it).
constexpr int kMaxVCardLineLength = 1024 * 1024;

// Reads all cards of a file. Raises qm::QmError for a file that holds no card, a card without its end, or a
// line that is too long. Cards nested in a card (an agent's card) are skipped.
void readCards(const QStringList& lines, const std::function<void(const Card&)>& onCard);
// The same over lines read one at a time (a file of any size: only the card being read is in memory).
void readCards(const qm::LineSource& nextLine, const std::function<void(const Card&)>& onCard);

// The text of a property: quoted-printable decoded, then the bytes read in the property's character set
// (UTF-8 with a Latin-1 fallback when none is given). Escapes are left for textComponents.
QString decodedValue(const Property& property);
// The components of a structured value (N, ADR, ORG), split at unescaped ";" and unescaped. Values of a
// 2.1 card only know "\;"; later versions also "\,", "\\", "\:" and "\n".
QStringList textComponents(const Property& property, const QString& version);
// A single text value, unescaped.
QString textValue(const Property& property, const QString& version);

// The values that a contact row receives (the seventeen in the order they are written, then the postcode).
struct ContactRow {
    QString FirstName, LastName, DisplayName, Title, Email1, Email2, CompanyName, Address1, Address2, City,
        County, Country, BusinessPhone, HomePhone, MobilePhone, WebSite, Fax;
    QString Postcode;
};

// Maps a card: names from N (the courtesy title from its prefix) and FN (failing one, the given and family
// names, else the organisation), the first two e-mail addresses, the company from ORG, the business address
// from the work address (or, failing one, from an address without a type, which vCard 2.1 and 3.0 take as a
// work address) split into street, extended address or post-office box, city, county, postcode and country,
// the work, home and mobile telephones and the work fax, and the first web address.
ContactRow contactFromCard(const Card& card);

} // namespace qm::vcard
