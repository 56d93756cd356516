/*
 * Parses a document with the Xerces SAX2 reader and turns what it finds into Output lines,
 * error-list entries and counts. RunXmlCommand gives a fresh XMLCommands its text and calls Check
 * or Validate, which set the validation feature and then share Parse. Parse lends the reader a
 * local XMLErrorHandler that reports problems and resolves external entities, detaches it
 * afterwards, copies its counts and prints the summary. Input must be set before either command;
 * without a reader both do nothing.
 */
#include "langtools/xmlcommands.h"
#include "langtools/xmlmodule.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/output.h"
#include "langtools/cleanup_ids.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE

namespace {
// Copies the library's UTF-16 text, so the result outlives the exception or identifier it came
// from; null gives an empty string.
QString FromXml(const XMLCh* text)
{
    return text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(text)) : QString();
}

// A zero-terminated UTF-16 copy of a text for the library.
std::u16string ToXml(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// Borrows the string's buffer: callers keep the string in a named variable for as long as the
// library may read the pointer.
const XMLCh* Xml(const std::u16string& text)
{
    return reinterpret_cast<const XMLCh*>(text.c_str());
}

// False when GetInt returns false or the value is zero or negative.
bool ListFatalOnlySetting()
{
    short v = 0;
    return theSettings.GetInt(QString::fromLatin1(kSecGeneral),
                              QString::fromLatin1(langtools::kKeyXmlListFatal), v)
        && v > 0;
}
}

// Counts and reports what the reader finds, and reads external entities, DTDs and
// schemas from local files only.
class XMLErrorHandler : public DefaultHandler, public XMLEntityResolver {
public:
    XMLErrorHandler(const QString& name, bool listFatal) : m_name(name), m_listFatal(listFatal) {}

    void warning(const SAXParseException& e) override
    {
        // Returning before the count keeps the totals in step with what is listed; fatal errors
        // have no such test and are always reported.
        if (m_listFatal)
            return;
        ++warnings;
        Report(e, "warning: ");
    }
    void error(const SAXParseException& e) override
    {
        if (m_listFatal)
            return;
        ++errors;
        Report(e, "error: ");
    }
    void fatalError(const SAXParseException& e) override
    {
        ++fatal;
        Report(e, "fatal error: ");
    }
    // The reader calls this only when a content handler is set, which is the case for validation.
    // The locator belongs to the reader and is of use only during the parse.
    void setDocumentLocator(const Locator* const locator) override { m_locator = locator; }

    // Answers each request with a source the library then owns. The result is never null, because
    // null would make the library open the system id by its own means.
    InputSource* resolveEntity(XMLResourceIdentifier* id) override
    {
        const QString system = FromXml(id->getSystemId());
        const QString local = LocalPath(system, FromXml(id->getBaseURI()));
        if (!local.isEmpty()) {
            const std::u16string path = ToXml(local);
            return new LocalFileInputSource(Xml(path));
        }
        // Never the network: the entity reads as empty and the refusal is listed.
        if (!m_listFatal) {
            ++errors;
            // The check sets no content handler (it costs a fifth of its time), so
            // there the place comes with the request.
            const Locator* at = m_locator ? m_locator : id->getLocator();
            Report(at ? int(at->getLineNumber()) : 0, at ? int(at->getColumnNumber()) : 0, "error: ", QStringLiteral("%1 was not read: only local files are used").arg(system));
        }
        // The source does not copy or adopt this buffer, so it is static to outlive the call. The
        // length passed is 0, so its one byte is never read.
        static const XMLByte nothing[] = {0};
        return new MemBufInputSource(nothing, 0, id->getSystemId(), false);
    }

    int warnings = 0;
    int errors = 0;
    int fatal = 0;

private:
    // Gives the absolute local path of a reference, or an empty string when it is not local. With
    // the base "/docs/a.xml", "types.dtd" becomes "/docs/types.dtd" and "../b.dtd" becomes
    // "/b.dtd". A one-letter scheme is treated as part of a path, not as a protocol.
    static QString LocalPath(const QString& system, const QString& base)
    {
        if (system.isEmpty())
            return QString();
        QString path = system;
        const QUrl url(system);
        if (url.isLocalFile())
            path = url.toLocalFile();
        else if (!url.scheme().isEmpty() && url.scheme().size() > 1)
            return QString(); // http:, ftp: and the like
        if (QFileInfo(path).isAbsolute())
            return path;
        QString basePath = base;
        const QUrl baseUrl(base);
        if (baseUrl.isLocalFile())
            basePath = baseUrl.toLocalFile();
        else if (!baseUrl.scheme().isEmpty() && baseUrl.scheme().size() > 1)
            return QString();
        // Without an absolute base the reference would be resolved against the working directory,
        // so it is refused.
        if (basePath.isEmpty() || !QFileInfo(basePath).isAbsolute())
            return QString();
        return QDir::cleanPath(QFileInfo(basePath).absolutePath() + QLatin1Char('/') + path);
    }

    void Report(const SAXParseException& e, const char* prefix)
    {
        Report(int(e.getLineNumber()), int(e.getColumnNumber()), prefix, FromXml(e.getMessage()));
    }
    void Report(int line, int column, const char* prefix, const QString& message)
    {
        // Taken before the write: the count so far is the index the new line will get, and it ties
        // the error-list entry to that line.
        const int index = GetOutputLineCount();
        WriteOutput(QStringLiteral("%1(%2) : %3 %4").arg(m_name).arg(line).arg(QLatin1String(prefix), message));
        AddErrorListEntry(m_name, index, line, column);
    }

    QString m_name;
    bool m_listFatal;
    const Locator* m_locator = nullptr;
};

