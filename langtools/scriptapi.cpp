/*
 * Provides the native functions that scripts call for messages, files, folders, the active editor,
 * tools and loading further scripts. Natives convert their arguments with the Arg helpers, work
 * through the site, the platform layer or system calls, and set their result with a Return helper;
 * returning false ends the calling script's normal run. Open files, the current search and the
 * scripts' current folder live in one shared ApiState that outlasts the single call, so
 * CloseAllFiles must release what scripts left open. Paths go through ResolvePath, which starts
 * from that folder and not from the process's. One macro list near the end produces both function
 * tables.
 */
#include "langtools/scriptapi.h"

#include "langtools/langtools_ids.h"
#include "langtools/scriptengine.h"
#include "langtools/scriptjs.h"
#include "langtools/scriptsite.h"
#include "langtools/scripttext.h"
#include "foundation/files/pathutil.h"
#include "platform/appfolder.h"
#include "platform/prompt.h"

#include <js/CallArgs.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <js/SourceText.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a script's file handle stands for; the path is kept for error messages. There is no
// destructor, so the descriptor is closed by Native_fclose or CloseAllFiles, and a copy of this
// struct shares it.
struct OpenFile {
    int fd = -1;
    QString path;
};

struct ApiState {
    std::map<int, OpenFile> files;
    // Only counts up, and CloseAllFiles doesn't reset it, so a handle from an earlier run finds no
    // file instead of a newer one.
    int nextHandle = 1;
    QStringList found;
    // Index of the name findNextFile gives out next; 0 means that no search has found anything.
    int foundIndex = 0;
    // Empty until first needed, when CurrentFolder() fills it from the process's folder. Changing
    // it leaves the process where it is.
    QString currentFolder;
};

// One state for all scripts and without a lock, so the natives must run on one thread.
ApiState& State()
{
    static ApiState state;
    return state;
}

// Can be null, so the natives test it before use.
IScriptSite* Site() { return CScriptEngine::Instance().Site(); }
// Null both without a site and without an active code editor, which leaves callers a single test
// for the two cases.
IScriptEditor* ActiveEditor()
{
    IScriptSite* site = Site();
    return site ? site->ActiveCodeEditor() : nullptr;
}

// --- value conversion ------------------------------------------------------

// The argument's characters as they are (numbers, modes, operations).
bool ArgText(JSContext* cx, const JS::CallArgs& args, unsigned i, QString& out)
{
    // ToString can run script code, such as an object's own toString, and can throw; null means
    // the caller must return false at once. A missing argument reads as undefined and would become
    // the word "undefined", so callers check argc for optional ones.
    JS::RootedString str(cx, JS::ToString(cx, args.get(i)));
    if (!str)
        return false;
    out = scriptjs::ToQString(cx, str);
    return true;
}

// The byte string the argument stands for (file contents, the editor's text).
bool ArgBytes(JSContext* cx, const JS::CallArgs& args, unsigned i, QByteArray& out)
{
    QString chars;
    if (!ArgText(cx, args, i, chars))
        return false;
    out = scriptjs::CharsToBytes(chars);
    return true;
}

// A text the user will see.
bool ArgScreen(JSContext* cx, const JS::CallArgs& args, unsigned i, QString& out)
{
    QString chars;
    if (!ArgText(cx, args, i, chars))
        return false;
    out = scriptjs::ScreenText(chars);
    return true;
}

// A file or folder name: bytes, as the system names files.
bool ArgPath(JSContext* cx, const JS::CallArgs& args, unsigned i, QString& out)
{
    // Goes through bytes because file names on this system need not be valid text. ReturnPath is
    // the way back, with encodeName.
    QByteArray bytes;
    if (!ArgBytes(cx, args, i, bytes))
        return false;
    out = QFile::decodeName(bytes);
    return true;
}

// Follows JavaScript's ToInt32: "12" gives 12, "abc" gives 0, and large numbers wrap at 32 bits.
// False only when the conversion itself failed.
bool ArgInt(JSContext* cx, const JS::CallArgs& args, unsigned i, int32_t& out)
{
    return JS::ToInt32(cx, args.get(i), &out);
}

bool ReturnBytes(JSContext* cx, const JS::CallArgs& args, const QByteArray& bytes)
{
    JSString* str = scriptjs::NewByteString(cx, bytes);
    if (!str)
        return false;
    args.rval().setString(str);
    return true;
}

bool ReturnPath(JSContext* cx, const JS::CallArgs& args, const QString& path)
{
    return ReturnBytes(cx, args, QFile::encodeName(path));
}

bool ReturnEmpty(JSContext* cx, const JS::CallArgs& args) { return ReturnBytes(cx, args, QByteArray()); }

