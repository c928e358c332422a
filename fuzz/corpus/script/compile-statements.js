if (typeof print == "undefined")
    print = function () {}
var i = 0
while (i < 3) {
    i++
    if (i == 2) continue
    print(i)
}
for (;;) { break }
for (var j = 0, k = 10; j < k; j++, k--) ;
var obj = new Object();
var date = new Object;
if (i) { } else { i = 1 }
