#pragma once
// Records what the cleaner, the reformatter and the XML tools write into the Output
// list, the error list and the status bar, installed as the application's services
// for one test.
#include "foundation/app/output.h"
#include "support/fakeframeroles.h"

#include <QStringList>

class COutputCapture : public IOutputSink {
public:
    QStringList lines;
    CFakeErrorList errors;
    CFakeToolOutput toolOutput;
    CFakeStatusBar status;

    COutputCapture() { InstallOutputSink(this); }
    ~COutputCapture() override { InstallOutputSink(nullptr); }

    void AddLine(const QString& text) override { lines << text; }
    void Clear() override { lines.clear(); }
    int GetCount() const override { return int(lines.size()); }
};
