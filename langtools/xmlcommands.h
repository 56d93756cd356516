#pragma once
// Well-formedness check and validation of an XML document with the Xerces-C SAX2
// reader. Every warning, error and fatal error becomes an Output line
// "<path>(<line>) : <kind>:  <message>" and an error-list entry at that line, then a
// summary with the counts follows. External entities, DTDs and schemas are read
// only from local files, resolved beside the document.
#include <QByteArray>
#include <QString>

#include <memory>

#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>

class XMLCommands {
public:
    XMLCommands();
    virtual ~XMLCommands();
    XMLCommands(const XMLCommands&) = delete;
    XMLCommands& operator=(const XMLCommands&) = delete;

    // The document's path (the name of every reported line and the base of its
    // relative references) and its text, parsed from memory without a copy: the
    // text must outlive the parse.
    void SetInput(const QString& path, const QByteArray& text);
    // The document is read from its file as the parse goes.
    void SetInputFile(const QString& path);

    void Check();
    void Validate();

    virtual bool IsXmlCommand(int id) const;
    virtual bool OnXmlCommand(int id);

    int Warnings() const { return m_warnings; }
    int Errors() const { return m_errors; }
    int FatalErrors() const { return m_fatal; }

private:
    // contentHandler: element events are wanted (validation), not only the errors.
    void Parse(bool contentHandler);
    void PrintSummary();

    std::unique_ptr<XERCES_CPP_NAMESPACE::SAX2XMLReaderImpl> m_reader;
    QString m_name;
    QByteArray m_text;
    bool m_fromFile = false;
    bool m_listFatal = false;
    int m_warnings = 0;
    int m_errors = 0;
    int m_fatal = 0;
};

// What a code view's XML check or validation does: empties the error list and the
// Output list, then checks (check set) or validates the text under the path.
void RunXmlCommand(const QString& path, const QByteArray& text, bool check);
