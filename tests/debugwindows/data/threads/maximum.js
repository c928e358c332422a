// Thirty threads under one heading: the thread maximum stops the list.
function update() {
    Threads.newqueue("All");
    for (var i = 1; i <= 30; i++)
        Threads.add("t" + i, "1", "wait", i);
}
