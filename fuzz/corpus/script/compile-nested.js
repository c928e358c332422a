function outer(a, b) {
    function middle(x) {
        function inner(y) {
            return x * y + a;
        }
        return inner(b) - x;
    }
    var r = middle(a + 1);
    return r > 0 ? r : -r;
}
outer(2, 3);