// Always true, so a native can set its result and finish in one statement.
bool ReturnInt(const JS::CallArgs& args, int value)
{
    args.rval().setInt32(value);
    return true;
}

// The leading decimal digits of a text; none give 0.
int DecimalToInt(const QString& text)
{
    // Stops at the first other character: "4097abc" gives 4097 and "r" gives 0.
    int value = 0;
    for (const QChar c : text) {
        // isDigit() also accepts the digits of other scripts, for which subtracting '0' would give
        // a wrong value; the second test keeps to ASCII.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        value = value * 10 + (c.unicode() - '0');
        // Ends the loop long before int could overflow: the largest value that can come out is
        // 0xFFFFF * 10 + 9, or 10485759.
        if (value > 0xFFFFF)
            break;
    }
    return value;
}

// --- file errors -----------------------------------------------------------

void ShowFileError(const char* action, const QString& path, int error)
{
    // Held for as long as the box waits for the user, as around the other dialogs here. The error
    // number comes in as a parameter because calls made on the way to the message could overwrite
    // errno.
    CScriptWatchdogPause pause;
    platform::MessageBox(QStringLiteral("An error occurred while %1 %2.\n%3")
                             .arg(QString::fromLatin1(action), path,
                                  QString::fromLocal8Bit(strerror(error))),
                         MB_OK | MB_ICONEXCLAMATION);
}

// Null for a handle never given out or already closed. The pointer stays good while other files
// are opened, since std::map doesn't move its entries, but not after its own entry is erased.
OpenFile* FindFile(int handle)
{
    auto it = State().files.find(handle);
    return it == State().files.end() ? nullptr : &it->second;
}

// Leaves the native with false and no exception set, which SpiderMonkey treats as a stop the
// script can't catch. It expands to a bare if with a return, so it belongs before any work that
// would need undoing.
#define REQUIRE_ARGS(n) \
    if (argc < (n))     \
    return false

// --- output and the user ---------------------------------------------------

bool Native_write(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    QString text;
    if (argc >= 1 && !ArgScreen(cx, args, 0, text))
        return false;
    // A tab becomes a fixed number of spaces, not a jump to the next stop: with width 4, "a\tb"
    // has four spaces between the letters. Without an editor the width is 4.
    IScriptEditor* editor = ActiveEditor();
    const int tabWidth = editor ? editor->TabWidth() : 4;
    text.replace(QLatin1Char('\t'), QString(qMax(0, tabWidth), QLatin1Char(' ')));
    // Only for text without any '\r', or existing "\r\n" pairs would become "\r\r\n".
    if (text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QList<QByteArray> lines = scripttext::SplitLines(text.toUtf8());
    if (IScriptSite* site = Site()) {
        // When the split gives no lines, one empty line is still written.
        if (lines.isEmpty())
            site->WriteOutput(QString());
        for (const QByteArray& line : lines)
            site->WriteOutput(QString::fromUtf8(line));
    }
    return ReturnEmpty(cx, args);
}

// Without an argument no box appears; the result is undefined in either case.
bool Native_alert(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc >= 1) {
        QString text;
        if (!ArgScreen(cx, args, 0, text))
            return false;
        CScriptWatchdogPause pause;
        platform::MessageBox(text, MB_OK);
    }
    args.rval().setUndefined();
    return true;
}

// 1 for OK and 0 for any other answer. Without an argument no box appears and the result is
// undefined, which a condition also takes as false.
bool Native_confirm(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc < 1)
        return true;
    QString text;
    if (!ArgScreen(cx, args, 0, text))
        return false;
    CScriptWatchdogPause pause;
    return ReturnInt(args, platform::MessageBox(text, MB_OKCANCEL) == IDOK ? 1 : 0);
}

bool Native_prompt(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    QString caption;
    QByteArray initial;
    if (argc >= 1 && !ArgScreen(cx, args, 0, caption))
        return false;
    if (argc >= 2 && !ArgBytes(cx, args, 1, initial))
        return false;
    // The starting text is also the answer when there is no site or AskText returns false, so a
    // script can't tell a cancelled question from an unchanged text.
    QByteArray answer = initial;
    if (IScriptSite* site = Site()) {
        CScriptWatchdogPause pause;
        QString typed;
        if (site->AskText(caption, scriptjs::FromBytes(initial), typed))
            answer = scriptjs::FromUser(typed);
    }
    return ReturnBytes(cx, args, answer);
}

// --- files -----------------------------------------------------------------

