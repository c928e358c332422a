var b = o instanceof Object;
