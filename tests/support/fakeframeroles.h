#pragma once
// One fake per role of the main window (foundation/frameroles.h). Each installs
// itself in FrameRoles() while it lives and puts back what was there before, so a
// test holds only the roles it exercises; each records what the program asked of it.
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/app/sessionstate.h"
#include "foundation/settings/sectionnames.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/app/frameroles.h"

#include <QList>
#include <QStringList>

#include <functional>

template <class Role, Role* CFrameRoles::*Slot>
class CInstalledRole : public Role {
public:
    CInstalledRole() : m_previous(FrameRoles().*Slot) { FrameRoles().*Slot = this; }
    ~CInstalledRole() override { FrameRoles().*Slot = m_previous; }
    CInstalledRole(const CInstalledRole&) = delete;
    CInstalledRole& operator=(const CInstalledRole&) = delete;

private:
    Role* m_previous;
};

class CFakeActiveWindow : public CInstalledRole<IActiveWindow, &CFrameRoles::activeWindow> {
public:
    CView* GetActiveView() override { return view; }
    CDocument* GetActiveDocument() override { return document; }
    CView* view = nullptr;
    CDocument* document = nullptr;
};

class CFakeStatusBar : public CInstalledRole<IStatusBar, &CFrameRoles::statusBar> {
public:
    void SetStatusText(const QString& text) override { texts << text; }
    QStringList texts;
};

class CFakeQuickHelp : public CInstalledRole<IQuickHelp, &CFrameRoles::quickHelp> {
public:
    void ShowQuickHelp(const QString& topic) override { topics << topic; }
    QStringList topics;
};

class CFakeStyleBar : public CInstalledRole<IStyleBar, &CFrameRoles::styleBar> {
public:
    QString GetStyleBarFontName() override { return fontName; }
    int GetStyleBarBlockFormatIndex() override { return blockFormat; }
    int GetStyleBarFontSize() override { return fontSize; }
    QString fontName;
    int blockFormat = -1;
    int fontSize = 0;
};

// Keeps the entries in the order they were added.
class CFakeFunctionsList : public CInstalledRole<IFunctionsList, &CFrameRoles::functionsList> {
public:
    void ResetContent() override { entries.clear(); }
    int AddString(const QString& text) override
    {
        entries << text;
        return int(entries.size()) - 1;
    }
    void DeleteString(int index) override { entries.removeAt(index); }
    int GetCount() const override { return int(entries.size()); }
    QString GetText(int index) const override { return entries.value(index); }
    QStringList entries;
};

class CFakeDocumentFolderList : public CInstalledRole<IDocumentFolderList, &CFrameRoles::documentFolderList> {
public:
    void ShowDocumentFolder(const QString& folder) override { folders << folder; }
    QStringList folders;
};

struct CErrorEntry {
    QString file;
    int outputIndex, line, column;
};

class CFakeErrorList : public CInstalledRole<IErrorList, &CFrameRoles::errorList> {
public:
    void Clear() override { entries.clear(); }
    void AddError(const QString& file, int outputIndex, int line, int column) override
    {
        entries.append({file, outputIndex, line, column});
    }
    int GetCount() const override { return int(entries.size()); }
    QList<CErrorEntry> entries;
};

// Records "+path" for each watch and "-path" for each release.
class CFakeFileWatcher : public CInstalledRole<IFileWatcher, &CFrameRoles::fileWatcher> {
public:
    void WatchFile(const QString& path, bool add) override { watched << (add ? "+" : "-") + path; }
    QStringList watched;
};

// A filter script "runs" by calling filter on the tool output line while a code
// view is active.
class CFakeToolOutput : public CInstalledRole<IToolOutput, &CFrameRoles::toolOutput> {
public:
    void ShowOutputTab() override { ++outputTabShown; }
    bool RunToolFilterScript(const QByteArray& text, const QString& path) override
    {
        filterTexts << text;
        filterPaths << path;
        if (!codeViewActive)
            return false;
        if (filter)
            filter(*GetToolOutputLine());
        return true;
    }
    int outputTabShown = 0;
    QList<QByteArray> filterTexts;
    QStringList filterPaths;
    bool codeViewActive = true;
    std::function<void(QString&)> filter;
};

// Every file lives at http://example.org/<its name>; the Local Server dialog stores
// rootFromDialog as the server root when set and answers dialogAnswer.
class CFakeWebSites : public CInstalledRole<IWebSites, &CFrameRoles::webSites> {
public:
    QString GetInternetFileURL(const QString& path, bool ask) override
    {
        ++urlCalls;
        asked = asked || ask;
        return QStringLiteral("http://example.org/") + path.section(QLatin1Char('/'), -1);
    }
    QString FindSiteOfFile(const QString&, bool) override { return QString(); }
    bool PublishFile(const QString&, const QString&, bool) override { return false; }
    bool ShowLocalServerDialog() override
    {
        ++serverDialogs;
        if (!rootFromDialog.isEmpty())
            theSettings.SetString(QString::fromLatin1(kSecServer), LoadStr(IDS_KEY_ROOT), rootFromDialog);
        return dialogAnswer;
    }
    int urlCalls = 0;
    bool asked = false;
    int serverDialogs = 0;
    bool dialogAnswer = false;
    QString rootFromDialog;
};
