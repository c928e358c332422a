// getregs, gettls and getname for the window's queries.
var calls = 0;
function init() {
    Threads.setColumns("Name");
}
function update() {
    Threads.add("with id", 5);
    Threads.add("plain", "x");
}
function getregs(id) {
    return [id, id * 2, [0x78, 0x56, 0x34, 0x12]];
}
function gettls(id) {
    return id == null ? 0x2000 : 0x3000 + id;
}
function getname(address) {
    return "thread@" + address.toString(16);
}
