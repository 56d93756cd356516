/*
 * Carries out the editing commands of a Scintilla control: line transforms, brace selection,
 * folding, word wrap, go to line and automatic indentation. Execute and Update dispatch on a
 * command id, while SmartIndent is driven by a typed character. For a new line, SmartIndent asks
 * ComputeBlockIndent, which walks back over lines sorted by ClassifyIndentLine; a closing brace
 * goes to AlignClosingBrace instead, and both write through SetLineIndentationKeepSelection. Much
 * of this reads styles and fold levels, which exist only for coloured text, so the methods force
 * colouring before they read them. ResetIndentDefaults supplies the styles and words the
 * indentation compares against.
 */
#include "editor/ui/texteditcommands.h"

#include "platform/ui/commandregistry.h"
#include "editor/editor_ids.h"
#include "editor/textcommands.h"
#include "editor/ui/codeviewhost.h"
#include "editor/ui/scintillactrl.h"
#include "editor/ui/scintillatext.h"
#include "editor/ui/textprompt.h"
#include "foundation/app/frameroles.h"

#include <Qsci/qsciscintillabase.h>

namespace {

// A fold level packs a depth number and flags into one value: 0x2400 is a fold header (0x2000)
// whose number, after masking with 0xFFF, is the outermost depth 0x400.
constexpr int kFoldBase = 0x400;
constexpr int kFoldNumberMask = 0xFFF;
constexpr int kFoldHeader = 0x2000;

// These two fix the direction argument of SortLines, so that sorting fits the plain function
// pointer ReplaceSelectionBy takes.
QByteArray SortAscending(const QByteArray& t, const QByteArray& eol) { return SortLines(t, false, eol); }
QByteArray SortDescending(const QByteArray& t, const QByteArray& eol) { return SortLines(t, true, eol); }

} // namespace

CTextEditCommands::CTextEditCommands(QsciScintillaBase* ctrl, ICodeViewHost* host) : m_ctrl(ctrl), m_host(host)
{
    // Keys-only commands: listed on the Keyboard page by these names.
    CCommandRegistry::Instance().SetName(ID_POPUP_OPERATORS, QStringLiteral("Operators Menu at Caret"));
    CCommandRegistry::Instance().SetName(ID_POPUP_CLEANUP, QStringLiteral("Clean-up Menu at Caret"));
}

// Holds the same ids as the switch in Execute; a new command needs an entry in both.
const QList<int>& CTextEditCommands::CommandIds()
{
    static const QList<int> ids = {
        ID_EDIT_COMMENT, ID_EDIT_UNCOMMENT, ID_EDIT_SORT_ASCENDING, ID_EDIT_SORT_DESCENDING,
        ID_EDIT_SELECT_TO_BRACE, ID_EDIT_FOLD_SELECTION, ID_EDIT_TOGGLE_ALL_FOLDS, ID_OPTIONS_WORD_WRAP,
        ID_EDIT_SELECT_ALL_TEXT, ID_EDIT_GO_TO_LINE, ID_POPUP_OPERATORS, ID_POPUP_CLEANUP, ID_BUILD_RUN_ANNOTATION,
    };
    return ids;
}

