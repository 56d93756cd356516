#pragma once
// Spell checking in code views: Edit/Spell Check corrects the selection in the
// Spell Checker dialog or, without a selection, squiggles the misspelt words of
// the page's body; double-clicking a squiggled word opens the dialog on it.
class CScintillaMDIView;
class QString;

// background: the main window's timer asks; a missing dictionary is then reported
// once per run rather than at every tick.
void OnEditSpellCheck(CScintillaMDIView& view, bool background = false);
// Marks the misspelt words of the whole document; false when the dictionary is unusable.
bool SpellCheckDocument(CScintillaMDIView& view, const QString& dictionaryPath, bool background = false);
// The timer's check: only while background checking is on and nothing is selected,
// and only over the lines on screen (when they changed since the last check) and
// the lines edited since.
void BackgroundSpellCheck(CScintillaMDIView& view);
// How many lines the last background check went over; 0 when it had nothing to do.
int BackgroundSpellCheckLines();
// Whether the background check is loading its dictionary (on a thread); it checks
// once the dictionary is there.
bool BackgroundSpellCheckLoading();
// The dictionary in use: the profile's active one when it exists, else the default.
QString ActiveDictionaryPath();

// Registers the command with every code view; called once at start-up.
void InstallSpellCommands();