// The library must be initialised before the reader is made, since that sets up the memory manager
// passed to it. On failure m_reader stays null, which every command tests before using it.
XMLCommands::XMLCommands() : m_listFatal(ListFatalOnlySetting())
{
    try {
        XMLPlatformUtils::Initialize();
    } catch (const XMLException& e) {
        platform::MessageBox(QStringLiteral("Error: XML subsystem could not be initialised: ") + FromXml(e.getMessage()),
                             MB_OK | MB_ICONERROR);
        return;
    }
    m_reader = std::make_unique<SAX2XMLReaderImpl>(XMLPlatformUtils::fgMemoryManager);
}

// The platform stays initialised: the library keeps it for the next command.
XMLCommands::~XMLCommands() = default;

void XMLCommands::SetInput(const QString& path, const QByteArray& text)
{
    m_name = path;
    m_text = text;
    m_fromFile = false;
}

void XMLCommands::SetInputFile(const QString& path)
{
    m_name = path;
    m_text.clear();
    m_fromFile = true;
}

void XMLCommands::Check()
{
    if (!m_reader)
        return;
    // The feature stays set on the reader between parses, so both commands set it each time;
    // otherwise a check after a validation on the same object would validate too.
    m_reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    Parse(false);
}

void XMLCommands::Validate()
{
    if (!m_reader)
        return;
    m_reader->setFeature(XMLUni::fgSAX2CoreValidation, true);
    Parse(true);
}

// Relies on the ids being consecutive, with the check's the lowest and the cache command's the
// highest.
bool XMLCommands::IsXmlCommand(int id) const
{
    return id >= langtools::kIdXmlPopupCheck && id <= langtools::kIdXmlPopupClearGrammarCache;
}

// True means the id was recognised, even when there is no reader and nothing ran.
bool XMLCommands::OnXmlCommand(int id)
{
    switch (id) {
    case langtools::kIdXmlPopupCheck: Check(); return true;
    case langtools::kIdXmlPopupValidate: Validate(); return true;
    case langtools::kIdXmlPopupPrettyPrint: return true;
    case langtools::kIdXmlPopupClearGrammarCache:
        if (m_reader)
            m_reader->resetCachedGrammarPool();
        return true;
    default: return false;
    }
}

void XMLCommands::Parse(bool contentHandler)
{
    WriteOutput(nullptr);
    WriteOutput(QStringLiteral("Processing: ") + m_name + QStringLiteral("..."));

    // A new handler for every parse, so the counts start at zero.
    XMLErrorHandler handler(m_name, m_listFatal);
    m_reader->setErrorHandler(&handler);
    // Well-formedness needs no element events: the reader skips building them.
    m_reader->setContentHandler(contentHandler ? &handler : nullptr);
    m_reader->setXMLEntityResolver(&handler);
    // The document's name serves as system id for both kinds of source, which makes it the base
    // for relative references.
    const std::u16string systemId = ToXml(m_name);
    // The three exception types caught below share no base class in the library, so each needs its
    // own handler. After any of them the code goes on to detach the handler and print the summary.
    try {
        if (m_fromFile) {
            LocalFileInputSource source(Xml(systemId));
            m_reader->parse(source);
        } else {
            MemBufInputSource source(reinterpret_cast<const XMLByte*>(m_text.constData()), XMLSize_t(m_text.size()),
                                     Xml(systemId), false);
            m_reader->parse(source);
        }
    } catch (const XMLException& e) {
        WriteOutput(QStringLiteral("%1 : error:  %2").arg(m_name, FromXml(e.getMessage())));
    } catch (const SAXException& e) {
        WriteOutput(QStringLiteral("%1 : error:  %2").arg(m_name, FromXml(e.getMessage())));
    } catch (const OutOfMemoryException&) {
        WriteOutput(QStringLiteral("%1 : error:  out of memory").arg(m_name));
    }
    // The handler is local while the reader lives on, so these pointers would dangle after the
    // return.
    m_reader->setErrorHandler(nullptr);
    m_reader->setContentHandler(nullptr);
    m_reader->setXMLEntityResolver(nullptr);
    m_warnings = handler.warnings;
    m_errors = handler.errors;
    m_fatal = handler.fatal;
    PrintSummary();
}

void XMLCommands::PrintSummary()
{
    WriteOutput(QString());
    WriteOutput(QStringLiteral("Operation complete"));
    WriteOutput(QString());
    WriteOutput(QStringLiteral("Fatal errors: %1").arg(m_fatal));
    // With only fatal errors listed, the others were not counted, and a printed zero would
    // mislead.
    if (!m_listFatal) {
        WriteOutput(QStringLiteral("Errors: %1").arg(m_errors));
        WriteOutput(QStringLiteral("Warnings: %1").arg(m_warnings));
    }
}

// A new XMLCommands per run reads the setting again, so a change takes effect with the next
// command.
void RunXmlCommand(const QString& path, const QByteArray& text, bool check)
{
    ClearErrorList();
    WriteOutput(nullptr);
    XMLCommands commands;
    commands.SetInput(path, text);
    if (check)
        commands.Check();
    else
        commands.Validate();
}

namespace {
class XmlModule : public IXmlModule {
public:
    // The leading :: picks the free function; without it the method would call itself without end.
    void RunXmlCommand(const QString& path, const QByteArray& text, bool check) override
    {
        ::RunXmlCommand(path, text, check);
    }
};

// Linked into a program (tests), this code stands in for the module.
const bool installed = (InstallXmlModule(&QuarnXmlModule), true);
}

// C linkage keeps the name unmangled, so it can be found by its plain text. The object is static
// and must not be deleted by the caller.
extern "C" IXmlModule* QuarnXmlModule()
{
    static XmlModule module;
    return &module;
}
