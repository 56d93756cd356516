// Text commands and auto-indent driven on a real editing control with the
// C-family lexer and folding, as a code window has them.
#include "codewindowfixture.h"
#include "editor/editor_ids.h"
#include "editor/ui/scintillactrl.h"
#include "editor/ui/texteditcommands.h"

#include <QTest>

namespace {

class TextEditCommandsTest : public CodeWindowTest {
protected:
    void SetUp() override
    {
        CodeWindowTest::SetUp();
        ctrl->SendScintilla(QsciScintillaBase::SCI_SETLEXER, 3L); // the "cpp" lexer
        ctrl->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "1");
        commands = std::make_unique<CTextEditCommands>(ctrl.get(), host.get());
        commands->ResetIndentDefaults();
    }
    void SetCode(const QByteArray& text)
    {
        SetText(text);
        ctrl->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    }
    bool Visible(int line) const { return ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, line); }
    bool Expanded(int line) const { return ctrl->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, line); }
    long PosOfLine(int line) const { return ctrl->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line); }

    std::unique_ptr<CTextEditCommands> commands;
};

TEST_F(TextEditCommandsTest, FoldSelectionOverTwoLines)
{
    SetCode("a();\nb();\nc();\n");
    Select(0, 9); // "a();\nb();" - two whole lines
    bool enabled = false, checked = false;
    commands->Update(ID_EDIT_FOLD_SELECTION, &enabled, &checked);
    EXPECT_TRUE(enabled);
    commands->Execute(ID_EDIT_FOLD_SELECTION);
    EXPECT_EQ(Text(), "// fold <>\na();\nb();\n// endfold\n\nc();\n");
    EXPECT_EQ(Caret(), 9);
    EXPECT_EQ(Text().mid(Caret() - 1, 2), "<>");
    EXPECT_TRUE(Visible(0));
    EXPECT_FALSE(Visible(1));
    EXPECT_FALSE(Visible(2));
    EXPECT_FALSE(Visible(3));
    EXPECT_TRUE(Visible(5));
    // One undo step takes both marker lines away.
    Undo();
    EXPECT_EQ(Text(), "a();\nb();\nc();\n");
}

TEST_F(TextEditCommandsTest, FoldSelectionIsDisabledInsideAFold)
{
    SetCode("function f() {\n  x();\n}\n");
    Select(PosOfLine(1) + 2, PosOfLine(1) + 2);
    bool enabled = true, checked = false;
    commands->Update(ID_EDIT_FOLD_SELECTION, &enabled, &checked);
    EXPECT_FALSE(enabled);
    Select(0, 0);
    commands->Update(ID_EDIT_FOLD_SELECTION, &enabled, &checked);
    EXPECT_TRUE(enabled);
}

TEST_F(TextEditCommandsTest, FoldSelectionUpdateIsOwnedByItsWindow)
{
    // A second window with its caret at the same position, but outside any fold:
    // what the first found there is not its answer, nor the other way round.
    SetCode("function f() {\n  x();\n}\n");
    const long inside = PosOfLine(1) + 2;
    Select(inside, inside);
    QsciScintillaBase other;
    other.SendScintilla(QsciScintillaBase::SCI_SETLEXER, 3L);
    other.SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "1");
    other.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, "a();\nb();\nc();\nd();\n");
    other.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    other.SendScintilla(QsciScintillaBase::SCI_SETSEL, inside, inside);
    CFakeCodeViewHost otherHost(&other);
    CTextEditCommands otherCommands(&other, &otherHost);
    for (int round = 0; round < 2; ++round) {
        bool enabled = true, checked = false;
        commands->Update(ID_EDIT_FOLD_SELECTION, &enabled, &checked);
        EXPECT_FALSE(enabled) << round;
        enabled = false;
        otherCommands.Update(ID_EDIT_FOLD_SELECTION, &enabled, &checked);
        EXPECT_TRUE(enabled) << round;
    }
}

TEST_F(TextEditCommandsTest, ToggleAllFoldsContractsThenExpands)
{
    SetCode("function a() {\n  if (x) {\n    y();\n  }\n}\nfunction b() {\n  z();\n}\nlast();\n");
    ASSERT_TRUE(ctrl->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, 0L) & 0x2000);
    ASSERT_TRUE(Expanded(0));
    commands->Execute(ID_EDIT_TOGGLE_ALL_FOLDS);
    EXPECT_FALSE(Expanded(0));
    EXPECT_FALSE(Expanded(5));
    for (int line : {1, 2, 3, 4, 6, 7})
        EXPECT_FALSE(Visible(line)) << line;
    for (int line : {0, 5, 8})
        EXPECT_TRUE(Visible(line)) << line;

    commands->Execute(ID_EDIT_TOGGLE_ALL_FOLDS);
    for (int line = 0; line <= 8; ++line)
        EXPECT_TRUE(Visible(line)) << line;
    EXPECT_TRUE(Expanded(0));
    EXPECT_TRUE(Expanded(1));
    EXPECT_TRUE(Expanded(5));
}

