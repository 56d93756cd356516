#pragma once
// Lets a measuring program drive a running Quarn as a user would and time it:
// with QUARN_PROBE set, commands arrive on standard input, one a line, and each
// is answered on standard output. Used by the benchmarks in bench/.
//   (at the first paint)  -> "shown"
//   key <sequence>        -> a key press and release on the focused control (for
//                            example "key x", "key PgDown", "key Ctrl+End"), then
//                            its repaint; answered "ok <milliseconds>"
//   cmd <id>              -> the command routed as a menu click, then the repaint
//   status                -> what the user reads: the status bar's message pane,
//   output                   the Output list's lines, the active document's
//   document                 path; answered as a JSON array on one line
//   caret                 -> where a user would click: the screen point of the
//   widget <name>            active code view's caret, or the screen rectangle
//                            [x, y, width, height] of the visible control of that
//                            object name (a control id), looked for in the modal
//                            dialog and the active window first; [] when none
//   title                 -> the active document window's title
//   documents             -> the paths of every document window's document
//   message               -> the message box shown: [caption, text]; [] when none
//   bars                  -> the rectangles of the menu bar and the toolbars shown
//   text <name>           -> the text of the main window's label (a status pane)
//                            of that object name
//   quit                  -> leaves at once
class CMainFrame;

// Installs the probe when QUARN_PROBE is set; does nothing otherwise.
void InstallMeasureProbe(CMainFrame* frame);
