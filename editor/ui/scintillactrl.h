#pragma once
// The editing control of a code window: QsciScintillaBase with one typed send
// and the notifications gathered into one record for the owning view. Deriving
// from the base class (not QsciScintilla) keeps the component's key bindings
// from claiming keys the program's accelerators use.
#include <Qsci/qsciscintillabase.h>

#include <QByteArray>
#include <cstdint>
#include <type_traits>

class CScintillaCtrl;
class CAutoCompleteLayer;

// Notification codes as the component publishes them (the Qt component has
// signals under the same names, hence a namespace of their own).
namespace sci {
enum : unsigned {
    SCN_STYLENEEDED = 2000,
    SCN_CHARADDED = 2001,
    SCN_SAVEPOINTREACHED = 2002,
    SCN_SAVEPOINTLEFT = 2003,
    SCN_MODIFYATTEMPTRO = 2004,
    SCN_KEY = 2005,
    SCN_DOUBLECLICK = 2006,
    SCN_UPDATEUI = 2007,
    SCN_MODIFIED = 2008,
    SCN_MACRORECORD = 2009,
    SCN_MARGINCLICK = 2010,
    SCN_NEEDSHOWN = 2011,
    SCN_PAINTED = 2013,
    SCN_USERLISTSELECTION = 2014,
    SCN_URIDROPPED = 2015,
    SCN_DWELLSTART = 2016,
    SCN_DWELLEND = 2017,
    SCN_ZOOM = 2018,
    SCN_HOTSPOTCLICK = 2019,
    SCN_HOTSPOTDOUBLECLICK = 2020,
    SCN_CALLTIPCLICK = 2021,
    SCN_AUTOCSELECTION = 2022,
    // The highlighted item of a shown list moved (user list, auto-completion list).
    SCN_USERLISTITEMCHANGED = 2023,
    SCN_AUTOCITEMCHANGED = 2024,
    SCN_AUTOCCANCELLED = 2025,
    SCN_AUTOCCHARDELETED = 2026,
    SCN_HOTSPOTRELEASECLICK = 2027,
    SCN_FOCUSIN = 2028,
    SCN_FOCUSOUT = 2029,
    SCN_AUTOCCOMPLETED = 2030,
    SCN_MARGINRIGHTCLICK = 2031,
};
// Command notifications of the control (the high word of WM_COMMAND's wParam).
enum : unsigned {
    SCEN_KILLFOCUS = 256,
    SCEN_SETFOCUS = 512,
    SCEN_CHANGE = 768,
};

// Styles of the "cpp" lexer (SCLEX_CPP).
enum : int {
    SCE_C_DEFAULT = 0,
    SCE_C_COMMENT = 1,
    SCE_C_COMMENTLINE = 2,
    SCE_C_COMMENTDOC = 3,
    SCE_C_NUMBER = 4,
    SCE_C_WORD = 5,
    SCE_C_STRING = 6,
    SCE_C_CHARACTER = 7,
    SCE_C_UUID = 8,
    SCE_C_PREPROCESSOR = 9,
    SCE_C_OPERATOR = 10,
    SCE_C_IDENTIFIER = 11,
    SCE_C_STRINGEOL = 12,
    SCE_C_VERBATIM = 13,
    SCE_C_REGEX = 14,
    SCE_C_COMMENTLINEDOC = 15,
    SCE_C_WORD2 = 16,
    SCE_C_COMMENTDOCKEYWORD = 17,
    SCE_C_COMMENTDOCKEYWORDERROR = 18,
    SCE_C_GLOBALCLASS = 19,
    SCE_C_STRINGRAW = 20,
    SCE_C_TRIPLEVERBATIM = 21,
    SCE_C_HASHQUOTEDSTRING = 22,
    SCE_C_PREPROCESSORCOMMENT = 23,
    SCE_C_PREPROCESSORCOMMENTDOC = 24,
    SCE_C_USERLITERAL = 25,
    SCE_C_TASKMARKER = 26,
    SCE_C_ESCAPESEQUENCE = 27,
};
} // namespace sci

// The component's notification record, passed on unchanged to the view's handlers.
struct SCNotification {
    struct {
        CScintillaCtrl* hwndFrom = nullptr;
        uintptr_t idFrom = 0;
        unsigned code = 0;
    } nmhdr;
    long position = 0;
    int ch = 0;
    int modifiers = 0;
    int modificationType = 0;
    const char* text = nullptr;
    long length = 0;
    long linesAdded = 0;
    int message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    long line = 0;
    int foldLevelNow = 0;
    int foldLevelPrev = 0;
    int margin = 0;
    int listType = 0;
    int x = 0;
    int y = 0;
    int token = 0;
    long annotationLinesAdded = 0;
    int updated = 0;
    int listCompletionMethod = 0;
};

// Whoever owns the control receives its notifications here.
class IScintillaNotify {
public:
    virtual ~IScintillaNotify() = default;
    virtual void OnScintillaNotify(SCNotification& scn) = 0;
    // SCEN_CHANGE, SCEN_SETFOCUS, SCEN_KILLFOCUS.
    virtual void OnScintillaCommand(unsigned code) = 0;
};

class CScintillaCtrl : public QsciScintillaBase {
    Q_OBJECT
public:
    explicit CScintillaCtrl(QWidget* parent = nullptr);
    ~CScintillaCtrl() override;

    void SetNotifyTarget(IScintillaNotify* target) { m_target = target; }
    // Completion lists and call tips beside them, beyond the published behaviour.
    CAutoCompleteLayer& CompletionLayer() const { return *m_completionLayer; }

    // One call per message, with integer arguments or a text as lParam.
    long send(unsigned msg, uintptr_t wParam = 0) const { return SendInt(msg, wParam, 0); }
    template <class L, std::enable_if_t<std::is_arithmetic_v<L> || std::is_enum_v<L>, int> = 0>
    long send(unsigned msg, uintptr_t wParam, L lParam) const
    {
        return SendInt(msg, wParam, static_cast<intptr_t>(lParam));
    }
    long send(unsigned msg, uintptr_t wParam, const char* text) const;
    // SCI_SETPROPERTY: lexer property key = value.
    void SetProperty(const char* key, const char* value) const;

    long GetLength() const { return send(SCI_GETLENGTH); }
    long GetCurrentPos() const { return send(SCI_GETCURRENTPOS); }
    long LineFromPosition(long pos) const { return send(SCI_LINEFROMPOSITION, uintptr_t(pos)); }
    long PositionFromLine(long line) const { return send(SCI_POSITIONFROMLINE, uintptr_t(line)); }
    int GetStyleAt(long pos) const { return int(send(SCI_GETSTYLEAT, uintptr_t(pos))); }
    // Bytes of [start, end) without a terminating zero.
    QByteArray GetTextRange(long start, long end) const;
    QByteArray GetText() const { return GetTextRange(0, GetLength()); }
    QByteArray GetSelText() const;
    void SetText(const QByteArray& text);
    void ReplaceSel(const QByteArray& text);

protected:
    // A single-byte text draws, copies and pastes as Windows-1252.
    void paintEvent(QPaintEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

private:
    long SendInt(unsigned msg, uintptr_t wParam, intptr_t lParam) const;
    void Emit(SCNotification& scn);
    void ConnectNotifications();

    IScintillaNotify* m_target = nullptr;
    CAutoCompleteLayer* m_completionLayer;
    // The text of the last highlighted-item report, valid until the next one.
    QByteArray m_itemReportText;
};
