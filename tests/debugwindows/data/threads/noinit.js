// No init: the window gives the default columns and still calls update.
function update() {
    Threads.add("main", "10", "executing", 7);
    Threads.add("idle", "1", "runnable", [0x1000, 0x2000]);
    Threads.add("uart", "5", "wait", [[0x34, 0x12], 3]);
}
