// clsQMWordMerge ("QMWordMerge.clsQMWordMerge"): writes a letter to a contact. The user chooses a letter
// template in the letter selector (or the caller names one); a new document is written from it into the
// "Documents" folder beside the data file, its bookmarks filled with the contact's, the landlord's and the
// tenancy's details (see letterdata.h for the names), and the document is opened in the desktop's word
// processor for the user to finish, print or save. The template itself is never changed.
//
// API (qm::LetterMergeService, common/core/documentservices.h; the object keeps no state between calls)
//   int OpenWordDoc(clsADOAccess* db, QObject* ExRate, int ContactID, const QString& DBPath,
//                   const QString& TEMPLATEPATH, QString& ErrDescription,
//                   const QString& SpecifyTemplate = {}, int LandlordID = 0)
//     db              the open data file's data-access object; the queries run on its current slot
//     ExRate          the currency object (clsExchangeRates), for the rent; null leaves "RentAmount" empty
//     ContactID       the contact the letter is for
//     DBPath          accepted, not used (the documents' folder comes from db's FilePath)
//     TEMPLATEPATH    the templates' folder the letter selector shows when no template is named
//     ErrDescription  accepted and left as it is
//     SpecifyTemplate the template's full path; empty lets the user choose
//     LandlordID      the landlord; 0 or -1 means the default owner of tblSettings
//   Result: 0 when the document was written and opened, and when the user chose no template (nothing is
//   written then); otherwise the number of the failure, which the user has been told in a message box:
//     53   the template was not found
//     321  the template is not a document that can be filled, or is damaged
//     75   the document could not be written in "Documents"
//     429  nothing opened the document ("The word processor could not be started...")
//   The document is "<template> - <contact> - <yyyy-MM-dd>.<docx|odt>", " (2)" and on when that name is
//   taken, the names shortened when it would pass 255 bytes (LetterFileName); a .dotx template gives a .docx
//   document and an .ott one an .odt. A template that is not a regular file (a folder, a pipe) is refused
//   (321) before it is opened; a template part that unpacks to more than 64 MB too. Messages name the files,
//   not their folders.
#pragma once
#include "documentservices.h"

#include <QObject>

class QDate;

class clsQMWordMerge : public QObject, public qm::LetterMergeService {
    Q_OBJECT
    Q_INTERFACES(qm::LetterMergeService)
public:
    explicit clsQMWordMerge(QObject* parent = nullptr);

    int OpenWordDoc(clsADOAccess* db, QObject* ExRate, int ContactID, const QString& DBPath, const QString& TEMPLATEPATH,
                    QString& ErrDescription, const QString& SpecifyTemplate = QString(), int LandlordID = 0) override;

    // The file name of a letter: "<template> - <contact> - <yyyy-MM-dd>.<extension>" (the contact part left
    // out when empty), the names made fit for a file name; a name that would pass the file system's length
    // (with room for a " (nn)" that FreeFileName adds) has the template's and the contact's names shortened,
    // the longer one first, and keeps its date and extension.
    static QString LetterFileName(const QString& templateName, const QString& contactName, const QDate& day, const QString& extension);
    static constexpr int kNumberRoom = 8;

    // The failures' numbers.
    static constexpr int kTemplateNotFound = 53;
    static constexpr int kTemplateUnreadable = 321;
    static constexpr int kDocumentNotWritten = 75;
    static constexpr int kWordProcessorNotStarted = 429;
};