TEST_F(TextEditCommandsTest, GoToLinePrompt)
{
    QByteArray text;
    for (int i = 1; i <= 20; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    SetCode(text);
    AnswerTextPrompt("10");
    commands->Execute(ID_EDIT_GO_TO_LINE);
    EXPECT_EQ(promptCaptions.value(0), "Enter line number to go to");
    EXPECT_EQ(promptInitial.value(0), "1");
    EXPECT_EQ(host->linesGoneTo, QList<int>{9});
    EXPECT_EQ(Caret(), PosOfLine(9));

    AnswerTextPrompt("x");
    commands->Execute(ID_EDIT_GO_TO_LINE);
    AnswerTextPrompt("5", false);
    commands->Execute(ID_EDIT_GO_TO_LINE);
    EXPECT_EQ(host->linesGoneTo, (QList<int>{9, 0}));
}

TEST_F(TextEditCommandsTest, WordWrapTogglesWithItsCheckMark)
{
    bool enabled = false, checked = true;
    commands->Update(ID_OPTIONS_WORD_WRAP, &enabled, &checked);
    EXPECT_FALSE(checked);
    commands->Execute(ID_OPTIONS_WORD_WRAP);
    EXPECT_EQ(ctrl->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE), 1);
    EXPECT_EQ(ctrl->SendScintilla(QsciScintillaBase::SCI_GETWRAPVISUALFLAGS), 1);
    commands->Update(ID_OPTIONS_WORD_WRAP, &enabled, &checked);
    EXPECT_TRUE(checked);
    commands->Execute(ID_OPTIONS_WORD_WRAP);
    EXPECT_EQ(ctrl->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE), 0);
    commands->Update(ID_OPTIONS_WORD_WRAP, &enabled, &checked);
    EXPECT_FALSE(checked);
}

TEST_F(TextEditCommandsTest, SelectToMatchingBrace)
{
    SetCode("a{x}b");
    Select(1, 1);
    commands->Execute(ID_EDIT_SELECT_TO_BRACE);
    EXPECT_EQ(SelStart(), 1);
    EXPECT_EQ(SelEnd(), 4);
    // From in front of the closing brace back to the opening one.
    Select(3, 3);
    commands->Execute(ID_EDIT_SELECT_TO_BRACE);
    EXPECT_EQ(SelStart(), 1);
    EXPECT_EQ(SelEnd(), 4);
    // Behind the closing brace nothing happens.
    Select(4, 4);
    commands->Execute(ID_EDIT_SELECT_TO_BRACE);
    EXPECT_EQ(SelStart(), 4);
    EXPECT_EQ(SelEnd(), 4);
}

TEST_F(TextEditCommandsTest, TypingFollowsBracesButNotInStringsOrComments)
{
    QObject::connect(ctrl.get(), &QsciScintillaBase::SCN_CHARADDED, ctrl.get(),
                     [this](int ch) { commands->SmartIndent(ch); });
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETUSETABS, 0L);
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETINDENT, 4L);
    ctrl->show();
    ctrl->setFocus();
    // Text before the caret, what is typed ('\n' is Enter), the whole text afterwards.
    const struct {
        const char* before;
        const char* typed;
        const char* after;
    } cases[] = {
        {"function f() {", "\nx();\n", "function f() {\n    x();\n    "},
        {"if (a) {\n    x();\n    ", "}\n", "if (a) {\n    x();\n}\n"},
        {"a {\n    b {\n        c();\n        ", "}\nd();", "a {\n    b {\n        c();\n    }\n    d();"},
        {"} else {", "\n", "} else {\n    "},
        {"f(function() {\n    x();\n    ", "});\n", "f(function() {\n    x();\n});\n"},
        {"a {\n    var o = {};", "\n", "a {\n    var o = {};\n    "},
        {"  \tx();", "\n", "  \tx();\n        "}, // the tab reaches column 8
        // Braces inside strings and comments count for nothing.
        {"var s = \"{\";", "\n", "var s = \"{\";\n"},
        {"  // {", "\n", "  // {\n  "},
        {"/* } */ x", "\n", "/* } */ x\n"},
        // A "}" that does not stand first on its line, or has no partner, stays where it is.
        {"a {\n    x", "}", "a {\n    x}"},
        {"    ", "}", "    }"},
    };
    for (const auto& c : cases) {
        SetCode(c.before);
        Select(Text().size(), Text().size());
        for (const char* t = c.typed; *t; ++t) {
            if (*t == '\n')
                QTest::keyClick(ctrl.get(), Qt::Key_Return);
            else
                QTest::keyClicks(ctrl.get(), QString(QChar(*t)));
        }
        EXPECT_EQ(Text(), QByteArray(c.after)) << c.before;
        EXPECT_EQ(Caret(), Text().size()) << c.before;
    }
    // The rules are the lexer's: operators for braces, keywords for keyword words.
    EXPECT_EQ(commands->m_openRule.style, sci::SCE_C_OPERATOR);
    EXPECT_EQ(commands->m_closeRule.style, sci::SCE_C_OPERATOR);
    EXPECT_EQ(commands->m_keywordRule.style, sci::SCE_C_WORD);
}

