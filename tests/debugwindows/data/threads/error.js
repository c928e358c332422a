// A runtime error at line 12.
function init() {
    Threads.setColumns("Name");
}

function update() {
    Threads.add("main", 1);
    helper();
}

function helper() {
    var missing = undefined; missing.field = 3;
}
