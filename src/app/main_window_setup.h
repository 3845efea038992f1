#pragma once
// What the main window's create and show handlers do to the controls, kept out of
// the widgets so that dtuctl and the tests see the same window state.
#include "app/app_context.h"

// The control "PageControl1" holds the name of the active tab sheet as its text.
constexpr const char *PageControlName = "PageControl1";

// Captions, hints, enabled and visible states of the toolbar, menus and tabs.
void SetUpFurniture(AppContext &ctx);

// Title, version and date, the About entry and the batch-ID controls by VariantKey.
// Returns the window caption: AppTitle, a blank, AppVersion.
QString ApplyVariant(AppContext &ctx);

// The per-path setup of the window for ConfigPath ("Com", "Network", "WiFi").
void ApplyPathSetup(AppContext &ctx);

// "Setting Type:Com" and its siblings for ConfigPathIndex.
QString PathStatusText(const Session &s);

// RadioButton1 (DTU, smsModem false) or RadioButton2 (SMS Modem) clicked.
void SelectDeviceType(AppContext &ctx, bool smsModem);

// The user-protocol list ComboBox7 is open only for the two unlock values of
// Program/Protect in Config.ini (5 and 8); any other value, 0 included, locks it.
bool UserProtocolUnlocked(const Session &s);

// The create handler's steps in order, after the settings are loaded.
QString CreateMainWindow(AppContext &ctx);

// A hinted field got the focus: its help text becomes the only line of the log.
void ShowFieldHint(AppContext &ctx, const QString &field);

// The log rule: a log of more than 1000 lines is emptied before the next reply.
void TrimLog(Presenter &presenter);