// True means the id belongs here, even if the command found nothing to do; false is returned only
// for an id without a case.
bool CTextEditCommands::Execute(int commandId)
{
    switch (commandId) {
    case ID_EDIT_COMMENT: ReplaceSelectionBy(CommentLines); break;
    case ID_EDIT_UNCOMMENT: ReplaceSelectionBy(UncommentLines); break;
    case ID_EDIT_SORT_ASCENDING: ReplaceSelectionBy(SortAscending); break;
    case ID_EDIT_SORT_DESCENDING: ReplaceSelectionBy(SortDescending); break;
    case ID_EDIT_SELECT_TO_BRACE: SelectToMatchingBrace(); break;
    case ID_EDIT_FOLD_SELECTION: FoldSelection(); break;
    case ID_EDIT_TOGGLE_ALL_FOLDS: ToggleAllFolds(); break;
    case ID_OPTIONS_WORD_WRAP: ToggleWordWrap(); break;
    // A caret position of -1 stands for the end of the text.
    case ID_EDIT_SELECT_ALL_TEXT: m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, -1L); break;
    case ID_EDIT_GO_TO_LINE: GoToLinePrompt(); break;
    case ID_POPUP_OPERATORS: m_host->TrackCodeMenuAtCursor(CODE_MENU_OPERATORS_INDEX); break;
    case ID_POPUP_CLEANUP: m_host->TrackCodeMenuAtCursor(CODE_MENU_CLEANUP_INDEX); break;
    case ID_BUILD_RUN_ANNOTATION:
        // The help topic is shown only when the host opened nothing, and only if a quick help is
        // registered in the frame's roles.
        if (!m_host->OpenQuotedItem()) {
            if (IQuickHelp* help = FrameRoles().quickHelp)
                help->ShowQuickHelp(QStringLiteral("RunComment"));
        }
        break;
    default:
        return false;
    }
    return true;
}

// Commands without a case of their own stay enabled and unchecked, through the two values set
// first.
void CTextEditCommands::Update(int commandId, bool* enabled, bool* checked)
{
    *enabled = true;
    *checked = false;
    switch (commandId) {
    case ID_EDIT_COMMENT:
    case ID_EDIT_UNCOMMENT:
        *enabled = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)
            != m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        break;
    case ID_EDIT_FOLD_SELECTION: *enabled = CanFoldSelection(); break;
    case ID_OPTIONS_WORD_WRAP: *checked = m_wordWrap; break;
    default: break;
    }
}

void CTextEditCommands::ReplaceSelectionBy(QByteArray (*transform)(const QByteArray&, const QByteArray& eol))
{
    // The line end Enter writes: the one the file was read with.
    const long mode = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETEOLMODE);
    const QByteArray eol = mode == QsciScintillaBase::SC_EOL_CRLF ? "\r\n" : mode == QsciScintillaBase::SC_EOL_CR ? "\r" : "\n";
    SciReplaceSelection(m_ctrl, transform(SciGetSelectedText(m_ctrl), eol));
}

void CTextEditCommands::SelectToMatchingBrace()
{
    const long p = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // A brace in text not coloured yet would match one inside a string or comment.
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    // Looks at the character right after the caret; the result is negative when that is no brace
    // or has no partner.
    const long m = m_ctrl->SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, p, 0L);
    if (m < 0)
        return;
    // The end of a selection is exclusive, hence the + 1: braces at 10 and 25 give the selection
    // 10 to 26, whichever of them the caret is at.
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, qMin(p, m), qMax(p, m) + 1);
}

// Colouring up to the caret is costly for something asked on each update, so the answer is cached
// by caret position and worked out again only when the caret has moved.
bool CTextEditCommands::CanFoldSelection()
{
    const long pos = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    if (pos != m_foldCheckedPos) {
        m_foldCheckedPos = pos;
        const long line = m_ctrl->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
        // The fold level comes with the colouring, which may not have reached the caret yet.
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L,
                              m_ctrl->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1));
        const int level = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line)) & kFoldNumberMask;
        // Allowed only on a line outside every fold or on an outermost fold header: 0x2400 masks
        // to 0x400 and passes, while 0x401 lies inside a fold and does not.
        m_foldAllowed = level <= kFoldBase;
    }
    return m_foldAllowed;
}

// Wraps the selection in "// fold <>" and "// endfold" lines, hides what follows the first one and
// leaves the caret ready for a name. The undo group makes both insertions a single undo step.
void CTextEditCommands::FoldSelection()
{
    const long s = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long e = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    // Both line numbers are taken before the insertions, and the hiding further down counts on
    // that.
    const long a = m_ctrl->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, s);
    const long b = m_ctrl->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, e);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    // The end first, so that the start position stays valid.
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<uintptr_t>(e), "\n// endfold\n");
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<uintptr_t>(s), "// fold <>\n");
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETFOLDEXPANDED, a, 0L);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_HIDELINES, a + 1, b + 2);
    // Offset 9 in "// fold <>" is the place between "<" and ">".
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, s + 9, s + 9);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
}

