#pragma once
// What every dtuctl command works on: the session, an in-memory window set up as
// the main window's create handler sets it up (pages emptied), the printing
// presenter, the serial link with COM1 bound to --port, the port dialog's logic
// and the reply dispatcher, wired as the main window wires them.
#include "app/app_context.h"
#include "app/network_session.h"
#include "app/port_set_logic.h"
#include "app/reply_dispatcher.h"
#include "cli/cli_options.h"
#include "cli/print_presenter.h"
#include "links/serial_link.h"

class CliSession {
public:
    explicit CliSession(const CliOptions &options);

    Session session;
    MemoryForm form;
    PrintPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    MemoryForm dialogForm;
    PortSetLogic port{ctx, link, dialogForm};
    ReplyDispatcher dispatcher{ctx};
    NetworkSession net{ctx};

    // The serial port, or on --relay / --wifi the network link (its failure ends
    // the command with exit 4).
    bool openLink();
    // The network send hooks of an operation (ReadOperation, PageWrites).
    template <typename Operation>
    void attach(Operation &operation)
    {
        operation.setNetworkSend(net.networkSender());
        operation.setWiFiSend(net.wifiSender());
    }

    // Ends the command with code; later calls change nothing.
    void finish(int code);
    // Runs the event loop until finish() or, after timeoutMs, exit 1 with a message.
    int run(int timeoutMs);

private:
    bool finished_ = false;
};
