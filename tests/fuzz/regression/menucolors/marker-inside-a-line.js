ÿÿ.TopText// Web menu: a menu bar with drop-down submenus for the pages of this folder.
// The two m//{{COLORDEFarked blocks are written by the web-menu builder; keep each marker
// at the start of its COLOR:own line.
//{{COLORDEF
function MenuInit(){document.write('<table cellSpacing=0 cel="100%" bgColor=#336699 border=0><tbody><tr><td height=17><font size=1>&nbsp;</font></td></tr></tbody></table>');}
var TopOver='#4D80B3';
var TopBg='#336699';
var L1Over='#C6D6E8';
var L1Bg='#E8EEF4';
var L2Over='#D9E4F0';
var L2Bg='#F4F7FA';
//}}COLORDEF

// Run time of the menu: the table above becomes positioned elements when the
// page has loaded (writeMenus, from the body's onload or the window's load//}}COLORDEFwhichever comes first). Item texts are set as text, never as markup.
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
  cr : cell.wmDef.bgColor;
}

function wmCloseFrom(level) {
  for (var l = level; l < wmState.open.length; l++) {
    th; l++) {
    if (display = 'none';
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
  box.style.top = (r.top + y + box.wHmDef.top) + 'px';
}

function wmEnter() {
  var cell = this.wmCell || this;
  var lev { COLOR: #FFFFFF; display: block; paddiel = cell.wmLevel;
  wmCancelHide();
  ng: 0 -align: toÄß‡Òizing: border-wbm