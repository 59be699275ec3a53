// The contact-card reader without a data file: unfolding, quoted-printable and character sets, escapes,
// parameters, and the mapping of a card onto a contact row.
#include <gtest/gtest.h>

#include "errorlog.h"
#include "textfile.h"
#include "vcardreader.h"

using namespace qm::vcard;

namespace {

QList<Card> cardsOf(const QByteArray& bytes)
{
    QList<Card> cards;
    readCards(qm::decodeLines(bytes), [&](const Card& c) { cards << c; });
    return cards;
}

ContactRow rowOf(const QByteArray& bytes)
{
    const QList<Card> cards = cardsOf(bytes);
    EXPECT_EQ(cards.size(), 1);
    return cards.isEmpty() ? ContactRow() : contactFromCard(cards.first());
}

} // namespace

TEST(VCardReader, FoldedLinesAreJoined)
{
    const ContactRow r = rowOf("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jo\r\n hn Smith\r\nEMAIL;TYPE=WORK:john.\r\n\tsmith@example.com\r\n"
                               "TEL;TYPE=WORK,VOICE:9\r\n 05-555-1234\r\nEND:VCARD");
    EXPECT_EQ(r.DisplayName, QStringLiteral("John Smith"));
    EXPECT_EQ(r.Email1, QStringLiteral("john.smith@example.com"));
    EXPECT_EQ(r.BusinessPhone, QStringLiteral("905-555-1234"));
}

TEST(VCardReader, QuotedPrintableWithSoftBreaksAndCharsets)
{
    const ContactRow r = rowOf("BEGIN:VCARD\nVERSION:2.1\n"
                               "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCl=\nler;J=C3=BCrgen;;Herr;\n"
                               "ORG;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Caf=E9 Ltd=\n\n"
                               "NOTE;ENCODING=QUOTED-PRINTABLE:x\n"
                               "FN;QUOTED-PRINTABLE:=E2=80=A6 dots\n"
                               "END:VCARD\n");
    EXPECT_EQ(r.LastName, QStringLiteral("M\u00fcller"));
    EXPECT_EQ(r.FirstName, QStringLiteral("J\u00fcrgen"));
    EXPECT_EQ(r.Title, QStringLiteral("Herr"));
    EXPECT_EQ(r.CompanyName, QStringLiteral("Caf\u00e9 Ltd"));
    EXPECT_EQ(r.DisplayName, QStringLiteral("\u2026 dots")); // no charset: UTF-8
}

TEST(VCardReader, EscapesAndQuotedParameters)
{
    const ContactRow r = rowOf("BEGIN:VCARD\nVERSION:4.0\nN:O\\;Brien;Pat\\, Jr;;Dr.;\nFN:Pat O'Brien\n"
                               "URL:http\\://example.com\n"
                               "ADR;TYPE=WORK;LABEL=\"1 High St\\nTown: Shire\";PREF=1:;Unit 2;1 High St;Town;Shire;AB1 2CD;UK\n"
                               "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:+44-7700-900000\nEND:VCARD\n");
    EXPECT_EQ(r.LastName, QStringLiteral("O;Brien"));
    EXPECT_EQ(r.FirstName, QStringLiteral("Pat, Jr"));
    EXPECT_EQ(r.Title, QStringLiteral("Dr."));
    EXPECT_EQ(r.WebSite, QStringLiteral("http://example.com"));
    EXPECT_EQ(r.Address1, QStringLiteral("1 High St"));
    EXPECT_EQ(r.Address2, QStringLiteral("Unit 2"));
    EXPECT_EQ(r.Postcode, QStringLiteral("AB1 2CD"));
    EXPECT_EQ(r.City, QStringLiteral("Town"));
    EXPECT_EQ(r.County, QStringLiteral("Shire"));
    EXPECT_EQ(r.Country, QStringLiteral("UK"));
    EXPECT_EQ(r.MobilePhone, QStringLiteral("+44-7700-900000"));
}

TEST(VCardReader, TelephonesAddressesAndMailsByKind)
{
    const ContactRow r = rowOf("begin:vcard\nversion:3.0\nitem1.EMAIL;type=INTERNET:a@x.org\nEMAIL:b@x.org\nEMAIL:c@x.org\n"
                               "TEL:111\nTEL;TYPE=HOME;TYPE=FAX:222\nTEL;TYPE=WORK;TYPE=FAX:333\nTEL;TYPE=PAGER:444\n"
                               "TEL;CELL;PREF:555\nADR;TYPE=HOME:;;Home St;H;;;\nADR:;;Plain St;P;;;\nend:vcard\n");
    EXPECT_EQ(r.Email1, QStringLiteral("a@x.org"));
    EXPECT_EQ(r.Email2, QStringLiteral("b@x.org"));
    EXPECT_EQ(r.Fax, QStringLiteral("333"));
    EXPECT_EQ(r.MobilePhone, QStringLiteral("555"));
    EXPECT_EQ(r.HomePhone, QStringLiteral("111")); // a number without a kind stands in for the home one
    EXPECT_TRUE(r.BusinessPhone.isEmpty());
    EXPECT_EQ(r.Address1, QStringLiteral("Plain St")); // an address without a type is a work address
    EXPECT_EQ(r.City, QStringLiteral("P"));
}

