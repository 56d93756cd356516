#pragma once
// Temporary: the code view's calls into the editor settings until the settings
// record lands.
class CScintillaCtrl;

void EditorSettingsSetDefaults();
bool EditorSettingsLoad();
void EditorSettingsPush(CScintillaCtrl& ctrl);
bool EditorSettingsAutoIndent();
