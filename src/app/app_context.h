#pragma once
// What every operation of the tool works on: the session variables, the named
// controls of the windows and the presenter that shows messages. The main window
// (or dtuctl) owns all three for the program's lifetime.
#include "app/session.h"
#include "platform/form.h"
#include "platform/presenter.h"

struct AppContext {
    Session &session;
    Form &form;
    Presenter &presenter;

    // Text choice by UiLanguage (most places test "CN", a few "EN").
    QString cn(const QString &chinese, const QString &english) const { return session.cn(chinese, english); }
    QString en(const QString &chinese, const QString &english) const { return session.en(chinese, english); }
};
