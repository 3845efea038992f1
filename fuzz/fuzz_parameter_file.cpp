// The parameter-file loader. The input is a file as it lies on disk: checked, then
// loaded by each load command into the pages as set up at start. Round trip: the
// pages saved again and loaded into fresh pages show the same (a text's line-break
// characters come back as blanks: a value is one line).
#include "fuzz_support.h"
#include "files/parameter_file.h"
#include "pages/form_setup.h"
#include "platform/profile_file.h"
#include <QFile>

DTU_FUZZ_INIT

namespace {
struct Pair {
    FileCommand load;
    FileCommand save;
};
const Pair Commands[] = {{FileCommand::Load, FileCommand::SaveAs},
                         {FileCommand::Recall, FileCommand::Save},
                         {FileCommand::SmsModemLoad, FileCommand::SmsModemSaveAs}};

QString asOneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void requireSameControls(const Form &a, const Form &b, const QStringList &names)
{
    for (const QString &name : names) {
        fuzz::require(asOneLine(a.text(name)) == b.text(name), "a reloaded text is the same");
        fuzz::require(a.index(name) == b.index(name), "a reloaded choice is the same");
        fuzz::require(a.checked(name) == b.checked(name), "a reloaded tick is the same");
    }
}
// The pages as set up at start, made once and copied for each load.
const MemoryForm &startPages()
{
    static const MemoryForm pages = [] {
        MemoryForm f;
        SetUpPageControls(f, QStringLiteral("EN"));
        return f;
    }();
    return pages;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("params.ini"), fuzz::bytes(data, size));
    CheckParameterFile(path, ParameterFile::Sections());
    CheckParameterFile(path, ParameterFile::SmsModemSections());
    const ProfileFile file(path);
    for (const Pair &c : Commands) {
        MemoryForm loaded = startPages();
        ReadParameterKeys(loaded, file, c.load);

        const QString again = fuzz::scratchPath(QStringLiteral("again.ini"));
        QFile::remove(again);
        ProfileFile saved(again);
        QString error;
        if (!WriteParameterKeys(loaded, saved, c.save, &error))
            continue; // a number field that is no number: refused before anything changes
        fuzz::require(saved.save(), "a new parameter file saves");
        MemoryForm reloaded = startPages();
        ReadParameterKeys(reloaded, ProfileFile(again), c.load);
        requireSameControls(loaded, reloaded, ControlsOf(c.save));
    }
    return 0;
}
