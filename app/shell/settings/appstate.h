// The open data file as the whole program sees it: its data-access object, its name and folder, whether it is
// the sample file, and the one currency object of the process.
#pragma once
#include <QString>

class clsADOAccess;
class QObject;

extern clsADOAccess* gDBAccess;  // the data-access object of the open file (owned by the shell)
extern QObject* gExRate;          // the one currency object, clsExchangeRates (owned by the shell; qobject_cast it)
extern QString gDataFileName;     // the open data file's name, without folder
extern QString gDataFilePath;     // its folder, ending with "/" (empty for a bare name in the current folder)
extern bool gSampleFile;          // true while the open file is "sample.mdb"
extern QObject* gImageBrowser;    // the image browser, once a page has opened it (its Shutdown runs at exit)
