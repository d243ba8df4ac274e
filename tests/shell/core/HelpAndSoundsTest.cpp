// Help pages by context number, contents and keyword, and the sound cues, as the service
// doubles see them.
#include "shell/core/services/HelpService.h"
#include "shell/core/services/Services.h"
#include "shell/core/services/Sounds.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/TextFiles.h"
#include "support/Doubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace morva;
using morva::test::Doubles;

namespace {

class ProgramFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        State().shell.ProgramFolderPath = folder.path();
        QDir(folder.path()).mkdir(QStringLiteral("help"));
    }
    QString Put(const QString& name, const QByteArray& bytes = "x")
    {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QStringList OpenedFiles() const
    {
        QStringList files;
        for (const QUrl& url : Doubles().shell.opened)
            files.append(url.toLocalFile());
        return files;
    }
    QTemporaryDir folder;
};

using HelpTest = ProgramFolderTest;

// Each request opens its page when it exists. Without it a Help menu's item says in a box which
// page is missing (it once did nothing, with no word), as it does when no program can show the
// page; the requests that come from elsewhere (a keyword, an I/O point's help) stay silent.
TEST_F(HelpTest, EachRequestOpensItsPageWhenItExists)
{
    struct Case {
        const char* what;
        std::function<bool()> request;
        const char* page;
        bool menuItem;
    };
    const Case cases[] = {
        {"contents", [] { return ShowHelpContents(); }, "help/contents.html", true},
        {"instructions", [] { return ShowInstructionsHelp(); }, "help/900.html", true},
        {"tutorial", [] { return ShowTutorialHelp(); }, "help/100.html", true},
        {"menu item by number", [] { return ShowHelpTopic(HelpQuickLaneTutorial); }, "help/3820.html", true},
        {"context number", [] { return HelpShowTopic(HelpClassicContents); }, "help/10.html", false},
        {"keyword without its blanks", [] { return HelpSearchKeyword(QStringLiteral("  MOVE  ")); }, "help/MOVE.html",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        morva::test::ResetDoubles();
        EXPECT_FALSE(c.request()); // no page yet
        EXPECT_TRUE(Doubles().shell.opened.isEmpty());
        const QString page = folder.path() + u'/' + QLatin1String(c.page);
        if (c.menuItem) {
            ASSERT_EQ(Doubles().messages.boxes.size(), 1);
            EXPECT_TRUE(Doubles().messages.boxes.at(0).text.contains(page)) << Doubles().messages.boxes.at(0).text.toStdString();
        } else {
            EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
        }
        Doubles().messages.boxes.clear();
        ASSERT_EQ(Put(QLatin1String(c.page)), page);
        EXPECT_TRUE(c.request());
        EXPECT_EQ(OpenedFiles(), QStringList{page});
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());

        // No program to show it.
        Doubles().shell.answer = false;
        const bool shown = c.request();
        if (c.menuItem) {
            EXPECT_FALSE(shown);
        }
        EXPECT_EQ(Doubles().messages.boxes.size(), c.menuItem ? 1 : 0);
        Doubles().shell.answer = true;
    }
}

TEST_F(HelpTest, AKeywordNeverLeavesTheHelpFolder)
{
    Put(QStringLiteral("secret.html"));
    Put(QStringLiteral("help/.hidden.html"));
    for (const char* keyword : {"../secret", "..\\secret", ".hidden", "", "   ", "a\nb"}) {
        SCOPED_TRACE(keyword);
        EXPECT_FALSE(HelpSearchKeyword(QLatin1String(keyword)));
    }
    EXPECT_TRUE(Doubles().shell.opened.isEmpty());
}

using SoundsTest = ProgramFolderTest;

TEST_F(SoundsTest, TheCuesPlayFromTheProgramFolderAndAMissingFileIsSilent)
{
    PlayErrorSound();
    PlaySnapSound();
    EXPECT_TRUE(Doubles().sounds.played.isEmpty());

    const QString error = Put(QStringLiteral("error.wav"));
    const QString snap = Put(QStringLiteral("snap.wav"));
    PlayErrorSound();
    PlaySnapSound();
    PlaySnapSound(); // twice in a row plays twice
    PlaySoundFile(folder.path() + QStringLiteral("\\snap.wav")); // a script's path with "\"
    EXPECT_EQ(Doubles().sounds.played, (QStringList{error, snap, snap, snap}));
    EXPECT_EQ(Doubles().sounds.beeps, 0);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

} // namespace
