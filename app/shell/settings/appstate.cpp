// The open data file as the whole program sees it (see appstate.h).
#include "settings/appstate.h"

clsADOAccess* gDBAccess = nullptr;
QObject* gExRate = nullptr;
QString gDataFileName;
QString gDataFilePath;
bool gSampleFile = false;
QObject* gImageBrowser = nullptr;
