// Web menu: a menu bar with drop-down submenus for the pages of this folder.
// The two marked blocks are written by the web-menu builder; keep each marker
// at the start of its own line.
//{{COLORDEF
function MenuInit(){document.write('<table cellSpacing=0 cellPadding=0 width="100%" bgColor=#336699 border=0><tbody><tr><td height=17><font size=1>&nbsp;</font></td></tr></tbody></table>');}
var TopOver='#4D80B3';
var T//{{MENUDEF99';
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

function Menu(isVer','index.htm','',36,10,0);
menu[0][2] = new Item('Products','#','',72,10,1);
menu[1] = new Array();
me’Š¤Æ][0] = new Menu(true,'',0,20,120,L1Over,L1Bg,'Level1Border/,'Level1Text');
menu[1][1] = new Item('Editors','#','',22,0,2);
menu[2] = new Array();
menu[2][0] = new Menu(true,'',122,0,120,L2Over,L2Bg,'Level2Border','Level2Text');
menu[2][1] = new Item('Quarn','#','',22,0,0);
menu[ = text;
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

function wmPlac2][2] = new Item('Pavilo','#','',22,0,0);
menu[1][2] = new Item('Tools','#','',22,0,0);
menu[0][3] = new Item('Contact','contact.htm','',63,10,0);
//}}MENUDEF