TEST_F(TextEditCommandsTest, KeywordRuleAddsAWidthOnlyOnItsOwnLine)
{
    commands->m_keywordRule.words = "else do";
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, 0UL, "else do if");
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETINDENT, 4L);
    SetCode("  else\n  x();\n  \"else\"\n");
    EXPECT_EQ(commands->ClassifyIndentLine(0), CTextEditCommands::LineKeyword);
    EXPECT_EQ(commands->ComputeBlockIndent(0), 6);
    // Found by the look-back from a later line it adds nothing; in a string it is no keyword.
    EXPECT_EQ(commands->ComputeBlockIndent(1), 2);
    EXPECT_EQ(commands->ClassifyIndentLine(2), CTextEditCommands::LineNone);
}

TEST_F(TextEditCommandsTest, SetLineIndentationKeepsTheSelectionInStep)
{
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETUSETABS, 0L);
    struct Case { int indentation; long anchor, caret; long newAnchor, newCaret; };
    const Case cases[] = {
        // Shrinking from 8 to 4: inside the removed part goes to the new indent
        // position, behind the old one moves back by 4, in front stays.
        {4, 9, 10, 5, 6},
        {4, 6, 3, 4, 3},
        {4, 8, 8, 4, 4},
        // Growing from 8 to 12: at or behind the old indent position moves on.
        {12, 8, 10, 12, 14},
        {12, 2, 9, 2, 13},
        // A negative indentation does nothing.
        {-1, 9, 10, 9, 10},
    };
    for (const Case& c : cases) {
        SetCode("        xyz");
        Select(c.anchor, c.caret);
        commands->SetLineIndentationKeepSelection(0, c.indentation);
        const long lo = qMin(c.newAnchor, c.newCaret), hi = qMax(c.newAnchor, c.newCaret);
        EXPECT_EQ(SelStart(), lo) << c.indentation << " " << c.anchor << " " << c.caret;
        EXPECT_EQ(SelEnd(), hi) << c.indentation << " " << c.anchor << " " << c.caret;
    }
}

TEST_F(TextEditCommandsTest, CommentSortAndTheirEnabling)
{
    SetCode("b\na\nB");
    bool enabled = true, checked = false;
    Select(0, 0);
    commands->Update(ID_EDIT_COMMENT, &enabled, &checked);
    EXPECT_FALSE(enabled);
    Select(0, 5);
    commands->Update(ID_EDIT_UNCOMMENT, &enabled, &checked);
    EXPECT_TRUE(enabled);
    // The control writes LF line ends: so do the commands.
    commands->Execute(ID_EDIT_SORT_ASCENDING);
    EXPECT_EQ(Text(), "B\na\nb\n");
    Select(0, Text().size());
    commands->Execute(ID_EDIT_COMMENT);
    EXPECT_EQ(Text(), "//B\n//a\n//b\n");
    Undo();
    EXPECT_EQ(Text(), "B\na\nb\n");
    Select(0, Text().size());
    commands->Execute(ID_EDIT_SORT_DESCENDING);
    EXPECT_EQ(Text(), "b\na\nB\n");
    // Sorting an empty selection changes nothing.
    Select(2, 2);
    commands->Execute(ID_EDIT_SORT_ASCENDING);
    EXPECT_EQ(Text(), "b\na\nB\n");
    // A CR LF document gets CR LF.
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, QsciScintillaBase::SC_EOL_CRLF);
    SetCode("b\r\na");
    Select(0, Text().size());
    commands->Execute(ID_EDIT_SORT_ASCENDING);
    EXPECT_EQ(Text(), "a\r\nb\r\n");
    Select(0, Text().size());
    commands->Execute(ID_EDIT_UNCOMMENT);
    EXPECT_EQ(Text(), "a\r\nb\r\n");
}

TEST_F(TextEditCommandsTest, SelectAllPopupsAndRunAnnotation)
{
    SetCode("abc");
    commands->Execute(ID_EDIT_SELECT_ALL_TEXT);
    EXPECT_EQ(SelStart(), 0);
    EXPECT_EQ(SelEnd(), 3);

    commands->Execute(ID_POPUP_OPERATORS);
    commands->Execute(ID_POPUP_CLEANUP);
    EXPECT_EQ(host->menusShown, (QList<int>{11, 6}));

    commands->Execute(ID_BUILD_RUN_ANNOTATION);
    EXPECT_EQ(quickHelp.topics, QStringList{"RunComment"});
    host->opensItem = true;
    commands->Execute(ID_BUILD_RUN_ANNOTATION);
    EXPECT_EQ(quickHelp.topics.size(), 1);
}

} // namespace
