// HelloWorld.js - a first script for Quarn.
//
// Press Ctrl+F5 (Build / Execute) to run it in the editor's JavaScript engine;
// its output appears in the Output tab of the Project pane. The functions of this
// file are listed in the Functions tab of the Info pane: double-click one to jump
// to it.

function greet(name) {
    return "Hello, " + name + "!";
}

function countdown(from) {
    var steps = [];
    for (var i = from; i > 0; i--)
        steps.push(i);
    return steps.join(", ");
}

function today() {
    var d = new Date();
    return d.getFullYear() + "-" + (d.getMonth() + 1) + "-" + d.getDate();
}

write(greet("World"));
write("Counting down: " + countdown(5));
write("Today is " + today());
