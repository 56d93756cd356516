#pragma once
// Gives the main window the editor's template, solution, component and spelling
// features: their code-view commands, the New from Template and Install
// Additional Components commands, and the Insert Solution window. Once per set
// of main-frame hooks.
void InstallEditorFeatures();
