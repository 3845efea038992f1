#pragma once
// Qt's own texts (the OK, Yes and No buttons, the file dialogs) in the interface
// language: for Chinese, the translations Debian ships in qt6-translations-l10n.
class QString;

// Installs them on the application when uiLanguage chooses Chinese; true when
// they were found and loaded.
bool InstallQtTranslations(const QString &uiLanguage);