bool Native_fopen(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(2);
    QString path, modeText;
    if (!ArgPath(cx, args, 0, path) || !ArgText(cx, args, 1, modeText))
        return false;
    // ArgText makes text of a number as well, so 4097 and "4097" mean the same mode.
    int mode = DecimalToInt(modeText);
    if (mode == langtools::kFopenCreateWrite)
        mode = langtools::kFileModeCreateWrite;
    int flags = O_CLOEXEC;
    // The low two bits choose the access, and 3 counts as read and write. 0x1000 creates a missing
    // file and empties an existing one unless 0x2000 is set too: 4097 (0x1001) opens write-only,
    // created and emptied, while 0x3002 opens for reading and writing and keeps the contents.
    switch (mode & 3) {
    case 0: flags |= O_RDONLY; break;
    case 1: flags |= O_WRONLY; break;
    default: flags |= O_RDWR; break;
    }
    if (mode & 0x1000) {
        flags |= O_CREAT;
        if (!(mode & 0x2000))
            flags |= O_TRUNC;
    }
    const QString resolved = scriptapi::ResolvePath(path);
    const QByteArray native = QFile::encodeName(resolved);
    struct stat st;
    int fd = -1;
    int error = 0;
    // A folder is not a file, whatever the flags.
    if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // open() would accept a folder for reading, so the error is set by hand and fd stays -1.
        error = EISDIR;
    } else {
        // The process's umask takes its bits out of 0666 for a newly created file.
        fd = ::open(native.constData(), flags, 0666);
        if (fd < 0)
            error = errno;
    }
    if (fd < 0) {
        ShowFileError("opening", resolved, error);
        return ReturnInt(args, -1);
    }
    // Handles start at 1, so neither 0 nor the -1 of a failure is ever a valid one.
    ApiState& state = State();
    const int handle = state.nextHandle++;
    state.files[handle] = OpenFile{fd, resolved};
    return ReturnInt(args, handle);
}

bool Native_fclose(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    int32_t handle;
    if (!ArgInt(cx, args, 0, handle))
        return false;
    args.rval().setUndefined();
    if (OpenFile* file = FindFile(handle)) {
        // Copied because erasing destroys what file points to. The handle goes before close() is
        // tried, so even after an error the same descriptor can't be closed a second time; an
        // unknown handle is ignored.
        const OpenFile closing = *file;
        State().files.erase(handle);
        if (::close(closing.fd) != 0)
            ShowFileError("closing", closing.path, errno);
    }
    return true;
}

