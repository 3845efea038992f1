/*
 * Gives each serial wrapper's failure code its message box and English text by scanning a fixed
 * table, and builds the Linux permission advice added to a refused open.
 */
#include "links/sio_messages.h"
#include "links/sio_ports.h"

namespace {
struct Row {
    SioCall call;
    int code;
    Presenter::Box box;
    const char *text;
};

using B = Presenter::Box;
// A call and code pair not listed here, Ok included, finds no row and so shows nothing.
const Row Rows[] = {
    {SioCall::Open, Sio::Win32Fail, B::Warning, "Call Win32 function Fail!"},
    {SioCall::Open, Sio::OpenFail, B::Warning, "Open the COM port fail or the COM port be used or not exist!"},
    {SioCall::Open, Sio::BadPort, B::Warning, "Open the COM port fail,hardware error!"},
    {SioCall::Ioctl, Sio::Win32Fail, B::Warning, "Call Win32 function Fail!"},
    {SioCall::Ioctl, Sio::BadPort, B::Warning, "The COM Port not be opened!"},
    {SioCall::Close, Sio::Win32Fail, B::Warning, "Call Win32 function Fail!"},
    {SioCall::Close, Sio::BadPort, B::Warning, "Close the COM port Fail or The COM Port Not exist!"},
    {SioCall::Write, Sio::AbortWrite, B::Warning, "The Parameters error!"},
    {SioCall::Write, Sio::BadParm, B::Error, "The Parameters error!"},
    {SioCall::Write, Sio::BadPort, B::Warning, "The COM Port NOT opened!"},
};
} // namespace

SioMessage SioMessageFor(SioCall call, int code)
{
    // The first row matching both call and code wins.
    for (const Row &r : Rows)
        if (r.call == call && r.code == code)
            return {r.box, QString::fromLatin1(r.text)};
    // Empty text tells show() to show nothing.
    return {};
}

QString PermissionHint(const QString &path, bool chinese)
{
    // %1 is the path of the refused port.
    if (chinese)
        return QStringLiteral("没有打开 %1 的权限：请把当前用户加入 dialout 组"
                              "（sudo usermod -aG dialout $USER），然后注销并重新登录。").arg(path);
    return QStringLiteral("No permission to open %1: add your user to the dialout group "
                          "(sudo usermod -aG dialout $USER), then log out and log in again.").arg(path);
}
