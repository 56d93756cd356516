#pragma once
// The user's external tools as the page designer reaches them. The language tools
// own the tools file, its dialog and the runs; they install their implementation
// at start-up. Without one the designer's Tools items stay greyed out.
#include <QString>

class QMenu;

class IExternalTools {
public:
    virtual ~IExternalTools() = default;
    // Lays the tools of the file into menu after its first two items ("&Add/Edit..."
    // and its separator): one item per tool, at most 26.
    virtual void FillToolsMenu(QMenu* menu) = 0;
    // The "Add & Edit Tools" dialog; afterwards every Tools menu shows the file.
    virtual void EditTools() = 0;
    // Runs tool (id - first tool id) of the file on the given document.
    virtual void RunTool(int id, const QString& filePath, const QString& fileFolder, const QString& fileTitle) = 0;
};

IExternalTools* GetExternalTools();
void InstallExternalTools(IExternalTools* tools);
