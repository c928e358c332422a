// Queue lists: shown only when the user ticked them.
function init() {
    Threads.setColumns("Name");
    Threads.setColumns2("Ready", "Task", "Priority");
    Threads.setColumns2("Timers", "Timer");
}
function update() {
    Threads.add("main", 1);
    Threads.newqueue2("Ready", "Priority 1");
    Threads.add2("Ready", "main", "1");
    Threads.add2("Ready", "idle", "0");
    Threads.add2("Timers", Threads.shown("Timers") ? "shown" : "hidden");
}
