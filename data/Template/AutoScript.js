// AutoScript - runs on the active code window (Automate / Run AutoScript, F11).
//
// The helpers of Bin/classes.js are available:
//   Editor.getText(), Editor.setText(text)
//   Editor.getSelection(), Editor.replaceSelection(text)
//   Editor.getPath(), Editor.getLines()
//   write(text) adds a line to the Output tab.
//
// This example trims trailing blanks from every line of the selection, or of the
// whole text when nothing is selected.

var selected = Editor.getSelection();
var text = selected != "" ? selected : Editor.getText();
var lines = text.split(/\r\n|\r|\n/);
var breaks = text.match(/\r\n|\r|\n/g) || [];
var changed = 0;
var result = "";
for (var i = 0; i < lines.length; i++) {
    var trimmed = lines[i].replace(/[ \t]+$/, "");
    if (trimmed != lines[i])
        changed++;
    result += trimmed + (i < breaks.length ? breaks[i] : "");
}
if (selected != "")
    Editor.replaceSelection(result);
else
    Editor.setText(result);
write("Trailing blanks removed from " + changed + " line(s).");
