// debugger.js: trace values of a page's scripts into a panel of the page.
// Include it in the page's head:
//   <script language="JavaScript" src="debugger.js"></script>
// then call TRACE0(expression), TRACE(label, expression) or PROPERTIES(objName, obj).
// Set Debugger=0; before publishing the page: the calls then do nothing.
var Debugger = 1;

var debuggerPanel = null;

function debuggerWrite(text) {
  if (!Debugger) return;
  if (!debuggerPanel) {
    if (!document.body) {
      // Before the body exists: keep the line until the page has loaded.
      window.addEventListener('load', function () { debuggerWrite(text); });
      return;
    }
    debuggerPanel = document.createElement('pre');
    debuggerPanel.id = 'debuggerPanel';
    debuggerPanel.style.cssText =
      'position:fixed;right:0;bottom:0;width:40%;max-height:40%;overflow:auto;margin:0;' +
      'padding:4px;font:12px monospace;background:#ffffe0;color:#000;border:1px solid #808080;z-index:99999';
    document.body.appendChild(debuggerPanel);
  }
  debuggerPanel.appendChild(document.createTextNode(text + '\n'));
  debuggerPanel.scrollTop = debuggerPanel.scrollHeight;
}

function debuggerValue(value) {
  if (typeof value === 'string') return '"' + value + '"';
  if (typeof value === 'function') return 'function ' + (value.name || '(anonymous)');
  return String(value);
}

// One value.
function TRACE0(expression) {
  debuggerWrite(debuggerValue(expression));
}

// A value with its label.
function TRACE(label, expression) {
  debuggerWrite(label + ' = ' + debuggerValue(expression));
}

// Every property of an object with its value.
function PROPERTIES(objName, obj) {
  if (obj === null || obj === undefined) {
    debuggerWrite(objName + ' is ' + obj);
    return;
  }
  var lines = [];
  for (var name in obj) {
    var value;
    try { value = debuggerValue(obj[name]); } catch (e) { value = '(' + e.message + ')'; }
    lines.push(objName + '.' + name + ' = ' + value);
  }
  debuggerWrite(lines.length ? lines.join('\n') : objName + ' has no properties');
}
