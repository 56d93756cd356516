#pragma once
// Records what the cleaner, the reformatter and the XML tools write into the Output
// list and the error list, installed as the application's services for one test.
#include "foundation/appservices.h"
#include "foundation/mainframe.h"

#include <QList>
#include <QStringList>

struct CErrorEntry {
    QString file;
    int outputIndex, line, column;
};

class CCapturedErrors : public IErrorList {
public:
    QList<CErrorEntry> entries;
    void Clear() override { entries.clear(); }
    void AddError(const QString& file, int outputIndex, int line, int column) override
    {
        entries.append({file, outputIndex, line, column});
    }
    int GetCount() const override { return int(entries.size()); }
};

class COutputCapture : public IOutputSink, public IMainFrame {
public:
    QStringList lines;
    CCapturedErrors errors;
    int outputTabShown = 0;
    QStringList status;

    COutputCapture()
    {
        InstallOutputSink(this);
        InstallMainFrame(this);
    }
    ~COutputCapture() override
    {
        InstallOutputSink(nullptr);
        InstallMainFrame(nullptr);
    }

    void AddLine(const QString& text) override { lines << text; }
    void Clear() override { lines.clear(); }
    int GetCount() const override { return int(lines.size()); }

    IErrorList* GetErrorList() override { return &errors; }
    CView* GetActiveView() override { return nullptr; }
    void SetStatusText(const QString& text) override { status << text; }
    void ShowQuickHelp(const QString&) override {}
    QString GetStyleBarFontName() override { return QString(); }
    int GetStyleBarBlockFormatIndex() override { return -1; }
    int GetStyleBarFontSize() override { return 0; }
    void ShowOutputTab() override { ++outputTabShown; }
};