// Gives at most count bytes, ending before the first zero byte. An unknown handle, a count of 0 or
// less, the end of the file and a read error all give an empty string.
bool Native_fread(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    int32_t handle;
    int32_t count = langtools::kFreadDefaultCount;
    if (!ArgInt(cx, args, 0, handle) || (argc >= 2 && !ArgInt(cx, args, 1, count)))
        return false;
    OpenFile* file = FindFile(handle);
    if (!file || count <= 0)
        return ReturnEmpty(cx, args);
    // Never ask for more than the file still holds: the count comes from a script.
    struct stat st;
    // With 100 bytes in the file, position 90 and a count of 50, min(10, 50) leaves 10; a position
    // behind the end gives 0. Pipes and devices have no such size and keep the count asked for.
    const off_t pos = ::lseek(file->fd, 0, SEEK_CUR);
    if (pos >= 0 && ::fstat(file->fd, &st) == 0 && S_ISREG(st.st_mode))
        count = int32_t(std::max<off_t>(0, std::min<off_t>(st.st_size - pos, count)));
    QByteArray data(count, '\0');
    qsizetype got = 0;
    // read() may deliver less than asked, so it is repeated until count is reached or it returns 0
    // at the end. An interruption by a signal is no error and is tried again.
    while (got < count) {
        const ssize_t n = ::read(file->fd, data.data() + got, size_t(count - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ShowFileError("reading", file->path, errno);
            return ReturnEmpty(cx, args);
        }
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(got);
    const qsizetype zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    return ReturnBytes(cx, args, data);
}

// Returns the number of characters the script passed, or 0 for an unknown handle, a missing text
// or a failed write.
bool Native_fwrite(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    int32_t handle;
    if (!ArgInt(cx, args, 0, handle))
        return false;
    // Without a text nothing is written (rather than the word "undefined").
    QString text;
    if (argc < 2)
        return ReturnInt(args, 0);
    if (!ArgText(cx, args, 1, text))
        return false;
    OpenFile* file = FindFile(handle);
    if (!file)
        return ReturnInt(args, 0);
    const QByteArray bytes = scriptjs::CharsToBytes(text);
    qsizetype done = 0;
    // write() may take only part of the data, so the rest is offered again from done on.
    while (done < bytes.size()) {
        const ssize_t n = ::write(file->fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ShowFileError("writing", file->path, errno);
            return ReturnInt(args, 0);
        }
        done += n;
    }
    return ReturnInt(args, int(text.size()));
}

// Asks the descriptor, so the read and write position doesn't move. 0 stands for an empty file, an
// unknown handle and an error alike.
bool Native_flength(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    int32_t handle;
    if (!ArgInt(cx, args, 0, handle))
        return false;
    OpenFile* file = FindFile(handle);
    if (!file)
        return ReturnInt(args, 0);
    struct stat st;
    if (::fstat(file->fd, &st) != 0) {
        ShowFileError("reading the length of", file->path, errno);
        return ReturnInt(args, 0);
    }
    return ReturnInt(args, int(st.st_size));
}

bool Native_fseek(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(2);
    int32_t handle, offset, origin = 0;
    if (!ArgInt(cx, args, 0, handle) || !ArgInt(cx, args, 1, offset)
        || (argc >= 3 && !ArgInt(cx, args, 2, origin)))
        return false;
    OpenFile* file = FindFile(handle);
    if (!file)
        return ReturnInt(args, 0);
    // 0, 1 and 2 count from the start, the current position and the end. Any other origin never
    // reaches lseek, so EINVAL is reported in place of an errno nobody set.
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
    const off_t pos = whence < 0 ? -1 : ::lseek(file->fd, offset, whence);
    if (pos < 0) {
        ShowFileError("seeking in", file->path, whence < 0 ? EINVAL : errno);
        return ReturnInt(args, 0);
    }
    // The new position from the start: offset -10 from the end of a 100-byte file gives 90. A jump
    // to the start returns 0, as a failure does.
    return ReturnInt(args, int(pos));
}

// --- the active document and the program's folders -------------------------

bool Native_getScriptFolder(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The folder is that of the document active in the editor, which need not be the script now
    // running.
    IScriptSite* site = Site();
    return ReturnPath(cx, args, site ? GetFileFolder(site->ActiveDocumentPath()) : QString());
}

bool Native_getScriptPath(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    IScriptSite* site = Site();
    return ReturnPath(cx, args, site ? site->ActiveDocumentPath() : QString());
}

// The result is undefined on every path that gets past the arguments, so a script doesn't learn
// whether anything was started.
bool Native_shellExecute(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(2);
    QString operation, file, parameters, folder;
    if (!ArgText(cx, args, 0, operation) || !ArgPath(cx, args, 1, file))
        return false;
    if (argc >= 3 && !ArgPath(cx, args, 2, parameters))
        return false;
    if (argc >= 4 && !ArgPath(cx, args, 3, folder))
        return false;
    args.rval().setUndefined();
    const QUrl url(file);
    // A scheme of a single letter is taken for a drive, so "c:/x" is handled as a path and
    // "mailto:x" as an address.
    const bool isAddress = url.scheme().size() > 1 && !url.isLocalFile();
    if (isAddress) {
        if (IScriptSite* site = Site())
            site->OpenWithDesktop(file);
        return true;
    }
    const QString path = scriptapi::ResolvePath(file);
    const QFileInfo info(path);
    // Programs start with an argument list, never through a shell; everything else
    // goes to the desktop's "open".
    if (info.isFile() && info.isExecutable()
        && (operation.isEmpty() || operation.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0)) {
        // Without a folder the program starts in its own. splitCommand() separates at blanks and
        // respects double quotes, so a "b c" gives the two arguments a and b c.
        const QString workDir = folder.isEmpty() ? info.absolutePath() : scriptapi::ResolvePath(folder);
        QProcess::startDetached(path, QProcess::splitCommand(parameters), workDir);
    } else if (IScriptSite* site = Site()) {
        site->OpenWithDesktop(path);
    }
    return true;
}

bool Native_getWindowsFolder(JSContext* cx, unsigned, JS::Value* vp)
{
    // Only the place of the result is used, and that doesn't depend on the number of arguments, so
    // 0 will do.
    return ReturnBytes(cx, JS::CallArgsFromVp(0, vp), QByteArrayLiteral("/etc/"));
}

bool Native_getSystemFolder(JSContext* cx, unsigned, JS::Value* vp)
{
    return ReturnBytes(cx, JS::CallArgsFromVp(0, vp), QByteArrayLiteral("/usr/bin/"));
}

bool Native_getCurrentFolder(JSContext* cx, unsigned, JS::Value* vp)
{
    // The closing slash lets a script append a file name directly; the root folder already ends in
    // one.
    QString folder = scriptapi::CurrentFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return ReturnPath(cx, JS::CallArgsFromVp(0, vp), folder);
}

// Changes the folder for the natives only. 0 means the name was empty or no existing folder, and
// the former folder stays in force.
bool Native_setCurrentFolder(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    QString folder;
    if (!ArgPath(cx, args, 0, folder))
        return false;
    const QString resolved = scriptapi::ResolvePath(folder);
    if (folder.isEmpty() || !QFileInfo(resolved).isDir())
        return ReturnInt(args, 0);
    scriptapi::SetCurrentFolder(resolved);
    return ReturnInt(args, 1);
}

bool Native_createFolder(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    QString path;
    if (!ArgPath(cx, args, 0, path))
        return false;
    // mkpath() also creates missing parent folders and accepts one that already exists. The empty
    // name is kept from it.
    if (!path.isEmpty())
        QDir().mkpath(scriptapi::ResolvePath(path));
    return ReturnInt(args, 1);
}

// --- the active code editor and the tool output line -----------------------

bool Native_QuarnexGetText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // A script gets the same empty string for an empty document and for no editor at all.
    IScriptEditor* editor = ActiveEditor();
    return ReturnBytes(cx, args, editor ? editor->GetText() : QByteArray());
}

// Puts the first argument into the active code editor the given way; 0 without one.
bool PutEditorText(JSContext* cx, unsigned argc, JS::Value* vp, void (IScriptEditor::*put)(const QByteArray&))
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    QByteArray text;
    if (!ArgBytes(cx, args, 0, text))
        return false;
    // Fetched after the argument, because converting that may run script code and an editor looked
    // up earlier could be outdated by then.
    IScriptEditor* editor = ActiveEditor();
    if (!editor)
        return ReturnInt(args, 0);
    (editor->*put)(text);
    return ReturnInt(args, 1);
}