TEST(VCardReader, BrokenFilesAreRefused)
{
    EXPECT_THROW(cardsOf("no cards here\n"), qm::QmError);
    EXPECT_THROW(cardsOf("BEGIN:VCARD\nFN:Cut short\n"), qm::QmError);
    EXPECT_THROW(cardsOf("END:VCARD\n"), qm::QmError);
    EXPECT_THROW(cardsOf("BEGIN:VCARD\nNOTE:" + QByteArray(kMaxVCardLineLength + 10, 'x') + "\nEND:VCARD\n"), qm::QmError);
    // A nested card (an agent's) is not a contact of its own.
    EXPECT_EQ(cardsOf("BEGIN:VCARD\nFN:A\nAGENT:BEGIN:VCARD\nBEGIN:VCARD\nFN:B\nEND:VCARD\nEND:VCARD\n").size(), 1);
}

// An 8-bit value in its declared character set; a tel: URI keeps its number and extension; a card without FN
// is named from N, else from ORG; cards joined without a line break are all read.
TEST(VCardReader, CharsetsUrisNamesAndJoinedCards)
{
    const struct {
        const char* charset;
        QByteArray bytes;
        QString text;
    } cases[] = {{"Shift_JIS", QByteArray("\x8E\x52\x93\x63", 4), QStringLiteral("\u5c71\u7530")},
                 {"windows-1252", QByteArray("Zo\xEB \x96 Caf\xE9"), QStringLiteral("Zo\u00eb \u2013 Caf\u00e9")},
                 {"ISO-8859-2", QByteArray("\xA3ukasz"), QStringLiteral("\u0141ukasz")},
                 {"KOI8-R", QByteArray("\xE9\xD7\xC1\xCE"), QStringLiteral("\u0418\u0432\u0430\u043d")}};
    for (const auto& c : cases) {
        const ContactRow r = rowOf("BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=" + QByteArray(c.charset) + ":" + c.bytes + "\nEND:VCARD\n");
        EXPECT_EQ(r.DisplayName, c.text) << c.charset;
    }
    const QList<Card> joined = cardsOf("BEGIN:VCARD\nVERSION:4.0\nN:Smith;Anna;;;\n"
                                       "TEL;VALUE=uri;TYPE=work:tel:+1-555-555-5555;ext=5555\nEND:VCARD"
                                       "BEGIN:VCARD\nVERSION:4.0\nORG:Acme Lettings\nEND:VCARDBEGIN:VCARD\nFN:C\nEND:VCARD");
    ASSERT_EQ(joined.size(), 3);
    const ContactRow anna = contactFromCard(joined[0]);
    EXPECT_EQ(anna.DisplayName, QStringLiteral("Anna Smith"));
    EXPECT_EQ(anna.BusinessPhone, QStringLiteral("+1-555-555-5555"));
    EXPECT_EQ(contactFromCard(joined[1]).DisplayName, QStringLiteral("Acme Lettings"));
}

// Cards are handed on as they are read: the first card arrives before the reader has taken the second, so a
// file of any size is never held whole.
TEST(VCardReader, CardsArriveWhileTheFileIsStillBeingRead)
{
    const QStringList lines = {QStringLiteral("BEGIN:VCARD"), QStringLiteral("FN:One"), QStringLiteral("END:VCARD"),
                               QStringLiteral("BEGIN:VCARD"), QStringLiteral("FN:Two"), QStringLiteral(" Folded"),
                               QStringLiteral("END:VCARDBEGIN:VCARD"), QStringLiteral("FN:Three"), QStringLiteral("END:VCARD")};
    int taken = 0;
    QList<int> takenAtCard;
    QStringList names;
    readCards(
        [&](QString& line) {
            if (taken >= lines.size())
                return false;
            line = lines.at(taken++);
            return true;
        },
        [&](const Card& c) {
            takenAtCard << taken;
            names << contactFromCard(c).DisplayName;
        });
    EXPECT_EQ(names, (QStringList{QStringLiteral("One"), QStringLiteral("TwoFolded"), QStringLiteral("Three")}));
    // One line of look-ahead at most (for folding).
    EXPECT_EQ(takenAtCard, (QList<int>{4, 7, 9}));
}