// The first fold header in the text decides for all: if it is collapsed everything is expanded,
// otherwise everything is collapsed. Colouring comes first because the headers are found by their
// fold levels.
void CTextEditCommands::ToggleAllFolds()
{
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    const int lineCount = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    bool expanding = true;
    for (int n = 0; n < lineCount; ++n) {
        if (m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, n) & kFoldHeader) {
            expanding = !m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, n);
            break;
        }
    }
    for (int n = 0; n < lineCount; ++n) {
        // Only outermost headers are acted on. When collapsing, the loop still passes over the
        // nested lines, but their depth is above the base and they are skipped.
        const int level = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, n));
        if (!(level & kFoldHeader) || (level & kFoldNumberMask) != kFoldBase)
            continue;
        if (expanding) {
            m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETFOLDEXPANDED, n, 1L);
            ExpandFolds(n, true, false, 0, level);
            --n; // ExpandFolds left n on the line behind the fold
        } else {
            // The -1 makes the component use the header's own level to find the last line of the
            // fold.
            const long last = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLASTCHILD, n, -1L);
            m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETFOLDEXPANDED, n, 0L);
            // A header without lines below it has itself as last child, and there is nothing to
            // hide.
            if (last > n)
                m_ctrl->SendScintilla(QsciScintillaBase::SCI_HIDELINES, long(n) + 1, last);
        }
    }
    if (expanding)
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_SHOWLINES, 0L, -1L);
}

// Walks the fold headed by line and shows or hides its lines. The line argument is a reference and
// is moved along, so the caller goes on from where the walk stopped. With force, visibleLevels
// decides whether lines are shown or hidden; without it, lines are shown if expand is set and
// otherwise left alone.
int CTextEditCommands::ExpandFolds(int& line, bool expand, bool force, int visibleLevels, int level)
{
    const int last = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLASTCHILD, line, long(level & kFoldNumberMask)));
    ++line;
    while (line <= last) {
        if (force) {
            if (visibleLevels > 0)
                m_ctrl->SendScintilla(QsciScintillaBase::SCI_SHOWLINES, line, long(line));
            else
                m_ctrl->SendScintilla(QsciScintillaBase::SCI_HIDELINES, line, long(line));
        } else if (expand) {
            m_ctrl->SendScintilla(QsciScintillaBase::SCI_SHOWLINES, line, long(line));
        }
        // A level of -1 has each line's own level read; any other value stands for all lines of
        // this loop.
        const int lineLevel = level == -1 ? int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line)) : level;
        // The header branches do not step on themselves: the nested call increments the shared
        // line at least once, which is what lets this loop end.
        if (lineLevel & kFoldHeader) {
            if (force) {
                m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETFOLDEXPANDED, line, long(visibleLevels > 1));
                ExpandFolds(line, expand, force, visibleLevels - 1, -1);
            } else if (expand) {
                if (!m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, line))
                    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETFOLDEXPANDED, line, 1L);
                ExpandFolds(line, true, force, visibleLevels - 1, -1);
            } else {
                ExpandFolds(line, false, force, visibleLevels - 1, -1);
            }
        } else {
            ++line;
        }
    }
    return last;
}

// The member, not the control, is the record of the current state, and Update takes the check mark
// from it. Wrapping switched on or off by other means would leave the two out of step.
void CTextEditCommands::ToggleWordWrap()
{
    m_wordWrap = !m_wordWrap;
    if (m_wordWrap) {
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, 1L);
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETWRAPVISUALFLAGS, 1L);
    } else {
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, 0L);
    }
}

