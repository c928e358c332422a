// Hostile values from a script, one call each.
function queues() {
    for (var i = 0; i < 17; i++)
        Threads.add2("q" + i, "row " + i);
}
function longRegister() {
    Threads.add("long", [[1, 2, 3, 4, 5, 6, 7, 8, 9]]);
}
function negativeCount() {
    Threads.add("negative", { length: -1 });
}
function hugeCount() {
    Threads.add("huge", { length: 1e9 });
}
function update() {
    Threads.add("kept", 1);
}
