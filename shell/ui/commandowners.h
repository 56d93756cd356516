#pragma once
// The subsystems that register their commands and windows at start-up: the code
// view's extensions, the language tools, the web sites, the link verifier, the
// debugger, the editor features and the designer's generators, and the classes of
// the code editor's and the designer's documents.
void InstallCommandOwners();
