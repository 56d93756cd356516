#pragma once
// The code reformatter: the option set of the section "Reformat" (or a file in
// "ReformatJS/"), the formatter arguments it stands for, and the run of
// Artistic Style over a text in memory.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class CIniFile;

class CReformatOptions {
public:
    short bracketsStyle = -1; // 0 ANSI, 1 Java, other values Unix
    QString spacesPerTab;

    short Box(const char* key) const { return m_boxes.value(QByteArray(key), 0); }
    void SetBox(const char* key, short value) { m_boxes.insert(QByteArray(key), value); }
    static const QList<const char*>& BoxKeys();
    static const QList<const char*>& Keys();

    void Read(const CIniFile& store);
    void Write(CIniFile& store, bool save) const;

    // The formatter arguments in their classic form and order (no file name).
    QStringList BuildArguments() const;

private:
    QMap<QByteArray, short> m_boxes;
};

// One classic argument in the form the linked Artistic Style takes. Empty when that
// version has no such option; the caller reports it.
QByteArray TranslateReformatArgument(const QString& argument);

// Whether the linked formatter has the option of a box (an option it lacks is
// refused when its argument is given).
bool IsReformatBoxAvailable(const char* key);

// Formats text with the arguments; problems receives one line per argument the
// formatter could not use. Empty result when the formatter gave nothing.
QByteArray FormatCode(const QByteArray& text, const QStringList& arguments, QStringList* problems = nullptr);

// The first line (from 1) of before whose JavaScript tokens after does not keep,
// whitespace and comments aside; 0 when every token is kept.
int FirstChangedTokenLine(const QByteArray& before, const QByteArray& after);

// FormatCode that never changes the program: template literals and regular
// expressions are kept as written, and a result whose tokens differ from the
// text's is refused (empty result, refusal names the first line that would change).
QByteArray FormatCodeKeepingTokens(const QByteArray& text, const QStringList& arguments, QStringList* problems,
                                   QString* refusal);

// Shows the reformat dialog filled from the settings; true after "Do it!" with the
// options taken. Installed by the user interface.
using ReformatDialogHook = std::function<bool(CReformatOptions& options)>;
void SetReformatDialogHook(ReformatDialogHook hook);

// Formats the text, or the contents of the file named by textOrPath, with the
// options of the dialog or the settings, keeping every token. The result stays
// empty when the dialog is cancelled, nothing came out or the formatter would have
// changed the program (refusal then holds why). Problems go to the Output list.
int RunCodeReformatter(const QByteArray& textOrPath, bool isFile, bool showDialog, QByteArray& result,
                       QString* refusal = nullptr);