bool Native_QuarnexSetText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return PutEditorText(cx, argc, vp, &IScriptEditor::SetText);
}

bool Native_QuarnexGetSelectedText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    IScriptEditor* editor = ActiveEditor();
    return ReturnBytes(cx, args, editor ? editor->GetSelectedText() : QByteArray());
}

bool Native_QuarnexSetSelectedText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return PutEditorText(cx, argc, vp, &IScriptEditor::ReplaceSelection);
}

bool Native_QuarnexGetToolOutputLine(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    IScriptSite* site = Site();
    QString* line = site ? site->ToolOutputLine() : nullptr;
    return ReturnBytes(cx, args, line ? line->toUtf8() : QByteArray());
}

bool Native_QuarnexSetToolOutputLine(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    QString text;
    if (!ArgScreen(cx, args, 0, text))
        return false;
    IScriptSite* site = Site();
    // Points at the site's own string, so the assignment below changes the line in place. Null
    // gives the script 0.
    QString* line = site ? site->ToolOutputLine() : nullptr;
    if (!line)
        return ReturnInt(args, 0);
    *line = text;
    return ReturnInt(args, 1);
}

bool Native_QuarnexBrowseForFile(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    QString given[6];
    // Arguments 3 and 5 name a file and a folder and are converted as paths; the others are text
    // for the screen. Whatever follows the sixth is ignored.
    for (unsigned i = 0; i < argc && i < 6; ++i) {
        if (!(i == 3 || i == 5 ? ArgPath(cx, args, i, given[i]) : ArgScreen(cx, args, i, given[i])))
            return false;
    }
    const QString title = given[0];
    // The defaults go by the number of arguments, not by emptiness: an empty kind that was passed
    // is not "open" and leads to the save dialog.
    const QString kind = argc >= 2 ? given[1] : QStringLiteral("open");
    const QString defaultExt = argc >= 3 ? given[2] : QString();
    const QString fileName = argc >= 4 ? given[3] : QString();
    const QString filter = scriptapi::ConvertFilter(argc >= 5 ? given[4] : QStringLiteral("All Files (*.*)|*.*||"));
    const QString folder = argc >= 6 ? scriptapi::ResolvePath(given[5]) : QString();
    // The dialog starts at the folder, at the file name, or at both joined, depending on what was
    // given.
    QString start = folder;
    if (!fileName.isEmpty())
        start = folder.isEmpty() ? fileName : platform::JoinPath(folder, fileName);
    QString chosen;
    {
        CScriptWatchdogPause pause;
        if (kind == QLatin1String("open")) {
            chosen = platform::Prompt().GetOpenFileName(title, start, filter);
        } else {
            chosen = platform::Prompt().GetSaveFileName(title, start, filter);
            // Added only to a name without an extension: "notes" with "txt" becomes "notes.txt"
            // and "a.js" stays. A cancelled dialog leaves chosen empty.
            if (!chosen.isEmpty() && !defaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
                chosen += QLatin1Char('.') + defaultExt;
        }
    }
    return ReturnPath(cx, args, chosen);
}

bool Native_QuarnexAddTool(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(7);
    ScriptToolSpec tool;
    int32_t useOutput, useScript;
    if (!ArgScreen(cx, args, 0, tool.menuText) || !ArgScreen(cx, args, 1, tool.command)
        || !ArgScreen(cx, args, 2, tool.arguments) || !ArgScreen(cx, args, 3, tool.initialFolder)
        || !ArgScreen(cx, args, 4, tool.fifth) || !ArgInt(cx, args, 5, useOutput)
        || !ArgInt(cx, args, 6, useScript))
        return false;
    tool.useOutputWindow = short(useOutput);
    tool.useErrorScript = short(useScript);
    IScriptSite* site = Site();
    IScriptToolsList* tools = site ? site->ToolsList() : nullptr;
    // 0 when there is no site, no tools list, or the list didn't take the tool. Past this point
    // site can't be null.
    if (!tools || !tools->AppendTool(tool))
        return ReturnInt(args, 0);
    // The tool is in the list either way; the menu is rebuilt only while a code editor is active.
    if (site->ActiveCodeEditor())
        tools->RebuildToolsMenu();
    return ReturnInt(args, 1);
}

bool Native_QuarnexCopyFile(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(2);
    QString source, target;
    if (!ArgPath(cx, args, 0, source) || !ArgPath(cx, args, 1, target))
        return false;
    source = scriptapi::ResolvePath(source);
    target = scriptapi::ResolvePath(target);
    QFile in(source);
    // isFile() turns folders away and follows links, so a link to a file is copied as that file's
    // contents.
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return ReturnInt(args, 0);
    // The destination is replaced whole or not at all; unbuffered, so that every
    // failing write shows here and none is left for the commit to lose.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ReturnInt(args, 0);
    QByteArray chunk;
    // Copies in pieces of 64 KB (1 << 16), so the size of the file doesn't decide how much memory
    // is needed.
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        // A short write counts as a failure too. cancelWriting() makes the commit below fail, and
        // the target keeps its old contents.
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    // A read error ends the loop with an empty piece just like the end of the file, so it is asked
    // for first. commit() is then skipped, and the destructor of out discards the unfinished copy.
    const bool ok = in.error() == QFileDevice::NoError && out.commit();
    // Set after the commit, because only then does target name the new file.
    if (ok)
        QFile::setPermissions(target, in.permissions());
    return ReturnInt(args, ok ? 1 : 0);
}

bool Native_QuarnexOpen(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    QString path;
    if (!ArgPath(cx, args, 0, path))
        return false;
    const QString resolved = scriptapi::ResolvePath(path);
    if (path.isEmpty() || !QFileInfo::exists(resolved))
        return ReturnInt(args, 0);
    // The 1 below says that the path exists; it doesn't tell whether a document was opened.
    if (IScriptSite* site = Site())
        site->OpenDocument(resolved);
    return ReturnInt(args, 1);
}

bool Native_QuarnexGetEditorFolder(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return ReturnPath(cx, JS::CallArgsFromVp(argc, vp), platform::ExecutableFolder());
}

// Removes a file or a link. The result tells whether the path is free afterwards, so a name that
// wasn't there and an empty one both count as success.
bool Native_removeFolder(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    QString path;
    if (!ArgPath(cx, args, 0, path))
        return false;
    if (path.isEmpty())
        return ReturnInt(args, 1);
    const QString resolved = scriptapi::ResolvePath(path);
    const QByteArray native = QFile::encodeName(resolved);
    struct stat st;
    // lstat() looks at a link itself and not at its target, so a link pointing nowhere is still
    // found and a link to a folder can be removed.
    if (::lstat(native.constData(), &st) != 0)
        return ReturnInt(args, 1);
    // Like the framework's file removal, a folder is not removed.
    const int error = S_ISDIR(st.st_mode) ? EISDIR : (::unlink(native.constData()) == 0 ? 0 : errno);
    if (error)
        ShowFileError("removing", resolved, error);
    return ReturnInt(args, ::lstat(native.constData(), &st) != 0 ? 1 : 0);
}

// Starts a search and returns its first name, without the folder; findNextFile hands out the rest
// from the same list.
bool Native_findFirstFile(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    REQUIRE_ARGS(1);
    QString pattern;
    if (!ArgPath(cx, args, 0, pattern))
        return false;
    ApiState& state = State();
    // The former search is dropped first, so one that finds nothing leaves findNextFile nothing
    // old to return.
    state.found.clear();
    state.foundIndex = 0;
    const QString resolved = scriptapi::ResolvePath(pattern);
    const int slash = resolved.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash <= 0 ? QStringLiteral("/") : resolved.left(slash);
    QString name = resolved.mid(slash + 1);
    // "*.*" means every name there, with or without a dot.
    if (name == QLatin1String("*.*"))
        name = QStringLiteral("*");
    if (!pattern.isEmpty() && !name.isEmpty()) {
        // The whole list is read now, sorted by name, folders and hidden entries included. Files
        // created later don't show up in this search.
        state.found = QDir(folder).entryList(QStringList{name},
                                             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                             QDir::Name);
    }
    if (state.found.isEmpty())
        return ReturnEmpty(cx, args);
    state.foundIndex = 1;
    return ReturnPath(cx, args, state.found.first());
}

bool Native_findNextFile(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ApiState& state = State();
    // With a and b found, findFirstFile returned a and set the index to 1. This call returns b and
    // sets 2, and later calls give an empty string until a new search. Arguments are not looked
    // at.
    if (state.foundIndex <= 0 || state.foundIndex >= state.found.size())
        return ReturnEmpty(cx, args);
    return ReturnPath(cx, args, state.found.at(state.foundIndex++));
}

// --- load ------------------------------------------------------------------

void ReportAtCaller(JSContext* cx, const QString& message)
{
    // Places the error at the script line that called load(); without a calling script the place
    // keeps its defaults.
    ScriptError error;
    JS::AutoFilename file;
    unsigned line = 0, column = 0;
    if (JS::DescribeScriptedCaller(cx, &file, &line, &column)) {
        error.file = file.get() ? QString::fromUtf8(file.get()) : QString();
        error.line = int(line);
        error.column = int(column);
    }
    error.message = error.display = message;
    CScriptEngine::Instance().ReportError(error);
}

bool Native_load(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    CScriptEngine& engine = CScriptEngine::Instance();
    // Files run in the order given. One that can't be opened or compiled is reported and skipped;
    // one that fails while running ends the whole load, and the files after it don't run.
    for (unsigned i = 0; i < argc; ++i) {
        QString name;
        if (!ArgPath(cx, args, i, name))
            return false;
        const QString path = scriptapi::ResolvePath(name);
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            ReportAtCaller(cx, QStringLiteral("can't open %1: %2")
                                   .arg(name, QFileInfo::exists(path) ? QStringLiteral("not a readable file")
                                                                      : QStringLiteral("no such file")));
            continue;
        }
        const QByteArray bytes = file.readAll();
        const std::u16string chars = scriptjs::SourceChars(bytes);
        // Kept in a variable because the compile options hold only the pointer, which must stay
        // valid until compiling is done.
        const QByteArray fileName = path.toUtf8();
        // Comes before compiling, so the source is already on record when a compile error is
        // reported.
        engine.RememberSource(path, bytes);
        JS::CompileOptions options(cx);
        options.setFileAndLine(fileName.constData(), 1);
        JS::SourceText<char16_t> source;
        // Borrowed means that chars keeps the ownership and has to outlive the compilation.
        if (!source.init(cx, chars.data(), chars.size(), JS::SourceOwnership::Borrowed))
            return false;
        JS::RootedScript script(cx, JS::Compile(cx, options, source));
        if (!script) {
            ScriptError error;
            if (!engine.TakePendingError(error))
                return false;  // stopped by the watchdog
            engine.ReportError(error);
            continue;
        }
        JS::RootedValue ignored(cx);
        if (!JS_ExecuteScript(cx, script, &ignored))
            return false;
    }
    // One collection after the last file instead of one for each.
    JS_GC(cx);
    return ReturnEmpty(cx, args);
}

