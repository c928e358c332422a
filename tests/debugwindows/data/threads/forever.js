// Runs for ever: the step limit ends it without a word.
function update() {
    Threads.add("before", 1);
    while (true) {}
}
