// new: member accesses and calls after the argument list apply to the new
// object; without an argument list the member expression is the constructor.
function F(x) { this.a = typeof x == 'undefined' ? 'none' : x; this.self = this; }
F.prototype.get = function () { return this.a; };
print(new F(1).a, new F(2).get(), new F(3)['a'], new F(4).self.a);
print(new Number(3).valueOf(), typeof new Date().getTime(), new Number(7).toString());
print(new String('abc').length, new Array(1, 2, 3).join('-'));
var ns = { F: F, make: function () { return F; } };
print(new ns.F(5).a, new ns.F().a, new ns.F.prototype.constructor(6).a);
print(new (ns.make())(7).a, (new F(8)).get(), (new F).a, new F().a);
function G() { return function (y) { this.b = y; }; }
print(new new G()(9).b);
var o = new F(10);
print(o.a, o.get(), new F(o).a.get());
