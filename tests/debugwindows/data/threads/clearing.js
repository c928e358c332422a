// getregs empties the lists while the window waits for its answer.
function update() {
    Threads.add("doomed", 5);
}
function getregs(id) {
    Threads.clear();
    return [1, 2];
}
function gettls(id) {
    Threads.clear();
    return 7;
}
