#pragma once
// The parameter-file commands of the Parameters menu: save the pages to a chosen
// file (N22), load them from one (N23), and the hidden save and recall through
// Config.ini (N19, N20). Nothing here talks to the device: a load only fills the
// pages, which the Set buttons then write.
#include "app/app_context.h"

// Saves the local, APN/server, serial, MQTT and HTTP values into fileName, keeping
// every other section and key of the file. On success: the box "Save Parameters
// successfully!" and the log line "成功保存参数文件：<name>". A file that cannot be
// written, or an HTTP number field that does not hold an integer, shows its error,
// leaves the file as it was and returns false.
bool SaveParametersToFile(AppContext &ctx, const QString &fileName);

// Loads those values from fileName into the pages (missing keys take their
// defaults; a file that does not exist gives every field its default), then shows
// "Get Parameters successfully!" and logs "成功读取参数文件：<name>".
void LoadParametersFromFile(AppContext &ctx, const QString &fileName);

// The SMS-Modem pages (parameters, numbers, IO alarm) to and from a file of their
// own sections, as the two above do for the DTU pages. The load refuses a file that
// is not one (see CheckFileToLoad) with a warning, changing nothing.
bool SaveSmsModemParametersToFile(AppContext &ctx, const QString &fileName);
bool LoadSmsModemParametersFromFile(AppContext &ctx, const QString &fileName);

// What N23 and dtuctl load check before a load: a file that cannot be read, holds
// binary data or lacks one of the sections (the first three of the DTU file, or
// the SMS modem's) is refused with a warning naming why; true when it may be loaded.
bool CheckFileToLoad(AppContext &ctx, const QString &fileName, bool smsModem);

// N19 and N20: the local, APN/server and serial keys in ConfigDir's Config.ini,
// without a log line.
bool SaveParameters(AppContext &ctx);
void RecallParameters(AppContext &ctx);

// The menu commands. N22 asks for a file name in ConfigDir (cancel: nothing; an
// empty name: a warning) and saves to it with the extension ".ini" (a new file in
// the configured code page); N23 asks for a file, refuses what is not a parameter
// file (CheckFileToLoad) and loads it. Each returns true when a file was written or read.
bool N22Click(AppContext &ctx);
bool N23Click(AppContext &ctx);
bool N19Click(AppContext &ctx);
bool N20Click(AppContext &ctx);
