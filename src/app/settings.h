#pragma once
// Config.ini: the tool's own settings, read once when the main window is created
// and written once when it closes. The path dialog writes its own keys at once.
#include "app/session.h"

class ProfileFile;

QString SettingsFilePath(const QString &configDir);

// Reads every key in the table's order into the session, with the corrections
// (periods at least 5 s, search interval at least 100 ms, unknown path -> "Com").
void LoadSettings(const ProfileFile &file, Session &s);
void LoadSettings(const QString &configDir, Session &s);

// Writes the 23 written keys, in their order, keeping every other line of the file.
// Returns false with error "Unable to write to ..." when the file cannot be written.
bool SaveSettings(const QString &configDir, const Session &s, QString *error = nullptr);

// [Batch] NextID, a key of our own: the device ID after an automatic step, written at
// once so that a restarted tool on a production line goes on from it.
bool SaveBatchNextId(const QString &configDir, const QString &id, QString *error = nullptr);

// Written by the configuration-path dialog: the path, and the address of that path.
bool SaveConfigPath(const QString &configDir, const Session &s, QString *error = nullptr);

// The language switch of the View menu: [Ver] CEO written at once ("CN" or "EN"),
// every other line of the file kept. It takes effect at the next start.
bool SaveUiLanguage(const QString &configDir, const QString &language, QString *error = nullptr);
