/*
 * Runs the completion scripts from the build folder in real shells and compares what they offer
 * with the program's own option table. BashCandidates and FishCandidates each put a whole batch of
 * queries to one shell process and split its output at "<end>" lines, so answers come back in
 * query order and the tests match them by index. Expected names are derived from OptionTable,
 * which means an option added there but not to the scripts fails here. Bash has to be installed,
 * while the zsh and fish checks are skipped where those shells are missing.
 */
#include "cli/command_line.h"
#include "cli/option_table.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// The build passes the folder in as a macro. It has to expand to a string literal, since it is
// joined to "/completions" by literal concatenation.
const QString kCompletions = QStringLiteral(MORVALE_BINARY_DIR "/completions");

// Each query is the words of a command line, the last one being completed,
// as bash hands them to the completion function; the answer is its
// candidates. Every query runs in folder.
std::vector<std::set<QString>> BashCandidates(const std::vector<QStringList> &queries, const QString &folder)
{
    // Separate from folder, so that the query file does not turn up among the files the completion
    // function looks at.
    QTemporaryDir work;
    QByteArray lines;
    for (const QStringList &words : queries) {
        // Single quotes keep each word one array element after eval, even an empty one:
        // {"morvale", "-i", ""} becomes three elements and COMP_CWORD is 2. A word must therefore
        // hold no single quote and no line break.
        for (const QString &word : words)
            lines += "'" + word.toUtf8() + "' ";
        lines += "\n";
    }
    const QString queryFile = work.filePath(QStringLiteral("queries"));
    WriteBytes(queryFile, lines);
    // compopt is a builtin that complains when no completion is in progress, so a function of the
    // same name hides it. COMPREPLY is emptied before each query, or a query without candidates
    // would repeat the previous answer. For an empty array printf still prints one blank line,
    // which the parsing below drops.
    const QString script = QStringLiteral(
        "source \"$1\"\n"
        "compopt() { :; }\n"
        "while IFS= read -r line; do\n"
        "  eval \"COMP_WORDS=($line)\"\n"
        "  COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()\n"
        "  _morvale\n"
        "  printf '%s\\n' \"${COMPREPLY[@]}\"; echo '<end>'\n"
        "done < \"$2\"\n");
    // With bash -c, the first argument after the script becomes $0, hence the extra "bash": the
    // completion script is then $1 and the query file $2.
    const ProcessResult run =
        RunProgram(QStringLiteral("bash"), {QStringLiteral("-c"), script, QStringLiteral("bash"),
                                            kCompletions + QStringLiteral("/bash/morvale"), queryFile},
                   {}, 60000, folder);
    EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
    // The exit code alone proves little, because the loop's last command is an echo that succeeds
    // even when _morvale failed. Such failures show only as messages on standard error.
    EXPECT_TRUE(run.standardError.isEmpty()) << run.standardError.constData();
    // One set is open from the start and each "<end>" opens the next, so n queries leave n + 1
    // sets and the last, still empty, is removed. A query with no candidates keeps its empty set,
    // which holds the indexes in step.
    std::vector<std::set<QString>> answers(1);
    for (const QString &line : QString::fromUtf8(run.standardOutput).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("<end>"))
            answers.emplace_back();
        else if (!line.isEmpty())
            answers.back().insert(line);
    }
    answers.pop_back();
    return answers;
}

// What completing an option's name offers: "=" follows the long name of an
// option whose value is its own "=" part.
QString OfferedName(const QString &name, ValueKind kind)
{
    // With a value, "--width" is offered as "--width="; a short name stays bare even when its
    // option takes a value, because that value is the next word.
    const bool takesValue = kind != ValueKind::Flag && kind != ValueKind::Switch;
    return takesValue && name.startsWith(QLatin1String("--")) ? name + QLatin1Char('=') : name;
}

