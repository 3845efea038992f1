#pragma once
// The About box of the help menu: the icon, the name, the version with its release
// date, the licence and where to report problems.
#include <QDialog>

struct Session;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const Session &session, QWidget *parent = nullptr);
};
