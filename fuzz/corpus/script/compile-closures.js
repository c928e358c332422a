// A counter factory: the inner functions share the outer local.
function makeCounter(start) {
    var count = start;
    function step(by) {
        count += by;
        return count;
    }
    return { next: function () { return step(1); }, back: function () { return step(-1); } };
}
var c = makeCounter(10);
c.next();
c.back();