TEST(ShellCompletion, BashCompletesAPrefixOfEveryOption)
{
    // Entry i of expected belongs to entry i of queries, so the two grow together.
    std::vector<QStringList> queries;
    std::vector<QString> expected;
    auto add = [&](const QString &name, const QString &offered) {
        // Half the name, at least its dashes and one letter; typed in either case.
        const QString prefix = name.left(std::max<qsizetype>(name.size() / 2, name.startsWith("--") ? 3 : 1));
        // For "--width" the prefix is 7 / 2 = 3 characters, "--w"; for "-c" it is the lone dash.
        queries.push_back({QStringLiteral("morvale"), prefix});
        expected.push_back(offered);
        // The upper-case prefix must still bring the lower-case name, and the leading "-q" shows
        // that names are completed beyond the first argument too.
        queries.push_back({QStringLiteral("morvale"), QStringLiteral("-q"), prefix.toUpper()});
        expected.push_back(offered);
    };
    for (const OptionRow &row : OptionTable) {
        add(QString::fromLatin1(row.longName).toLower(), OfferedName(QString::fromLatin1(row.longName).toLower(), row.kind));
        // An option without a short name has a null here and adds no queries for it.
        if (row.shortName)
            add(QString::fromLatin1(row.shortName).toLower(), QString::fromLatin1(row.shortName).toLower());
    }
    // These switches live in a table of their own and are expected without a trailing "=".
    for (const FirstSwitchRow &row : FirstSwitchRows())
        add(QString::fromLatin1(row.name).toLower(), QString::fromLatin1(row.name).toLower());

    const auto answers = BashCandidates(queries, QDir::tempPath());
    ASSERT_EQ(answers.size(), queries.size());
    // Membership, not equality, is tested: half a name often fits several options, and a lone dash
    // fits them all.
    for (size_t i = 0; i < queries.size(); ++i)
        EXPECT_TRUE(answers[i].count(expected[i])) << qPrintable(queries[i].join(' ')) << " lacks "
                                                   << qPrintable(expected[i]);
}

TEST(ShellCompletion, BashCompletesKeywordsInputFilesAndFolders)
{
    QTemporaryDir folder;
    // "e.png" and the extensionless "f" are there to be left out, and "B.TARGA" shows that the
    // extension's case does not matter.
    for (const char *name : {"a.tga", "B.TARGA", "c.lst", "d.txt", "e.png", "f"})
        WriteBytes(folder.filePath(QString::fromLatin1(name)), "x");
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    const std::set<QString> inputs = {"a.tga", "B.TARGA", "c.lst", "d.txt", "sub"};
    const std::set<QString> saveAs = {"standard", "simple", "optimized", "progressive"};
    // The answers must match exactly. Where "=" is a separate word only the value is offered;
    // where the option, "=" and value form one word, the candidate repeats the option, since bash
    // replaces the whole word. Output options offer folders only, and "--width", whose value is a
    // number, offers nothing.
    const struct {
        QStringList words;
        std::set<QString> candidates;
    } cases[] = {
        // "=" is a word of its own as long as COMP_WORDBREAKS holds it (the default).
        {{"morvale", "--jpg-save-as", "="}, saveAs},
        {{"morvale", "--jpg-save-as", "=", "PRO"}, {"progressive"}},
        {{"morvale", "--jpg-save-as=pro"}, {"--jpg-save-as=progressive"}},
        {{"morvale", "--tiff-compression", "=", "lz"}, {"lzw"}},
        {{"morvale", "-c", ""}, {"jpg"}},
        {{"morvale", "-i", ""}, inputs},
        {{"morvale", "--input", "=", ""}, inputs},
        {{"morvale", "-i", "a.tga", ""}, inputs},
        {{"morvale", ""}, inputs},
        {{"morvale", "-i", "a.tga", "-o", ""}, {"sub"}},
        {{"morvale", "--output", "=", "s"}, {"sub"}},
        {{"morvale", "-t", ""}, {"sub"}},
        {{"morvale", "--width", "=", ""}, {}},
    };
    std::vector<QStringList> queries;
    for (const auto &c : cases)
        queries.push_back(c.words);
    const auto answers = BashCandidates(queries, folder.path());
    // Stops before the loop if the shell gave too few answers, which would otherwise be read out
    // of bounds.
    ASSERT_EQ(answers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(answers[i], cases[i].candidates) << qPrintable(cases[i].words.join(' '));
}

// The other shells' scripts are read by those shells when they are installed.
TEST(ShellCompletion, ZshAndFishReadTheirScripts)
{
    const QString zsh = QStandardPaths::findExecutable(QStringLiteral("zsh"));
    const QString fish = QStandardPaths::findExecutable(QStringLiteral("fish"));
    if (zsh.isEmpty() && fish.isEmpty())
        GTEST_SKIP() << "neither zsh nor fish is installed";
    if (!zsh.isEmpty()) {
        // With -n zsh parses the script without executing it, so this catches syntax errors and
        // not wrong candidates.
        const ProcessResult run = RunProgram(zsh, {QStringLiteral("-n"), kCompletions + QStringLiteral("/zsh/_morvale")});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
    }
    if (!fish.isEmpty()) {
        // Fish keeps files of its own under the home and data folders; a temporary one keeps the
        // run apart from the user's.
        QTemporaryDir home;
        const ProcessResult run = RunProgram(
            fish, {QStringLiteral("--no-config"), QStringLiteral("-c"),
                   QStringLiteral("source %1/fish/morvale.fish; complete -C'morvale --jpg-save-as='").arg(kCompletions)},
            {QStringLiteral("HOME=") + home.path(), QStringLiteral("XDG_DATA_HOME=") + home.path()});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
        EXPECT_TRUE(run.standardOutput.contains("--jpg-save-as=progressive")) << run.standardOutput.constData();
    }
}

// Fish's candidates for each command line, completed in folder.
std::vector<std::set<QString>> FishCandidates(const QStringList &lines, const QString &folder)
{
    QTemporaryDir home;
    QString script = QStringLiteral("source %1/fish/morvale.fish\n").arg(kCompletions);
    // The single quotes preserve a trailing space, which decides whether the last word or a new
    // one is completed. A line must not contain a single quote itself.
    for (const QString &line : lines)
        script += QStringLiteral("complete -C'%1'; echo '<end>'\n").arg(line);
    const QString fish = QStandardPaths::findExecutable(QStringLiteral("fish"));
    const QStringList environment{QStringLiteral("HOME=") + home.path(),
                                  QStringLiteral("XDG_DATA_HOME=") + home.path()};
    const ProcessResult run =
        RunProgram(fish, {QStringLiteral("--no-config"), QStringLiteral("-c"), script}, environment, 60000, folder);
    EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
    std::vector<std::set<QString>> answers(1);
    // Fish prints a candidate and its description separated by a tab; only the part before the tab
    // is kept. The sets are opened and closed as in BashCandidates.
    for (const QString &line : QString::fromUtf8(run.standardOutput).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("<end>"))
            answers.emplace_back();
        else if (!line.isEmpty())
            answers.back().insert(line.section(QLatin1Char('\t'), 0, 0));
    }
    answers.pop_back();
    return answers;
}

