// init itself fails: the window stays inactive.
var init = undefined.x;
function update() {
    Threads.add("never", 1);
}
