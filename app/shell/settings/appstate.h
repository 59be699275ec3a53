// The open data file as the whole program sees it: its name and folder and whether it is the sample file.
#pragma once
#include <QString>

extern QString gDataFileName;   // the open data file's name, without folder
extern QString gDataFilePath;   // its folder, ending with "/" (empty for a bare name in the current folder)
extern bool gSampleFile;        // true while the open file is "sample.mdb"