void CTextEditCommands::GoToLinePrompt()
{
    QString answer;
    // Cancelling the prompt leaves the caret where it is.
    if (!AskForText(m_host->DialogParent(), QStringLiteral("Enter line number to go to"), QStringLiteral("1"), &answer))
        return;
    m_host->GoToLine(GoToLineTarget(answer.toUtf8()));
}

// Sets the braces as the opening and closing words, but only the style for keywords; the keyword
// list is left as it stands.
void CTextEditCommands::ResetIndentDefaults()
{
    // Braces count where the C-family colouring marks them as operators, so a brace
    // inside a string or a comment never moves a line; keywords are the lexer's keywords.
    m_openLineFlag = false;
    m_closeLineFlag = true;
    // ComputeBlockIndent examines the line itself and up to this many before it, so 10 means at
    // most 11 lines.
    m_lookBackLines = 10;
    m_keywordRule.style = sci::SCE_C_WORD;
    m_openRule.style = sci::SCE_C_OPERATOR;
    m_openRule.words = "{";
    m_closeRule.style = sci::SCE_C_OPERATOR;
    m_closeRule.words = "}";
}

// Expects the typed character to be in the text already, with the caret behind it; a closing brace
// is therefore looked for at caret - 1.
void CTextEditCommands::SmartIndent(int ch)
{
    const long s = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long caret = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int line = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    if (ch == '}') {
        AlignClosingBrace(line, caret - 1);
        return;
    }
    if (ch != '\r' && ch != '\n')
        return;
    // Goes on only if the selection starts at the very beginning of the new line. If both
    // characters of a "\r\n" are reported, the second call finds the caret behind the indentation
    // just made and stops here.
    if (s != m_ctrl->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line))
        return;
    // The indentation is derived from the line that was just left.
    SetLineIndentationKeepSelection(line, ComputeBlockIndent(line - 1));
}

// Gives the line of a just typed closing brace the indentation of the line holding its opening
// brace, and leaves the line alone if any of the checks fails.
void CTextEditCommands::AlignClosingBrace(int line, long bracePos)
{
    if (bracePos < 0 || m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, bracePos) != '}')
        return;
    // Only a brace that stands first on its line moves it.
    if (m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line) != bracePos)
        return;
    // The style tells a real brace from one inside a string or comment.
    if (StyleAt(bracePos) != m_closeRule.style || !RuleIncludes(m_closeRule.words, "}"))
        return;
    const long open = m_ctrl->SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, bracePos, 0L);
    if (open < 0)
        return;
    const int openLine = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, open));
    SetLineIndentationKeepSelection(
        line, int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTATION, openLine)));
}

// Colours up to pos + 1, as the end is exclusive and the byte at pos itself has to be included.
int CTextEditCommands::StyleAt(long pos) const
{
    // Typing outruns the painting that colours the text.
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, pos + 1);
    return int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
}

// Returns -1 if the line has no closing brace in the operator style, or if the last such brace has
// no partner; earlier braces are not tried then.
int CTextEditCommands::MatchingOpenLineIndent(int line) const
{
    // The last closing brace of the line, and the line that opened its block.
    const long start = m_ctrl->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    for (long pos = end - 1; pos >= start; --pos) {
        if (m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, pos) != '}' ||
            StyleAt(pos) != m_closeRule.style)
            continue;
        const long open = m_ctrl->SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, pos, 0L);
        if (open < 0)
            return -1;
        const int openLine = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, open));
        return int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTATION, openLine));
    }
    return -1;
}

