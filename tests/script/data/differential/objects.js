// Objects, constructors and prototype chains.
function Animal(name, legs) { this.name = name; this.legs = legs; }
Animal.prototype.describe = function () { return this.name + ' has ' + this.legs + ' legs'; };
Animal.prototype.kind = 'animal';
function Bird(name) { this.name = name; this.legs = 2; }
Bird.prototype = new Animal('prototype bird', 2);
Bird.prototype.fly = function () { return this.name + ' flies'; };
var dog = new Animal('dog', 4);
var tit = new Bird('tit');
print(dog.describe());
print(tit.describe(), tit.fly());
print(tit.kind, dog.kind, typeof dog.fly);
print(Animal.prototype.isPrototypeOf(tit), Bird.prototype.isPrototypeOf(dog));
print(tit.hasOwnProperty('name'), tit.hasOwnProperty('fly'), tit.hasOwnProperty('kind'));
Animal.prototype.kind = 'creature';
print(tit.kind);
tit.kind = 'own';
print(tit.kind, dog.kind);
delete tit.kind;
print(tit.kind);
var point = { x: 3, y: 4, scale: function (k) { this.x = this.x * k; this.y = this.y * k; return this; } };
point.scale(2).scale(3);
print(point.x, point.y);
var o = {};
o['a b'] = 1; o[5] = 'five'; o.nested = { deep: { deeper: 'bottom' } };
print(o['a b'], o['5'], o.nested.deep.deeper);
function Counter() { this.count = 0; }
Counter.prototype.add = function (n) { this.count += n; return this; };
var counter = new Counter();
counter.add(2).add(5);
print(counter.count, counter.constructor == Counter);
