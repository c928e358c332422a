var found = -1;
outer: for (var i = 0; i < 5; i++) {
    inner: for (var j = 0; j < 5; j++) {
        if (j == 3)
            continue outer;
        if (i * j == 6) {
            found = i;
            break outer;
        }
    }
}
block: {
    if (found > 0)
        break block;
    found = 0;
}
