#pragma once
// Writing the coloured text of a code window as an XHTML page or as RTF. The
// writers see only bytes: the text, one style byte per character, the fold
// level of every line and the style definition texts, so they run without a
// window. Every line break they produce is CR LF.
#include <QByteArray>
#include <QString>
#include <QVector>

class CScintillaSettings;

// The parsed form of a style definition ("fore:#FF0000,bold,font:Courier New").
struct CStyleSpec {
    enum : unsigned {
        kFont = 0x01, kSize = 0x02, kFore = 0x04, kBack = 0x08, kBold = 0x10, kItalics = 0x20,
        kEolFilled = 0x40, kUnderlined = 0x80, kCase = 0x100, kVisible = 0x200, kChangeable = 0x400,
    };

    CStyleSpec() = default;
    explicit CStyleSpec(const QString& definition) { Parse(definition); }
    // False for an empty text, which changes nothing.
    bool Parse(const QString& definition);

    QString font;
    int size = 0;
    QString fore = QStringLiteral("#000000");
    QString back = QStringLiteral("#FFFFFF");
    bool bold = false;
    bool italics = false;
    bool eolfilled = false;
    bool underlined = false;
    int letterCase = 0;
    bool visible = true;
    bool changeable = true;
    unsigned specified = 0;
};

// What an export reads from the editing control.
struct ExportSource {
    QByteArray text;
    QByteArray styles;      // one style byte per byte of text
    QVector<int> foldLevels; // per line, as the control keeps them (flags included)
    bool folding = false;
    int tabSize = 4;
    // How the text's bytes above 127 read: UTF-8 (a byte that starts no valid
    // sequence is read as Windows-1252), or Windows-1252 throughout.
    enum class Encoding { Utf8, Windows1252 };
    Encoding encoding = Encoding::Utf8;
};

constexpr int kExportStyleCount = 128;

// The definition texts of styles 0 to 127 from the editor settings.
QVector<QString> BuildExportStyles(const CScintillaSettings& settings);

QByteArray BuildXhtml(const QString& title, const QVector<QString>& styleDefs, const ExportSource& source);

// The bytes from start up to end (-1: the end of the text). defaultFont and
// defaultHalfPoints come from the editor font (empty / 0 when it has none).
// Characters above 127 are written as \uN? (N signed 16-bit, '?' the reader's
// fallback), one per UTF-16 unit; the RTF holds only ASCII.
QByteArray BuildRtf(const QVector<QString>& styleDefs, const ExportSource& source, long start, long end,
                    const QString& defaultFont, int defaultHalfPoints);

// The control words of two RTF control texts that differ, each from current, and
// a blank behind them when there were any; last becomes current.
QByteArray DiffRtfControls(QByteArray& last, const QByteArray& current);