// The natives in one list: name, arity and the least number of arguments. The
// engine's function table and the table the program reads are both made from it,
// so the two can never disagree.
#define QUARN_SCRIPT_NATIVES(X) \
    X(write, 0, 0) \
    X(alert, 2, 0) \
    X(confirm, 2, 0) \
    X(prompt, 2, 0) \
    X(fopen, 2, 2) \
    X(fclose, 1, 1) \
    X(fread, 2, 1) \
    X(fwrite, 2, 1) \
    X(flength, 1, 1) \
    X(fseek, 3, 2) \
    X(getScriptFolder, 0, 0) \
    X(getScriptPath, 0, 0) \
    X(shellExecute, 2, 2) \
    X(getWindowsFolder, 0, 0) \
    X(getSystemFolder, 0, 0) \
    X(getCurrentFolder, 0, 0) \
    X(setCurrentFolder, 1, 1) \
    X(createFolder, 1, 1) \
    X(QuarnexGetText, 0, 0) \
    X(QuarnexSetText, 1, 1) \
    X(QuarnexGetSelectedText, 0, 0) \
    X(QuarnexSetSelectedText, 1, 1) \
    X(QuarnexGetToolOutputLine, 0, 0) \
    X(QuarnexSetToolOutputLine, 1, 1) \
    X(QuarnexBrowseForFile, 0, 0) \
    X(QuarnexAddTool, 7, 7) \
    X(QuarnexCopyFile, 2, 2) \
    X(QuarnexOpen, 1, 1) \
    X(QuarnexGetEditorFolder, 0, 0) \
    X(removeFolder, 1, 1) \
    X(findFirstFile, 1, 1) \
    X(findNextFile, 1, 0) \
    X(load, 1, 0)

