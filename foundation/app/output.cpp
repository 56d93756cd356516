/*
 * Passes output lines and error entries on to whichever list is installed. The Output list is a
 * pointer kept here, while the error list is looked up in FrameRoles() at each call, so a replaced
 * list is used at once.
 */
#include "foundation/app/output.h"

#include "foundation/app/frameroles.h"

namespace {
IOutputSink* g_outputSink = nullptr;
}

void WriteOutput(const QString& text)
{
    // Without an Output list (tests, start-up before the shell) the line goes nowhere.
    if (g_outputSink)
        g_outputSink->AddLine(text);
}

// A literal nullptr matches this overload exactly, so no QString is made.
void WriteOutput(std::nullptr_t)
{
    if (g_outputSink)
        g_outputSink->Clear();
}

int GetOutputLineCount() { return g_outputSink ? g_outputSink->GetCount() : 0; }

void ClearErrorList()
{
    if (IErrorList* list = FrameRoles().errorList)
        list->Clear();
}

void AddErrorListEntry(const QString& file, int outputIndex, int line, int column)
{
    if (IErrorList* list = FrameRoles().errorList)
        list->AddError(file, outputIndex, line, column);
}

int GetErrorListCount()
{
    IErrorList* list = FrameRoles().errorList;
    return list ? list->GetCount() : 0;
}

void InstallOutputSink(IOutputSink* sink) { g_outputSink = sink; }
IOutputSink* GetOutputSink() { return g_outputSink; }
