// What a box quotes of the user's text: the first 200 characters of a long line or of a long run
// without a blank, and "..."; the program's own message lines stay whole.
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/BoxText.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

using namespace morva;
using test::Doubles;

TEST(BoxText, LongQuotesAreCutAndMessagesStayWhole)
{
    const QString mega(1 << 20, u'x');
    QString words;
    while (words.size() < (1 << 20))
        words += "a line of words ";
    // A message line of the program's own, as long as the longest.
    QString message;
    while (message.size() < 320)
        message += "Please save the file as Latin-1 text and try again. ";
    struct Case {
        const char* what;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"a short text", "Unable to open P.MVT\r\nPlease try File>Open", "Unable to open P.MVT\r\nPlease try File>Open"},
        {"a line of exactly 200", QString(200, u'y'), QString(200, u'y')},
        {"a line of 201", QString(201, u'y'), QString(200, u'y') + "..."},
        // A quoted run keeps its closing quote, and the mark after it.
        {"an operand of a megabyte", "The operand \"" + mega + "\" is invalid in LoadX.\r\nNext line",
         "The operand \"" + mega.left(199) + "...\" is invalid in LoadX.\r\nNext line"},
        {"a quoted label at the end of a sentence", "Label '" + mega + "'. Next",
         "Label '" + mega.left(199) + "...'. Next"},
        {"a quote that only starts the run", "\"" + mega + "\"tail", "\"" + mega.left(199) + "..."},
        {"a source line of a megabyte", "The generated line is: " + words + "\nend",
         ("The generated line is: " + words).left(200) + "...\nend"},
        {"a message line of the program's own", message + "\r\n" + mega, message + "\r\n" + mega.left(200) + "..."},
        {"a long file name", "Cannot write " + QString(300, u'/') + " now", "Cannot write " + QString(200, u'/') + "... now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box seams cut what they show.
        EXPECT_TRUE(TextForBox(c.text) == c.shown) << TextForBox(c.text).left(400).toStdString();
        Doubles().messages.boxes.clear();
        Doubles().errorBox.shown.clear();
        MsgBox(c.text, BoxCritical, "Dubious INI file");
        ErrorBox(c.text);
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_TRUE(Doubles().messages.boxes[0].text == c.shown);
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
        EXPECT_TRUE(Doubles().errorBox.shown[0].text == c.shown);
    }
    EXPECT_EQ(LineForBox(words), words.left(200) + "...");
    EXPECT_EQ(LineForBox("short"), "short");
}
