// Quarn script helpers: small objects over the script natives, put before every
// script the editor executes. Loading this file only defines them; it runs nothing.
//
//   var f = new File("notes.txt", "a"); f.writeLine("done"); f.close();
//   var names = Folder.list("*.js");
//   Editor.replaceSelection(Editor.getSelection().toUpperCase());
//   Tools.setOutputLine(Tools.getOutputLine().replace(/^\s+/, ""));

// A file on disk. Modes: "r" read, "w" create or empty and write, "a" append
// (created when missing), "rw" read and write an existing file.
function File(path, mode) {
    this.path = path;
    this.handle = -1;
    if (mode)
        this.open(mode);
}

File.modes = { r: 0, w: 3, a: 0x3001, rw: 2 };

File.prototype.open = function (mode) {
    var flags = File.modes[mode || "r"];
    if (flags === undefined)
        flags = File.modes.r;
    this.close();
    this.handle = fopen(this.path, flags);
    if (this.handle != -1 && mode == "a")
        fseek(this.handle, 0, 2);
    return this.handle != -1;
};

File.prototype.isOpen = function () {
    return this.handle != -1;
};

File.prototype.close = function () {
    if (this.handle != -1)
        fclose(this.handle);
    this.handle = -1;
};

// Reads count bytes, or everything from the current position when count is omitted.
File.prototype.read = function (count) {
    if (this.handle == -1)
        return "";
    if (count === undefined)
        count = flength(this.handle);
    return fread(this.handle, count);
};

File.prototype.write = function (text) {
    return this.handle == -1 ? 0 : fwrite(this.handle, String(text));
};

File.prototype.writeLine = function (text) {
    return this.write((text === undefined ? "" : text) + "\r\n");
};

File.prototype.length = function () {
    return this.handle == -1 ? 0 : flength(this.handle);
};

// origin: 0 from the start (default), 1 from the current position, 2 from the end.
File.prototype.seek = function (offset, origin) {
    return this.handle == -1 ? 0 : fseek(this.handle, offset, origin || 0);
};

File.exists = function (path) {
    return findFirstFile(path) != "";
};

File.readText = function (path) {
    var file = new File(path, "r");
    var text = file.read();
    file.close();
    return text;
};

File.writeText = function (path, text) {
    var file = new File(path, "w");
    var written = file.write(text);
    file.close();
    return written;
};

File.copy = function (source, target) {
    return QuarnexCopyFile(source, target) == 1;
};

File.remove = function (path) {
    return removeFolder(path) == 1;
};

// Opens the file in an editor window.
File.edit = function (path) {
    return QuarnexOpen(path) == 1;
};

// Folders. Names come without their folder.
var Folder = {
    current: function () { return getCurrentFolder(); },
    setCurrent: function (folder) { return setCurrentFolder(folder) == 1; },
    create: function (path) { return createFolder(path) == 1; },
    editor: function () { return QuarnexGetEditorFolder(); },
    script: function () { return getScriptFolder(); },
    windows: function () { return getWindowsFolder(); },
    system: function () { return getSystemFolder(); },
    list: function (pattern) {
        var names = [];
        for (var name = findFirstFile(pattern || "*"); name != ""; name = findNextFile())
            names.push(name);
        return names;
    }
};

// The active code editor. Without one the getters give "" and the setters do nothing.
var Editor = {
    getText: function () { return QuarnexGetText(); },
    setText: function (text) { return QuarnexSetText(String(text)) == 1; },
    getSelection: function () { return QuarnexGetSelectedText(); },
    replaceSelection: function (text) { return QuarnexSetSelectedText(String(text)) == 1; },
    insert: function (text) { return this.replaceSelection(text); },
    getPath: function () { return getScriptPath(); },
    getFolder: function () { return getScriptFolder(); },
    getLines: function () { return QuarnexGetText().split(/\r\n|\r|\n/); }
};

// External tools, the tool output line a filter script rewrites, programs and dialogs.
var Tools = {
    getOutputLine: function () { return QuarnexGetToolOutputLine(); },
    setOutputLine: function (text) { return QuarnexSetToolOutputLine(String(text)) == 1; },
    add: function (menuText, command, args, folder, useOutput, useErrorScript) {
        return QuarnexAddTool(menuText, command, args || "", folder || "", "",
                              useOutput ? 1 : 0, useErrorScript ? 1 : 0) == 1;
    },
    run: function (file, params, folder) {
        shellExecute("open", file, params || "", folder || "", 1);
    },
    browse: function (title, save, filter, folder) {
        return QuarnexBrowseForFile(title || "", save ? "save" : "open", "", "",
                                    filter || "All Files (*.*)|*.*||", folder || "");
    },
    writeLine: function (text) { write(text === undefined ? "" : text); }
};
