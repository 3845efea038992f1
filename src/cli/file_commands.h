#pragma once
#include "cli/cli_options.h"
#include <QList>

class Form;
class ProfileFile;

// dtuctl save FILE: reads the device and saves the parameter file as the window's
// "Save Parameters To File..." does; prints the name written; returns the exit code.
int RunSave(const CliOptions &options);

// dtuctl load FILE: refuses a file that does not exist or lacks one of the sections
// of the first three pages; reads the device, loads the file into the fields and
// writes the pages it fills (see LoadPageSelectors), as set does.
int RunLoad(const CliOptions &options);

// The page selectors a loaded file is written with: 99 (local, APN/server and serial
// in one write), then the MQTT page writes when the file holds the MQTT section and
// the loaded protocol is MQTT, or the HTTP ones likewise.
QList<int> LoadPageSelectors(const ProfileFile &file, const Form &loaded);
