// No output replaces a file its run reads: another input, a list file, the
// profile, the watermark image or config.ini, however the output path names it.
#include "support/run_support.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace {

// A picture that converts without trouble, so a refusal in these cases comes from the output name
// and not from the input's content.
const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";

// Every file below a folder with its bytes.
std::map<QString, QByteArray> Snapshot(const QString &folder)
{
    // The keys are paths relative to the folder, so two snapshots of one folder can be compared
    // directly.
    std::map<QString, QByteArray> files;
    QDir root(folder);
    // Hidden and System are needed to list dot files and broken links as well; a leftover
    // temporary file with such a name would otherwise go unnoticed.
    for (const QString &name : root.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        files[name] = ReadBytes(root.filePath(name));
    // Subfolders are read recursively and put before the name, as in "Tovask/morvale/config.ini".
    // A folder counts through the files in it, so an empty one adds no entry.
    for (const QString &sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        for (const auto &[name, bytes] : Snapshot(root.filePath(sub)))
            files[sub + '/' + name] = bytes;
    return files;
}

} // namespace

TEST(ProtectedOutputsTest, AnOutputNamingAFileOfItsRunIsRefusedAndNothingIsWritten)
{
    const struct {
        const char *title;
        QStringList arguments;  // "@name": the work folder's name; "%config": the configuration folder
        // The pairs stand in the order in which the lines are expected on standard error. In the
        // first case the mask names both outputs b.tga: for a.tga that is another input, for b.tga
        // it is the input itself, hence two different reasons.
        std::vector<std::pair<const char *, const char *>> reasons;  // input, reason
    } cases[] = {
        {"another input", {"-i", "@a.tga", "@b.tga", "--filename-mask=b.tga"},
         {{"a.tga", "output would replace another input of this run"},
          {"b.tga", "output would replace the input"}}},
        {"the watermark image", {"-i", "@a.tga", "--wm-image=@logo.png", "--filename-mask=logo.png"},
         {{"a.tga", "output would replace the watermark image"}}},
        {"a hard link to the watermark image", {"-i", "@a.tga", "--wm-image=@logo.png", "--filename-mask=hard.png"},
         {{"a.tga", "output would replace the watermark image"}}},
        {"a list file", {"-i", "@list.txt", "--filename-mask=list.txt"},
         {{"a.tga", "output would replace a list file of this run"},
          {"b.tga", "output would replace a list file of this run"}}},
        {"the profile", {"--profile=@profile.ini", "-i", "@a.tga", "--filename-mask=profile.ini"},
         {{"a.tga", "output would replace the profile"}}},
        {"config.ini", {"-i", "@a.tga", "-o", "%config/Tovask/morvale", "--filename-mask=config.ini"},
         {{"a.tga", "output would replace the settings file config.ini"}}},
        {"a link and a folder through ..", {"-i", "@a.tga", "@b.tga", "-o", "@sub/..", "--filename-mask=link.jpg"},
         {{"a.tga", "output would replace another input of this run"},
          {"b.tga", "output would replace the input"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        RunSandbox box;
        box.copy(kGood, "a.tga");
        box.copy(kGood, "b.tga");
        ASSERT_TRUE(QDir(box.work.path()).mkdir("sub"));
        // The watermark has to be a real picture, because a file that does not load is refused
        // earlier with a different error.
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(box.path("logo.png")));
        // A hard link is a second name for the same file, so comparing paths, even resolved ones,
        // would not find the match with logo.png.
        ASSERT_EQ(link(QFile::encodeName(box.path("logo.png")).constData(),
                       QFile::encodeName(box.path("hard.png")).constData()), 0);
        // The symbolic link leads to b.tga. In the last case the output is "sub/../link.jpg",
        // which names that input only after both the ".." and the link are resolved.
        ASSERT_TRUE(QFile::link(box.path("b.tga"), box.path("link.jpg")));
        box.write("list.txt", "a.tga\nb.tga\n");
        box.write("profile.ini", "[CLI]\r\nJPG-QUALITY = 90\r\n");
        // The settings file must exist before the run, so that there is something to replace and
        // its bytes can be compared afterwards.
        ASSERT_TRUE(QDir(box.config.path()).mkpath("Tovask/morvale"));
        WriteBytes(box.config.filePath("Tovask/morvale/config.ini"), "[General]\r\n");
        // Both snapshots are taken after the setup and right before the run, so a difference can
        // only come from the program.
        const auto work = Snapshot(box.work.path());
        const auto config = Snapshot(box.config.path());

        QStringList arguments{"-q"};
        // A copy of the argument is taken because replace changes the string in place. The "\1"
        // passed through box.path is filled with the captured name: "--wm-image=@logo.png" becomes
        // "--wm-image=" and the full path of logo.png.
        for (QString argument : c.arguments)
            arguments << argument.replace(QRegularExpression("@(\\S*)"), box.path("\\1"))
                             .replace("%config", box.config.path());
        const ProcessResult result = box.run(arguments);
        QByteArray reasons;
        for (const auto &[input, reason] : c.reasons)
            reasons += "morvale: " + box.path(input).toUtf8() + ": " + reason + "\n";
        EXPECT_EQ(result.standardError, reasons);
        EXPECT_EQ(result.standardOutput, "Conversion stopped\n");
        EXPECT_EQ(result.exitCode, 1);
        // Compared inside EXPECT_TRUE so that a failure does not print the bytes of the files.
        EXPECT_TRUE(Snapshot(box.work.path()) == work);
        EXPECT_TRUE(Snapshot(box.config.path()) == config);
    }
}
