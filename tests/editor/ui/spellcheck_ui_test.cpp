// Spell checking in a real code window with the system's dictionary: squiggles
// under the misspelt words of the body (the style bytes untouched), the Spell
// Checker dialog on a selection, and a dictionary that cannot be used.
#include "editor/editor_ids.h"
#include "editor/scintillasettings.h"
#include "editor/spellcheck.h"
#include "editor/ui/spellcheckdlg.h"
#include "editor/ui/spellcommands.h"
#include "foundation/app/output.h"
#include "platform/profilestore.h"
#include "support/codewindowapp.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <vector>
#include "support/controlbyid.h"

namespace {
using B = QsciScintillaBase;

class COutput : public IOutputSink {
public:
    void AddLine(const QString& text) override { lines << text; }
    void Clear() override { lines.clear(); }
    QStringList lines;
};

class SpellCheckUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSpellCommands();
        InstallOutputSink(&output);
        platform::UserProfile().DeleteKey(SpellCheckerProfileKey());
        win = std::make_unique<CCodeWindowApp>();
    }
    void TearDown() override
    {
        win.reset();
        InstallOutputSink(nullptr);
        platform::UserProfile().DeleteKey(SpellCheckerProfileKey());
        QDir(testenv::AppFolder() + "Dictionaries").removeRecursively();
    }
    void BackgroundChecking(bool on)
    {
        win->ChangeSettings([on](CEditorSettings& s) { s.m_looks.m_backgroundSpellChecking = on ? 1 : 0; });
    }
    CScintillaMDIView* Window(const QByteArray& text)
    {
        CScintillaMDIView* view = win->OpenScript(text);
        EXPECT_NE(view, nullptr);
        QApplication::setActiveWindow(win->mainWnd);
        view->GetCtrl().setFocus();
        return view;
    }
    // The timer's check; a dictionary not loaded yet is loaded on a thread and the
    // check runs when it is there.
    static void Tick(CScintillaMDIView* view)
    {
        BackgroundSpellCheck(*view);
        EXPECT_TRUE(QTest::qWaitFor([] { return !BackgroundSpellCheckLoading(); }, 30000));
    }
    static QStringList MarkedWords(CScintillaMDIView* view)
    {
        CScintillaCtrl& c = view->GetCtrl();
        const QByteArray text = c.GetText();
        QStringList words;
        long pos = 0;
        while (pos < c.GetLength()) {
            const long end = c.send(B::SCI_INDICATOREND, SPELL_INDICATOR, pos);
            if (c.send(B::SCI_INDICATORVALUEAT, SPELL_INDICATOR, pos))
                words << QString::fromUtf8(text.mid(pos, end - pos));
            if (end <= pos)
                break;
            pos = end;
        }
        return words;
    }
    static QByteArray Styles(CScintillaCtrl& c)
    {
        QByteArray styles;
        for (long i = 0; i < c.GetLength(); ++i)
            styles += char(c.GetStyleAt(i));
        return styles;
    }

    CFakePrompt prompt;
    COutput output;
    std::unique_ptr<CCodeWindowApp> win;
};

TEST_F(SpellCheckUiTest, TheBodysMisspeltWordsGetASquiggleAndTheStylesStay)
{
    CScintillaMDIView* view = Window("<html><body>Helo wrld foo( bar.</body></html>");
    CScintillaCtrl& c = view->GetCtrl();
    c.send(B::SCI_COLOURISE, 0, -1);
    const QByteArray styles = Styles(c);
    ASSERT_TRUE(win->Execute(ID_EDIT_SPELL_CHECK));
    EXPECT_EQ(MarkedWords(view), QStringList({"Helo", "wrld"}));
    EXPECT_EQ(Styles(c), styles);
    EXPECT_EQ(c.send(B::SCI_INDICGETSTYLE, SPELL_INDICATOR), B::INDIC_SQUIGGLE);
    EXPECT_TRUE(prompt.dialogsShown.isEmpty());

    // Correcting a word and checking again removes its mark; a text without a
    // body loses every mark.
    c.SetText("<html><body>Hello wrld</body></html>");
    win->Execute(ID_EDIT_SPELL_CHECK);
    EXPECT_EQ(MarkedWords(view), QStringList({"wrld"}));
    c.SetText("var wrld = helo;");
    win->Execute(ID_EDIT_SPELL_CHECK);
    EXPECT_TRUE(MarkedWords(view).isEmpty());
}

