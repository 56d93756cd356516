var x = 1;
//{{MENUDEF
var menu = new Array();
menu[0] = new Array();
menu[0][0] = new Menu(false,'',0,20,70,L1Over,L1Bg,'Level1Border','Level1Text');
menu[0][1] = new Item('A\'b','#','',27,10,1);
menu[1] = new Array();
menu[1][0] = new Menu(true,'',0,20,70,L1Over,L1Bg,'B','T');
menu[1][1] = new Item('Sub','s.htm','main',22,0,2);
menu[2] = new Array();
menu[2][0] = new Menu(true,'',0,20,70,x,y,'B','T');
menu[2][1] = new Item('Deep<\/b>','d.htm','',22,0,0);
menu[0][2] = new Item('B','#','',9,10,0);
//}}MENUDEF
tail();
