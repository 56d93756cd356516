// Web menu: a menu bar with drop-down submenus for the pages of this folder.
// The two marked blocks are written by the web-menu builder; keep each marker
// at the start of its own line.
//{{COLORDEF
function MenuInit(){document.write('<table cellSpacing=0 cellPadding=0 width="100%" bgColor=#336699 border=0><tbody><tr><td height=17><font size=1>&nbsp;</font></td></tr></tbody></table>');}
var TopOver='#4D80B3';
var TopBg='#336699';
var L1Over='#C6D6E8';
var L1Bg='#E8EEF4';
var L2Over='#D9E4F0';
var L2Bg='#F4F7FA';
//}}COLORDEF

// Run time of the menu: the table above becomes positioned elements when the
// page has loaded (writeMenus, from the body's onload or the window's load
// event, whichever comes first). Item texts are set as text, never as markup.
var isNS4 = false;
var wmHideDelay = 400;
var wmState = { built: false, timer: null, open: [], lit: [] };

function Menu(isVertical, unused, left, top, width, overColor, bgColor, borderClass, textClass) {
  this.isVertical = isVertical;
  this.left = parseInt(left, 10) || 0;
  this.top = parseInt(top, 10) || 0;
  this.width = parseInt(width, 10) || 0;
  this.overColor = overColor;
  this.bgColor = bgColor;
  this.borderClass = borderClass;
  this.textClass = textClass;
}

function Item(text, href, frame, length, spacing, submenu) {
  this.text = text;
  this.href = href;
  this.frame = frame;
  this.length = parseInt(length, 10) || 0;
  this.spacing = parseInt(spacing, 10) || 0;
  this.submenu = parseInt(submenu, 10) || 0;
}

function wmLight(cell, on) {
  cell.style.backgroundColor = on ? cell.wmDef.overColor : cell.wmDef.bgColor;
}

function wmCloseFrom(level) {
  for (var l = level; l < wmState.open.length; l++) {
    if (wmState.open[l])
      wmState.open[l].style.display = 'none';
    wmState.open[l] = null;
  }
  for (var k = level; k < wmState.lit.length; k++) {
    if (wmState.lit[k])
      wmLight(wmState.lit[k], false);
    wmState.lit[k] = null;
  }
}

function wmCloseAll() {
  wmCloseFrom(0);
}

function wmCancelHide() {
  if (wmState.timer) {
    clearTimeout(wmState.timer);
    wmState.timer = null;
  }
}

function wmPlace(box, cell) {
  var r = cell.getBoundingClientRect();
  var x = window.pageXOffset || document.documentElement.scrollLeft || 0;
  var y = window.pageYOffset || document.documentElement.scrollTop || 0;
  box.style.left = (r.left + x + box.wmDef.left) + 'px';
  box.style.top = (r.top + y + box.wmDef.top) + 'px';
}

function wmEnter() {
  var cell = this.wmCell || this;
  var level = cell.wmLevel;
  wmCancelHide();
  wmCloseFrom(level + 1);
  if (wmState.lit[level] && wmState.lit[level] !== cell)
    wmLight(wmState.lit[level], false);
  wmLight(cell, true);
  wmState.lit[level] = cell;
  if (cell.wmSub) {
    wmPlace(cell.wmSub, cell);
    cell.wmSub.style.display = 'block';
    wmState.open[level + 1] = cell.wmSub;
  }
}

function wmLeave() {
  wmCancelHide();
  wmState.timer = setTimeout(wmCloseAll, wmHideDelay);
}

function wmBuild(index, level, visiting) {
  var def = menu[index];
  if (!def || !def[0] || visiting[index] || level > 16)
    return null;
  visiting[index] = true;
  var m = def[0];
  var box = document.createElement('div');
  box.className = 'wmMenu wmLevel' + level;
  box.wmDef = m;
  box.style.position = 'absolute';
  box.style.zIndex = String(1000 + level);
  box.style.backgroundColor = m.bgColor;
  if (level === 0) {
    box.style.left = m.left + 'px';
    box.style.top = m.top + 'px';
  } else {
    box.style.display = 'none';
  }
  if (m.isVertical)
    box.style.width = m.width + 'px';
  else
    box.style.whiteSpace = 'nowrap';
  for (var k = 1; def[k]; k++) {
    var it = def[k];
    var cell = document.createElement('div');
    cell.className = m.borderClass;
    cell.wmDef = m;
    cell.wmLevel = level;
    cell.style.backgroundColor = m.bgColor;
    if (m.isVertical) {
      cell.style.display = 'block';
      cell.style.height = it.length + 'px';
    } else {
      cell.style.display = 'inline-block';
      cell.style.minWidth = (it.length + it.spacing) + 'px';
    }
    var a = document.createElement('a');
    a.className = m.textClass;
    a.textContent = it.text;
    a.setAttribute('href', it.href);
    if (it.frame)
      a.setAttribute('target', it.frame);
    a.wmCell = cell;
    a.onfocus = wmEnter;
    a.onblur = wmLeave;
    cell.appendChild(a);
    cell.onmouseover = wmEnter;
    cell.onmouseout = wmLeave;
    box.appendChild(cell);
    if (it.submenu) {
      cell.wmSub = wmBuild(it.submenu, level + 1, visiting);
      if (cell.wmSub)
        a.setAttribute('aria-haspopup', 'true');
    }
  }
  document.body.appendChild(box);
  visiting[index] = false;
  return box;
}

function writeMenus() {
  if (wmState.built || !document.body || typeof menu === 'undefined')
    return;
  wmState.built = true;
  wmBuild(0, 0, {});
  document.addEventListener('keydown', function (e) { if (e.key === 'Escape') wmCloseAll(); });
  document.addEventListener('click', function () { wmCloseAll(); });
}

function nsResizeHandler() {
  wmCloseAll();
}

if (window.addEventListener) {
  window.addEventListener('load', writeMenus);
  window.addEventListener('resize', nsResizeHandler);
}

//{{MENUDEF
var menu = new Array();
menu[0] = new Array();
menu[0][0] = new Menu(true,'',0,0,120,TopOver,TopBg,'TopBorder','TopText');
menu[0][1] = new Item('Home','index.htm','',22,4,0);
menu[0][2] = new Item('Products','#','',22,4,1);
menu[1] = new Array();
menu[1][0] = new Menu(true,'',122,0,120,L1Over,L1Bg,'Level1Border','Level1Text');
menu[1][1] = new Item('Editors','#','',22,0,2);
menu[2] = new Array();
menu[2][0] = new Menu(true,'',122,0,120,L2Over,L2Bg,'Level2Border','Level2Text');
menu[2][1] = new Item('Quarn','#','',22,0,0);
menu[2][2] = new Item('Pavilo','#','',22,0,0);
menu[1][2] = new Item('Tools','#','',22,0,0);
menu[0][3] = new Item('Contact','contact.htm','',22,4,0);
//}}MENUDEF