TEST_F(SpellCheckUiTest, TheDialogReplacesAMisspeltWordOfTheSelection)
{
    CScintillaMDIView* view = Window("x = 'I saw teh cat wiht a hat';");
    CScintillaCtrl& c = view->GetCtrl();
    c.send(B::SCI_SETSEL, 5, 28);
    prompt.dialogHandlers[QString::number(IDD_SPELL_CHECKER)] = [](QDialog& d) {
        EXPECT_EQ(Child<QLabel>(d, IDC_SPELL_WORD)->text(), "'teh'");
        auto* suggestions = Child<QListWidget>(d, IDC_SPELL_SUGGESTIONS);
        const auto the = suggestions->findItems("the", Qt::MatchExactly);
        EXPECT_EQ(the.size(), 1);
        if (the.isEmpty())
            return IDCANCEL;
        suggestions->setCurrentItem(the.first());
        QTest::mouseClick(Child<QPushButton>(d, IDC_SPELL_REPLACE), Qt::LeftButton);
        // The next misspelt word is shown at once.
        EXPECT_EQ(Child<QLabel>(d, IDC_SPELL_WORD)->text(), "'wiht'");
        EXPECT_TRUE(Child<QTextEdit>(d, IDC_SPELL_TEXT)->toPlainText().startsWith("I saw the cat"));
        // Next Word wraps around to the only word left.
        QTest::mouseClick(Child<QPushButton>(d, IDC_SPELL_NEXT), Qt::LeftButton);
        EXPECT_EQ(Child<QLabel>(d, IDC_SPELL_WORD)->text(), "'wiht'");
        QTest::mouseClick(Child<QPushButton>(d, IDOK), Qt::LeftButton);
        return d.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    };
    ASSERT_TRUE(win->Execute(ID_EDIT_SPELL_CHECK));
    EXPECT_EQ(c.GetText(), "x = 'I saw the cat wiht a hat';");
    // The dictionary in use is remembered when the dialog closes.
    QString active;
    platform::UserProfile().ReadString(SpellCheckerProfileKey(), "ActiveDictionary", active);
    EXPECT_EQ(active, DefaultDictionaryPath());

    // Cancel changes nothing.
    c.send(B::SCI_SETSEL, 5, 28);
    prompt.dialogHandlers[QString::number(IDD_SPELL_CHECKER)] = [](QDialog&) { return IDCANCEL; };
    win->Execute(ID_EDIT_SPELL_CHECK);
    EXPECT_EQ(c.GetText(), "x = 'I saw the cat wiht a hat';");
}

TEST_F(SpellCheckUiTest, ACleanSelectionOnlySaysSoInTheOutput)
{
    CScintillaMDIView* view = Window("<body>All words are fine here</body>");
    view->GetCtrl().send(B::SCI_SETSEL, 6, 29);
    ASSERT_TRUE(win->Execute(ID_EDIT_SPELL_CHECK));
    EXPECT_TRUE(prompt.dialogsShown.isEmpty());
    EXPECT_EQ(output.lines, QStringList({"", "Spell check complete"}));
    EXPECT_EQ(view->GetCtrl().send(B::SCI_GETSELECTIONSTART), 6);
    EXPECT_EQ(view->GetCtrl().send(B::SCI_GETSELECTIONEND), 29);
}

TEST_F(SpellCheckUiTest, DoubleClickingASquiggledWordOpensTheDialogOnIt)
{
    CScintillaMDIView* view = Window("<body>fine wrld</body>");
    CScintillaCtrl& c = view->GetCtrl();
    win->Execute(ID_EDIT_SPELL_CHECK);
    ASSERT_EQ(MarkedWords(view), QStringList({"wrld"}));
    QStringList shown;
    prompt.dialogHandlers[QString::number(IDD_SPELL_CHECKER)] = [&shown](QDialog& d) {
        shown << Child<QLabel>(d, IDC_SPELL_WORD)->text();
        return IDCANCEL;
    };
    // What the control does on a double-click: select the word, then notify.
    const auto doubleClickAt = [&c](int pos) {
        const long start = c.send(B::SCI_WORDSTARTPOSITION, uintptr_t(pos), 1);
        const long end = c.send(B::SCI_WORDENDPOSITION, uintptr_t(pos), 1);
        c.send(B::SCI_SETSEL, uintptr_t(start), end);
        emit c.SCN_DOUBLECLICK(int(pos), 0, 0);
    };
    // The dialog opens once the control's mouse handling has returned.
    doubleClickAt(12); // "wrld"
    EXPECT_TRUE(shown.isEmpty());
    // (and the mouse button is up: a button still held is waited for)
    QElapsedTimer wait;
    wait.start();
    while (shown.isEmpty() && wait.elapsed() < 6000)
        QTest::qWait(20);
    EXPECT_EQ(shown, QStringList({"'wrld'"}));
    doubleClickAt(7); // "fine": only selected
    QApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(c.GetSelText(), "fine");
}

