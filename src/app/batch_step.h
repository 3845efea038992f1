#pragma once
// The automatic batch-ID step of a production line: with CheckBox6 ticked, every
// confirmed page write or set-all (0x92 on the serial path, 0xA0 on the network
// paths) steps the device ID once, in both languages. A restart, a factory restore
// or a mode switch never steps it. The stepped ID is kept in Config.ini, so a
// restarted tool continues from it.
#include "app/app_context.h"

// Called by the dispatcher when a write is confirmed: steps Edit1 when the answer
// belongs to a page write (Session::PageWriteAwaited) and CheckBox6 is ticked, and
// keeps the new ID in Config.ini (when the session has a ConfigDir). True when it
// stepped. Clears PageWriteAwaited either way.
bool StepBatchIdAfterConfirmedWrite(AppContext &ctx);

// At window creation: the ID kept by the last automatic step goes back into Edit1
// when the batch controls are shown (factory variant) and it is 11 digits.
void RestoreBatchId(AppContext &ctx);
