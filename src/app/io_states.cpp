/*
 * Decodes an IO reply given as unspaced hex text and mirrors its pin states into the communication
 * window and status panel 2. ShowIoStates reads the reply code through byteAt, then walks
 * IoStateRows, a fixed table keyed by code, hex position and value. Every row whose state byte
 * matches selects its list entry, appends a log line and overwrites the status text.
 */
#include "app/io_states.h"
#include "app/comm_log.h"
#include "app/text/network_texts.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"

namespace {

// One row of the IO states: reply code, hex position of the state byte, value, the
// list it selects, the English log line, the English status line, the Chinese line.
struct IoStateRow {
    quint8 code;
    int position;
    int value;
    const char *list;
    const char *logEn;
    const char *statusEn;
    const char *cn;
};

constexpr IoStateRow IoStateRows[] = {
    {Cmd::SetIoReply, 39, 0, "ComboBox3", " IO output status(5 pin):Low", " IO output status(5 pin):Low", "的IO输出状态(5脚)：低电平"},
    {Cmd::SetIoReply, 39, 1, "ComboBox3", " IO output status(5 pin):High", " IO output status(5 pin):High", "的IO输出状态(5脚)：高电平"},
    {Cmd::SetIoReply, 41, 0, "ComboBox6", " IO output status(8 pin):Low", " IO output status(8 pin):Low", "的IO输出状态(8脚)：低电平"},
    {Cmd::SetIoReply, 41, 1, "ComboBox6", " IO output status(8 pin):High", " IO output status(8 pin):High", "的IO输出状态(8脚)：高电平"},
    {Cmd::ReadIoReply, 39, 0, "ComboBox4", " IO intput status(6 pin):Low", " IO input status(6 pin):Low", "的IO输入状态(6脚)：低电平"},
    {Cmd::ReadIoReply, 39, 1, "ComboBox4", " IO input status(6 pin):High", " IO input status(6 pin):High", "的IO的输入状态(6脚)：高电平"},
    {Cmd::ReadIoReply, 41, 0, "ComboBox5", " IO input status(10 pin):Low", " IO input status(10 pin):Low", "的IO输入状态(10脚)：低电平"},
    {Cmd::ReadIoReply, 41, 1, "ComboBox5", " IO input status(10 pin):High", " IO input status(10 pin):High", "的IO输入状态(10脚)：高电平"},
};

// Positions count hex characters from 1, so position 35 reads the characters at indices 34 and 35,
// and the text needs at least 36 characters. Out of range gives -1, which is no reply code and no
// row value, so a short reply changes nothing.
int byteAt(const QByteArray &hex, int position)
{
    if (position < 1 || position + 1 > hex.size())
        return -1;
    return TCommFun::HexPairToByte(hex.at(position - 1), hex.at(position));
}

} // namespace

void ShowIoStates(AppContext &ctx, Form *commForm, const QString &id, const QByteArray &hex)
{
    const int code = byteAt(hex, 35);
    if (code != Cmd::SetIoReply && code != Cmd::ReadIoReply)
        return;
    // This is written before the rows, so it survives only when neither state byte is 0 or 1; each
    // matching row replaces it.
    ctx.presenter.setStatus(2, NetworkTexts::Cn(ctx, code == Cmd::SetIoReply ? NetworkTexts::IoSetOk : NetworkTexts::IoReadOk));
    const bool chinese = ctx.session.UiLanguage == QLatin1String("CN");
    const QString dtu = QStringLiteral("DTU:") + id;
    for (const IoStateRow &row : IoStateRows) {
        if (row.code != code || byteAt(hex, row.position) != row.value)
            continue;
        if (commForm) {
            commForm->setIndex(QLatin1String(row.list), row.value);
            AppendCommLog(*commForm, dtu + QString::fromUtf8(chinese ? row.cn : row.logEn));
        }
        ctx.presenter.setStatus(2, dtu + QString::fromUtf8(chinese ? row.cn : row.statusEn));
    }
}
