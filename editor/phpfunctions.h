#pragma once
// The PHP function-name commands of the Functions menu: nine submenus, each item
// inserting the name that is its label.
#include <QByteArray>
#include <QList>
#include <QString>

struct CPhpFunctionCommand {
    int id;
    int submenu; // index into PhpFunctionSubmenus()
    const char* name;
};

// In menu order.
const QList<CPhpFunctionCommand>& PhpFunctionCommands();
// The submenu captions as the menu shows them ("&&" is a literal "&").
const QList<QString>& PhpFunctionSubmenus();
// The name a command inserts; empty for ids that are not function-name commands.
QByteArray PhpFunctionName(int commandId);
