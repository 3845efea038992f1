/*
 * Saves and loads the parameter pages to and from profile files. The menu handlers pick a path,
 * either from a file dialog or the settings file in ConfigDir, and pass it to the named save and
 * load functions. Those go through the shared save() and load() helpers, with a FileCommand
 * choosing which keys are written or read. Loads are checked by CheckFileToLoad only where the
 * caller asks for it. After a read, the tick rules rerun the click handlers of the check boxes the
 * file changed, and results reach the user through the presenter as message boxes and, for
 * commands named after a file, a log line.
 */
#include "app/parameter_file_commands.h"
#include "app/settings.h"
#include "app/text/file_texts.h"
#include "files/parameter_file.h"
#include "pages/page_rules.h"
#include "platform/profile_file.h"

namespace {
using namespace FileTexts;

// Pairs a check box's control name with the click rule to run when a load changes that box.
struct TickRule {
    const char *checkBox;
    void (*click)(Form &);
};

// A load that changes a tick runs the box's click rule; a list set from a file
// does not run its rule until the user next picks from it.
const TickRule TickRules[] = {
    {"CheckBox4", CheckBox4Click},
    {"CheckBox5", CheckBox5Click},
};

QString text(const AppContext &ctx, Pair p) { return SerialTexts::Cn(ctx, p); }

// Writes the keys chosen by command into path; a failure shows its error and returns false before
// the success box, so callers log only files that were written.
bool save(AppContext &ctx, const QString &path, FileCommand command)
{
    ProfileFile file(path);
    // A parameter file the tool writes is 8-bit, as the files of other tools are,
    // unless it already holds UTF-8 text.
    if (command != FileCommand::Save)
        file.useCodePageUnlessUtf8();
    QString error;
    // Both steps share one error string, and the || skips file.save() when the keys could not be
    // written, so this call writes nothing to disk then.
    if (!WriteParameterKeys(ctx.form, file, command, &error) || !file.save(&error)) {
        ctx.presenter.error(error);
        return false;
    }
    ctx.presenter.information(text(ctx, Saved));
    return true;
}

// ReadParameterKeys returns the names of the controls whose values changed; only the TickRules
// boxes among them get their click rule. The success box follows with no failure path.
void load(AppContext &ctx, const QString &path, FileCommand command)
{
    const QStringList changed = ReadParameterKeys(ctx.form, ProfileFile(path), command);
    for (const TickRule &rule : TickRules)
        if (changed.contains(QLatin1String(rule.checkBox)))
            rule.click(ctx.form);
    ctx.presenter.information(text(ctx, Loaded));
}

// Both menu dialogs start in ConfigDir with the parameter filter and default suffix; the first
// field is left empty.
Presenter::FileDialog dialog(const AppContext &ctx)
{
    return {QString(), QString::fromLatin1(Filter), ctx.session.ConfigDir, QString::fromLatin1(DefaultSuffix)};
}
} // namespace

bool SaveParametersToFile(AppContext &ctx, const QString &fileName)
{
    if (!save(ctx, fileName, FileCommand::SaveAs))
        return false;
    ctx.presenter.log(text(ctx, SavedLog) + fileName);
    return true;
}

// No file check here: N23 runs CheckFileToLoad before calling this, but a direct caller loads
// whatever the file holds.
void LoadParametersFromFile(AppContext &ctx, const QString &fileName)
{
    load(ctx, fileName, FileCommand::Load);
    ctx.presenter.log(text(ctx, LoadedLog) + fileName);
}

bool SaveSmsModemParametersToFile(AppContext &ctx, const QString &fileName)
{
    if (!save(ctx, fileName, FileCommand::SmsModemSaveAs))
        return false;
    ctx.presenter.log(text(ctx, SavedLog) + fileName);
    return true;
}

// Unlike the DTU load, this checks the file against the SMS-Modem sections itself before any page
// changes.
bool LoadSmsModemParametersFromFile(AppContext &ctx, const QString &fileName)
{
    if (!CheckFileToLoad(ctx, fileName, true))
        return false;
    load(ctx, fileName, FileCommand::SmsModemLoad);
    ctx.presenter.log(text(ctx, LoadedLog) + fileName);
    return true;
}

bool CheckFileToLoad(AppContext &ctx, const QString &fileName, bool smsModem)
{
    // The DTU check asks only for the first three of ParameterFile::Sections(), so a file lacking
    // a later section still passes.
    const QStringList sections = smsModem ? ParameterFile::SmsModemSections() : ParameterFile::Sections().mid(0, 3);
    const FileRefusal r = CheckParameterFile(fileName, sections);
    // Each refusal shows one warning naming the file, and for a missing section also the section,
    // then falls through to false.
    switch (r.reason) {
    case FileRefusal::None: return true;
    case FileRefusal::Unreadable: ctx.presenter.warning(text(ctx, NotReadable).arg(fileName)); break;
    case FileRefusal::Binary: ctx.presenter.warning(text(ctx, BinaryFile).arg(fileName)); break;
    case FileRefusal::MissingSection: ctx.presenter.warning(text(ctx, MissingSection).arg(fileName, r.section)); break;
    }
    return false;
}

bool SaveParameters(AppContext &ctx)
{
    // FileCommand::Save skips the code-page switch in save() and writes no log line.
    return save(ctx, SettingsFilePath(ctx.session.ConfigDir), FileCommand::Save);
}

void RecallParameters(AppContext &ctx)
{
    load(ctx, SettingsFilePath(ctx.session.ConfigDir), FileCommand::Recall);
}

bool N22Click(AppContext &ctx)
{
    const std::optional<QString> name = ctx.presenter.chooseSaveFile(dialog(ctx));
    if (!name)
        return false;
    // nullopt is a cancel and stays silent; an empty string is an accepted but empty name and gets
    // a warning.
    if (name->isEmpty()) {
        ctx.presenter.warning(text(ctx, EmptyName));
        return false;
    }
    return SaveParametersToFile(ctx, WithIniExtension(*name));
}

bool N23Click(AppContext &ctx)
{
    const std::optional<QString> name = ctx.presenter.chooseOpenFile(dialog(ctx));
    // Cancel, an empty name and a refused file all return false without loading; of these, only a
    // refused file shows a message.
    if (!name || name->isEmpty() || !CheckFileToLoad(ctx, *name, false))
        return false;
    LoadParametersFromFile(ctx, *name);
    return true;
}

bool N19Click(AppContext &ctx)
{
    return SaveParameters(ctx);
}

bool N20Click(AppContext &ctx)
{
    // RecallParameters reports no failure, so the recall always counts as done.
    RecallParameters(ctx);
    return true;
}
