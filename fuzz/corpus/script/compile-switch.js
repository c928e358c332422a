function classify(n) {
    var s = "";
    switch (n % 4) {
    case 0:
        s += "zero";
    case 1:
        s += "one";
        break;
    default:
        s += "other";
    case 3:
        s += "three";
    }
    return s;
}
classify(0) + classify(2) + classify(3);
