#pragma once
// The view of the visual page designer. It hosts the editing component through
// its site, loads the document's page when first updated, and dispatches the
// designer's commands: through the command table to the component, to its own
// handlers, or (for the commands still to come) nowhere, greyed out.
#include "designer/designcommandtable.h"

#include "platform/ui/view.h"
#include "platform/wintypes.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class CSite;
class QComboBox;
class QMenu;
class QPrinter;
class QWebEngineView;

class CCEditView : public CView {
    Q_OBJECT
public:
    explicit CCEditView(QWidget* parent = nullptr);
    ~CCEditView() override;

    void OnInitialUpdate() override;

    // The component's flags for one of its commands; 0 without a site.
    int QueryEditCommand(int component) const;
    // Runs one of the component's commands; false without a site or when it did not run.
    bool ExecEditCommand(int component, const QVariant& input = QVariant(), bool prompt = false);

    // The component's prompting commands, each with the program's own dialog:
    // find, hyperlink, font, image and print. False when nothing was done.
    bool RunPromptedCommand(int component);
    void OnFind();
    bool OnInsertLink();
    bool OnFormatFont();
    bool OnInsertComponentImage();
    // Prints the page through the engine: to a PDF file as text, else on the printer.
    void OnFilePrint();
    void OnFilePrintPreview();
    bool IsPrinting() const { return m_printer != nullptr; }

    // Forwarding through the command table; also used by Quick Preview.
    void OnEditCommand(int id);
    void OnUpdateEditCommand(CCmdUI* ui);

    // Sends the display and activation switches to the component.
    void ApplyDesignerOptions();
    void OnViewTags();
    void OnDesignerOptions();

    QString GetPathName() const { return m_strPathName; }
    // The page's folder with a trailing '/' when the page file exists, else empty.
    QString GetDocumentFolder() const;

    CSite* GetSite() const { return m_site.get(); }
    QWebEngineView* GetWebView() const;
    const designer::CCommandSnapshot& Snapshot() const;
    designer::ViewFacts Facts() const;

    // The Move Object and Set Grid dialogs (the nudge and grid-size dialogs):
    // given the preset pair, they answer false on Cancel and leave the chosen pair.
    using PairDialog = std::function<bool(int* x, int* y)>;
    static PairDialog& MoveObjectDialog();
    static PairDialog& SetGridDialog();

    int GetGridX() const { return m_nGridX; }
    int GetGridY() const { return m_nGridY; }

    // File commands.
    void ReloadFromFile();
    // Saves to the page's file (Save As for a page without one) and reloads; false
    // when the page was not saved (failure reported, or Save As cancelled).
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnExport(int type);
    void OnViewInBrowser();
    void OnViewInBrowserLocalhost();
    void OnViewInBrowserInternet();
    void OnQuickPreview();
    void OnPageProperties();
    // Adds a web menu to the page's file and the menu's script and style sheet to
    // its folder, then reloads the page.
    void OnAddWebMenu();
    void OnSetMenuColors();
    void OnEditWebMenu();
    void OnPublish();
    // Hands the saved page to the code editor and closes the designer; stays when
    // the page could not be saved.
    void OnSwitchToCodeEditor();

    // The Tools menu of the designer's menus: the user's tools after "&Add/Edit...",
    // run on the page's file.
    void RebuildToolsMenu();
    void OnEditTools();
    void OnToolCommand(int id);

    // Formatting and the style bar.
    void SetBlockFormat(const QString& name);
    bool LoadBlockFormats();
    const QStringList& BlockFormats() const { return m_blockFormats; }
    void OnBlockFormat(int id);
    void OnTextStyleChange();
    void OnFontNameChange();
    void OnFontSizeChange();
    void OnFontColorMenu(int id);
    void OnFontColor();
    void SetBackgroundColor(COLORREF color);
    void OnBackgroundColorMenu(int id);
    void OnBackground();
    void OnBackgroundColor();
    void UpdateStyleBar();
    // The popups, built for each use; shown at the pointer.
    QMenu* BuildBlockFormatMenu(QWidget* parent);
    QMenu* BuildFontColorMenu(QWidget* parent);
    QMenu* BuildBackgroundColorMenu(QWidget* parent);

    // Inserts.
    // Replaces the selection with the markup; false when the page is not editable.
    bool PasteHTML(const QString& html);
    void OnInsertFixed(int id);
    void OnInsertLayer();
    void OnInsertAnchor();
    void OnInsertDialog(int id);
    void OnInsertMedia(int id);
    void OnInsertResource(int id);
    void OnInsertScript();
    bool CanInsert(int id) const;

    // The content changed since it was loaded or saved (asks the component).
    bool IsPageDirty();
    // Saves through the site; error tells why it failed.
    bool SavePage(const QString& path, QString* error);

signals:
    // A print to a PDF file ended; written tells whether the file holds the page.
    void printedToFile(const QString& file, bool written);

private:
    bool CreateEditingSite(const QString& path);
    bool BuildArgument(const designer::CommandRow& row, QVariant* argument);
    void OnSnapshot();
    void OnTitleRequest();
    static void WatchPage(const QString& path, bool add);
    void MarkModified();
    void ShowContextMenu(const QPoint& globalPos);
    bool OnDropFiles(const QStringList& files);
    void MapViewCommands();
    bool IsActiveDesigner() const;
    bool SaveToCurrentFile();
    void ShowPopup(QMenu* menu);
    QComboBox* StyleCombo(int id) const;

    std::unique_ptr<CSite> m_site;
    QString m_strPathName;
    QString m_strLastTitle;
    int m_bReloaded = 0;
    int m_bInitialised = 0;
    int m_bUnidirectional = 0;
    int m_nGridX = 0;
    int m_nGridY = 0;
    // The printer of the running print job; the engine prints one job at a time.
    QPrinter* m_printer = nullptr;
    QStringList m_blockFormats;
    // The style bar's font name, block format and font size boxes, once found.
    mutable QPointer<QComboBox> m_styleCombos[3];
};
