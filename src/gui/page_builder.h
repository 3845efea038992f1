#pragma once
// Builds the widgets of the parameter pages from their control tables and binds
// every named control to the WidgetForm.
#include <QString>

class QWidget;
class WidgetForm;
struct PageTable;

// Fills sheet (the empty page of a tab sheet) with the page's controls. Named
// controls get their texts through the Form; english picks the texts of the few
// labels that have no name of their own.
void BuildPage(const PageTable &page, QWidget *sheet, WidgetForm &form, bool english);
