#pragma once
// The checks a page runs before it is written. Each returns true when the page (or
// group) may be written. On the first failed check it moves the focus to the
// offending control, shows one warning box and returns false. Messages are English
// when the UI language is "EN" and Chinese otherwise.
//
// A number field whose text is not a decimal integer within 32 bits (only possible by
// pasting, the key filters refuse anything else) stops the check with the error box
// "'<text>' is not a valid integer value".
#include "platform/form.h"
#include "platform/presenter.h"
#include <QString>

struct PageCheckContext {
    Form &form;
    Presenter &presenter;
    QString uiLanguage;
    bool factoryVariant = false;   // adds the setting-server checks of the local page
};

bool ValidateLocalPage(const PageCheckContext &c);
bool ValidateApnServerPage(const PageCheckContext &c);
bool ValidateSerialPage(const PageCheckContext &c);
// The position/time page's own check: the output interval is a 16-bit number and the
// save choice is made.
bool ValidateGpsPage(const PageCheckContext &c);

bool ValidateSourceNumberOutput(const PageCheckContext &c);
bool ValidateIoAlarmMessages(const PageCheckContext &c);

// group 1..3; any other group tests nothing and passes.
bool ValidateMqttServer(const PageCheckContext &c);
bool ValidateMqttSubscription(const PageCheckContext &c, int group);
bool ValidateMqttPublication(const PageCheckContext &c, int group);
bool ValidateMqttWill(const PageCheckContext &c);
bool ValidateMqttWillTopic(const PageCheckContext &c);
bool ValidateMqttWillContent(const PageCheckContext &c);
bool ValidateHttpServer(const PageCheckContext &c);
bool ValidateHttpOther(const PageCheckContext &c);

// The integer a check reads from a field: optional sign and decimal digits, within
// 32 bits; nothing else (no blanks).
bool ParseCheckedInt(const QString &text, int *value);
