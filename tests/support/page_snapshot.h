#pragma once
// Every parameter page control as one line each, to compare two windows: its value
// (text, index, tick), and with withStates its visible and enabled states too.
#include "pages/page_controls.h"
#include "platform/form.h"
#include <QStringList>

inline QStringList PageSnapshot(const Form &form, bool withStates = true)
{
    QStringList lines;
    for (const PageTable &page : ParameterPages())
        for (const ControlRow &row : page.rows)
            lines << QStringLiteral("%1 text=%2 index=%3 checked=%4").arg(row.name, form.text(row.name))
                             .arg(form.index(row.name))
                             .arg(form.checked(row.name))
                         + (withStates ? QStringLiteral(" visible=%1 enabled=%2")
                                             .arg(form.visible(row.name))
                                             .arg(form.enabled(row.name))
                                       : QString());
    return lines;
}
