/*
 * Holds the command table and the one way to run a row of it. RunCommand finds the row, refuses
 * while the main window is busy, and then either tells the observer or calls the row's action.
 * Some actions call functions directly; others go through the two structs of function pointers
 * below, which windows fill in at run time.
 */
#include "gui/commands.h"

#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "gui/convert_action.h"
#include "gui/dialogs.h"
#include "gui/input_list.h"
#include "gui/window_job.h"
#include "platform/paths.h"
#include "resources/language.h"

#include <QFileInfo>

// Both start with every pointer null, which RunIfRegistered and the busy check in RunCommand take
// as not registered.
SecondaryWindowActions SecondaryWindows = {};
MainWindowActions MainWindowCommands = {};

namespace {

CommandObserver commandObserver = nullptr;

void RunIfRegistered(void (*action)())
{
    if (action)
        action();
}

void OpenOutputFormatOptions()
{
    // Must be set before the call: OpenPreferences takes no argument and finds its page here.
    WindowJob.preferencesStartPage = 3;  // the Output page
    RunIfRegistered(SecondaryWindows.OpenPreferences);
}

// A manual that is not there opens nothing, as any failure to open does.
void OpenUserManual()
{
    const QString manual = UserManualPath();
    if (!manual.isEmpty())
        OpenDocument(manual);
}

} // namespace

// The lambdas read a registered pointer when the command runs. A row that named the pointer itself
// would copy its value while the table is built, and a later registration would not reach it.
const std::vector<CommandRow> CommandTable = {
    {CommandId::New, "New", "File", 1, 1, "Ctrl+N", "New", [] { RunIfRegistered(MainWindowCommands.New); }},
    {CommandId::SelectInputFile, "Select Input File", "File", 2, 1, "", "Add", [] { SelectInputFile(); }},
    {CommandId::SelectOutputFolder, "Select Output Folder", "File", 2, 1, "", "OutFolder", SelectOutputFolder},
    {CommandId::Exit, "Exit", "File", 3, 0, "Alt+X", "Exit", [] { RunIfRegistered(MainWindowCommands.Exit); }},
    {CommandId::Convert, "Convert", "Converter", 1, 3, "F5", "Convert", ConvertAction},
    {CommandId::Preview, "Preview", "Converter", 1, 0, "F6", "OutFormat",
     [] { RunIfRegistered(SecondaryWindows.OpenPreview); }},
    {CommandId::CustomConverter, "Custom Converter", "Converter", 2, 0, "", "CustomConverter",
     [] { RunIfRegistered(SecondaryWindows.ShowConverterSearch); }},
    {CommandId::Preferences, "Preferences", "Converter", 3, 2, "", "Preferences",
     [] { RunIfRegistered(SecondaryWindows.OpenPreferences); }},
    {CommandId::Manual, "Manual", "Help", 1, 4, "F1", "Help", OpenUserManual},
    {CommandId::SendFeedback, "Send Feedback", "Help", 2, 4, "", "Email", [] { OpenDocument(FeedbackMailLink()); }},
    {CommandId::VisitHomepage, "Visit Homepage", "Help", 2, 4, "", "Web", [] { OpenDocument(HomepageUrl()); }},
    {CommandId::CheckForNewVersion, "Check For New Version", "Help", 2, 4, "", "Updates",
     [] { RunIfRegistered(SecondaryWindows.CheckForUpdate); }},
    {CommandId::About, "About", "Help", 3, 0, "", "About", [] { RunIfRegistered(SecondaryWindows.ShowAboutWindow); }},
    // The button beside the output format list only.
    {CommandId::OutputFormatOptions, "Output Format Options", nullptr, 0, 0, "", "OutFormat", OpenOutputFormatOptions},
};

// The pointer leads into the constant table, so it stays valid and callers need not free it.
const CommandRow *FindCommand(CommandId id)
{
    for (const CommandRow &row : CommandTable)
        if (row.id == id)
            return &row;
    return nullptr;
}

QString CommandText(CommandId id)
{
    const CommandRow *row = FindCommand(id);
    return row ? Translate(QStringLiteral("Menu"), QLatin1String(row->menuKey)) : QString();
}

void RunCommand(CommandId id)
{
    const CommandRow *row = FindCommand(id);
    if (row == nullptr)
        return;
    // While a modal window or a run has the main window its commands refuse,
    // however they are given; Exit is taken (during a run it stops the run
    // after the file under way and then ends the program).
    if (id != CommandId::Exit && MainWindowCommands.Busy && MainWindowCommands.Busy())
        return;
    // This comes after the busy check, so the observer does not see a refused command.
    if (commandObserver)
        commandObserver(id);
    else
        row->action();
}

void SetCommandObserver(CommandObserver observer)
{
    commandObserver = observer;
}

QString UserManualPath()
{
    const QString folder = ProgramFolder();
    // The first file found wins. The names are joined without a separator, so the folder must end
    // in a slash: "/opt/bin/" gives "/opt/bin/manual/manual.html", then
    // "/opt/bin/../share/morvale/manual/manual.html". The result is made absolute because
    // OpenDocument knows a local file by its leading slash.
    for (const QString &candidate : {folder + QStringLiteral("manual/manual.html"),
                                     folder + QStringLiteral("../share/morvale/manual/manual.html")})
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    return {};
}

QString FeedbackMailLink()
{
    return QStringLiteral("mailto:") + QStringLiteral(MORVALE_SUPPORT_EMAIL) + QStringLiteral("?subject=") +
           ProductTitle() + QStringLiteral(" Feedback");
}

QString HomepageUrl()
{
    QString site = QStringLiteral(MORVALE_WEB_SITE);
    // Removes every trailing slash, so that the path added below follows exactly one, whether the
    // site ends in none, one or two.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QStringLiteral("/morvale/");
}
