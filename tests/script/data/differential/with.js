// with blocks: names found in the object, assignments and calls by name.
var config = { width: 10, height: 20, area: function () { return this.width * this.height; } };
var outside = 'global';
with (config) {
    print(width, height, area(), outside);
    width = 30;
}
print(config.width);
function describe(o) {
    var label = 'local';
    with (o) {
        return label + ' ' + value;
    }
}
print(describe({ value: 1 }), describe({ value: 2, label: 'shadow' }));
var total = 0;
with ({ step: 3 }) {
    for (var i = 0; i < 4; i++) total += step;
}
print(total);
