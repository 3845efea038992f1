#pragma once
// What every dtuctl command works on: the session, an in-memory window set up as
// the main window's create handler sets it up (pages emptied), the printing
// presenter, the serial link with COM1 bound to --port, the port dialog's logic
// and the reply dispatcher, wired as the main window wires them.
#include "app/app_context.h"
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

    // Ends the command with code; later calls change nothing.
    void finish(int code);
    // Runs the event loop until finish() or, after timeoutMs, exit 1 with a message.
    int run(int timeoutMs);

private:
    bool finished_ = false;
};
