#pragma once
// SMS sending through a device that runs as an SMS modem (page TabSheet5):
// SpeedButton_14 sends the message of Memo2 to the number of ComboBox_4, or, with
// the group box CheckBox1 ticked, to every number of its list in turn; Timer5 is
// the time-out per number (SpinEdit1 seconds, at least 2): an answer moves on at
// once, no answer moves on when it runs out. Messages always go out over the
// serial link, whatever the configuration path. The reply dispatcher hands the
// modem's answers to AnswerArrived.
//
//   SmsSending sms({form, presenter, session.ModemWorking, session.CurrentOperation,
//                   session.ShowCodes, session.UiLanguage}, serialLink);
//   SpeedButton_14 -> sms.SendClicked();  SpeedButton_11 -> sms.StopClicked();
//   dispatcher.setSmsSending(&sms);
#include <QObject>
#include <QTimer>

class Form;
class Presenter;
class SerialLink;

// What SMS sending reads and changes of the session, bound to its variables.
struct SmsSendingContext {
    Form &form;
    Presenter &presenter;
    bool &modemWorking;           // the modem is in its working state
    QString &currentOperation;
    const bool &showCodes;
    const QString &uiLanguage;
};

class SmsSending : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 5000;
    static constexpr int MinIntervalSeconds = 2;

    SmsSending(const SmsSendingContext &ctx, SerialLink &link, QObject *parent = nullptr);

    // SpeedButton_14.
    void SendClicked();
    // SpeedButton_11: back to idle; the modem counts as working again.
    void StopClicked();
    // Builds the frame for ComboBox_4 and Memo2 and sends it; false when the
    // serial write failed, which ends the sending.
    bool SendSms();
    // The controls of the page enabled when idle, disabled while sending; Timer5
    // runs exactly while sending.
    void SetSmsSending(bool sending);
    // A modem answer (a reply while no configuration operation runs), as
    // unspaced hex text.
    void AnswerArrived(const QByteArray &hex);

    bool sending() const { return sending_; }
    bool stopFlag() const { return stopFlag_; }
    const QTimer &timer5() const { return timer5_; }
    // ProgressBar1: 0..maximum, the window shows it while it is visible in the Form.
    int progressPosition() const { return progress_; }
    int progressMaximum() const { return progressMax_; }

    // The length of one second of SpinEdit1, 1000 ms; tests shorten it.
    void setSecondMs(int ms) { secondMs_ = ms; }

signals:
    void sendingChanged(bool sending);
    void progressChanged(int position, int maximum);
    // The modem answered for number: 1 sent, 2 failed (other values: unknown).
    void answered(const QString &number, int status);
    // A send ended: completed, stopped, answered or the write failed.
    void sendingEnded();

private:
    bool chinese() const;
    bool groupSending() const;
    void show(const QString &line);
    void setProgress(int position);
    void timer5Tick();
    void continueGroup();

    SmsSendingContext ctx_;
    SerialLink &link_;
    QTimer timer5_;
    bool sending_ = false;
    bool stopFlag_ = true;
    // A message went out and neither its answer nor its time-out has come.
    bool awaiting_ = false;
    int progress_ = 0;
    int progressMax_ = 0;
    int secondMs_ = 1000;
};
