#pragma once
// Puts the design state of every parameter page control into a Form: texts, items
// and selection, tick, typing limit, enabled and visible, in the UI language.
#include "platform/form.h"
#include <QString>

// The window's design in the UI language: English texts, English lists and the wider
// limits of the SIM code and control numbers when uiLanguage is "EN", the Chinese
// design otherwise. Tab sheets get their caption and their visibility at creation.
void SetUpPageControls(Form &form, const QString &uiLanguage);

// The batch controls beside the device ID: shown, and the automatic step ticked, in
// the factory variant; hidden and unticked otherwise.
void SetUpBatchControls(Form &form, bool factoryVariant);
