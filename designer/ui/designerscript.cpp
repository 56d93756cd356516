/*
 * Carries the JavaScript that makes a web page editable, and hands it out as a string. In the
 * script, load parses the page apart, removes its source markers, shows server blocks as glyphs,
 * moves the nodes in and starts listening; attach does the lesser job for a page already loaded.
 * Commands enter through exec, the DOM mutations they cause become one undo step, and a JSON
 * snapshot of command states goes back over the web channel. Saving compares the page now with the
 * page as loaded. Until load or attach has run, no snapshot is queued for the channel.
 */
#include "designer/ui/designerscript.h"

namespace {
// A raw string, so backslashes reach JavaScript unchanged; the text must never contain the closing
// delimiter. The wrapping loops near the end must follow every D method. History wrapping comes
// first and the finishLoad wrapper goes outside it, so held-back nodes enter before a step begins
// and are not recorded as edits. State flags add up: command 55 with borders shown gives 1 + 2 + 4
// = 7. For savePieces, take sibling elements marked 0, 1 and 2: deleting 1 leaves pieces starting
// at 0 and 2, so 0 is reported changed with both texts and 2 as [2, null].
const char kScript[] = R"DESIGNJS(
// The designer's own script. It runs in the application world beside the edited
// page (whose scripts never run), writes the page into the document, keeps it in
// editing mode, carries out the editing commands, and reports one snapshot of
// every command state to the view after each change of selection or content.
(function () {
  'use strict';
  if (window.__quarnDesigner)
    return;
  const D = {};
  window.__quarnDesigner = D;

  const SUPPORTED = 1, ENABLED = 2, LATCHED = 4, NINCHED = 8;
  let bridge = null;
  let ready = false;
  let dirty = false;
  let browse = false;
  let tagsShown = false;
  let bordersShown = true;
  let constrain = false;
  let grid = [0, 0];
  const activation = {23: false, 24: false, 25: false};
  const locked = new WeakSet();
  let observer = null;
  let sendQueued = false;
  let sheet = null;
  let sheetText = null;

  const nativeCommands = {
    28: 'bold', 43: 'italic', 57: 'underline', 44: 'justifyCenter', 45: 'justifyLeft',
    46: 'justifyRight', 47: 'insertOrderedList', 60: 'insertUnorderedList', 42: 'indent',
    48: 'outdent', 58: 'undo', 52: 'redo', 32: 'delete', 54: 'selectAll', 30: 'copy', 31: 'cut',
    50: 'paste'
  };
  const latchedNative = {28: 1, 43: 1, 57: 1, 44: 1, 45: 1, 46: 1, 47: 1, 60: 1};
  // Reported commands: the native ones, the script's own and the state-only ones.
  const reported = [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 40,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48, 50, 51, 52, 54, 55, 56,
    57, 58, 60];

  const glyphTags = ['a', 'abbr', 'address', 'b', 'blockquote', 'br', 'button', 'caption', 'center',
    'code', 'dd', 'div', 'dl', 'dt', 'em', 'font', 'form', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'hr',
    'i', 'img', 'input', 'label', 'li', 'ol', 'p', 'pre', 'select', 'small', 'span', 'strong', 'sub',
    'sup', 'table', 'td', 'textarea', 'th', 'tr', 'u', 'ul'];

  // Screen only: a printed page looks as it will in a browser.
  function styleText() {
    const css = screenStyleText();
    return css ? '@media screen {\n' + css + '}\n' : '';
  }

  function screenStyleText() {
    // Quick Preview shows the page as a browser does.
    if (browse)
      return '';
    let css = serverRe ? GLYPH + ' { display: inline-block; }\n' + GLYPH + '::before { content: attr(data-label); ' +
      'font: 11px monospace; color: #000; background: #ffe79a; border: 1px solid #b59a3a; padding: 0 2px; ' +
      'white-space: pre; }\n' : '';
    if (bordersShown)
      css += 'table:not([border]), table[border="0"], table:not([border]) td, table[border="0"] td,' +
        'table:not([border]) th, table[border="0"] th { outline: 1px dashed #a0a0a0; }\n';
    if (tagsShown)
      for (const t of glyphTags)
        css += t + '::before { content: "<' + t + '>"; font: 9px sans-serif; color: #fff; ' +
          'background: #6d8fb3; padding: 0 2px; margin-right: 1px; }\n';
    return css;
  }

  // The glyph and border styles live outside the page's DOM, so they are never saved.
  // The same rules again are left alone: replacing them restyles the whole page.
  function applyStyles() {
    try {
      const css = styleText();
      if (!sheet) {
        sheet = new CSSStyleSheet();
        sheetText = null;
      }
      if (css !== sheetText) {
        sheet.replaceSync(css);
        sheetText = css;
      }
      if (!document.adoptedStyleSheets.includes(sheet))
        document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    } catch (e) {
      // A document without constructable style sheets shows no glyphs.
    }
  }

  function selection() { return document.getSelection(); }

  function anchorElement() {
    const s = selection();
    if (!s || !s.rangeCount)
      return null;
    let n = s.anchorNode;
    if (!n)
      return null;
    if (n.nodeType !== 1)
      n = n.parentNode;
    return n && n.nodeType === 1 ? n : null;
  }

  function isEditable() {
    if (browse || document.designMode !== 'on' || !document.body)
      return false;
    const s = selection();
    return !!(s && s.rangeCount && document.documentElement.contains(s.anchorNode));
  }

  // The element a positioning command works on: the one selected as a whole, else
  // the nearest positioned or block element around the caret.
  function targetElement() {
    const s = selection();
    if (!s || !s.rangeCount)
      return null;
    const r = s.getRangeAt(0);
    if (r.startContainer === r.endContainer && r.endOffset - r.startOffset === 1) {
      const n = r.startContainer.childNodes[r.startOffset];
      if (n && n.nodeType === 1)
        return n;
    }
    let e = anchorElement();
    while (e && e !== document.body && e !== document.documentElement) {
      if (getComputedStyle(e).position === 'absolute')
        return e;
      e = e.parentElement;
    }
    e = anchorElement();
    while (e && e !== document.body && getComputedStyle(e).display === 'inline')
      e = e.parentElement;
    return e && e !== document.body && e !== document.documentElement ? e : null;
  }

  function positionedTarget() {
    const e = targetElement();
    return e && getComputedStyle(e).position === 'absolute' ? e : null;
  }

  function cell() {
    let e = anchorElement();
    while (e && e.tagName !== 'TD' && e.tagName !== 'TH')
      e = e.parentElement;
    return e;
  }

  function newCell(like) {
    const c = document.createElement(like && like.tagName === 'TH' ? 'th' : 'td');
    c.appendChild(document.createElement('br'));
    return c;
  }

  function columnIndex(c) {
    let i = 0;
    for (let x = c.previousElementSibling; x; x = x.previousElementSibling)
      i += x.colSpan || 1;
    return i;
  }

  function cellAtColumn(row, index) {
    let i = 0;
    for (const c of row.cells) {
      const span = c.colSpan || 1;
      if (index < i + span)
        return c;
      i += span;
    }
    return null;
  }

  function placeCaret(node) {
    const s = selection();
    const r = document.createRange();
    r.selectNodeContents(node);
    r.collapse(true);
    s.removeAllRanges();
    s.addRange(r);
  }

  function positionedZ() {
    return Array.from(document.querySelectorAll('*'))
      .filter(e => getComputedStyle(e).position === 'absolute')
      .map(e => parseInt(getComputedStyle(e).zIndex, 10) || 0);
  }

  function zOf(e) { return parseInt(getComputedStyle(e).zIndex, 10) || 0; }

  // The block formats by the names the view knows them by, and the element each makes.
  const blockFormats = [['Normal', 'p'], ['Formatted', 'pre'], ['Address', 'address'],
    ['Heading 1', 'h1'], ['Heading 2', 'h2'], ['Heading 3', 'h3'], ['Heading 4', 'h4'],
    ['Heading 5', 'h5'], ['Heading 6', 'h6'], ['Numbered List', 'ol'], ['Bulleted List', 'ul'],
    ['Definition Term', 'dt'], ['Definition', 'dd'], ['Paragraph', 'p']];

  function setBlockFormat(name) {
    const f = blockFormats.find(x => x[0] === name);
    if (!f)
      return false;
    if (f[1] === 'ol')
      return document.execCommand('insertOrderedList', false, null);
    if (f[1] === 'ul')
      return document.execCommand('insertUnorderedList', false, null);
    return document.execCommand('formatBlock', false, '<' + f[1] + '>');
  }

  function blockFormatName() {
    let e = anchorElement();
    for (; e && e !== document.body; e = e.parentElement) {
      const t = e.tagName.toLowerCase();
      if (t === 'li' && e.parentElement)
        return e.parentElement.tagName === 'OL' ? 'Numbered List' : 'Bulleted List';
      const f = blockFormats.find(x => x[1] === t);
      if (f)
        return f[0];
      if (getComputedStyle(e).display !== 'inline')
        break;
    }
    return 'Normal';
  }

  // A colour value with red in the low byte, as the view passes it, and back.
  function colorText(v) {
    const hex = n => ('0' + (n & 255).toString(16)).slice(-2);
    return '#' + hex(v) + hex(v >> 8) + hex(v >> 16);
  }

  function colorValue(text) {
    const m = /rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(text || '');
    if (m)
      return (+m[1]) | (+m[2] << 8) | (+m[3] << 16);
    const h = /^#?([0-9a-f]{6})$/i.exec(text || '');
    if (h) {
      const n = parseInt(h[1], 16);
      return ((n >> 16) & 255) | (n & 0xff00) | ((n & 255) << 16);
    }
    return -1;
  }

  function fontOf(node) {
    const e = node.nodeType === 1 ? node : node.parentElement;
    return e ? getComputedStyle(e).fontFamily : '';
  }

  // The selection covers text in more than one font.
  function fontsDiffer() {
    const s = selection();
    if (!s || !s.rangeCount || s.isCollapsed)
      return false;
    const r = s.getRangeAt(0);
    const root = r.commonAncestorContainer;
    if (root.nodeType !== 1)
      return false;
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    let first = null;
    // A selection over a large page is judged by its first stretch, so that
    // reporting a selection stays quick.
    let budget = 2000;
    for (let n = walker.nextNode(); n && budget-- > 0; n = walker.nextNode()) {
      if (!r.intersectsNode(n) || !n.data.trim())
        continue;
      const f = fontOf(n);
      if (first === null)
        first = f;
      else if (f !== first)
        return true;
    }
    return false;
  }

  function fontName() {
    return String(document.queryCommandValue('fontName') || '').replace(/^["']|["']$/g, '');
  }

  function fontSize() {
    const v = parseInt(document.queryCommandValue('fontSize'), 10);
    return v > 0 ? v : 0;
  }

  // The values the style bar shows for the selection.
  function values() {
    if (!isEditable())
      return {};
    return {36: fontName(), 37: fontSize(), 27: blockFormatName(),
      38: colorValue(document.queryCommandValue('foreColor'))};
  }

  // The script's own commands: state (flags) and action.
  const own = {
    2: { state: () => positionedTarget() ? ENABLED : 0,
         run: (arg) => {
           const e = positionedTarget();
           if (!e || locked.has(e) || !Array.isArray(arg)) return false;
           const dx = constrain && Math.abs(arg[1]) > Math.abs(arg[0]) ? 0 : arg[0];
           const dy = constrain && Math.abs(arg[0]) >= Math.abs(arg[1]) ? 0 : arg[1];
           e.style.left = ((parseInt(e.style.left, 10) || e.offsetLeft) + dx) + 'px';
           e.style.top = ((parseInt(e.style.top, 10) || e.offsetTop) + dy) + 'px';
           return true;
         } },
    3: { state: () => isEditable() ? ENABLED : 0,
         run: (arg) => { if (Array.isArray(arg)) grid = [arg[0] | 0, arg[1] | 0]; return true; } },
    4: { state: () => { const e = targetElement(); return e ? ENABLED | (getComputedStyle(e).position === 'absolute' ? LATCHED : 0) : 0; },
         run: () => {
           const e = targetElement();
           if (!e) return false;
           if (getComputedStyle(e).position === 'absolute') {
             e.style.removeProperty('position');
             e.style.removeProperty('left');
             e.style.removeProperty('top');
             e.style.removeProperty('z-index');
             if (!e.getAttribute('style')) e.removeAttribute('style');
           } else {
             // Where it stands now, whatever it will be placed against (offsetLeft
             // counts from a table cell, which does not hold absolute boxes).
             const was = e.getBoundingClientRect();
             e.style.position = 'absolute';
             e.style.left = '0px';
             e.style.top = '0px';
             const origin = e.getBoundingClientRect();
             e.style.left = Math.round(was.left - origin.left) + 'px';
             e.style.top = Math.round(was.top - origin.top) + 'px';
           }
           return true;
         } },
    5: { state: () => { const e = positionedTarget(); return e ? ENABLED | (locked.has(e) ? LATCHED : 0) : 0; },
         run: () => { const e = positionedTarget(); if (!e) return false; if (locked.has(e)) locked.delete(e); else locked.add(e); return true; } },
    6: { state: () => positionedTarget() ? ENABLED : 0,
         run: () => { const e = positionedTarget(); if (!e) return false; e.style.zIndex = Math.min(...positionedZ()) - 1; return true; } },
    7: { state: () => positionedTarget() ? ENABLED : 0,
         run: () => { const e = positionedTarget(); if (!e) return false; e.style.zIndex = Math.max(...positionedZ()) + 1; return true; } },
    8: { state: () => positionedTarget() ? ENABLED : 0,
         run: () => { const e = positionedTarget(); if (!e) return false; e.style.zIndex = zOf(e) - 1; return true; } },
    9: { state: () => positionedTarget() ? ENABLED : 0,
         run: () => { const e = positionedTarget(); if (!e) return false; e.style.zIndex = zOf(e) + 1; return true; } },
    10: { state: () => positionedTarget() ? ENABLED : 0,
          run: () => { const e = positionedTarget(); if (!e) return false; if (zOf(e) >= 0) e.style.zIndex = Math.min(-1, Math.min(...positionedZ()) - 1); return true; } },
    11: { state: () => positionedTarget() ? ENABLED : 0,
          run: () => { const e = positionedTarget(); if (!e) return false; if (zOf(e) < 0) e.style.zIndex = Math.max(0, Math.max(...positionedZ()) + 1); return true; } },
    12: { state: () => (isEditable() ? ENABLED : 0) | (constrain ? LATCHED : 0),
          run: (arg) => { constrain = !!arg; return true; } },
    14: { state: () => cell() ? ENABLED : 0,
          run: () => {
            const c = cell(); if (!c) return false;
            const row = c.parentElement;
            const copy = document.createElement('tr');
            for (const x of row.cells) { const n = newCell(x); if (x.colSpan > 1) n.colSpan = x.colSpan; copy.appendChild(n); }
            row.after(copy);
            return true;
          } },
    15: { state: () => cell() ? ENABLED : 0,
          run: () => {
            const c = cell(); if (!c) return false;
            const index = columnIndex(c);
            const table = c.closest('table');
            for (const row of table.rows) {
              const at = cellAtColumn(row, index);
              if (at) at.after(newCell(at)); else row.appendChild(newCell(null));
            }
            return true;
          } },
    16: { state: () => cell() ? ENABLED : 0,
          run: () => {
            const c = cell(); if (!c) return false;
            const row = c.parentElement, table = c.closest('table');
            row.remove();
            if (!table.rows.length) table.remove();
            return true;
          } },
    17: { state: () => cell() ? ENABLED : 0,
          run: () => {
            const c = cell(); if (!c) return false;
            const index = columnIndex(c), table = c.closest('table');
            for (const row of Array.from(table.rows)) {
              const at = cellAtColumn(row, index);
              if (!at) continue;
              if (at.colSpan > 1) at.colSpan -= 1; else at.remove();
              if (!row.cells.length) row.remove();
            }
            if (!table.rows.length) table.remove();
            return true;
          } },
    18: { state: () => { const c = cell(); return c && c.nextElementSibling ? ENABLED : 0; },
          run: () => {
            const c = cell(); if (!c || !c.nextElementSibling) return false;
            const next = c.nextElementSibling;
            while (next.firstChild) c.appendChild(next.firstChild);
            c.colSpan = (c.colSpan || 1) + (next.colSpan || 1);
            next.remove();
            return true;
          } },
    19: { state: () => cell() ? ENABLED : 0,
          run: () => {
            const c = cell(); if (!c) return false;
            if (c.colSpan > 1) c.colSpan -= 1;
            c.after(newCell(c));
            return true;
          } },
    20: { state: () => cell() ? ENABLED : 0,
          run: () => { const c = cell(); if (!c) return false; c.after(newCell(c)); return true; } },
    21: { state: () => cell() ? ENABLED : 0,
          run: () => {
            const c = cell(); if (!c) return false;
            const row = c.parentElement, table = c.closest('table');
            c.remove();
            if (!row.cells.length) row.remove();
            if (!table.rows.length) table.remove();
            return true;
          } },
    23: { state: () => ENABLED | (activation[23] ? LATCHED : 0), run: (arg) => { activation[23] = !!arg; return true; } },
    24: { state: () => ENABLED | (activation[24] ? LATCHED : 0), run: (arg) => { activation[24] = !!arg; return true; } },
    25: { state: () => ENABLED | (activation[25] ? LATCHED : 0), run: (arg) => { activation[25] = !!arg; return true; } },
    27: { state: () => isEditable() ? ENABLED : 0, run: (arg) => setBlockFormat(arg) },
    29: { state: () => ENABLED | (browse ? LATCHED : 0), run: () => { setBrowse(true); return true; } },
    33: { state: () => ENABLED | (browse ? 0 : LATCHED), run: () => { setBrowse(false); return true; } },
    36: { state: () => isEditable() ? ENABLED | (fontsDiffer() ? NINCHED : 0) : 0,
          run: (arg) => typeof arg === 'string' && arg !== '' && document.execCommand('fontName', false, arg) },
    37: { state: () => isEditable() ? ENABLED : 0,
          run: (arg) => { const n = arg | 0; return n >= 1 && n <= 7 && document.execCommand('fontSize', false, String(n)); } },
    38: { state: () => isEditable() ? ENABLED : 0,
          run: (arg) => typeof arg === 'number' && document.execCommand('foreColor', false, colorText(arg)) },
    // A link over the selection, or the address itself as a link at the caret.
    40: { state: () => isEditable() ? ENABLED : 0,
          run: (arg) => {
            if (typeof arg !== 'string' || arg === '' || !isEditable()) return false;
            const s = selection();
            if (s.isCollapsed)
              return D.insertHtml('<a href="' + escAttr(arg) + '">' + escText(arg) + '</a>');
            return document.execCommand('createLink', false, arg);
          } },
    // Find, font, image and print: the view opens the program's own dialogs for
    // them; here they only say when they can work.
    34: { state: () => document.body ? ENABLED : 0, run: () => false },
    35: { state: () => isEditable() ? ENABLED : 0, run: () => false },
    41: { state: () => isEditable() ? ENABLED : 0, run: () => false },
    51: { state: () => document.body ? ENABLED : 0, run: () => false },
    55: { state: () => ENABLED | (bordersShown ? LATCHED : 0), run: (arg) => { bordersShown = !!arg; applyStyles(); return true; } },
    56: { state: () => ENABLED | (tagsShown ? LATCHED : 0), run: (arg) => { tagsShown = !!arg; applyStyles(); return true; } },
  };

  function setBrowse(on) {
    browse = on;
    document.designMode = on ? 'off' : 'on';
    applyStyles();
    queueSnapshot();
  }

  function flags(id) {
    if (own[id])
      return SUPPORTED | own[id].state();
    const name = nativeCommands[id];
    if (!name)
      return 0;
    if (!isEditable())
      return SUPPORTED;
    if (id === 58 || id === 52)
      return SUPPORTED | (canStep(id) ? ENABLED : 0);
    let f = SUPPORTED;
    try {
      // The clipboard commands are carried out by the view, which may always paste
      // and may cut or copy any selection: the page's own answer for those follows
      // the last click, not the selection.
      if (name === 'copy' || name === 'cut') {
        if (!selection().isCollapsed)
          f |= ENABLED;
      } else if (name === 'paste' || name === 'selectAll' || document.queryCommandEnabled(name)) {
        f |= ENABLED;
      }
      if (latchedNative[id] && document.queryCommandState(name))
        f |= LATCHED;
    } catch (e) {
      return SUPPORTED;
    }
    return f;
  }

  function snapshot() {
    const c = {};
    for (const id of reported)
      c[id] = flags(id);
    return JSON.stringify({c: c, v: values(), dirty: dirty, editable: isEditable(), browse: browse});
  }

  function queueSnapshot() {
    if (sendQueued || !ready)
      return;
    sendQueued = true;
    // A microtask: with the page's scripts off its timers never fire.
    queueMicrotask(() => {
      sendQueued = false;
      if (bridge)
        bridge.snapshot(snapshot());
    });
  }

  D.snapshot = snapshot;

  function run(id, arg) {
    if (own[id])
      return !!own[id].run(arg);
    if (id === 58 || id === 52)
      return !browse && runStep(id);
    if ((id === 60 || id === 47) && !browse && isEditable() && listFromParagraph(id === 60 ? 'ul' : 'ol'))
      return true;
    const name = nativeCommands[id];
    if (!name || browse)
      return false;
    return document.execCommand(name, false, null);
  }

  // Runs a command and answers with its result and the states after it.
  D.exec = function (id, arg) {
    const ok = asStep(run)(id, arg);
    const state = JSON.parse(snapshot());
    state.ok = ok;
    queueSnapshot();
    return JSON.stringify(state);
  };

  D.value = function (id) {
    if (id === 39)
      return blockFormats.filter(x => x[0] !== 'Paragraph').map(x => x[0]);
    const v = values();
    return id in v ? v[id] : null;
  };

  // The page background as the body's bgcolor attribute.
  D.background = function (text) {
    if (!document.body)
      return '';
    if (typeof text === 'string')
      document.body.setAttribute('bgcolor', text);
    return document.body.getAttribute('bgcolor') || '';
  };

  // The page properties the body carries, as attributes.
  D.setBody = function (attrs) {
    if (!document.body || browse)
      return false;
    for (const k of Object.keys(attrs)) {
      if (attrs[k] === null)
        document.body.removeAttribute(k);
      else
        document.body.setAttribute(k, attrs[k]);
    }
    return true;
  };

  D.setTitle = function (text) {
    if (!document.head && document.documentElement)
      document.documentElement.prepend(document.createElement('head'));
    let t = document.querySelector('title');
    if (!t && document.head) {
      t = document.createElement('title');
      document.head.appendChild(t);
    }
    if (t)
      t.textContent = text;
    return !!t;
  };

  // The head's keywords and description meta tags (an empty value still makes
  // its tag) and the background sound (none when empty); only those given.
  D.setHeadTags = function (tags) {
    if (!document.documentElement)
      return false;
    if (!document.head)
      document.documentElement.prepend(document.createElement('head'));
    for (const key of ['keywords', 'description']) {
      if (!(key in tags))
        continue;
      let m = Array.from(document.querySelectorAll('meta')).find(e =>
        (e.getAttribute('http-equiv') || e.getAttribute('name') || '').toLowerCase() === key);
      if (!m) {
        m = document.createElement('meta');
        m.setAttribute('http-equiv', key);
        document.head.appendChild(m);
      }
      m.setAttribute('content', tags[key] || '');
    }
    if (!('sound' in tags))
      return true;
    let sound = document.querySelector('bgsound');
    if (!tags.sound) {
      if (sound)
        sound.remove();
      return true;
    }
    if (!sound) {
      sound = document.createElement('bgsound');
      document.head.appendChild(sound);
    }
    sound.setAttribute('src', tags.sound);
    if (tags.loop)
      sound.setAttribute('loop', 'infinite');
    else
      sound.removeAttribute('loop');
    return true;
  };

  // Appends markup at the end of the element that holds the selection.
  D.appendToSelectionParent = function (html) {
    if (!isEditable())
      return false;
    const e = anchorElement();
    if (!e)
      return false;
    e.insertAdjacentHTML('beforeend', html);
    queueSnapshot();
    return true;
  };

  function doctypeText(d) {
    let s = '<!DOCTYPE ' + d.name;
    if (d.publicId)
      s += ' PUBLIC "' + d.publicId + '"';
    if (d.systemId)
      s += (d.publicId ? '' : ' SYSTEM') + ' "' + d.systemId + '"';
    return s + '>';
  }

  // The whole document as markup: the doctype, comments outside the root element
  // (where server directives often stand) and the root element.
  D.serialize = function () {
    const parts = [];
    for (const n of document.childNodes) {
      if (n.nodeType === 10)
        parts.push(doctypeText(n));
      else if (n.nodeType === 8)
        parts.push('<!--' + n.data + '-->');
      else if (n.nodeType === 1 && serverRe && n.querySelector(GLYPH)) {
        const copy = n.cloneNode(true);
        for (const g of copy.querySelectorAll(GLYPH))
          g.replaceWith(document.createComment(serverComment(g)));
        parts.push(copy.outerHTML);
      } else if (n.nodeType === 1)
        parts.push(n.outerHTML);
    }
    return parts.join('\n') + '\n';
  };

  // ---- server code as glyphs ----
  // The view turned every server block standing in markup into a comment of its
  // own; in the body each is shown as a glyph that edits as one character (it can
  // be selected and deleted, never typed into) and is saved as the comment again.
  const GLYPH = 'quarn-server';
  let serverRe = null;
  let serverMarker = null;
  let serverLabels = [];

  function setServerBlocks(server) {
    serverMarker = server && server.marker ? server.marker : null;
    serverLabels = server && server.labels ? server.labels : [];
    serverRe = serverMarker ? new RegExp('^' + serverMarker + '(\\d+)q$') : null;
  }

  // The glyph for a placeholder comment (null: none there). Parts still going in
  // are known to belong to the body.
  function glyphFor(comment, inBody) {
    const m = serverRe && comment.nodeType === 8 ? serverRe.exec(comment.data) : null;
    if (!m)
      return null;
    const parent = comment.parentElement;
    if (!inBody && (!parent || !parent.closest('body')))
      return null;
    if (parent && parent.closest('select, option, head'))
      return null;
    const g = comment.ownerDocument.createElement(GLYPH);
    const label = String(serverLabels[+m[1]] || '').replace(/\s+/g, ' ');
    g.setAttribute('contenteditable', 'false');
    g.setAttribute('data-block', m[1]);
    g.setAttribute('title', label);
    g.setAttribute('data-label', label.length > 40 ? label.slice(0, 39) + '\u2026' : label);
    return g;
  }

  // Shows the server blocks in root (a part of the page going in) as glyphs.
  function showServerBlocks(root, inBody) {
    if (!serverRe || root.nodeType !== 1 && root.nodeType !== 9)
      return;
    const walker = (root.ownerDocument || root).createTreeWalker(root, NodeFilter.SHOW_COMMENT);
    const found = [];
    while (walker.nextNode())
      found.push(walker.currentNode);
    for (const c of found) {
      const g = glyphFor(c, inBody);
      if (g)
        c.replaceWith(g);
    }
  }

  // Backspace or Delete beside a glyph takes the glyph, as one undo step of its own.
  function glyphBeside(r, backward) {
    let n = r.startContainer;
    let i = r.startOffset;
    let next = null;
    for (;;) {
      if (n.nodeType === 3) {
        if (backward ? i > 0 : i < n.data.length)
          return null;
        next = backward ? n.previousSibling : n.nextSibling;
      } else {
        next = n.childNodes[backward ? i - 1 : i] || null;
      }
      if (next || n === document.body || !n.parentNode)
        break;
      // At an edge of an inline element: look beside it.
      i = Array.prototype.indexOf.call(n.parentNode.childNodes, n) + (backward ? 0 : 1);
      n = n.parentNode;
      if (n.nodeType === 1 && getComputedStyle(n).display !== 'inline')
        return null;
    }
    return next && next.nodeType === 1 && next.localName === GLYPH ? next : null;
  }

  function onDeleteKey(e) {
    if (!serverRe || browse || (e.inputType !== 'deleteContentBackward' && e.inputType !== 'deleteContentForward'))
      return;
    const s = selection();
    if (!s || !s.rangeCount)
      return;
    // A glyph selected alone, or one beside the caret. The engine's own deletion
    // would turn the spaces around it into no-break spaces.
    const r = s.getRangeAt(0);
    const only = r.startContainer === r.endContainer && r.endOffset - r.startOffset === 1 ?
      r.startContainer.childNodes[r.startOffset] : null;
    const g = only && only.nodeType === 1 && only.localName === GLYPH ? only :
      s.isCollapsed ? glyphBeside(r, e.inputType === 'deleteContentBackward') : null;
    if (!g)
      return;
    e.preventDefault();
    const at = Array.prototype.indexOf.call(g.parentNode.childNodes, g);
    const caret = s.isCollapsed ? {node: s.anchorNode, offset: s.anchorOffset} : {node: g.parentNode, offset: at};
    // The block goes as one step of the history, whatever the engine did before it.
    closeLoose();
    const before = selectionNow();
    g.remove();
    caretAt(caret.node, caret.offset);
    addStep(takeChanges(), 'command', before);
    queueSnapshot();
  }

  // Shift with an arrow beside a glyph takes the whole glyph into the selection.
  function onArrowKey(e) {
    if (!serverRe || browse || !e.shiftKey || e.ctrlKey || e.altKey || e.metaKey ||
      (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight'))
      return;
    const s = selection();
    if (!s || !s.rangeCount || !s.focusNode)
      return;
    const r = document.createRange();
    r.setStart(s.focusNode, s.focusOffset);
    const backward = e.key === 'ArrowLeft';
    const g = glyphBeside(r, backward);
    if (!g)
      return;
    e.preventDefault();
    const i = Array.prototype.indexOf.call(g.parentNode.childNodes, g);
    s.extend(g.parentNode, backward ? i : i + 1);
  }

  // A click on a glyph selects it whole; a caret never stays inside one (typing or
  // deleting there would make the engine copy the glyph about).
  function onGlyphClick(e) {
    const g = serverRe && !browse && e.target && e.target.closest ? e.target.closest(GLYPH) : null;
    if (!g)
      return;
    const r = document.createRange();
    r.selectNode(g);
    const s = selection();
    s.removeAllRanges();
    s.addRange(r);
  }

  // A selected glyph is drawn in the selection's colours (its label is no text the
  // engine could highlight); a sheet of its own, so that the page is not restyled.
  let glyphSheet = null;
  let glyphSheetText = '';
  function showSelectedGlyph(s) {
    let css = '';
    if (s && s.rangeCount) {
      const r = s.getRangeAt(0);
      const n = r.startContainer === r.endContainer && r.endOffset - r.startOffset === 1 ?
        r.startContainer.childNodes[r.startOffset] : null;
      if (n && n.nodeType === 1 && n.localName === GLYPH)
        css = GLYPH + '[data-block="' + n.getAttribute('data-block') + '"]::before { background: Highlight; ' +
          'color: HighlightText; }\n';
    }
    if (css === glyphSheetText)
      return;
    try {
      if (!glyphSheet)
        glyphSheet = new CSSStyleSheet();
      glyphSheet.replaceSync(css);
      glyphSheetText = css;
      if (!document.adoptedStyleSheets.includes(glyphSheet))
        document.adoptedStyleSheets = [...document.adoptedStyleSheets, glyphSheet];
    } catch (e) {
      // Without constructable sheets the selection is not shown on the glyph.
    }
  }

  function keepCaretOutOfGlyphs() {
    const s = serverRe && !browse ? selection() : null;
    if (serverRe)
      showSelectedGlyph(s);
    if (!s || !s.rangeCount || !s.isCollapsed || !s.anchorNode)
      return;
    const n = s.anchorNode.nodeType === 1 ? s.anchorNode : s.anchorNode.parentElement;
    const g = n && n.closest(GLYPH);
    if (!g || !g.parentNode)
      return;
    const i = Array.prototype.indexOf.call(g.parentNode.childNodes, g);
    s.collapse(g.parentNode, i + 1);
  }

  function serverComment(glyph) { return serverMarker + glyph.getAttribute('data-block') + 'q'; }

  // ---- the page in pieces, for saving what the user left alone as it was written ----
  // The view marked every start tag of the page with a numbered attribute; each
  // marked element starts a piece that runs to the next one. The pieces of the page
  // as loaded are compared with those of the page now, so that only the changed
  // ones need new markup.
  const HTMLNS = 'http://www.w3.org/1999/xhtml';
  const VOID = new Set(['area', 'base', 'basefont', 'bgsound', 'br', 'col', 'embed', 'frame', 'hr', 'img',
    'input', 'keygen', 'link', 'meta', 'param', 'source', 'track', 'wbr']);
  const RAW = new Set(['style', 'script', 'xmp', 'iframe', 'noembed', 'noframes', 'plaintext']);
  let sourceIds = new WeakMap();
  // Elements the parser made without a tag in the source (the html, head, body or
  // tbody a page leaves out): their tags are not written while they have no
  // attributes, as the source has neither, so a changed piece never gives an end
  // tag whose start tag the unchanged source lacks; a reload makes them again.
  let impliedEls = new WeakSet();
  let markName = null;
  let baseline = null;   // the page as loaded, with its markers, parsed when first needed
  let baselineSource = null;
  let validIds = null;   // marker numbers that name one element each
  let baselinePieces = null;   // the last pieces of the page as loaded, with the ids they start at

  function escText(s) {
    return s.replace(/&/g, '&amp;').replace(/\u00a0/g, '&nbsp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }
  function escAttr(s) { return s.replace(/&/g, '&amp;').replace(/\u00a0/g, '&nbsp;').replace(/"/g, '&quot;'); }

  // Visits every element in document order, also inside templates.
  function eachElement(root, visit) {
    for (let n = root.firstChild; n; n = n.nextSibling) {
      if (n.nodeType !== 1)
        continue;
      visit(n);
      eachElement(n.localName === 'template' && n.content ? n.content : n, visit);
    }
  }

  // The pieces of a document: [id, markup], the first with id -1.
  function piecesOf(doc, idOf, implied) {
    const pieces = [];
    let cur = -1;
    let buf = [];
    function walk(n, raw) {
      switch (n.nodeType) {
      case 1: {
        const id = idOf(n);
        if (id >= 0) {
          pieces.push([cur, buf.join('')]);
          cur = id;
          buf = [];
        }
        const name = n.localName;
        if (name === GLYPH && serverRe) {
          buf.push('<!--' + serverComment(n) + '-->');
          return;
        }
        if (implied && implied(n) && !Array.from(n.attributes).some(a => a.name !== markName)) {
          for (let c = n.firstChild; c; c = c.nextSibling)
            walk(c, false);
          return;
        }
        let s = '<' + name;
        for (const a of n.attributes)
          if (a.name !== markName)
            s += ' ' + a.name + '="' + escAttr(a.value) + '"';
        buf.push(s + '>');
        const html = n.namespaceURI === HTMLNS;
        if (html && VOID.has(name))
          return;
        const holder = name === 'template' && n.content ? n.content : n;
        const rawKids = html && RAW.has(name);
        for (let c = holder.firstChild; c; c = c.nextSibling)
          walk(c, rawKids);
        buf.push('</' + name + '>');
        return;
      }
      case 3: buf.push(raw ? n.data : escText(n.data)); return;
      case 4: buf.push('<![CDATA[' + n.data + ']]>'); return;
      case 7: buf.push('<?' + n.target + ' ' + n.data + '>'); return;
      case 8: buf.push('<!--' + n.data + '-->'); return;
      case 10: buf.push(doctypeText(n)); return;
      }
    }
    for (let n = doc.firstChild; n; n = n.nextSibling) {
      walk(n, false);
      if (n.nodeType !== 1)
        buf.push('\n');
    }
    pieces.push([cur, buf.join('')]);
    return pieces;
  }

  // The page as loaded, with its markers: the same text parsed again gives the same
  // tree, and only saving needs it, so loading does not pay for a copy.
  function baselineDocument() {
    if (!baseline && baselineSource !== null)
      baseline = new DOMParser().parseFromString(baselineSource, 'text/html');
    return baseline;
  }

  let marked = [];   // [element, marker number] in document order, until all are taken

  // Starts taking the markers off a page parsed from html.
  function takeMarkers(attr, html) {
    markName = attr;
    sourceIds = new WeakMap();
    impliedEls = new WeakSet();
    baseline = null;
    baselineSource = attr ? html : null;
    validIds = null;
    baselinePieces = null;
    marked = [];
  }

  // Takes the markers off root and what it holds; the page goes in in document order,
  // and each part is unmarked as it goes in.
  function unmark(root) {
    if (!markName || (root.nodeType !== 1 && root.nodeType !== 9))
      return;
    const take = e => {
      const v = e.getAttribute(markName);
      if (v === null) {
        impliedEls.add(e);
        return;
      }
      e.removeAttribute(markName);
      marked.push([e, parseInt(v, 10)]);
    };
    if (root.nodeType === 1)
      take(root);
    const holder = root.localName === 'template' && root.content ? root.content : root;
    // The engine's own search finds the marked elements many times faster than a
    // walk in script; it does not look into templates, which the walk does.
    if (holder.querySelector('template'))
      eachElement(holder, take);
    else {
      for (const e of holder.querySelectorAll(':not([' + markName + '])'))
        impliedEls.add(e);
      for (const e of holder.querySelectorAll('[' + markName + ']'))
        take(e);
    }
  }

  // Once the whole page is in: the marker numbers that name one element each.
  function settleMarkers() {
    if (!markName || validIds)
      return;
    const count = new Map();
    for (const [, id] of marked)
      count.set(id, (count.get(id) || 0) + 1);
    // An element the parser made twice (misnested inline tags) starts no piece.
    validIds = new Set();
    for (const [e, id] of marked) {
      if (count.get(id) !== 1)
        continue;
      validIds.add(id);
      sourceIds.set(e, id);
    }
    marked = [];
  }

  // The longest run of ids that rises, in the order given: the elements that stand
  // in the order of the source (the parser or the user moved the others).
  function risingIds(ids) {
    const tails = [];   // index into ids of the last id of the best run of each length
    const prev = new Array(ids.length);
    for (let i = 0; i < ids.length; ++i) {
      let lo = 0, hi = tails.length;
      while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (ids[tails[mid]] < ids[i]) lo = mid + 1; else hi = mid;
      }
      prev[i] = lo > 0 ? tails[lo - 1] : -1;
      tails[lo] = i;
    }
    const kept = new Set();
    for (let i = tails.length ? tails[tails.length - 1] : -1; i >= 0; i = prev[i])
      kept.add(ids[i]);
    return kept;
  }

  // The copy as loaded still carries the markers: an element without one was implied.
  const impliedInBaseline = e => !e.hasAttribute(markName);
  const impliedNow = e => impliedEls.has(e);

  // What saving needs: either {splice, present, pieces} where a piece is [id, null]
  // when unchanged and [id, markup now, markup as loaded] when changed, or
  // {splice: false, same, text} with the page whole (also when whole is asked for).
  // Pieces start only at elements that are still on the page and stand in the
  // source's order both as loaded and now, so a piece as loaded and the piece now
  // of one id cover the same stretch of the source.
  D.savePieces = function (whole) {
    // A page read from a file is written without the elements the parser made up.
    const wholePage = () => {
      if (!baselineDocument())
        return JSON.stringify({splice: false, same: false, text: D.serialize()});
      const text = piecesOf(document, () => -1, impliedNow)[0][1];
      const same = piecesOf(baseline, () => -1, impliedInBaseline)[0][1] === text;
      return JSON.stringify({splice: false, same: same, text: text});
    };
    if (whole || !validIds || !baselineDocument())
      return wholePage();
    const baseId = e => {
      const v = e.getAttribute(markName);
      if (v === null)
        return -1;
      const id = parseInt(v, 10);
      return validIds.has(id) ? id : -1;
    };
    const nowId = e => { const id = sourceIds.get(e); return id === undefined ? -1 : id; };
    const idsIn = (root, idOf) => {
      const ids = [];
      eachElement(root, e => { const id = idOf(e); if (id >= 0) ids.push(id); });
      return ids;
    };
    const rising = risingIds(idsIn(document, nowId));
    const keep = risingIds(idsIn(baseline, baseId).filter(id => rising.has(id)));
    // The page as loaded never changes: its pieces are made again only when they
    // start at other elements than last time.
    const key = Array.from(keep).join(',');
    if (!baselinePieces || baselinePieces.key !== key)
      baselinePieces = {key: key, pieces: piecesOf(baseline, e => { const id = baseId(e); return keep.has(id) ? id : -1; },
        impliedInBaseline)};
    const before = new Map();
    const present = [];
    for (const [id, text] of baselinePieces.pieces) {
      before.set(id, text);
      present.push(id);
    }
    const pieces = piecesOf(document, e => { const id = nowId(e); return keep.has(id) ? id : -1; }, impliedNow)
      .map(([id, text]) => before.get(id) === text ? [id, null] : [id, text, before.has(id) ? before.get(id) : null]);
    return JSON.stringify({splice: true, present: present, pieces: pieces});
  };

  D.isDirty = function () { return dirty; };

  // ---- the edit history ----
  // Undo and Redo are the script's own: every change of the page, typed or made by
  // a command, is one step of a single history, kept as the DOM mutations it made,
  // which can be taken back and done again on the same nodes. The engine's own
  // undo is never used: it knows nothing of the changes made through the DOM (the
  // inserts below), so a history split between the two undid and redid steps out
  // of order or lost them.
  const BLOCKS = new Set(['address', 'blockquote', 'center', 'dir', 'div', 'dl', 'fieldset', 'form', 'h1', 'h2',
    'h3', 'h4', 'h5', 'h6', 'hr', 'menu', 'noframes', 'ol', 'p', 'pre', 'table', 'ul', 'isindex', 'listing', 'xmp']);
  // Blocks that hold only text and inline elements: a block insert goes after them.
  const TEXT_BLOCKS = new Set(['p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'pre', 'address', 'dt', 'listing', 'xmp']);
  // Typing and deleting a character at a time: a run of them is one step.
  const RUNS = new Set(['insertText', 'deleteContentBackward', 'deleteContentForward']);
  const undoSteps = [];
  const redoSteps = [];
  let editWatch = null;    // watches every change of the page
  let loose = [];          // changes seen that belong to no step yet
  let inStep = false;      // a command of the view is running: its changes are its step
  let inputBefore = null;  // the selection when the engine announced its next edit

  function changesOf(records) {
    return records.map(r => ({type: r.type, target: r.target, added: Array.from(r.addedNodes),
      removed: Array.from(r.removedNodes), next: r.nextSibling, name: r.attributeName,
      ns: r.attributeNamespace, old: r.oldValue, now: null}));
  }
  function watchHistory() {
    if (editWatch)
      editWatch.disconnect();
    editWatch = new MutationObserver(records => { loose.push(...changesOf(records)); });
    editWatch.observe(document, {subtree: true, childList: true, characterData: true, characterDataOldValue: true,
      attributes: true, attributeOldValue: true});
    loose = [];
    undoSteps.length = 0;
    redoSteps.length = 0;
  }
  // The changes made since they were last taken.
  function takeChanges() {
    const changes = loose;
    loose = [];
    if (editWatch)
      changes.push(...changesOf(editWatch.takeRecords()));
    return changes;
  }
  // Changes that are no edit (the rest of a large page going in, Undo itself).
  function dropChanges() {
    if (editWatch)
      editWatch.takeRecords();
  }
  function setAttr(c, value) {
    if (value === null) {
      if (c.ns) c.target.removeAttributeNS(c.ns, c.name); else c.target.removeAttribute(c.name);
    } else if (c.ns) {
      c.target.setAttributeNS(c.ns, c.name, value);
    } else {
      c.target.setAttribute(c.name, value);
    }
  }
  function getAttr(c) { return c.ns ? c.target.getAttributeNS(c.ns, c.name) : c.target.getAttribute(c.name); }
  function takeBack(changes) {
    for (let i = changes.length - 1; i >= 0; --i) {
      const c = changes[i];
      if (c.type === 'characterData') {
        c.now = c.target.data;
        c.target.data = c.old;
      } else if (c.type === 'attributes') {
        c.now = getAttr(c);
        setAttr(c, c.old);
      } else {
        for (const n of c.added)
          if (n.parentNode === c.target) c.target.removeChild(n);
        for (const n of c.removed)
          c.target.insertBefore(n, c.next && c.next.parentNode === c.target ? c.next : null);
      }
    }
  }
  function doAgain(changes) {
    for (const c of changes) {
      if (c.type === 'characterData') {
        c.target.data = c.now;
      } else if (c.type === 'attributes') {
        setAttr(c, c.now);
      } else {
        for (const n of c.removed)
          if (n.parentNode === c.target) c.target.removeChild(n);
        for (const n of c.added)
          c.target.insertBefore(n, c.next && c.next.parentNode === c.target ? c.next : null);
      }
    }
  }

  function selectionNow() {
    const s = selection();
    if (!s || !s.rangeCount)
      return null;
    return {anchor: s.anchorNode, anchorOffset: s.anchorOffset, focus: s.focusNode, focusOffset: s.focusOffset};
  }
  function sameSelection(a, b) {
    return !!a && !!b && a.anchor === b.anchor && a.anchorOffset === b.anchorOffset && a.focus === b.focus &&
      a.focusOffset === b.focusOffset;
  }
  function caretAt(node, offset) {
    if (!node || !node.isConnected)
      return;
    const r = document.createRange();
    r.setStart(node, Math.min(offset, node.nodeType === 1 ? node.childNodes.length : node.length));
    r.collapse(true);
    const s = selection();
    s.removeAllRanges();
    s.addRange(r);
  }
  function clampOffset(node, offset) { return Math.min(offset, node.nodeType === 1 ? node.childNodes.length : node.length); }
  function restoreSelection(sel) {
    if (!sel || !sel.anchor || !sel.focus || !sel.anchor.isConnected || !sel.focus.isConnected)
      return;
    try {
      selection().setBaseAndExtent(sel.anchor, clampOffset(sel.anchor, sel.anchorOffset),
        sel.focus, clampOffset(sel.focus, sel.focusOffset));
    } catch (e) {
      // A selection that cannot be made again leaves the caret where it is.
    }
  }

  // Adds changes to the history as a step of the given kind.
  function addStep(changes, kind, before) {
    if (!changes.length)
      return;
    const after = selectionNow();
    const top = undoSteps[undoSteps.length - 1];
    if (top && top.open && kind === top.kind && RUNS.has(kind) && sameSelection(top.after, before)) {
      top.changes.push(...changes);
      top.after = after;
    } else {
      if (top)
        top.open = false;
      undoSteps.push({changes: changes, kind: kind, open: RUNS.has(kind), before: before, after: after});
    }
    redoSteps.length = 0;
  }
  // Changes made outside any step (by the engine without announcing them) become
  // a step of their own before the next one starts.
  function closeLoose() { addStep(takeChanges(), '', null); }

  // Runs a command of the view as one step of the history.
  function asStep(f) {
    return function (...args) {
      if (inStep)
        return f.apply(this, args);
      closeLoose();
      const before = selectionNow();
      inStep = true;
      let result;
      try {
        result = f.apply(this, args);
      } finally {
        inStep = false;
        addStep(takeChanges(), 'command', before);
      }
      return result;
    };
  }

  function onBeforeInput(e) {
    if (inStep)
      return;
    // A key of the engine's own for its undo (the window's keys never reach it).
    if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
      e.preventDefault();
      runStep(e.inputType === 'historyUndo' ? 58 : 52);
      return;
    }
    closeLoose();
    inputBefore = selectionNow();
  }
  function onInput(e) {
    if (!inStep) {
      addStep(takeChanges(), e.inputType || '', inputBefore);
      inputBefore = null;
    }
    queueSnapshot();
  }

  // Undo (58) and Redo (52): whether there is a step, and taking it.
  function canStep(id) {
    if (!isEditable())
      return false;
    return id === 58 ? undoSteps.length > 0 || loose.length > 0 : redoSteps.length > 0;
  }
  function runStep(id) {
    closeLoose();
    const from = id === 58 ? undoSteps : redoSteps;
    const step = from.pop();
    if (!step)
      return false;
    step.open = false;
    if (id === 58)
      takeBack(step.changes);
    else
      doAgain(step.changes);
    dropChanges();
    restoreSelection(id === 58 ? step.before : step.after);
    (id === 58 ? redoSteps : undoSteps).push(step);
    queueSnapshot();
    return true;
  }

  function isBlockMarkup(fragment) {
    for (let n = fragment.firstChild; n; n = n.nextSibling)
      if (n.nodeType === 1 && BLOCKS.has(n.localName))
        return true;
    return false;
  }

  // The text block (with the inline elements around the caret) a block insert
  // goes after; null when the caret is not inside one.
  function enclosingTextBlock(node) {
    let found = null;
    for (let e = node && node.nodeType === 1 ? node : node && node.parentElement;
      e && e !== document.body && e !== document.documentElement; e = e.parentElement) {
      if (TEXT_BLOCKS.has(e.localName))
        found = e;
      else if (getComputedStyle(e).display !== 'inline')
        break;
    }
    return found;
  }

  // Inserts the markup as it stands. The engine's own insertHTML merges block
  // elements into the paragraph around the caret (a layer lost its div, a form its
  // form element), so elements go in through the DOM. Inline markup replaces the
  // selection; a block element cannot stand in a paragraph and goes after the one
  // that holds the caret, and then the selection stays as it was.
  D.insertHtml = function (html) {
    if (!isEditable())
      return false;
    const s = selection();
    const r = s.getRangeAt(0);
    const fragment = r.createContextualFragment(html);
    // The parser puts the rows of a table into a tbody the markup did not ask for:
    // it is not written, as the markup has none.
    if (!/<tbody[\s>\/]/i.test(html))
      for (const e of fragment.querySelectorAll('tbody'))
        impliedEls.add(e);
    const block = isBlockMarkup(fragment) ? enclosingTextBlock(r.endContainer) : null;
    const last = fragment.lastChild;
    if (block && block.parentNode) {
      block.after(fragment);
    } else {
      if (!r.collapsed)
        r.deleteContents();
      r.insertNode(fragment);
    }
    if (last && last.parentNode) {
      const after = document.createRange();
      after.setStartAfter(last);
      after.collapse(true);
      s.removeAllRanges();
      s.addRange(after);
    }
    queueSnapshot();
    return true;
  };

  // A list made of the one paragraph that holds the selection replaces it: the
  // engine's own command puts the list inside the paragraph, which HTML does not
  // allow (a browser reading the page closes the paragraph before the list).
  function listFromParagraph(tag) {
    const s = selection();
    if (!s || !s.rangeCount)
      return false;
    const r = s.getRangeAt(0);
    const at = n => (n.nodeType === 1 ? n : n.parentElement);
    const p = at(r.startContainer) && at(r.startContainer).closest('p');
    if (!p || !at(r.endContainer) || at(r.endContainer).closest('p') !== p || p.closest('li, dd, dt') ||
      !p.parentNode || p.attributes.length)
      return false;
    // The command runs as one step of the history (exec), so these changes undo together.
    const sel = selectionNow();
    const list = document.createElement(tag);
    p.before(list);
    const li = document.createElement('li');
    list.appendChild(li);
    while (p.firstChild)
      li.appendChild(p.firstChild);
    p.remove();
    restoreSelection(sel);
    return true;
  }

  // Everything that changes how the whole document looks happens while it is empty,
  // so that the page is laid out once, after it is in place.
  function prepare() {
    document.designMode = browse ? 'off' : 'on';
    applyStyles();
  }

  function listen() {
    document.addEventListener('selectionchange', queueSnapshot);
    // What the clipboard commands allow depends on the page having the focus.
    window.addEventListener('focus', queueSnapshot);
    document.addEventListener('beforeinput', onDeleteKey, true);
    document.addEventListener('beforeinput', onBeforeInput);
    document.addEventListener('input', onInput);
    document.addEventListener('keydown', onArrowKey, true);
    document.addEventListener('click', onGlyphClick, true);
    document.addEventListener('selectionchange', keepCaretOutOfGlyphs);
    document.addEventListener('keyup', queueSnapshot);
    // Dropped files are handled by the view; the document itself never navigates to them.
    document.addEventListener('dragover', e => { if (e.dataTransfer && e.dataTransfer.types.includes('Files')) e.preventDefault(); }, true);
    document.addEventListener('drop', e => {
      if (e.dataTransfer && e.dataTransfer.types.includes('Files')) e.preventDefault();
    }, true);
    if (observer)
      observer.disconnect();
    observer = new MutationObserver(() => {
      if (!dirty) {
        dirty = true;
        queueSnapshot();
      }
    });
    observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
    watchHistory();
    if (document.body && !browse)
      placeCaret(document.body);
  }

  // paintDone turns true once the page as loaded has been drawn: the frame that
  // runs the first callback draws it, and the second runs once it is out.
  D.paintDone = false;
  D.paintedAt = 0;   // when, in milliseconds since the epoch
  function armPaint() {
    D.paintDone = false;
    requestAnimationFrame(() => requestAnimationFrame(() => { D.paintDone = true; D.paintedAt = Date.now(); }));
  }

  // ---- a large page goes in a screenful first ----
  // Laying out a large page takes the engine far longer than parsing it. The first
  // part of the body goes in with the page and is drawn at once; the rest follows a
  // part per frame, the way a browser shows a page that is still arriving. Anything
  // that reads or changes the page, the user's first key or click and every call of
  // the view first put the rest in at once, so none of them ever sees a part.
  const FIRST_PART = 24000;   // weight of the part drawn first (about two screenfuls)
  const UNSPLIT = new Set(['script', 'style', 'textarea', 'title', 'xmp', 'iframe', 'noembed', 'noframes',
    'plaintext', 'template', 'select', 'svg', 'math', 'object']);
  let pending = [];          // {parent, rest}: children still to put back (a fragment), in order
  let restoreQueued = false;
  let restorePart = 0;       // weight the next frame puts in; it doubles every frame

  // Characters of text, and some for every element.
  function weight(n) {
    if (n.nodeType !== 1)
      return n.nodeType === 3 || n.nodeType === 8 ? n.data.length : 0;
    return n.textContent.length + 40 * (1 + n.getElementsByTagName('*').length);
  }

  // Takes what follows the first part of the parsed body out of it: the children
  // after the cut at every level down to it, innermost first.
  function holdBack(parsed) {
    const held = [];
    const body = parsed.body;
    if (!body || body.localName !== 'body')
      return held;
    let budget = FIRST_PART;
    let parent = body;
    while (parent) {
      let c = parent.firstChild;
      for (; c; c = c.nextSibling) {
        const w = weight(c);
        if (w > budget)
          break;
        budget -= w;
      }
      if (!c)
        break;
      // Moved out whole, without a script object made for each node.
      if (c.nextSibling) {
        const range = parsed.createRange();
        range.setStartAfter(c);
        range.setEndAfter(parent.lastChild);
        held.unshift({parent: parent, rest: range.extractContents()});
      }
      parent = c.nodeType === 1 && c.namespaceURI === HTMLNS && !UNSPLIT.has(c.localName) && c.firstChild ? c : null;
    }
    return held;
  }

  // Puts back held children up to limit of weight; the changes are not edits.
  function restore(limit) {
    if (!pending.length)
      return;
    if (editWatch)
      loose.push(...changesOf(editWatch.takeRecords()));
    let left = limit;
    while (pending.length && left > 0) {
      const p = pending[0];
      for (let n = p.rest.firstChild; n && left > 0; n = p.rest.firstChild) {
        left -= weight(n);
        if (n.nodeType === 8) {
          const g = glyphFor(n, true);
          if (g) {
            n.replaceWith(g);
            n = g;
          }
        } else {
          showServerBlocks(n, true);
        }
        unmark(n);
        p.parent.appendChild(n);
      }
      if (!p.rest.firstChild)
        pending.shift();
    }
    if (observer)
      observer.takeRecords();
    dropChanges();
    if (!pending.length)
      settleMarkers();
  }

  function finishLoad() { restore(Infinity); }

  function restoreLater() {
    if (restoreQueued || !pending.length)
      return;
    restoreQueued = true;
    requestAnimationFrame(() => {
      restoreQueued = false;
      restorePart *= 2;
      restore(restorePart);
      restoreLater();
    });
  }

  Object.defineProperty(D, 'loading', {get: () => pending.length > 0});
  // The page losing the focus: a dialog of the window (Find, Print) may search or
  // print it through the engine.
  for (const type of ['keydown', 'mousedown', 'beforeinput', 'dragenter', 'drop', 'blur'])
    window.addEventListener(type, finishLoad, true);

  // Puts the page into this document (the view loaded an empty one with the page's
  // address and doctype, so that relative pictures resolve and the rendering mode
  // is the page's), starts editing it and answers with the first command states.
  // Parsing apart and moving the nodes in is many times faster than writing the
  // text into the document.
  D.load = function (html, marker, server) {
    ready = false;
    if (observer)
      observer.disconnect();
    pending = [];
    const parsed = new DOMParser().parseFromString(html, 'text/html');
    takeMarkers(marker, html);
    setServerBlocks(server);
    undoSteps.length = 0;
    redoSteps.length = 0;
    const held = holdBack(parsed);
    showServerBlocks(parsed, false);
    unmark(parsed);
    if (!held.length)
      settleMarkers();
    const nodes = Array.from(parsed.childNodes);
    while (document.firstChild)
      document.removeChild(document.firstChild);
    prepare();
    for (const n of nodes) {
      if (n.nodeType === 10)
        document.appendChild(document.implementation.createDocumentType(n.name, n.publicId, n.systemId));
      else
        document.appendChild(document.adoptNode(n));
    }
    dirty = false;
    listen();
    ready = true;
    armPaint();
    pending = held;
    restorePart = FIRST_PART;
    // The first frame draws the first part alone.
    requestAnimationFrame(restoreLater);
    return snapshot();
  };

  // Starts editing a document the engine loaded by itself (an address).
  D.attach = function () {
    pending = [];
    takeMarkers(null, null);
    setServerBlocks(null);
    dirty = false;
    prepare();
    listen();
    ready = true;
    armPaint();
    return snapshot();
  };

  D.clean = function () { dirty = false; queueSnapshot(); return true; };
  D.finishLoad = function () { finishLoad(); return true; };

  // The view's commands that change the page: each is one step of the history.
  for (const name of ['insertHtml', 'background', 'setBody', 'setTitle', 'setHeadTags',
    'appendToSelectionParent'])
    D[name] = asStep(D[name]);

  // Every call of the view works on the whole page, except the display options the
  // view sets on every page it opens and questions the rest of the page cannot change.
  const partOk = {exec: id => id in activation || id === 55 || id === 56, value: id => id === 39,
    isDirty: () => true};
  for (const name of Object.keys(D)) {
    const f = D[name];
    if (typeof f !== 'function' || name === 'load' || name === 'attach')
      continue;
    const ok = partOk[name];
    D[name] = function (...args) {
      if (!ok || !ok(...args))
        finishLoad();
      return f.apply(this, args);
    };
  }

  function connect() {
    if (typeof QWebChannel === 'undefined' || typeof qt === 'undefined' || !qt.webChannelTransport)
      return;
    new QWebChannel(qt.webChannelTransport, channel => {
      bridge = channel.objects.designer;
      queueSnapshot();
    });
  }
  connect();
})();
)DESIGNJS";
}

// Decodes the text as UTF-8 up to its terminating zero, building a new string on each call. The
// QWebChannel script has to be in place before this one runs, because connect tries only once:
// without it the bridge stays null and no snapshots are pushed, though exec still returns the
// states to its caller. Running the source twice in one window is harmless to the state, as the
// second run finds window.__quarnDesigner and returns. A new document has a new window object, so
// the source must run there again.
QString DesignerScriptSource() { return QString::fromUtf8(kScript); }
