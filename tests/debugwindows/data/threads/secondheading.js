// Twenty-five threads under one heading, then one under a new heading: the
// last row's position is still the maximum, so that add is refused too.
function update() {
    Threads.newqueue("First");
    for (var i = 1; i <= 25; i++)
        Threads.add("t" + i, "1", "wait", i);
    Threads.newqueue("Second");
    Threads.add("late", "1", "wait", 99);
}