// #name makes the text scripts use from the list entry. minArgs is plain information here: the
// check itself is the REQUIRE_ARGS in each native, so the two numbers have to be changed together.
#define QUARN_NATIVE_INFO(name, arity, minArgs) {#name, arity, minArgs},
const ScriptNativeInfo kNatives[] = {QUARN_SCRIPT_NATIVES(QUARN_NATIVE_INFO)};
#undef QUARN_NATIVE_INFO

// X(write, 0, 0) becomes JS_FN("write", Native_write, 0, 0), so a list entry without a matching
// Native_ function doesn't compile. arity is only the function's length property and enforces
// nothing.
#define QUARN_NATIVE_SPEC(name, arity, minArgs) JS_FN(#name, Native_##name, arity, 0),
const JSFunctionSpec kSpecs[] = {QUARN_SCRIPT_NATIVES(QUARN_NATIVE_SPEC) JS_FS_END};
#undef QUARN_NATIVE_SPEC
#undef QUARN_SCRIPT_NATIVES

// kSpecs has one entry more, the JS_FS_END by which JS_DefineFunctions finds the end. A new native
// needs both numbers raised.
static_assert(std::size(kNatives) == 33 && std::size(kSpecs) == 34, "the script API has 33 natives");
}

// The object is rooted because defining functions allocates, and a collection during that could
// move or free it.
bool DefineScriptNatives(JSContext* cx, JSObject* globalObject)
{
    JS::RootedObject global(cx, globalObject);
    return JS_DefineFunctions(cx, global, kSpecs);
}