TEST_F(SpellCheckUiTest, AnUnusableDictionaryIsReportedOnceByTheBackgroundCheck)
{
    // The program folder's own dictionary comes first, and this one is empty.
    ASSERT_TRUE(testenv::WriteFile(testenv::AppFolder() + "Dictionaries/en_US.dic", ""));
    ASSERT_TRUE(testenv::WriteFile(testenv::AppFolder() + "Dictionaries/en_US.aff", ""));
    CScintillaMDIView* view = Window("<body>wrld</body>");
    BackgroundChecking(true);
    Tick(view);
    Tick(view);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Unable to spell check, dictionary file may be missing");
    // Asked for by the user, it is reported every time.
    win->Execute(ID_EDIT_SPELL_CHECK);
    EXPECT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(MarkedWords(view).isEmpty());

    // With the dictionary back and background checking off, the timer does nothing.
    QDir(testenv::AppFolder() + "Dictionaries").removeRecursively();
    BackgroundChecking(false);
    Tick(view);
    EXPECT_TRUE(MarkedWords(view).isEmpty());
    BackgroundChecking(true);
    Tick(view);
    EXPECT_EQ(MarkedWords(view), QStringList({"wrld"}));
}

// The timer's check goes only over what changed or came into view: a page of 600
// lines with misspelt words far down and a probe mark the check must not touch.
TEST_F(SpellCheckUiTest, TheBackgroundCheckCoversOnlyTheLinesShownAndTheLinesChanged)
{
    QByteArray text = "<html><body>\n";
    for (int i = 1; i < 600; ++i)
        text += i == 500 ? "the wrld is round\n" : "all fine here\n";
    text += "</body></html>\n";
    CScintillaMDIView* view = Window(text);
    CScintillaCtrl& c = view->GetCtrl();
    c.send(B::SCI_GOTOPOS, 0);
    QApplication::processEvents();
    BackgroundChecking(true);
    const long shown = c.send(B::SCI_LINESONSCREEN);
    ASSERT_GT(shown, 3);
    ASSERT_LT(shown, 400);

    Tick(view);
    EXPECT_GE(BackgroundSpellCheckLines(), shown);
    EXPECT_LE(BackgroundSpellCheckLines(), shown + 2);
    EXPECT_TRUE(MarkedWords(view).isEmpty());
    // Nothing changed and nothing scrolled: nothing to do.
    Tick(view);
    EXPECT_EQ(BackgroundSpellCheckLines(), 0);

    // A mark far off screen (on a correct word) shows what the check touches.
    const long probe = c.send(B::SCI_POSITIONFROMLINE, 300);
    c.send(B::SCI_SETINDICATORCURRENT, SPELL_INDICATOR);
    c.send(B::SCI_INDICATORFILLRANGE, uintptr_t(probe), 3);

    // Typing on line 2 re-checks that line alone and marks the new word.
    c.send(B::SCI_GOTOPOS, uintptr_t(c.send(B::SCI_GETLINEENDPOSITION, 2)));
    QTest::keyClicks(&c, " tset");
    Tick(view);
    EXPECT_EQ(BackgroundSpellCheckLines(), 1);
    EXPECT_EQ(MarkedWords(view), QStringList({"tset", "all"}));
    // Edits on two lines, one of them deletions.
    c.send(B::SCI_GOTOPOS, uintptr_t(c.send(B::SCI_GETLINEENDPOSITION, 2)));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&c, Qt::Key_Backspace);
    c.send(B::SCI_GOTOPOS, uintptr_t(c.send(B::SCI_POSITIONFROMLINE, 5)));
    QTest::keyClicks(&c, "xqzt ");
    Tick(view);
    EXPECT_EQ(BackgroundSpellCheckLines(), 2);
    EXPECT_EQ(MarkedWords(view), QStringList({"xqzt", "all"}));

    // Scrolled into view, the misspelt word far down gets its squiggle; the probe
    // mark, never on screen, is left alone.
    c.send(B::SCI_SETFIRSTVISIBLELINE, 495);
    Tick(view);
    EXPECT_GE(BackgroundSpellCheckLines(), shown);
    EXPECT_EQ(MarkedWords(view), QStringList({"xqzt", "all", "wrld"}));
    Tick(view);
    EXPECT_EQ(BackgroundSpellCheckLines(), 0);
}

