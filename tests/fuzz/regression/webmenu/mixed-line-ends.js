var x = 1;
//{{MENUDEF
var menu = new Array();
menu[0] = new Array();
menu[0][0] = new Menu(false,'',0,20,70,L1Over,L1Bg,'B','T');
menu[0][1] = new Item('A','#','',27,10,0);
//}}MENUDEF
