// Its own columns, a numeric column and its own state texts.
function init() {
    Threads.setColumns("Name", "Priority", "Status");
    Threads.setSortByNumber("Priority");
    Threads.setColor("Status", "ready", "running", "blocked");
}
function update() {
    Threads.newqueue("Tasks");
    Threads.add("a", "10", "ready", 1);
    Threads.add("b", "9", "running", 2);
    Threads.add("c", "100", "blocked", 3);
    Threads.add("d", "2", "sleeping", 4);
}