// Points into a static table that lasts as long as the program; the caller must not free it.
const ScriptNativeInfo* ScriptNatives(int& count)
{
    count = int(std::size(kNatives));
    return kNatives;
}

namespace scriptapi {
QString CurrentFolder()
{
    ApiState& state = State();
    if (state.currentFolder.isEmpty())
        state.currentFolder = QDir::currentPath();
    return state.currentFolder;
}

// Does not check that the folder exists; Native_setCurrentFolder does so before calling. An empty
// name makes CurrentFolder() start again from the process's folder.
void SetCurrentFolder(const QString& folder)
{
    State().currentFolder = QDir::cleanPath(folder);
}

// Drops the search along with the files but keeps the next handle number and the current folder.
// Errors from close() are not shown here.
void CloseAllFiles()
{
    ApiState& state = State();
    for (auto& entry : state.files)
        ::close(entry.second.fd);
    state.files.clear();
    state.found.clear();
    state.foundIndex = 0;
}

int OpenFileCount() { return int(State().files.size()); }

// With the current folder "/srv/js", "../a.js" becomes "/srv/a.js". Works on the text alone, so
// the path need not exist and links aren't followed. An empty name stays empty, so callers can
// tell it from the current folder.
QString ResolvePath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString slashes = platform::ToSlashes(path);
    if (QDir::isAbsolutePath(slashes))
        return QDir::cleanPath(slashes);
    return QDir::cleanPath(CurrentFolder() + QLatin1Char('/') + slashes);
}

// Turns pairs of description and pattern parted by '|' into a Qt filter: "JS
// (*.js;*.jsx)|*.js;*.jsx||" becomes "JS (*.js *.jsx)".
QString ConvertFilter(const QString& filter)
{
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Goes in steps of two; a last part without a partner is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        QString pattern = parts.at(i + 1).trimmed();
        // The closing "||" leaves two empty parts, which end the list.
        if (description.isEmpty() && pattern.isEmpty())
            break;
        // The description usually shows the pattern already; the dialog takes it from there.
        const int paren = description.lastIndexOf(QLatin1Char('('));
        // Must be greater than 0: a description that is nothing but "(*.js)" would otherwise
        // become empty.
        if (paren > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(paren).trimmed();
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Taken literally, "*.*" would leave out names without a dot.
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        out << QStringLiteral("%1 (%2)").arg(description, pattern);
    }
    return out.join(QLatin1String(";;"));
}
}
