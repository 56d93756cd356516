#include "langtools/macrofile.h"
#include "foundation/text/stringutil.h"

#include <QFile>

namespace {
IMacroTarget* g_target = nullptr;

// The editing component's message numbers.
enum : int {
    kAddText = 2001,
    kInsertText = 2003,
    kClearAll = 2004,
    kSelectAll = 2013,
    kGotoLine = 2024,
    kGotoPos = 2025,
    kReplaceSel = 2170,
    kCut = 2177,
    kCopy = 2178,
    kPaste = 2179,
    kClear = 2180,
    kAppendText = 2282,
    kSearchAnchor = 2366,
    kSearchNext = 2367,
    kSearchPrev = 2368,
    kLineDuplicate = 2404,
    kSetSelectionMode = 2422,
    kSelectionDuplicate = 2469,
    kDelWordRightEnd = 2518,
    kCopyAllowLine = 2519,
};

// Key commands (caret moves, selection extends, deletes, case, line commands):
// the ranges the component records.
constexpr struct {
    int first, last;
} kKeyCommandRanges[] = {
    {2300, 2349}, // line/char/word/page moves and extends ... home-wrap
    {2390, 2393}, // word-part moves
    {2395, 2396}, // delete to line start / end
    {2413, 2416}, // paragraph moves
    {2426, 2442}, // rectangular extends, stuttered pages, word ends
    {2450, 2455}, // wrap-aware home/end, line copy
    {2619, 2621}, // centre caret, move selected lines
    {2628, 2629}, // scroll to start / end
    {2652, 2653}, // display-aware home
};

bool IsLengthMessage(int message) { return message == kAddText || message == kAppendText; }

// The search flags our Find writes (match case, whole word, regular expression):
// the only ones a macro may pass on. Any other flag, such as the C++11 regular
// expression engine's, which recurses until the stack runs out on a long text,
// stays with the file.
constexpr uintptr_t kRecordedSearchFlags = 0x4 | 0x2 | 0x200000;

// Marks the wParam field of a value whose text is written escaped (below); the
// recorder's older files never carry it, and their texts read as they always did.
constexpr char kEscapedMark = '~';

// The store trims the blanks at the ends of a line and turns every back-quote into
// a line feed, so a text ending in a blank, tab or carriage return, or holding a
// back-quote, is written escaped: '\' as "\\" and each such byte as "\xHH".
bool IsStoreBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool NeedsEscapedForm(const QByteArray& text)
{
    return text.contains('`') || (!text.isEmpty() && IsStoreBlank(text.back()));
}

QByteArray Escaped(const QByteArray& text)
{
    qsizetype blanksFrom = text.size();
    while (blanksFrom > 0 && IsStoreBlank(text[blanksFrom - 1]))
        --blanksFrom;
    QByteArray out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '`' || c == '\n' || c == '\r' || i >= blanksFrom)
            out += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

QByteArray Unescaped(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexDigitValue(text[i + 2]) >= 0
                   && HexDigitValue(text[i + 3]) >= 0) {
            out += char(HexDigitValue(text[i + 2]) * 16 + HexDigitValue(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Leading decimal digits (an optional minus first); none give 0.
qint64 LeadingNumber(const QByteArray& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < (qint64(1) << 40))
            value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

QString Key(int i) { return QString::number(i); }
const QString kMaxCommands = QStringLiteral("MaxCommands");
}

bool IsTextMessage(int message)
{
    switch (message) {
    case kAddText:
    case kInsertText:
    case kReplaceSel:
    case kAppendText:
    case kSearchNext:
    case kSearchPrev:
        return true;
    default:
        return false;
    }
}

bool IsRecordableMessage(int message)
{
    if (IsTextMessage(message))
        return true;
    switch (message) {
    case kClearAll:
    case kSelectAll:
    case kGotoLine:
    case kGotoPos:
    case kCut:
    case kCopy:
    case kPaste:
    case kClear:
    case kSearchAnchor:
    case kLineDuplicate:
    case kSetSelectionMode:
    case kSelectionDuplicate:
    case kDelWordRightEnd:
    case kCopyAllowLine:
        return true;
    default:
        break;
    }
    for (const auto& r : kKeyCommandRanges)
        if (message >= r.first && message <= r.last)
            return true;
    return false;
}

CScintillaCommand CScintillaCommand::FromString(const QByteArray& line)
{
    CScintillaCommand c;
    const qsizetype first = line.indexOf(',');
    c.m_message = int(LeadingNumber(first < 0 ? line : line.left(first)));
    if (first < 0)
        return c;
    const QByteArray rest = line.mid(first + 1);
    const qsizetype second = rest.indexOf(',');
    const QByteArray wParam = second < 0 ? rest : rest.left(second);
    c.m_wParam = uintptr_t(LeadingNumber(wParam));
    if (second >= 0)
        c.m_text = wParam.endsWith(kEscapedMark) ? Unescaped(rest.mid(second + 1)) : rest.mid(second + 1);
    return c;
}

QByteArray CScintillaCommand::ToString() const
{
    const QByteArray head = QByteArray::number(m_message) + ',' + QByteArray::number(qint64(intptr_t(m_wParam)));
    if (NeedsEscapedForm(m_text))
        return head + kEscapedMark + ',' + Escaped(m_text);
    return head + ',' + m_text;
}

int CScintillaCommand::Execute() const
{
    if (!g_target || !IsRecordableMessage(m_message))
        return 0;
    uintptr_t wParam = m_wParam;
    // The length of an added text can never reach past the text itself.
    if (IsLengthMessage(m_message) && (intptr_t(wParam) < 0 || wParam > uintptr_t(m_text.size())))
        wParam = uintptr_t(m_text.size());
    if (m_message == kSearchNext || m_message == kSearchPrev)
        wParam &= kRecordedSearchFlags;
    const QByteArray text = m_text; // zero-terminated copy the component may read
    return g_target->SendMacroMessage(m_message, wParam, IsTextMessage(m_message) ? text.constData() : nullptr) == 0 ? 1
                                                                                                                    : 0;
}

void CScintillaCommand::SetCurrentTarget(IMacroTarget* target) { g_target = target; }

IMacroTarget* CScintillaCommand::CurrentTarget() { return g_target; }

CMacroContext::CMacroContext(const QString& path) : m_path(path) {}

CMacroContext::~CMacroContext()
{
    if (m_state != NotOperational)
        m_store.Save();
}

int CMacroContext::Load(const QString& name)
{
    if (m_state != NotOperational)
        return 0;
    m_store.RemoveAll();
    if (!QFile::exists(m_path) || !m_store.Load(m_path, 0, 0))
        return 0;
    int count = 0;
    if (!m_store.GetInt(name + QStringLiteral("_Control"), kMaxCommands, count))
        return 0;
    m_name = name;
    m_index = -1;
    m_count = qBound(0, count, 32767);
    m_state = Operational;
    return 1;
}

int CMacroContext::Create(const QString& name)
{
    if (m_state != NotOperational)
        return 0;
    if (QFile::exists(m_path))
        QFile::remove(m_path);
    m_store.RemoveAll();
    m_store.SetInt(name + QStringLiteral("_Control"), kMaxCommands, 0);
    if (!m_store.SaveAs(m_path))
        return 0;
    m_name = name;
    m_index = -1;
    m_count = 0;
    m_state = Operational;
    return 1;
}

int CMacroContext::StartRecord()
{
    if (m_state != Operational)
        return 0;
    m_state = Recording;
    return 1;
}

int CMacroContext::StopRecord()
{
    if (m_state != Recording)
        return 0;
    m_state = Operational;
    return 1;
}

int CMacroContext::AddCommand(const CScintillaCommand& command)
{
    if (m_state != Recording || m_count >= 32767)
        return 0;
    if (!m_store.SetBytes(m_name, Key(m_index + 1), command.ToString(), true))
        return 0;
    ++m_index;
    ++m_count;
    m_store.SetInt(ControlSection(), kMaxCommands, m_count);
    return 1;
}

int CMacroContext::Save()
{
    if (m_state != Operational)
        return 0;
    return m_store.Save();
}

int CMacroContext::Rewind()
{
    if (m_state != Operational)
        return 0;
    m_index = -1;
    return 1;
}

int CMacroContext::Reset()
{
    if (m_state != Operational)
        return 0;
    m_state = NotOperational;
    return 1;
}

int CMacroContext::Play()
{
    if (m_state != Operational)
        return 0;
    m_state = Playing;
    for (int i = 0; i < m_count; ++i) {
        m_index = i;
        QByteArray value;
        if (!m_store.GetBytes(m_name, Key(i), value, true) || !CScintillaCommand::FromString(value).Execute()) {
            OnPlayFailed();
            return 0;
        }
    }
    OnPlayFinished();
    m_state = Operational;
    m_index = -1;
    return 1;
}

QByteArray CMacroContext::FindForeignCommand() const
{
    for (int i = 0; i < m_count; ++i) {
        QByteArray value;
        if (!m_store.GetBytes(m_name, Key(i), value, true))
            return QByteArray();
        if (!IsRecordableMessage(CScintillaCommand::FromString(value).Message()))
            return value;
    }
    return QByteArray();
}

QString CMacroContext::GetStateName(int state)
{
    switch (state) {
    case NotOperational: return QStringLiteral("Not Operational");
    case Operational: return QStringLiteral("Operational");
    case Playing: return QStringLiteral("Playing");
    case Recording: return QStringLiteral("Recording");
    default: return QString();
    }
}

QString MacroFileName(const QString& name)
{
    QString file = name;
    file.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (!file.toLower().contains(QLatin1String(".mac")))
        file += QStringLiteral(".mac");
    return file;
}
