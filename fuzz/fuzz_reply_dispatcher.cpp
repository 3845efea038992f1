// The reply dispatcher in each mode and language. The first two bytes choose the
// session: DTU or SMS modem, Chinese or English, normal or factory variant, which
// operation waits, whether a full read waits, show-codes, the answer to a question
// box. The rest is one reply, dispatched as whole, then as incomplete and as noise.
// The window is the in-memory form set up as at start, the user a recording presenter.
#include "fuzz_support.h"
#include "app/main_window_setup.h"
#include "app/reply_dispatcher.h"
#include "links/serial_link.h"
#include "recording_presenter.h"
#include "tools/sms_sending.h"

DTU_FUZZ_INIT

namespace {
const char *const Operations[] = {"", "Search", "Read", "Set", "Restar", "SMS", "Search", "Read"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The window as created at start, once for each mode, language and variant,
    // copied for each input.
    struct Start {
        Session session;
        MemoryForm form;
    };
    static Start starts[8];
    static bool made[8] = {};
    const int key = data[0] & 7;
    if (!made[key]) {
        Start &s = starts[key];
        s.session.SmsModemMode = key & 1;
        s.session.UiLanguage = (key & 2) ? QStringLiteral("EN") : QStringLiteral("CN");
        s.session.VariantKey = (key & 4) ? 7053 : 1;
        RecordingPresenter quiet;
        AppContext setup{s.session, s.form, quiet};
        CreateMainWindow(setup);
        made[key] = true;
    }
    Session session = starts[key].session;
    MemoryForm form = starts[key].form;
    session.CurrentOperation = QString::fromLatin1(Operations[(data[0] >> 3) & 7]);
    session.FullReadAwaited = data[0] & 0x40;
    session.ShowCodes = data[0] & 0x80;
    session.PageWriteAwaited = data[1] & 1;
    session.ModemWorking = data[1] & 2;
    RecordingPresenter presenter;
    for (int i = 0; i < 4; ++i)
        presenter.answers.enqueue(data[1] & (4 << i));
    AppContext ctx{session, form, presenter};
    // One closed serial link for all inputs: making one scans the machine's ports.
    static RecordingPresenter linkPresenter;
    static SerialLink link(linkPresenter);
    SmsSending sms({form, presenter, session.ModemWorking, session.CurrentOperation,
                    session.ShowCodes, session.UiLanguage},
                   link);
    ReplyDispatcher dispatcher(ctx);
    dispatcher.setSmsSending(&sms);
    dispatcher.setCommForm(&form);

    const QByteArray reply = fuzz::bytes(data + 2, size - 2);
    dispatcher.DispatchReply(reply);
    dispatcher.ReplyIncomplete(reply);
    dispatcher.NoiseDropped(reply);
    return 0;
}