// Computes the indentation for the line after the given one. It walks back to the nearest line
// with a brace or keyword and starts from that line's indentation; if none is within reach, the
// given line's own indentation is kept.
int CTextEditCommands::ComputeBlockIndent(int line) const
{
    if (line < 0)
        return 0;
    const int width = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETINDENT));
    int result = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTATION, line));
    if (m_keywordRule.words.isEmpty() && m_openRule.words.isEmpty() && m_closeRule.words.isEmpty())
        return result;
    for (int i = line; i >= qMax(0, line - m_lookBackLines); --i) {
        const int state = ClassifyIndentLine(i);
        if (state == LineNone)
            continue;
        result = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTATION, i));
        // With a width of 4, a line "if (x) {" indented by 4 gives 8. The same result holds for
        // plain lines further down the block, since the walk comes back to that opening line.
        if (state == LineOpen && !m_openLineFlag)
            result += width;
        else if (state == LineClose && m_closeLineFlag) {
            // A closed block goes back to where it was opened; a brace without
            // partner takes one width off.
            const int opened = MatchingOpenLineIndent(i);
            result = opened >= 0 ? opened : qMax(0, result - width);
        }
        else if (state == LineKeyword && i == line)
            result += width;
        break;
    }
    return result;
}

// Later findings overwrite earlier ones: braces win over keywords, and the last brace on the line
// wins over those before it. "if (x) {" and "} else {" thus count as opening, and "{ }" as
// closing.
int CTextEditCommands::ClassifyIndentLine(int line) const
{
    int state = LineNone;
    QList<QByteArray> parts;
    CollectStyledRuns(line, m_keywordRule.style, -1, parts);
    for (const QByteArray& part : parts) {
        if (RuleIncludes(m_keywordRule.words, part))
            state = LineKeyword;
    }
    // These runs serve the opening words too, so the opening and closing rules have to share one
    // style, as ResetIndentDefaults sets them.
    CollectStyledRuns(line, m_closeRule.style, -1, parts);
    auto classify = [&](const QByteArray& word) {
        if (RuleIncludes(m_closeRule.words, word))
            state = LineClose;
        else if (RuleIncludes(m_openRule.words, word))
            state = LineOpen;
        else
            return false;
        return true;
    };
    for (const QByteArray& part : parts) {
        if (classify(part))
            continue;
        // Operators run together ("});"): each brace in the run counts on its own.
        for (char c : part)
            classify(QByteArray(1, c));
    }
    return state;
}

// Splits the line into unbroken stretches of bytes in either style; callers wanting just one style
// pass -1 as the second. The list is emptied first, so one list can be reused for several calls.
int CTextEditCommands::CollectStyledRuns(int line, int style1, int style2, QList<QByteArray>& parts) const
{
    parts.clear();
    const long start = m_ctrl->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    long end = m_ctrl->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
    if (end < start) // the last line
        end = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray current;
    if (end > start)
        m_ctrl->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, end);
    for (long pos = start; pos < end; ++pos) {
        const int style = int(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
        if (style == style1 || style == style2) {
            current += char(m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, pos));
        } else if (!current.isEmpty()) {
            parts.append(current);
            current.clear();
        }
    }
    // A run that reaches the end of the range has no differently styled byte after it to close it.
    if (!current.isEmpty())
        parts.append(current);
    return int(parts.size());
}

// Changes a line's indentation and moves both ends of the selection with the text they stood at. A
// negative indentation is ignored.
void CTextEditCommands::SetLineIndentationKeepSelection(int line, int indentation)
{
    if (indentation < 0)
        return;
    long selStart = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    long selEnd = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const long before = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line);
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETLINEINDENTATION, line, long(indentation));
    const long after = m_ctrl->SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line);
    // The shift is measured in positions, not columns, because tabs can make the two differ.
    const long d = after - before;
    // Going from 8 to 4 spaces on a line starting at 100 gives before 108, after 104 and d -4:
    // position 109 becomes 105, 106 falls in the removed part and becomes 104, and 102 stays. On
    // an empty line at 100 indented by 4, a caret at 100 moves to 104.
    auto adjust = [&](long& pos) {
        if (after > before) {
            if (pos >= before)
                pos += d;
        } else if (after < before && pos >= after) {
            pos = pos >= before ? pos + d : after;
        }
    };
    adjust(selStart);
    adjust(selEnd);
    // The caret ends up at the later end, even if the selection was made backwards.
    m_ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, selStart, selEnd);
}
