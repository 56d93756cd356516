#include "editor/htmlgenerators.h"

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
