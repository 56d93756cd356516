#pragma once
// Element generators: small value objects that the insert dialogs fill and that
// turn those values into markup, plus the helpers that read and rewrite elements
// in a page's text. Attribute values are escaped (&, ", <) so a typed value can
// never end its attribute early; element content is written as typed.
#include <QByteArray>
#include <QString>

class CTexterWB;

// The code editor's attribute escaping (&, " and < as entities) for text.
QString EscapeAttributeValue(const QString& value);

class CHTMLFactory {
public:
    virtual ~CHTMLFactory() = default;

    virtual bool IsValid() const { return true; }

    // <a name="..."></a> with the name.
    QString GetAnchorHTML() const;

    // The page file's text from the start marker (or the opener before it) up to,
    // not including, the end marker; empty when the file, the start or the end is
    // missing. Markers match ignoring case and white space between their characters.
    static QByteArray GetTextBetween(const QByteArray& start, const QByteArray& end, const QByteArray& opener,
                                     const QString& path);
    // The value after the marker (for example "content="): quoted up to the next
    // quote, else up to the next blank or the end of the element text.
    static QByteArray GetAttributeValue(const QByteArray& element, const QByteArray& marker);
    // Replaces the element that contains key ("<" ... ">") with markup, or, when
    // the key is absent, inserts markup (LF turned into CR LF) before the insertion
    // marker; a text without the marker stays as it is. Always true.
    static bool UpdateTagInText(const QByteArray& key, const QByteArray& markup, CTexterWB& text,
                                const QByteArray& insertBefore);
    // The same on a page file: reads it, updates the element and writes the file
    // back; false when it cannot be read or written. A markup that is not a whole
    // element ("<" ... ">") gets the key appended, as the page's head expects.
    static bool UpdateTagInFile(const QByteArray& key, const QByteArray& markup, const QString& path,
                                const QByteArray& insertBefore);

    QString m_strName;
    QString m_strSource;
};

// A copy of text with a CR put before every LF.
QByteArray ConvertLineEnds(const QByteArray& text);

// The whole file up to its first zero byte; false when it cannot be opened.
bool ReadFileText(const QString& path, QByteArray& text);

class CHTMLForm : public CHTMLFactory {
public:
    bool IsValid() const override { return !m_strMethod.isEmpty() && !m_strAction.isEmpty(); }
    QString GetHTML() const;

    QString m_strAction;
    QString m_strMethod;
};

class CHTMLFormCkBox : public CHTMLFactory {
public:
    QString GetHTML() const;

    bool m_bChecked = false;
    QString m_strValue;
};

class CHTMLFormRadio : public CHTMLFactory {
public:
    QString GetHTML() const;

    bool m_bChecked = false;
    QString m_strValue;
};

class CHTMLFormText : public CHTMLFactory {
public:
    bool IsValid() const override { return m_nSize > 0; }
    // One row gives an input (text or password), more rows a text area whose
    // columns are the size and whose text is the value.
    QString GetHTML() const;

    bool m_bPassword = false;
    QString m_strValue;
    int m_nSize = 20;
    int m_nRows = 1;
};

class CHTMLFormBtn : public CHTMLFactory {
public:
    QString GetHTML() const;

    QString m_strValue;
    QString m_strType;
};

class CHTMLFormHidden : public CHTMLFactory {
public:
    QString GetHTML() const;

    QString m_strValue;
};

// A sound or video element. The name is the object's id, the source the file.
class CHTMLMedia : public CHTMLFactory {
public:
    bool IsValid() const override { return !m_strName.isEmpty() && !m_strSource.isEmpty(); }
    // An embed element when m_bUseEmbed, else the media player object with its
    // nine parameter rows.
    QString GetHTML() const;

    bool m_bUseEmbed = false;
    bool m_bAutoRewind = true;
    bool m_bAutoStart = false;
    bool m_bClickToPlay = false;
    bool m_bMute = false;
    short m_nPlayCount = 1;
    bool m_bShowControls = true;
    bool m_bShowDisplay = true;
    bool m_bShowTracker = true;
    short m_nWidth = -1; // -1: no attribute
    short m_nHeight = -1;
};

// A button's values with no markup of its own: the name and source make it valid.
class CHTMLButton : public CHTMLFactory {
public:
    bool IsValid() const override { return !m_strName.isEmpty() && !m_strSource.isEmpty(); }

    QString m_strText;
    QString m_strImage;
    QString m_strOverImage;
    QString m_strDownImage;
    QString m_strTarget;
    QString m_strAlt;
    QString m_strOnClick;
    short m_nWidth = 0;
    bool m_bBorder = false;
    short m_nHeight = 0;
};

// A page's background sound, written into its head.
class CHTMLHead : public CHTMLFactory {
public:
    void SetBackgroundSound(const QString& source, bool loop)
    {
        m_strSource = source;
        m_bLoop = loop;
    }
    QString GetHTML() const;

    bool m_bLoop = false;
};

class CHTMLFrame : public CHTMLFactory {
public:
    enum Scrolling : short { ScrollYes = 0, ScrollNo = 1, ScrollAuto = 2 };
    QString GetHTML() const;

    short m_nMarginWidth = 0;
    short m_nMarginHeight = 0;
    bool m_bResizable = true;
    short m_nScrolling = ScrollAuto;
};

// A frameset page in one of six layouts (columns, rows, nested, three frames).
class CHTMLFrameset : public CHTMLFactory {
public:
    enum Layout : short {
        TwoColumns = 0,
        TwoRows = 1,
        ColumnThenRows = 2,
        RowThenColumns = 3,
        ThreeColumns = 4,
        ThreeRows = 5
    };
    QString GetHTML() const;

    short m_nLayout = TwoColumns;
    CHTMLFrame m_frame1;
    CHTMLFrame m_frame2;
    CHTMLFrame m_frame3;
};
