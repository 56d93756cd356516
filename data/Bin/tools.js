// Error-parsing script of an external tool. Quarn runs it once for every line the
// tool writes. Read the line with QuarnexGetToolOutputLine() and, when it reports a
// problem, rewrite it with QuarnexSetToolOutputLine() so that it holds ": error"
// (or ": warning"): such lines enter the error list. A line that starts with
// "file;line;column" opens that file at that line on F4.
//
// This template understands the common compiler form "file:line:column: message"
// and leaves every other line as it is.
var line = QuarnexGetToolOutputLine();
var m = /^(.+?):(\d+):(\d+):\s*(error|warning|fatal)?:?\s*(.*)$/.exec(line);
if (m) {
    var kind = m[4] ? m[4] : "error";
    QuarnexSetToolOutputLine(m[1] + ";" + m[2] + ";" + m[3] + ": " + kind + ": " + m[5]);
}
