/*
 * Holds the single shared pointer to the installed generators without owning it, and provides a
 * dialog-free default that turns a link into an image element.
 */
#include "editor/htmlgenerators.h"

#include "editor/htmlinserts.h"

namespace {
IHtmlGenerators* theHtmlGenerators = nullptr;
}

IHtmlGenerators* GetHtmlGenerators()
{
    return theHtmlGenerators;
}

void InstallHtmlGenerators(IHtmlGenerators* generators)
{
    theHtmlGenerators = generators;
}

QByteArray IHtmlGenerators::GetResourceImageHTML(QWidget*, const QString&, const QString& link, const QString&)
{
    return ImageHtml(link.toUtf8());
}
