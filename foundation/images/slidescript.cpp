/*
 * Turns the text of a slide script into a list of commands without touching the files it names.
 * ParseSlideScript cuts the text at line feeds and passes each piece to ParseSlideLine, which
 * takes the word before the first '(' as the command and reads the arguments through small helpers
 * that report failure by value. A line that fails a check gives a command whose op is None, and
 * the script loop drops it, so one bad line does not stop the rest. MediaTypeFromName stands apart
 * and sorts file names by extension.
 */
#include "foundation/images/slidescript.h"

#include "foundation/files/folderutil.h"

#include <QDir>

#include <climits>

namespace {

// A whole non-negative decimal number with optional blanks around it; -1 otherwise.
int Number(QByteArray text)
{
    text = text.trimmed();
    // Nine digits at most keep the result at or below 999999999, so the int arithmetic cannot
    // overflow.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Signed form for positions.
bool SignedNumber(QByteArray text, int& out)
{
    text = text.trimmed();
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);
    // Number trims again and refuses signs, so "- 5" gives -5 while "--5" and "+5" fail; out is
    // then left alone.
    const int value = Number(text);
    if (value < 0)
        return false;
    out = negative ? -value : value;
    return true;
}

// The text between the '(' at open and its ')'; false without one.
bool Bracketed(const QByteArray& line, qsizetype open, QByteArray& inside, qsizetype& after)
{
    // open may be -1 from a failed search or lie just past the end, so it is checked before
    // indexing.
    if (open < 0 || open >= line.size() || line[open] != '(')
        return false;
    const qsizetype close = line.indexOf(')', open + 1);
    if (close < 0)
        return false;
    inside = line.mid(open + 1, close - open - 1);
    after = close + 1;
    return true;
}

bool Pair(const QByteArray& inside, int& x, int& y)
{
    const qsizetype comma = inside.indexOf(',');
    return comma >= 0 && SignedNumber(inside.left(comma), x) && SignedNumber(inside.mid(comma + 1), y);
}

QString ResolveFile(QByteArray name, const QString& folder)
{
    name = name.trimmed();
    if (name.isEmpty())
        return QString();
    QString path = QString::fromUtf8(name);
    // Slashes are unified before the test for an absolute path, so a name written with backslashes
    // is joined to the folder correctly.
    path.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(path) || folder.isEmpty())
        return path;
    return QDir(folder).filePath(path);
}

} // namespace

SlideCommand ParseSlideLine(const QByteArray& raw, const QString& scriptFolder)
{
    SlideCommand none;
    QByteArray line = raw;
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    // The length is taken after the line end is cut but before trimming, so leading blanks count
    // towards the limit.
    if (line.size() > kSlideLineLimit)
        return none;
    TrimBlanksInPlace(line, true);
    const qsizetype open = line.indexOf('(');
    const QByteArray name = (open < 0 ? line : line.left(open)).trimmed().toLower();

    SlideCommand cmd;
    QByteArray inside;
    qsizetype after = 0;
    // Tested before the brackets are required, since this command has no arguments.
    if (name == "repaint") {
        cmd.op = SlideOp::Repaint;
        return cmd;
    }
    if (!Bracketed(line, open, inside, after))
        return none;
    const auto slotIn = [&](int count) {
        cmd.slot = Number(inside);
        return cmd.slot >= 0 && cmd.slot < count;
    };
    if (name == "bmp" || name == "flc") {
        const bool bmp = name == "bmp";
        if (!slotIn(bmp ? kSlideBitmapSlots : kSlideMediaSlots))
            return none;
        const QByteArray rest = line.mid(after).trimmed();
        if (!rest.startsWith('='))
            return none;
        QByteArray file = rest.mid(1);
        if (bmp) {
            const qsizetype semi = file.indexOf(';');
            if (semi >= 0)
                file.truncate(semi);
            cmd.op = SlideOp::LoadBmp;
        } else {
            // The position starts at the last '(', so the name may hold brackets:
            // "FLC(1)=a(b).flc(10,20)" gives file "a(b).flc", x 10 and y 20.
            const qsizetype pos = file.lastIndexOf('(');
            QByteArray xy;
            qsizetype end = 0;
            if (!Bracketed(file, pos, xy, end) || !Pair(xy, cmd.x, cmd.y))
                return none;
            file.truncate(pos);
            cmd.op = SlideOp::OpenFlc;
        }
        cmd.file = ResolveFile(file, scriptFolder);
        return cmd.file.isEmpty() ? none : cmd;
    }
    if (name == "displaybmp") {
        QByteArray xy;
        qsizetype end = 0;
        if (!slotIn(kSlideBitmapSlots) || !Bracketed(line, after, xy, end) || !Pair(xy, cmd.x, cmd.y))
            return none;
        cmd.op = SlideOp::DisplayBmp;
        return cmd;
    }
    if (name == "playflc" || name == "waitflc" || name == "stopflc") {
        if (!slotIn(kSlideMediaSlots))
            return none;
        cmd.op = name == "playflc" ? SlideOp::PlayFlc : name == "waitflc" ? SlideOp::WaitFlc : SlideOp::StopFlc;
        return cmd;
    }
    if (name == "playwav" || name == "playwavsync") {
        // The file may itself hold brackets: it runs to the last ')'.
        const qsizetype close = line.lastIndexOf(')');
        // Bracketed has already found a ')' after open, so close lies beyond open and the length
        // is not negative.
        cmd.file = ResolveFile(line.mid(open + 1, close - open - 1), scriptFolder);
        cmd.op = name == "playwav" ? SlideOp::PlayWav : SlideOp::PlayWavSync;
        return cmd.file.isEmpty() ? none : cmd;
    }
    if (name == "wait") {
        cmd.ms = Number(inside);
        if (cmd.ms < 0)
            return none;
        cmd.op = SlideOp::Wait;
        return cmd;
    }
    return none;
}

QList<SlideCommand> ParseSlideScript(const QByteArray& script, const QString& scriptFolder)
{
    QList<SlideCommand> out;
    qsizetype pos = 0;
    while (pos < script.size()) {
        qsizetype end = script.indexOf('\n', pos);
        if (end < 0)
            end = script.size();
        const SlideCommand cmd = ParseSlideLine(script.mid(pos, end - pos), scriptFolder);
        if (cmd.op != SlideOp::None)
            out.append(cmd);
        pos = end + 1;
    }
    return out;
}

int MediaTypeFromName(const QString& name)
{
    const qsizetype dot = name.indexOf(u'.', 1);
    // At least three characters must follow the first dot found from index 1: "a.wav" has size 5
    // and its dot at 1, which just passes.
    if (dot < 1 || dot > name.size() - 4)
        return 0xFFFF;
    const QString ext = name.right(3).toUpper();
    if (ext == QLatin1String("WAV"))
        return 0;
    if (ext == QLatin1String("MID"))
        return 1;
    if (ext == QLatin1String("AVI"))
        return 2;
    if (ext == QLatin1String("FLC"))
        return 3;
    return 0xFFFF;
}
