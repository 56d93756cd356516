#pragma once
// RTF text to a complete HTML 4.01 document: the code page, colour table and
// font table are read from the groups of the document, then the text of the
// outermost group becomes tags and text (bold, italic, underline, font elements
// for colour, size and face, line breaks, tabs and character escapes).
#include <QByteArray>
#include <QString>

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CRTF_HTMLConverter {
public:
    // convertOnSet 0: setting the RTF text converts it at once.
    CRTF_HTMLConverter(int convertOnSet, int spacesPerTab);

    void SetTitle(const QString& title) { m_title = title; }
    void SetRtf(const QByteArray& rtf);
    // Converts the RTF text held; the output stays empty unless the text begins
    // with "{\rtf1" and ends with "}" (trailing line breaks aside).
    void Convert();
    const std::string& Html() const { return m_html; }

private:
    void Reset();
    void ParseTopGroup(std::string_view content, std::string& ownText);
    void ReadChild(const std::string& child);
    void ReadColorTable(const std::string& ownText);
    void ReadFontTable(const std::string& content);
    void ConvertText(const std::string& text);
    void ProcessControlWord(const std::string& word);
    void AppendFontElement();
    void AppendText(const std::string& text);

    int m_convertOnSet;
    int m_spacesPerTab;
    QString m_title;
    QByteArray m_rtf;
    std::string m_html;
    std::string m_codePage;
    std::string m_fontSize;
    std::string m_fontName;
    std::string m_color;
    std::map<std::string, std::string> m_fonts;
    std::vector<unsigned> m_colors;
    bool m_fontOpen = false;
    int m_unicodeSkip = 1;
    int m_pendingSkip = 0;
    char32_t m_highSurrogate = 0;
};

// Converts RTF text into html (empty when the text is no RTF document).
void ConvertRtfToHtml(const QString& title, int spacesPerTab, const QByteArray& rtf, QByteArray& html);
