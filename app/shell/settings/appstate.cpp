// The open data file as the whole program sees it (see appstate.h).
#include "settings/appstate.h"

QString gDataFileName;
QString gDataFilePath;
bool gSampleFile = false;
