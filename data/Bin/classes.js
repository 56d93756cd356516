// Put before every script the editor executes.
