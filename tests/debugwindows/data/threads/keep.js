// Keeps the "Threads" object of the first run of a context and calls it in
// the second.
if (!this.kept)
    this.kept = Threads;
function init() {
    kept.setColumns("Kept");
}
function update() {
    kept.add("row", 1);
}