// A check that starts inside the body, in a tag or after it, marks as the whole
// document's check does.
TEST_F(SpellCheckUiTest, TheBackgroundCheckReadsTagsAndTheBodyAroundTheLinesItChecks)
{
    QByteArray text = "<html><head><title>Tset</title></head>\n<body class=\"a\">\n";
    for (int i = 0; i < 300; ++i)
        text += "all fine\n";
    text += "<a href=\"x\"\n title=wrld>yes</a> helo\n<p>bla wrld</p>\n";
    for (int i = 0; i < 300; ++i)
        text += "all fine\n";
    text += "</body>\n";
    CScintillaMDIView* view = Window(text);
    CScintillaCtrl& c = view->GetCtrl();
    BackgroundChecking(true);
    win->Execute(ID_EDIT_SPELL_CHECK);
    const QStringList whole = MarkedWords(view);
    EXPECT_EQ(whole, QStringList({"helo", "bla", "wrld"}));
    c.send(B::SCI_SETINDICATORCURRENT, SPELL_INDICATOR);
    c.send(B::SCI_INDICATORCLEARRANGE, 0, c.GetLength());
    c.send(B::SCI_SETFIRSTVISIBLELINE, 303);
    Tick(view);
    EXPECT_EQ(MarkedWords(view), whole);
}

// Typing at a person's pace in a large page, each pause's check going over the lines
// changed and shown only: after a sequence of edits the marks on those lines are
// the ones a check of the whole document gives.
TEST_F(SpellCheckUiTest, AfterEditsInALargePageTheBackgroundMarksAreThoseOfAWholeCheck)
{
    QByteArray text = "<html><body>\n";
    for (int i = 0; i < 40000; ++i)
        text += i % 997 == 0 ? "the wrld is round\n" : "all fine here <b>and\nbold</b>\n";
    text += "</body></html>\n";
    CScintillaMDIView* view = Window(text);
    CScintillaCtrl& c = view->GetCtrl();
    BackgroundChecking(true);
    struct CEdit {
        int line;
        const char* keys;
        int backspaces;
    };
    const CEdit edits[] = {
        {5, " tset", 0},          {2000, "helo ", 0},   {2000, "", 3},        {20000, " <i>wrld</i>", 0},
        {39990, "xqzt bla", 0},   {39990, "", 4},       {997 * 3, " fine", 0}, {997 * 3 + 1, "<p title=wrld>", 0},
    };
    std::vector<long> lines;
    for (const CEdit& e : edits) {
        c.send(B::SCI_SETFIRSTVISIBLELINE, uintptr_t(qMax(0, e.line - 3)));
        c.send(B::SCI_GOTOPOS, uintptr_t(c.send(B::SCI_GETLINEENDPOSITION, uintptr_t(e.line))));
        QTest::keyClicks(&c, e.keys);
        for (int i = 0; i < e.backspaces; ++i)
            QTest::keyClick(&c, Qt::Key_Backspace);
        // The pause after the keys.
        Tick(view);
        EXPECT_LE(BackgroundSpellCheckLines(), c.send(B::SCI_LINESONSCREEN) + 4) << e.line;
        lines.push_back(e.line);
    }
    // The marks on the lines about each edit, as (start, length).
    auto marks = [&] {
        std::vector<std::pair<long, long>> out;
        for (long line : lines) {
            long pos = c.send(B::SCI_POSITIONFROMLINE, uintptr_t(qMax(0L, line - 2)));
            const long end = c.send(B::SCI_GETLINEENDPOSITION, uintptr_t(line + 2));
            while (pos < end) {
                const long next = c.send(B::SCI_INDICATOREND, SPELL_INDICATOR, pos);
                if (c.send(B::SCI_INDICATORVALUEAT, SPELL_INDICATOR, pos))
                    out.emplace_back(pos, next - pos);
                if (next <= pos)
                    break;
                pos = next;
            }
        }
        return out;
    };
    const auto background = marks();
    EXPECT_FALSE(background.empty());
    win->Execute(ID_EDIT_SPELL_CHECK);
    EXPECT_EQ(background, marks());
}

} // namespace