// Fish offers a long option's value only after its "=", the one form the
// program reads: never as the next word.
TEST(ShellCompletion, FishOffersValuesOnlyAfterTheEquals)
{
    // FishCandidates does not look whether fish was found, so its callers have to.
    if (QStandardPaths::findExecutable(QStringLiteral("fish")).isEmpty())
        GTEST_SKIP() << "fish is not installed";
    QTemporaryDir empty;
    QStringList lines;
    std::vector<std::set<QString>> expected;
    // Each option adds one line, or two when it takes a value. The checking loop further down
    // walks the table by the same rule, so the two must change together.
    for (const OptionRow &row : OptionTable) {
        const QString name = QString::fromLatin1(row.longName).toLower();
        const QString offered = OfferedName(name, row.kind);
        // All but the last character is typed, such as "--widt" for "--width".
        lines << "morvale " + name.left(name.size() - 1);
        expected.push_back({});
        if (offered == name)
            continue;
        // In an empty folder a separate word has nothing to complete.
        lines << "morvale " + name + " ";
        expected.push_back({});
    }
    // These four follow the table's lines and are checked last, in this order.
    lines << "morvale --jpg-save-as=pro" << "morvale --JPG-CHROMA=h" << "morvale --conversion=" << "morvale -c ";
    const auto answers = FishCandidates(lines, empty.path());
    ASSERT_EQ(answers.size(), size_t(lines.size()));
    // Moves on by one for a plain option and by two for one with a value, ending at the first of
    // the four extra lines.
    size_t next = 0;
    for (const OptionRow &row : OptionTable) {
        const QString name = QString::fromLatin1(row.longName).toLower();
        const QString offered = OfferedName(name, row.kind);
        EXPECT_TRUE(answers[next].count(offered)) << qPrintable(lines[next]);
        ++next;
        if (offered == name)
            continue;
        EXPECT_EQ(answers[next], std::set<QString>{}) << qPrintable(lines[next]);
        ++next;
    }
    EXPECT_EQ(answers[next++], std::set<QString>{"--jpg-save-as=progressive"});
    // The option's name comes back as it was typed, in upper case; only the value is completed.
    EXPECT_EQ(answers[next++], std::set<QString>{"--JPG-CHROMA=high"});
    EXPECT_EQ(answers[next++], std::set<QString>{"--conversion=jpg"});
    EXPECT_EQ(answers[next++], std::set<QString>{"jpg"});
}

} // namespace
